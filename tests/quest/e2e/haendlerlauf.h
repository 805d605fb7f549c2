// The way to London's trader, his answer menu and the runs of a suite on
// him, shared by the tests of his goods credit and his delivery contract.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quest/questlauf.h"
#include "spiellauf.h"
#include "town/haendler.h"
#include "town/stadtansicht.h"

namespace haendlerlauf {

// The answer menu's lines (16-row font, lines of 18 rows from row 400).
inline int Antwort(int k) { return 410 + 18 * k; }

// London's trader: the shop (a trader's word as it opens has time to end),
// his greeting and his bargain, read to its answers.
inline std::string ZumHaendler() {
  return Mitte(Stadtklickflaechen[London][KlickLaden], 20000) + Mitte(HaendlerKlickflaechen[1][1], 35000);
}

// A suite's runs of the game on a demo installation of its own (virtual
// clock, seed 3): `Art` names it (Name), the first run's script (Erster(),
// its run `lauf`), the worlds it makes from that run's saves
// (Welten(demo)), the second run's script (Zweiter()), and the scripts that
// close the window (Schliessungen()), the autosave of each close kept.
template <typename Art>
class Haendlerlauf : public Tourlauf<Art> {
 protected:
  using Basis = Tourlauf<Art>;
  static void SetUpTestSuite() {
    Basis::demo = spiellauf::NeueInstallation(Art::Name);
    if (Basis::demo.empty()) return;
    Basis::lauf = Lauf(Art::Erster());
    if (Basis::lauf.Code != 0) return;
    Art::Welten(Basis::demo);
    zweiter = Lauf(Art::Zweiter());
    for (const std::string& skript : Art::Schliessungen()) {
      schliessen.push_back(Lauf(skript));
      autosaves.push_back(spiellauf::Bytes(Basis::demo / spiellauf::Spielstand(0)));
    }
    demolauf::BewahreBilder(Basis::demo, "quest");
  }

  static inline spiellauf::Ergebnis zweiter;
  static inline std::vector<spiellauf::Ergebnis> schliessen;
  static inline std::vector<std::vector<unsigned char>> autosaves;

 private:
  static spiellauf::Ergebnis Lauf(const std::string& skript) {
    return spiellauf::Spiele(Basis::demo, "game/game", skript, "", false, 3, 600000);
  }
};

}  // namespace haendlerlauf
