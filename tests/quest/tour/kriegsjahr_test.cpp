// The war news of 1568 (episode 155) met by its trigger: a new game on 1
// June 1568 in London, headless on the virtual clock with a fixed seed. The
// court's summons (152) comes at once, the war news on the way to the
// cabin; a save there once both have run.
#include <gtest/gtest.h>

#include <string>

#include "game/welt.h"
#include "quest/questlauf.h"
#include "quest/questzustand.h"
#include "spiellauf.h"

namespace {

using namespace spiellauf;

constexpr int London = 2, England = 1;

struct Kriegsjahr : Questspiel<Kriegsjahr> {
  static constexpr const char* Name = "kriegsjahr";
  static constexpr int Jahr = 1568, Monat = 6, Tag = 1, Hoechstens = 600000;
  static std::string Skript();
};

std::string Kriegsjahr::Skript() {
  // The summons runs at once; the war news comes at the next look at the
  // triggers, when F4 leaves the town view for the cabin.
  return Startmenue(Kauffrau(2)) + Warte(30000) + Taste("F4", 8000) + Foto("k01_krieg.png") + Warte(30000) +
         Taste("F4", 8000) + OptionSpeichern(1) + Optionen() + OptionBeenden();
}

TEST_F(Kriegsjahr, TheWarNewsAfterTheSummonsWithWhatItsCommandsDid) {
  // kriegx07.lgk: #4 BILD HAFENBILD keeps the summons' picture of London, #6 Bote :1.
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"aufnax03.lgk", "london.piz", "kriegx07.lgk", "kriegx07.asc"}));
  EXPECT_GT(Dialogtinte(demo / "k01_krieg.png"), 500);
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  SCOPED_TRACE("kriegx07.lgk (155): #10 TARQPUNKTE +4 after aufnax03.lgk's +20, its flag for all players");
  EXPECT_EQ(+QuestZustand.Questsperren[0][3], 1);
  EXPECT_EQ(+QuestZustand.Questsperren[3][3], 1);
  EXPECT_EQ(+QuestZustand.Questsperren[0][2], 1);
  EXPECT_EQ(+QuestZustand.Queststatus, 0);
  EXPECT_EQ(+Spieler[0].TarqPunkte, 20 + 4);
  EXPECT_EQ(+Spieler[0].Landespunkte[England], 20 + 30);
  EXPECT_EQ(+AktuelleStadt, London);
}

}  // namespace
