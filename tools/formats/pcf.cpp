// Reader of X11 bitmap fonts (PCF, plain or gzip-compressed), turned into the
// engine's font source in Latin-1 order.
#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <map>

#include "tools/formats/grafik.h"

namespace {

enum : uint32_t {
  kAccelerators = 1u << 1,
  kMetrics = 1u << 2,
  kBitmaps = 1u << 3,
  kEncodings = 1u << 5,
  kBdfAccelerators = 1u << 8,
};
constexpr uint32_t kKompakteMetrik = 0x100;

// Ink box of a glyph around its origin, in pixels: rechts - links wide and ueber + unter high,
// with ueber counted up from the baseline and unter down.
struct Metrik {
  int links = 0, rechts = 0, vorschub = 0, ueber = 0, unter = 0;
};

// A table of the file: reads in the table's own byte order.
struct Leser {
  const std::vector<uint8_t>* d = nullptr;
  size_t pos = 0, ende = 0;
  uint32_t format = 0;
  bool ok = true;
  // A read past ende gives 0, leaves pos where it is and clears ok for good, so callers may read a
  // whole run of fields and test ok once. immerLe is for the format word, which is little-endian
  // in every table.
  uint32_t Zahl(int bytes, bool immerLe = false) {
    if (pos + size_t(bytes) > ende) {
      ok = false;
      return 0;
    }
    bool be = !immerLe && (format & 4);
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      uint32_t b = (*d)[pos + size_t(i)];
      v |= be ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
    }
    pos += size_t(bytes);
    return v;
  }
};

// gzopen also reads a file that is not compressed, byte for byte. gzread gives 0 at the end and a
// negative number on an error, hence the last test.
bool LiesDatei(const std::string& pfad, std::vector<uint8_t>& d) {
  gzFile f = gzopen(pfad.c_str(), "rb");
  if (!f) return false;
  uint8_t puffer[65536];
  int n;
  while ((n = gzread(f, puffer, sizeof puffer)) > 0) d.insert(d.end(), puffer, puffer + n);
  gzclose(f);
  return n == 0;
}

bool Tabelle(const std::vector<uint8_t>& d, const std::map<uint32_t, std::pair<uint32_t, uint32_t>>& toc,
             uint32_t typ, Leser& l) {
  auto it = toc.find(typ);
  if (it == toc.end() || size_t(it->second.first) + it->second.second > d.size()) return false;
  l = Leser{&d, it->second.first, size_t(it->second.first) + it->second.second, 0, true};
  l.format = l.Zahl(4, true);
  return l.ok;
}

std::vector<Metrik> LiesMetriken(Leser& l) {
  std::vector<Metrik> m;
  bool kompakt = l.format & kKompakteMetrik;
  uint32_t n = l.Zahl(kompakt ? 2 : 4);
  for (uint32_t i = 0; i < n && l.ok; ++i) {
    Metrik g;
    // Compact values are bytes with 80h added, so 83h means 3 and 7Eh means -2; the wide ones are
    // signed 16-bit numbers.
    for (int* f : {&g.links, &g.rechts, &g.vorschub, &g.ueber, &g.unter})
      *f = kompakt ? int(l.Zahl(1)) - 0x80 : int16_t(l.Zahl(2));
    if (!kompakt) l.Zahl(2);  // attributes
    m.push_back(g);
  }
  return m;
}

// One glyph's ink as 0/1 pixels of (right - left) x (ascent + descent).
std::vector<uint8_t> GlyphPixel(const std::vector<uint8_t>& d, size_t start, uint32_t format,
                                const Metrik& m, bool& ok) {
  int breite = m.rechts - m.links, hoehe = m.ueber + m.unter;
  std::vector<uint8_t> px(size_t(std::max(breite, 0)) * std::max(hoehe, 0));
  size_t pad = size_t(1) << (format & 3);
  // Rows are padded to 1, 2, 4 or 8 bytes: 10 columns need 2 bytes, and with pad 4 the row takes
  // 4.
  size_t zeile = ((size_t(std::max(breite, 0)) + 7) / 8 + pad - 1) / pad * pad;
  bool msbZuerst = format & 8;
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x) {
      size_t b = start + size_t(y) * zeile + size_t(x) / 8;
      if (b >= d.size()) {
        ok = false;
        return px;
      }
      int bit = msbZuerst ? 7 - x % 8 : x % 8;
      px[size_t(y) * breite + x] = (d[b] >> bit) & 1;
    }
  return px;
}

}  // namespace

bool LiesPcfFont(const std::string& pfad, bool fest, FontQuelle& font, std::string& fehler) {
  std::vector<uint8_t> d;
  if (!LiesDatei(pfad, d) || d.size() < 8 || d[0] != 1 || d[1] != 'f' || d[2] != 'c' || d[3] != 'p') {
    fehler = "not a PCF font: " + pfad;
    return false;
  }
  // Format 0 makes this reader little-endian, the order of the table list.
  Leser kopf{&d, 4, d.size(), 0, true};
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> toc;
  for (uint32_t i = 0, n = kopf.Zahl(4); i < n && kopf.ok; ++i) {
    uint32_t typ = kopf.Zahl(4);
    kopf.Zahl(4);
    uint32_t groesse = kopf.Zahl(4), lage = kopf.Zahl(4);
    toc[typ] = {lage, groesse};
  }
  Leser acc, met, bmp, enc;
  if (!(Tabelle(d, toc, kBdfAccelerators, acc) || Tabelle(d, toc, kAccelerators, acc)) ||
      !Tabelle(d, toc, kMetrics, met) || !Tabelle(d, toc, kBitmaps, bmp) ||
      !Tabelle(d, toc, kEncodings, enc)) {
    fehler = "PCF tables missing: " + pfad;
    return false;
  }
  acc.pos += 8;
  int ueber = int(acc.Zahl(4)), unter = int(acc.Zahl(4));
  std::vector<Metrik> metriken = LiesMetriken(met);
  uint32_t glyphen = bmp.Zahl(4);
  std::vector<uint32_t> lagen(glyphen);
  for (auto& l : lagen) l = bmp.Zahl(4);
  // Four bitmap sizes, one for each padding, stand before the bits; GlyphPixel works out the row
  // length itself.
  bmp.pos += 16;
  size_t daten = bmp.pos;
  int min2 = int(enc.Zahl(2)), max2 = int(enc.Zahl(2)), min1 = int(enc.Zahl(2)), max1 = int(enc.Zahl(2));
  int ersatz = int(enc.Zahl(2));
  std::vector<uint16_t> index(size_t(std::max(max2 - min2 + 1, 0)) * std::max(max1 - min1 + 1, 0));
  for (auto& i : index) i = uint16_t(enc.Zahl(2));
  // Failed reads have only left zeros so far, so this test must come before metriken and index are
  // used. With min1 = 0 the first row of index holds the one-byte codes, and every glyph number
  // below glyphen has its metrics.
  if (!acc.ok || !met.ok || !bmp.ok || !enc.ok || min1 != 0 || metriken.size() < glyphen) {
    fehler = "PCF font not in a one-byte encoding: " + pfad;
    return false;
  }
  auto glyphVon = [&](int code) -> int {
    if (code < min2 || code > max2) return -1;
    uint16_t i = index[size_t(code - min2)];
    return i == 0xFFFF || i >= glyphen ? -1 : int(i);
  };
  int breitester = 0;
  for (const Metrik& m : metriken) breitester = std::max(breitester, m.vorschub);
  font = FontQuelle{};
  font.hoehe = ueber + unter;
  font.festerVorschub = fest;
  font.vorschub = breitester;
  bool ok = true;
  // The counter must be an int: letztes is FFh, and a uint8_t would wrap to 0 and never end the
  // loop.
  for (int code = font.erstes; code <= font.letztes; ++code) {
    int g = glyphVon(code);
    if (g < 0) g = glyphVon(ersatz);
    if (g < 0) g = glyphVon(' ');
    Glyphe gl;
    if (g >= 0) {
      const Metrik& m = metriken[size_t(g)];
      std::vector<uint8_t> ink = GlyphPixel(d, daten + lagen[size_t(g)], bmp.format, m, ok);
      int inkB = m.rechts - m.links;
      gl.versatz = fest ? 0 : m.links;
      gl.vorschub = m.vorschub;
      // With a widest advance of 8, a glyph with links 1 and 5 ink columns becomes an 8-wide cell
      // with ink in columns 1..5 if fest is set; otherwise it stays 5 wide with versatz 1.
      gl.breite = fest ? breitester : std::max(inkB, 0);
      int spalte0 = fest ? m.links : 0;
      gl.pixel.assign(size_t(gl.breite) * font.hoehe, 0);
      for (int y = 0; y < m.ueber + m.unter; ++y) {
        // Baselines are lined up: with a font ascent of 10, a glyph rising 7 starts in row 3. Ink
        // outside the box is dropped.
        int zeile = ueber - m.ueber + y;
        if (zeile < 0 || zeile >= font.hoehe) continue;
        for (int x = 0; x < inkB; ++x) {
          int spalte = spalte0 + x;
          if (spalte >= 0 && spalte < gl.breite && ink[size_t(y) * inkB + x])
            gl.pixel[size_t(zeile) * gl.breite + spalte] = 1;
        }
      }
    }
    // A code without any glyph still adds an empty one, as FontdateiBytes finds glyphs by code -
    // erstes.
    font.glyphen.push_back(std::move(gl));
  }
  if (!ok) fehler = "PCF bitmap data cut short: " + pfad;
  return ok;
}
