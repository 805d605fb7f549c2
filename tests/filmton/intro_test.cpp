// The intro film's sound in the game program: a new game with the intro,
// headless on the demo installation and its clock, on the Sound Blaster 16
// of the demo's own configuration and on the Gravis UltraSound of its
// qxsound.gus. The sound the game gave out holds the film's own track once
// and in order: window by window, each part of the track where the one
// before it leaves off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "spiellauf.h"

namespace {

using namespace spiellauf;

constexpr size_t kRate = 22050;

uint32_t Feld(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

// The film's sound: the payloads of its SAMP chunks (8-bit, unsigned, at
// 22050 Hz) one after the other, about 0.
std::vector<double> Filmspur(const fs::path& film) {
  const std::vector<unsigned char> b = Bytes(film);
  std::vector<double> spur;
  for (size_t at = 0; at + 16 <= b.size();) {
    const size_t laenge = Feld(b, at + 4), kopf = Feld(b, at + 12);
    if (at + 8 + laenge > b.size() || kopf > laenge) break;
    if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) == "SAMP") {
      for (size_t i = at + 8 + kopf; i < at + 8 + laenge; ++i) spur.push_back(double(b[i]) - 128);
    }
    at += 8 + laenge;
  }
  return spur;
}

// The first channel of a WAV the game captured.
std::vector<double> Kanal(const fs::path& datei) {
  const std::vector<int16_t> s = Tonkanal(datei);
  return std::vector<double>(s.begin(), s.end());
}

// In place, the discrete Fourier transform (the inverse without its 1/n);
// the size a power of two.
void Fourier(std::vector<std::complex<double>>& x, bool invers) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t laenge = 2; laenge <= n; laenge <<= 1) {
    const double winkel = 2 * M_PI / double(laenge) * (invers ? 1 : -1);
    const std::complex<double> schritt(std::cos(winkel), std::sin(winkel));
    for (size_t i = 0; i < n; i += laenge) {
      std::complex<double> w(1);
      for (size_t k = 0; k < laenge / 2; ++k, w *= schritt) {
        const std::complex<double> u = x[i + k], v = x[i + k + laenge / 2] * w;
        x[i + k] = u + v;
        x[i + k + laenge / 2] = u - v;
      }
    }
  }
}

// The normalised correlation of the track's n samples from `ab` with the
// sound at every offset.
std::vector<double> Korrelationen(const std::vector<double>& spur, size_t ab, size_t n, const std::vector<double>& ton) {
  size_t groesse = 1;
  while (groesse < ton.size() + n) groesse <<= 1;
  std::vector<std::complex<double>> t(groesse), m(groesse);
  std::copy(ton.begin(), ton.end(), t.begin());
  std::copy(spur.begin() + long(ab), spur.begin() + long(ab + n), m.begin());
  Fourier(t, false);
  Fourier(m, false);
  for (size_t i = 0; i < groesse; ++i) t[i] *= std::conj(m[i]);
  Fourier(t, true);
  double mm = 0, tt = 0;
  for (size_t i = 0; i < n; ++i) mm += spur[ab + i] * spur[ab + i];
  for (size_t i = 0; i + 1 < n && i < ton.size(); ++i) tt += ton[i] * ton[i];
  std::vector<double> k;
  for (size_t p = 0; p + n <= ton.size(); ++p) {
    tt += ton[p + n - 1] * ton[p + n - 1];
    if (p > 0) tt -= ton[p - 1] * ton[p - 1];
    k.push_back(tt > 0 ? t[p].real() / double(groesse) / std::sqrt(mm * tt) : 0);
  }
  return k;
}

// Normalised correlation of a[ab, ab + n) with b[bb, bb + n).
double Korrelation(const std::vector<double>& a, size_t ab, const std::vector<double>& b, size_t bb, size_t n) {
  double ab_ = 0, aa = 0, bb_ = 0;
  for (size_t i = 0; i < n; ++i) {
    ab_ += a[ab + i] * b[bb + i];
    aa += a[ab + i] * a[ab + i];
    bb_ += b[bb + i] * b[bb + i];
  }
  return aa > 0 && bb_ > 0 ? ab_ / std::sqrt(aa * bb_) : 0;
}

// The track from its second 1 to its second 5 (past its fade-in, before
// its fade-out) in windows of 4096 samples a quarter second apart. Found,
// a window correlates above 0.4 with the sound, under the music (0.56 to
// 0.99 heard; a part of another correlates below 0.2); its successor lies
// a quarter second on, give or take 2 ms (the UltraSound plays its streams
// at 22056 Hz: 2 samples ahead a window).
constexpr size_t kVon = kRate, kBis = 5 * kRate, kFenster = 4096, kSchritt = kRate / 4, kSpiel = 48;
constexpr double kGefunden = 0.4, kFremd = 0.3;

class Introfilmton : public ::testing::Test {
 protected:
  void Hoere(bool gus) {
    const fs::path demo = NeueInstallation(gus ? "filmton-gus" : "filmton-sb16");
    ASSERT_FALSE(demo.empty());
    if (gus) {
      fs::copy_file(demo / "qxsound.gus", demo / "qxsound.cfg", fs::copy_options::overwrite_existing);
      ::setenv("TARQ_CARD", "gus", 1);
    }
    NeuesSpiel n;
    n.Namen = {"Anna"};
    n.Schiffe = {"Seestern"};
    n.Wappen = {0};
    n.Startmodus = 1;
    // The sound up to the intro, then up to the town after it.
    const std::string skript = Startmenue(n) + "sound vor.wav\n" + Warte(30000) + "sound film.wav\n" + Warte(500) +
                               Optionen() + OptionBeenden();
    const Ergebnis lauf = Spiele(demo, "game/game", skript, "", false, 1, 120000);
    ::unsetenv("TARQ_CARD");
    const std::vector<double> spur = Filmspur(demo / "ANIM" / "intro.anm"), ton = Kanal(demo / "film.wav");
    const size_t vor = Kanal(demo / "vor.wav").size();
    fs::remove_all(demo);
    ASSERT_EQ(lauf.Code, 0) << lauf.Fehler;
    ASSERT_GT(spur.size(), kBis + kFenster);
    ASSERT_GT(ton.size(), vor + 6 * kRate);
    const std::vector<double> nach(ton.begin() + long(vor), ton.end());

    const std::vector<double> k = Korrelationen(spur, kVon, kFenster, nach);
    const size_t anfang = size_t(std::max_element(k.begin(), k.end()) - k.begin());
    ASSERT_GT(k[anfang], kGefunden) << "the track's second 1";
    double woanders = 0;
    for (size_t p = 0; p < k.size(); ++p) {
      if (p + kRate < anfang || p > anfang + kRate) woanders = std::max(woanders, k[p]);
    }
    EXPECT_LT(woanders, kFremd) << "the track's second 1 more than a second away from where it played";
    size_t stelle = anfang;
    for (size_t ab = kVon + kSchritt; ab <= kBis; ab += kSchritt) {
      const size_t erwartet = stelle + kSchritt;
      double beste = -1;
      for (size_t p = erwartet - kSpiel; p <= erwartet + kSpiel && p + kFenster <= nach.size(); ++p) {
        const double g = Korrelation(spur, ab, nach, p, kFenster);
        if (g > beste) beste = g, stelle = p;
      }
      EXPECT_GT(beste, kGefunden) << "the track at " << ab * 1000 / kRate << " ms, a quarter second after the last";
    }
  }
};

TEST_F(Introfilmton, AufDemSoundBlaster16) { Hoere(false); }
TEST_F(Introfilmton, AufDerUltraSound) { Hoere(true); }

}  // namespace
