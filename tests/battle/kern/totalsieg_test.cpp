// The end of a won battle as the player meets it after a sea event: with
// every enemy ship sunk there is nothing to take over, so the closing
// screen follows at once and the fleet comes back whole; with an enemy
// ship still fit for action the takeover dialogue offers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../host/png_read.h"
#include "bildtext.h"
#include "engine/platform/maus.h"
#include "ereignisschlacht.h"

namespace {

// Which enemy ships go down the first time the battle polls the mouse, as
// a boarding sinks them: all, or the flagship alone.
bool versenkeAlle = true;

void VersenkeFeinde() {
  Seeschlacht* s = AktuelleSeeschlacht;
  if (s == nullptr) return;
  for (Schiff* schiff : s->Flotten[FlotteComputer]) {
    if (!schiff->IsEinsatzbereit()) continue;
    if (versenkeAlle || schiff == s->Flaggschiffe[FlotteComputer]) schiff->SetSchicksal(Versenkt);
  }
}

// The closing screen's button: "OK" and the frame round it, top and bottom
// row, in one colour that the space inside the frame does not have (the
// text check alone would take the frame for ink beside the text).
::testing::AssertionResult ZeigtOk(const host::Frame& bild) {
  uint8_t farbe = 0;
  const std::vector<uint8_t> tinte = Textbild(360, 0, 640, "OK", 1, farbe);
  int64_t c = -1;
  for (size_t i = 0; i < tinte.size(); ++i) {
    if (tinte[i] == 0) continue;
    if (c < 0) c = bild.pixels[i];
    if (bild.pixels[i] != c) return ::testing::AssertionFailure() << "\"OK\" in more than one colour";
  }
  for (int x = 250; x < 390; ++x) {
    for (int y : {348, 361}) {
      if (bild.pixels[size_t(y * 640 + x)] == c) continue;
      return ::testing::AssertionFailure() << "no frame at " << x << " " << y;
    }
  }
  if (bild.pixels[354 * 640 + 255] == c) return ::testing::AssertionFailure() << "no text colour of its own";
  return ::testing::AssertionSuccess();
}

class Totalsieg : public Ereignisschlacht {
 protected:
  void TearDown() override {
    LoescheMausHook(VersenkeFeinde);
    Ereignisschlacht::TearDown();
  }
};

// A Fregatte leading a Pinasse and a Holk, with one spare captain, against
// two enemy ships; the pointer out of the way of the texts. Once the end
// screen has come, the clicks go to "No" three times, "Yes", "Quit" and
// "OK": the dialogue would offer the enemy ship after the three own ones
// and take it over; the closing screen heeds only "OK".
TEST_F(Totalsieg, NoEnemyShipLeftSkipsTheTakeoverDialogue) {
  struct Fall {
    const char* wie;
    bool alle;
    bool dialog;
    int schiffe;  // the player's after the battle
  };
  const Fall faelle[] = {
      {"every enemy ship sunk", true, false, 3},
      {"an enemy ship fit for action", false, true, 4},
  };
  const std::string bild =
      (std::filesystem::temp_directory_path() / ("tarq_totalsieg-" + std::to_string(getpid()) + ".png")).string();
  const auto klick = [](int y) {
    return "move 300 " + std::to_string(y) + "\nwait 50\ndown left\nwait 50\nup left\nwait 500\n";
  };
  const std::string skript = "move 600 20\nwait 8000\nshot " + bild + "\n" + klick(386) + klick(386) + klick(386) +
                             klick(371) + klick(401) + klick(354);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    LeereSchlachtwelt();
    GibSchiff(0, 0, 2, 34, 6, 4, 30).Fla = 1;
    GibSchiff(0, 1, 0, 18, 6, 4, 30);
    GibSchiff(0, 2, 1, 30, 6, 4, 30);
    Spieler[0].Kapitaene = 3;
    versenkeAlle = f.alle;
    ASSERT_NE(NeuerMausHook(VersenkeFeinde), nullptr);
    ASSERT_NO_FATAL_FAILURE(Seeschlachtlauf(skript, 2));
    LoescheMausHook(VersenkeFeinde);
    EXPECT_TRUE(host::script_done());
    EXPECT_EQ(SchlachtAusgang.Ausgang, 1) << "the player won";

    host::Frame ende;
    ASSERT_EQ(test_png::read_png(bild, ende), "");
    std::filesystem::remove(bild);
    SetzeFont(SchlachtModul::Font14);
    EXPECT_TRUE(BildZeigt(ende, 255, 0, 640, "We have won the sea battle!", 1));
    EXPECT_EQ(BildZeigt(ende, 305, 0, 640, "and there are 4 free ships about!", 1), f.dialog);
    EXPECT_EQ(BildZeigt(ende, 395, 0, 640, "No", 1), f.dialog);
    EXPECT_EQ(ZeigtOk(ende), !f.dialog) << "the closing screen";

    const SpielerSatz& s = Spieler[0];
    EXPECT_EQ(+s.AktiveSchiffe, f.schiffe);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(std::string(s.Schiffe[k].Name), "Schiff" + std::to_string(k)) << k;
    }
    EXPECT_EQ(+s.Schiffe[0].Fla, 1);
    EXPECT_EQ(+s.Schiffe[3].Kampfmarke, f.dialog ? 2 : 0) << "the enemy ship taken over";
    LoescheSchlachtObjekte();
  }
}

}  // namespace
