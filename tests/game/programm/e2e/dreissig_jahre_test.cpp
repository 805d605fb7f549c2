// The whole game from 1558 to its end in June 1588, headless with a fixed
// seed: two merchants set up through the start menu with the date goal of
// 1 June 1588, a town view that sails on at once, and every box of the way
// (the queen's court, storms, notices, auctions) closed with the right
// button and Esc, which answer no to every question and bid nothing. The game
// ends with the ranking and the final battle; the same seed gives the same
// end.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "spiellauf.h"

namespace {

using namespace spiellauf;

// The date slider at x 637 gives 1.6.1588.
NeuesSpiel Zeitziel() {
  NeuesSpiel n = ZweiSpieler();
  n.Ziel = 4;
  n.ZielX = 637;
  n.Kapital = {0, 0};
  n.Schiffstyp = {0, 0};
  return n;
}

std::string Skript() {
  std::string s = Startmenue(Zeitziel()) + "move 320 240\n";
  for (int i = 0; i < 5000; ++i) s += RechtsKlick(200) + Taste("Esc", 200);
  return s;
}

struct Lauf {
  Ergebnis Ende;
  std::string Spur;
  std::vector<unsigned char> Autosave;
};

Lauf Spiele30Jahre(const std::string& name) {
  Lauf l;
  const fs::path demo = NeueInstallation(name);
  if (demo.empty()) return l;
  l.Ende = Spiele(demo, "tests/game/programm/segellauf", Skript(), "", false, 7, 2400000);
  l.Spur = Text(demo / "spur.txt");
  l.Autosave = Bytes(demo / "SAVE/DEU/SAVE000.SAV");
  fs::remove_all(demo);
  return l;
}

// The lines of the trace from the first that starts with the text on.
std::vector<std::string> Zeilen(const std::string& spur, const std::string& ab) {
  std::vector<std::string> zeilen;
  std::istringstream s(spur);
  std::string zeile;
  while (std::getline(s, zeile)) {
    if (!zeilen.empty() || zeile.rfind(ab, 0) == 0) zeilen.push_back(zeile);
  }
  return zeilen;
}

TEST(DreissigJahre, BisZumErstenJuni1588MitRanglisteUndGleichemEnde) {
  // The two runs side by side, each in an installation of its own.
  std::future<Lauf> zweiter = std::async(std::launch::async, Spiele30Jahre, "dreissig-b");
  const Lauf a = Spiele30Jahre("dreissig-a");
  ASSERT_EQ(a.Ende.Code, 0) << a.Ende.Fehler << a.Spur.substr(a.Spur.size() > 2000 ? a.Spur.size() - 2000 : 0);
  EXPECT_EQ(a.Ende.Ausgabe.find("ERROR"), std::string::npos);

  // Turns in every year; the queen's court each November; the last day's
  // pictures: the ranking on the parchment, the final battle, then the end.
  std::set<int> zugjahre;
  for (const std::string& zeile : Zeilen(a.Spur, "")) {
    if (zeile.rfind("Zug ", 0) == 0) zugjahre.insert(std::stoi(zeile.substr(zeile.rfind('.') + 1)));
  }
  for (int jahr = 1558; jahr <= 1587; ++jahr) {
    EXPECT_EQ(zugjahre.count(jahr), 1u) << jahr;
    EXPECT_NE(a.Spur.find("Bild GESANDTS.PIZ am 15.11." + std::to_string(jahr)), std::string::npos) << jahr;
  }
  // The last turn falls in May 1588; the end test after the next arrival,
  // the first in June, shows the ranking on the parchment and ends the game.
  const std::vector<std::string> zeilen = Zeilen(a.Spur, "");
  size_t letzterZug = 0;
  for (size_t i = 0; i < zeilen.size(); ++i) {
    if (zeilen[i].rfind("Zug ", 0) == 0) letzterZug = i;
  }
  ASSERT_GT(letzterZug, 0u);
  EXPECT_NE(zeilen[letzterZug].find(".5.1588"), std::string::npos) << zeilen[letzterZug];
  const std::vector<std::string> schluss(zeilen.begin() + static_cast<long>(letzterZug) + 1, zeilen.end());
  ASSERT_GE(schluss.size(), 2u);
  EXPECT_EQ(schluss.back().rfind("Ende 0 am ", 0), 0u);
  EXPECT_NE(schluss.back().find(".6.1588"), std::string::npos) << schluss.back();
  // The ranking on the parchment, then the final battle, which leaves the
  // black picture behind.
  size_t rangliste = schluss.size();
  for (size_t i = 0; i < schluss.size(); ++i) {
    if (schluss[i].rfind("Bild PAPIER2.PIZ am ", 0) == 0) rangliste = i;
  }
  EXPECT_LT(rangliste, schluss.size() - 2);
  EXPECT_EQ(schluss[schluss.size() - 2].rfind("Bild BLACK.PIZ am ", 0), 0u) << schluss[schluss.size() - 2];

  const Lauf b = zweiter.get();
  EXPECT_EQ(b.Ende.Code, 0);
  EXPECT_EQ(a.Spur, b.Spur);
  EXPECT_TRUE(a.Autosave == b.Autosave);
  ASSERT_EQ(SpielstandAnwenden(a.Autosave.data(), a.Autosave.size()), "");
  EXPECT_EQ(SpielDatum.Monat, 5);
  EXPECT_EQ(SpielDatum.Jahr, 1588);
  // Asked whether to end at the goal, the players said no: the goal became
  // the end-of-game quest, and the date ended the game all the same.
  EXPECT_EQ(+Spielziel.Zieltyp, 1);
  EXPECT_EQ(+Spielziel.Zieljahr, 0);
}

}  // namespace
