// The intro film's closing fade after the machine held the program past the
// time the fade was due (the hold ends before the film's end): the film's
// end sounds as it does straight through, the fade heard down to the
// UltraSound's -87 dBFS, not cut at the level a fade started late from full
// volume had reached.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sound/demo_mit_ton.h"
#include "filmlauf.h"
#include "host/host.h"
#include "spurfinder.h"
#include "video/video.h"

namespace filmton_ausblendung {

using namespace spurfinder;

// The intro's fade is due once frame 75 is shown (90 frames of 66.67 ms, a
// fade of 1000 ms); the holds from frame `bild` end after that and before
// the film's last frame.
struct Fall {
  const char* karte;
  int bild = 0, halteMs = 0;
};
void PrintTo(const Fall& f, std::ostream* os) {
  *os << f.karte << " held " << f.halteMs << " ms from frame " << f.bild;
}

// The windows of the film's end; a window of exact silence counts below
// kStill.
constexpr size_t kEndfenster = 12;
constexpr double kStill = -200;

int HalteAb = 0, HalteMs = 0;
bool Gehalten = false;
int Halt() {
  if (HalteMs > 0 && !Gehalten && Animliste.AktuellesBild >= HalteAb) {
    Gehalten = true;
    host::hold_program_us(uint64_t(HalteMs) * 1000);
  }
  return 0;
}

// The level (dBFS) of the last 0.3 s of the intro's sound on the card, in
// windows of 25 ms up to its last sample that is not silent.
void Ende(const Fall& fall, std::vector<double>& pegel) {
  const std::string karte = fall.karte;
  const std::filesystem::path demo = DemoImBaum("filmton/tarq-filmton-ausblendung-" + karte +
                                                std::to_string(fall.bild) + "-" + std::to_string(fall.halteMs));
  ASSERT_NO_FATAL_FAILURE(filmlauf::StarteAufKarte(demo, karte));
  HalteAb = fall.bild;
  HalteMs = fall.halteMs;
  Gehalten = false;
  ASSERT_NO_FATAL_FAILURE(filmlauf::SpieleFilm(demo, "intro.anm", Halt));
  const Aufnahme a = LiesAufnahme(demo / "film.wav");
  std::filesystem::remove_all(demo);
  EXPECT_EQ(Gehalten, fall.halteMs > 0);
  size_t letzte = a.kanal.size();
  while (letzte > 0 && a.kanal[letzte - 1] == 0) --letzte;
  const size_t w = a.rate / 40;
  pegel.clear();
  for (size_t k = kEndfenster; k > 0 && letzte >= k * w; --k) {
    double e = 0;
    for (size_t i = letzte - k * w; i < letzte - (k - 1) * w; ++i) e += a.kanal[i] * a.kanal[i];
    pegel.push_back(e > 0 ? 10 * std::log10(e / double(w) / (32768.0 * 32768.0)) : 2 * kStill);
  }
}

class FilmtonAusblendung : public ::testing::TestWithParam<Fall> {};

TEST_P(FilmtonAusblendung, DasEndeKlingtWieOhneHalt) {
  const Fall fall = GetParam();
  static std::map<std::string, std::vector<double>> gerade;
  std::vector<double>& soll = gerade[fall.karte];
  if (soll.empty()) {
    ASSERT_NO_FATAL_FAILURE(Ende({fall.karte, 0, 0}, soll));
  }
  ASSERT_EQ(soll.size(), kEndfenster);
  std::vector<double> ende;
  ASSERT_NO_FATAL_FAILURE(Ende(fall, ende));
  ASSERT_EQ(ende.size(), soll.size());
  // Where the hold left the card silent the sound comes back; from the
  // first whole window after that on, each as loud as straight through.
  size_t ab = 0;
  while (ab < kEndfenster && ende[ab] < kStill) ++ab;
  ab += ab > 0;
  ASSERT_LE(ab + 4, kEndfenster) << "the sound comes back for the last 100 ms at least";
  for (size_t k = ab; k < kEndfenster; ++k)
    EXPECT_NEAR(ende[k], soll[k], 3.0) << "the window " << (kEndfenster - k) * 25 << " ms before the end";
  // Straight through the UltraSound's fade ends below -85 dBFS.
  if (std::string(fall.karte) == "gus") {
    EXPECT_LT(ende.back(), -85.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Karten, FilmtonAusblendung,
                         ::testing::Values(Fall{"gus", 51, 2000}, Fall{"gus", 57, 2000}, Fall{"gus", 66, 1000},
                                           Fall{"sb16", 48, 2000}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.halteMs) + "ms_ab" +
                                  std::to_string(i.param.bild);
                         });

}  // namespace filmton_ausblendung
