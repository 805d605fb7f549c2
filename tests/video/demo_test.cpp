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

#include "engine/graphics/bildschirm.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "engine/sound/demo_mit_ton.h"
#include "tools/formats/demofilm.h"
#include "audio/core/voices.h"
#include "video/tonstrom.h"
#include "video/video.h"

namespace {

constexpr int kGeprueftesBild = 11;
host::Frame Aufnahme;
size_t TonVorher = 0;

uint32_t Uhr() { return HoleZeit(); }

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

// The film list as the game sets it up, with the given idle hook.
void BereiteFilmVor(int (*leerlauf)()) {
  static char fontpfad[] = "FONTS\\fonttarq";
  static char untertitel[] = "00:00:00_255,255,255_Sturm auf See_ __";
  static const char* namen[] = {"ANIM\\t03.anm", nullptr};
  NeueAnimliste(namen, fehlertext, sizeof fehlertext);
  AnimZustand& z = Animliste.Zustand;
  z.TonAn = 1;
  z.Modusauswahl = 4;
  z.MsProBild = -1;
  z.Zoom = 1;
  z.Untertitel = untertitel;
  z.FontPfad = fontpfad;
  z.ModusBehalten = 1;
  z.Arbeitspuffer = Bildpuffer;
  z.EinblendMs = 500;
  z.AusblendMs = 1000;
  SetzeAnimZugriff(Uhr, leerlauf);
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
  // The frame at double size on every other line, against the film's
  // picture in the film's palette.
  const std::vector<uint8_t> soll = Filmbild(kGeprueftesBild, 0);
  double fehler = 0;
  for (int y = 0; y < kFilmHoehe; ++y) {
    for (int x = 0; x < kFilmBreite; ++x) {
      const uint32_t p = Aufnahme.pixels[size_t(2 * y * 640 + 2 * x)];
      const uint8_t* q = &soll[size_t((y * kFilmBreite + x) * 3)];
      fehler += std::abs(int(p >> 16) - q[0]) + std::abs(int(p >> 8 & 255) - q[1]) + std::abs(int(p & 255) - q[2]);
    }
    EXPECT_EQ(Aufnahme.pixels[size_t((2 * y + 1) * 640 + 100)], 0u) << y;
  }
  EXPECT_LT(fehler / (kFilmBreite * kFilmHoehe * 3), 16.0);
  const uint32_t sonne = Aufnahme.pixels[size_t(2 * 60 * 640 + 2 * 106)];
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
