/*
 * Builds an animation file by appending chunks to the bytes of an AnimSchreiber. Each writer fills
 * a header and a payload, and AnimChunk frames them and sets both length fields. For a picture,
 * the RGB data becomes a luminance plane and two chroma planes with one sample per 4 x 4 pixels,
 * coded against the planes kept in the AnimSchreiber. These are then moved on to the decoded
 * result, rounding included, so that errors do not pile up from frame to frame. Frames must
 * therefore be written in playing order.
 */
#include "tools/formats/animation.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "video/kodierung.h"

namespace {

void Haenge(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }

std::vector<uint8_t> BildKopf(int breite, int hoehe, int codec, int bits) {
  std::vector<uint8_t> k = AnimKopf(46);
  SetzeKopf16(k, 8, uint16_t(breite));
  SetzeKopf16(k, 10, uint16_t(hoehe));
  k[12] = uint8_t(codec);
  k[45] = uint8_t(bits);
  // Position 26 is the left edge of the changed rectangle; Rechteck replaces the value for codec
  // 3, the other codecs keep it.
  SetzeKopf16(k, 26, 0xFFFF);
  return k;
}

// Luminance differences towards the target in steps the delta code can
// carry, applied to the planes as the player will apply them.
std::vector<uint8_t> Annaeherung(std::vector<uint8_t>& ebene, const std::vector<uint8_t>& ziel, int schritt) {
  std::vector<uint8_t> d(ebene.size());
  for (size_t i = 0; i < ebene.size(); ++i) {
    const int alt = ebene[i];
    // Half a step is added in the direction of the difference because the division cuts towards
    // zero; this rounds to the nearest step. With step 8, from 100 towards 107 gives (7 + 4) / 8 =
    // 1 and so 108, towards 95 gives -1 and so 92.
    int q = (int(ziel[i]) - alt + (ziel[i] >= alt ? schritt / 2 : -schritt / 2)) / schritt;
    // Keeps the new value within 0 to 255 so that the byte cannot wrap: 250 with step 8 has no
    // step left upwards and stays 250 even for target 255.
    q = std::clamp(q, -(alt / schritt), (255 - alt) / schritt);
    ebene[i] = uint8_t(alt + q * schritt);
    // A negative difference is stored modulo 256, -8 as 248.
    d[i] = uint8_t(q * schritt);
  }
  return d;
}

std::vector<uint8_t> Lumacode(const std::vector<uint8_t>& d, int bits) {
  std::vector<uint8_t> code(d.size() * 2 + 64);
  const int32_t n = int32_t(d.size());
  const int32_t g = int32_t(code.size());
  const int32_t laenge = bits == 6 ? KodiereDelta6(d.data(), code.data(), n, g) : KodiereDelta5(d.data(), code.data(), n, g);
  // A negative result must not turn into a huge size; the code is then empty.
  code.resize(size_t(std::max(laenge, 0)));
  return code;
}

// The chroma data of a plane: its run code when that is smaller, else raw.
std::vector<uint8_t> Farbdaten(std::vector<uint8_t>& ebene, const std::vector<uint8_t>& ziel) {
  std::vector<uint8_t> d(ebene.size()), code(ebene.size() * 2 + 8);
  // The differences need the old plane, so they are taken before it is replaced by the target;
  // they wrap modulo 256.
  for (size_t i = 0; i < ebene.size(); ++i) d[i] = uint8_t(ziel[i] - ebene[i]);
  ebene = ziel;
  const int32_t laenge = KodiereLauflaenge(d.data(), code.data(), int32_t(d.size()), int32_t(code.size()));
  // A code just as long as the plane is dropped for the raw samples. A stored size below the
  // plane's size thus means run code, the full size raw data.
  if (laenge >= 0 && size_t(laenge) < ebene.size()) {
    code.resize(size_t(laenge));
    return code;
  }
  return ziel;
}

std::vector<uint8_t> Blockcodes(std::vector<uint8_t>& ebene, int breite, int hoehe, int dx, int dy) {
  // Blocks are copied from an untouched copy, since a source block may overlap blocks already
  // overwritten in this pass.
  const std::vector<uint8_t> alt = ebene;
  const int bloecke = (breite / 8) * (hoehe / 8);
  // Each block takes 19 bits, rounded up to whole bytes at the end: 320 x 200 has 1000 blocks,
  // 19000 bits, 2375 bytes.
  std::vector<uint8_t> codes((size_t(bloecke) * 19 + 7) / 8);
  uint32_t stelle = 0;
  for (int by = 0; by + 8 <= hoehe; by += 8) {
    for (int bx = 0; bx + 8 <= breite; bx += 8) {
      // The source block is kept inside the picture, so at the left edge with dx = 4 the block at
      // 0 copies itself. The column takes the low 10 bits and the row the 9 above: block 16, 8
      // with dx = 4 and dy = 0 has source 12, 8 and code 8 * 1024 + 12 = 8204.
      const int qx = std::clamp(bx - dx, 0, breite - 8), qy = std::clamp(by - dy, 0, hoehe - 8);
      stelle = SchreibeBits(codes.data(), stelle, 19, uint32_t(qy) << 10 | uint32_t(qx));
      for (int r = 0; r < 8; ++r) {
        std::memcpy(&ebene[size_t(by + r) * breite + bx], &alt[size_t(qy + r) * breite + qx], 8);
      }
    }
  }
  return codes;
}

// The changed rectangle of a frame, on the 4 x 4 grid.
void Rechteck(std::vector<uint8_t>& kopf, const std::vector<uint8_t>& d, const AnimSchreiber& a,
              const std::vector<uint8_t>& cb, const std::vector<uint8_t>& cr) {
  const int breite = a.breite, hoehe = a.hoehe;
  std::vector<uint8_t> geaendert = d;
  for (size_t k = 0; k < cb.size(); ++k) {
    // a.cb and a.cr must still hold the previous frame here. One marked pixel per changed sample
    // is enough, as the rectangle is widened to whole 4 x 4 fields below: at width 320, sample 85
    // marks pixel 20, 4.
    if (a.cb[k] == cb[k] && a.cr[k] == cr[k]) continue;
    const int bx = int(k) % (breite / 4), by = int(k) / (breite / 4);
    geaendert[size_t(by * 4) * breite + bx * 4] = 1;
  }
  int x1, x2, y1, y2;
  SucheAenderungsRechteck(geaendert.data(), breite, hoehe, 0, &x1, &x2, &y1, &y2);
  // Left and top go down to a multiple of 4, right and bottom up to the last pixel of their field,
  // at most the picture's edge: columns 5 to 9 become 4 to 11.
  SetzeKopf16(kopf, 26, uint16_t(x1 & ~3));
  SetzeKopf16(kopf, 28, uint16_t(y1 & ~3));
  SetzeKopf16(kopf, 30, uint16_t(std::min(x2 | 3, breite - 1)));
  SetzeKopf16(kopf, 32, uint16_t(std::min(y2 | 3, hoehe - 1)));
}

std::vector<uint8_t> Schluesselbild(AnimSchreiber& a, const std::vector<uint8_t>& y, uint32_t& ygr) {
  const int b = a.bits;
  std::vector<uint8_t> daten((a.y.size() * size_t(b) + 7) / 8);
  uint32_t stelle = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    const uint32_t v = y[i] >> (8 - b);
    stelle = SchreibeBits(daten.data(), stelle, b, v);
    // The plane keeps what the stored bits can give back, not the source value: with 5 bits 203 is
    // stored as 25 and held as 200, from where the next difference starts.
    a.y[i] = uint8_t(v << (8 - b));
  }
  ygr = uint32_t(daten.size());
  return daten;
}

}  // namespace

std::vector<uint8_t> AnimKopf(size_t n) {
  std::vector<uint8_t> k(n);
  SetzeKopf32(k, 4, uint32_t(n));
  return k;
}

void SetzeKopf16(std::vector<uint8_t>& kopf, size_t stelle, uint16_t wert) {
  kopf[stelle] = uint8_t(wert);
  kopf[stelle + 1] = uint8_t(wert >> 8);
}

void SetzeKopf32(std::vector<uint8_t>& kopf, size_t stelle, uint32_t wert) {
  SetzeKopf16(kopf, stelle, uint16_t(wert));
  SetzeKopf16(kopf, stelle + 2, uint16_t(wert >> 16));
}

std::vector<uint8_t> AnimChunk(const char (&id)[5], std::vector<uint8_t> kopf, const std::vector<uint8_t>& nutz) {
  // The header's length counts its own 8 framing bytes, while the chunk's length below leaves out
  // the 8 bytes of id and length. A palette chunk has header length 12 and chunk length 12 + 768 +
  // 32768 = 33548.
  SetzeKopf32(kopf, 4, uint32_t(kopf.size()));
  std::vector<uint8_t> c(8 + kopf.size() + nutz.size());
  std::copy(id, id + 4, c.begin());
  SetzeKopf32(c, 4, uint32_t(kopf.size() + nutz.size()));
  std::copy(kopf.begin(), kopf.end(), c.begin() + 8);
  std::copy(nutz.begin(), nutz.end(), c.begin() + 8 + long(kopf.size()));
  return c;
}

std::vector<uint8_t> FarbLookup(const std::array<uint8_t, 768>& palette) {
  std::vector<uint8_t> lookup(32768);
  for (int c = 0; c < 32768; ++c) {
    const int f[3] = {(c >> 10) & 31, (c >> 5) & 31, c & 31};  // red, green, blue in 5 bits
    int best = 0, bestAbstand = 1000;
    for (int i = 0; i < 256; ++i) {
      int abstand = 0;
      // Repeating the top bit widens 5 bits to 6 so that both ends meet: 31 becomes 63, 16 becomes
      // 33, 0 stays 0. On equal distance the lower palette index wins.
      for (int k = 0; k < 3; ++k) abstand += std::abs(palette[size_t(3 * i + k)] - (f[k] << 1 | f[k] >> 4));
      if (abstand < bestAbstand) {
        bestAbstand = abstand;
        best = i;
      }
    }
    lookup[size_t(c)] = uint8_t(best);
  }
  return lookup;
}

void SchreibeAnimKopf(AnimSchreiber& a, int32_t bilder, int32_t rate, int32_t samplesProBild) {
  std::vector<uint8_t> k = AnimKopf(64);
  // The frame count goes into two fields and comes from the caller, who must know it before the
  // first frame is written; a.bilder is not consulted.
  SetzeKopf32(k, 12, uint32_t(bilder));
  SetzeKopf32(k, 16, uint32_t(bilder));
  SetzeKopf32(k, 51, uint32_t(samplesProBild));
  SetzeKopf32(k, 56, uint32_t(rate));
  Haenge(a.bytes, AnimChunk("AN15", k, {}));
}

void SchreibeAnimPalette(AnimSchreiber& a, const std::array<uint8_t, 768>& palette,
                         const std::vector<uint8_t>& lookup) {
  std::vector<uint8_t> nutz(palette.begin(), palette.end());
  Haenge(nutz, lookup);
  Haenge(a.bytes, AnimChunk("PALT", AnimKopf(12), nutz));
}

void SchreibeAnimTon(AnimSchreiber& a, uint16_t rate, uint8_t kanaele, uint8_t bits, const std::vector<uint8_t>& pcm) {
  std::vector<uint8_t> k = AnimKopf(15);
  SetzeKopf16(k, 8, rate);
  k[11] = kanaele;
  k[12] = bits;
  Haenge(a.bytes, AnimChunk("SAMP", k, pcm));
}

void SchreibeAnimBild(AnimSchreiber& a, const std::vector<uint8_t>& rgb, int breite, int hoehe, int codec, int dx,
                      int dy) {
  const size_t n = size_t(breite) * size_t(hoehe);
  std::vector<uint8_t> y(n), cb(n / 16), cr(n / 16);
  WandleRgbInYcc44(rgb.data(), y.data(), cb.data(), cr.data(), breite, hoehe, 16);
  // A new picture size starts from planes of zeros, so a difference frame right after it is coded
  // against zeros.
  if (a.breite != breite || a.hoehe != hoehe) {
    a.breite = breite;
    a.hoehe = hoehe;
    a.y.assign(n, 0);
    a.cb.assign(n / 16, 0);
    a.cr.assign(n / 16, 0);
  }
  std::vector<uint8_t> kopf = BildKopf(breite, hoehe, codec, a.bits);
  std::vector<uint8_t> nutz;
  uint32_t ygr = 0;
  if (codec == 2) {
    nutz = Schluesselbild(a, y, ygr);
    a.cb = cb;
    a.cr = cr;
    Haenge(nutz, cb);
    Haenge(nutz, cr);
    SetzeKopf32(kopf, 18, uint32_t(cb.size()));
    SetzeKopf32(kopf, 22, uint32_t(cr.size()));
  } else {
    if (codec == 4) {
      // Moves a.y first, so the luminance differences below only correct what the copy leaves
      // over. The chroma planes are not moved, and their differences count from the unshifted
      // previous frame.
      nutz = Blockcodes(a.y, breite, hoehe, dx, dy);
      SetzeKopf32(kopf, 37, uint32_t(nutz.size()));
    }
    const std::vector<uint8_t> d = Annaeherung(a.y, y, a.bits == 6 ? 4 : 8);
    const std::vector<uint8_t> luma = Lumacode(d, a.bits);
    ygr = uint32_t(luma.size());
    Haenge(nutz, luma);
    // Must run before Farbdaten, which replaces the old chroma planes that Rechteck compares with.
    if (codec == 3) Rechteck(kopf, d, a, cb, cr);
    const std::vector<uint8_t> fcb = Farbdaten(a.cb, cb), fcr = Farbdaten(a.cr, cr);
    Haenge(nutz, fcb);
    Haenge(nutz, fcr);
    SetzeKopf32(kopf, 18, uint32_t(fcb.size()));
    SetzeKopf32(kopf, 22, uint32_t(fcr.size()));
  }
  // For codec 4 this is the size of the luminance code alone; the block codes before it have their
  // own size at 37.
  SetzeKopf32(kopf, 14, ygr);
  Haenge(a.bytes, AnimChunk("BILD", kopf, nutz));
  ++a.bilder;
}

void SchreibeFremdBild(AnimSchreiber& a, int breite, int hoehe, const std::vector<uint8_t>& daten) {
  // The kept planes stay as they were, so a following difference frame would be coded against the
  // last frame from SchreibeAnimBild.
  std::vector<uint8_t> kopf = BildKopf(breite, hoehe, 16, 0);
  SetzeKopf32(kopf, 14, uint32_t(daten.size()));
  Haenge(a.bytes, AnimChunk("BILD", kopf, daten));
  ++a.bilder;
}

void SchreibeAnimEnde(AnimSchreiber& a) { Haenge(a.bytes, AnimChunk("ENDE", AnimKopf(8), {})); }
