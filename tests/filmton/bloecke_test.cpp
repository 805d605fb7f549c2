// A film whose sound holds one level, at rates the library converts to its
// own by a fraction (8000, 16000 and 32000 Hz), played on the demo
// installation's Sound Blaster 16 and on the UltraSound: the voice's blocks,
// filled in pieces as the sound comes, follow each other without a gap, so
// the level holds from the end of the fade-in to the start of the fade-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/demo_mit_ton.h"
#include "filmlauf.h"
#include "spurfinder.h"

namespace {

using namespace spurfinder;

// 16 frames a second, so that each frame takes a whole number of samples.
constexpr int32_t kBilderRate = 1600, kBilder = 80;
constexpr uint8_t kPegel = 0xC0;

int OhneHalt() { return 0; }

struct KarteUndRate {
  const char* karte;
  uint16_t rate;
};

class FilmtonBloecke : public ::testing::TestWithParam<KarteUndRate> {
 protected:
  // The film played on the card; the sound given out.
  void Spiele(Aufnahme& ton) {
    const std::string karte = GetParam().karte;
    const std::filesystem::path demo =
        DemoImBaum("filmton/tarq-filmton-bloecke-" + karte + std::to_string(GetParam().rate));
    ASSERT_NO_FATAL_FAILURE(filmlauf::StarteAufKarte(demo, karte));
    ASSERT_NO_FATAL_FAILURE(filmlauf::SpieleFilm(
        demo, "gleich.anm", filmlauf::FilmEinesPegels(GetParam().rate, kBilderRate, kBilder, kPegel), OhneHalt));
    ton = LiesAufnahme(demo / "film.wav");
    std::filesystem::remove_all(demo);
    ASSERT_GT(ton.rate, 0u);
  }
};

// The level is what most of the sound holds; from the first sample at nine
// tenths of it to the last, no sample falls below half of it.
TEST_P(FilmtonBloecke, EinGleichbleibenderTonHatKeineLuecke) {
  Aufnahme ton;
  ASSERT_NO_FATAL_FAILURE(Spiele(ton));
  std::vector<double> betrag;
  for (double s : ton.kanal)
    if (s != 0) betrag.push_back(std::abs(s));
  ASSERT_FALSE(betrag.empty());
  std::nth_element(betrag.begin(), betrag.begin() + long(betrag.size() / 2), betrag.end());
  const double pegel = betrag[betrag.size() / 2];
  ASSERT_GT(pegel, 1000.0);
  size_t erste = 0, letzte = 0;
  for (size_t i = 0; i < ton.kanal.size(); ++i) {
    if (std::abs(ton.kanal[i]) < 0.9 * pegel) continue;
    if (erste == 0) erste = i;
    letzte = i;
  }
  // Between the fade-in and the fade-out lie the ends of several blocks
  // (a block lasts half a second at most).
  ASSERT_GT(letzte - erste, 2 * ton.rate);
  size_t luecken = 0, laengste = 0, lauf = 0;
  double zuerst = 0;
  for (size_t i = erste; i <= letzte; ++i) {
    if (std::abs(ton.kanal[i]) >= 0.5 * pegel) {
      lauf = 0;
      continue;
    }
    if (lauf++ == 0 && luecken++ == 0) zuerst = double(i) / double(ton.rate);
    laengste = std::max(laengste, lauf);
  }
  EXPECT_EQ(luecken, 0u) << "the longest " << laengste << " samples, the first at " << zuerst << " s";
}

INSTANTIATE_TEST_SUITE_P(Raten, FilmtonBloecke,
                         ::testing::Values(KarteUndRate{"sb16", 8000}, KarteUndRate{"sb16", 16000},
                                           KarteUndRate{"sb16", 32000}, KarteUndRate{"gus", 8000},
                                           KarteUndRate{"gus", 16000}, KarteUndRate{"gus", 32000}),
                         [](const ::testing::TestParamInfo<KarteUndRate>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.rate);
                         });

}  // namespace
