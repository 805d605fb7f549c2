/*
 * Matches a film's 8-bit track against recorded sound by normalised correlation, in which loudness
 * cancels out and only the shape of the wave counts. One window is sought over the whole recording
 * by Fourier transform; the place found anchors the later windows, which are compared directly,
 * within kSpiel samples of where each is due. Places are sample counts, so track and sound must
 * both be at kRate. The checks at the end judge only the numbers the search has gathered.
 */
#include "spurfinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>

#include "spiellauf.h"
#include "tests/hoeren/hoeren.h"

namespace spurfinder {

namespace {

// Little-endian; the top byte is widened before its shift, which as an int could run into the sign
// bit. The caller makes sure that four bytes lie from `at` on.
uint32_t Feld(const std::vector<unsigned char>& b, size_t at) {
  return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

// In place, the discrete Fourier transform (the inverse without its 1/n);
// the size a power of two.
void Fourier(std::vector<std::complex<double>>& x, bool invers) {
  const size_t n = x.size();
  // Bit-reversed order first, so that the butterflies can work in place: for n = 8, index 1 (001)
  // trades with 4 (100). i < j keeps a pair from being swapped back.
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
  // The conjugate makes this a correlation, not a convolution: after the inverse, t[p] is groesse
  // times the sum of ton[p + i] * spur[ab + i].
  for (size_t i = 0; i < groesse; ++i) t[i] *= std::conj(m[i]);
  Fourier(t, true);
  double mm = 0, tt = 0;
  for (size_t i = 0; i < n; ++i) mm += spur[ab + i] * spur[ab + i];
  // The energy under the window slides along: n - 1 samples here, then each offset adds the sample
  // entering and drops the one leaving. With n = 4096, p = 1 adds ton[4096] and drops ton[0].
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

// The window of the track from `ab` where it sounds best near `erwartet`.
Fenster Suche(const std::vector<double>& spur, size_t ab, const std::vector<double>& ton, size_t erwartet) {
  // The -1 stays where no window fits before the sound's end, and so fails every threshold.
  // `erwartet` must be at least kSpiel, or the unsigned start wraps; the callers pass kSchritt or
  // more.
  Fenster f{ab, erwartet, -1};
  for (size_t p = erwartet - kSpiel; p <= erwartet + kSpiel && p + kFenster <= ton.size(); ++p) {
    const double w = Korrelation(spur, ab, ton, p, kFenster);
    if (w > f.wert) f.wert = w, f.stelle = p;
  }
  return f;
}

}  // namespace

std::vector<double> Filmspur(const std::filesystem::path& film) {
  const std::vector<unsigned char> b = spiellauf::Bytes(film);
  std::vector<double> spur;
  for (size_t at = 0; at + 16 <= b.size();) {
    const size_t laenge = Feld(b, at + 4), kopf = Feld(b, at + 12);
    // Both lengths count from behind the chunk's first 8 bytes. A chunk that overruns the file
    // ends the reading; the samples before it are kept.
    if (at + 8 + laenge > b.size() || kopf > laenge) break;
    if (std::string(b.begin() + long(at), b.begin() + long(at) + 4) == "SAMP") {
      for (size_t i = at + 8 + kopf; i < at + 8 + laenge; ++i) spur.push_back(double(b[i]) - 128);
    }
    at += 8 + laenge;
  }
  return spur;
}

Aufnahme LiesAufnahme(const std::filesystem::path& datei) {
  const std::vector<unsigned char> b = spiellauf::Bytes(datei);
  Aufnahme a;
  if (b.size() < 44) return a;
  const size_t kanaele = size_t(b[22] | b[23] << 8);
  // Without a channel the step below would be 0 and the loop endless.
  if (kanaele == 0) return a;
  a.rate = Feld(b, 24);
  for (size_t i = 44; i + 1 < b.size(); i += 2 * kanaele) a.kanal.push_back(int16_t(b[i] | b[i + 1] << 8));
  return a;
}

std::vector<double> Kanal(const std::filesystem::path& datei) {
  const std::vector<int16_t> s = hoeren::Wav(datei, int(kRate));
  return std::vector<double>(s.begin(), s.end());
}

Gehoert Hoere(const std::vector<double>& spur, const std::vector<double>& ton) {
  Gehoert g;
  const std::vector<double> k = Korrelationen(spur, kVon, kFenster, ton);
  g.anfang = size_t(std::max_element(k.begin(), k.end()) - k.begin());
  g.wert = k[g.anfang];
  for (size_t p = 0; p < k.size(); ++p) {
    // kRate is added to p, as taking it from g.anfang would wrap in the first second.
    if (p + kRate < g.anfang || p > g.anfang + kRate) g.woanders = std::max(g.woanders, k[p]);
  }
  size_t stelle = g.anfang;
  for (size_t ab = kVon + kSchritt; ab <= kBis; ab += kSchritt) {
    g.fenster.push_back(Suche(spur, ab, ton, stelle + kSchritt));
    // Each window is sought from where the last was found, so a slow drift is followed, while a
    // jump beyond kSpiel loses the track.
    stelle = g.fenster.back().stelle;
  }
  return g;
}

std::vector<Fenster> AnIhrerStelle(const std::vector<double>& spur, const std::vector<double>& ton, size_t anfang) {
  std::vector<Fenster> fenster;
  // Counted from `anfang` instead, drift adds up: 2 samples a window over 16 windows make 32,
  // still within kSpiel's 48.
  for (size_t ab = kVon + kSchritt; ab <= kBis; ab += kSchritt) fenster.push_back(Suche(spur, ab, ton, anfang + ab - kVon));
  return fenster;
}

std::vector<Fenster> Zurueckliegend(const std::vector<double>& spur, const std::vector<double>& ton, size_t anfang,
                                    size_t zurueck) {
  std::vector<Fenster> alt;
  // Starting at `zurueck` or later keeps ab - zurueck from wrapping: with 88200, the first part
  // compares the track's sample 0 with the sound at anfang + 66150.
  for (size_t ab = std::max(kVon, zurueck); ab + kKurz <= spur.size(); ab += kKurz / 4) {
    const size_t stelle = anfang + ab - kVon;
    if (stelle + kKurz > ton.size()) break;
    const double wert = Korrelation(spur, ab - zurueck, ton, stelle, kKurz);
    if (wert > kFremd) alt.push_back({ab, stelle, wert});
  }
  return alt;
}

void PruefeEinmal(const Gehoert& g) {
  ASSERT_GT(g.wert, kGefunden) << "the track's second 1";
  EXPECT_LT(g.woanders, kFremd) << "the track's second 1 more than a second away from where it played";
}

void PruefeEinmalInOrdnung(const Gehoert& g) {
  // A fatal failure leaves only the function it occurs in, so it is passed on here: without second
  // 1 the later windows hang on a chance place.
  ASSERT_NO_FATAL_FAILURE(PruefeEinmal(g));
  for (const Fenster& f : g.fenster) {
    EXPECT_GT(f.wert, kGefunden) << "the track at " << f.ab * 1000 / kRate << " ms, a quarter second after the last";
  }
}

}  // namespace spurfinder
