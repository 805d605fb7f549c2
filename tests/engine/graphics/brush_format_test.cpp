// Brush set formats: the checks every loaded set passes, brush lookup
// through the offset table, and the RLES codec.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/graphics/brush.h"
#include "basis/bytefolge.h"
#include "tools/formats/grafik.h"

namespace {

Brushsatz* Als(std::vector<uint8_t>& d) { return reinterpret_cast<Brushsatz*>(d.data()); }

PlainBrush Quadrat(int seite, uint8_t farbe, bool deckend = false) {
  PlainBrush b;
  b.breite = b.hoehe = seite;
  b.deckend = deckend;
  b.pixel.assign(size_t(seite) * seite, farbe);
  return b;
}

std::vector<uint8_t> ZweiZehner() { return PlainBrushsatzBytes({Quadrat(10, 1), Quadrat(10, 2)}); }

// An RLES set of two 4x2 boxes with bytes changed from `stelle` on; its
// heads end at byte 18.
struct Aenderung {
  const char* name;
  size_t stelle;
  std::vector<uint8_t> wert;
};
constexpr size_t kBoxKopf = 18;

std::vector<uint8_t> ZweiBoxen(const Aenderung& a) {
  std::vector<uint8_t> bild = {1, 2, 3, 4, 5, 5, 5, 5};
  const RlesQuelle box{bild.data(), 4, 2, 0, 0, 3, 1};
  std::vector<uint8_t> d = RlesBrushsatzBytes({box, box});
  std::copy(a.wert.begin(), a.wert.end(), d.begin() + long(a.stelle));
  return d;
}

TEST(BrushFormat, PlainOffsetTableFindsEachBrush) {
  std::vector<uint8_t> d = ZweiZehner();
  ASSERT_TRUE(PruefeBrushsatz(d.data(), d.size()));
  EXPECT_EQ(LiesLe32(&d[4]), 109u);
  EXPECT_EQ(LiesLe32(&d[8]), 218u);
  EXPECT_EQ(BrushKopf(Als(d), 0) - d.data(), 12);
  EXPECT_EQ(BrushKopf(Als(d), 1) - d.data(), 121);
  EXPECT_EQ(BrushKopf(Als(d), 2), nullptr);
  EXPECT_EQ(BrushKopf(Als(d), -1), nullptr);
  EXPECT_EQ(BrushKopf(static_cast<Brushsatz*>(nullptr), 0), nullptr);
}

// LoadBrush takes an RLES set or a plain one whose first 16 bits are 1 to
// 9999; a count with higher bits set is taken by them, and then refused
// only because its table would lie past the file.
TEST(BrushFormat, RefusesWrongCountsAndVersions) {
  std::vector<uint8_t> d = ZweiZehner();
  for (uint32_t anzahl : {0u, 10000u, 0x10002u}) {
    std::vector<uint8_t> f = d;
    SchreibeLe32(f.data(), anzahl);
    EXPECT_FALSE(PruefeBrushdatei(f.data(), f.size())) << anzahl;
  }
  std::vector<uint8_t> bild(16, 5);
  std::vector<uint8_t> r = RlesBrushsatzBytes({{bild.data(), 4, 4, 0, 0, 3, 3}});
  ASSERT_TRUE(PruefeBrushdatei(r.data(), r.size()));
  std::memcpy(&r[4], "V1.0", 4);
  EXPECT_FALSE(PruefeBrushdatei(r.data(), r.size()));  // first 16 bits read as 19538: refused too
}

TEST(BrushFormat, EveryTruncationIsRefused) {
  std::vector<uint8_t> bild(64);
  for (size_t i = 0; i < bild.size(); ++i) bild[i] = uint8_t(i % 3);
  std::vector<std::vector<uint8_t>> saetze = {
      ZweiZehner(), RlesBrushsatzBytes({{bild.data(), 8, 8, 0, 0, 7, 7}, {bild.data(), 8, 8, 2, 2, 5, 6}})};
  for (const auto& satz : saetze) {
    ASSERT_TRUE(PruefeBrushsatz(satz.data(), satz.size()));
    for (size_t n = 0; n < satz.size(); ++n) {
      std::vector<uint8_t> kurz(satz.begin(), satz.begin() + n);
      EXPECT_FALSE(PruefeBrushsatz(kurz.data(), kurz.size())) << n;
    }
  }
}

TEST(BrushFormat, RefusesHeadsAndRowsOutsideTheFile) {
  const std::vector<Aenderung> faelle = {
      {"start of brush 1 past the end", 10, {0xFF, 0xFF, 0, 0}},
      {"data length past the end", kBoxKopf + 12, {0xFF, 0, 0, 0}},
      {"count past the table", 8, {0xFF, 0x7F}},
  };
  for (const Aenderung& f : faelle) {
    const std::vector<uint8_t> d = ZweiBoxen(f);
    EXPECT_FALSE(PruefeBrushsatz(d.data(), d.size())) << f.name;
  }
  std::vector<uint8_t> plain = ZweiZehner();
  SchreibeLe16(&plain[121 + 6], 11);  // brush 1 one row taller than the file holds
  EXPECT_FALSE(PruefeBrushsatz(plain.data(), plain.size()));
}

// Two heads that share bytes: drawing brush 1 writes its place over brush
// 0's size, which would then read past the set. Both sizes fit as written.
TEST(BrushFormat, RefusesHeadsThatShareBytes) {
  std::vector<uint8_t> d = {2, 0, 0, 0, 4, 0, 0, 0, 14, 0, 0, 0,  // count 2; brush 1 4 bytes on; end
                            0, 0, 0, 0, 1, 0, 1, 0,               // brush 0: place, 1 x 1
                            1, 0, 1, 0, 7, 9};                    // its key and pixel; brush 1's rest
  ASSERT_EQ(d.size(), 26u);
  EXPECT_FALSE(PruefeBrushsatz(d.data(), d.size()));
  // Brush 1 behind brush 0: no byte shared.
  SchreibeLe32(&d[4], 14);
  SchreibeLe32(&d[8], 24);
  const std::vector<uint8_t> zweiter = {0, 0, 0, 0, 1, 0, 1, 0, 7, 9};
  d.insert(d.end(), zweiter.begin(), zweiter.end());
  EXPECT_TRUE(PruefeBrushsatz(d.data(), d.size()));
}

// What LoadBrush takes as it is written: an RLES set of any count, any
// width and any runs, and table entries that name one brush twice; none of
// them makes a routine read outside the set.
TEST(BrushAnnahme, OddSetsThatReadNothingOutside) {
  const std::vector<Aenderung> faelle = {
      {"negative width", kBoxKopf + 4, {0xFF, 0xFF}},
      {"width above 2048", kBoxKopf + 4, {0x01, 0x08}},
      {"literal run crossing the row end", kBoxKopf + 24, {0x84}},
      {"repeat run crossing the row end", kBoxKopf + 24, {0x04}},
      {"negative count", 8, {0xFF, 0xFF}},
      {"count 0", 8, {0, 0}},
  };
  for (const Aenderung& f : faelle) {
    const std::vector<uint8_t> d = ZweiBoxen(f);
    EXPECT_TRUE(PruefeBrushdatei(d.data(), d.size())) << f.name;
  }
  std::vector<uint8_t> plain = ZweiZehner();
  SchreibeLe32(&plain[4], 0);  // brush 1 is brush 0
  EXPECT_TRUE(PruefeBrushdatei(plain.data(), plain.size()));
  EXPECT_EQ(BrushKopf(Als(plain), 1), BrushKopf(Als(plain), 0));
}

TEST(BrushFormat, InfoReportsSizesAndAskedForPosition) {
  PlainBrush gegriffen = Quadrat(30, 7, true);
  gegriffen.x = 10;
  gegriffen.y = 20;
  std::vector<uint8_t> d = PlainBrushsatzBytes({gegriffen});
  int32_t out[4] = {-1, -1, 0, 0};
  uint8_t* px = GetBrushInfo(Als(d), 0, out);
  EXPECT_EQ(px, d.data() + 8 + 9);
  EXPECT_EQ(out[0], -32738);  // opaque: bit 15 of the width reads as a sign
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(out[2], 10);
  EXPECT_EQ(out[3], 20);
  int32_t ohneLage[4] = {0, 0, 99, 99};
  GetBrushInfo(Als(d), 0, ohneLage);
  EXPECT_EQ(ohneLage[2], 99);
  EXPECT_EQ(GetBrushInfo(Als(d), 1, ohneLage), nullptr);
  EXPECT_EQ(ohneLage[0], -1);
  EXPECT_EQ(ohneLage[1], -1);
}

TEST(RlesCodec, RoundTripKeepsTheBox) {
  std::mt19937 zufall(7);
  for (int fall = 0; fall < 40; ++fall) {
    int b = 1 + int(zufall() % 300), h = 1 + int(zufall() % 20);
    std::vector<uint8_t> bild(size_t(b) * h);
    for (size_t i = 0; i < bild.size();) {  // runs and noise, colour 0 included
      size_t lauf = 1 + zufall() % 200;
      uint8_t farbe = uint8_t(zufall() % 4);
      bool rauschen = zufall() % 2;
      for (size_t k = 0; k < lauf && i < bild.size(); ++k, ++i)
        bild[i] = rauschen ? uint8_t(zufall() % 3) : farbe;
    }
    int l = int(zufall() % b), r = l + int(zufall() % (b - l));
    int o = int(zufall() % h), u = o + int(zufall() % (h - o));
    std::vector<uint8_t> satz;
    int laenge = EncodeRles(bild.data(), satz, b, h, l, o, r, u);
    ASSERT_TRUE(PruefeBrushsatz(satz.data(), satz.size()));
    EXPECT_EQ(size_t(laenge) + 38, satz.size());
    std::vector<uint8_t> zurueck(bild.size(), 0xEE);
    ASSERT_EQ(DecodeRles(Als(satz), zurueck.data(), zurueck.size()), b * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < b; ++x) {
        bool drin = x >= l && x <= r && y >= o && y <= u;
        ASSERT_EQ(zurueck[size_t(y) * b + x], drin ? bild[size_t(y) * b + x] : 0) << x << "," << y;
      }
  }
}

TEST(RlesCodec, EncodesRunsAndStretches) {
  std::vector<uint8_t> zeile = {9, 9, 9, 1, 2, 3, 3};
  std::vector<uint8_t> satz;
  ASSERT_EQ(EncodeRles(zeile.data(), satz, 7, 1, 0, 0, 6, 0), 7);
  EXPECT_EQ(std::vector<uint8_t>(satz.begin() + 38, satz.end()),
            (std::vector<uint8_t>{0x02, 9, 0x81, 1, 2, 0x01, 3}));
  std::vector<uint8_t> spalte = {4, 5, 6};
  ASSERT_EQ(EncodeRles(spalte.data(), satz, 1, 3, 0, 0, 0, 2), 6);
  EXPECT_EQ(std::vector<uint8_t>(satz.begin() + 38, satz.end()),
            (std::vector<uint8_t>{0, 4, 0, 5, 0, 6}));
  std::vector<uint8_t> lang(300, 8);
  EncodeRles(lang.data(), satz, 300, 1, 0, 0, 299, 0);
  EXPECT_EQ(std::vector<uint8_t>(satz.begin() + 38, satz.end()),
            (std::vector<uint8_t>{127, 8, 127, 8, 43, 8}));
}

TEST(RlesCodec, SizeLimitsAndEmptyImages) {
  std::vector<uint8_t> satz;
  uint8_t px = 1;
  EXPECT_EQ(EncodeRles(&px, satz, 40000, 1, 0, 0, 0, 0), -5);
  EXPECT_EQ(EncodeRles(&px, satz, 0, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(EncodeRles(&px, satz, -3, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(satz.size(), 38u);
  EXPECT_EQ(LiesLe16(&satz[8]), 1);
  EXPECT_EQ(EncodeRles(&px, satz, 1, 1, 5, 5, 9, 9), 0);  // box outside the image
  std::vector<uint8_t> plain = ZweiZehner();
  uint8_t aus[4];
  EXPECT_EQ(DecodeRles(Als(plain), aus, sizeof aus), -1);
}

// An output smaller than the image takes what fits of it; the answer is
// the image's size all the same.
TEST(RlesCodecWieGeschrieben, AShortOutputTakesWhatFits) {
  std::vector<uint8_t> bild = {1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> satz;
  EncodeRles(bild.data(), satz, 4, 2, 0, 0, 3, 1);
  std::vector<uint8_t> aus(7, 0xEE);
  EXPECT_EQ(DecodeRles(Als(satz), aus.data(), 5), 8);
  EXPECT_EQ(aus, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0xEE, 0xEE}));
}

TEST(RlesCodec, BoundsOfTheInk) {
  std::vector<uint8_t> bild(8 * 6, 0);
  bild[2 * 8 + 5] = 1;
  bild[4 * 8 + 1] = 3;
  int l, o, r, u;
  FindBrushBounds(&l, &o, &r, &u, bild.data(), 8, 6);
  EXPECT_EQ((std::vector<int>{l, o, r, u}), (std::vector<int>{1, 2, 5, 4}));
  std::fill(bild.begin(), bild.end(), 0);
  FindBrushBounds(&l, &o, &r, &u, bild.data(), 8, 6);
  EXPECT_EQ(o, 0);
}

}  // namespace
