// Pictures and palettes: the loader's forms and errors, palette files, the
// nearest colour and the text colours, and the palette effects on the DAC.
#include "engine/graphics/bild.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/vesa.h"
#include "installation.h"
#include "tools/formats/archivpacker.h"
#include "tools/formats/grafik.h"

namespace {

// The palette stays within the DAC's range of 0 to 63. The pixel pattern repeats every 251 bytes
// and rises by one every 640, so a picture loaded with shifted or swapped rows does not compare
// equal: pixel 0 is 0, pixel 640 is 138 + 1 = 139.
Bild Testbild(int breite, int hoehe) {
  Bild b;
  b.breite = breite;
  b.hoehe = hoehe;
  for (size_t i = 0; i < b.palette.size(); ++i) b.palette[i] = uint8_t((i * 7) % 64);
  b.pixel.resize(size_t(breite) * hoehe);
  for (size_t i = 0; i < b.pixel.size(); ++i) b.pixel[i] = uint8_t(i % 251 + i / 640);
  return b;
}

// Copies the palette and the pixels behind it, as many as the virtual screen has at the moment of
// the call.
std::vector<uint8_t> Puffer() {
  return std::vector<uint8_t>(Bildpuffer, Bildpuffer + kPaletteBytes + size_t(Bildschirmmasse.virtBreite) * Bildschirmmasse.virtHoehe);
}

// Lays the picture out as Puffer() returns it, palette first, so that the two compare directly.
std::vector<uint8_t> Erwartet(const Bild& b) {
  std::vector<uint8_t> v(b.palette.begin(), b.palette.end());
  v.insert(v.end(), b.pixel.begin(), b.pixel.end());
  return v;
}

std::vector<uint8_t> Dac() {
  std::vector<uint8_t> d(768);
  LiesPalette(d.data(), 0, 256);
  return d;
}

class Bilder : public Installation {
 protected:
  // Both cfg files name BILDER, the folder where the tests put their pictures and palettes before
  // loading them by bare name.
  void SetUp() override {
    Installation::SetUp();
    InitBildschirm(640, 480);
    // The screen block as the engine start takes it.
    Bildschirmblock.block = static_cast<uint8_t*>(SpeicherHolen(kBildschirmblockBytes));
    Bildpuffer = Bildschirmblock.block;
    Lege("Higru.cfg", "BILDER\r\n");
    Lege("Pal.cfg", "BILDER\r\n");
  }
  void TearDown() override {
    Bildpuffer = nullptr;
    Bildschirmblock = BildschirmblockDaten{};
    Installation::TearDown();
  }
};

TEST_F(Bilder, PlainCompressedAndArchivedPicturesLoadAlike) {
  Bild b = Testbild(640, 480);
  Lege("BILDER/PLAIN.PIZ", BilddateiBytes(b));
  Lege("BILDER/GEPACKT.PZZ", KomprimierteBilddateiBytes(b));
  std::vector<uint8_t> archiv;
  std::string fehler;
  ASSERT_TRUE(BaueArchiv({{"BILDER\\ARCHIV.PZZ", KomprimierteBilddateiBytes(b)}}, archiv, fehler)) << fehler;
  Lege("DATEN.OVX", archiv);
  ASSERT_EQ(LadeBild("PLAIN.PIZ"), 0);
  EXPECT_EQ(Puffer(), Erwartet(b));
  EXPECT_EQ(LetzterBildname, "PLAIN.PIZ");
  // Without clearing, the same picture left by the load before would let a load that writes
  // nothing pass.
  std::memset(Bildpuffer, 0, kBildschirmblockBytes);
  ASSERT_EQ(LadeBild("GEPACKT.PZZ"), 0);
  EXPECT_EQ(Puffer(), Erwartet(b));
  std::memset(Bildpuffer, 0, kBildschirmblockBytes);
  // ARCHIV.PZZ lies only inside DATEN.OVX, so this load has to come through the archive access
  // opened here.
  ASSERT_EQ(InitZugriff(nullptr, ".", nullptr, nullptr), 0);
  ASSERT_EQ(LadeBild("ARCHIV.PZZ"), 0);
  EXPECT_EQ(Puffer(), Erwartet(b));
  ExitZugriff();
}

TEST_F(Bilder, ErrorsOfTheLoader) {
  std::vector<uint8_t> gut = BilddateiBytes(Testbild(640, 480));
  struct Fall {
    const char* name;
    std::vector<uint8_t> bytes;
    int ergebnis;
  };
  // Files cut short behind a good start give -8. A wrong fourth byte gives -9, and so does a file
  // too short to have one.
  std::vector<uint8_t> kurz(gut.begin(), gut.end() - 1), falschesZ = gut, drei(gut.begin(), gut.begin() + 3),
      nurKopf(gut.begin(), gut.begin() + 10);
  falschesZ[3] = 'Y';
  const Fall faelle[] = {
      {"KURZ.PIZ", kurz, -8}, {"FALSCH.PIZ", falschesZ, -9}, {"DREI.PIZ", drei, -9}, {"KOPF.PIZ", nurKopf, -8},
  };
  // A failed load must leave the name of the last picture alone; the marker shows it after all the
  // failures.
  LetzterBildname = "VORHER";
  for (const Fall& f : faelle) {
    Lege(std::string("BILDER/") + f.name, f.bytes);
    EXPECT_EQ(LadeBild(f.name), f.ergebnis) << f.name;
  }
  EXPECT_EQ(LadeBild("FEHLT.PIZ"), -4);
  EXPECT_EQ(LadeBild(""), -4);  // the directory itself
  EXPECT_EQ(LetzterBildname, "VORHER");
  Lege("BILDER/GUT.PIZ", gut);
  Bildschirmmasse.virtBreite = 1920;  // the file holds a 640-wide picture only
  EXPECT_EQ(LadeBild("GUT.PIZ"), -8);
}

TEST_F(Bilder, PaletteRangesReachOnlyTheirEntries) {
  std::vector<uint8_t> datei(768);
  // The values run from 1 to 61, never 0, so a loaded byte always differs from the cleared
  // palette.
  for (size_t i = 0; i < 768; ++i) datei[i] = uint8_t(i % 61 + 1);
  Lege("BILDER/TEST.PAL", datei);
  std::memset(Palette, 0, 768);
  std::vector<uint8_t> dacVorher = Dac();
  ASSERT_EQ(LadePalette("TEST.PAL", 0, 16, 31), 0);
  // Entries 16 to 31 are the bytes 48 to 95, three to an entry.
  for (int i = 0; i < 768; ++i) EXPECT_EQ(Palette[i], i >= 48 && i < 96 ? datei[size_t(i)] : 0) << i;
  EXPECT_EQ(Bildpuffer[48], datei[48]);
  // With 0 as the second argument the DAC keeps its colours; the load with 1 below sets it too.
  EXPECT_EQ(Dac(), dacVorher);
  ASSERT_EQ(LadePalette("TEST.PAL", 1, 0, 255), 0);
  EXPECT_EQ(Dac(), datei);
  // A reversed range, a negative first entry and a last entry beyond 255 are each refused.
  for (auto [erster, letzter] : {std::pair{5, 4}, {-1, 3}, {250, 256}}) EXPECT_EQ(LadePalette("TEST.PAL", 0, erster, letzter), -1);
  EXPECT_EQ(LadePalette("FEHLT.PAL", 0, 0, 1), -4);
  Lege("BILDER/KURZ.PAL", std::vector<uint8_t>(100, 1));
  EXPECT_EQ(LadePalette("KURZ.PAL", 0, 0, 255), -8);
}

TEST_F(Bilder, NearestColourAndTheTextColours) {
  uint8_t p[768];
  std::memset(p, 63, sizeof p);
  p[3 * 3] = 10, p[3 * 3 + 1] = 0, p[3 * 3 + 2] = 0;
  p[3 * 7] = 0, p[3 * 7 + 1] = 0, p[3 * 7 + 2] = 10;
  // The colour comes in with 8 bits and is compared with 6, 20 / 4 = 5. On a tie the lower index
  // wins.
  EXPECT_EQ(NaechsteFarbe(p, 20, 0, 20), 3);  // (5, 0, 5): entries 3 and 7 both 10 away
  std::memset(Palette, 0, 768);
  Palette[3 * 200] = Palette[3 * 200 + 1] = Palette[3 * 200 + 2] = 63;
  Palette[3 * 9 + 0] = 44;
  Palette[3 * 9 + 1] = 11;
  Palette[3 * 9 + 2] = 3;
  // Entries 200 and 9 are the only ones not black, so the matches expected for text colours 1 and
  // 2 have no rival.
  FarbenAnpassen();
  EXPECT_EQ(Textfarbtabelle.umsetzung[1], 200);
  EXPECT_EQ(Textfarbtabelle.umsetzung[2], 9);
  EXPECT_EQ(Textfarbtabelle.umsetzung[17], 255);
}

TEST_F(Bilder, DimToneAndRotateWriteOnlyTheDac) {
  for (int i = 0; i < 768; ++i) Palette[i] = uint8_t(i % 64);
  std::vector<uint8_t> aktuell(Palette, Palette + 768);
  // Brightness counts in steps of 8 bits and the DAC in 6: -256 takes 64 off each value, which
  // blackens even 63. Odd amounts round down, so -6 takes off 2, not 1.
  DimmePalette(-256);
  EXPECT_EQ(Dac(), std::vector<uint8_t>(768, 0));
  DimmePalette(0);
  EXPECT_EQ(Dac(), aktuell);
  DimmePalette(-6);  // -2 each
  std::vector<uint8_t> dac = Dac();
  for (int i = 0; i < 768; ++i) EXPECT_EQ(dac[size_t(i)], std::max(aktuell[size_t(i)] - 2, 0));
  // Bytes 30 and 32 are red and blue of entry 10: red 30 + 63 stops at 63, blue 32 - 64 stops at
  // 0.
  ToenePalettenbereich(10, 2, 255, 0, -255);
  dac = Dac();
  EXPECT_EQ(dac[30], 63);
  EXPECT_EQ(dac[32], std::max(aktuell[32] - 64, 0));
  // This call sets the rotation up; the calls with all zeros then advance it. The first of them
  // still shows the colours unshifted, hence the shift counted from 0.
  RotierePalette(32, 8, 1, 1);
  for (int verschiebung = 0; verschiebung < 3; ++verschiebung) {
    RotierePalette(0, 0, 0, 0);
    dac = Dac();
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(dac[size_t(3 * (32 + i))], aktuell[size_t(3 * (32 + (i + verschiebung) % 8))]);
  }
  // Backwards, the second advance is the first that shifts: entry 32 then shows the colour of
  // entry 39, the last of the eight.
  RotierePalette(32, 8, -1, 1);
  RotierePalette(0, 0, 0, 0);
  RotierePalette(0, 0, 0, 0);
  EXPECT_EQ(Dac()[3 * 32], aktuell[3 * 39]);
  EXPECT_EQ(std::vector<uint8_t>(Palette, Palette + 768), aktuell);
  RotierePalette(250, 0, 1, 1);
  RotierePalette(0, 0, 0, 0);  // an empty range does nothing
}

// A fade from one brightness to another.
class Blende : public Bilder {};

TEST_F(Blende, EndsAtItsEndValueWhateverTheRange) {
  for (int i = 0; i < 768; ++i) Palette[i] = uint8_t(i % 64);
  // Falling and rising fades, one that crosses zero, and one whose start is already its end.
  const std::pair<int, int> faelle[] = {{0, -20}, {-250, 0}, {0, -248}, {-256, 0}, {-3, 61}, {7, 7}};
  // A fade that stepped past its end ran on for ever: here a watchdog ends
  // the child that plays them.
  ASSERT_EXIT(
      {
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(10));
          // The code differs from the 0 of a finished run, so a hang fails the assertion. The
          // thread is detached because joining it would wait out the ten seconds.
          std::_Exit(124);
        }).detach();
        for (const auto& [von, bis] : faelle) BlendePalette(von, bis, false);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The child's DAC is lost with its process, so the fades are played again here, reached only
  // once the child has shown that they end.
  for (const auto& [von, bis] : faelle) {
    BlendePalette(von, bis, false);
    const std::vector<uint8_t> ende = Dac();
    // Dimming straight to the end value gives the reference; it overwrites the DAC, so the fade's
    // result is read before.
    DimmePalette(bis);
    EXPECT_EQ(ende, Dac()) << von << " to " << bis;
  }
}

}  // namespace
