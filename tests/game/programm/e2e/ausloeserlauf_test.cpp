// A transaction whose click asks the quest triggers first (the tavern's
// hire), run by the harness schleifenlauf in a new game's first turn: the
// check begins a quest and pays the merchant, the transaction hires a
// sailor, and the last save point is written as a close writes it. Where
// the transaction left the check's bytes alone, the autosave holds the hire
// without what the check changed; where it changed the check's cash again,
// no save point is taken from that world (setting the cash back would lose
// what the transaction did to it), and the autosave stays the turn's.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/welt.h"

namespace {

using namespace spiellauf;

// The key=value pairs of the trace's "Geschaeft" line.
std::map<std::string, int> Geschaeftszeile(const std::string& spur) {
  std::map<std::string, int> werte;
  std::istringstream zeilen(spur);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    if (zeile.rfind("Geschaeft ", 0) != 0) continue;
    std::istringstream woerter(zeile.substr(10));
    for (std::string wort; woerter >> wort;) {
      const size_t gleich = wort.find('=');
      if (gleich != std::string::npos) werte[wort.substr(0, gleich)] = std::stoi(wort.substr(gleich + 1));
    }
  }
  return werte;
}

TEST(Ausloeserlauf, TheAutosaveHoldsTheTransactionOnlyWhereItLeftTheChecksBytesAlone) {
  struct Fall {
    const char* Name;
    int Matrosen;  // more than before, in the autosave
  };
  for (const Fall& f : {Fall{"ausloeser", 1}, Fall{"ausloeser_geld", 0}}) {
    SCOPED_TRACE(f.Name);
    const fs::path demo = NeueInstallation("ausloeserlauf");
    ASSERT_FALSE(demo.empty());
    const Ergebnis e = Spiele(demo, "tests/game/programm/schleifenlauf", "wait 600000\n", f.Name, false, 1, 600000);
    ASSERT_EQ(e.Code, 0) << e.Fehler;
    const std::map<std::string, int> vorher = Geschaeftszeile(Text(demo / "zustand.txt"));
    ASSERT_EQ(vorher.count("geld"), 1u) << Text(demo / "zustand.txt");
    ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
    EXPECT_EQ(+Spieler[0].Geld, vorher.at("geld"));
    EXPECT_EQ(+Spieler[0].Schiffe[0].Matrosen, vorher.at("matrosen") + f.Matrosen);
    EXPECT_EQ(+QuestZustand.Status, 0);
    fs::remove_all(demo);
  }
}

}  // namespace
