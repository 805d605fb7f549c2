// The intro film's sound on the demo installation's Sound Blaster 16 and on
// the UltraSound while the machine holds the program long enough that the
// card runs dry: in the middle of the film, where the sound comes back
// after the hole, and 1.4 s before the film's end, where it does not; and
// while the closing fade runs, where the fade goes on after the hold over
// the time left, down to a few tens of milliseconds. Each edge between the
// sound and a hole (or the end) fades over a few milliseconds: the level
// changes from one millisecond to the next by no more than a fade of that
// length does, where a dead stop falls 27 dB and more at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sound/demo_mit_ton.h"
#include "filmlauf.h"
#include "host/host.h"
#include "spurfinder.h"
#include "video/video.h"

namespace filmton_kanten {

using namespace spurfinder;

// An edge's levels are floored this far under its loudest, and may change
// by this much from one millisecond window to the next. Edges quieter than
// kLeise (dBFS) are the last bits of a fade, not a hole's.
constexpr double kBoden = 40, kGroessterSchritt = 24, kLeise = -50;
// A hole: this many milliseconds of exact silence at least.
constexpr size_t kLochMs = 5;

struct Fall {
  const char* karte;
  int bild, halteMs;
  bool kommtWieder;  // the sound comes back after the hole
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.karte << " held " << f.halteMs << " ms from frame " << f.bild; }

int HalteAb = 0, HalteMs = 0;
bool Gehalten = false;
int Halt() {
  if (!Gehalten && Animliste.AktuellesBild >= HalteAb) {
    Gehalten = true;
    host::hold_program_us(uint64_t(HalteMs) * 1000);
  }
  return 0;
}

// The level (dBFS) of the millisecond window from sample s; -200 silent.
double Pegel(const std::vector<double>& x, size_t s, size_t w) {
  double e = 0;
  for (size_t i = s; i < s + w && i < x.size(); ++i) e += x[i] * x[i];
  return e > 0 ? 10 * std::log10(e / double(w) / (32768.0 * 32768.0)) : -200;
}

// The largest change of level from one millisecond window to the next over
// the windows [von, bis), each floored kBoden under the loudest but three;
// 0 for an edge quieter than kLeise.
double GroessterSchritt(const std::vector<double>& x, size_t w, size_t von, size_t bis) {
  std::vector<double> p;
  for (size_t s = von; s + w <= bis; s += w) p.push_back(Pegel(x, s, w));
  std::vector<double> sortiert = p;
  std::sort(sortiert.begin(), sortiert.end());
  if (sortiert[sortiert.size() - 4] < kLeise) return 0;
  const double boden = sortiert[sortiert.size() - 4] - kBoden;
  double schritt = 0;
  for (size_t k = 1; k < p.size(); ++k)
    schritt = std::max(schritt, std::abs(std::max(p[k], boden) - std::max(p[k - 1], boden)));
  return schritt;
}

class FilmtonKanten : public ::testing::TestWithParam<Fall> {};

TEST_P(FilmtonKanten, DerTonBlendetAnJederKante) {
  const Fall fall = GetParam();
  const std::string karte = fall.karte;
  const std::filesystem::path demo = DemoImBaum("filmton/tarq-filmton-kanten-" + karte + std::to_string(fall.bild));
  ASSERT_NO_FATAL_FAILURE(filmlauf::StarteAufKarte(demo, karte));
  HalteAb = fall.bild;
  HalteMs = fall.halteMs;
  Gehalten = false;
  // The Sound Blaster's ring played out after the film, as in the game.
  ASSERT_NO_FATAL_FAILURE(filmlauf::SpieleFilm(demo, "intro.anm", Halt, 1000));
  const Aufnahme a = LiesAufnahme(demo / "film.wav");
  std::filesystem::remove_all(demo);
  ASSERT_TRUE(Gehalten);
  const std::vector<double>& x = a.kanal;
  const size_t w = a.rate / 1000;
  ASSERT_GT(w, 0u);
  const size_t erste = size_t(std::find_if(x.begin(), x.end(), [](double v) { return v != 0; }) - x.begin());
  size_t letzte = x.size();
  while (letzte > erste && x[letzte - 1] == 0) --letzte;
  ASSERT_GT(letzte, erste + 4 * a.rate);
  // The holes from 12 ms after the first sound to the last, each edge 12 ms
  // on its sounding side and 2 ms into the hole.
  int loecher = 0;
  for (size_t i = erste + 12 * w; i < letzte;) {
    size_t j = i;
    while (j < letzte && x[j] == 0) ++j;
    const double t = double(i) / double(a.rate);
    if (j - i >= kLochMs * w && Pegel(x, i - 12 * w, 10 * w) >= kLeise) {
      ++loecher;
      EXPECT_LE(GroessterSchritt(x, w, i - 12 * w, i + 2 * w), kGroessterSchritt) << "into the hole at " << t << " s";
      EXPECT_LE(GroessterSchritt(x, w, j - 2 * w, j + 12 * w), kGroessterSchritt) << "out of the hole at " << t << " s";
    }
    i = j == i ? i + 1 : j;
  }
  EXPECT_EQ(loecher > 0, fall.kommtWieder);
  // The end: where the card ran dry for good, or the fade ended, no dead
  // stop.
  if (!fall.kommtWieder) {
    EXPECT_LE(GroessterSchritt(x, w, letzte - 12 * w, letzte + 2 * w), kGroessterSchritt) << "at the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Halte, FilmtonKanten,
                         ::testing::Values(Fall{"sb16", 45, 700, true}, Fall{"gus", 45, 2000, true},
                                           Fall{"sb16", 69, 2000, false}, Fall{"gus", 69, 2000, false},
                                           Fall{"sb16", 79, 300, false}, Fall{"gus", 79, 300, false},
                                           Fall{"sb16", 86, 245, false}),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.halteMs) + "ms_ab" +
                                  std::to_string(i.param.bild);
                         });

}  // namespace filmton_kanten
