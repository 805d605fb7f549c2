// Loading brush sets and fonts from their directories.
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/archivdatei.h"
#include "engine/platform/speicher.h"
#include "installation.h"
#include "tools/formats/grafik.h"

namespace {

using Lader = Installation;

// Two equal 4 x 4 brushes of 4 * 4 = 16 pixels each, so a set that loads must report a count of 2.
std::vector<uint8_t> Satz() {
  PlainBrush b;
  b.breite = b.hoehe = 4;
  b.pixel.assign(16, 3);
  return PlainBrushsatzBytes({b, b});
}

// Each glyph is 3 wide and 5 high (15 pixels), so two of these fonts differ in their advance alone
// and ZeichenBreite tells which one is current.
FontQuelle KleinerFont(int vorschub) {
  FontQuelle q;
  q.hoehe = 5;
  q.letztes = 0x7F;
  for (int c = q.erstes; c <= q.letztes; ++c) {
    Glyphe g;
    g.breite = 3;
    g.vorschub = vorschub;
    g.pixel.assign(15, 1);
    q.glyphen.push_back(g);
  }
  return q;
}

TEST_F(Lader, BrushSetsFromTheDirectoryOfBrushCfg) {
  Lege("Brush.cfg", "SETS\r\n");
  Lege("SETS/ZWEI.BRU", Satz());
  std::vector<uint8_t> kurz = Satz();
  kurz.pop_back();
  Lege("SETS/KURZ.BRU", kurz);
  Lege("SETS/LEER.BRU", std::vector<uint8_t>{});
  Lege("SETS/TEXT.BRU", "kein Brushsatz");
  int vorher = SpeicherStatistik();
  // The lower-case name has to find ZWEI.BRU.
  Brushsatz* satz = LoadBrush("zwei.bru");
  ASSERT_NE(satz, nullptr);
  // SetUp cleared the table, so the load itself filled this entry from Brush.cfg, with the line
  // end cut off and a backslash added.
  EXPECT_EQ(Pfadtabelle[BrushPfad], "SETS\\");
  EXPECT_EQ(BrushAnzahl(satz), 2);
  FreeBrush(satz);
  for (const char* name : {"KURZ.BRU", "LEER.BRU", "TEXT.BRU", "FEHLT.BRU"}) EXPECT_EQ(LoadBrush(name), nullptr) << name;
  // A negative reading from before the loads counts as 0.
  EXPECT_EQ(SpeicherStatistik(), std::max(vorher, 0));  // every refused block freed
}

TEST_F(Lader, FontsFirstLoadedBecomesCurrent) {
  Lege("Font.cfg", "F");
  Lege("F/EINS", FontdateiBytes(KleinerFont(4)));
  Lege("F/ZWEI", FontdateiBytes(KleinerFont(6)));
  Lege("F/KURZ", std::vector<uint8_t>(90, 0));
  std::vector<uint8_t> kaputt = FontdateiBytes(KleinerFont(4));
  kaputt.resize(kaputt.size() - 1);
  Lege("F/KAPUTT", kaputt);
  Font* eins = LadeFont("EINS");
  ASSERT_NE(eins, nullptr);
  Font* zwei = LadeFont("ZWEI");
  ASSERT_NE(zwei, nullptr);
  // Loading ZWEI leaves EINS current; the width changes from 4 to 6 once SetzeFont switches.
  EXPECT_EQ(HoleFont(), eins);
  EXPECT_EQ(ZeichenBreite('a'), 4);
  SetzeFont(zwei);
  EXPECT_EQ(ZeichenBreite('a'), 6);
  for (const char* name : {"KURZ", "KAPUTT", "FEHLT"}) EXPECT_EQ(LadeFont(name), nullptr) << name;
  // The current font lies in the memory released here, so the pointer to it must be dropped too.
  SpeicherAllesFrei();
  EXPECT_EQ(HoleFont(), nullptr);
}

// A brush file or font record of 16 MB or more is refused before it
// reaches the allocator; one byte less loads.
using Ladegrenze = Installation;

TEST_F(Ladegrenze, SixteenMegabytesOrMoreAreRefused) {
  Lege("Brush.cfg", "SETS\r\n");
  Lege("Font.cfg", "F");
  for (long laenge : {kLadeblockMax - 1, kLadeblockMax}) {
    std::vector<uint8_t> satz = Satz();
    // Zeros after a valid set do no harm, so the length alone decides the result.
    satz.resize(size_t(laenge), 0);
    Lege("SETS/GROSS.BRU", satz);
    std::vector<uint8_t> font = FontdateiBytes(KleinerFont(4));
    // The limit counts the record without its preamble, so the file is longer than the limit by
    // kFontVorspann.
    font.resize(size_t(kFontVorspann + laenge), 0);
    Lege("F/GROSS", font);
    EXPECT_EQ(LoadBrush("GROSS.BRU") != nullptr, laenge < kLadeblockMax) << laenge;
    EXPECT_EQ(LadeFont("GROSS") != nullptr, laenge < kLadeblockMax) << laenge;
    SpeicherAllesFrei();
  }
}

}  // namespace
