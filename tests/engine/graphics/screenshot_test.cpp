// The BMP writer: layout, padding, colour table, failures; screenshots of a
// started engine in each screen mode and the numbering of series.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/graphics/bildschirm.h"
#include "basis/bytefolge.h"
#include "engine/graphics/screenshot.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/start/start.h"
#include "installation.h"
#include "tools/formats/grafik.h"

namespace {

using Bmp = Installation;

TEST_F(Bmp, RowsBottomUpPaddedToFourWithTheStrideAsWidth) {
  std::vector<uint8_t> pixel(642 * 3);
  for (size_t i = 0; i < pixel.size(); ++i) pixel[i] = uint8_t(i * 7 + i / 642);
  std::vector<uint8_t> palette(768, 0);
  palette[3 * 5 + 0] = 63;
  palette[3 * 5 + 2] = 32;
  ASSERT_EQ(SchreibeBmp("SHOT.BMP", 642, 3, pixel.data(), palette.data()), 0);
  std::ifstream ein(Pfad("SHOT.BMP"), std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  ASSERT_EQ(d.size(), 644u * 3 + 1078);
  EXPECT_EQ(LiesLe32(&d[2]), d.size());
  EXPECT_EQ(LiesLe32(&d[10]), 1078u);
  EXPECT_EQ(LiesLe32(&d[18]), 644u);  // the stride, padding included
  EXPECT_EQ(LiesLe32(&d[22]), 3u);
  EXPECT_EQ(LiesLe32(&d[34]), 644u * 3);
  EXPECT_EQ(std::vector<uint8_t>(&d[54 + 4 * 5], &d[54 + 4 * 6]), (std::vector<uint8_t>{128, 0, 252, 0}));
  EXPECT_EQ(d[1078], pixel[2 * 642]);  // the last row first
  EXPECT_EQ(d[1078 + 642], 0);
  EXPECT_EQ(d[1078 + 643], 0);
  BmpBild bild;
  std::string fehler;
  ASSERT_TRUE(LiesBmp(Pfad("SHOT.BMP"), bild, fehler)) << fehler;
  ASSERT_EQ(bild.breite, 644);
  ASSERT_EQ(bild.hoehe, 3);
  for (int y = 0; y < 3; ++y) {
    const auto zeile = bild.pixel.begin() + y * 644;
    EXPECT_TRUE(std::equal(zeile, zeile + 642, pixel.begin() + y * 642)) << y;
    EXPECT_EQ(zeile[642], 0);
    EXPECT_EQ(zeile[643], 0);
  }
}

TEST_F(Bmp, FileThatCannotBeCreated) {
  uint8_t px = 0, pal[768] = {};
  EXPECT_EQ(SchreibeBmp("NOWHERE\\SHOT.BMP", 1, 1, &px, pal), -4);
}

TEST_F(Bmp, ShortWriteDeletesTheFile) {
  std::filesystem::create_symlink("/dev/full", wurzel_ / "VOLL.BMP");
  std::vector<uint8_t> pixel(640 * 480, 1), pal(768, 0);
  EXPECT_EQ(SchreibeBmp("VOLL.BMP", 640, 480, pixel.data(), pal.data()), -11);
  EXPECT_FALSE(host::dos_exists("VOLL.BMP"));
}

// Screenshots of a started engine: the picture the monitor shows in each
// screen mode and on a scrolled wide screen, and the numbering of series.
class Foto : public Installation {
 protected:
  void Starte(int startflags, bool modus320 = false) {
    if (modus320) Modus320An();
    testing::internal::CaptureStdout();
    InitModul(startflags, nullptr);
    testing::internal::GetCapturedStdout();
    MausAus();
    Bildschirmmasse.farbUmsetzung = 0;
    // A DAC whose colours tell every index apart.
    uint8_t dac[768];
    for (int i = 0; i < 256; ++i) {
      dac[3 * i] = uint8_t(i & 63);
      dac[3 * i + 1] = uint8_t(i >> 2);
      dac[3 * i + 2] = uint8_t(63 - (i & 63));
    }
    SetzePalette(dac, 0, 256);
  }
  void Beende() {
    if (Modulzustand.verschachtelung > 0) ExitModul();
    Modus320Aus();
  }
  void TearDown() override {
    Beende();
    Installation::TearDown();
  }
  static uint8_t Muster(int x, int y) { return uint8_t(x * 7 + y * 13 + x / 64); }

  // The screenshots in the installation's root, by name.
  std::vector<std::string> Fotos() const {
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(wurzel_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("SB", 0) == 0 && name.size() >= 12 && name.substr(name.size() - 4) == ".bmp")
        namen.push_back(name);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  BmpBild Lies(const std::string& name) const {
    BmpBild bmp;
    std::string fehler;
    EXPECT_TRUE(LiesBmp(Pfad(name), bmp, fehler)) << fehler;
    return bmp;
  }
  // A single screenshot, read back and deleted.
  BmpBild EinFoto() const {
    EXPECT_EQ(MacheBildschirmfoto(), 0);
    const std::vector<std::string> namen = Fotos();
    EXPECT_EQ(namen.size(), 1u);
    if (namen.empty()) return {};
    BmpBild bmp = Lies(namen[0]);
    std::filesystem::remove(Pfad(namen[0]));
    return bmp;
  }
  // The picture, through its colour table, is what the monitor shows.
  static void WieAufDemMonitor(const BmpBild& bmp) {
    host::Frame bild;
    host::present(bild);
    ASSERT_EQ(bmp.breite, bild.width);
    ASSERT_EQ(bmp.hoehe, bild.height);
    for (int y = 0; y < bmp.hoehe; ++y)
      for (int x = 0; x < bmp.breite; ++x) {
        const uint8_t* f = &bmp.farben[size_t(bmp.pixel[size_t(y) * bmp.breite + x]) * 4];
        const uint32_t rgb = uint32_t(f[2]) << 16 | uint32_t(f[1]) << 8 | f[0];
        ASSERT_EQ(rgb, bild.pixels[size_t(y) * bild.width + x] & 0xFCFCFC) << x << "," << y;
      }
  }
};

// In the 320x200 mode, and on the page flipped to in the two-page and the
// one-page mode.
TEST_F(Foto, EachModeGivesThePageShown) {
  struct Fall {
    bool modus320;
    int startflags, seite, breite, hoehe;
  };
  for (const Fall& f : {Fall{true, 0, 0, 320, 200}, Fall{false, StartZweiSeiten, 1, 640, 480},
                        Fall{false, 0, 1, 640, 480}}) {
    Starte(f.startflags, f.modus320);
    SetzeZeichenSeite(f.seite);
    for (int y = 0; y < f.hoehe; ++y)
      for (int x = 0; x < f.breite; ++x) SetzePixel(x, y, Muster(x, y));
    WechsleSeite(f.seite);
    SetzeZeichenSeite(1 - f.seite);  // the page drawn into next is not the one shown
    const BmpBild bmp = EinFoto();
    ASSERT_EQ(bmp.breite, f.breite);
    ASSERT_EQ(bmp.hoehe, f.hoehe);
    for (int y = 0; y < f.hoehe; ++y)
      for (int x = 0; x < f.breite; ++x)
        ASSERT_EQ(bmp.pixel[size_t(y) * f.breite + x], Muster(x, y)) << f.startflags << ": " << x << "," << y;
    WieAufDemMonitor(bmp);
    Beende();
  }
}

// With the wide line the card shows the virtual screen from the display
// start; without it video memory holds only the window.
TEST_F(Foto, AScrolledWideScreenGivesTheWindowShown) {
  struct Fall {
    int startflags, breite, scroll;
  };
  for (const Fall& f : {Fall{StartBreitzeile, 1088, 400}, Fall{0, 1920, 1000}, Fall{StartBreitzeile, 1920, 1280}}) {
    Starte(f.startflags);
    if (f.breite == 1088) {
      SetzeBreite1088();
    } else {
      SetzeBreite1920();
    }
    SetzeLogBreite();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < f.breite; ++x) BildpufferPixel()[size_t(y) * f.breite + x] = Muster(x, y);
    if (f.startflags & StartBreitzeile) KopiereSeite(2, 0);
    ScrollAn(f.scroll, 4);
    ASSERT_EQ(HoleScrollX(), f.scroll);
    const BmpBild bmp = EinFoto();
    ASSERT_EQ(bmp.breite, 640) << f.breite;
    ASSERT_EQ(bmp.hoehe, 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(bmp.pixel[size_t(y) * 640 + x], Muster(f.scroll + x, y)) << f.breite << ": " << x << "," << y;
    WieAufDemMonitor(bmp);
    Beende();
  }
}

// Each mouse poll of a series adds the next picture; a new series takes the
// next series number and counts from 0 again.
TEST_F(Foto, SeriesAreNumberedInOrder) {
  Starte(0);
  std::vector<int> gezeigt;
  for (int bilder : {3, 2}) {
    StarteBildschirmfotoSerie();
    for (int i = 0; i < bilder; ++i) {
      gezeigt.push_back(40 + int(gezeigt.size()));
      FuelleRechteck(0, 0, 640, 480, gezeigt.back());
      MausAbfrage();
    }
    StoppeBildschirmfotoSerie();
    MausAbfrage();
  }
  const std::vector<std::string> namen = Fotos();
  ASSERT_EQ(namen.size(), 5u);
  // The series number is the one this run of the tests has reached.
  const int serie = std::stoi(namen[0].substr(2, namen[0].size() - 10));
  const std::vector<std::string> erwartet = {"0000", "0001", "0002", "0000", "0001"};
  for (size_t i = 0; i < namen.size(); ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "SB%02d%s.bmp", serie + (i < 3 ? 0 : 1), erwartet[i].c_str());
    EXPECT_EQ(namen[i], name);
    const BmpBild bmp = Lies(namen[i]);
    ASSERT_EQ(bmp.pixel.size(), 640u * 480);
    EXPECT_EQ(bmp.pixel[0], gezeigt[i]);
    EXPECT_EQ(bmp.pixel[bmp.pixel.size() - 1], gezeigt[i]);
  }
}

// The name takes the numbers whole: a series past 99 writes three digits
// and does not overwrite the pictures of series 0 to 99.
class FotoNamen : public Foto {};

TEST_F(FotoNamen, ASeriesPast99TakesThreeDigits) {
  Starte(0);
  for (int i = 0; i < 100; ++i) {
    StarteBildschirmfotoSerie();
    StoppeBildschirmfotoSerie();
  }
  EXPECT_EQ(MacheBildschirmfoto(), 0);
  std::vector<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator(wurzel_)) namen.push_back(e.path().filename().string());
  const auto neu = std::find_if(namen.begin(), namen.end(), [](const std::string& n) {
    return n.size() == 13 && n.rfind("SB1", 0) == 0 && n.substr(5) == "0000.bmp";
  });
  EXPECT_NE(neu, namen.end()) << testing::PrintToString(namen);
}

}  // namespace
