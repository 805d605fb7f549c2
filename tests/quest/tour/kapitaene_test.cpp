// The captains at the tavern's table (episode 125) met by their trigger in a
// headless game on the demo installation (virtual clock, seed 3): a new
// game on 1 June 1558 in London, whose merchant has fewer than four
// captains, walks into London's tavern and clicks the captains' table
// there. The captains sit at it on half of the visits, by a draw at each
// entry that the seed repeats: on this seed they are absent on the first
// two visits and there on the third. The run saves after it.
#include <gtest/gtest.h>

#include <string>

#include "quest/questlauf.h"
#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/welt.h"
#include "welten.h"
#include "town/stadtansicht.h"
#include "oberflaeche/raumflaechen.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using namespace welten;

// A visit: the tavern from the town view, a click on the captains' table
// (London's tavern has the first layout), what the click brought, and back
// to the town.
std::string Besuch(const std::string& name) {
  return Mitte(Stadtklickflaechen[London][KlickTaverne], 8000) + Foto(name + "_taverne.png") +
         Mitte(TavernenKlickflaechen[0][7], 0) + Serie(name, Bilder) + Warte(15000) + RechtsKlick(8000);
}

struct Kapitaene : Questspiel<Kapitaene> {
  static constexpr const char* Name = "kapitaene";
  static constexpr int Jahr = 1558, Monat = 6, Tag = 1;
  static constexpr int Hoechstens = 600000;
  static std::string Skript() {
    return Startmenue(Kauffrau(2)) + Warte(15000) + Besuch("k01") + Besuch("k02") + Besuch("k03") + Speichere(1) +
           Optionen() + OptionBeenden();
  }
};

// The captain's coat on the tavern's picture: blue in the rows of his spot.
int Mantel(const fs::path& bild) {
  return Pixel(bild, 80, 210, [](int r, int, int b) { return b > r + 40; });
}

// The dialogue's lines above the captains' table, against the tavern as it
// opened.
int Dialog(const fs::path& demo, const std::string& besuch) {
  return Unterschied(demo / (besuch + "_taverne.png"), demo / (besuch + "1.png"), 0, 65, 640, 40);
}

TEST_F(Kapitaene, TheCaptainsAtTheirTableSpeakWhenClicked) {
  for (const char* leer : {"k01", "k02"}) {
    EXPECT_EQ(Mantel(demo / (std::string(leer) + "_taverne.png")), 0) << leer << ": no captains at the table";
    EXPECT_LT(Dialog(demo, leer), 50) << leer << ": a click on their empty table brings nothing";
  }
  EXPECT_GT(Mantel(demo / "k03_taverne.png"), 500) << "the captains at their table on the third visit";
  EXPECT_GT(Dialog(demo, "k03"), 500) << "kapitaen.lgk: #6 Kapitaen :1";
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"aen_1fre.bru", "kapitaen.lgk", "kapitaen.asc"}));
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  EXPECT_LT(+Spieler[0].Kapitaene, 4);
  EXPECT_EQ(+QuestZustand.Tagesflags[0][4], 1) << "the trigger's flag: once a day";
}

}  // namespace
