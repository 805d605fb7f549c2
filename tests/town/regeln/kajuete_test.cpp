#include "town/kajuete.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "town/orte.h"
#include "town/welt_fixture.h"

namespace {

void Stopp(int spieler, const char* links, const char* rechts) {
  QuestZustand.Fortsetzen = 1;
  QuestZustand.Questspieler = static_cast<int8_t>(spieler);
  std::snprintf(QuestZustand.LinkerOperand, sizeof QuestZustand.LinkerOperand, "%s", links);
  std::snprintf(QuestZustand.RechterOperand, sizeof QuestZustand.RechterOperand, "%s", rechts);
}

TEST(Kajuete, StopOperandsNameTheTwelvePorts) {
  EXPECT_EQ(StadtAusOperand("HAMBURG"), 0);
  EXPECT_EQ(StadtAusOperand("LEHAVRE"), 4);
  EXPECT_EQ(StadtAusOperand("ALGIER"), 11);
  EXPECT_EQ(StadtAusOperand("IRLAND"), -1);
  EXPECT_EQ(StadtAusOperand("London"), -1);  // upper-cased before the lookup
}

TEST(Kajuete, AStoppedScriptOfThePlayerDecidesWhetherTheChartOpens) {
  LeereWelt();
  EXPECT_TRUE(KarteErlaubt(0));
  Stopp(1, "DATUMSZAHL", "100");
  EXPECT_TRUE(KarteErlaubt(0));  // another player's script
  Stopp(0, "DATUMSZAHL", "100");
  EXPECT_FALSE(KarteErlaubt(0));
  Stopp(0, "OFFENESEE", "1");
  EXPECT_FALSE(KarteErlaubt(0));
  Stopp(0, "LONDON", "STADT");
  EXPECT_TRUE(KarteErlaubt(0));
  Stopp(0, "stadt", "LONDON");
  EXPECT_FALSE(KarteErlaubt(0));  // compared as stored
}

TEST(Kajuete, AScriptWaitingForATownSendsThePlayerThere) {
  LeereWelt();
  Stopp(0, "STADT", "LONDON");
  EXPECT_EQ(SkriptZiel(0), 2);
  Stopp(0, "cadiz", "Stadt");
  EXPECT_EQ(SkriptZiel(0), 9);
  EXPECT_STREQ(QuestZustand.LinkerOperand, "CADIZ");
  EXPECT_STREQ(QuestZustand.RechterOperand, "STADT");
  Stopp(1, "STADT", "LONDON");
  EXPECT_EQ(SkriptZiel(0), -1);
  Stopp(0, "STADT", "IRLAND");
  EXPECT_EQ(SkriptZiel(0), -1);
  QuestZustand.Fortsetzen = 0;
  EXPECT_EQ(SkriptZiel(0), -1);
}

TEST(Kajuete, HoistingAndStrikingTheFlag) {
  LeereWelt();
  SpielerSatz& s = Spieler[0];
  s.Seetage = 9;
  EXPECT_EQ(SetzeFlagge(0), 1);
  EXPECT_EQ(+s.Zustand, 2);
  EXPECT_EQ(+s.Seetage, 0);
  s.Beutewert = 500;
  s.Mannschaftsfrist = 40;
  EXPECT_EQ(SetzeFlagge(0), 0);  // the booty is not shared out yet
  EXPECT_EQ(+s.Zustand, 2);
  s.Beutewert = 0;
  EXPECT_EQ(SetzeFlagge(0), 2);
  EXPECT_EQ(+s.Zustand, 0);
  EXPECT_EQ(+s.Mannschaftsfrist, 100);
  QuestZustand.Questsperren[0][8] = 1;  // after the story's end
  EXPECT_EQ(SetzeFlagge(0), 1);
  EXPECT_EQ(+s.Zustand, 1);
}

TEST(Storyflagge, OnlyTheStorysEndHoistsTheFlagAsState1) {
  // A value a script wrote other than the triggers' 1 is no end of the story.
  for (const int8_t wert : {0, 1, 2, -1}) {
    LeereWelt();
    QuestZustand.Questsperren[0][FlagStoryende] = wert;
    EXPECT_EQ(SetzeFlagge(0), 1);
    EXPECT_EQ(+Spieler[0].Zustand, wert == 1 ? 1 : 2) << +wert;
  }
}

// The cabin in port on the drawing surface, a script taking over at the
// first trigger test: the visit ends at once and the caller's result byte
// stays as it was.
int KajuetenAbfragen = 0;

void KajuetenMaus() {
  if (++KajuetenAbfragen > 2000) throw std::runtime_error("the cabin never ends");
}

int KajuetenSkript(int, int) { return 1; }

using KajuetenEingang = Ortsflaeche<KajuetenMaus, KajuetenSkript>;

TEST_F(KajuetenEingang, AScriptAtTheFirstTriggerTestLeavesTheResultByte) {
  int8_t stadt = 2;
  uint8_t ergebnis = 7;
  ZeigeKajuete(&stadt, &ergebnis);
  EXPECT_EQ(ergebnis, 7);
  EXPECT_EQ(stadt, 2);
}

// The cabin in port of a player under the pirate flag, on the drawing
// surface: the cabin and the pirate log share the picture taken as shown.
class KajuetenLogbuch : public Skriptflaeche {
 protected:
  void SetUp() override {
    Skriptflaeche::SetUp();
    Spieler[0].Zustand = 2;
    for (int ort : {int{OrtKajuetenbild}, OrtPiratenlog}) {
      std::snprintf(Ortstabelle.Bild[ort], sizeof Ortstabelle.Bild[ort], "KAJUETE.PIZ");
    }
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "KAJUETE.PIZ");
  }
  void TearDown() override {
    for (int ort : {int{OrtKajuetenbild}, OrtPiratenlog}) Ortstabelle.Bild[ort][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Skriptflaeche::TearDown();
  }
};

// The log's line to the sea chart forces place 11: the visit ends with the
// pass and leaves the chart to the caller, who opens the cabin again for
// it; the chart is not served in the same visit.
TEST_F(KajuetenLogbuch, TheLogsChartLineEndsTheVisitForTheCaller) {
  // The logbook (450 340 100 30): its tip, a click, then in the log a
  // press on the chart line (0 390 460 90).
  Mausskript = {{3, 500, 355, 0}, {3, 500, 355, 1}, {3, 500, 355, 0}, {3, 100, 420, 1}, {3, 100, 420, 0}};
  int8_t stadt = 2;
  uint8_t ergebnis = 7;
  ZeigeKajuete(&stadt, &ergebnis);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtSeekarte);
  EXPECT_EQ(stadt, 2);
  EXPECT_EQ(ergebnis, 0);
  EXPECT_LE(Mausabfragen, 16) << "the visit went on past the log";
}

}  // namespace
