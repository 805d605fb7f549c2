// The sea events besides the pirates, each run through on the demo
// installation by an input script with three armed Holks: the attack on
// La Rochelle chosen on the chart from the cabin (the prize, the report, the
// reloading, and the warehouse its land confiscates), the battle
// after a sighting through the spyglass, the attack off London, the crew
// event cut down to the minimum crews, and the final battle of the leading
// merchant. Each is checked by the world it leaves. The screenshots stay in the build tree for review.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../seelauf/seezustand.h"
#include "demolauf.h"

namespace {

namespace fs = std::filesystem;

// Any box answered, a question with yes.
std::string Tasten(int n) {
  std::string s = "wait 3000\n";
  for (int i = 0; i < n; ++i) s += "click left\nwait 1500\nkey Enter\nwait 1500\n";
  return s;
}

// The chart from the cabin, the destination clicked where the chart puts
// the pointer; the attack, the prize's message, the reloading left, the
// report; then the chart again to sail in.
std::string Kajuetenskript() {
  const std::string karte = "move 492 405\nclick left\nwait 2500\nclick left\nwait 1500\n";
  return "wait 3000\n" + karte + "shot kajuete_1_frage.png\nkey Enter\nwait 2000\nkey Enter\nwait 2000\n" +
         "key Esc\nwait 1000\nkey Enter\nwait 2500\nshot kajuete_2_bericht.png\nkey Enter\nwait 2000\n" + karte +
         "key Esc\nwait 2000\n";
}

class Seeereignisse : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = demolauf::NeueInstallation("seeereignisse"); }
  static void TearDownTestSuite() {
    demolauf::BewahreBilder(demo, "battle");
    fs::remove_all(demo);
  }
  // The world after the event, or a failure.
  static void Lauf(const std::string& fahrt, const std::string& skript, Abschnitt& nachher,
                   Abschnitt* andere = nullptr) {
    ASSERT_FALSE(demo.empty());
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/battle/seelauf", skript, fahrt, false, 3, 120000);
    ASSERT_EQ(e.Code, 0) << e.Fehler;
    Seezustand lauf = LiesSeezustand(demo / "zustand.txt");
    fs::remove(demo / "zustand.txt");
    ASSERT_EQ(lauf.count("nachher"), 1u);
    nachher = lauf["nachher"];
    if (andere != nullptr) *andere = lauf["andere"];
  }
  static int Zahl(const Abschnitt& a, const std::string& name) { return std::stoi(a.at(name)); }
  static int Matrosen(const Abschnitt& a, int slot) {
    std::istringstream schiff(a.at("Schiff" + std::to_string(slot)));
    int typ = 0, fla = 0, marke = 0, matrosen = 0;
    schiff >> typ >> fla >> marke >> matrosen;
    return matrosen;
  }

  static inline fs::path demo;
};

TEST_F(Seeereignisse, TheAttackFromTheCabinWinsAPrizeAndTheCrownConfiscatesTheWarehouse) {
  Abschnitt nachher;
  ASSERT_NO_FATAL_FAILURE(Lauf("kajuete", Kajuetenskript(), nachher));
  EXPECT_NE(nachher.at("Kampfbuch").find("La Rochelle"), std::string::npos) << nachher.at("Kampfbuch");
  EXPECT_EQ(Zahl(nachher, "AktiveSchiffe"), 4) << "the prize joins the fleet";
  EXPECT_EQ(Zahl(nachher, "Fahrtzaehler"), -1);
  EXPECT_EQ(Zahl(nachher, "Ort"), 5);
  EXPECT_EQ(Zahl(nachher, "Lagerbestand"), 0);
  EXPECT_NE(Zahl(nachher, "Lagerbesitzer"), 0);
  EXPECT_EQ(Zahl(nachher, "Bekanntheit"), 50);
}

TEST_F(Seeereignisse, TheSightingThroughTheSpyglassComesToBlows) {
  Abschnitt nachher;
  ASSERT_NO_FATAL_FAILURE(Lauf("fernrohr", Tasten(12), nachher));
  EXPECT_NE(nachher.at("Kampfbuch"), "-");
  EXPECT_GT(Zahl(nachher, "AktiveSchiffe"), 0);
  EXPECT_EQ(Zahl(nachher, "Zustand"), 2) << "still under way";
  EXPECT_EQ(Zahl(nachher, "Reisetage"), 30);
}

TEST_F(Seeereignisse, TheAttackAtSeaComesOffTheTownTheFleetSailedFrom) {
  Abschnitt nachher;
  ASSERT_NO_FATAL_FAILURE(Lauf("angriff", Tasten(12), nachher));
  EXPECT_NE(nachher.at("Kampfbuch").find("England"), std::string::npos) << nachher.at("Kampfbuch");
  EXPECT_GT(Zahl(nachher, "Fahrtzaehler"), 30);
}

// Twenty sailors are a Holk's minimum crew; the captains stay at two for
// three ships, so the crews' patience grows threefold.
TEST_F(Seeereignisse, TheCrewEventCutsTheCrewsToTheirMinimum) {
  Abschnitt nachher;
  ASSERT_NO_FATAL_FAILURE(Lauf("matrosen", Tasten(12), nachher));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Matrosen(nachher, k), 20) << k;
  EXPECT_EQ(Zahl(nachher, "AktiveSchiffe"), 3);
  EXPECT_EQ(Zahl(nachher, "Kapitaene"), 2);
  EXPECT_EQ(Zahl(nachher, "Mannschaftsfrist"), 225);
}

// The final battle, calculated against five ships, is fought by the
// merchant who stands highest with England: his fleet comes back from it,
// his fight log has the battle, and with no ship left he is brought to
// London (the standard lost fleet); the other merchant's world stays as it
// was.
TEST_F(Seeereignisse, TheFinalBattleIsFoughtByTheLeaderAndLeavesItsResultInHisWorld) {
  const struct {
    const char* Fahrt;
    bool Verloren;
  } faelle[] = {{"endschlacht", false}, {"endverlust", true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Fahrt);
    Abschnitt nachher, andere;
    ASSERT_NO_FATAL_FAILURE(Lauf(f.Fahrt, Tasten(12), nachher, &andere));
    EXPECT_NE(nachher.at("Kampfbuch").find("1565"), std::string::npos) << nachher.at("Kampfbuch");
    int schiffe = 0;
    for (int k = 0; k < 5; ++k) schiffe += nachher.at("Schiff" + std::to_string(k)).substr(0, 2) != "8 ";
    EXPECT_EQ(Zahl(nachher, "AktiveSchiffe"), schiffe);
    if (f.Verloren) {
      EXPECT_EQ(schiffe, 0);
      EXPECT_EQ(Zahl(nachher, "Ausgang"), 3) << "the enemy won";
      EXPECT_EQ(Zahl(nachher, "Zustand"), 0);
      EXPECT_EQ(Zahl(nachher, "Reisetage"), 4);
      EXPECT_EQ(Zahl(nachher, "Ziel"), 2);
    } else {
      EXPECT_GT(schiffe, 0);
      EXPECT_EQ(Zahl(nachher, "Zustand"), 1) << "still under way";
      EXPECT_EQ(Zahl(nachher, "Reisetage"), 30);
      EXPECT_EQ(Zahl(nachher, "Ziel"), 0);
    }
    EXPECT_EQ(andere.at("Kampfbuch"), "-");
    EXPECT_EQ(Zahl(andere, "AktiveSchiffe"), 3);
    EXPECT_EQ(Zahl(andere, "Reisetage"), 30);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Matrosen(andere, k), 20) << k;
  }
}

// A battle hands the fight report back under the default mouse cursor;
// only a pirate attack puts the player's own one back for it.
class Ereigniszeiger : public Seeereignisse {};

TEST_F(Ereigniszeiger, AnAttackAtSeaEndsUnderTheDefaultCursor) {
  Abschnitt nachher;
  ASSERT_NO_FATAL_FAILURE(Lauf("angriff", Tasten(12), nachher));
  ASSERT_NE(nachher.at("Kampfbuch"), "-") << "the battle was fought";
  EXPECT_EQ(Zahl(nachher, "Standardzeiger"), 1);
}

}  // namespace
