// The tour of the place screens on the demo installation, played headless
// by one input script in London from the town view: every place is entered
// by a click on its hot spot, the shipyard, the warehouse book, the
// options, the trading book and the chart also by their hot keys, and the
// cabin and the warehouse again after a forced place (the chart, the
// options, the book) has sent the player back to them. After each way in
// a tool-tip must show over one of the place's hot spots, and where a spot
// leads to a picture of its own a click must open it. More turns: in
// Hamburg, where the player holds the appointment, the embassy's notice
// page, the trader's bargains, a gift, a hire and the yard's trade and
// repair panels, with the world's numbers after them; in the pirate nest,
// under the pirate flag, the cabin's pirate log, from it the chart, and the
// nest's yard, trader and tavern; Algier's places with their own
// pictures; and in London a stake in the trading office and days in port,
// whose first brings the town's auction and the player's winning bid.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "demolauf.h"
#include "host/host.h"
#include "host/png_read.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t Tippfarbe = 0xFFDF71;  // text colour 5

// One place of the tour: the hot spot in the town view (virtual pixels of
// London's 1920-wide picture), the spot in the place whose tip must show,
// whether a click on it opens a page to be closed with the right button,
// and the right clicks that then lead back to the town view.
struct Ort {
  const char* Name;
  int StadtX, StadtY;
  int X, Y;
  bool Seite;
};

const Ort Orte[] = {
    {"werft", 626, 198, 155, 199, true},      {"kerker", 69, 258, 414, 290, false},
    {"haendler", 774, 183, 230, 320, true},   {"vorraum", 1529, 232, -1, -1, false},
    {"taverne", 713, 196, 855, 250, false},   {"rathaus", 1366, 188, 15, 125, true},
    // London's embassy has only its notice board, which never opens there: no tip.
    {"gesandtschaft", 1224, 176, -1, -1, false}, {"kirche", 1743, 256, 250, 312, true},
    {"lager", 397, 254, 560, 420, true},      {"kontor", 345, 300, 90, 315, false},
    {"kajuete", 1190, 416, 296, 428, true},
};

std::string Zeile(const std::string& befehl, int ms = 0) {
  return befehl + "\n" + (ms > 0 ? "wait " + std::to_string(ms) + "\n" : "");
}
std::string Bewege(int x, int y, int ms = 400) { return Zeile("move " + std::to_string(x) + " " + std::to_string(y), ms); }

std::string Skript() {
  std::string s = Zeile("wait 1500");
  for (const Ort& o : Orte) {
    const std::string n = o.Name;
    s += Bewege(o.StadtX, o.StadtY, 1500) + Zeile("shot " + n + "_stadt.png") + Zeile("click left", 1500);
    if (o.X >= 0) s += Bewege(o.X, o.Y) + Zeile("shot " + n + "_tipp.png");
    // The trader's book closes with Esc, the other pages with the right button.
    if (o.Seite) s += Zeile("click left", 1500) + Zeile(n == "haendler" ? "key Esc" : "click right", 1000);
    s += Zeile("click right", 1500);
  }
  // The cabin's chart: back from it the cabin must answer (a forced entry).
  s += Bewege(1190, 416, 1500) + Zeile("click left", 1500) + Bewege(492, 405) + Zeile("click left", 2000) +
       Zeile("click right", 1500) + Bewege(296, 428) + Zeile("shot kajuete_karte_tipp.png") +
       Zeile("click right", 1500);
  // Hot keys from the town view: F5 the shipyard; F1 the warehouse book and
  // from it the warehouse; F4 the options over the cabin and back to it; F2
  // the trading book and from it the trader.
  s += Bewege(1000, 200, 500) + Zeile("key F5", 1500) + Bewege(155, 199) + Zeile("shot f5_werft_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F1", 1500) + Zeile("click right", 1500) + Bewege(560, 420) + Zeile("shot f1_lager_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F4", 1500) + Zeile("click right", 1500) + Bewege(296, 428) + Zeile("shot f4_kajuete_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F2", 1500) + Zeile("key Esc", 1500) + Bewege(230, 320) + Zeile("shot f2_haendler_tipp.png") +
       Zeile("click right", 1500);
  // F3 the chart, and the voyage to Hamburg ends the turn.
  s += Bewege(1000, 200, 500) + Zeile("key F3", 1500) + Bewege(348, 144) + Zeile("click left", 3000);
  return s;
}

constexpr int StadtHamburg = 0;
constexpr int StadtLondon = 2;
constexpr int StadtAlgier = 11;
constexpr int StadtPiratennest = 12;

// Hamburg: the embassy (1480 208) and its notice board (440 180), the
// trader's basket of bargains (0 345), the church's alms box (110 240) and
// a gift at the slider's middle, the tavern's sailors' table (820 225) and
// a hire at the slider's end, the yard's ship trade (130 396) and at last
// the hull's repair (268 187), which takes the only ship into a dock and so
// ends the turn.
std::string Hamburg() {
  std::string s = Zeile("wait 1500") + Bewege(1505, 300, 1500) + Zeile("click left", 1500) + Bewege(500, 240) +
                  Zeile("shot hh_aushang_tipp.png") + Zeile("click left", 1500) + Zeile("shot hh_aushang.png") +
                  Zeile("click right", 1500) + Zeile("click right", 1500);
  s += Bewege(1230, 280, 1500) + Zeile("click left", 1500) + Bewege(50, 400) + Zeile("shot hh_korb_tipp.png") +
       Zeile("click left", 1500) + Zeile("shot hh_sonderwaren.png") + Zeile("click left", 1500) +
       Zeile("click right", 1500);
  s += Bewege(490, 240, 1500) + Zeile("click left", 1500) + Bewege(132, 287) + Zeile("shot hh_kirche_tipp.png") +
       Zeile("click left", 1000) + Bewege(400, 190, 300) + Zeile("click left", 300) + Bewege(320, 300, 300) +
       Zeile("click left", 1500) + Zeile("click right", 1500);
  // Sailors (Enter), hiring (Esc), the slider at its end.
  s += Bewege(1800, 330, 1500) + Zeile("click left", 1500) + Bewege(855, 250, 300) +
       Zeile("shot hh_taverne_tipp.png") + Zeile("click left", 800) + Zeile("key Enter", 800) +
       Zeile("key Esc", 800) + Bewege(1079, 300, 300) + Zeile("click left", 800) + Zeile("click left", 800) +
       Zeile("click right", 1500);
  // The repair: its order button, the slider at its end, the crew question.
  s += Bewege(270, 290, 1500) + Zeile("click left", 1500) + Bewege(175, 427) + Zeile("shot hh_handel_tipp.png") +
       Zeile("click left", 1000) + Zeile("shot hh_handel.png") + Zeile("click right", 1000) + Bewege(334, 217) +
       Zeile("shot hh_rumpf_tipp.png") + Zeile("click left", 1000) + Bewege(355, 150, 300) +
       Zeile("click left", 300) + Bewege(630, 300, 300) + Zeile("click left", 500) + Zeile("key Esc", 500) +
       Zeile("click left", 1000) + Zeile("click right", 1500);
  return s;
}

// The pirate nest: the cabin (430 275), its pirate log (450 340) and the
// log's corner to the chart, the yard (305 260), the trader (745 315), the
// tavern (52 150); then F3 and the chart's Hamburg.
std::string Piratennest() {
  std::string s = Zeile("wait 1500") + Bewege(490, 300, 1500) + Zeile("shot pn_stadt.png") +
                  Zeile("click left", 1500) + Bewege(500, 355) + Zeile("shot pn_log_tipp.png") +
                  Zeile("click left", 1500) + Zeile("shot pn_log.png") + Bewege(100, 440) +
                  Zeile("click left", 2000) + Zeile("click right", 1500) + Zeile("click right", 1500);
  s += Bewege(370, 290, 1500) + Zeile("click left", 1500) + Bewege(334, 217) + Zeile("shot pn_werft_tipp.png") +
       Zeile("click right", 1500);
  s += Bewege(790, 355, 1500) + Zeile("click left", 1500) + Bewege(175, 180) + Zeile("shot pn_haendler_tipp.png") +
       Zeile("click right", 1500);
  s += Bewege(90, 250, 1500) + Zeile("click left", 1500) + Bewege(855, 250) + Zeile("shot pn_taverne_tipp.png") +
       Zeile("click right", 1500);
  s += Zeile("key F3", 1500) + Bewege(348, 144) + Zeile("click left", 3000);
  return s;
}

// Algier, whose places have pictures of their own: the yard (140 290), the
// prison (500 90), the trader (1112 170), the tavern (1335 195), the town
// hall (1766 79), each with a tip over a spot, and the cabin (0 200), whose
// chart sails to Hamburg.
std::string Algier() {
  struct Ziel {
    int StadtX, StadtY, X, Y;
    const char* Bild;
  };
  const Ziel ziele[] = {{200, 340, 120, 270, "al_werft_tipp.png"},    {570, 250, 520, 270, "al_kerker_tipp.png"},
                        {1160, 280, 330, 210, "al_haendler_tipp.png"}, {1365, 280, 855, 160, "al_taverne_tipp.png"},
                        {1840, 260, 217, 225, "al_rathaus_tipp.png"}};
  std::string s = Zeile("wait 1500");
  for (const Ziel& z : ziele) {
    s += Bewege(z.StadtX, z.StadtY, 1500) + Zeile("click left", 1500) + Bewege(z.X, z.Y) +
         Zeile(std::string("shot ") + z.Bild) + Zeile("click right", 1500);
  }
  s += Bewege(60, 250, 1500) + Zeile("click left", 1500) + Bewege(296, 428) + Zeile("shot al_kajuete_tipp.png") +
       Bewege(492, 405) + Zeile("click left", 2000) + Bewege(348, 144) + Zeile("click left", 3000);
  return s;
}

// London, where the player is a member of the trading office and the
// town's auction is due: the office (345 300), its route page (150 220)
// and the stake's slider, taken at x 600; the cabin (1126 355), its notice
// of the days in port (464 144) with a few days on the slider, which ends
// the turn; the first day's auction presents the town's warehouse, takes
// the player's key and his bids until the traders give up.
std::string Versteigerung() {
  std::string s = Zeile("wait 1500") + Bewege(345, 300, 1500) + Zeile("click left", 1500) + Bewege(230, 265, 300) +
                  Zeile("click left", 1000) + Bewege(55, 340, 200) + Zeile("click left", 300) +
                  Bewege(600, 420, 300) + Zeile("shot vs_einlage.png") + Zeile("click left", 500) +
                  Zeile("click right", 1000) + Zeile("click right", 1500);
  s += Bewege(1190, 416, 1500) + Zeile("click left", 1500) + Bewege(487, 175) + Zeile("shot vs_liegetage_tipp.png") +
       Zeile("click left", 1000) + Bewege(60, 300) + Zeile("click left", 1500) + Zeile("shot vs_los.png") +
       Zeile("click left", 1500) + Zeile("key a", 1500);
  for (int i = 0; i < 70; ++i) s += Zeile("wait 800") + Zeile("key a");
  return s + Zeile("wait 14000") + Zeile("shot vs_zuschlag.png") + Zeile("click left", 2000);
}

// One run of the harness: its trace, its result and the first value of
// each line of each section of its state file.
struct Lauf {
  int Status = -1;
  std::string Fehler;
  std::vector<std::string> Spur;
  int Ergebnis = 0;
  std::map<std::string, std::map<std::string, long long>> Werte;
  long long Wert(const std::string& abschnitt, const std::string& name) const {
    return Werte.at(abschnitt).at(name);
  }
};

Lauf Spiele(const fs::path& demo, const std::string& skript, const std::string& argumente) {
  Lauf l;
  const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/town/stadtlauf", skript, argumente, false, 1, 200000);
  l.Status = e.Code;
  l.Fehler = e.Fehler;
  std::ifstream f(demo / "zustand.txt");
  std::string abschnitt;
  for (std::string zeile; std::getline(f, zeile);) {
    if (zeile.rfind("Spur ", 0) == 0) l.Spur.push_back(zeile.substr(5));
    if (zeile.rfind("Ergebnis ", 0) == 0) l.Ergebnis = std::stoi(zeile.substr(9));
    if (zeile.size() > 2 && zeile.front() == '[') abschnitt = zeile.substr(1, zeile.size() - 2);
    std::istringstream w(zeile);
    std::string name;
    long long wert = 0;
    if (w >> name >> wert && !abschnitt.empty()) l.Werte[abschnitt].emplace(name, wert);
  }
  return l;
}

// Each step of the list in order in the trace, from the step found before.
void InDerSpur(const std::vector<std::string>& spur, const std::vector<std::string>& schritte) {
  size_t i = 0;
  for (const std::string& s : schritte) {
    while (i < spur.size() && spur[i] != s) ++i;
    ASSERT_LT(i, spur.size()) << s << " not in the trace after its predecessors";
  }
}

class Rundgang : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = demolauf::NeueInstallation("rundgang"); }
  // The runs belong to the suite's installation, whose screenshots the
  // checks read.
  static void TearDownTestSuite() {
    fs::remove_all(demo);
    laeufe.clear();
  }
  void SetUp() override { ASSERT_FALSE(demo.empty()) << "the demo installation"; }

  // The run of a turn: London's tour, or another town's with its money
  // (CTest runs each test in a process of its own, so each runs only the
  // turn it needs); the screenshots go to the build tree.
  static const Lauf& Zug(int stadt = -1, int geld = 2000) {
    if (laeufe.count(stadt) == 0) {
      const std::string argumente = std::to_string(geld) + (stadt >= 0 ? " " + std::to_string(stadt) : "");
      const std::string skript = stadt == StadtHamburg      ? Hamburg()
                                 : stadt == StadtAlgier    ? Algier()
                                 : stadt == StadtLondon    ? Versteigerung()
                                 : stadt == StadtPiratennest ? Piratennest()
                                                             : Skript();
      laeufe[stadt] = Spiele(demo, skript, argumente);
      demolauf::BewahreBilder(demo, "town");
    }
    return laeufe[stadt];
  }

  // The pixels of a colour (the tip's by default) in a screenshot, in the
  // rows given.
  static int Tippunkte(const std::string& bild, uint32_t farbe = Tippfarbe, int oben = 0, int unten = 480) {
    host::Frame f;
    EXPECT_EQ(test_png::read_png((demo / bild).string(), f), "") << bild;
    int n = 0;
    for (size_t i = size_t(oben) * 640; i < f.pixels.size() && i < size_t(unten) * 640; ++i) n += f.pixels[i] == farbe;
    return n;
  }

  // A tip shows in each of the screenshots.
  static void TippInJedem(const std::vector<std::string>& bilder) {
    for (const std::string& bild : bilder) EXPECT_GT(Tippunkte(bild), 20) << bild;
  }

  static inline fs::path demo;
  static inline std::map<int, Lauf> laeufe;
};
constexpr uint32_t Schwarz = 0x000000;      // text colour 0 on the paper pages
constexpr uint32_t Fenstertext = 0x343434;  // text colour 0 in the framed windows

TEST_F(Rundgang, EveryPlaceOpensFromItsHotSpotInTheTownView) {
  const Lauf& london = Zug();
  ASSERT_EQ(london.Status, 0) << london.Fehler;
  InDerSpur(london.Spur, {"LONDON.PIZ 2",    "WERFT.PIZ 2",    "WERFT02.PIZ 2", "WERFT.PIZ 2",    "LONDON.PIZ 4",
             "KNASTGAN.PIZ 4",  "LONDON.PIZ 3",   "HAENDLE1.PIZ 3", "H_BUCH.PIZ 12",  "HAENDLE1.PIZ 3",
             "LONDON.PIZ 15",   "VORRAUM.PIZ 15", "LONDON.PIZ 6",  "TAVERNE.PIZ 6",  "LONDON.PIZ 7",
             "RATHAUS.PIZ 7",   "TAFEL.PIZ 7",    "RATHAUS.PIZ 7", "LONDON.PIZ 8",   "GESANDTS.PIZ 8",
             "LONDON.PIZ 9",    "KIRCHEA.PIZ 9",  "TAFEL.PIZ 9",   "KIRCHEA.PIZ 9",  "LONDON.PIZ 5",
             "LAGER.PIZ 5",     "L_BUCH.PIZ 13",  "LAGER.PIZ 5",   "LONDON.PIZ 16",  "KONTORMA.PIZ 16",
             "LONDON.PIZ 10",   "KAJUETE.PIZ 10", "LOGBUCH.PIZ 10", "KAJUETE.PIZ 10", "LONDON.PIZ 1"});
}

TEST_F(Rundgang, ATipShowsInTheTownViewAndInEveryPlaceWithHotSpots) {
  const Lauf& london = Zug();
  ASSERT_EQ(london.Status, 0) << london.Fehler;
  for (const Ort& o : Orte) {
    const std::string n = o.Name;
    EXPECT_GT(Tippunkte(n + "_stadt.png"), 20) << n;
    if (o.X >= 0) {
      EXPECT_GT(Tippunkte(n + "_tipp.png"), 20) << n;
    }
  }
}

TEST_F(Rundgang, HotKeysAndForcedPlacesLeadToScreensThatAnswer) {
  const Lauf& london = Zug();
  ASSERT_EQ(london.Status, 0) << london.Fehler;
  InDerSpur(london.Spur, {"KAJUETE.PIZ 10", "KARTE.PIZ 11",  "KAJUETE.PIZ 11", "KAJUETE.PIZ 10", "WERFT.PIZ 2",
             "L_BUCH.PIZ 13",  "LAGER.PIZ 13",  "KAJUETE.PIZ 14", "H_BUCH.PIZ 12",  "HAENDLE1.PIZ 12",
             "KARTE.PIZ 11"});
  TippInJedem({"kajuete_karte_tipp.png", "f5_werft_tipp.png", "f1_lager_tipp.png", "f4_kajuete_tipp.png",
               "f2_haendler_tipp.png"});
  EXPECT_EQ(london.Ergebnis, 1);  // the chart sailed the fleet to Hamburg
}

TEST_F(Rundgang, HamburgsEmbassyBoardBargainsAndYardPanelsOpenByClick) {
  const Lauf& l = Zug(StadtHamburg, 20000);
  ASSERT_EQ(l.Status, 0) << l.Fehler;
  InDerSpur(l.Spur, {"HAMBURG.PIZ 8", "GESANDT1.PIZ 8", "AUSHANG.PIZ 8", "GESANDT1.PIZ 8", "HAMBURG.PIZ 3",
                     "HAENDLE1.PIZ 3", "HAMBURG.PIZ 9", "KIRCHE.PIZ 9", "TAFEL.PIZ 9", "KIRCHE.PIZ 9",
                     "HAMBURG.PIZ 6", "TAVERNE.PIZ 6", "HAMBURG.PIZ 2", "WERFT.PIZ 2", "WERFT02.PIZ 2",
                     "WERFT.PIZ 2"});
  TippInJedem({"hh_aushang_tipp.png", "hh_korb_tipp.png", "hh_kirche_tipp.png", "hh_taverne_tipp.png",
               "hh_handel_tipp.png", "hh_rumpf_tipp.png"});
  // The notice page's heading (the task list, the player, the town), the
  // bargains window's lines and the ship trade's question.
  EXPECT_GT(Tippunkte("hh_aushang.png", Schwarz, 60, 140), 500);
  EXPECT_GT(Tippunkte("hh_sonderwaren.png", Fenstertext, 105, 140), 500);
  EXPECT_GT(Tippunkte("hh_handel.png", Fenstertext, 200, 220), 300);
}

TEST_F(Rundgang, HamburgsGiftHireAndRepairChangeTheWorld) {
  const Lauf& l = Zug(StadtHamburg, 20000);
  ASSERT_EQ(l.Status, 0) << l.Fehler;
  ASSERT_EQ(l.Werte.count("stadtansicht"), 1u);
  // The gift at the slider's middle, 9900, and the repair of 40 percent of
  // the hull, 1104 (Hamburg makes the building materials, they are cheap).
  EXPECT_EQ(l.Wert("stadtansicht", "Geld"), l.Wert("start", "Geld") - 9900 - 1104);
  EXPECT_GT(l.Wert("stadtansicht", "Ansehen"), l.Wert("start", "Ansehen"));
  EXPECT_GT(l.Wert("stadtansicht", "Matrosen"), l.Wert("start", "Matrosen"));
  EXPECT_EQ(l.Wert("start", "Rumpf"), 60);
  EXPECT_EQ(l.Wert("stadtansicht", "Rumpf"), 100);
  // The only ship in the dock ends the turn in port.
  EXPECT_EQ(l.Ergebnis, 1);
  EXPECT_EQ(l.Wert("stadtansicht", "FKap"), 0);
}

// A town whose places the tour opens from its town view: the trace they
// leave, the tips that must show, and the chart's voyage to Hamburg at the
// end.
struct Stadtzug {
  const char* Name;
  int Stadt;
  std::vector<std::string> Spur;
  std::vector<std::string> Tipps;
};

void PrintTo(const Stadtzug& z, std::ostream* os) { *os << z.Name; }

class Stadtzuege : public Rundgang, public ::testing::WithParamInterface<Stadtzug> {};

TEST_P(Stadtzuege, PlacesOpenFromTheTownViewAnswerAndTheChartSails) {
  const Stadtzug& z = GetParam();
  const Lauf& l = Zug(z.Stadt, 20000);
  ASSERT_EQ(l.Status, 0) << l.Fehler;
  InDerSpur(l.Spur, z.Spur);
  TippInJedem(z.Tipps);
  EXPECT_EQ(l.Ergebnis, 1);
  EXPECT_EQ(l.Wert("ankunft", "Ort"), StadtHamburg);
}

// The pirate nest under the pirate flag: the cabin's pirate log and from
// its corner the chart (the cabin drawn again after the log, the chart then
// opened in the cabin its caller opens again), the yard, the travelling
// trader, the tavern.
// Algier: its own yard, prison, trader, tavern and town hall pictures.
INSTANTIATE_TEST_SUITE_P(
    Rundgang, Stadtzuege,
    ::testing::Values(
        Stadtzug{"Piratennest",
                 StadtPiratennest,
                 {"PIRATEN.PIZ 10", "KAJUETE.PIZ 10", "PIRATLOG.PIZ 10", "KAJUETE.PIZ 11", "KARTE.PIZ 11",
                  "KAJUETE.PIZ 11", "KAJUETE.PIZ 10", "PIRATEN.PIZ 2", "WERFT.PIZ 2", "PIRATEN.PIZ 3",
                  "FARENDER.PIZ 3", "PIRATEN.PIZ 6", "TAVERNE.PIZ 6", "PIRATEN.PIZ 11", "KARTE.PIZ 11"},
                 {"pn_stadt.png", "pn_log_tipp.png", "pn_werft_tipp.png", "pn_haendler_tipp.png",
                  "pn_taverne_tipp.png"}},
        Stadtzug{"Algier",
                 StadtAlgier,
                 {"ALGIER.PIZ 2", "ALGIWRFT.PIZ 2", "ALGIER.PIZ 4", "ALGIKERK.PIZ 4", "ALGIER.PIZ 3",
                  "ALGIHNDL.PIZ 3", "ALGIER.PIZ 6", "ALGITVRN.PIZ 6", "ALGIER.PIZ 7", "ALGIRATH.PIZ 7",
                  "ALGIER.PIZ 10", "KAJUETE.PIZ 10", "KARTE.PIZ 11"},
                 {"al_werft_tipp.png", "al_kerker_tipp.png", "al_haendler_tipp.png", "al_taverne_tipp.png",
                  "al_rathaus_tipp.png", "al_kajuete_tipp.png"}}),
    [](const ::testing::TestParamInfo<Stadtzug>& i) { return std::string(i.param.Name); });

TEST_F(Rundgang, ThePirateLogShowsItsTitle) {
  const Lauf& l = Zug(StadtPiratennest, 20000);
  ASSERT_EQ(l.Status, 0) << l.Fehler;
  EXPECT_GT(Tippunkte("pn_log.png", Schwarz, 12, 30), 200);
}

TEST_F(Rundgang, LondonsOfficeTakesTheStakeAndDaysInPortBringTheAuctionThatBuysTheWarehouse) {
  const Lauf& l = Zug(StadtLondon, 1000000);
  ASSERT_EQ(l.Status, 0) << l.Fehler;
  InDerSpur(l.Spur, {"LONDON.PIZ 16", "KONTORMA.PIZ 16", "KARTEMA.PIZ 16", "KONTORMA.PIZ 16", "LONDON.PIZ 10",
                     "KAJUETE.PIZ 10", "VERSTEIG.PIZ 10"});
  // The stake at x 600 of a limit of 1000: 590 x 1000 / 620.
  EXPECT_GT(Tippunkte("vs_einlage.png", Tippfarbe, 440, 460), 50);  // "951 Pfund"
  EXPECT_EQ(l.Wert("start", "Einlage"), 0);
  EXPECT_EQ(l.Wert("stadtansicht", "Einlage"), 951);
  EXPECT_EQ(l.Wert("stadtansicht", "Geld"), l.Wert("start", "Geld") - 951);
  EXPECT_GT(Tippunkte("vs_liegetage_tipp.png"), 20);
  ASSERT_EQ(l.Werte.count("liegezeit"), 1u);
  // The warehouse's usable room is the player's, paid with the price of
  // the last bid besides a pound a day in port.
  const long long tage = l.Wert("stadtansicht", "Reede");
  EXPECT_GT(tage, 0);
  EXPECT_EQ(l.Wert("liegezeit", "Lager"), l.Wert("stadtansicht", "Lager") + 84150);
  EXPECT_EQ(l.Wert("liegezeit", "Geld"), l.Wert("stadtansicht", "Geld") - 41375 - tage);
  EXPECT_GT(Tippunkte("vs_zuschlag.png", 0xFFFFFF, 380, 400), 500);  // "the lot goes to ..."
}

}  // namespace
