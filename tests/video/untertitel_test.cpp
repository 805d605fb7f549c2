// Subtitles and the player's text: the script's entries and their frames,
// scripts that are malformed or lack their closing entry, the caller's
// text left as it is, the bottom text paged two lines at a time over the
// entry's duration, words wider than the screen, the German letters of
// code page 437, and font files whose tables lie outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "filmtest.h"
#include "tools/formats/grafik.h"
#include "video/animfont.h"
#include "video/animspieler.h"
#include "video/untertitel.h"

namespace {

struct Erwartet {
  int32_t bild;
  const char* oben;
  const char* unten;
  int rot;
};

std::vector<Erwartet> Eintraege(const char* skript, int32_t rate) {
  Untertiteleintrag a, n;
  std::vector<Erwartet> aus;
  InitUntertitel(skript, rate);
  if (NaechsterUntertitel(&a, &n) != 0) return aus;
  for (int i = 0; i < 10 && a.bild != -1; ++i) {
    aus.push_back({a.bild, a.oben, a.unten, a.rot});
    NaechsterUntertitel(&a, &n);
  }
  return aus;
}

TEST(Untertitel, EintraegeUndIhreBilder) {
  static const char kStandard[] = "00:00:00_50,150,150_ _  __";
  auto e = Eintraege(kStandard, 1500);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].bild, 0);
  EXPECT_STREQ(e[0].oben, " ");
  EXPECT_STREQ(e[0].unten, "  ");
  EXPECT_EQ(e[0].rot, 50);
  EXPECT_STREQ(kStandard, "00:00:00_50,150,150_ _  __");  // the caller's text is not touched

  e = Eintraege("00:02:50_1,2,3_Oben_Unten_01:00:00_4,5,6_Zwei_Drei__", 1500);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].bild, 37);  // 1500 x 250 / 10000
  EXPECT_EQ(e[1].bild, 900);
  EXPECT_STREQ(e[1].oben, "Zwei");
  EXPECT_STREQ(e[1].unten, "Drei");

  EXPECT_EQ(Eintraege("00:00:10_9,9,9_ohne_Ende", 2500).size(), 1u);  // no closing entry
  EXPECT_EQ(Eintraege("00:00:10_9,9,9_", 2500).size(), 1u);          // fields missing
  EXPECT_TRUE(Eintraege("xx_1,2,3_a_b__", 1500).empty());
  EXPECT_EQ(Eintraege("00:00:01_1,1,1_a_b_kaputt_1,1,1_c_d__", 1500).size(), 1u);
  EXPECT_TRUE(Eintraege("", 1500).empty());
  EXPECT_TRUE(Eintraege(nullptr, 1500).empty());
}

// A font of 10 rows: every glyph 6 columns of ink in an 8-pixel advance,
// the blank empty; ü (FCh) and ß (DFh) with their own shapes.
std::vector<uint8_t> Testfont() {
  FontQuelle f;
  f.hoehe = 10;
  f.erstes = 0x20;
  f.letztes = 0xFF;
  for (int c = f.erstes; c <= f.letztes; ++c) {
    Glyphe g;
    g.breite = 6;
    g.vorschub = 8;
    g.pixel.assign(60, c == ' ' ? 0 : 1);
    if (c == 0xFC || c == 0xDF) {
      for (int i = 0; i < 60; ++i) g.pixel[size_t(i)] = uint8_t((i % 6 + i / 6 + (c == 0xDF)) % 2);
    }
    f.glyphen.push_back(g);
  }
  return FontdateiBytes(f);
}

class Text : public Film {
 protected:
  void SetUp() override {
    Film::SetUp();
    Schreibe("FONT.FNT", Testfont());
    Animliste.Zustand.FontPfad = const_cast<char*>("font.fnt");
  }
};

std::vector<host::Frame> Seiten;
std::vector<int> SeitenBilder;
void Fotografiere(int bild) {
  if (std::find(SeitenBilder.begin(), SeitenBilder.end(), bild - 1) != SeitenBilder.end() &&
      Seiten.size() < SeitenBilder.size() && bild - 1 == SeitenBilder[Seiten.size()]) {
    host::Frame f;
    host::present(f);
    Seiten.push_back(f);
  }
}

bool Tinte(const host::Frame& f, int von, int bis) {
  for (int y = von; y < bis; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (f.pixels[size_t(y * f.width + x)] == 0xFFFFFFu) return true;
    }
  }
  return false;
}

TEST_F(Text, UntereZeilenSeitenweiseUeberDieDauer) {
  ASSERT_EQ(Modus(0), 0);  // 320 x 200: 40 characters a line
  std::vector<uint8_t> mitte;
  for (int i = 0; i < 10; ++i) {
    const std::vector<uint8_t> b = Einfarbig(0, 0, 0);
    mitte.insert(mitte.end(), b.begin(), b.end());
  }
  Schreibe("U.ANM", Filmdatei(10, 1500, mitte));
  const std::string wort(30, 'A');
  std::string skript = "00:00:00_255,255,255_OBEN_" + wort + " " + wort + " " + wort + "__";
  Animliste.Zustand.Untertitel = skript.data();
  Seiten.clear();
  SeitenBilder = {0, 4, 5};
  BeimLeerlauf = Fotografiere;
  ASSERT_EQ(Spiele({"u.anm"}), 0);
  ASSERT_EQ(Seiten.size(), 3u);
  // Three lines make two pages over the ten frames: lines 1 and 2 from
  // frame 0, line 3 from frame 5.
  EXPECT_TRUE(Tinte(Seiten[0], 5, 15));
  EXPECT_TRUE(Tinte(Seiten[0], 180, 190));
  EXPECT_TRUE(Tinte(Seiten[0], 190, 200));
  EXPECT_TRUE(Tinte(Seiten[1], 190, 200));
  EXPECT_TRUE(Tinte(Seiten[2], 180, 190));
  EXPECT_FALSE(Tinte(Seiten[2], 190, 200));
  EXPECT_EQ(skript.find('\0'), std::string::npos);
}

TEST_F(Text, StandardskriptZeichntNurLeereBaender) {
  ASSERT_EQ(Modus(0), 0);
  Schreibe("U.ANM", Filmdatei(1, 1500, Einfarbig(0, 0, 0)));
  char skript[] = "00:00:00_50,150,150_ _  __";
  Animliste.Zustand.Untertitel = skript;
  ASSERT_EQ(Spiele({"u.anm"}), 0);
  const host::Frame f = Schirm();
  EXPECT_FALSE(Tinte(f, 0, 200));
}

TEST_F(Text, ZeilenUmbruchUndZuBreiteWoerter) {
  ASSERT_EQ(Modus(0), 0);
  SetzeAnimFont(nullptr);
  ASSERT_NE(LadeAnimFont("font.fnt"), nullptr);
  EXPECT_EQ(AnimFontHoehe(), 10);
  EXPECT_EQ(AnimTextBreite("AB C"), 32);
  EXPECT_EQ(PasstInZeile("AAAA BBBB CCCC", 80), 9);
  EXPECT_EQ(ZaehleAnimZeilen("AAAA BBBB CCCC", 80), 2);
  const std::string breit(50, 'W');
  EXPECT_EQ(PasstInZeile(breit.c_str(), 320), 0);
  EXPECT_EQ(ZaehleAnimZeilen(breit.c_str(), 320), 0);
  EXPECT_EQ(SchreibeAnimZeile(50, 0, 320, breit.c_str(), 0), nullptr);
  EXPECT_STREQ(SchreibeAnimZeile(50, 0, 80, "AAAA BBBB CCCC", 1), "CCCC");
  GibAnimFontFrei();
}

TEST_F(Text, UmlauteMitDenGlyphenDesZeichensatzes) {
  ASSERT_EQ(Modus(0), 0);
  SetzeAnimFont(nullptr);
  ASSERT_NE(LadeAnimFont("font.fnt"), nullptr);
  SetzeAnimFarbe(255, 255, 255);
  SchreibeAnimZeile(20, 0, 320, "\x81\xE1", 0);
  SchreibeAnimZeile(40, 0, 320, "\xFC\xDF", 0);
  const host::Frame f = Schirm();
  int tinte = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(f.pixels[size_t((11 + y) * 320 + x)], f.pixels[size_t((31 + y) * 320 + x)]) << x << "," << y;
      tinte += f.pixels[size_t((11 + y) * 320 + x)] != 0;
    }
  }
  EXPECT_EQ(tinte, 60);
  GibAnimFontFrei();
}

TEST_F(Text, FontsMitTabellenAusserhalbWerdenAbgelehnt) {
  SetzeAnimFont(nullptr);
  std::vector<uint8_t> font = Testfont();
  std::vector<uint8_t> kaputt = font;
  kaputt[90 + 40] = 0x7F;  // the location table far outside
  Schreibe("K1.FNT", kaputt);
  kaputt = font;
  kaputt[90 + 38] = 0x40;  // rows longer than the file holds
  Schreibe("K2.FNT", kaputt);
  Schreibe("K3.FNT", std::vector<uint8_t>(font.begin(), font.begin() + 90));
  Schreibe("K4.FNT", std::vector<uint8_t>(font.begin(), font.begin() + 200));
  for (const char* name : {"k1.fnt", "k2.fnt", "k3.fnt", "k4.fnt", "fehlt.fnt"}) {
    EXPECT_EQ(LadeAnimFont(name), nullptr) << name;
  }
  EXPECT_EQ(OffeneBloecke, 0);
  EXPECT_EQ(AnimFontHoehe(), 0);
  EXPECT_EQ(SchreibeAnimZeile(20, 0, 320, "text", 0), nullptr);
}

// A colour number past the int range in a subtitle entry stays at its end
// (its byte the brightest), never wraps to another.
TEST(UntertitelZahlen, FarbwerteUeberDenBereichHinaus) {
  const auto e = Eintraege("00:00:00_4294967296,9999999999999999999999,-4294967297_a_b__", 1500);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].rot, 255);
}

// A film whose header claims the most frames there are, with a rate that
// puts its one entry at frame -2: the entry lasts 2^31 + 1 frames, so the
// second page of its three bottom lines is due half that far on, long
// after the film, and the first page stays.
class UntertitelGrenzen : public Text {};

TEST_F(UntertitelGrenzen, DauerUeberDenZahlbereichHinaus) {
  ASSERT_EQ(Modus(0), 0);
  std::vector<uint8_t> mitte;
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> b = Einfarbig(0, 0, 0);
    mitte.insert(mitte.end(), b.begin(), b.end());
  }
  Schreibe("U.ANM", Filmdatei(INT32_MAX, -2, mitte));
  const std::string wort(30, 'A');
  // 01:40:00 is 10000 hundredths: the entry starts at frame -2 x 10000 / 10000.
  std::string skript = "01:40:00_255,255,255_OBEN_" + wort + " " + wort + " " + wort + "__";
  Animliste.Zustand.Untertitel = skript.data();
  Seiten.clear();
  SeitenBilder = {0, 1};
  BeimLeerlauf = Fotografiere;
  ASSERT_EQ(Spiele({"u.anm"}), 0);
  ASSERT_EQ(Seiten.size(), 2u);
  for (const host::Frame& f : Seiten) {
    EXPECT_TRUE(Tinte(f, 5, 15));
    EXPECT_TRUE(Tinte(f, 180, 190));
    EXPECT_TRUE(Tinte(f, 190, 200));  // line 2 of the first page, not the third line alone
  }
}

}  // namespace
