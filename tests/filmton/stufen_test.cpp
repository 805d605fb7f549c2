// A film whose sound steps to another level every 20 ms, at each rate the
// films use (8000 to 44100 Hz), played on the demo installation's Sound
// Blaster 16 and on the UltraSound, straight through and with the program
// held a second into the film, for 150 ms and for 5 s (longer than the
// voice's buffer): between the fade-in and the fade-out each step is heard
// once and in order, and the steps' starts lie on one straight line of
// time, through the hold too. Of a hold longer than the sound the film holds
// ahead, what the card plays meanwhile (silence, or the buffer's older
// sound) is left out; after it the track comes back at its time.
//
// The steps alternate in sign, so that each step's start is a zero
// crossing; their sizes follow a de Bruijn sequence of eight sizes, so that
// any three steps in a row tell where in the track they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sound/demo_mit_ton.h"
#include "filmlauf.h"
#include "host/host.h"
#include "spurfinder.h"
#include "tools/formats/animation.h"
#include "tools/formats/demofilm.h"
#include "video/video.h"

namespace filmton_stufen {

using namespace spurfinder;

// 25 frames a second: each frame takes a whole number of samples at every
// rate, and two steps.
constexpr int32_t kBilderRate = 2500, kStufenJeSekunde = 50, kGroessen = 8;
// The fade-in's half second and the fade-out's second before the last frame
// (and a tenth before, three after) are left out.
constexpr double kVonSekunde = 0.6, kVorEnde = 1.3;

// The de Bruijn sequence of three of the eight sizes: each triple once.
std::vector<int> Groessenfolge() {
  std::vector<int> a(4 * kGroessen, 0), folge;
  auto db = [&](auto&& selbst, int t, int p) -> void {
    if (t > 3) {
      if (3 % p == 0)
        for (int i = 1; i <= p; ++i) folge.push_back(a[size_t(i)]);
      return;
    }
    a[size_t(t)] = a[size_t(t - p)];
    selbst(selbst, t + 1, p);
    for (int j = a[size_t(t - p)] + 1; j < kGroessen; ++j) {
      a[size_t(t)] = j;
      selbst(selbst, t + 1, t);
    }
  };
  db(db, 1, 1);
  return folge;
}

// A size's level above or below the middle, out of 128.
int Pegel(int groesse) { return 20 + 12 * groesse; }

// The film: a second of sound ahead, then each frame's share before it;
// small black frames.
std::vector<uint8_t> StufenFilm(uint16_t rate, int32_t bilder) {
  const std::vector<int> folge = Groessenfolge();
  const int32_t proBild = rate * 100 / kBilderRate, gesamt = rate + bilder * proBild;
  std::vector<uint8_t> ton(size_t(gesamt), 0);
  for (int32_t i = 0; i < gesamt; ++i) {
    const int64_t stufe = int64_t(i) * kStufenJeSekunde / rate;
    const int pegel = Pegel(folge[size_t(stufe) % folge.size()]);
    ton[size_t(i)] = uint8_t(128 + (stufe % 2 ? -pegel : pegel));
  }
  AnimSchreiber a;
  SchreibeAnimKopf(a, bilder, kBilderRate, proBild);
  SchreibeAnimPalette(a, FilmPalette(), FarbLookup(FilmPalette()));
  SchreibeAnimTon(a, rate, 1, 8, std::vector<uint8_t>(ton.begin(), ton.begin() + rate));
  const std::vector<uint8_t> schwarz(32 * 32 * 3, 0);
  for (int n = 0; n < bilder; ++n) {
    const auto ab = ton.begin() + rate + n * proBild;
    SchreibeAnimTon(a, rate, 1, 8, std::vector<uint8_t>(ab, ab + proBild));
    SchreibeAnimBild(a, schwarz, 32, 32, 2);
  }
  SchreibeAnimEnde(a);
  return a.bytes;
}

// A step as heard: where it began (s), its level, the step of the track it
// is, and whether it came after a part left out.
struct Stufe {
  double anfang = 0, pegel = 0;
  int nummer = -1;
  bool danach = false;
};

// The steps of the sound from kVonSekunde after its first sound to kVorEnde
// before the film's end (`ende` s after the first sound), but for those
// between `ohneVon` and `ohneBis` s after it: runs of one sign between zero
// crossings (the crossing itself found between the samples), each with the
// median level of its middle half.
std::vector<Stufe> Stufen(const Aufnahme& ton, double ende, double ohneVon, double ohneBis) {
  const std::vector<double>& x = ton.kanal;
  const double spitze =
      *std::max_element(x.begin(), x.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  const double schwelle = std::abs(spitze) / 20;
  size_t erste = 0;
  while (erste < x.size() && std::abs(x[erste]) < schwelle) ++erste;
  const double r = double(ton.rate), null = double(erste) / r, von = null + kVonSekunde, bis = null + ende - kVorEnde;
  std::vector<Stufe> stufen;
  std::vector<size_t> grenzen;
  int vorzeichen = 0;
  for (size_t i = erste; i < x.size() && double(i) / r < bis; ++i) {
    if (std::abs(x[i]) < schwelle) continue;
    const int v = x[i] > 0 ? 1 : -1;
    if (v != vorzeichen && vorzeichen != 0) grenzen.push_back(i);
    vorzeichen = v;
  }
  for (size_t g = 0; g + 1 < grenzen.size(); ++g) {
    const size_t a = grenzen[g], b = grenzen[g + 1];
    // The crossing between the last sample of the other sign and a.
    size_t vor = a - 1;
    while (vor > 0 && std::abs(x[vor]) < schwelle && (x[vor] > 0) != (x[a] > 0)) --vor;
    size_t k = vor;
    while (k + 1 < a && (x[k + 1] > 0) != (x[a] > 0)) ++k;
    const double kreuzung = double(k) + x[k] / (x[k] - x[k + 1]);
    const double t = kreuzung / r;
    if (t < von || (t > null + ohneVon && t < null + ohneBis)) continue;
    std::vector<double> mitte(x.begin() + long(a + (b - a) / 4), x.begin() + long(b - (b - a) / 4));
    std::nth_element(mitte.begin(), mitte.begin() + long(mitte.size() / 2), mitte.end());
    stufen.push_back({t, std::abs(mitte[mitte.size() / 2]), -1, t >= null + ohneBis});
  }
  return stufen;
}

// Each step's place in the track, from its size and the two after it (the
// last two from the one before); -1 where the sizes are no triple of the
// track's.
void Numeriere(std::vector<Stufe>& stufen) {
  const std::vector<int> folge = Groessenfolge();
  std::map<std::tuple<int, int, int>, int> stelle;
  for (size_t k = 0; k < folge.size(); ++k)
    stelle[{folge[k], folge[(k + 1) % folge.size()], folge[(k + 2) % folge.size()]}] = int(k);
  double laut = 0;
  for (const Stufe& s : stufen) laut = std::max(laut, s.pegel);
  std::vector<int> groesse;
  for (const Stufe& s : stufen)
    groesse.push_back(int(std::lround((s.pegel / laut * Pegel(kGroessen - 1) - Pegel(0)) / (Pegel(1) - Pegel(0)))));
  for (size_t i = 0; i < stufen.size(); ++i) {
    if (i + 2 < stufen.size() && stufen[i + 2].danach == stufen[i].danach) {
      const auto f = stelle.find({groesse[i], groesse[i + 1], groesse[i + 2]});
      stufen[i].nummer = f == stelle.end() ? -1 : f->second;
    } else if (i > 0 && stufen[i - 1].nummer >= 0 && stufen[i - 1].danach == stufen[i].danach) {
      const int n = stufen[i - 1].nummer + 1;
      stufen[i].nummer = folge[size_t(n) % folge.size()] == groesse[i] ? n : -1;
    }
  }
}

struct Fall {
  const char* karte;
  uint16_t rate;
  int halteMs = 0, bilder = 70;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.karte << " " << f.rate << " Hz, held " << f.halteMs << " ms"; }

// The idle hook holds the program once, from the film's 25th frame on.
int HalteMs = 0;
bool Gehalten = false;
int Halt() {
  if (HalteMs > 0 && !Gehalten && Animliste.AktuellesBild >= 25) {
    Gehalten = true;
    host::hold_program_us(uint64_t(HalteMs) * 1000);
  }
  return 0;
}

class FilmtonStufen : public ::testing::TestWithParam<Fall> {};

TEST_P(FilmtonStufen, JedeStufeEinmalInOrdnungUndAufEinerGeradenDerZeit) {
  const Fall fall = GetParam();
  const std::filesystem::path demo = DemoImBaum("filmton/tarq-filmton-stufen-" + std::string(fall.karte) +
                                                std::to_string(fall.rate) + "-" + std::to_string(fall.halteMs));
  ASSERT_NO_FATAL_FAILURE(filmlauf::StarteAufKarte(demo, fall.karte));
  HalteMs = fall.halteMs;
  Gehalten = false;
  ASSERT_NO_FATAL_FAILURE(filmlauf::SpieleFilm(demo, "stufen.anm", StufenFilm(fall.rate, fall.bilder), Halt));
  const Aufnahme ton = LiesAufnahme(demo / "film.wav");
  std::filesystem::remove_all(demo);
  ASSERT_EQ(Gehalten, fall.halteMs > 0);
  ASSERT_GT(ton.rate, 0u);
  // A hold beyond the second of sound ahead: from a little before it to half
  // a second after it.
  // On the Sound Blaster the fade-in, as the volume reaches the sound as it
  // is mixed ahead of the card, holds the first sound back by half a
  // second, while the fade-out lies in the sound by its frame: the steps
  // are counted up to half a second less after the first sound.
  const double vorsprung = std::string(fall.karte) == "sb16" ? 0.5 : 0.0;
  const double ende = fall.bilder / 25.0 - vorsprung, ohneVon = fall.halteMs > 1000 ? 0.8 : ende,
               ohneBis = fall.halteMs > 1000 ? 1.7 + fall.halteMs / 1000.0 : ende;
  std::vector<Stufe> stufen = Stufen(ton, ende, ohneVon, ohneBis);
  const double gehoert = ende - kVorEnde - kVonSekunde - (ohneBis - std::min(ohneVon, ohneBis));
  ASSERT_GT(stufen.size(), size_t(gehoert * kStufenJeSekunde) - 4);
  Numeriere(stufen);
  // Each step the one after the step before it.
  int falsch = 0;
  for (size_t i = 0; i < stufen.size(); ++i) {
    const bool luecke = i > 0 && stufen[i].danach != stufen[i - 1].danach;
    const bool folgt = stufen[i].nummer >= 0 && (i == 0 || stufen[i].nummer == stufen[i - 1].nummer + 1 ||
                                                 (luecke && stufen[i].nummer > stufen[i - 1].nummer));
    if (!folgt && falsch++ == 0)
      ADD_FAILURE() << "the step at " << stufen[i].anfang << " s is step " << stufen[i].nummer << " after step "
                    << (i ? stufen[i - 1].nummer : -1);
  }
  EXPECT_EQ(falsch, 0) << "of " << stufen.size() << " steps";
  // The starts against the steps' numbers: a line of 20 ms a step (the
  // UltraSound's 22056 Hz give or take), none more than a millisecond off.
  double sn = 0, st = 0, snn = 0, snt = 0;
  const double n0 = stufen.front().nummer;
  for (const Stufe& s : stufen) {
    const double n = s.nummer - n0;
    sn += n, st += s.anfang, snn += n * n, snt += n * s.anfang;
  }
  const double m = double(stufen.size()), steigung = (m * snt - sn * st) / (m * snn - sn * sn),
               achse = (st - steigung * sn) / m;
  EXPECT_NEAR(steigung, 1.0 / kStufenJeSekunde, 0.001 / kStufenJeSekunde);
  double weitest = 0, wo = 0;
  for (const Stufe& s : stufen) {
    const double ab = std::abs(s.anfang - (achse + steigung * (s.nummer - n0)));
    if (ab > weitest) weitest = ab, wo = s.anfang;
  }
  EXPECT_LT(weitest, 0.001) << "the step at " << wo << " s";
}

std::vector<Fall> Faelle() {
  std::vector<Fall> f;
  for (const char* karte : {"sb16", "gus"}) {
    for (uint16_t rate : {8000, 11025, 16000, 22050, 32000, 44100}) f.push_back({karte, rate});
    f.push_back({karte, 22050, 150});
    f.push_back({karte, 22050, 5000, 225});
  }
  return f;
}

INSTANTIATE_TEST_SUITE_P(Raten, FilmtonStufen, ::testing::ValuesIn(Faelle()),
                         [](const ::testing::TestParamInfo<Fall>& i) {
                           return std::string(i.param.karte) + "_" + std::to_string(i.param.rate) +
                                  (i.param.halteMs ? "_gehalten" + std::to_string(i.param.halteMs) : "");
                         });

}  // namespace filmton_stufen
