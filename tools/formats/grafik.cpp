/*
 * Builds picture, brush-set and font files in memory, each returned as one vector that
 * SchreibeDateiBytes can put on disk. Both brush writers make one body per brush and hand the
 * bodies, with their format's head, to Satz, which sets the offset table between them. Brush
 * fields are little-endian, the fields of the font record big-endian. Sizes and counts in the
 * sources are taken as given, so pixel vectors must be at least that long. LiesBmp goes the other
 * way, from a BMP file to pixels.
 */
#include "tools/formats/grafik.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/graphics/brush.h"
#include "basis/bytefolge.h"
#include "engine/platform/lzss.h"

namespace {

constexpr int kBildKopf = 16;
// Header bytes 4..7: distinct and not blank, so the LZSS stream of a
// compressed picture starts with eight literals (flag byte FFh).
constexpr uint8_t kBildKennung[12] = {'T', 'A', 'R', 'Q', 1, 0, 0, 0, 0, 0, 0, 0};

void HaengeLe32An(std::vector<uint8_t>& v, uint32_t wert) {
  uint8_t b[4];
  SchreibeLe32(b, wert);
  v.insert(v.end(), b, b + 4);
}

// A set of `anzahl` brush bodies behind `kopf`: the offset table holds the
// start of brush k (k >= 1) from the table's end in entry k - 1 and the end
// of the last brush in the last entry.
std::vector<uint8_t> Satz(std::vector<uint8_t> kopf, const std::vector<std::vector<uint8_t>>& teile) {
  // Bodies of 10 and 20 bytes give the entries 10 and 30: brush 0 starts at the table's end, brush
  // 1 ten bytes on, and 30 closes the last one.
  uint32_t lage = 0;
  for (const auto& teil : teile) {
    lage += uint32_t(teil.size());
    HaengeLe32An(kopf, lage);
  }
  for (const auto& teil : teile) kopf.insert(kopf.end(), teil.begin(), teil.end());
  return kopf;
}

}  // namespace

std::vector<uint8_t> BilddateiBytes(const Bild& bild) {
  std::vector<uint8_t> d(kBildKopf);
  std::memcpy(d.data(), "PITZ", 4);
  std::memcpy(d.data() + 4, kBildKennung, sizeof kBildKennung);
  // No width or height goes into the file, so pixel must already have the size its reader expects;
  // it starts at byte 16 + 768 = 784.
  d.insert(d.end(), bild.palette.begin(), bild.palette.end());
  d.insert(d.end(), bild.pixel.begin(), bild.pixel.end());
  return d;
}

std::vector<uint8_t> KomprimierteBilddateiBytes(const Bild& bild) {
  std::vector<uint8_t> plain = BilddateiBytes(bild);
  return LzssKodiereDaten(plain.data(), plain.size());
}

std::vector<uint8_t> PlainBrushsatzBytes(const std::vector<PlainBrush>& brushes) {
  std::vector<std::vector<uint8_t>> teile;
  for (const PlainBrush& b : brushes) {
    std::vector<uint8_t> t(9);
    SchreibeLe16(t.data(), uint16_t(b.x));
    SchreibeLe16(t.data() + 2, uint16_t(b.y));
    // Bit 15 of the width carries the opaque flag, which limits widths to 32767: an opaque brush
    // 320 wide stores 8140h.
    SchreibeLe16(t.data() + 4, uint16_t(b.breite | (b.deckend ? 0x8000 : 0)));
    SchreibeLe16(t.data() + 6, uint16_t(b.hoehe));
    t[8] = b.schluessel;
    t.insert(t.end(), b.pixel.begin(), b.pixel.begin() + b.breite * b.hoehe);
    teile.push_back(std::move(t));
  }
  std::vector<uint8_t> kopf;
  HaengeLe32An(kopf, uint32_t(brushes.size()));
  return Satz(kopf, teile);
}

std::vector<uint8_t> RlesBrushsatzBytes(const std::vector<RlesQuelle>& quellen) {
  constexpr size_t kEinzelKopf = 14;  // "RLES" "V0.9", count, one table entry
  std::vector<std::vector<uint8_t>> teile;
  for (const RlesQuelle& q : quellen) {
    std::vector<uint8_t> einzeln;
    EncodeRles(q.bild, einzeln, q.bildBreite, q.bildHoehe, q.links, q.oben, q.rechts, q.unten);
    // EncodeRles writes a complete one-brush file; its head and table are cut off, since Satz
    // makes one table for the whole set.
    teile.emplace_back(einzeln.begin() + kEinzelKopf, einzeln.end());
  }
  std::vector<uint8_t> kopf(10);
  std::memcpy(kopf.data(), "RLESV0.9", 8);
  SchreibeLe16(kopf.data() + 8, uint16_t(quellen.size()));
  return Satz(kopf, teile);
}

std::vector<uint8_t> FontdateiBytes(const FontQuelle& f) {
  // Record layout: header of 52 bytes, location table, advance and
  // left-offset tables, bit image. A position P stands for record offset P - 58.
  constexpr uint32_t kPos = 58;
  const int anzahl = f.letztes - f.erstes + 1;
  std::vector<uint32_t> bitLage(anzahl);
  uint32_t bits = 0;
  for (int g = 0; g < anzahl; ++g) {
    int breite = std::min(f.glyphen[g].breite, 32);
    // At bit 20 a glyph 30 wide would need 4 + 30 = 34 bits from its byte's start, so it moves to
    // bit 24; up to 25 columns fit at any bit.
    if (bits % 8 + breite > 32) bits = (bits + 7) & ~7u;  // keep each glyph in one 32-bit read
    bitLage[g] = bits;
    bits += uint32_t(breite);
  }
  const int bytesProZeile = int((bits + 7) / 8);
  // With the 224 codes 20h..FFh the tables start at 52, 948 and 1396 and the image at 1844; a
  // fixed advance drops the last two tables and puts the image at 948.
  const uint32_t ort = 52, vorschub = ort + 4 * anzahl, versatz = vorschub + 2 * anzahl;
  const uint32_t bildLage = f.festerVorschub ? vorschub : versatz + 2 * anzahl;
  std::vector<uint8_t> r(bildLage + size_t(bytesProZeile) * f.hoehe);
  SchreibeBe16(&r[20], uint16_t(f.hoehe));
  SchreibeBe16(&r[24], uint16_t(f.vorschub));
  r[32] = f.erstes;
  r[33] = f.letztes;
  SchreibeBe32(&r[34], bildLage + kPos);
  SchreibeBe16(&r[38], uint16_t(bytesProZeile));
  SchreibeBe32(&r[40], ort + kPos);
  SchreibeBe32(&r[44], f.festerVorschub ? 0 : vorschub + kPos);
  SchreibeBe32(&r[48], f.festerVorschub ? 0 : versatz + kPos);
  for (int g = 0; g < anzahl; ++g) {
    const Glyphe& gl = f.glyphen[g];
    int breite = std::min(gl.breite, 32);
    SchreibeBe16(&r[ort + 4 * g], uint16_t(bitLage[g]));
    SchreibeBe16(&r[ort + 4 * g + 2], uint16_t(breite));
    if (!f.festerVorschub) {
      // The advance is stored without the left offset, so the two entries add up to it: advance 8
      // with offset 1 gives 7. A negative rest becomes 0.
      SchreibeBe16(&r[vorschub + 2 * g], uint16_t(std::max(gl.vorschub - gl.versatz, 0)));
      SchreibeBe16(&r[versatz + 2 * g], uint16_t(int16_t(gl.versatz)));
    }
    for (int y = 0; y < f.hoehe; ++y)
      for (int x = 0; x < breite; ++x)
        if (gl.pixel[size_t(y) * gl.breite + x]) {
          uint32_t bit = bitLage[g] + uint32_t(x);
          r[bildLage + size_t(y) * bytesProZeile + bit / 8] |= uint8_t(0x80 >> (bit % 8));
        }
  }
  std::vector<uint8_t> datei(90);
  std::memcpy(datei.data(), "TARQFONT", 8);
  datei.insert(datei.end(), r.begin(), r.end());
  return datei;
}

bool LiesBmp(const std::string& pfad, BmpBild& bild, std::string& fehler) {
  std::ifstream ein(pfad, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(ein)), std::istreambuf_iterator<char>());
  // 1078 is 14 + 40 bytes of headers plus 256 colours of 4 bytes; the check also catches a file
  // that did not open and covers the fixed offsets read below.
  if (d.size() < 1078 || d[0] != 'B' || d[1] != 'M') {
    fehler = "not an 8-bit BMP: " + pfad;
    return false;
  }
  bild.breite = int(LiesLe32(&d[18]));
  bild.hoehe = int(LiesLe32(&d[22]));
  uint32_t start = LiesLe32(&d[10]);
  // BMP rows are padded to four bytes: 321 pixels take 324.
  size_t stride = (size_t(bild.breite) + 3) & ~size_t(3);
  // A negative height, which marks a top-down BMP, is refused too, as the copy below counts rows
  // from the bottom.
  if (LiesLe16(&d[28]) != 8 || LiesLe32(&d[30]) != 0 || bild.breite <= 0 || bild.hoehe <= 0 ||
      start < 1078 || start + stride * bild.hoehe > d.size()) {
    fehler = "unexpected BMP layout: " + pfad;
    return false;
  }
  std::copy(d.begin() + 54, d.begin() + 1078, bild.farben.begin());
  bild.pixel.resize(size_t(bild.breite) * bild.hoehe);
  for (int y = 0; y < bild.hoehe; ++y) {
    const uint8_t* zeile = &d[start + stride * (bild.hoehe - 1 - y)];
    std::copy(zeile, zeile + bild.breite, bild.pixel.begin() + size_t(y) * bild.breite);
  }
  return true;
}

bool SchreibeDateiBytes(const std::string& pfad, const std::vector<uint8_t>& bytes) {
  std::ofstream aus(pfad, std::ios::binary);
  aus.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(aus);
}
