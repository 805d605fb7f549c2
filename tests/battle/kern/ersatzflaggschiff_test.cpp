// A fleet at sea without a flagship fights a real-time battle as the game
// launches it: its first ship leads in the battle, and the world gets back
// the fleet it handed in, captains and flagship marks as they were.
#include <gtest/gtest.h>

#include <string>

#include "ereignisschlacht.h"

namespace {

class Ersatzflaggschiff : public Ereignisschlacht {};

// The input steers the leading ship off the map's top-left corner.
const char* const kDavon = "wait 6000\nmove 0 0\ndown left\nwait 50\nup left\n";

// Three Pinassen at sea whose flagship was lost before; with a docked ship
// still marked as flagship and a captain for each ship.
TEST_F(Ersatzflaggschiff, TheWorldGetsBackItsCaptainsAndFlagshipMarks) {
  struct Fall {
    bool gedockt;
    int32_t kapitaene;
  };
  for (const Fall f : {Fall{false, 3}, Fall{true, 4}}) {
    SCOPED_TRACE(f.gedockt ? "docked flagship" : "no flagship");
    LeereSchlachtwelt();
    for (int k = 0; k < 3; ++k) GibSchiff(0, k, 0, 20, 2, 2, 10);
    if (f.gedockt) GibSchiff(0, 3, 1, 30, 0, 0, 0, 3).Fla = 1;
    Spieler[0].Kapitaene = f.kapitaene;
    ASSERT_NO_FATAL_FAILURE(Seeschlachtlauf(kDavon));
    EXPECT_TRUE(host::script_done());
    EXPECT_EQ(SchlachtAusgang.Ausgang, 3) << "the leading ship ran away";
    const SpielerSatz& s = Spieler[0];
    EXPECT_EQ(+s.Kapitaene, f.kapitaene);
    EXPECT_EQ(+s.AktiveSchiffe, 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(+s.Schiffe[k].Typ, 0) << k;
      EXPECT_EQ(+s.Schiffe[k].Fla, 0) << k;
      EXPECT_EQ(std::string(s.Schiffe[k].Name), "Schiff" + std::to_string(k));
    }
    EXPECT_EQ(+s.Schiffe[3].Fla, f.gedockt ? 1 : 0);
    LoescheSchlachtObjekte();
  }
}

}  // namespace
