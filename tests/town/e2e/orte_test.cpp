// The place screens on the demo installation, played headless by input
// scripts through the harness's scenes: the shipyard (a new ship ordered,
// the hull repaired, a new ship from the market's own materials five
// months into the game), the town hall's market and the warehouse (a
// warehouse bought, goods stored), the town hall's information board and
// its loans, the tavern (sailors hired), the cabin with the captain's book
// (the flagship chosen), the church (a gift), the cargo reloading, the
// trading office (joined, a stake bought), the warehouse auction, a quest's
// ship hand-over sheet and the quest inventory. The
// screenshots stay in the build tree for review.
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

namespace {

namespace fs = std::filesystem;

// A section of the state file: each key with the values of its lines (a
// key may come several times, as "Schiff 0 ..." and "Schiff 1 ...").
struct Abschnitt {
  std::map<std::string, std::vector<std::vector<long long>>> Zeilen;
  long long Zahl(const std::string& name) const { return Zeilen.at(name).at(0).at(0); }
  // The values of the line whose first value is the index.
  std::vector<long long> Eintrag(const std::string& name, long long index) const {
    for (const auto& z : Zeilen.at(name)) {
      if (!z.empty() && z[0] == index) return z;
    }
    return {};
  }
};

using Ortszustand = std::map<std::string, Abschnitt>;

// The pictures the run went through, in order ("Spur NAME CODE" lines).
std::vector<std::string> LiesSpur(const fs::path& datei) {
  std::vector<std::string> bilder;
  std::ifstream f(datei);
  std::string wort, bild;
  long long code = 0;
  for (std::string zeile; std::getline(f, zeile);) {
    std::istringstream s(zeile);
    if (s >> wort >> bild >> code && wort == "Spur") bilder.push_back(bild);
  }
  return bilder;
}

// The picture that followed the first showing of one, or "".
std::string Danach(const std::vector<std::string>& spur, const std::string& bild) {
  for (size_t i = 0; i + 1 < spur.size(); ++i) {
    if (spur[i] == bild) return spur[i + 1];
  }
  return "";
}

Ortszustand LiesOrtszustand(const fs::path& datei) {
  Ortszustand z;
  std::ifstream f(datei);
  std::string zeile;
  Abschnitt* a = nullptr;
  while (std::getline(f, zeile)) {
    std::istringstream s(zeile);
    std::string wort;
    s >> wort;
    if (wort.size() > 2 && wort.front() == '[') {
      a = &z[wort.substr(1, wort.size() - 2)];
      continue;
    }
    if (a == nullptr || wort.empty()) continue;
    std::vector<long long> werte;
    long long w = 0;
    while (s >> w) werte.push_back(w);
    a->Zeilen[wort].push_back(werte);
  }
  return z;
}

// The scenes and their scripts; shot names get the scene's name in front.
const std::map<std::string, std::string>& Skripte() {
  static const std::map<std::string, std::string> skripte = [] {
    std::map<std::string, std::string> s;
    // The yard of London: the new build (82 115 146 168), its order button
    // (315 70 80 195), the hull repair (268 187 132 60) with its slider.
    s["werft"] = R"(wait 1500
shot 01_werft.png
move 155 199
wait 300
shot 02_werft_tipp.png
click left
wait 1000
shot 03_bestellung.png
move 355 150
wait 300
click left
wait 500
shot 04_frage.png
key Enter
wait 800
shot 05_bestellt.png
click right
wait 1000
move 334 217
wait 300
click left
wait 1000
shot 06_rumpf.png
move 355 150
wait 300
click left
wait 300
move 630 300
wait 300
shot 07_schieber.png
click left
wait 500
shot 08_mannschaft.png
key Esc
wait 500
shot 09_repariert.png
click left
wait 1000
shot 10_werft.png
click right
wait 1000
)";
    // Five months on, London's yard: the new build, its order button, the
    // question answered yes; the order panel and the yard left.
    s["neubau"] = R"(wait 1500
move 155 199
wait 300
click left
wait 1000
shot 01_bestellung.png
move 355 150
wait 300
click left
wait 500
shot 02_frage.png
key Enter
wait 800
shot 03_bestellt.png
click right
wait 1000
click right
wait 1000
)";
    // The town hall's market (200 254 52 122), its Kaufen button, first
    // answered no (the page stays) and then yes; then the warehouse room's
    // book (520 390 140 70), the row of salt (good 1) and the slider at its
    // right end.
    s["lager"] = R"(wait 1500
move 226 315
wait 300
shot 01_rathaus_tipp.png
click left
wait 1000
shot 02_markt.png
move 320 326
wait 300
shot 03_kaufen.png
click left
wait 500
key Esc
wait 500
move 320 326
wait 300
shot 04_nein.png
click left
wait 500
shot 04_frage.png
key Enter
wait 500
shot 05_gekauft.png
click left
wait 1000
shot 06_rathaus.png
click right
wait 1500
shot 07_lager.png
move 560 420
wait 300
shot 08_lager_tipp.png
click left
wait 1500
shot 09_lagerbuch.png
move 150 145
wait 300
click left
wait 300
move 630 300
wait 300
shot 10_schieber.png
click left
wait 800
shot 11_eingelagert.png
click right
wait 1000
click right
wait 1000
)";
    // The information board (0 62 30 127), the loans (438 112 42 88) with
    // the deposit button and the slider at half.
    s["rathaus"] = R"(wait 1500
move 15 125
wait 300
shot 01_rathaus_tipp.png
click left
wait 1000
shot 02_stadtinfo.png
click left
wait 1000
move 459 156
wait 300
click left
wait 1000
shot 03_anleihen.png
move 170 362
wait 300
shot 04_einzahlen.png
click left
wait 300
move 320 200
wait 300
shot 05_schieber.png
click left
wait 1000
shot 06_rathaus.png
click right
wait 1000
)";
    // The sailors' table of the wide tavern (820 225 70 50, scrolled to
    // 444), hiring (the second button) and the slider at its right end.
    s["taverne"] = R"(wait 1500
shot 01_taverne.png
move 855 250
wait 300
shot 02_taverne_tipp.png
click left
wait 800
shot 03_frage.png
key Esc
wait 800
shot 04_regler.png
move 1079 300
wait 300
shot 05_regler_max.png
click left
wait 800
shot 06_heuer.png
click left
wait 800
click right
wait 1000
)";
    // The cabin's book (200 400 192 57); the first ship's row becomes the
    // flagship; forward, a tab of the strip, and the tab of pages 5 and 6.
    s["kajuete"] = R"(wait 1500
move 296 428
wait 300
shot 01_kajuete_tipp.png
click left
wait 1000
shot 02_buch.png
move 100 110
wait 200
click left
wait 500
shot 03_flaggschiff.png
move 555 425
wait 200
click left
wait 500
shot 04_typen.png
move 605 250
wait 200
click left
wait 500
shot 05_seite.png
move 605 168
wait 200
click left
wait 500
shot 07_waffen.png
click right
wait 1000
shot 06_kajuete.png
click right
wait 1000
)";
    // The alms box of the church (220 275 60 75), the gift with the slider
    // at the right edge.
    s["kirche"] = R"(wait 1500
move 250 312
wait 300
shot 01_kirche_tipp.png
click left
wait 1000
move 400 190
wait 300
shot 02_spende.png
click left
wait 300
move 639 300
wait 300
shot 03_schieber.png
click left
wait 1500
shot 04_kirche.png
click right
wait 1000
)";
    // The gift and the deposit with the pointer pushed past the screen's
    // right edge, as far as the mouse goes.
    s["kirche_rand"] = R"(wait 1500
move 250 312
wait 300
click left
wait 1000
move 400 190
wait 300
click left
wait 300
move 5000 300
wait 300
shot 01_schieber.png
click left
wait 1500
click right
wait 1000
)";
    s["kirche_arm"] = s["kirche_rand"];
    s["rathaus_rand"] = R"(wait 1500
move 459 156
wait 300
click left
wait 1000
move 170 362
wait 300
click left
wait 300
move 5000 200
wait 300
shot 01_schieber.png
click left
wait 1000
click right
wait 1000
)";
    // The cargo reloading: half the grain back aboard with Enter twice, all
    // the salt with two steps of the right key, then leaving with Esc.
    s["umladen"] = R"(wait 1500
shot 01_umladen.png
key Enter
wait 300
key Enter
wait 800
shot 02_geladen.png
key Down
wait 300
key Enter
wait 200
key Right
wait 200
key Right
wait 200
shot 03_schritte.png
key Enter
wait 800
key Esc
wait 500
shot 04_frage.png
key Enter
wait 1000
)";
    // The trading office: joining (20 220 140 190), which starts the
    // merchants' episode and so ends the screen; for a member the account
    // book (420 360 160 70), the route page (150 220 160 90) with the stake
    // slider, taken with the pointer over the route page's book spot.
    s["kontor"] = R"(wait 1500
move 90 315
wait 300
shot 01_kontor_tipp.png
click left
wait 1000
)";
    s["einlage"] = R"(wait 1500
move 500 395
wait 300
click left
wait 1000
shot 02_kontorbuch.png
click right
wait 1000
move 230 265
wait 300
click left
wait 1000
move 55 340
wait 200
click left
wait 300
move 600 420
wait 300
shot 03_einlage.png
click left
wait 500
click right
wait 1000
click right
wait 1000
)";
    // A quest's hand-over: the second ship's line on the sheet.
    s["schiffsabgabe"] = "wait 1500\nshot 01_bogen.png\nmove 150 150\nwait 300\nclick left\nwait 1000\n";
    // The grain's row clicked, an amount set with the pointer, the direction
    // switched off the ships and back in the middle of the entry, another
    // amount set with the pointer and confirmed with a click in the list.
    s["umschalten"] = R"(wait 1500
move 150 125
wait 300
click left
wait 300
move 170 300
wait 300
move 100 385
wait 300
click left
wait 500
shot 01_abwaerts.png
click left
wait 500
move 232 300
wait 300
shot 02_menge.png
click left
wait 800
key Esc
wait 500
key Enter
wait 1000
)";
    // The inventory: the pointer on the first cell names the letter.
    s["inventar"] = "wait 1500\nmove 100 425\nwait 500\nshot 01_name.png\nclick right\nwait 1000\n";
    // The auction: the item, the bidder's key, and the key pressed again
    // and again until the traders give up.
    std::string auktion = "wait 1500\nshot 01_los.png\nclick left\nwait 1500\nshot 02_taste.png\nkey a\nwait 1500\n"
                          "shot 03_bieten.png\n";
    for (int i = 0; i < 70; ++i) auktion += "wait 800\nkey a\n";
    s["versteigerung"] = auktion + "wait 14000\nshot 04_zuschlag.png\nclick left\nwait 2000\n";
    for (auto& [name, skript] : s) {
      std::string mit;
      std::istringstream zeilen(skript);
      for (std::string z; std::getline(zeilen, z);) {
        mit += (z.rfind("shot ", 0) == 0 ? "shot " + name + "_" + z.substr(5) : z) + "\n";
      }
      skript = mit;
    }
    return s;
  }();
  return skripte;
}

// The demo installation of a suite, and a run of the harness in it for the
// scene a test asks for, kept for the suite's other tests (CTest runs each
// suite in a process of its own, so each runs its own scenes alone).
class Orte : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = demolauf::NeueInstallation("orte");
  }
  // The runs belong to the installation: a later suite runs its scenes anew.
  static void TearDownTestSuite() {
    fs::remove_all(demo);
    zustand.clear();
    spuren.clear();
  }

  // The states of the scene: before its places and after the place of each
  // code; the screenshots go to the build tree.
  static const Ortszustand& Lauf(const std::string& name, const std::string& szene = "") {
    if (zustand.count(name) != 0) return zustand[name];
    EXPECT_FALSE(demo.empty()) << "the demo installation";
    if (demo.empty()) return zustand[name];
    const demolauf::Ergebnis e = demolauf::Spiele(demo, "tests/town/stadtlauf", Skripte().at(name),
                                                  "2000 " + (szene.empty() ? name : szene), false, 1, 200000);
    EXPECT_EQ(e.Code, 0) << name << ": " << e.Fehler;
    demolauf::BewahreBilder(demo, "town");
    spuren[name] = LiesSpur(demo / "zustand.txt");
    return zustand[name] = LiesOrtszustand(demo / "zustand.txt");
  }

  // The pixels of a colour (text colour 5 of the tips by default), in the
  // rows given.
  static int Tippunkte(const std::string& bild, uint32_t farbe = 0xFFDF71, int oben = 0, int unten = 480) {
    host::Frame f;
    EXPECT_EQ(test_png::read_png((demo / bild).string(), f), "") << bild;
    int n = 0;
    for (size_t i = size_t(oben) * 640; i < f.pixels.size() && i < size_t(unten) * 640; ++i) n += f.pixels[i] == farbe;
    return n;
  }

  static inline fs::path demo;
  static inline std::map<std::string, Ortszustand> zustand;
  static inline std::map<std::string, std::vector<std::string>> spuren;
};

TEST_F(Orte, WerftBestelltEinSchiffUndRepariertDenRumpf) {
  const Ortszustand& z = Lauf("werft");
  ASSERT_EQ(z.count("2"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("2");
  // The order: a slot of the yard for the player, its first quarter paid.
  const std::vector<long long> platz = nach.Eintrag("Bauplatz", 0);
  ASSERT_EQ(platz.size(), 6u);
  EXPECT_EQ(platz[1], 0);           // owner
  EXPECT_EQ(platz[2], 1);           // the first type offered: 1
  EXPECT_GT(platz[3], 0);           // tonnage
  const long long rest = platz[5];  // three quarters of the price
  // The repair: the only ship in a dock, the hull mended, the days to wait.
  const std::vector<long long> schiff = nach.Eintrag("Schiff", 0);
  EXPECT_EQ(schiff[6], 3);   // in a repair dock
  EXPECT_EQ(schiff[4], 100);  // hull
  const std::vector<long long> dock = nach.Eintrag("Dock", 0);
  EXPECT_EQ(dock[1], 0);
  EXPECT_EQ(dock[3], 0);
  EXPECT_GT(dock[4], 0);
  EXPECT_EQ(nach.Zahl("Reedezeit"), dock[4]);
  // The first quarter of the price and the repair were paid.
  EXPECT_GT(vorher.Zahl("Geld") - nach.Zahl("Geld"), rest / 3);
  // Waiting in the roads sends the player to the town view at once.
  EXPECT_EQ(nach.Zahl("Ortscode"), 1);
  EXPECT_EQ(nach.Zahl("Ortswechsel"), 1);
  EXPECT_GT(Tippunkte("werft_02_werft_tipp.png"), 20);
}

// No materials are put into the market: five months into the demo's game
// London's market holds what a new ship takes.
TEST_F(Orte, NeubauMitDenBaustoffenDesMarktes) {
  const Ortszustand& z = Lauf("neubau");
  ASSERT_EQ(z.count("2"), 1u);
  const std::vector<long long> platz = z.at("2").Eintrag("Bauplatz", 0);
  ASSERT_EQ(platz.size(), 6u);
  EXPECT_EQ(platz[1], 0);  // owner
  EXPECT_EQ(platz[2], 1);  // the first type offered: 1
  EXPECT_GT(platz[3], 0);  // tonnage
  EXPECT_GT(platz[4], 0);  // days to build
  // A quarter of the price paid, three quarters left to pay.
  const long long bezahlt = z.at("vorher").Zahl("Geld") - z.at("2").Zahl("Geld");
  EXPECT_GT(bezahlt, 0);
  EXPECT_NEAR(3 * bezahlt, platz[5], 3);
}

TEST_F(Orte, LagerhausGekauftUndWareEingelagert) {
  const Ortszustand& z = Lauf("lager");
  ASSERT_EQ(z.count("5"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& rathaus = z.at("7");
  const Abschnitt& lager = z.at("5");
  const std::vector<long long> haus = rathaus.Eintrag("Lagerhaus", 17);
  ASSERT_EQ(haus.size(), 5u);
  EXPECT_EQ(haus[1], 0);
  EXPECT_EQ(rathaus.Zahl("Lagerkapazitaet"), 40000);
  EXPECT_EQ(rathaus.Zahl("FreieLagerkapazitaet"), 40000);
  EXPECT_LT(rathaus.Zahl("Geld"), vorher.Zahl("Geld"));
  // The salt aboard went into the new warehouse, whole.
  const std::vector<long long> salz = lager.Eintrag("Gut", 1);
  const long long kg = vorher.Eintrag("Gut", 1)[1];
  ASSERT_GT(kg, 0);
  EXPECT_EQ(salz[1], 0);
  EXPECT_EQ(salz[2], kg);
  EXPECT_EQ(lager.Zahl("FreieLagerkapazitaet"), 40000 - kg);
  EXPECT_EQ(lager.Zahl("FKap"), rathaus.Zahl("FKap") + kg);
}

TEST_F(Orte, RathausZeigtDieStadtUndNimmtEineEinlage) {
  const Ortszustand& z = Lauf("rathaus");
  ASSERT_EQ(z.count("7"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("7");
  // Half the offer (the cash of 100000) in whole thousands: 50 units.
  EXPECT_EQ(nach.Zahl("Einlage"), 50000);
  EXPECT_EQ(nach.Zahl("Geld"), vorher.Zahl("Geld") - 50000);
  EXPECT_EQ(nach.Zahl("Ansehen"), vorher.Zahl("Ansehen") + 100);
}

TEST_F(Orte, TaverneHeuertBisDerRaumEndet) {
  const Ortszustand& z = Lauf("taverne");
  ASSERT_EQ(z.count("6"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("6");
  const long long neu = nach.Eintrag("Schiff", 0)[5] - vorher.Eintrag("Schiff", 0)[5];
  EXPECT_GT(neu, 0);
  // The slider's end: as many as the free volume holds (500 l a sailor).
  EXPECT_EQ(neu, vorher.Zahl("FRaum") / 500);
  EXPECT_EQ(nach.Zahl("FRaum"), vorher.Zahl("FRaum") - 500 * neu);
  EXPECT_EQ(nach.Zahl("FKap"), vorher.Zahl("FKap") - 200 * neu);
}

TEST_F(Orte, KapitaensbuchWaehltDasFlaggschiff) {
  const Ortszustand& z = Lauf("kajuete");
  ASSERT_EQ(z.count("10"), 1u);
  EXPECT_EQ(z.at("vorher").Eintrag("Schiff", 1)[7], 1);
  const Abschnitt& nach = z.at("10");
  EXPECT_EQ(nach.Eintrag("Schiff", 0)[7], 1);
  EXPECT_EQ(nach.Eintrag("Schiff", 1)[7], 0);
  EXPECT_GT(Tippunkte("kajuete_01_kajuete_tipp.png"), 20);
}

// The equipment page: each goods icon (18 x 13 in the demo) stands with its
// left edge at 348 + 40 c and its top two rows below the pages' top.
TEST_F(Orte, KapitaensbuchZeigtDieWaffenIconsAnIhrenStellen) {
  Lauf("kajuete");
  host::Frame f;
  ASSERT_EQ(test_png::read_png((demo / "kajuete_07_waffen.png").string(), f), "");
  const uint32_t papier = f.pixels[size_t(60) * 640 + 450];
  const auto anders = [&](int x0, int x1) {
    int n = 0;
    for (int y = 81; y < 94; ++y) {
      for (int x = x0; x < x1; ++x) n += f.pixels[size_t(y) * 640 + size_t(x)] != papier;
    }
    return n;
  };
  for (int c = 0; c < 6; ++c) {
    const int x = 348 + 40 * c;
    EXPECT_EQ(anders(x - 10, x), 0) << c;
    EXPECT_EQ(anders(x, x + 18), 18 * 13) << c;
  }
}

TEST_F(Orte, KircheNimmtDieSpende) {
  const Ortszustand& z = Lauf("kirche");
  ASSERT_EQ(z.count("9"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("9");
  // The pointer's last column, x 639, gives the whole cash: 64 thousands.
  EXPECT_EQ(nach.Zahl("Geld"), vorher.Zahl("Geld") - 64000);
  EXPECT_EQ(nach.Zahl("Ansehen"), vorher.Zahl("Ansehen") + 128);
}

// The gift's and the deposit's sliders with the pointer pushed past the
// right edge: the whole cash is given, also by a player with less than 640
// (whose slider gives nothing short of the edge), and the whole offer is
// deposited.
class Schieberende : public Orte {};

TEST_F(Schieberende, DieSpendeNimmtAmRandDasGanzeGeld) {
  const struct {
    const char *Skript, *Szene;
    long long Geld, Ansehen;
  } faelle[] = {{"kirche_rand", "kirche", 64000, 128}, {"kirche_arm", "armekirche", 500, 2}};
  for (const auto& f : faelle) {
    const Ortszustand& z = Lauf(f.Skript, f.Szene);
    ASSERT_EQ(z.count("9"), 1u) << f.Skript;
    const Abschnitt& vorher = z.at("vorher");
    const Abschnitt& nach = z.at("9");
    EXPECT_EQ(vorher.Zahl("Geld"), f.Geld) << f.Skript;
    EXPECT_EQ(nach.Zahl("Geld"), 0) << f.Skript;
    EXPECT_EQ(nach.Zahl("Ansehen"), vorher.Zahl("Ansehen") + f.Ansehen) << f.Skript;
  }
}

TEST_F(Schieberende, DieEinlageNimmtAmRandDasGanzeAngebot) {
  const Ortszustand& z = Lauf("rathaus_rand", "rathaus");
  ASSERT_EQ(z.count("7"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("7");
  // The offer is the cash of 100000, less than the 200000 the town takes.
  EXPECT_EQ(nach.Zahl("Einlage"), 100000);
  EXPECT_EQ(nach.Zahl("Geld"), vorher.Zahl("Geld") - 100000);
  EXPECT_EQ(nach.Zahl("Ansehen"), vorher.Zahl("Ansehen") + 200);
}

TEST_F(Orte, UmladenBringtZurueckWasGewaehltIstUndDerRestGehtVerloren) {
  const Ortszustand& z = Lauf("umladen");
  ASSERT_EQ(z.count("98"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("98");
  const long long getreide = vorher.Eintrag("Gut", 0)[1], salz = vorher.Eintrag("Gut", 1)[1];
  const long long kgGetreide = getreide / 40, kgSalz = (salz - 5) / 10;
  // Half of the grain's 40 units, the salt's 10 whole units; its 5 kg and
  // the other half of the grain stay in the store and are gone.
  EXPECT_EQ(nach.Eintrag("Gut", 0)[1], 20 * kgGetreide);
  EXPECT_EQ(nach.Eintrag("Gut", 1)[1], 10 * kgSalz);
  EXPECT_EQ(nach.Zahl("FKap"), vorher.Zahl("FKap") + getreide + salz - 20 * kgGetreide - 10 * kgSalz);
}

// The direction switched in the middle of an amount entry, a suite of its
// own so that the check runs without the other scenes.
class Umladerichtung : public Orte {};

TEST_F(Umladerichtung, WechseltMittenInDerEingabeOhneZuLaden) {
  const Ortszustand& z = Lauf("umschalten", "umladen");
  ASSERT_EQ(z.count("98"), 1u);
  const Abschnitt& nach = z.at("98");
  const long long kgGetreide = z.at("vorher").Eintrag("Gut", 0)[1] / 40;
  // The switches moved nothing and left the entry open; the pointer at x
  // 232 of the 40 units: 222 x 40 / 620.
  EXPECT_EQ(nach.Eintrag("Gut", 0)[1], 14 * kgGetreide);
  EXPECT_EQ(nach.Eintrag("Gut", 1)[1], 0);
}

TEST_F(Orte, KontorNimmtEinMitgliedUndStartetDieEpisodeDerKaufleute) {
  const Ortszustand& z = Lauf("kontor");
  ASSERT_EQ(z.count("16"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("16");
  EXPECT_EQ(vorher.Zahl("Mitglied"), 0);
  EXPECT_EQ(nach.Zahl("Mitglied"), 1);
  EXPECT_EQ(nach.Eintrag("Quest", 1), (std::vector<long long>{1, 138}));  // the screen ended for it
}

TEST_F(Orte, KontorNimmtDieEinlageEinesMitglieds) {
  const Ortszustand& z = Lauf("einlage");
  ASSERT_EQ(z.count("16"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("16");
  // The route page shows the announced venture; its slider at x 600 of a
  // limit of 1000: 590 x 1000 / 620.
  EXPECT_EQ(nach.Eintrag("Beteiligung", 2)[2], 951);
  EXPECT_EQ(nach.Zahl("Geld"), vorher.Zahl("Geld") - 951);
  // Taking the stake over the book spot stays on the route page: the right
  // button goes back to the office, not the book.
  EXPECT_EQ(Danach(spuren["einlage"], "KARTEMA.PIZ"), "KONTORMA.PIZ");
}

TEST_F(Orte, VersteigerungGehtAnDenSpielerMitDerTaste) {
  const Ortszustand& z = Lauf("versteigerung");
  ASSERT_EQ(z.count("99"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("99");
  // The previous owner receives the price, the bidder pays it and owns the
  // warehouse with its room; the town's auction day is over.
  const long long preis = nach.Zahl("Geld1") - vorher.Zahl("Geld1");
  EXPECT_GT(preis, 0);
  EXPECT_EQ(nach.Zahl("Geld"), vorher.Zahl("Geld") - preis);
  const std::vector<long long> haus = nach.Eintrag("Lagerhaus", 17);
  ASSERT_EQ(haus.size(), 5u);
  EXPECT_EQ(haus[1], 0);
  EXPECT_EQ(haus[2], 100);
  EXPECT_EQ(nach.Zahl("Lagerkapazitaet"), vorher.Zahl("Lagerkapazitaet") + haus[4]);
  EXPECT_EQ(nach.Zahl("Versteigerungsfrist"), -1);
}

TEST_F(Orte, SchiffsabgabeSchicktDasGewaehlteSchiffNachLondon) {
  const Ortszustand& z = Lauf("schiffsabgabe");
  ASSERT_EQ(z.count("97"), 1u);
  const Abschnitt& vorher = z.at("vorher");
  const Abschnitt& nach = z.at("97");
  // The sheet's title, black on the paper.
  EXPECT_GT(Tippunkte("schiffsabgabe_01_bogen.png", 0x000000, 85, 100), 500);
  EXPECT_EQ(nach.Eintrag("Schiff", 1)[1], 8);  // the slot is empty
  EXPECT_EQ(nach.Zahl("AktiveSchiffe"), vorher.Zahl("AktiveSchiffe") - 1);
  // The ship waits ten days, with its type and tonnage.
  const std::vector<long long> wartend = nach.Zeilen.at("Wartend").at(0);
  EXPECT_EQ(wartend, (std::vector<long long>{vorher.Eintrag("Schiff", 1)[1], vorher.Eintrag("Schiff", 1)[2], 10}));
}

// The information board's own run (a suite of its own, so that it runs
// alone): its two centred lines, the town's name and its wealth, stand in
// the middle of the box from x 20 over 640 pixels, at x 340.
using Stadtinfo = Orte;

// The white ink's left and right columns of each band of rows that holds it.
std::vector<std::pair<int, int>> Weisse(const host::Frame& f) {
  std::vector<std::pair<int, int>> baender;
  bool imBand = false;
  for (int y = 0; y < 480; ++y) {
    int links = 640, rechts = -1;
    for (int x = 0; x < 640; ++x) {
      if ((f.pixels[size_t(y) * 640 + x] & 0xFFFFFF) != 0xFFFFFF) continue;
      links = std::min(links, x);
      rechts = std::max(rechts, x);
    }
    if (rechts < 0) {
      imBand = false;
      continue;
    }
    if (!imBand) baender.push_back({links, rechts});
    baender.back() = {std::min(baender.back().first, links), std::max(baender.back().second, rechts)};
    imBand = true;
  }
  return baender;
}

TEST_F(Stadtinfo, DieZentriertenZeilenStehenInDerMitteIhrerBox) {
  Lauf("rathaus");
  host::Frame f;
  ASSERT_EQ(test_png::read_png((demo / "rathaus_02_stadtinfo.png").string(), f), "");
  const auto baender = Weisse(f);
  ASSERT_GE(baender.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto [links, rechts] = baender[size_t(i)];
    EXPECT_NEAR((links + rechts) / 2.0, 340, 2) << "line " << i << ": " << links << ".." << rechts;
  }
}

TEST_F(Orte, InventarNenntDenGetragenenBrief) {
  const Ortszustand& z = Lauf("inventar");
  ASSERT_EQ(z.count("96"), 1u);
  // "Versiegelter Brief" above the grid, black on the paper.
  EXPECT_GT(Tippunkte("inventar_01_name.png", 0x000000, 385, 402), 150);
}

}  // namespace
