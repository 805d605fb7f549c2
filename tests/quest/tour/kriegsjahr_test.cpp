// The war news of 1568 (episode 155) met by its trigger: a new game on 1
// June 1568 in London, headless on the virtual clock with a fixed seed. The
// court's summons (152) comes at once, the war news on the way to the
// cabin, its messenger speaking over the four animation modes that write
// their command line; a save there once both have run.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "befehlszeilen.h"
#include "welt/welt.h"
#include "host/png_read.h"
#include "quest/questlauf.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "weltnummern.h"

const std::vector<Befehlszeile> Kriegsjahrzeilen = {
    {"#6 MOVE", "kriegx07.lgk", "#6 Bote>MOVE(Bote:[STURM.ANM])"},
    {"#6 FREEZE", "kriegx07.lgk", "#6 Bote>FREEZE(Bote:[STURM.ANM])"},
    {"#6 LOOP", "kriegx07.lgk", "#6 Bote>LOOP(Bote:[STURM.ANM])"},
    {"#6 STEP", "kriegx07.lgk", "#6 Bote>STEP(Bote:[STURM.ANM])"},
};

namespace {

using namespace spiellauf;


constexpr int Aufnahmen = 40;
std::string Aufnahme(int i) { return "k1_" + std::to_string(i) + ".png"; }

// The rows of the line that an animation command of the modes that play no
// file writes over the picture (its bottom row at 40).
std::vector<uint32_t> Befehlszeilenpixel(const fs::path& datei) {
  host::Frame f;
  if (!test_png::read_png(datei.string(), f).empty() || f.height < 42) return {};
  return std::vector<uint32_t>(f.pixels.begin() + 26 * f.width, f.pixels.begin() + 42 * f.width);
}

struct Kriegsjahr : Questspiel<Kriegsjahr> {
  static constexpr const char* Name = "kriegsjahr";
  static constexpr int Jahr = 1568, Monat = 6, Tag = 1, Hoechstens = 600000;
  static std::string Skript();
};

std::string Kriegsjahr::Skript() {
  // The summons runs at once; the war news comes at the next look at the
  // triggers, when F4 leaves the town view for the cabin.
  std::string s = Startmenue(Kauffrau(2)) + Warte(30000) + Foto("k00_stadt.png") + Taste("F4", 0);
  for (int i = 0; i < Aufnahmen; ++i) s += Warte(100) + Foto(Aufnahme(i));
  return s + Warte(30000) + Speichere(1) + Optionen() + OptionBeenden();
}

TEST_F(Kriegsjahr, TheWarNewsAfterTheSummonsWithWhatItsCommandsDid) {
  // kriegx07.lgk: #4 BILD HAFENBILD keeps the summons' picture of London, #6 Bote :1.
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"aufnax03.lgk", "london.piz", "kriegx07.lgk", "kriegx07.asc"}));
  {
    SCOPED_TRACE("kriegx07.lgk: #6 Bote>MOVE(...), >FREEZE(...), >LOOP(...), >STEP(...): each its own command line");
    const std::vector<uint32_t> stadt = Befehlszeilenpixel(demo / "k00_stadt.png");
    ASSERT_FALSE(stadt.empty());
    std::set<std::vector<uint32_t>> zeilen;
    int dialog = 0;
    for (int i = 0; i < Aufnahmen; ++i) {
      const std::vector<uint32_t> z = Befehlszeilenpixel(demo / Aufnahme(i));
      if (!z.empty() && z != stadt) zeilen.insert(z);
      dialog += Dialogtinte(demo / Aufnahme(i)) > 500;
    }
    EXPECT_EQ(zeilen.size(), 4u);
    EXPECT_GE(dialog, 4);
  }
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  SCOPED_TRACE("kriegx07.lgk (155): #10 TARQPUNKTE +4 after aufnax03.lgk's +20, its flag for all players");
  EXPECT_EQ(+QuestZustand.Questsperren[0][3], 1);
  EXPECT_EQ(+QuestZustand.Questsperren[3][3], 1);
  EXPECT_EQ(+QuestZustand.Questsperren[0][2], 1);
  EXPECT_EQ(+QuestZustand.Queststatus, 0);
  EXPECT_EQ(+Spieler[0].TarqPunkte, 20 + 4);
  EXPECT_EQ(+Spieler[0].Landespunkte[England], 20 + 30);
  EXPECT_EQ(+AktuelleStadt, London);
  Protokolliere(demo, lauf.Dateien, Kriegsjahrzeilen);
}

}  // namespace
