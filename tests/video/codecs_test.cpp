// The frame codecs: the delta and run codes bit by bit (escapes, modulo
// arithmetic, codes that claim more than they hold), the encoders and
// decoders against each other, the block copy, and frames played through
// the player: planes equal to the writer's, raw against coded chroma,
// codec 2 at b = 0, and the skip rule with the rectangles of dropped frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "filmtest.h"
#include "video/animspieler.h"
#include "video/bildcodecs.h"
#include "video/kodierung.h"

namespace {

// A delta code: the fields (bits, value) after the 32-bit count.
std::vector<uint8_t> Code(const std::vector<std::pair<int, uint32_t>>& felder, int64_t zaehlung = -1) {
  std::vector<uint8_t> c(64);
  uint32_t stelle = 32;
  for (auto [bits, wert] : felder) stelle = SchreibeBits(c.data(), stelle, bits, wert);
  const uint32_t t = zaehlung < 0 ? stelle : uint32_t(zaehlung);
  for (int k = 0; k < 4; ++k) c[size_t(k)] = uint8_t(t >> (8 * k));
  c.resize((stelle + 7) / 8);
  return c;
}

struct DeltaFall {
  const char* was;
  int bits;
  std::vector<std::pair<int, uint32_t>> felder;
  int64_t zaehlung;
  std::vector<std::pair<int, uint8_t>> erwartet;  // sample, value (all others stay 100)
};

TEST(Codecs, LuminanzDeltacodes) {
  const DeltaFall faelle[] = {
      {"code adds 8c", 5, {{5, 1}, {5, 31}}, -1, {{0, 108}, {1, 100 + 248 - 256}}},
      {"6-bit code adds 4c", 6, {{6, 1}, {6, 63}}, -1, {{0, 104}, {1, 100 + 252 - 256}}},
      {"0 and 80h 00h skip one", 5, {{5, 0}, {8, 0x80}, {8, 0}, {5, 2}}, -1, {{1, 116}}},
      {"0 and 81h 00h skip 257", 5, {{5, 0}, {8, 0x81}, {8, 0}, {5, 3}}, -1, {{257, 124}}},
      {"short run", 5, {{5, 0}, {8, 4}, {5, 1}}, -1, {{5, 108}}},
      {"the count ends the code", 5, {{5, 1}, {5, 1}}, 37, {{0, 108}}},
      {"a count past the data stops at its end", 5, {{5, 1}}, 1 << 30, {{0, 108}}},
  };
  for (const DeltaFall& f : faelle) {
    const std::vector<uint8_t> code = Code(f.felder, f.zaehlung);
    std::vector<uint8_t> ebene(300, 100), soll(300, 100);
    for (auto [k, v] : f.erwartet) soll[size_t(k)] = v;
    if (f.bits == 6) {
      AddiereDelta6(code.data(), uint32_t(code.size()), ebene.data(), 300);
    } else {
      AddiereDelta5(code.data(), uint32_t(code.size()), ebene.data(), 300);
    }
    EXPECT_EQ(ebene, soll) << f.was;
  }
}

TEST(Codecs, LaufcodeDerFarbebenen) {
  struct Fall {
    const char* was;
    std::vector<uint8_t> code;
    std::vector<std::pair<int, uint8_t>> erwartet;
  };
  const Fall faelle[] = {
      {"bytes add modulo 256", {5, 200}, {{0, 105}, {1, 44}}},
      {"0, 2 skips three", {0, 2, 1}, {{3, 101}}},
      {"0, 80h, 05h skips six", {0, 0x80, 5, 7}, {{6, 107}}},
      {"a run that ends the code", {9, 0}, {{0, 109}}},
      {"a long run past the plane", {0, 0xFF, 0xFF, 1}, {}},
  };
  for (const Fall& f : faelle) {
    std::vector<uint8_t> ebene(40, 100), soll(40, 100);
    for (auto [k, v] : f.erwartet) soll[size_t(k)] = v;
    AddiereLauflaenge(f.code.data(), ebene.data(), uint32_t(f.code.size()), 40);
    EXPECT_EQ(ebene, soll) << f.was;
  }
}

TEST(Codecs, KodiererUndDekodiererPassenZueinander) {
  std::mt19937 zufall(7);
  for (int bits : {5, 6}) {
    const int schritt = bits == 6 ? 4 : 8;
    std::vector<uint8_t> d(5000);
    for (size_t i = 0; i < d.size(); ++i) {
      // Long and short runs of no change between changes.
      d[i] = zufall() % 3 == 0 || (i / 700) % 2 == 1 ? 0 : uint8_t((zufall() % (256 / schritt)) * schritt);
    }
    std::vector<uint8_t> code(d.size() * 2 + 64);
    const int32_t laenge = bits == 6 ? KodiereDelta6(d.data(), code.data(), 5000, int32_t(code.size()))
                                     : KodiereDelta5(d.data(), code.data(), 5000, int32_t(code.size()));
    ASSERT_GT(laenge, 4);
    std::vector<uint8_t> ebene(5000, 0);
    (bits == 6 ? AddiereDelta6 : AddiereDelta5)(code.data(), uint32_t(laenge), ebene.data(), 5000);
    EXPECT_EQ(ebene, d) << bits;
    EXPECT_EQ((bits == 6 ? KodiereDelta6 : KodiereDelta5)(d.data(), code.data(), 5000, 100), -1);
  }
  std::vector<uint8_t> d(3000), code(7000), ebene(3000, 0);
  for (size_t i = 0; i < d.size(); ++i) d[i] = (i / 300) % 2 ? 0 : uint8_t(zufall());
  const int32_t laenge = KodiereLauflaenge(d.data(), code.data(), 3000, 7000);
  AddiereLauflaenge(code.data(), ebene.data(), uint32_t(laenge), 3000);
  EXPECT_EQ(ebene, d);
}

TEST(Codecs, EinUnterschiedOhneCodeBleibtAus) {
  // 4 is no 5-bit code (4 >> 3 = 0): it is left out, not written as an escape.
  const std::vector<uint8_t> d = {8, 4, 16};
  std::vector<uint8_t> code(64), ebene(3, 0);
  const int32_t laenge = KodiereDelta5(d.data(), code.data(), 3, 64);
  AddiereDelta5(code.data(), uint32_t(laenge), ebene.data(), 3);
  EXPECT_EQ(ebene, (std::vector<uint8_t>{8, 0, 16}));
}

TEST(Codecs, BlockkopieMitQuellenAmRand) {
  const int b = 16, h = 16;
  std::vector<uint8_t> quelle(b * h), ziel(b * h, 0);
  for (int i = 0; i < b * h; ++i) quelle[size_t(i)] = uint8_t(i);
  std::vector<uint8_t> codes(10);
  uint32_t stelle = 0;
  for (uint32_t c : {0u << 10 | 0u, 0u << 10 | 8u, 8u << 10 | 0u, 511u << 10 | 1023u}) {
    stelle = SchreibeBits(codes.data(), stelle, 19, c);
  }
  KopiereBloecke(codes.data(), uint32_t(codes.size()), quelle.data(), ziel.data(), b, h);
  std::vector<uint8_t> verschoben(b * h, 0);
  std::vector<uint8_t> eins(3, 0);
  SchreibeBits(eins.data(), 0, 19, 3u << 10 | 5u);  // one code; the other blocks read 0
  KopiereBloecke(eins.data(), uint32_t(eins.size()), quelle.data(), verschoben.data(), b, h);
  EXPECT_EQ(verschoben[0], quelle[3 * b + 5]);
  EXPECT_EQ(verschoben[7 * b + 7], quelle[10 * b + 12]);
  EXPECT_EQ(verschoben[8], quelle[0]);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Every block from its own place; the last code points far outside
      // and is kept to the last block.
      EXPECT_EQ(ziel[size_t(y * b + x)], quelle[size_t(y * b + x)]) << x << "," << y;
    }
  }
}

// Plays frames in the caller's work memory, so the planes can be read after.
class Ebenen : public Film {
 protected:
  void SetUp() override {
    Film::SetUp();
    Animliste.Zustand.Arbeitspuffer = arbeit.data();
    ASSERT_EQ(Modus(1), 0);
  }
  const uint8_t* Y() const { return Anim.ebene[Anim.aktuelleEbene]; }
  std::vector<uint8_t> arbeit = std::vector<uint8_t>(921600);
};

std::vector<uint8_t> Muster(int n, int breite, int hoehe) {
  std::vector<uint8_t> rgb(size_t(breite * hoehe * 3));
  for (int y = 0; y < hoehe; ++y) {
    for (int x = 0; x < breite; ++x) {
      uint8_t* p = &rgb[size_t((y * breite + x) * 3)];
      p[0] = uint8_t((x + n * 8) * 4);
      p[1] = uint8_t(y * 5 + n * 30);
      p[2] = uint8_t(((x / 8 + y / 8 + n) % 2) * 200);
    }
  }
  return rgb;
}

TEST_F(Ebenen, SpielerHaeltDieEbenenDesSchreibers) {
  for (int bits : {5, 6, 8}) {
    AnimSchreiber a;
    a.bits = bits;
    const int codecs[] = {2, 3, 4, 3, 4};
    for (int n = 0; n < 5; ++n) SchreibeAnimBild(a, Muster(n, 64, 48), 64, 48, codecs[n], 8, 0);
    Schreibe("F.ANM", Filmdatei(5, 1500, a.bytes));
    ASSERT_EQ(Spiele({"f.anm"}), 0) << fehlertext;
    EXPECT_EQ(std::vector<uint8_t>(Y(), Y() + 64 * 48), a.y) << bits;
    EXPECT_EQ(std::vector<uint8_t>(Anim.cb, Anim.cb + 192), a.cb) << bits;
    EXPECT_EQ(std::vector<uint8_t>(Anim.cr, Anim.cr + 192), a.cr) << bits;
  }
}

// A codec-3 frame of 32 x 32 whose luminance code is empty and whose Cb
// data are the given bytes; its header may state more of them.
std::vector<uint8_t> NurCb(const std::vector<uint8_t>& cb, uint32_t angegeben = 0) {
  std::vector<uint8_t> k = AnimKopf(46);
  SetzeKopf16(k, 8, 32);
  SetzeKopf16(k, 10, 32);
  k[12] = 3;
  SetzeKopf16(k, 26, 0xFFFF);
  std::vector<uint8_t> nutz = {32, 0, 0, 0};
  SetzeKopf32(k, 14, 4);
  SetzeKopf32(k, 18, std::max(angegeben, uint32_t(cb.size())));
  nutz.insert(nutz.end(), cb.begin(), cb.end());
  return AnimChunk("BILD", k, nutz);
}

TEST_F(Ebenen, FarbebeneRohOderAlsCodeNachIhrerGroesse) {
  std::vector<uint8_t> mitte = Einfarbig(0, 0, 0);
  const std::vector<uint8_t> roh = NurCb(std::vector<uint8_t>(64, 7));  // n / 16 bytes: the plane itself
  mitte.insert(mitte.end(), roh.begin(), roh.end());
  Schreibe("ROH.ANM", Filmdatei(2, 1500, mitte));
  ASSERT_EQ(Spiele({"roh.anm"}), 0);
  EXPECT_EQ(std::vector<uint8_t>(Anim.cb, Anim.cb + 64), std::vector<uint8_t>(64, 7));

  mitte = Einfarbig(0, 0, 0);
  const uint8_t schwarzCb = 128;
  const std::vector<uint8_t> code = NurCb(std::vector<uint8_t>(63, 7));  // one byte less: a delta code
  mitte.insert(mitte.end(), code.begin(), code.end());
  Schreibe("CODE.ANM", Filmdatei(2, 1500, mitte));
  ASSERT_EQ(Spiele({"code.anm"}), 0);
  EXPECT_EQ(Anim.cb[0], uint8_t(schwarzCb + 7));
  EXPECT_EQ(Anim.cb[62], uint8_t(schwarzCb + 7));
  EXPECT_EQ(Anim.cb[63], schwarzCb);
}

TEST_F(Ebenen, EineRoheFarbebeneZumTeilImBildWirdKopiertSoweitSieReicht) {
  // The header states the whole plane (n / 16 bytes); the payload ends
  // after 40 of them.
  std::vector<uint8_t> mitte = Einfarbig(0, 0, 0);
  const std::vector<uint8_t> teil = NurCb(std::vector<uint8_t>(40, 7), 64);
  mitte.insert(mitte.end(), teil.begin(), teil.end());
  Schreibe("TEIL.ANM", Filmdatei(2, 1500, mitte));
  ASSERT_EQ(Spiele({"teil.anm"}), 0);
  std::vector<uint8_t> soll(64, 128);  // black's Cb where the payload ends
  std::fill(soll.begin(), soll.begin() + 40, 7);
  EXPECT_EQ(std::vector<uint8_t>(Anim.cb, Anim.cb + 64), soll);
}

TEST_F(Ebenen, SchluesselbildMitNullBitsHatFuenf) {
  AnimSchreiber a;
  a.bits = 5;
  SchreibeAnimBild(a, Muster(0, 32, 32), 32, 32, 2);
  std::vector<uint8_t> datei = Filmdatei(1, 1500, a.bytes);
  datei[80 + 45] = 0;  // the BILD header's bits field (the AN15 chunk takes 72 bytes)
  ASSERT_EQ(datei[80 + 12], 2);
  Schreibe("B0.ANM", datei);
  ASSERT_EQ(Spiele({"b0.anm"}), 0);
  EXPECT_EQ(std::vector<uint8_t>(Y(), Y() + 1024), a.y);
}

}  // namespace

namespace {

TEST(Codecs, DieLeserSetzenStattZuAddieren) {
  struct Fall {
    const char* was;
    int bits;  // 0: the chroma run code
    std::vector<uint8_t> code;
    std::vector<std::pair<int, uint8_t>> erwartet;  // sample, value (all others stay 100)
  };
  const Fall faelle[] = {
      {"5-bit code sets 8c", 5, Code({{5, 3}, {5, 0}, {8, 1}, {5, 31}}), {{0, 24}, {3, 248}}},
      {"6-bit code sets 4c", 6, Code({{6, 3}, {6, 63}}), {{0, 12}, {1, 252}}},
      {"chroma byte sets the sample", 0, {5, 0, 2, 9}, {{0, 5}, {4, 9}}},
  };
  for (const Fall& f : faelle) {
    std::vector<uint8_t> ebene(40, 100), soll(40, 100);
    for (auto [k, v] : f.erwartet) soll[size_t(k)] = v;
    const uint32_t bytes = uint32_t(f.code.size());
    if (f.bits == 5) LiesDelta5(f.code.data(), bytes, ebene.data(), 40);
    if (f.bits == 6) LiesDelta6(f.code.data(), bytes, ebene.data(), 40);
    if (f.bits == 0) {
      EXPECT_EQ(LiesLauflaenge(f.code.data(), ebene.data(), bytes, 40), 5) << f.was;
    }
    EXPECT_EQ(ebene, soll) << f.was;
  }
}

TEST(Codecs, DerFarbleserMisstSeinenCodeAnDerGrenze) {
  std::vector<uint8_t> d(48, 0), code(100), ebene(48);
  d[3] = 7;
  d[47] = 9;
  const int32_t laenge = KodiereLauflaenge(d.data(), code.data(), 48, 100);
  EXPECT_EQ(LiesLauflaenge(code.data(), ebene.data(), uint32_t(laenge), 48), 48);
  EXPECT_EQ(ebene[3], 7);
  EXPECT_EQ(ebene[47], 9);
  EXPECT_EQ(LiesLauflaenge(code.data(), ebene.data(), uint32_t(laenge), 47), -1);  // the last byte lies past it
  const uint8_t langerLauf[] = {0, 0x81, 0};
  EXPECT_EQ(LiesLauflaenge(langerLauf, ebene.data(), 3, 48), -1);
}

TEST(Codecs, Pruefsumme) {
  EXPECT_EQ(AnimPruefsumme(nullptr, 0), 0u);
  const uint8_t zwei[] = {3, 2};
  EXPECT_EQ(AnimPruefsumme(zwei, 2), 7u);
  // Byte 32 shifts by 0 again; the sum wraps at 32 bits.
  std::vector<uint8_t> einsen(33, 1);
  EXPECT_EQ(AnimPruefsumme(einsen.data(), 32), 0xFFFFFFFFu);
  EXPECT_EQ(AnimPruefsumme(einsen.data(), 33), 0u);
}

TEST(Codecs, UmwandlungenInBeideRichtungen) {
  // A frame of the writer, its planes as the player holds them.
  AnimSchreiber a;
  SchreibeAnimBild(a, Muster(1, 32, 16), 32, 16, 2);
  std::vector<uint8_t> rgb(32 * 16 * 3), bgr(32 * 16 * 3);
  WandleYccInRgb44(a.y.data(), a.cb.data(), a.cr.data(), rgb.data(), 32, 16);
  WandleYccInBgr44(a.y.data(), a.cb.data(), a.cr.data(), bgr.data(), 32, 16);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    ASSERT_EQ(bgr[i], rgb[i + 2]) << i;
    ASSERT_EQ(bgr[i + 1], rgb[i + 1]) << i;
    ASSERT_EQ(bgr[i + 2], rgb[i]) << i;
  }
  // 2 x 2 blocks of one colour each come back within rounding.
  std::vector<uint8_t> bloecke(16 * 8 * 3), y(16 * 8), cb(32), cr(32), zurueck(16 * 8 * 3);
  for (int j = 0; j < 8; ++j) {
    for (int i = 0; i < 16; ++i) {
      uint8_t* p = &bloecke[size_t((j * 16 + i) * 3)];
      p[0] = uint8_t(i / 2 * 30);
      p[1] = uint8_t(j / 2 * 60);
      p[2] = uint8_t(200 - i / 2 * 20);
    }
  }
  WandleRgbInYcc22(bloecke.data(), y.data(), cb.data(), cr.data(), 16, 8);
  WandleYccInRgb22(y.data(), cb.data(), cr.data(), zurueck.data(), 16, 8);
  for (size_t i = 0; i < bloecke.size(); ++i) EXPECT_NEAR(zurueck[i], bloecke[i], 3) << i;
  // The chroma of a block is the plain average of its four pixels.
  const uint8_t zweiFarben[] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
  uint8_t y4[4], cb1, cr1, rot[4], blau[4];
  WandleRgbInYcc22(zweiFarben, y4, &cb1, &cr1, 2, 2);
  const uint8_t nurRot[] = {255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};
  const uint8_t nurBlau[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255};
  WandleRgbInYcc22(nurRot, y4, &rot[0], &rot[1], 2, 2);
  WandleRgbInYcc22(nurBlau, y4, &blau[0], &blau[1], 2, 2);
  EXPECT_NEAR(cb1, (rot[0] + blau[0]) / 2, 1);
  EXPECT_NEAR(cr1, (rot[1] + blau[1]) / 2, 1);
}

// A decoder of codec-16 frames: what the player asked of it.
struct Aufrufe {
  int starts = 0, resets = 0, frames = 0, fehler = 0, enden = 0;
  bool startFehlt = false;
  bool liefert = false;
} Dekoder;
std::vector<uint8_t> Dekodiert;

const FremdDekoderHaken kPruefdekoder = {
    [](void* (*)(unsigned), int (*)(void*)) {
      ++Dekoder.starts;
      return Dekoder.startFehlt ? -1 : 0;
    },
    [] { ++Dekoder.resets; },
    [](const uint8_t* daten, uint32_t groesse, int) -> const uint8_t* {
      ++Dekoder.frames;
      if (!Dekoder.liefert) return nullptr;
      // Every pixel in the colour of the data's first three bytes.
      Dekodiert.assign(32 * 32 * 3, 0);
      for (size_t i = 0; groesse >= 3 && i < Dekodiert.size(); ++i) Dekodiert[i] = daten[i % 3];
      return Dekodiert.data();
    },
    [] { ++Dekoder.fehler; },
    [] { ++Dekoder.enden; },
};

class Fremdbilder : public Film {
 protected:
  void SetUp() override {
    Film::SetUp();
    Dekoder = Aufrufe{};
    FremdDekoder = kPruefdekoder;
    ASSERT_EQ(Modus(1), 0);
    AnimSchreiber a;
    SchreibeFremdBild(a, 32, 32, {0xF8, 0x00, 0x00});
    SchreibeFremdBild(a, 32, 32, {0x00, 0x00, 0xF8});
    Schreibe("F.ANM", Filmdatei(2, 1500, a.bytes));
  }
  void TearDown() override {
    FremdDekoder = FremdDekoderHaken{};
    Film::TearDown();
  }
};

TEST_F(Fremdbilder, OhneDekoderBleibenSieUngezeichnet) {
  FremdDekoder = FremdDekoderHaken{};
  const uint32_t vorher = Schirm().pixels[size_t(240 * 640 + 320)];
  EXPECT_EQ(Spiele({"f.anm"}), 0);
  EXPECT_EQ(Schirm().pixels[size_t(240 * 640 + 320)], vorher);
}

TEST_F(Fremdbilder, EinDekoderDerNichtStartetBeendetDasSpiel) {
  Dekoder.startFehlt = true;
  EXPECT_EQ(Spiele({"f.anm"}), 1);
  EXPECT_STREQ(fehlertext, "Fehler: Abbruch");
  EXPECT_EQ(Dekoder.starts, 1);
  EXPECT_EQ(Dekoder.frames, 0);
  EXPECT_EQ(Dekoder.enden, 0);
}

TEST_F(Fremdbilder, GezeichnetZurueckgesetztUndBeendet) {
  Dekoder.liefert = true;
  EXPECT_EQ(Spiele({"f.anm", "f.anm"}), 0);
  EXPECT_EQ(Dekoder.starts, 1);  // it runs on into the next entry
  EXPECT_EQ(Dekoder.frames, 4);
  EXPECT_EQ(Dekoder.resets, 1);  // frame 0 of the second entry
  EXPECT_EQ(Dekoder.fehler, 0);
  EXPECT_EQ(Dekoder.enden, 1);
  const uint32_t mitte = Schirm().pixels[size_t(240 * 640 + 320)];
  EXPECT_GE(mitte & 0xFF, 0xF8u);  // the blue last frame
  EXPECT_EQ(mitte >> 16 & 0xFF, 0u);
}

TEST_F(Fremdbilder, KeinBildRuftDenFehlerschritt) {
  EXPECT_EQ(Spiele({"f.anm"}), 0);
  EXPECT_EQ(Dekoder.frames, 2);
  EXPECT_EQ(Dekoder.fehler, 2);
}

}  // namespace
