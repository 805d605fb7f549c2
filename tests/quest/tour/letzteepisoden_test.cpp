// The embassy's report and the trader met by their triggers in a headless
// game on the demo installation (virtual clock, fixed seed). A new game on
// 1 March 1571 in London meets the envoy (160) and is saved; from that save
// the test makes a world with the game's own load and save routines, and a
// second run loads it and saves after its episodes. A merchant whose task
// the embassy has just chosen meets its report (134) as her turn begins,
// the script of her task's kind, and then the trader (111) at a click on
// him in London's trading house, where no good is cheap today and she
// declines his goods credit.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "town/haendler.h"
#include "town/stadtansicht.h"
#include "welten.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using namespace welten;

// The kind of the chosen task: its report is gd_107.
constexpr int Art = 7;
// The world's slot; the run saves after it in the next two.
constexpr int Auftrag = 2;

struct LetzteEpisoden : Weltenlauf<LetzteEpisoden> {
  static constexpr const char* Name = "letzteepisoden";
  static constexpr int Jahr = 1571, Monat = 3, Tag = 1;
  static std::string Vorlauf();
  static std::string BereiteWeltenVor(const fs::path& demo);
  static std::string Skript();
};

std::string LetzteEpisoden::Vorlauf() { return ErsterZug(); }

// London's trading house (its room of the even towns), and the trader there,
// whose goods credit she declines (the menu's second line).
std::string Haendlerbesuch() {
  return Mitte(Stadtklickflaechen[London][KlickLaden], 12000) + Foto("e03_laden.png") +
         Mitte(HaendlerKlickflaechen[1][1], 800) + Serie("e03_haendler", Bilder) + Warte(35000) +
         Klick(MenueX, MenueY + 18, 8000);
}

std::string LetzteEpisoden::Skript() {
  return LadeAusStartmenue(Auftrag) + Serie("e02_auftrag", Bilder) + Warte(15000) + Speichere(3) +
         Haendlerbesuch() + Speichere(4) + Optionen() + OptionBeenden();
}

// The day after the first run's: a merchant whose task of kind 7 the
// embassy has chosen, in a London whose goods all cost their base price.
std::string LetzteEpisoden::BereiteWeltenVor(const fs::path& demo) {
  return Welt(demo, Auftrag, 1571, 3, 2, [](SpielerSatz&) {
    QuestZustand.Aufgabenwahl = 1;
    QuestZustand.Aufgabenindex = 0;
    Aufgabenplan[0].Eintrag[0].Art = Art;
    for (int g = 0; g < AnzahlWaren; ++g) Stadt[London].Kaufpreis[g] = Warengrundpreis[g];
  });
}

TEST_F(LetzteEpisoden, EachEpisodeByItsTriggerWithWhatItsTriggerLeft) {
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"save002.sav", "gd_107.lgk", "gd_107.asc", "haendl01.lgk", "haendl01.asc"}));
  EXPECT_GE(MitText(demo, "e02_auftrag", Bilder), 3) << "gd_107.lgk: #6 Gesandtschaft :1";
  int haendler = 0;
  for (int i = 0; i < Bilder; ++i) {
    haendler += Unterschied(demo / "e03_laden.png", demo / ("e03_haendler" + std::to_string(i) + ".png"), 0, 84, 640, 60) >
                400;
  }
  EXPECT_GE(haendler, 3) << "haendl01.lgk: #6 Haendler :1 and :2 over the trading house";
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(3)), "");
    SCOPED_TRACE("gd_107.lgk (134): the choice taken, the entry named after the task's kind");
    EXPECT_EQ(+QuestZustand.Aufgabenwahl, 0);
    EXPECT_STREQ(Questtabelle[134].Logikdatei, "gd_107.lgk");
  }
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(4)), "");
    SCOPED_TRACE("haendl01.lgk (111): nothing cheap, nothing bought, the credit declined");
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
    EXPECT_EQ(+Stadt[London].Warenkredit[0].Aktiv, 0);
  }
}

}  // namespace
