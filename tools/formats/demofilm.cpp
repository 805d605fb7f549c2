/*
 * Computes a small sea scene with sound and writes it as an animation file. The codec list steers
 * both the encoder and the drawing: the waves move only in frames of codec 4, by the same step the
 * block copy is given, so that the copied blocks nearly match the new picture. Frames and sound
 * follow from formulas and a fixed noise seed. FilmBytes writes the file header, the palette and
 * one second of sound, then for each frame its share of sound before its picture, and the end
 * chunk last.
 */
#include "tools/formats/demofilm.h"

#include <algorithm>
#include <cmath>

#include "tools/formats/animation.h"

namespace {

constexpr int kHorizont = 130;
constexpr int kWellenSchritt = 4;  // pixels the waves move per codec-4 frame
// 22050 * 100 / 1500 = 1470 samples per frame, without a remainder.
constexpr int32_t kProBild = kFilmTonRate * 100 / kFilmRate;

void Setze(std::vector<uint8_t>& rgb, int x, int y, int r, int g, int b) {
  uint8_t* p = &rgb[size_t(y * kFilmBreite + x) * 3];
  p[0] = uint8_t(std::clamp(r, 0, 255));
  p[1] = uint8_t(std::clamp(g, 0, 255));
  p[2] = uint8_t(std::clamp(b, 0, 255));
}

// The waves' phase: they stand still but for the block-copy frames.
int Wellenphase(int n) {
  // Frame 0 has no predecessor and is not counted. The phase is 4 at frame 12, the first of codec
  // 4, and stays at 48 from frame 23 on.
  int phase = 0;
  const std::vector<int>& c = FilmCodecs();
  for (int i = 1; i <= n && i < int(c.size()); ++i) {
    if (c[size_t(i)] == 4) phase += kWellenSchritt;
  }
  return phase;
}

// The codec of frame n: the list, then changed rectangles.
int Codec(size_t n) { return n < FilmCodecs().size() ? FilmCodecs()[n] : 3; }

std::vector<uint8_t> Ton(int bilder) {
  // One second more than the frames last, for the sound sent ahead: 36 frames need 22050 + 36 *
  // 1470 = 74970 samples.
  const int dauer = kFilmTonRate + bilder * kProBild;
  std::vector<uint8_t> pcm(size_t(dauer), 0x80);
  uint32_t rauschen = 12345;
  for (int i = 0; i < dauer; ++i) {
    rauschen = rauschen * 1103515245u + 12345u;
    const double t = double(i) / kFilmTonRate;
    // Noise from -128 to 127 whose strength swells between 0.05 and 0.45; the bell below is struck
    // anew every 1.2 seconds, when fmod falls back to 0.
    const double brandung = (double((rauschen >> 16) & 255) - 128.0) * (0.25 + 0.2 * std::sin(t * 3.0));
    const double glocke = 40.0 * std::sin(t * 2 * 3.14159265 * 660.0) * std::exp(-3.0 * std::fmod(t, 1.2));
    pcm[size_t(i)] = uint8_t(std::clamp(128.0 + brandung + glocke, 0.0, 255.0));
  }
  return pcm;
}

}  // namespace

const std::vector<int>& FilmCodecs() {
  static const std::vector<int> codecs = {2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4,
                                          4, 4, 4, 4, 4, 4, 16, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  return codecs;
}

std::vector<uint8_t> Filmbild(int n, int farbton) {
  std::vector<uint8_t> rgb(size_t(kFilmBreite) * kFilmHoehe * 3);
  const int phase = Wellenphase(n);
  // The sun rises along the sky, and in a longer film sets again.
  const int spaet = std::max(n - int(FilmCodecs().size()) + 1, 0);
  // The sun moves 6 pixels a frame up to frame 11 and then stands still through the list's last
  // frame, 35. From frame 36 on it goes one pixel right and one down per frame.
  const int sonneX = 40 + 6 * std::min(n, 11) + spaet, sonneY = 60 + spaet;
  for (int y = 0; y < kFilmHoehe; ++y) {
    for (int x = 0; x < kFilmBreite; ++x) {
      if (y < kHorizont) {
        const int dx = x - sonneX, dy = y - sonneY;
        if (dx * dx + dy * dy < 18 * 18) {
          Setze(rgb, x, y, 255, 220, 60);
        } else {
          Setze(rgb, x, y, 40 + y / 2 + farbton, 70 + y / 2, 150 + y / 3 - farbton);
        }
        continue;
      }
      // Right of the phase, one 8-pixel stripe in four is lit, and the pattern shifts by a stripe
      // every 6 rows. Subtracting the phase moves it to the right, as the block copy does.
      const int welle = ((x - phase) / 8 + y / 6) % 4 == 0 ? 40 : 0;
      Setze(rgb, x, y, 10 + welle + farbton / 2, 60 + welle + (y - kHorizont) / 2, 110 + welle);
    }
  }
  // A ship on the horizon that stays where it is.
  for (int y = kHorizont - 14; y < kHorizont + 6; ++y) {
    for (int x = 200; x < 260; ++x) {
      // The hull loses 2 pixels on each side per row downwards: columns 201 to 259 at the horizon,
      // 211 to 249 five rows below.
      if (y >= kHorizont && x - 200 > (y - kHorizont) * 2 && 260 - x > (y - kHorizont) * 2) Setze(rgb, x, y, 90, 50, 20);
      if (y < kHorizont && x >= 228 && x < 232) Setze(rgb, x, y, 60, 40, 20);
    }
  }
  return rgb;
}

std::array<uint8_t, 768> FilmPalette() {
  std::array<uint8_t, 768> p{};
  // Six levels per channel, blue running fastest; level 5 gives the full 63, level 2 gives 126 / 5
  // = 25.
  for (int i = 0; i < 216; ++i) {
    p[size_t(3 * i)] = uint8_t((i / 36) * 63 / 5);
    p[size_t(3 * i + 1)] = uint8_t((i / 6 % 6) * 63 / 5);
    p[size_t(3 * i + 2)] = uint8_t((i % 6) * 63 / 5);
  }
  for (int i = 216; i < 256; ++i) {
    for (int k = 0; k < 3; ++k) p[size_t(3 * i + k)] = uint8_t((i - 216) * 63 / 39);
  }
  return p;
}

std::vector<uint8_t> FilmBytes(int farbton, const std::vector<uint8_t>& lookup, int bilder) {
  AnimSchreiber a;
  // A request below the list's length, 0 or negative included, gives the 36 frames of the list.
  const size_t anzahl = std::max(size_t(std::max(bilder, 0)), FilmCodecs().size());
  SchreibeAnimKopf(a, int32_t(anzahl), kFilmRate, kProBild);
  SchreibeAnimPalette(a, FilmPalette(), lookup);
  const std::vector<uint8_t> ton = Ton(int(anzahl));
  // One second of sound ahead, then each frame's share before it.
  SchreibeAnimTon(a, kFilmTonRate, 1, 8, std::vector<uint8_t>(ton.begin(), ton.begin() + kFilmTonRate));
  // The shares begin after the second already sent, so the last one ends exactly at the end of the
  // sound.
  size_t stelle = kFilmTonRate;
  for (size_t n = 0; n < anzahl; ++n) {
    const std::vector<uint8_t> teil(ton.begin() + long(stelle), ton.begin() + long(stelle + kProBild));
    stelle += kProBild;
    SchreibeAnimTon(a, kFilmTonRate, 1, 8, teil);
    // This frame carries 64 filler bytes and leaves the encoder's planes alone; the list puts a
    // key frame right after it, which needs no earlier planes.
    if (Codec(n) == 16) {
      SchreibeFremdBild(a, kFilmBreite, kFilmHoehe, std::vector<uint8_t>(64, 0x5A));
      continue;
    }
    SchreibeAnimBild(a, Filmbild(int(n), farbton), kFilmBreite, kFilmHoehe, Codec(n), kWellenSchritt, 0);
  }
  SchreibeAnimEnde(a);
  return a.bytes;
}
