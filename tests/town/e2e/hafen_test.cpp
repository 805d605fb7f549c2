// A turn in port on the demo installation, played headless by an input
// script: the town view, the trader, the trading book (buying, selling back,
// a purchase beyond the cash refused with its message box), the hot keys,
// the screenshot key, and the sea chart from which the fleet sails and
// arrives. The screenshots stay in the build tree for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demolauf.h"
#include "host/host.h"
#include "host/png_read.h"
#include "tools/formats/grafik.h"

namespace {

namespace fs = std::filesystem;

// One good's line of a state: cargo, the town's stock, buy and sell price,
// weight per unit and average purchase price.
struct Warenzeile {
  int Ladung = 0, Bestand = 0, Kaufpreis = 0, Verkaufspreis = 0, Gewicht = 1;
  double Einkaufspreis = 0;
};

// A section of zustand.txt.
struct Zustand {
  std::map<std::string, std::string> Wert;
  std::vector<Warenzeile> Ware = std::vector<Warenzeile>(30);
  int Zahl(const std::string& name) const { return std::stoi(Wert.at(name)); }
};

struct Lauf {
  std::map<std::string, Zustand> Abschnitt;
  std::vector<std::string> Spur;  // "PICTURE code"
  int Ergebnis = 0;
};

Lauf LiesZustand(const fs::path& datei) {
  Lauf lauf;
  std::ifstream f(datei);
  std::string zeile;
  Zustand* z = nullptr;
  while (std::getline(f, zeile)) {
    std::istringstream s(zeile);
    std::string wort;
    s >> wort;
    if (wort.size() > 2 && wort.front() == '[') {
      z = &lauf.Abschnitt[wort.substr(1, wort.size() - 2)];
    } else if (wort == "Spur") {
      std::string rest;
      std::getline(s, rest);
      lauf.Spur.push_back(rest.substr(1));
    } else if (wort == "Ergebnis") {
      s >> lauf.Ergebnis;
    } else if (wort == "Ware" && z != nullptr) {
      int g = 0;
      s >> g;
      Warenzeile& w = z->Ware.at(size_t(g));
      s >> w.Ladung >> w.Bestand >> w.Kaufpreis >> w.Verkaufspreis >> w.Gewicht >> w.Einkaufspreis;
    } else if (z != nullptr) {
      s >> z->Wert[wort];
    }
  }
  return lauf;
}

// The demo installation and one run of the harness in it for all tests;
// the screenshots go to the build tree.
class Hafen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // CTest runs each case in a process of its own, perhaps side by side.
    demo = demolauf::NeueInstallation("hafen");
    if (demo.empty()) return;
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/town/stadtlauf", Skript(), "2000", false, 1, 120000);
    status = e.Code;
    fehler = e.Fehler;
    lauf = LiesZustand(demo / "zustand.txt");
    demolauf::BewahreBilder(demo, "town");
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override {
    ASSERT_EQ(status, 0) << fehler;
  }

  static std::string Skript();

  static host::Frame Bild(const std::string& name) {
    host::Frame bild;
    EXPECT_EQ(test_png::read_png((demo / name).string(), bild), "") << name;
    return bild;
  }

  // Where a step of the trace stands from ab on, or -1.
  static int Schritt(const std::string& eintrag, int ab = 0) {
    for (size_t i = size_t(ab); i < lauf.Spur.size(); ++i) {
      if (lauf.Spur[i] == eintrag) return int(i);
    }
    return -1;
  }

  static inline fs::path demo;
  static inline Lauf lauf;
  static inline int status = -1;
  static inline std::string fehler;
};

// Key presses and waits of the input script.
std::string Tasten(const std::vector<std::string>& tasten, int warten = 150) {
  std::string s;
  for (const std::string& t : tasten) s += "key " + t + "\nwait " + std::to_string(warten) + "\n";
  return s;
}

// London's trader (LADEN 746 139 56 88), the book on the counter of the
// even towns' shop (190 305 80 35), the pistols (good 26, row 6 of the
// third page), the marker of Hamburg on the chart (338 132 20 24).
std::string Hafen::Skript() {
  return "wait 1500\nshot 01_stadt.png\n"
    "move 770 180\nwait 300\nshot 02_stadt_tipp.png\nclick left\nwait 1500\n"
    "move 400 100\nwait 200\nmove 230 320\nwait 300\nshot 03_haendler_tipp.png\nclick left\nwait 1500\n"
    "shot 04_buch.png\n" +
    Tasten({"Space", "Right", "Right"}) +
    "move 150 228\nwait 100\nclick left\nwait 300\nmove 10 200\nwait 200\n" +
    Tasten({"Right", "Right", "Right", "Right"}) + "shot 05_zehn.png\n" + Tasten({"Enter"}, 500) +
    "shot 06_gekauft.png\n" + Tasten({"Space", "Enter", "Enter"}) + "shot 07_verkauft.png\n" +
    Tasten({"Space", "Enter"}) + "move 635 200\nwait 200\n" + Tasten({"Enter", "Enter", "Enter"}, 300) +
    "shot 08_abgelehnt.png\nclick left\nwait 300\nshot 09_geschlossen.png\n" +
    Tasten({"Space", "Enter", "Enter", "Esc"}, 300) + "wait 1000\nshot 10_haendler.png\n" +
         "move 50 400\nwait 300\nclick left\nwait 500\nshot 10_sonderwaren.png\nclick left\nwait 500\n" +
    Tasten({"b"}, 300) + Tasten({"F12"}, 500) + "shot 11_speicher.png\n" + Tasten({"Esc"}, 500) +
    Tasten({"F5"}, 1500) + "shot 12_werft.png\nclick right\nwait 1500\n" + Tasten({"F1"}, 1500) +
    "shot 13_lager.png\nclick right\nwait 1500\n" + Tasten({"F4"}, 1500) +
    "shot 14_kajuete.png\nclick right\nwait 1500\n" + Tasten({"F2"}, 1500) + "shot 15_f2_buch.png\n" +
    Tasten({"Esc"}, 1000) + "click right\nwait 1500\nshot 16_stadt.png\n" +
         "move 1000 476\nwait 500\nshot 16_status.png\nmove 1000 200\nwait 500\n" + Tasten({"F3"}, 1500) +
    "shot 17_karte.png\nmove 348 144\nwait 300\nshot 18_karte_hamburg.png\nclick left\nwait 3000\n";
}

TEST_F(Hafen, KaufenVerkaufenAbgelehntUndAbfahren) {
  ASSERT_EQ(lauf.Abschnitt.count("ankunft"), 1u);
  const Zustand& start = lauf.Abschnitt.at("start");
  const Zustand& nach = lauf.Abschnitt.at("stadtansicht");
  EXPECT_EQ(start.Zahl("Stadt"), 2);

  // The pistols: 10 bought, 5 sold back, all the cash allows bought, the
  // same again refused, half of the cargo sold.
  const Warenzeile& w0 = start.Ware[26];
  const Warenzeile& w1 = nach.Ware[26];
  const int p = w0.Kaufpreis, v = w0.Verkaufspreis, kg = w0.Gewicht;
  int geld = 2000 - 10 * p + 5 * v;
  const int maximum = geld / p;
  ASSERT_LT(10 + maximum, w0.Bestand / kg) << "the maximum is not the cash's";
  geld -= maximum * p;
  const int halb = (5 + maximum) / 2;
  geld += halb * v;
  EXPECT_EQ(nach.Zahl("Geld"), geld);
  EXPECT_EQ(w1.Ladung, (5 + maximum - halb) * kg);
  EXPECT_EQ(w1.Bestand, w0.Bestand - (10 - 5 + maximum - halb) * kg);
  EXPECT_DOUBLE_EQ(w1.Einkaufspreis, p);

  // The refused purchase showed a box over the book that went again.
  const host::Frame offen = Bild("08_abgelehnt.png"), zu = Bild("09_geschlossen.png");
  int anders = 0;
  for (int y = 190; y < 400; ++y)
    for (int x = 150; x < 490; ++x) anders += offen.pixels[size_t(y) * 640 + x] != zu.pixels[size_t(y) * 640 + x];
  EXPECT_GT(anders, 300 * 150);

  // Sailing to Hamburg: the voyage's days pass to the day of arrival.
  const Zustand& ab = lauf.Abschnitt.at("abfahrt");
  const Zustand& an = lauf.Abschnitt.at("ankunft");
  EXPECT_EQ(lauf.Ergebnis, 1);
  EXPECT_EQ(ab.Zahl("Ziel"), 0);
  EXPECT_EQ(ab.Zahl("Ort"), 2);
  EXPECT_GE(ab.Zahl("Reisetage"), 2);
  EXPECT_EQ(an.Zahl("Tage"), ab.Zahl("Tage") + ab.Zahl("Reisetage"));
  EXPECT_EQ(an.Zahl("Stadt"), 0);
  EXPECT_EQ(an.Zahl("Ort"), 0);
}

TEST_F(Hafen, TippsTastenUndBildschirmfoto) {
  // The tool-tips: text colour 5 over the town's trader and the shop's book.
  const uint32_t tippfarbe = 0xFFDF71;
  for (const char* name : {"02_stadt_tipp.png", "03_haendler_tipp.png"}) {
    const host::Frame bild = Bild(name);
    int tipp = 0;
    for (uint32_t px : bild.pixels) tipp += px == tippfarbe;
    EXPECT_GT(tipp, 20) << name;
  }
  const host::Frame ohne = Bild("01_stadt.png");
  EXPECT_EQ(std::count(ohne.pixels.begin(), ohne.pixels.end(), tippfarbe), 0);

  // The places of the hot keys in the order of the script: F5 the shipyard,
  // F1 the warehouse book, F4 the options over the cabin, F2 the book
  // through the trader, F3 the cabin with the chart.
  int i = Schritt("HAENDLE1.PIZ 3");
  ASSERT_GE(i, 0);
  i = Schritt("H_BUCH.PIZ 12", i);
  ASSERT_GE(i, 0);
  for (const char* ort : {"WERFT.PIZ 2", "L_BUCH.PIZ 13", "KAJUETE.PIZ 14", "H_BUCH.PIZ 12", "KARTE.PIZ 11"}) {
    i = Schritt(ort, i);
    EXPECT_GE(i, 0) << ort;
  }

  // The special offers over the shop and the status panel over the town
  // view, each gone again afterwards.
  const host::Frame laden = Bild("10_haendler.png"), angebote = Bild("10_sonderwaren.png");
  const host::Frame stadt = Bild("16_stadt.png"), panel = Bild("16_status.png");
  int anders = 0, panelAnders = 0;
  for (int y = 100; y < 380; ++y) {
    for (int x = 60; x < 440; ++x) anders += laden.pixels[size_t(y) * 640 + x] != angebote.pixels[size_t(y) * 640 + x];
    for (int x = 200; x < 440; ++x) panelAnders += stadt.pixels[size_t(y) * 640 + x] != panel.pixels[size_t(y) * 640 + x];
  }
  EXPECT_GT(anders, 200 * 200);
  EXPECT_GT(panelAnders, 200 * 200);

  // The screenshot key: one 8-bit picture of the screen.
  BmpBild foto;
  std::string fehler;
  ASSERT_TRUE(LiesBmp((demo / "SCHREIB" / "SB000000.bmp").string(), foto, fehler)) << fehler;
  EXPECT_EQ(foto.breite, 640);
  EXPECT_EQ(foto.hoehe, 480);
}

}  // namespace
