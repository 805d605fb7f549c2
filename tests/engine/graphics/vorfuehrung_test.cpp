// The headless run on the demo installation: the engine starts from the
// demo's tarq.ini, shows the cabin picture, draws brushes scaled, mirrored
// and recoloured and text in two fonts with outline and German letters,
// runs the cabin's ornament script for two seconds of virtual time, and
// writes screenshots with its own writer; the BMP files are decoded and
// compared with what was drawn and with what the monitor shows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/screenshot.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "tools/formats/grafik.h"
#include "tools/mkdemo/mkdemo.h"

namespace {

class Vorfuehrung : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    // A directory of its own: other checkouts may run the same test at once.
    std::string vorlage = (std::filesystem::temp_directory_path() / "tarq-vorfuehrung-XXXXXX").string();
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    wurzel_ = vorlage;
    Demo demo;
    demo.wurzel = wurzel_.string();
    ErzeugePlattform(demo);
    ErzeugeGrafik(demo);
    ASSERT_TRUE(SchreibeDemo(demo));
    host::set_root(wurzel_.string());
    for (auto& p : Pfadtabelle) p.clear();
    testing::internal::CaptureStdout();
    InitModul(0, "tarq.ini");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(Modulzustand.verschachtelung, 1);
  }
  void TearDown() override {
    SchmuStop();
    SchmuFrei();
    LoescheTextfelder();
    ExitModul();
    std::filesystem::remove_all(wurzel_);
  }

  // The visible page as the monitor shows it, through the DAC.
  static uint32_t Rgb(const BmpBild& bmp, int x, int y) {
    const uint8_t* f = &bmp.farben[size_t(bmp.pixel[size_t(y) * bmp.breite + x]) * 4];
    return uint32_t(f[2]) << 16 | uint32_t(f[1]) << 8 | f[0];
  }
  // The one screenshot taken, read and removed (its number depends on the
  // screenshots earlier tests of the process took).
  BmpBild Foto() {
    std::vector<std::filesystem::path> fotos;
    for (const auto& e : std::filesystem::directory_iterator(wurzel_ / "SCHREIB")) {
      if (e.path().extension() == ".bmp") fotos.push_back(e.path());
    }
    BmpBild bmp;
    EXPECT_EQ(fotos.size(), 1u);
    if (fotos.empty()) return bmp;
    std::string fehler;
    EXPECT_TRUE(LiesBmp(fotos[0].string(), bmp, fehler)) << fehler;
    std::filesystem::remove(fotos[0]);
    EXPECT_EQ(bmp.breite, 640);
    EXPECT_EQ(bmp.hoehe, 480);
    return bmp;
  }
  void WieAufDemMonitor(const BmpBild& bmp) {
    host::Frame bild;
    host::present(bild);
    ASSERT_EQ(bild.width, 640);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(Rgb(bmp, x, y), bild.pixels[size_t(y) * 640 + x] & 0xFCFCFC) << x << "," << y;
  }

  std::filesystem::path wurzel_;
};

TEST_F(Vorfuehrung, PictureBrushesTextOrnamentsAndScreenshots) {
  Font* haupt = LadeFont("fonttarq");
  Font* zweit = LadeFont("fonttar2");
  ASSERT_NE(haupt, nullptr);
  ASSERT_NE(zweit, nullptr);
  SetzeBreite640();
  ASSERT_EQ(LadeBild("KAJUETE2.PZZ"), 0);  // compressed, inside the archive
  std::vector<uint8_t> ausArchiv(BildpufferPixel(), BildpufferPixel() + kSeitenBytes);
  ASSERT_EQ(LadeBild("KAJUETE.PIZ"), 0);
  std::vector<uint8_t> bild(BildpufferPixel(), BildpufferPixel() + kSeitenBytes);
  EXPECT_EQ(ausArchiv, bild);
  ZeigeBild(0);
  ZeigeSeite(0);
  MausAus();

  // Brushes: a pointer twice as large, the same mirrored, a candle recoloured.
  Brushsatz* zeiger = LoadBrush("MAUS2R.BRU");
  Brushsatz* kerze = LoadBrush("KAJKERZE.BRU");
  ASSERT_NE(zeiger, nullptr);
  ASSERT_NE(kerze, nullptr);
  uint8_t* px;
  int zb, zh;
  uint8_t schluessel;
  ASSERT_TRUE(GetBrushData(zeiger, 0, &px, &zb, &zh, &schluessel));
  DrawBrushRect(zeiger, 0, 20, 20, 0, 2 * zb, 2 * zh, 0);
  DrawBrushRect(zeiger, 0, 80, 20, 0, zb, zh, 1);
  DrawBrushClip(kerze, 0, 140, 20, 0, 8, 14, 0, 145, 113, 32);  // fire into the greens

  // Text: the first font outlined, the second plain, with German letters.
  SetzeFont(haupt);
  SetzeFarbe(1);
  const char* gruss = "Gr\x81\xE1" "e aus Hamburg";
  SchreibeZeileUmrandet(120, 40, 400, gruss, 0, 0, 0);
  SetzeFont(zweit);
  SetzeFarbe(15);
  const char* umlaute = "\x8E" "rger mit \x99l und \x9A" "bersee";
  SchreibeZeileUmrandet(150, 40, 400, umlaute, 0, 0, 4);
  SetzeFarbe(5);
  SchreibeZeile(170, 40, 400, "K\x84se, M\x94we, Fl\x81sse", 0, 0);

  ASSERT_EQ(MacheBildschirmfoto(), 0);
  BmpBild erstes = Foto();
  WieAufDemMonitor(erstes);
  EXPECT_EQ(erstes.pixel[size_t(400) * 640 + 600], bild[size_t(400) * 640 + 600]);  // untouched
  // The doubled pointer: each of its pixels a 2x2 block; the mirrored one reversed.
  for (int y = 0; y < zh; ++y)
    for (int x = 0; x < zb; ++x) {
      uint8_t p = px[size_t(y) * zb + x];
      if (p == schluessel) continue;
      EXPECT_EQ(erstes.pixel[size_t(20 + 2 * y + 1) * 640 + 20 + 2 * x + 1], p);
      EXPECT_EQ(erstes.pixel[size_t(20 + y) * 640 + 80 + zb - 1 - x], p);
    }
  // The recoloured flame shows greens where it had fire colours.
  int gruen = 0;
  for (int y = 20; y < 34; ++y)
    for (int x = 140; x < 148; ++x) gruen += erstes.pixel[size_t(y) * 640 + x] >= 113 && erstes.pixel[size_t(y) * 640 + x] < 145;
  EXPECT_GT(gruen, 10);
  // The lines are what the text routines draw into a buffer of the screen's stride.
  SetzeFont(haupt);
  SetzeFarbe(1);
  std::vector<uint8_t> puffer(kSeitenBytes, 0);
  SchreibeZeileInPuffer(120, 40, 400, gruss, 0, puffer.data());
  int tinte = 0;
  for (size_t i = 0; i < puffer.size(); ++i)
    if (puffer[i]) {
      ++tinte;
      ASSERT_EQ(erstes.pixel[i], puffer[i]) << i % 640 << "," << i / 640;
    }
  EXPECT_GT(tinte, 100);
  int umrandung = 0;
  for (int y = 100; y < 122; ++y)
    for (int x = 38; x < 300; ++x) umrandung += erstes.pixel[size_t(y) * 640 + x] == Textfarbtabelle.umsetzung[0];
  EXPECT_GT(umrandung, tinte);

  // Two seconds of the cabin's ornaments, polled as a screen would.
  ASSERT_EQ(LadeSchmu("KAJUETE.DAT"), 0);
  ASSERT_EQ(Schmu.objekte.size(), 3u);
  SchmuStart();
  uint32_t start = HoleZeit();
  int polls = 0;
  while (HoleZeit() - start < 2000) {
    MausAbfrage();
    WarteBild(1);
    if (++polls % 10 == 0) SchalteFarbzyklenWeiter();  // the colour cycle moves only when asked
  }
  EXPECT_GT(polls, 100);
  EXPECT_GE(Schmu.objekte[0].letztesBild, 0);  // the flag is flying
  ASSERT_EQ(MacheBildschirmfoto(), 0);
  BmpBild zweites = Foto();
  WieAufDemMonitor(zweites);
  int fahne = 0;
  for (int y = 86; y < 163; ++y)
    for (int x = 98; x < 147; ++x) fahne += zweites.pixel[size_t(y) * 640 + x] != bild[size_t(y) * 640 + x];
  EXPECT_GT(fahne, 100);
  // The colour cycle and the lantern's palette animation changed the DAC.
  EXPECT_NE(std::memcmp(&zweites.farben[4 * 209], &erstes.farben[4 * 209], 16), 0);
  EXPECT_NE(std::memcmp(&zweites.farben[4 * 229], &erstes.farben[4 * 229], 4), 0);

  FreeBrush(zeiger);
  FreeBrush(kerze);
}

}  // namespace
