// The demo film of the demo installation played headless as the game plays
// it: the engine started with sound on the installation, the player in the
// engine's 256-colour mode at double size with a subtitle, its files and
// memory through the engine. A frame on the screen matches the film's
// picture, the subtitle stands at the top, and the streamed sound reaches
// the audio output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/sound/demo_mit_ton.h"
#include "engine/start/start.h"
#include "tools/formats/demofilm.h"
#include "audio/core/voices.h"
#include "video/animfont.h"
#include "video/tonstrom.h"
#include "video/video.h"
#include "video/filmliste.h"

namespace {

constexpr int kGeprueftesBild = 11;
host::Frame Aufnahme;
size_t TonVorher = 0;

int Leerlauf() {
  if (Animliste.AktuellesBild == kGeprueftesBild + 1 && Aufnahme.pixels.empty()) host::present(Aufnahme);
  return 0;
}

double Rms(const std::vector<int16_t>& s, size_t von, size_t bis) {
  double summe = 0;
  for (size_t i = von; i < bis; ++i) summe += double(s[i]) * s[i];
  return bis > von ? std::sqrt(summe / double(bis - von)) : 0;
}

char fehlertext[200];

// The storm film's list, with the given idle hook, in the 256-colour mode
// or another.
void BereiteFilmVor(int (*leerlauf)(), int32_t modus = 4, char* untertitel = nullptr) {
  static const char* namen[] = {"ANIM\\t03.anm", nullptr};
  ::BereiteFilmVor(namen, fehlertext, leerlauf, modus, untertitel);
}

TEST(Demofilm, SpieltAufDerDemoinstallationMitTonUndUntertitel) {
  const std::filesystem::path demo = DemoImBaum("video/tarq-video-demo");
  ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo));
  BereiteFilmVor(Leerlauf);
  const AnimZustand& z = Animliste.Zustand;
  ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
  TonVorher = host::audio_captured().size();
  const uint32_t t0 = HoleZeit();
  EXPECT_EQ(SpieleAnim(&Animliste), 0) << fehlertext;
  const uint32_t dauer = HoleZeit() - t0;
  Animrueckrufe.videoModusAus();

  EXPECT_EQ(Animliste.AktuellesBild, 36);
  EXPECT_EQ(z.TonAn, 1);
  EXPECT_NEAR(double(dauer), 35 * 66.66, 80.0);
  ASSERT_EQ(Aufnahme.width, 640);
  // The frame at double size on every other line, centred, against the
  // film's picture in the film's palette.
  const std::vector<uint8_t> soll = Filmbild(kGeprueftesBild, 0);
  const int oben = 240 - kFilmHoehe;
  double fehler = 0;
  for (int y = 0; y < kFilmHoehe; ++y) {
    for (int x = 0; x < kFilmBreite; ++x) {
      const uint32_t p = Aufnahme.pixels[size_t((oben + 2 * y) * 640 + 2 * x)];
      const uint8_t* q = &soll[size_t((y * kFilmBreite + x) * 3)];
      fehler += std::abs(int(p >> 16) - q[0]) + std::abs(int(p >> 8 & 255) - q[1]) + std::abs(int(p & 255) - q[2]);
    }
    EXPECT_EQ(Aufnahme.pixels[size_t((oben + 2 * y + 1) * 640 + 100)], 0u) << y;
  }
  EXPECT_LT(fehler / (kFilmBreite * kFilmHoehe * 3), 16.0);
  const uint32_t sonne = Aufnahme.pixels[size_t((oben + 2 * 60) * 640 + 2 * 106)];
  EXPECT_GT(sonne >> 16, 200u);
  EXPECT_LT(sonne & 255, 120u);
  int tinte = 0;
  for (int y = 5; y < 25; ++y) {
    for (int x = 0; x < 640; ++x) tinte += Aufnahme.pixels[size_t(y * 640 + x)] == 0xFFFFFFu;
  }
  EXPECT_GT(tinte, 50);  // the subtitle's top line

  const std::vector<int16_t>& ton = host::audio_captured();
  EXPECT_GT(Rms(ton, TonVorher, ton.size()), 300.0);
  EXPECT_EQ(VesaInfo.videoModus, 0x101);
  EXPECT_EQ(ExitModul(), 0);
  EXPECT_EQ(host::open_locks(), 0);
  std::filesystem::remove_all(demo);
}

// The subtitles on their bands, late in the film after frames drawn whole:
// each band black but for the text's ink, and the ink on every row of the
// glyphs, not on every other one.
int32_t BandBild = 0;
int BandZeilen = 0;
host::Frame Band;

int NimmBandAuf() {
  if (Animliste.AktuellesBild == BandBild && Band.pixels.empty()) {
    host::present(Band);
    BandZeilen = AnimFontHoehe();
  }
  return 0;
}

struct Bandfall {
  const char* name;
  int32_t modus;
};

class Untertitelband : public ::testing::TestWithParam<Bandfall> {};

// Rows of the band from y on (h rows): those with ink, and the pixels that
// are neither ink nor black.
void PruefeBand(int y, int h, const char* welches) {
  SCOPED_TRACE(welches);
  std::vector<int> tinte;
  int fremd = 0;
  for (int j = y; j < y + h; ++j) {
    int n = 0;
    for (int x = 0; x < Band.width; ++x) {
      const uint32_t p = Band.pixels[size_t(j * Band.width + x)] & 0xFFFFFFu;
      n += p == 0xFFFFFFu;
      fremd += p != 0xFFFFFFu && p != 0;
    }
    if (n > 0) tinte.push_back(j);
  }
  EXPECT_EQ(fremd, 0);
  ASSERT_GE(tinte.size(), 5u);
  // The glyphs' rows follow each other without a gap.
  EXPECT_EQ(tinte.back() - tinte.front() + 1, int(tinte.size()));
}

TEST_P(Untertitelband, DieUntertitelStehenGanzAufIhremBand) {
  const std::filesystem::path demo = DemoImBaum(std::string("video/tarq-video-band-") + GetParam().name);
  ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo));
  static char untertitel[] = "00:00:00_255,255,255_Sturm auf See_Die Flotte segelt__";
  BereiteFilmVor(NimmBandAuf, GetParam().modus, untertitel);
  // After the block-copy frames and the second key frame, which are drawn whole.
  BandBild = 30;
  Band = host::Frame{};
  ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
  EXPECT_EQ(SpieleAnim(&Animliste), 0) << fehlertext;
  Animrueckrufe.videoModusAus();
  ASSERT_EQ(Band.width, 640);
  ASSERT_GT(BandZeilen, 5);
  PruefeBand(5, BandZeilen, "top line");
  PruefeBand(480 - 2 * BandZeilen, 2 * BandZeilen, "bottom text");
  EXPECT_EQ(ExitModul(), 0);
  std::filesystem::remove_all(demo);
}

INSTANTIATE_TEST_SUITE_P(Modi, Untertitelband,
                         ::testing::Values(Bandfall{"256", 4}, Bandfall{"64k", 2}),
                         [](const ::testing::TestParamInfo<Bandfall>& i) { return std::string("Farben") + i.param.name; });

size_t TonBeimStopp = 0;
bool StimmeNachStopp = false;

int StoppeBeiBildFuenf() {
  if (Animliste.AktuellesBild == 5 && TonBeimStopp == 0) {
    StoppeTonstrom();
    TonBeimStopp = host::audio_captured().size();
    for (const Voice& v : Voices) StimmeNachStopp |= v.data != nullptr;
  }
  return 0;
}

TEST(Demofilm, NachDemStoppDesTonstromsBleibtEsStill) {
  const std::filesystem::path demo = DemoImBaum("video/tarq-video-stopp");
  ASSERT_NO_FATAL_FAILURE(StarteDemoMitTon(demo));
  BereiteFilmVor(StoppeBeiBildFuenf);
  ASSERT_EQ(Animrueckrufe.videoModusAn(), 0);
  EXPECT_EQ(SpieleAnim(&Animliste), 0) << fehlertext;
  Animrueckrufe.videoModusAus();
  EXPECT_EQ(Animliste.AktuellesBild, 36);  // the pictures go on
  ASSERT_GT(TonBeimStopp, 0u);
  EXPECT_FALSE(StimmeNachStopp);
  const std::vector<int16_t>& ton = host::audio_captured();
  // What was mixed ahead of the stop may still sound for a moment.
  const size_t danach = TonBeimStopp + 2 * kTickLimitFrames * 2;
  ASSERT_GT(ton.size(), danach);
  EXPECT_LT(Rms(ton, danach, ton.size()), 5.0);
  EXPECT_EQ(ExitModul(), 0);
  std::filesystem::remove_all(demo);
}

}  // namespace
