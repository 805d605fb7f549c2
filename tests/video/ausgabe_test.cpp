// The pixel output in every pixel kind and zoom against a reference drawn
// from the planes, banked memory against the linear frame buffer across
// 64-KB boundaries in mid-row, automatic zoom and centring, clipping,
// component layouts, the DAC in palette and hi-colour modes, and leaving
// the mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/vesa.h"
#include "filmtest.h"
#include "tools/formats/demofilm.h"
#include "video/animspieler.h"
#include "video/bildcodecs.h"
#include "video/kodierung.h"
#include "video/pixelausgabe.h"

namespace {

uint32_t Breit(uint32_t v, int bits) { return bits == 8 ? v : bits == 6 ? (v << 2 | v >> 4) : bits == 5 ? (v << 3 | v >> 2) : 0; }

std::vector<uint8_t> Verlauf(int breite, int hoehe) {
  std::vector<uint8_t> rgb(size_t(breite * hoehe * 3));
  for (int y = 0; y < hoehe; ++y) {
    for (int x = 0; x < breite; ++x) {
      uint8_t* p = &rgb[size_t((y * breite + x) * 3)];
      p[0] = uint8_t(x * 255 / std::max(breite - 1, 1));
      p[1] = uint8_t(y * 255 / std::max(hoehe - 1, 1));
      p[2] = uint8_t(((x / 4 + y / 4) % 3) * 120);
    }
  }
  return rgb;
}

class Ausgabe : public Film {
 protected:
  void SetUp() override {
    Film::SetUp();
    Animliste.Zustand.Arbeitspuffer = arbeit.data();
  }
  // A mode a test leaves gives the bank hook back, even after a failure.
  void TearDown() override {
    BeendeVideoModus();
    Film::TearDown();
  }
  // Plays one codec-2 frame (with the film's palette first).
  void SpieleBild(int breite, int hoehe) {
    AnimSchreiber a;
    a.bits = 8;
    SchreibeAnimPalette(a, FilmPalette(), Lookup());
    SchreibeAnimBild(a, Verlauf(breite, hoehe), breite, hoehe, 2);
    Schreibe("B.ANM", Filmdatei(1, 1500, a.bytes));
    ASSERT_EQ(Spiele({"b.anm"}), 0) << fehlertext;
    rgb.resize(size_t(breite * hoehe * 3));
    WandleYccInRgb44(Anim.ebene[Anim.aktuelleEbene], Anim.cb, Anim.cr, rgb.data(), breite, hoehe);
  }
  static const std::vector<uint8_t>& Lookup() {
    static const std::vector<uint8_t> l = FarbLookup(FilmPalette());
    return l;
  }
  // The colour a frame pixel shows in the mode: RGB quantised to the
  // layout's sizes, or its palette entry, widened as the monitor does.
  uint32_t Soll(int x, int y, int breite, int modusbits) const {
    const uint8_t* p = &rgb[size_t((y * breite + x) * 3)];
    if (modusbits == 8) {
      const int index = Lookup()[size_t((p[2] >> 3) | (p[1] >> 3) << 5 | (p[0] >> 3) << 10)];
      const std::array<uint8_t, 768> pal = FilmPalette();
      return Breit(pal[size_t(3 * index)], 6) << 16 | Breit(pal[size_t(3 * index + 1)], 6) << 8 |
             Breit(pal[size_t(3 * index + 2)], 6);
    }
    const int g = modusbits == 16 ? 6 : modusbits == 15 ? 5 : 8, rb = modusbits == 24 ? 8 : 5;
    return Breit(p[0] >> (8 - rb), rb) << 16 | Breit(p[1] >> (8 - g), g) << 8 | Breit(p[2] >> (8 - rb), rb);
  }
  std::vector<uint8_t> arbeit = std::vector<uint8_t>(921600);
  std::vector<uint8_t> rgb;
};

TEST_F(Ausgabe, JedeArtUndJederZoomWieDieReferenz) {
  struct Fall {
    int auswahl, bits, breite, hoehe;
  };
  const Fall modi[] = {{0, 8, 320, 200}, {4, 8, 640, 480}, {1, 15, 640, 480}, {2, 16, 640, 480}, {3, 24, 640, 480},
                       {8, 8, 800, 600}};
  for (const Fall& m : modi) {
    for (int zoom = 0; zoom <= 2; ++zoom) {
      Animliste.Zustand.Pixelformat[0] = 0;
      Animliste.Zustand.Zoom = zoom;
      ASSERT_EQ(Modus(m.auswahl), 0);
      SpieleBild(32, 32);
      const host::Frame f = Schirm();
      ASSERT_EQ(f.width, m.breite);
      const int faktor = zoom == 0 ? 1 : 2;
      const int ox = (m.breite - 32 * faktor) / 2, oy = (m.hoehe - 32 * faktor) / 2;
      int falsch = 0;
      for (int y = 0; y < m.hoehe; ++y) {
        for (int x = 0; x < m.breite; ++x) {
          const int fx = (x - ox) / faktor, fy = (y - oy) / faktor;
          const bool drin = x >= ox && y >= oy && fx < 32 && fy < 32 && (zoom != 1 || (y - oy) % 2 == 0);
          const uint32_t soll = drin ? Soll(fx, fy, 32, m.bits) : 0;
          if (f.pixels[size_t(y * m.breite + x)] != soll && ++falsch < 3) {
            ADD_FAILURE() << "mode " << m.auswahl << " zoom " << zoom << " at " << x << "," << y << ": " << std::hex
                          << f.pixels[size_t(y * m.breite + x)] << " != " << soll;
          }
        }
      }
      EXPECT_EQ(falsch, 0) << "mode " << m.auswahl << " zoom " << zoom;
    }
  }
}

TEST_F(Ausgabe, VierBytesProPixel) {
  Animliste.Zustand.BytesProPixelVorgabe = 4;
  Animliste.Zustand.ZeilenBytesVorgabe = 640 * 4;
  ASSERT_EQ(Modus(3), 0);
  EXPECT_EQ(AnimSchirm.art, PixelVier);
  SpieleBild(32, 32);
  for (int zoom : {0, 2}) {
    Animliste.Zustand.Zoom = zoom;
    SpieleBild(32, 32);
    const int faktor = zoom == 0 ? 1 : 2;
    const int ox = (640 - 32 * faktor) / 2, oy = (480 - 32 * faktor) / 2;
    for (int y : {0, 13, 31}) {
      for (int x : {0, 17, 31}) {
        const uint8_t* p = host::vram() + size_t(oy + y * faktor) * 2560 + size_t(ox + x * faktor) * 4;
        const uint32_t wert = uint32_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24);
        EXPECT_EQ(wert, Soll(x, y, 32, 24)) << zoom << " " << x << "," << y;
      }
    }
  }
}

TEST_F(Ausgabe, BankweiseWieImLinearenFramebuffer) {
  host::faults().win_granularity_kb = 4;
  Animliste.Zustand.Zoom = 2;
  ASSERT_EQ(Modus(2), 0);
  EXPECT_EQ(AnimSchirm.linear, 0);
  SpieleBild(320, 240);
  const host::Frame banked = Schirm();
  Animliste.Zustand.LfbAdresse = -1;
  ASSERT_EQ(Modus(2), 0);
  EXPECT_EQ(AnimSchirm.linear, 1);
  SpieleBild(320, 240);
  const host::Frame linear = Schirm();
  EXPECT_TRUE(banked.pixels == linear.pixels);
  EXPECT_EQ(banked.pixels[size_t(51 * 640 + 200)], Soll(100, 25, 320, 16));  // row 51 crosses 64 KB
  BeendeVideoModus();
  EXPECT_EQ(VesaInfo.videoModus, 0x101);
  EXPECT_EQ(Animrueckrufe.bank, AnimSetzeBank);
  EXPECT_EQ(AnimSchirm.linear, 0);
}

// Leaving the player's mode answers its last step: the set of mode 101h
// (the card's failure code when the set fails), or, already in 101h, the
// release of the frame buffer (0 when none was mapped).
class ModusVerlassen : public Ausgabe {};

TEST_F(ModusVerlassen, AntwortetMitDemLetztenSchritt) {
  ASSERT_EQ(Modus(2), 0);
  host::faults().mode_set_fails = true;
  EXPECT_EQ(BeendeVideoModus(), 1);  // 4F02h answers 014Fh
  host::faults().mode_set_fails = false;
  EXPECT_EQ(BeendeVideoModus(), 0);
  EXPECT_EQ(VesaInfo.videoModus, 0x101);
  EXPECT_EQ(BeendeVideoModus(), 0);
  Animliste.Zustand.LfbAdresse = -1;
  ASSERT_EQ(Modus(1), 0);
  ASSERT_NE(AnimSchirm.abgebildet, 0u);
  EXPECT_EQ(BeendeVideoModus(), 0);
  AnimSchirm.abgebildet = 0x1234;  // an address the host never mapped
  EXPECT_EQ(BeendeVideoModus(), 0x8025);
  EXPECT_EQ(AnimSchirm.abgebildet, 0u);
}

// With a linear frame buffer chosen, the mode is set asking for it (bit 14
// of the mode number); without one, banked.
class LinearerModus : public Ausgabe {};

TEST_F(LinearerModus, DerModusWirdMitDemFramebufferGesetzt) {
  ASSERT_EQ(Modus(2), 0);
  EXPECT_EQ(VesaInfo.videoModus, 0x111);
  Animliste.Zustand.LfbAdresse = -1;
  ASSERT_EQ(Modus(2), 0);
  EXPECT_EQ(AnimSchirm.linear, 1);
  EXPECT_EQ(VesaInfo.videoModus, 0x111 | 0x4000);
  BeendeVideoModus();
  EXPECT_EQ(VesaInfo.videoModus, 0x101);
  EXPECT_EQ(Animrueckrufe.bank, AnimSetzeBank);
}

TEST_F(Ausgabe, GrosserFramebufferWirdGanzAbgebildet) {
  Animliste.Zustand.LfbAdresse = -1;
  ASSERT_EQ(Modus(11), 0);  // 1024 x 768 in 3 bytes: more than 2 MB
  EXPECT_EQ(AnimSchirm.linear, 1);
  FuelleAnimRechteck(-10, -10, 2000, 2000, 255, 255, 255, 0);
  const host::Frame f = Schirm();
  EXPECT_EQ(f.pixels.back(), 0xFFFFFFu);
  EXPECT_EQ(f.pixels.front(), 0xFFFFFFu);
}

TEST_F(Ausgabe, AuswahlAusserhalbDerTabelleIst110h) {
  ASSERT_EQ(Modus(13), 0);
  EXPECT_EQ(VesaInfo.videoModus, 0x110);
  EXPECT_EQ(AnimSchirm.breite, 640);
  EXPECT_EQ(AnimSchirm.bytesProPixel, 2);
}

TEST_F(Ausgabe, AutomatischerZoomUndZentrierung) {
  Animliste.Zustand.Zoom = -1;
  ASSERT_EQ(Modus(1), 0);
  SpieleBild(320, 240);
  host::Frame f = Schirm();
  EXPECT_EQ(f.pixels[0], Soll(0, 0, 320, 15));
  EXPECT_EQ(f.pixels[size_t(478 * 640 + 639)], Soll(319, 239, 320, 15));
  EXPECT_EQ(f.pixels[size_t(479 * 640 + 639)], 0u);  // every other line
  ASSERT_EQ(Modus(1), 0);
  SpieleBild(324, 240);  // too wide to double: single size, centred
  f = Schirm();
  const int ox = (640 - 324) / 2, oy = (480 - 240) / 2;
  EXPECT_EQ(f.pixels[size_t(oy * 640 + ox)], Soll(0, 0, 324, 15));
  EXPECT_EQ(f.pixels[size_t(oy * 640 + ox - 1)], 0u);
  EXPECT_EQ(f.pixels[size_t((oy + 239) * 640 + ox + 323)], Soll(323, 239, 324, 15));
}

TEST_F(Ausgabe, ErzwungenerZoomBeiGrossemBildWirdBeschnitten) {
  Animliste.Zustand.Zoom = 2;
  ASSERT_EQ(Modus(1), 0);
  SpieleBild(640, 360);
  const host::Frame f = Schirm();
  // Centred at (-160, -60) frame pixels: the screen shows the middle.
  EXPECT_EQ(f.pixels[0], Soll(160, 60, 640, 15));
  EXPECT_EQ(f.pixels[size_t(479 * 640 + 639)], Soll(479, 299, 640, 15));
}

TEST_F(Ausgabe, SechsMalSechsZeichnetVierMalVier) {
  ASSERT_EQ(Modus(1), 0);
  BaueFarbTabellen();
  std::vector<uint8_t> y(64, 200), c(4, 128);
  ZeigeYccBild(arbeit.data(), false, y.data(), c.data(), c.data(), 8, 8, 0, 0, 0, 0, 6, 6);
  const host::Frame f = Schirm();
  EXPECT_EQ(std::count_if(f.pixels.begin(), f.pixels.end(), [](uint32_t p) { return p != 0; }), 16);
  EXPECT_NE(f.pixels[size_t(236 * 640 + 316)], 0u);
}

TEST_F(Ausgabe, LayoutnamenInJederSchreibung) {
  ASSERT_TRUE(BauePixeltabellen("R5G6B5A0", false));
  const Pixeltabellen gross = AnimPixel;
  ASSERT_TRUE(BauePixeltabellen("r5g6b5a0", false));
  EXPECT_EQ(std::memcmp(&gross, &AnimPixel, sizeof gross), 0);
  EXPECT_EQ(AnimPixel.rot[512 + 255], 31);
  EXPECT_EQ(AnimPixel.gruen[512 + 255], 63 << 5);
  EXPECT_EQ(AnimPixel.blau[512 - 1], 0);
  EXPECT_EQ(AnimPixel.blau[512 + 400], 31 << 11);
  EXPECT_FALSE(BauePixeltabellen("X5G6B5A0", false));
  EXPECT_FALSE(BauePixeltabellen("R9G6B5A0", false));
  EXPECT_FALSE(BauePixeltabellen("R5G6B5", false));

  // Red and blue exchanged by the caller's layout: red shows as blue.
  std::snprintf(Animliste.Zustand.Pixelformat, sizeof Animliste.Zustand.Pixelformat, "r5g5b5a1");
  ASSERT_EQ(Modus(1), 0);
  AnimSchreiber a;
  a.bits = 8;
  std::vector<uint8_t> rot(32 * 32 * 3, 0);
  for (size_t i = 0; i < rot.size(); i += 3) rot[i] = 255;
  SchreibeAnimBild(a, rot, 32, 32, 2);
  Schreibe("R.ANM", Filmdatei(1, 1500, a.bytes));
  ASSERT_EQ(Spiele({"r.anm"}), 0);
  const uint32_t p = Schirm().pixels[size_t(240 * 640 + 320)];
  EXPECT_GT(p & 0xFF, 0xC0u);
  EXPECT_LT(p >> 16, 0x40u);
}

int Dacschreibungen() {
  int n = 0;
  for (const host::PortAccess& z : host::port_trace()) n += z.write && z.port == 0x3C9;
  return n;
}

TEST_F(Ausgabe, PaletteNurInDenPalettenmodiInDenDac) {
  AnimSchreiber a;
  a.bits = 8;
  SchreibeAnimPalette(a, FilmPalette(), Lookup());
  SchreibeAnimBild(a, Verlauf(32, 32), 32, 32, 2);
  Schreibe("P.ANM", Filmdatei(1, 1500, a.bytes));
  ASSERT_EQ(Modus(1), 0);
  host::trace_ports(true);
  ASSERT_EQ(Spiele({"p.anm"}), 0);
  EXPECT_EQ(Dacschreibungen(), 0);
  ASSERT_EQ(Modus(4), 0);
  host::clear_port_trace();
  ASSERT_EQ(Spiele({"p.anm"}), 0);
  EXPECT_EQ(Dacschreibungen(), 768);
  host::trace_ports(false);
}

}  // namespace
