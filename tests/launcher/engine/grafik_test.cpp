// The launcher's graphics variants: vesa.cfg and the bank shift, the
// picture and font loaders, text lines with the off-screen check, the
// brush loader, the colour match and screenshot series.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "basis/bytefolge.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/archivdatei.h"
#include "engine/platform/vesa.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "host/host.h"
#include "launcher/engine/bild.h"
#include "launcher/engine/bildschirmfoto.h"
#include "launcher/engine/brush.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/speicher.h"
#include "launcher/engine/text.h"
#include "launcher/engine/vesa.h"
#include "launcher/engine/zeichnen.h"
#include "launcher_engine.h"
#include "tools/formats/grafik.h"

namespace {

// ---------------------------------------------------------------- VESA

struct VesaFall {
  const char* cfg;  // null: no vesa.cfg
  // Expected values; -1 leaves the setting to the BIOS.
  int32_t daten1, daten2;
};

class VesaCfg : public LauncherEngine, public ::testing::WithParamInterface<VesaFall> {};

TEST_P(VesaCfg, Werte) {
  const VesaFall& f = GetParam();
  // Written before the start, which reads the file; a null leaves it out. Whatever the file holds,
  // InitVesaAlt returns 0.
  if (f.cfg) Schreibe("vesa.cfg", f.cfg);
  EXPECT_EQ(InitVesaAlt(), 0);
  EXPECT_EQ(VesaInfo.vesaDaten1, f.daten1);
  EXPECT_EQ(VesaInfo.vesaDaten2, f.daten2);
}

// The names in the file do not matter, only the order: a and b serve as well as VesaDaten1 and
// VesaDaten2. V in either case gives -1, and so does a value that is missing.
INSTANTIATE_TEST_SUITE_P(Launcher, VesaCfg,
                         ::testing::Values(VesaFall{"VesaDaten1 V\nVesaDaten2 v\n", -1, -1},
                                           VesaFall{"VesaDaten1 2\r\nVesaDaten2 V\r\n", 2, -1},
                                           VesaFall{"a 8\nb 4\n", 8, 4}, VesaFall{"nur ein Paar", -1, -1},
                                           // 0 would divide the line width: the BIOS path; for the
                                           // display start a word that is no number reads as 0.
                                           VesaFall{"a 0\nb x\n", -1, 0}, VesaFall{nullptr, -1, -1}));

struct Granularitaet {
  const char* fehler;
  // How often the granularity doubles to reach 64 KB: 64 / 4 = 16 is a shift of 4, 64 / 16 = 4 one
  // of 2, and 64 itself needs none.
  int shift;
};

class Bankshift : public LauncherEngine, public ::testing::WithParamInterface<Granularitaet> {};

TEST_P(Bankshift, AusDerGranularitaet) {
  Fehler(GetParam().fehler);
  ASSERT_EQ(InitVesaAlt(), 0);
  EXPECT_EQ(VesaInfo.bankShift, GetParam().shift);
  // The mode information block holds the width as a little-endian word at 12h: 80h and 02h make
  // 280h, which is 640.
  EXPECT_EQ(ModusinfoAlt[0x12] | ModusinfoAlt[0x13] << 8, 640);
}

INSTANTIATE_TEST_SUITE_P(Launcher, Bankshift,
                         ::testing::Values(Granularitaet{"gran=4", 4}, Granularitaet{"gran=16", 2},
                                           Granularitaet{"gran=64", 0}));

class Vesa : public LauncherEngine {};

TEST_F(Vesa, OhneVesaOderDosSpeicher) {
  Fehler("no-vesa");
  EXPECT_EQ(InitVesaAlt(), -1);
  Fehler("mode-info");
  EXPECT_EQ(InitVesaAlt(), -1);
  // Lack of DOS memory has a code of its own, 10, while a missing VESA and a failed mode query
  // share -1.
  Fehler("no-dos-memory");
  EXPECT_EQ(InitVesaAlt(), 10);
}

TEST_F(Vesa, ZeilenbreiteUeberBiosUndCrtc) {
  ASSERT_EQ(InitVesaAlt(), 0);
  ASSERT_EQ(SetzeVesaModusAlt(0x101), 0);
  // Without vesa.cfg vesaDaten1 is -1 and the width goes through the BIOS, which takes 1920 as it
  // is.
  SetzeZeilenBreiteAlt(1920);
  EXPECT_EQ(HoleZeilenBreiteAlt(), 1920);
  // A positive value is the number of pixels in one unit of the line width and selects the other
  // path. 1001 / 8 is rounded up, so the line does not get shorter than asked for.
  VesaInfo.vesaDaten1 = 8;
  SetzeZeilenBreiteAlt(1001);
  EXPECT_EQ(HoleZeilenBreiteAlt(), 1008);  // 126 units of 8 pixels
  // Started at -1, so that the 0 read below must have been written by the call.
  int x = -1, y = -1;
  EXPECT_EQ(HoleAnzeigestartAlt(&x, &y), 0);
  EXPECT_EQ(x, 0);
}

// ---------------------------------------------------------------- pictures

class Bilder : public LauncherEngine {
 protected:
  void SetUp() override {
    LauncherEngine::SetUp();
    // With a directory entered here the loader has no need of Higru.cfg.
    Pfadtabelle[HigruPfad] = "BILDER\\";
  }
};

TEST_F(Bilder, GepacktUndPlainGebenDieselbenPixel) {
  Schreibe("BILDER/A.PIZ", Testbild(false));
  Schreibe("BILDER/A.PZZ", Testbild(true));
  ASSERT_EQ(LadeBildAlt("a.piz"), 0);
  // The buffer holds the palette, 256 * 3 = 768 bytes, and then the pixels row by row.
  std::vector<uint8_t> plain(Bildpuffer, Bildpuffer + 768 + 640 * 480);
  // Emptied, so that the comparison cannot succeed on what the plain file left there.
  std::fill(Bildpuffer, Bildpuffer + 768 + 640 * 480, 0);
  ASSERT_EQ(LadeBildAlt("A.PZZ"), 0);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), Bildpuffer));
  // Column 3 of row 2: the test picture's pixel is column plus row, modulo 256.
  EXPECT_EQ(Bildpuffer[768 + 640 * 2 + 3], 5);
  EXPECT_EQ(Bildpuffer[3 * 200], 50);
  EXPECT_EQ(LetzterBildname, "A.PZZ");
}

TEST_F(Bilder, Fehlercodes) {
  std::vector<uint8_t> bild = Testbild(false);
  std::vector<uint8_t> falsch = bild;
  // Spoils the last letter of the PITZ that opens a picture file.
  falsch[3] = 'X';
  Schreibe("BILDER/FALSCH.PIZ", falsch);
  Schreibe("BILDER/KURZ.PIZ", std::vector<uint8_t>(bild.begin(), bild.end() - 1));
  std::vector<uint8_t> gepackt = Testbild(true);
  Schreibe("BILDER/KURZ.PZZ", std::vector<uint8_t>(gepackt.begin(), gepackt.begin() + gepackt.size() / 2));
  // The codes tell the causes apart: -4 for a missing file, -9 for a head that is not accepted, -8
  // for too little data, whether plain or packed.
  EXPECT_EQ(LadeBildAlt("fehlt.piz"), -4);
  EXPECT_EQ(LadeBildAlt("falsch.piz"), -9);
  EXPECT_EQ(LadeBildAlt("kurz.piz"), -8);
  EXPECT_EQ(LadeBildAlt("kurz.pzz"), -8);
}

TEST_F(Bilder, BreitererBildschirmPasstNichtInDenPuffer) {
  Schreibe("BILDER/A.PIZ", Testbild(false));
  Schreibe("BILDER/BREIT.PIZ", Testbild(false, 1920));
  // One picture is loaded at the starting size first. The wide picture then matches the widened
  // screen and is still refused, with the code of a bad head.
  ASSERT_EQ(LadeBildAlt("A.PIZ"), 0);
  SetzeBildschirmGroesse(1920, 480);
  EXPECT_EQ(LadeBildAlt("BREIT.PIZ"), -9);
}

TEST_F(Bilder, VerzeichnisAusHigruCfg) {
  // An empty path makes the loader read Higru.cfg: the comment line is skipped, the blanks around
  // the name are cut and a backslash is added.
  Pfadtabelle[HigruPfad].clear();
  Schreibe("Higru.cfg", "; pictures\r\n  GRAFIK  \r\n");
  Schreibe("GRAFIK/A.PIZ", Testbild(false));
  EXPECT_EQ(LadeBildAlt("A.PIZ"), 0);
  EXPECT_EQ(Pfadtabelle[HigruPfad], "GRAFIK\\");
}

TEST_F(Bilder, TextfarbenDerPalette) {
  // A palette of one dark grey leaves entries 77 and 99 as the only near matches for yellow and
  // white. Components run from 0 to 63.
  for (int i = 0; i < 256; ++i) Palette[3 * i] = Palette[3 * i + 1] = Palette[3 * i + 2] = 20;
  const uint8_t gelb[3] = {62, 61, 3}, weiss[3] = {63, 62, 63};
  std::copy(gelb, gelb + 3, Palette + 3 * 77);
  std::copy(weiss, weiss + 3, Palette + 3 * 99);
  NaechsteFarbeAlt();
  EXPECT_EQ(Textfarbtabelle.umsetzung[5], 77);
  EXPECT_EQ(Textfarbtabelle.umsetzung[1], 99);
  // The colour table has 24 bytes, three for each of the colours 0 to 7; colour 8 lies beyond it
  // and gets 255.
  EXPECT_EQ(Textfarbtabelle.umsetzung[8], 255);
  uint8_t tabelle[24] = {};
  // Colour 5 starts at byte 5 * 3 = 15. The table counts to 255 and the palette to 63: 252 / 4 =
  // 63, so entry 99 is now the nearest.
  tabelle[15] = tabelle[16] = tabelle[17] = 252;  // colour 5 white
  SetzeFarbTabelleAlt(tabelle);
  // A new table takes effect only when the colours are matched again.
  NaechsteFarbeAlt();
  EXPECT_EQ(Textfarbtabelle.umsetzung[5], 99);
}

// ---------------------------------------------------------------- fonts

class Fonts : public LauncherEngine {};

TEST_F(Fonts, LadenUndAblehnen) {
  Schreibe("kurz", std::vector<uint8_t>(90, 0));
  Schreibe("fest", Testfont(12, true));
  Schreibe("font", Testfont(12));
  Schreibe("zweiter", Testfont(20));
  std::vector<uint8_t> kaputt = Testfont(12);
  kaputt[90 + 40] = 0x7F;  // the location table far beyond the file
  Schreibe("kaputt", kaputt);
  EXPECT_EQ(LadeFontAlt("kurz"), nullptr);
  // No fallback to a fixed advance: a font without width tables is refused.
  EXPECT_EQ(LadeFontAlt("fest"), nullptr);
  EXPECT_EQ(LadeFontAlt("kaputt"), nullptr);
  EXPECT_EQ(LadeFontAlt("fehlt"), nullptr);
  // The refused fonts leave no memory block behind.
  EXPECT_EQ(SpeicherStatistik(), 0);
  Font* font = LadeFontAlt("font");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(HoleFont(), font);
  // The first font loaded becomes the current one; a later load returns its font without
  // switching, so the height below stays 12 and not 20.
  ASSERT_NE(LadeFontAlt("zweiter"), nullptr);
  EXPECT_EQ(HoleFont(), font);
  EXPECT_EQ(FontHoehe(), 12);
  EXPECT_EQ(ZeichenBreiteAlt('A'), 'A' % 5 + 3);
  EXPECT_EQ(ZeichenAbstandAlt('A'), 0);
}

class Text : public Gestartet {
 protected:
  void Installation() override { Schreibe("font", Testfont(12)); }
  void SetUp() override {
    Gestartet::SetUp();
    ASSERT_NE(LadeFontAlt("font"), nullptr);
    // Pointer off and colour 255, as Tinte counts every pixel of that colour in its box.
    MausAusAlt();
    SetzeFarbe(255);
  }
  // Counts the text pixels in a box; x1 and y1 lie just outside it.
  int Tinte(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += HolePunktAlt(x, y) == 255;
    return n;
  }
};

TEST_F(Text, ZeileAmRandUndAusserhalb) {
  // Bottom row 479 and right edge 639: just inside, drawn.
  EXPECT_NE(SchreibeZeileAlt(479, 600, 40, "AB", 0, 0), nullptr);
  // The row given to SchreibeZeileAlt is the text's bottom one: 12 rows ending at 479 begin at
  // 468.
  EXPECT_GT(Tinte(600, 468, 640, 480), 0);
  // No ink in the strip where the warning would stand.
  EXPECT_EQ(Tinte(0, 228, 320, 241), 0);
  // A box wholly below the screen shows the warning in the middle instead.
  EXPECT_EQ(SchreibeZeileAlt(480 + 12, 10, 100, "AB", 0, 0), nullptr);
  EXPECT_GT(Tinte(0, 228, 320, 241), 0);
}

TEST_F(Text, RestDerZeile) {
  const char* text = "AAA BBB CCC";
  // Wide enough for two words and not for the third. The returned pointer leads into the text
  // itself, past the blank at the break.
  int breite = TextBreite("AAA BBB") + 2;
  const char* rest = SchreibeZeileAlt(100, 10, breite, text, 0, 0);
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest, "CCC");
  EXPECT_EQ(SchreibeZeileAlt(100, 10, 2, text, 0, 0), nullptr);  // not even a word fits
  EXPECT_STREQ(SchreibeZeileAlt(100, 10, 50, "", 0, 0), "");
}

TEST_F(Text, ZeichenUndPuffer) {
  int x = ZeichneZeichenAlt(0, 'A', 20, 50, 0);
  EXPECT_EQ(x, 20 + ZeichenBreiteAlt('A'));
  // Unlike a text line, a single character is placed by its top row: it fills rows 50 to 61.
  EXPECT_GT(Tinte(20, 50, 30, 62), 0);
  std::string lang(700, 'A');  // 700 x 3 pixels: cut after the one past 1888
  int ende = TextInPufferAlt(0, lang.c_str(), 0, 200, 640, 0);
  // 1888 / 3 = 629 characters end at 1887; the 630th is still drawn and ends at 1890, and the
  // other 70 are dropped.
  EXPECT_EQ(ende, (1888 / 3 + 1) * 3);
}

// A character 2 columns wide, 4 right of the pen, advancing 3 from there
// (7 from the pen, as the font generator counts): drawn at
// the pen it stands right by its left offset; centred it moves left by
// half of offset and advance and stands there.
TEST_F(Text, ZeichenMitVersatzAmStiftUndZentriert) {
  FontQuelle q;
  q.hoehe = 12;
  q.erstes = 'A';
  q.letztes = 'A';
  Glyphe g;
  g.breite = 2;
  g.versatz = 4;
  g.vorschub = 7;
  g.pixel.assign(size_t(g.breite) * 12, 1);
  q.glyphen.push_back(g);
  Schreibe("versatz", FontdateiBytes(q));
  Font* font = LadeFontAlt("versatz");
  ASSERT_NE(font, nullptr);
  // Needed because SetUp has already loaded a font, and loading another does not make it current.
  SetzeFont(font);
  // Centred, (4 + 3) / 2 = 3 moves the character from 300 to 297, and its advance of 3 ends at 300
  // again. On the pen it stands at 100 + 4 = 104 and ends at 107.
  const struct {
    int zentriert, x, links, danach;
  } faelle[] = {{0, 100, 104, 107}, {1, 300, 297, 300}};
  for (const auto& f : faelle) {
    EXPECT_EQ(ZeichneZeichenAlt(0, 'A', f.x, 50, f.zentriert), f.danach) << f.zentriert;
    EXPECT_EQ(Tinte(f.links, 50, f.links + 2, 62), 2 * 12) << f.zentriert;
    // The same 24 pixels in a wider box: nothing was drawn beside the character. The boxes of the
    // two cases do not overlap.
    EXPECT_EQ(Tinte(f.x - 20, 50, f.x + 20, 62), 2 * 12) << f.zentriert;
  }
}

// ---------------------------------------------------------------- brushes

class Brushes : public LauncherEngine {
 protected:
  void SetUp() override {
    LauncherEngine::SetUp();
    Pfadtabelle[BrushPfad] = "BRUSH\\";
  }
  static PlainBrush Brush(int w, int h) {
    PlainBrush b;
    b.breite = w;
    b.hoehe = h;
    b.pixel.assign(size_t(w) * h, 7);
    return b;
  }
};

TEST_F(Brushes, NurDieBytesDesSatzes) {
  std::vector<uint8_t> satz = PlainBrushsatzBytes({Brush(3, 2), Brush(4, 4)});
  std::vector<uint8_t> mitRest = satz;
  mitRest.resize(satz.size() + 1000, 0xAA);
  Schreibe("BRUSH/MITREST.BRU", mitRest);
  Brushsatz* b = LoadBrushAlt("MITREST.BRU");
  ASSERT_NE(b, nullptr);
  // Called to bring Speicherblock up to date; the sum is read from there.
  SpeicherStatistik();
  // The set's size comes from its table, so the 1000 bytes after it take no memory.
  EXPECT_EQ(Speicherblock.gesamt, int(satz.size()));
  EXPECT_EQ(BrushAnzahl(b), 2);
}

TEST_F(Brushes, FehlerhafteSaetze) {
  std::vector<uint8_t> satz = PlainBrushsatzBytes({Brush(3, 2), Brush(4, 4)});
  std::vector<uint8_t> kurz(satz.begin(), satz.end() - 1);
  std::vector<uint8_t> grosserEintrag = satz;
  // Entry 1 of the table lies at byte 8 and tells where the set ends; with these bytes set the end
  // is beyond the file.
  grosserEintrag[8] = 0xFF;  // the last offset far beyond the file
  grosserEintrag[9] = 0xFF;
  grosserEintrag[10] = 0xFF;
  std::vector<uint8_t> kopfDraussen = satz;
  // Entry 0, at byte 4, is the end of brush 0 and with it the start of brush 1.
  kopfDraussen[4] = 200;  // brush 1 starts beyond the set
  Schreibe("BRUSH/KURZ.BRU", kurz);
  Schreibe("BRUSH/GROSS.BRU", grosserEintrag);
  Schreibe("BRUSH/DRAUSSEN.BRU", kopfDraussen);
  Schreibe("BRUSH/NULL.BRU", std::vector<uint8_t>(40, 0));
  for (const char* name : {"KURZ.BRU", "GROSS.BRU", "DRAUSSEN.BRU", "NULL.BRU", "FEHLT.BRU"})
    EXPECT_EQ(LoadBrushAlt(name), nullptr) << name;
  // Every refusal has to give back what it took on the way.
  EXPECT_EQ(SpeicherStatistik(), 0);
}

// The loaders' bounds: a set shorter than the head the brush loader looks
// at, and sets and fonts too large for one block.
class Ladegrenze : public Brushes {};

// A set of one 4x4 brush is 33 bytes and loads whole.
TEST_F(Ladegrenze, SatzKuerzerAlsDerKopf) {
  PlainBrush b = Brush(4, 4);
  // One odd pixel, column 1 of row 1, shows that the pixels arrive at their places.
  b.pixel[5] = 9;
  std::vector<uint8_t> satz = PlainBrushsatzBytes({b});
  ASSERT_EQ(satz.size(), 33u);
  Schreibe("BRUSH/KLEIN.BRU", satz);
  Brushsatz* s = LoadBrushAlt("KLEIN.BRU");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(BrushAnzahl(s), 1);
  uint8_t* pixel = nullptr;
  int breite = 0, hoehe = 0;
  uint8_t schluessel = 0;
  ASSERT_TRUE(GetBrushData(s, 0, &pixel, &breite, &hoehe, &schluessel));
  EXPECT_EQ(breite, 4);
  EXPECT_EQ(hoehe, 4);
  EXPECT_EQ(pixel[5], 9);
}

// A set whose table makes it 16 MB or more is refused before it reaches
// the allocator; one byte less loads.
TEST_F(Ladegrenze, SatzVonSechzehnMegabyteAbgelehnt) {
  for (long groesse : {kLadeblockMax - 1, kLadeblockMax}) {
    std::vector<uint8_t> satz = PlainBrushsatzBytes({Brush(4, 4)});
    // The only table entry gives the set's end, counted from byte 8 where the table stops, so the
    // set claims exactly the file's size.
    SchreibeLe32(satz.data() + 4, uint32_t(groesse - 8));
    satz.resize(size_t(groesse), 0);
    Schreibe("BRUSH/GROSS.BRU", satz);
    Brushsatz* s = LoadBrushAlt("GROSS.BRU");
    EXPECT_EQ(s != nullptr, groesse < kLadeblockMax) << groesse;
    // Frees the first pass's block of nearly 16 MB, so that the second pass starts from empty
    // memory.
    SpeicherAllesFreiAlt();
  }
}

// A font record of 16 MB or more is refused the same way.
TEST_F(Ladegrenze, FontVonSechzehnMegabyteAbgelehnt) {
  for (long record : {kLadeblockMax - 1, kLadeblockMax}) {
    std::vector<uint8_t> gross = Testfont(12);
    // The limit applies to the record alone; the bytes ahead of it are added on top.
    gross.resize(size_t(kFontVorspann + record), 0);
    Schreibe("gross", gross);
    Font* font = LadeFontAlt("gross");
    EXPECT_EQ(font != nullptr, record < kLadeblockMax) << record;
    SpeicherAllesFreiAlt();
  }
}

TEST_F(Brushes, RlesSatz) {
  std::vector<uint8_t> bild(32 * 16, 0);
  // The values wrap at 256, which puts a single 0 into the run of coloured pixels.
  for (int i = 40; i < 300; ++i) bild[size_t(i)] = uint8_t(i);
  Schreibe("BRUSH/R.BRU", RlesBrushsatzBytes({{bild.data(), 32, 16, 0, 0, 31, 15}}));
  Brushsatz* b = LoadBrushAlt("R.BRU");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(IstRles(b));
}

// The launcher's loader sets no upper bound on a plain set's count.
class BrushesWieGeschrieben : public Brushes {};

TEST_F(BrushesWieGeschrieben, JedeAnzahl) {
  std::vector<PlainBrush> viele(10000, Brush(1, 1));
  Schreibe("BRUSH/VIELE.BRU", PlainBrushsatzBytes(viele));
  Brushsatz* b = LoadBrushAlt("VIELE.BRU");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(BrushAnzahl(b), 10000);
}

// ---------------------------------------------------------------- screenshots

class Bildschirmfotos : public Gestartet {
 protected:
  void Installation() override { Schreibe("schreib.cfg", "FOTO\\\r\n"); }
};

TEST_F(Bildschirmfotos, SerienUndBildnummern) {
  // The directory named in schreib.cfg is made before the first picture is written.
  std::filesystem::create_directories(Pfad("FOTO"));
  // Colours row 0, which the last check reads back from the file.
  FuelleRechteckAlt(0, 0, 640, 1, 9);
  SpeichereBildschirmfotoAlt();  // nothing pending
  EXPECT_FALSE(std::filesystem::exists(Pfad("FOTO/SB000000.piz")));
  BildschirmfotoAn();
  SpeichereBildschirmfotoAlt();
  // The series number is the one this run of the tests has reached.
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(Pfad("FOTO")), {}), 1);
  // The name is SB, two digits for the series and four for the picture, so characters 2 and 3 give
  // the series.
  const std::string erste = std::filesystem::directory_iterator(Pfad("FOTO"))->path().filename().string();
  const int serie = std::stoi(erste.substr(2, 2));
  // The series stays open after a picture, so this call writes number 1 without being switched on
  // again.
  SpeichereBildschirmfotoAlt();
  // Switching on again starts the next series and counts its pictures from 0; after switching off,
  // the last call writes nothing.
  BildschirmfotoAn();
  SpeichereBildschirmfotoAlt();
  BildschirmfotoAus();
  SpeichereBildschirmfotoAlt();
  auto name = [](int s, int bild) {
    char text[40];  // room for any two numbers
    std::snprintf(text, sizeof text, "FOTO/SB%02d%04d.piz", s, bild);
    return std::string(text);
  };
  for (const auto& [s, bild] : {std::pair{serie, 0}, std::pair{serie, 1}, std::pair{serie + 1, 0}})
    EXPECT_TRUE(std::filesystem::exists(Pfad(name(s, bild)))) << name(s, bild);
  EXPECT_FALSE(std::filesystem::exists(Pfad(name(serie + 1, 1))));
  std::vector<uint8_t> foto = Lies(name(serie, 0));
  // A head of 16 bytes, the palette and one byte a pixel: 16 + 768 + 307200 = 307984.
  ASSERT_EQ(foto.size(), 16u + 768 + 640 * 480);
  EXPECT_EQ(std::string(foto.begin(), foto.begin() + 4), "PITZ");
  EXPECT_EQ(foto[4] | foto[5] << 8, 640);
  EXPECT_EQ(foto[6] | foto[7] << 8, 480);
  EXPECT_EQ(std::vector<uint8_t>(foto.begin() + 8, foto.begin() + 16), std::vector<uint8_t>(8, 0));
  // The file holds the palette index that text colour 9 is mapped to, not the 9 itself.
  EXPECT_EQ(foto[16 + 768 + 5], Textfarbtabelle.umsetzung[9]);
}

TEST_F(Bildschirmfotos, SchreiberAlsMaushook) {
  BildschirmfotoAn();
  // Switching on puts the writer into the hook's place, so each mouse poll can save a picture;
  // taking it out here empties the place again.
  EXPECT_EQ(TauscheMausHook(nullptr), SpeichereBildschirmfotoAlt);
  MausHookAlt anderer = [] {};
  TauscheMausHook(anderer);
  // With a foreign hook in place neither switching on nor switching off may touch it.
  BildschirmfotoAn();
  BildschirmfotoAus();
  // Another hook stays installed.
  EXPECT_EQ(TauscheMausHook(nullptr), anderer);
}

}  // namespace
