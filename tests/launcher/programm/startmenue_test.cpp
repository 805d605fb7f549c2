// The launcher as a program on the demo installation: every menu choice and
// every failure ends with its exit code and its last line; the hover
// highlight; the start log; the menu in the SDL window.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "host/png_read.h"
#include "installation.h"

namespace launcher_test {
namespace {

struct Fall {
  const char* name;
  const char* skript;
  const char* fehler;   // host fault settings
  const char* fehlt;    // a file of the installation taken away
  int code;
  const char* ende;     // how stdout ends
};

// The launcher's driver range is 2560 x 2048 units for 640 x 480 pixels:
// moves are given in driver units, the pixel's first unit rounded up.
#define MAUS(x, y) "scale 1\nmove " #x " " #y "\n"
// Pixels x 200, 400 and 620, y 240, 270, 300, 350 and 390; x 620.
#define X200 801
#define X400 1602
#define X620 2483
#define Y240 1026
#define Y270 1154
#define Y300 1283
#define Y350 1496
#define Y390 1667
// (Two steps, so the unit names are replaced before they become text.)
#define ZEIGE(x, y) MAUS(x, y)
#define KLICK(y) "wait 300\n" ZEIGE(X200, y) "wait 100\nclick left\nwait 300\n"

const Fall kFaelle[] = {
    {"Taste1", "wait 300\nkey 1\nwait 300\n", "", "", 16, "1. Start Game !"},
    {"Taste2", "wait 300\nkey 2\nwait 300\n", "", "", 14, "2. Practise Seabattle !"},
    {"Taste3", "wait 300\nkey 3\nwait 300\n", "", "", 20, "3. Change Setup !"},
    {"Taste4", "wait 300\nkey 4\nwait 300\n", "", "", 10, "4. Quit !"},
    {"Esc", "wait 300\nkey Esc\nwait 300\n", "", "", 10, "4. Quit !"},
    {"RechteMaustaste", "wait 300\nclick right\nwait 300\n", "", "", 10, "4. Quit !"},
    {"KlickStartGame", KLICK(Y240), "", "", 16, "1. Start Game !"},
    {"KlickSeeschlacht", KLICK(Y270), "", "", 14, "2. Practise Seabattle !"},
    {"KlickSetup", KLICK(Y300), "", "", 20, "3. Change Setup !"},
    {"KlickBeenden", KLICK(Y390), "", "", 10, "4. Quit !"},
    // A click as short as a tool gives it, down and up between two polls.
    {"KurzerKlick", "wait 300\n" ZEIGE(X200, Y240) "wait 100\ndown left\nup left\nwait 300\n", "", "", 16,
     "1. Start Game !"},
    // Letters and other keys do nothing.
    {"AndereTasten", "wait 300\nkey a\nkey 5\nkey Enter\nkey Space\nwait 300\nkey 2\nwait 300\n", "", "", 14,
     "2. Practise Seabattle !"},
    // A left click beside and between the entries does nothing.
    {"KlickNeben", "wait 300\n" ZEIGE(X620, Y240) "wait 100\nclick left\n" ZEIGE(X200, Y350) "wait 100\nclick left\nwait 300\n"
                   "key 3\nwait 300\n",
     "", "", 20, "3. Change Setup !"},
    // A key typed before the launcher started never chooses an entry.
    {"TasteVorDemStart", "key 1\nwait 300\nkey 4\nwait 300\n", "", "", 10, "4. Quit !"},
    {"AltX", "wait 300\nkey Alt+X\nwait 300\n", "", "", 1, "\n ERROR: ProgrammAbbruch !\n"},
    {"FensterGeschlossen", "wait 300\nbreak\nwait 300\n", "", "", 1, "\n ERROR: ProgrammAbbruch !\n"},
    {"OhneBild", "", "", "BILDER/MENUENGL.PZZ", 52, "PictLoadErr !"},
    {"OhneFont", "", "", "fonthel", 52, "FontLoadErr !"},
    {"KeinVesa", "", "no-vesa", "", 255, "\nKein Vesa-Treiber gefunden !\n"},
    {"KeineModusinfo", "", "mode-info", "", 255, "\nKein Vesa-Treiber gefunden !\n"},
    {"KeinDosSpeicher", "", "no-dos-memory", "", 255, "\nKein Vesa-Treiber gefunden !\n"},
    {"ModusNichtSetzbar", "", "mode-set", "", 251, "\nVesa-Modus konnte nicht gesetzt werden !\n"},
    // The page buffers take memory through the manager, whose exhaustion
    // is fatal there.
    {"KeinSpeicher", "", "no-memory", "", 1,
     "\n ERROR:  1000 - Not Enough Memory !  (Anz:      921600 Bloecke:   1 GesAnz:      921600) !\n"},
    {"KeineMaus", "", "no-mouse", "", 250, "\nKein Maus-Treiber gefunden !\n"},
    {"MausIret", "", "mouse-iret", "", 250, "\nKein Maus-Treiber gefunden !\n"},
    {"MausFehlt", "", "mouse-absent", "", 250, "\nKein Maus-Treiber gefunden !\n"},
    {"KeinSektionspuffer", "", "heap-limit=1000", "", 1, "\n ERROR: Kein Speicher fuer InitModul !\n"},
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Ausgang : public Installation, public ::testing::WithParamInterface<Fall> {};

TEST_P(Ausgang, CodeUndLetzteZeile) {
  const Fall& f = GetParam();
  if (*f.fehlt) fs::remove(demo / f.fehlt);
  EXPECT_EQ(Starte(f.skript, f.fehler), f.code) << ausgabe;
  std::string ende = f.ende;
  ASSERT_GE(ausgabe.size(), ende.size()) << ausgabe;
  EXPECT_EQ(ausgabe.substr(ausgabe.size() - ende.size()), ende) << ausgabe;
  // The hardware exits end inside the start, without the shutdown's line.
  if (f.code >= 250) {
    EXPECT_EQ(ausgabe.find("ERROR"), std::string::npos) << ausgabe;
  }
}

INSTANTIATE_TEST_SUITE_P(Launcher, Ausgang, ::testing::ValuesIn(kFaelle),
                         [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

class Startmenue : public Installation {
 protected:
  // Pixels of the frame in the line box of an entry (bottom row `zeile`,
  // 21 rows) from column `von` on that have the colour.
  static int Zaehle(const host::Frame& bild, int zeile, uint32_t farbe, int von = 40) {
    int n = 0;
    for (int y = zeile - 20; y <= zeile; ++y)
      for (int x = von; x < 330; ++x) n += bild.pixels[size_t(y) * bild.width + x] == farbe;
    return n;
  }
  host::Frame Bild(const char* name) {
    host::Frame bild;
    EXPECT_EQ(test_png::read_png((demo / name).string(), bild), "");
    return bild;
  }
};

// The demo palette's white and yellow, as the presenter turns 6-bit values
// into 8-bit ones.
constexpr uint32_t kWeiss = 0xFFFFFF, kGelb = 0xFFF320;

TEST_F(Startmenue, HervorhebungFolgtDerMaus) {
  EXPECT_EQ(Starte("wait 300\nshot menue.png\n" ZEIGE(X400, Y270) "wait 200\nshot zwei.png\n" ZEIGE(X400, Y240)
                   "wait 200\nshot eins.png\nkey 4\nwait 300\n"),
            10)
      << ausgabe;
  host::Frame menue = Bild("menue.png"), zwei = Bild("zwei.png"), eins = Bild("eins.png");
  ASSERT_EQ(menue.width, 640);
  // At first every entry is white.
  for (int zeile : {250, 280, 310, 400}) {
    EXPECT_GT(Zaehle(menue, zeile, kWeiss), 50) << zeile;
    EXPECT_EQ(Zaehle(menue, zeile, kGelb), 0) << zeile;
  }
  // Over entry 2 it turns yellow; the others stay white.
  EXPECT_GT(Zaehle(zwei, 280, kGelb), 50);
  EXPECT_EQ(Zaehle(zwei, 280, kWeiss), 0);
  EXPECT_EQ(Zaehle(zwei, 250, kGelb), 0);
  // Straight on to entry 1: entry 2 is white again, one pixel to the right
  // (so the restore leaves the highlight's first column).
  EXPECT_GT(Zaehle(eins, 250, kGelb), 50);
  EXPECT_EQ(Zaehle(eins, 280, kGelb, 52), 0);
  auto erste = [](const host::Frame& b, int zeile, uint32_t farbe) {
    for (int x = 40; x < 330; ++x)
      for (int y = zeile - 20; y <= zeile; ++y)
        if (b.pixels[size_t(y) * b.width + x] == farbe) return x;
    return -1;
  };
  EXPECT_EQ(erste(eins, 280, kWeiss), erste(menue, 280, kWeiss) + 1);
}

TEST_F(Startmenue, StartprotokollAusVelkoranIni) {
  EXPECT_EQ(Starte("wait 300\nkey 4\nwait 300\n"), 10);
  EXPECT_EQ(ausgabe,
            "\nPlim-Version: 00.00\n"
            "\nVelkoran Version 00.09.201\nDatum:  1. 8.1996\nZeit : 10:14:17:64\n\n"
            "HigruPfad: BILDER\\\nBrushPfad: BRUSH\\\nPalPfad: BILDER\\\nPlimDatei: VelkPlim.cfg\n"
            "VesaDaten1:VesaDaten1 V\nVesaDaten2:VesaDaten2 V\nAnimPfad: ANIM\\\n"
            "4. Quit !");
}

// Run by CTest with a display of its own (see CMakeLists.txt).
TEST_F(Startmenue, ImFenster) {
  const char* anzeige = std::getenv("DISPLAY");
  if (!anzeige || !*anzeige) GTEST_SKIP() << "no display";
  EXPECT_EQ(Starte("wait 500\nshot fenster.png\nkey 4\nwait 300\n", "", "window"), 10) << ausgabe;
  EXPECT_EQ(LiesText(demo / "fehler.txt").find("no display"), std::string::npos);
  host::Frame bild = Bild("fenster.png");
  // The window's screenshot may be scaled by a whole factor.
  int f = bild.width / 640;
  ASSERT_GE(f, 1);
  ASSERT_EQ(bild.height, 480 * f);
  int weiss = 0;
  for (int y = 230; y <= 250; ++y)
    for (int x = 40; x < 200; ++x) weiss += bild.pixels[size_t(y * f) * bild.width + x * f] == kWeiss;
  EXPECT_GT(weiss, 50);
}

// The launcher's fatal exits in the window: the engine start's hardware
// exit (no mouse driver) and the fatal error (Alt-X) leave their line in a
// box over the window until a key answers it, as the game's fatal error
// does. Run by CTest with a display of its own (see CMakeLists.txt).
class Abbruchfenster : public Startmenue {
 protected:
  void SetUp() override {
    const char* anzeige = std::getenv("DISPLAY");
    if (!anzeige || !*anzeige) GTEST_SKIP() << "no display";
    Startmenue::SetUp();
  }
  // White letters on a blue box: the line is shown.
  void ZeigtDieZeile() {
    host::Frame bild = Bild("abbruch.png");
    int blau = 0, weiss = 0;
    for (uint32_t p : bild.pixels) {
      blau += p == 0x0000AA;
      weiss += p == 0xFFFFFF;
    }
    EXPECT_GT(blau, 10000);
    EXPECT_GT(weiss, 1000);
  }
};

TEST_F(Abbruchfenster, HardwareAbbruchOhneMaus) {
  EXPECT_EQ(Starte("wait 800\nshot abbruch.png\nkey Enter\nwait 300\n", "no-mouse", "window"), 250) << ausgabe;
  EXPECT_NE(ausgabe.find("Kein Maus-Treiber gefunden !"), std::string::npos) << ausgabe;
  ZeigtDieZeile();
}

TEST_F(Abbruchfenster, FehlerAbbruchNachAltX) {
  EXPECT_EQ(Starte("wait 300\nkey Alt+X\nwait 800\nshot abbruch.png\nkey Enter\nwait 300\n", "", "window"), 1)
      << ausgabe;
  EXPECT_NE(ausgabe.find("ERROR: ProgrammAbbruch !"), std::string::npos) << ausgabe;
  ZeigtDieZeile();
}

}  // namespace
}  // namespace launcher_test
