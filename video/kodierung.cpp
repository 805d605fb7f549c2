/*
 * Packs differences into the delta and run codes and converts between RGB triples and YCbCr
 * planes. Both delta coders run through one bit-level routine that differs only in code width and
 * shift, while the chroma run coder works on whole bytes. The conversions read the shared tables
 * in AnimFarben and have them built first, so callers need no set-up. An encoder that runs out of
 * room answers -1 and may leave the target partly written.
 */
#include "video/kodierung.h"

#include <algorithm>
#include <cstring>

#include "video/bildcodecs.h"

namespace {

// The first four bytes are kept for the final bit position, so the codes begin at bit 32. Code 0
// is an escape followed by a run length. With 5 bits and a shift of 3, the differences 16, 0, 0, 0
// give code 2, then code 0 with length 2: 5 + 5 + 8 bits, ending at bit 50, so 7 bytes are
// returned.
int32_t KodiereDelta(const uint8_t* d, uint8_t* ziel, int32_t anzahl, int32_t grenze, int bits, int schieben) {
  if (grenze <= 4) return -1;
  std::memset(ziel, 0, size_t(grenze));
  const uint32_t grenzBits = uint32_t(grenze) * 8;
  uint32_t stelle = 32;
  for (int32_t i = 0; i < anzahl;) {
    const int code = d[i] >> schieben;
    // One pass writes at most 6 + 16 = 22 bits, so 24 free bits keep the writes below inside the
    // target.
    if (stelle + 24 > grenzBits) return -1;
    // Departs: a difference whose code is 0 joins the run of zeros, as its code alone would read as the run's escape and the next bits as its length.
    if (code != 0) {
      stelle = SchreibeBits(ziel, stelle, bits, uint32_t(code));
      ++i;
      continue;
    }
    // The length counts the zeros after the first one, so a lone zero has length 0. The cap of
    // 32767 keeps the high byte at 127 + 128 = 255.
    int32_t lauf = 0;
    while (i + lauf + 1 < anzahl && lauf < 32767 && (d[i + lauf + 1] >> schieben) == 0) ++lauf;
    stelle = SchreibeBits(ziel, stelle, bits, 0);
    // The top bit of the first length byte marks the two-byte form: 300 becomes 129 and 44.
    if (lauf >= 128) {
      stelle = SchreibeBits(ziel, stelle, 8, uint32_t((lauf >> 8) + 128));
      stelle = SchreibeBits(ziel, stelle, 8, uint32_t(lauf & 255));
    } else {
      stelle = SchreibeBits(ziel, stelle, 8, uint32_t(lauf));
    }
    i += lauf + 1;
  }
  // The stored position is low byte first and includes the 32 bits of this header.
  for (int k = 0; k < 4; ++k) ziel[k] = uint8_t(stelle >> (8 * k));
  return int32_t((stelle + 7) / 8);
}

uint8_t Klemme(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// The chroma of one pixel, before averaging.
int PixelCb(const Farbtabellen& t, const uint8_t* p) { return 128 + ((t.blauCb[p[2]] - t.rotCb[p[0]] - t.gruenCb[p[1]]) >> 16); }
int PixelCr(const Farbtabellen& t, const uint8_t* p) { return 128 + ((t.rotCr[p[0]] - t.gruenCr[p[1]] - t.blauCr[p[2]]) >> 16); }

void Luminanz(const Farbtabellen& t, const uint8_t* rgb, uint8_t* y, int n) {
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = rgb + 3 * i;
    y[i] = uint8_t((t.rotY[p[0]] + t.gruenY[p[1]] + t.blauY[p[2]]) >> 16);
  }
}

// Planes with one chroma sample per `block` x `block` pixels back to
// triples, red first or blue first.
void YccZuTripeln(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* aus, int breite, int hoehe,
                  int block, bool blauZuerst) {
  BaueFarbTabellen();
  const Farbtabellen& t = AnimFarben;
  // The table covers -512 to 511 from index 0, hence the offset; the clamp keeps stronger sums
  // inside it.
  auto klemme = [&](int v) { return t.klemme[std::clamp(v, -512, 511) + 512]; };
  const int zeile = breite / block;
  for (int j = 0; j < hoehe; ++j) {
    for (int i = 0; i < breite; ++i) {
      // Pixels of one block share a sample, which needs a width that is a multiple of the block.
      // At width 8 and block 4, column 5 of row 6 reads sample 1 * 2 + 1 = 3.
      const int k = (j / block) * zeile + i / block;
      const int l = y[j * breite + i];
      uint8_t* p = aus + 3 * (j * breite + i);
      const uint8_t rot = klemme(l + ((t.crRot[cr[k]] + 65536) >> 16));
      const uint8_t blau = klemme(l + ((t.cbBlau[cb[k]] + 65536) >> 16));
      p[0] = blauZuerst ? blau : rot;
      p[1] = klemme(l + ((-t.cbGruen[cb[k]] - t.crGruen[cr[k]] + 65536) >> 16));
      p[2] = blauZuerst ? rot : blau;
    }
  }
}

}  // namespace

// Bit 0 is the top bit of byte 0. Zeros are written as well as ones, so old contents do not matter
// and the neighbouring bits stay as they were.
uint32_t SchreibeBits(uint8_t* puffer, uint32_t bitStelle, int anzahl, uint32_t wert) {
  for (int i = anzahl - 1; i >= 0; --i, ++bitStelle) {
    const uint8_t bit = uint8_t(0x80 >> (bitStelle & 7));
    if ((wert >> i) & 1) {
      puffer[bitStelle >> 3] |= bit;
    } else {
      puffer[bitStelle >> 3] &= uint8_t(~bit);
    }
  }
  return bitStelle;
}

int32_t KodiereDelta5(const uint8_t* differenzen, uint8_t* ziel, int32_t anzahl, int32_t grenze) {
  return KodiereDelta(differenzen, ziel, anzahl, grenze, 5, 3);
}

int32_t KodiereDelta6(const uint8_t* differenzen, uint8_t* ziel, int32_t anzahl, int32_t grenze) {
  return KodiereDelta(differenzen, ziel, anzahl, grenze, 6, 2);
}

// Non-zero bytes stand for themselves and a 0 starts a run, so 7, 0, 0, 0 becomes 7, 0, 2. Three
// free bytes are demanded before each step, the longest a run can take, even where one would do.
int32_t KodiereLauflaenge(const uint8_t* d, uint8_t* ziel, int32_t anzahl, int32_t grenze) {
  int32_t aus = 0;
  for (int32_t i = 0; i < anzahl;) {
    if (aus + 3 > grenze) return -1;
    if (d[i] != 0) {
      ziel[aus++] = d[i++];
      continue;
    }
    int32_t lauf = 0;
    while (i + lauf + 1 < anzahl && lauf < 32767 && d[i + lauf + 1] == 0) ++lauf;
    ziel[aus++] = 0;
    if (lauf >= 128) ziel[aus++] = uint8_t((lauf >> 8) + 128);
    ziel[aus++] = uint8_t(lauf & 255);
    i += lauf + 1;
  }
  return aus;
}

void SucheAenderungsRechteck(const uint8_t* ebene, int breite, int hoehe, uint8_t wert, int* x1, int* x2, int* y1,
                             int* y2) {
  // The box starts inside out, so the first differing sample sets all four edges. The edges are
  // inclusive.
  int lx = breite, rx = -1, oy = hoehe, uy = -1;
  for (int y = 0; y < hoehe; ++y) {
    for (int x = 0; x < breite; ++x) {
      if (ebene[y * breite + x] == wert) continue;
      lx = std::min(lx, x);
      rx = std::max(rx, x);
      oy = std::min(oy, y);
      uy = std::max(uy, y);
    }
  }
  if (rx < 0) lx = rx = oy = uy = 0;
  *x1 = lx;
  *x2 = rx;
  *y1 = oy;
  *y2 = uy;
}

void WandleRgbInYcc44(const uint8_t* rgb, uint8_t* y, uint8_t* cb, uint8_t* cr, int breite, int hoehe, int bias) {
  BaueFarbTabellen();
  const Farbtabellen& t = AnimFarben;
  // The luminance has to be ready first, as the block loop takes its weights from it. Columns and
  // rows beyond the last whole block get no chroma.
  Luminanz(t, rgb, y, breite * hoehe);
  for (int by = 0; by + 4 <= hoehe; by += 4) {
    for (int bx = 0; bx + 4 <= breite; bx += 4) {
      int64_t summeCb = 0, summeCr = 0, gewichte = 0, plainCb = 0, plainCr = 0;
      for (int j = 0; j < 16; ++j) {
        const int i = (by + j / 4) * breite + bx + j % 4;
        const uint8_t* p = rgb + 3 * i;
        const int vcb = PixelCb(t, p);
        const int vcr = PixelCr(t, p);
        const int g = y[i] + bias;
        summeCb += int64_t(g) * vcb;
        summeCr += int64_t(g) * vcr;
        gewichte += g;
        plainCb += vcb;
        plainCr += vcr;
      }
      const int k = (by / 4) * (breite / 4) + bx / 4;
      // Bright pixels count more: eight of luminance 200 with Cb 100 and eight of 50 with Cb 160
      // give 112 at bias 0, where a plain average gives 130. A black block at bias 0 has no weight
      // and would divide by zero.
      cb[k] = Klemme(int(gewichte > 0 ? summeCb / gewichte : plainCb / 16));
      cr[k] = Klemme(int(gewichte > 0 ? summeCr / gewichte : plainCr / 16));
    }
  }
}

void WandleRgbInYcc22(const uint8_t* rgb, uint8_t* y, uint8_t* cb, uint8_t* cr, int breite, int hoehe) {
  BaueFarbTabellen();
  const Farbtabellen& t = AnimFarben;
  Luminanz(t, rgb, y, breite * hoehe);
  for (int by = 0; by + 2 <= hoehe; by += 2) {
    for (int bx = 0; bx + 2 <= breite; bx += 2) {
      int summeCb = 0, summeCr = 0;
      for (int j = 0; j < 4; ++j) {
        const uint8_t* p = rgb + 3 * ((by + j / 2) * breite + bx + j % 2);
        summeCb += PixelCb(t, p);
        summeCr += PixelCr(t, p);
      }
      const int k = (by / 2) * (breite / 2) + bx / 2;
      cb[k] = Klemme(summeCb / 4);
      cr[k] = Klemme(summeCr / 4);
    }
  }
}

void WandleYccInRgb44(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* rgb, int breite, int hoehe) {
  YccZuTripeln(y, cb, cr, rgb, breite, hoehe, 4, false);
}

void WandleYccInRgb22(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* rgb, int breite, int hoehe) {
  YccZuTripeln(y, cb, cr, rgb, breite, hoehe, 2, false);
}

void WandleYccInBgr44(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint8_t* bgr, int breite, int hoehe) {
  YccZuTripeln(y, cb, cr, bgr, breite, hoehe, 4, true);
}

uint32_t AnimPruefsumme(const uint8_t* daten, uint32_t anzahl) {
  uint32_t summe = 0;
  // The sum wraps at 32 bits, and from a shift of 25 on a byte's upper bits can fall out. Bytes 1,
  // 1, 1 give 1 + 2 + 4 = 7.
  for (uint32_t i = 0; i < anzahl; ++i) summe += uint32_t(daten[i]) << (i % 32);
  return summe;
}
