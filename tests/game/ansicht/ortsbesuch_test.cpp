// The places inside a town as a new player meets them in English: a
// merchant in London enters every place whose building answers in the town
// view, opens its page where it has one, looks at the trading book in both
// modes, the church's donation page and the sea chart. The place harness
// adds what a new game does not offer at once: the warehouse, its book and
// the auction hall. Every place opens, no shot shows a word painted into the
// demo's pictures, yellow text stands out everywhere, the book's money and
// prices read on their parchment, and the church shows its buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansichtslauf.h"
#include "bildpruefung.h"
#include "spiellauf.h"
#include "town/seekarte.h"
#include "town/stadtansicht.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;
using bildpruefung::Bild;
using bildpruefung::Rechteck;

// Text colours as the screen shows them (6-bit palette entries widened).
constexpr uint32_t Gelb = 0xFFDF71;  // 5: the money
constexpr uint32_t Grau = 0x8E8E8E;  // 6: the sell prices
constexpr uint32_t Rot = 0xB22C0C;   // 2: the buy prices

// A place of London: its building in the town view (pixels of the
// 1920-wide picture) and, where it has one, the spot that opens its page;
// the trader's book closes with Esc, the other pages with the right button.
struct Ort {
  const char* Name;
  int StadtX, StadtY;
  int SeiteX = -1, SeiteY = -1;
};

const Ort Orte[] = {
    {"werft", 626, 198, 155, 199}, {"kerker", 69, 258},      {"haendler", 774, 183, 230, 320},
    {"vorraum", 1529, 232},        {"taverne", 713, 196},    {"rathaus", 1366, 188, 15, 125},
    {"gesandtschaft", 1224, 176},  {"kirche", 1743, 256, 250, 312}, {"kontor", 345, 300},
    {"kajuete", 1190, 416},
};

std::string Bewege(int x, int y, int warten = 400) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Warte(warten);
}

std::string Besuch(const Ort& o) {
  const std::string n = o.Name;
  std::string s = Bewege(o.StadtX, o.StadtY, 1500) + Foto(n + "_stadt.png") + "click left\n" + Warte(2500) +
                  Foto(n + ".png");
  if (o.SeiteX >= 0) {
    s += Klick(o.SeiteX, o.SeiteY, 2000) + Foto(n + "_seite.png");
    // The book opens selling the cargo; Space turns it to buying.
    if (n == "haendler") s += Taste("Space", 1500) + Foto("haendler_kauf.png") + Taste("Esc", 1500);
    else s += RechtsKlick(1500);
  }
  return s + RechtsKlick(2000);
}

class Ortsbesuch : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    NeuesSpiel n;
    n.Namen = {"Dora"};
    n.Schiffe = {"Kranich"};
    n.Wappen = {2};
    std::string skript = Startmenue(n) + Warte(8000);
    for (const Ort& o : ::Orte) skript += Besuch(o);
    const Klickflaeche& hamburg = KartenKlickflaechen[Hamburg];
    skript += Bewege(1000, 200) + Taste("F3", 2000) + Foto("karte.png") +
              Klick(hamburg.X + hamburg.Breite / 2, hamburg.Y + hamburg.Hoehe / 2, 4000);
    // In Hamburg the trader's house stands right of the view that opens.
    const Klickflaeche& laden = Stadtklickflaechen[Hamburg][KlickLaden];
    skript += Warte(12000) + Bewege(laden.X + laden.Breite / 2, laden.Y + laden.Hoehe / 2, 1500) +
              Foto("hamburg_stadt.png") + "click left\n" + Warte(2500) + Foto("hamburg_laden.png") + RechtsKlick(2000);
    Lauf("orte", "game/game", skript + Optionen() + OptionBeenden(), "ENG");
  }

  static std::vector<std::string> Fotos() {
    std::vector<std::string> f = {"haendler_kauf.png", "karte.png", "hamburg_laden.png"};
    for (const Ort& o : ::Orte) {
      f.push_back(std::string(o.Name) + ".png");
      if (o.SeiteX >= 0) f.push_back(std::string(o.Name) + "_seite.png");
    }
    return f;
  }
};

// Every place opens from its building (in London, and Hamburg's trader),
// and the church's donation page
// shows its two buttons where it takes the clicks: more than the
// blackboard's ground in both areas.
TEST_F(Ortsbesuch, JederOrtOeffnetSichUndDieKircheZeigtIhreKnoepfe) {
  std::vector<std::pair<std::string, std::string>> wege = {{"hamburg_stadt.png", "hamburg_laden.png"}};
  for (const Ort& o : ::Orte) wege.push_back({std::string(o.Name) + "_stadt.png", std::string(o.Name) + ".png"});
  for (const auto& [vorher, nachher] : wege) {
    const Bild stadt = bildpruefung::Lies(demo / vorher);
    const Bild ort = bildpruefung::Lies(demo / nachher);
    ASSERT_FALSE(stadt.leer() || ort.leer()) << nachher;
    EXPECT_GT(bildpruefung::Unterschiede(stadt, ort, {0, 0, 640, 480}), 640 * 480 / 2) << nachher;
  }
  const Bild seite = bildpruefung::Lies(demo / "kirche_seite.png");
  ASSERT_FALSE(seite.leer());
  const uint32_t tafel = bildpruefung::Hauptfarbe(seite, {0, 0, 640, 480});
  for (const Rechteck& knopf : {Rechteck{372, 162, 56, 56}, Rechteck{372, 282, 56, 56}}) {
    int tafelpunkte = 0;
    for (int y = knopf.y; y < knopf.y + knopf.hoehe; ++y) {
      for (int x = knopf.x; x < knopf.x + knopf.breite; ++x) tafelpunkte += (seite.at(x, y) & 0xFFFFFF) == tafel;
    }
    EXPECT_LT(tafelpunkte, knopf.breite * knopf.hoehe / 4) << knopf.y;
  }
}

// The German labels the demo's pictures once carried, in their font.
const std::vector<std::pair<std::string, bildpruefung::Wortmaske>>& GemalteWoerter() {
  static const auto woerter = [] {
    std::vector<std::pair<std::string, bildpruefung::Wortmaske>> w;
    for (const char* wort : {"Waren", "Haus", "Zunft", "Schiff", "Lager", "Versteigerung", "Inventar", "Stadtinfo",
                             "Seekarte", "Kirche", "Werft", "Taverne", "Rathaus", "Kerker", "Kontor"}) {
      w.push_back({wort, bildpruefung::GemaltesWort(wort)});
    }
    return w;
  }();
  return woerter;
}

// No shot shows a word painted into the demo's pictures.
void OhneGemalteWoerter(const std::filesystem::path& demo, const std::vector<std::string>& fotos) {
  for (const auto& [wort, maske] : GemalteWoerter()) ASSERT_FALSE(maske.tinte.empty()) << "the label font is missing";
  for (const std::string& datei : fotos) {
    const Bild b = bildpruefung::Lies(demo / datei);
    ASSERT_FALSE(b.leer()) << datei;
    for (const auto& [wort, maske] : GemalteWoerter()) EXPECT_FALSE(bildpruefung::ZeigtWort(b, maske)) << datei << ": " << wort;
  }
}

// Ink of one colour in the rectangle against the rectangle's own ground.
double Tintenkontrast(const Bild& b, const Rechteck& r, uint32_t tinte, int& punkte) {
  punkte = 0;
  for (int y = r.y; y < r.y + r.hoehe; ++y) {
    for (int x = r.x; x < r.x + r.breite; ++x) punkte += (b.at(x, y) & 0xFFFFFF) == tinte;
  }
  return bildpruefung::Kontrast(tinte, bildpruefung::Hauptfarbe(b, r));
}

// Every yellow text (tool-tips, the money, the panels' lines) stands out
// from what it is written on, through its shadow or its ground.
void GelbeSchriftLesbar(const std::filesystem::path& demo, const std::vector<std::string>& fotos) {
  for (const std::string& datei : fotos) {
    const Bild b = bildpruefung::Lies(demo / datei);
    ASSERT_FALSE(b.leer()) << datei;
    const bildpruefung::Tintenrand t = bildpruefung::PruefeTinte(b, Gelb);
    EXPECT_LE(t.Blass * 20, t.Rand) << datei << ": " << t.Blass << " of " << t.Rand << " yellow edge pixels pale";
  }
}

TEST_F(Ortsbesuch, ZeigenKeinGemaltesWortUndGelbeSchriftLiestSich) {
  OhneGemalteWoerter(demo, Fotos());
  GelbeSchriftLesbar(demo, Fotos());
}

TEST_F(Ortsbesuch, GeldUndPreiseLesenSichAufDemPergament) {
  const Bild verkauf = bildpruefung::Lies(demo / "haendler_seite.png");
  const Bild kauf = bildpruefung::Lies(demo / "haendler_kauf.png");
  ASSERT_FALSE(kauf.leer() || verkauf.leer());
  // The cash field, and the price column of the ten rows in either mode.
  const Rechteck geld{440, 10, 150, 28}, preise{448, 124, 70, 166};
  const struct {
    const Bild& Foto;
    Rechteck Feld;
    uint32_t Tinte;
  } faelle[] = {{verkauf, geld, Gelb}, {kauf, geld, Gelb}, {verkauf, preise, Grau}, {kauf, preise, Rot}};
  for (const auto& f : faelle) {
    int punkte = 0;
    EXPECT_GE(Tintenkontrast(f.Foto, f.Feld, f.Tinte, punkte), 3.0) << std::hex << f.Tinte;
    EXPECT_GT(punkte, 20) << std::hex << f.Tinte;
  }
}

// The books with their tabs, the warehouse room, the trader, the chart in
// London where the player owns a warehouse (the place harness).
class Buecher : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    Lauf("buecher", "tests/town/stadtlauf",
         Warte(1500) + Taste("F1", 1500) + Foto("lagerbuch.png") + RechtsKlick(1500) + Foto("lager.png") +
             RechtsKlick(1500) + Taste("F2", 1500) + Foto("handelsbuch.png") + Taste("Esc", 1500) +
             Foto("laden.png") + RechtsKlick(1500) + Taste("F3", 1500) + Foto("karte.png") + Klick(348, 144, 3000),
         "2000");
  }
};

const std::vector<std::string> Buchfotos = {"lagerbuch.png", "lager.png", "handelsbuch.png", "laden.png", "karte.png"};

TEST_F(Buecher, ZeigenKeinGemaltesWortUndGelbeSchriftLiestSich) {
  OhneGemalteWoerter(demo, Buchfotos);
  GelbeSchriftLesbar(demo, Buchfotos);
}

// The auction hall of London with a warehouse up for sale; the bidder's
// key pressed until the traders give up.
class Versteigerungssaal : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    std::string skript = Warte(1500) + Foto("saal.png") + Klick(320, 240, 1500) + Taste("a", 1500) + Foto("bieten.png");
    for (int i = 0; i < 90; ++i) skript += Taste("a", 800);
    Lauf("auktion", "tests/town/stadtlauf", skript + Warte(14000) + Foto("zuschlag.png") + Klick(320, 240, 2000),
         "0 versteigerung");
  }
};

TEST_F(Versteigerungssaal, ZeigtKeinGemaltesWort) { OhneGemalteWoerter(demo, {"saal.png", "bieten.png", "zuschlag.png"}); }

}  // namespace
