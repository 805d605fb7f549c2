// The end of a game on the demo installation: a new game on 1 June 1588,
// the last month, in London, headless on the virtual clock with a fixed
// seed. The court's summons comes at once (episode 152, any year after
// 1558). The merchant sails; the end test after her turn ends the game,
// the autosave is written (and shows what the summons did), the final sea battle is fought, its report
// clicked away, and extro.scr shows its picture with its text and plays
// the end film with its subtitle; then the program ends by itself.
#include <gtest/gtest.h>

#include <string>

#include "welt/welt.h"
#include "quest/questlauf.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;


// The program ends by itself after the end presentation, with code 0.
struct Spielende : Questspiel<Spielende> {
  static constexpr const char* Name = "spielende";
  static constexpr int Jahr = 1588, Monat = 6, Tag = 1, Hoechstens = 600000;
  static std::string Skript();
};

std::string Spielende::Skript() {
  // The unattended battle and its report take well under 150 seconds; after the click the
  // end picture comes within 3 seconds and the film about 5 seconds later.
  std::string s = Startmenue(Kauffrau(2)) + Warte(5000) + Foto("z00_hof.png") + Warte(25000) + Segle(Hamburg) +
                  Warte(150000) + "click left\n" + Warte(3000) + Foto("z01_ende.png");
  for (int i = 1; i <= 4; ++i) s += Warte(1000) + Foto("z1" + std::to_string(i) + "_film.png");
  return s;
}

TEST_F(Spielende, TheSummonsOfTheLastMonthThenTheEndPresentation) {
  // aufnax03.lgk: #6 Hofmann :1 on the town's picture.
  EXPECT_GT(Dialogtinte(demo / "z00_hof.png"), 500);
  {
    ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
    SCOPED_TRACE("the autosave of the end: aufnax03.lgk (152)");
    EXPECT_EQ(+SpielDatum.Jahr, 1588);
    EXPECT_EQ(+SpielDatum.Monat, 5);
    EXPECT_EQ(+QuestZustand.Questsperren[0][2], 1);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
    // 152: TARQPUNKTE +20, ANSEHENLAND(ENGLAND) +30 on the 20 of the start;
    // #3 ... > 999 took the second branch.
    EXPECT_EQ(+Spieler[0].TarqPunkte, 20);
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 20 + 30);
  }
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"aufnax03.lgk", "extro.scr", "extro1.piz", "extro.anm", "black.piz"}));
  // extro.scr: extro1.piz with its two lines of text at the top, white.
  EXPECT_GT(Tinte(demo / "z01_ende.png", 0, 60, 240, 240, 240), 300);
  // extro.anm at double size in its warm colours (its sun yellow), the
  // subtitle's first line at the top and its second at the bottom.
  int film = 0;
  for (int i = 1; i <= 4; ++i) {
    const fs::path bild = demo / ("z1" + std::to_string(i) + "_film.png");
    const bool sonne = Tinte(bild, 120, 200, 220, 220, 0) > 500 && Tinte(bild, 120, 200, 0, 0, 200) < 2000;
    if (sonne && Tinte(bild, 0, 30, 240, 240, 240) > 50 && Tinte(bild, 440, 480, 240, 240, 240) > 50) ++film;
  }
  EXPECT_GE(film, 1);
}

}  // namespace
