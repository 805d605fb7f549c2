#include "engine/graphics/blocktransfer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

namespace {

struct Rechteck {
  int x0, y0, x1, y1;  // right and bottom exclusive
};

// A clipped rectangle and how far its source starts inside the original.
struct Ausschnitt {
  int x, y, w, h, sx, sy;
  bool leer() const { return w <= 0 || h <= 0; }
};

int S16(int v) { return static_cast<int16_t>(v); }

const BildschirmmasseDaten& M() { return Bildschirmmasse; }

Rechteck Seitengrenzen() { return {0, 0, M().zeilenBreite, M().virtHoehe}; }

// The clip rectangle, never beyond the page.
Rechteck Clipbereich() {
  Rechteck s = Seitengrenzen();
  return {std::max(M().clipLinks, s.x0), std::max(M().clipOben, s.y0), std::min(M().clipRechts, s.x1),
          std::min(M().clipUnten, s.y1)};
}

Ausschnitt Clip(int x, int y, int w, int h, const Rechteck& r) {
  Ausschnitt a{x, y, w, h, 0, 0};
  if (a.y < r.y0) {
    a.sy = r.y0 - a.y;
    a.h -= a.sy;
    a.y = r.y0;
  }
  if (a.x < r.x0) {
    a.sx = r.x0 - a.x;
    a.w -= a.sx;
    a.x = r.x0;
  }
  a.w = std::min(a.w, r.x1 - a.x);
  a.h = std::min(a.h, r.y1 - a.y);
  return a;
}

uint32_t VideoGrenze() {
  return Modulzustand.modus320 ? 0x10000u : static_cast<uint32_t>(host::vram_size());
}

// The window address of an absolute video offset, its bank selected.
uint8_t* Fenster(uint32_t abs) {
  uint16_t bank = static_cast<uint16_t>(abs >> 16);
  if (bank != VesaInfo.aktuelleBank) WaehleBank(bank);
  return host::vga_window() + (abs & 0xFFFF);
}

// Runs f(bytes, first index, count) over n bytes of the target from a page
// offset on, split where the run crosses into another bank.
template <class F>
void Lauf(uint8_t* basis, int64_t seite, int n, F&& f) {
  if (n <= 0 || seite < 0) return;
  if (Zeichenziel.speicher) {
    f(basis + seite, 0, n);
    return;
  }
  uint64_t abs = Zeichenziel.videoOffset + static_cast<uint64_t>(seite);
  uint64_t grenze = VideoGrenze();
  for (int i = 0; i < n && abs + i < grenze;) {
    uint32_t a = static_cast<uint32_t>(abs + i);
    int stueck = static_cast<int>(std::min<uint64_t>({static_cast<uint64_t>(n - i), 0x10000u - (a & 0xFFFF), grenze - a}));
    f(Fenster(a), i, stueck);
    i += stueck;
  }
}

int64_t Offset(int x, int y) { return static_cast<int64_t>(y) * M().zeilenBreite + x; }

template <class F>
void Zeile(uint8_t* basis, int x, int y, int n, F&& f) {
  Lauf(basis, Offset(x, y), n, std::forward<F>(f));
}

void Setze(uint8_t* basis, int x, int y, uint8_t farbe, bool xorModus) {
  Rechteck r = Seitengrenzen();
  if (x < r.x0 || y < r.y0 || x >= r.x1 || y >= r.y1) return;
  Zeile(basis, x, y, 1, [&](uint8_t* z, int, int) { *z = xorModus ? static_cast<uint8_t>(*z ^ farbe) : farbe; });
}

// Bytes a copy reads from or writes to.
struct Bereich {
  const uint8_t* anfang;
  size_t laenge;
};

bool Ueberlappen(const Bereich& a, const Bereich& b) {
  const uintptr_t a0 = reinterpret_cast<uintptr_t>(a.anfang), b0 = reinterpret_cast<uintptr_t>(b.anfang);
  return a0 < b0 + b.laenge && b0 < a0 + a.laenge;
}

// The key copy eight pixels at a time, the key's bytes found by the exact
// zero-byte test: one access for eight, which the sanitizers check once.
// Returns the pixels done (none when source and target overlap).
int KopiereMaskeAchtweise(uint8_t* z, const uint8_t* q, int n, uint8_t schluessel) {
  if (n < 8 || Ueberlappen({z, size_t(n)}, {q, size_t(n)})) return 0;
  constexpr uint64_t kSieben = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t s = 0x0101010101010101ull * schluessel;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t quelle, ziel;
    std::memcpy(&quelle, q + i, 8);
    std::memcpy(&ziel, z + i, 8);
    const uint64_t t = quelle ^ s;
    const uint64_t gleich = ~(((t & kSieben) + kSieben) | t | kSieben);  // 0x80 in each byte equal to the key
    const uint64_t maske = (gleich >> 7) * 0xFF;
    ziel = (quelle & ~maske) | (ziel & maske);
    std::memcpy(z + i, &ziel, 8);
  }
  return i;
}

void KopiereMaske(uint8_t* z, const uint8_t* q, int n, uint8_t schluessel) {
  for (int i = KopiereMaskeAchtweise(z, q, n, schluessel); i < n; ++i) {
    if (q[i] != schluessel) z[i] = q[i];
  }
}

// The column walk: every column gets a vertical run of k or k + 1 pixels.
template <class F>
void Linie(int x1, int y1, int x2, int y2, F&& setze) {
  if (y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int dy = y2 - y1 == 0 ? 1 : y2 - y1;
  int schritt = x1 <= x2 ? 1 : -1;
  int n = std::abs(x2 - x1) + 1;
  uint32_t steigung = static_cast<uint32_t>((static_cast<uint64_t>(dy) << 16) / n);
  uint32_t k = steigung >> 16, f = steigung & 0xFFFF, akku = 0;
  int x = x1, y = y1;
  for (int spalte = 0; spalte < n; ++spalte) {
    setze(x, y);
    for (uint32_t i = 0; i < k; ++i) {
      setze(x, y);
      ++y;
    }
    if (f) {
      akku += f;
      setze(x, y);
      if (akku > 0xFFFF) {
        akku &= 0xFFFF;
        ++y;
      }
    }
    x += schritt;
  }
}

struct Farbwechsel {
  bool an = false;
  uint8_t tief = 0, hoch = 0, plus = 0;
  uint8_t operator()(uint8_t p) const { return an && p >= tief && p <= hoch ? static_cast<uint8_t>(p + plus) : p; }
};

struct Skalierung {
  int schluessel = -1;  // -1: every pixel is written
  bool spiegeln = false;
  bool geclippt = true;
  Farbwechsel farbe;
};

// n target pixels of a scaled row from the 16.16 source position pos on.
// The settings are copied in and the cases made constants: a store to the
// target bytes could alias anything, which would reload them every pixel.
template <bool Spiegeln, bool Umfaerben>
void SkalierteZeile(uint8_t* z, const uint8_t* q, int n, uint64_t pos, uint64_t hs, int sw, int schluessel,
                    Farbwechsel farbe) {
  const int letzte = sw - 1;
  int i = 0;
  if (!Spiegeln && hs == 0x10000) {
    // One to one, in a form the compiler turns into vector code; past the
    // row's end the loop below repeats its last pixel.
    const int start = static_cast<int>(pos >> 16);
    const int bis = std::clamp(sw - start, 0, n);
    if (!Umfaerben && schluessel >= 0) i = KopiereMaskeAchtweise(z, q + start, bis, static_cast<uint8_t>(schluessel));
    for (; i < bis; ++i) {
      const uint8_t p = q[start + i];
      z[i] = p != schluessel ? (Umfaerben ? farbe(p) : p) : z[i];
    }
    pos += static_cast<uint64_t>(bis) * hs;
  }
  for (; i < n; ++i, pos += hs) {
    const int sx = std::min(static_cast<int>(pos >> 16), letzte);
    const uint8_t p = q[Spiegeln ? letzte - sx : sx];
    // Written back unchanged under the key: no branch to mispredict at
    // every edge of a sprite.
    z[i] = p != schluessel ? (Umfaerben ? farbe(p) : p) : z[i];
  }
}

// The bytes of the target's rows from (x, y) on, w wide and h high.
Bereich Zielbereich(const uint8_t* ziel, int x, int y, int w, int h) {
  if (!Zeichenziel.speicher) return {host::vga_window(), 0x10000};
  return {ziel + Offset(x, y), static_cast<size_t>(Offset(x + w, y + h - 1) - Offset(x, y))};
}

// n pixels of a scaled row, every one written, from the 16.16 source
// position pos on; past the row's end its last pixel repeats.
void SkaliereGanzeZeile(uint8_t* z, const uint8_t* q, int n, uint64_t pos, uint64_t hs, int sw, bool spiegeln) {
  const int letzte = sw - 1;
  for (int i = 0; i < n; ++i, pos += hs) {
    const int sx = std::min(static_cast<int>(pos >> 16), letzte);
    z[i] = q[spiegeln ? letzte - sx : sx];
  }
}

// A plain copy (no key, no recolouring, not mirrored) scales a source row
// once into a buffer and copies that to every target row showing it: zoomed
// in, rows repeat. One to one it copies the source row itself.
template <class Zeilen>
void SkaliertGlatt(Zeilen&& zeile, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h, uint64_t hs,
                   uint64_t vs, uint64_t ersteSpalte, uint64_t zeilePos) {
  static std::vector<uint8_t> puffer;
  const int start = static_cast<int>(ersteSpalte >> 16);
  const bool direkt = hs == 0x10000 && start + w <= sw;
  int gepuffert = -1;
  for (int ty = 0; ty < h; ++ty, zeilePos += vs) {
    const int sy = static_cast<int>(zeilePos >> 16);
    if (sy >= sh) break;
    const uint8_t* q = zeile(sy);
    if (!q) continue;
    const uint8_t* fertig = q + start;
    if (!direkt) {
      if (sy != gepuffert) {
        puffer.resize(static_cast<size_t>(w));
        SkaliereGanzeZeile(puffer.data(), q, w, ersteSpalte, hs, sw, false);
        gepuffert = sy;
      }
      fertig = puffer.data();
    }
    Zeile(ziel, x, y + ty, w, [&](uint8_t* z, int von, int n) { std::memcpy(z, fertig + von, static_cast<size_t>(n)); });
  }
}

// The scaled copy: 16.16 steps from the sizes, the first source row and
// column moved by what the clip cut off. zeile(r) gives source row r (r
// never decreases) or null; the source lies within quelle.
template <class Zeilen>
void Skaliert(Zeilen&& zeile, const Bereich& quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h,
              const Skalierung& s) {
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
  Rechteck r = s.geclippt ? Clipbereich() : Seitengrenzen();
  if (x > r.x1 || x + w < r.x0 || y > r.y1 || y + h < r.y0) return;
  uint64_t hs = (static_cast<uint64_t>(sw) << 16) / static_cast<uint64_t>(w);
  uint64_t vs = (static_cast<uint64_t>(sh) << 16) / static_cast<uint64_t>(h);
  uint64_t ersteSpalte = 0, zeilePos = 0;
  if (x < r.x0) {
    int d = r.x0 - x;
    ersteSpalte = ((d * hs) >> 16) << 16;
    w -= d;
    x = r.x0;
  }
  if (y < r.y0) {
    int d = r.y0 - y;
    zeilePos = ((d * vs) >> 16) << 16;
    h -= d;
    y = r.y0;
  }
  w = std::min(w, r.x1 - x);
  h = std::min(h, r.y1 - y);
  if (w > 0 && h > 0 && s.schluessel < 0 && !s.farbe.an && !s.spiegeln &&
      !Ueberlappen(quelle, Zielbereich(ziel, x, y, w, h)))
    return SkaliertGlatt(zeile, ziel, sw, sh, x, y, w, h, hs, vs, ersteSpalte, zeilePos);
  for (int ty = 0; ty < h; ++ty, zeilePos += vs) {
    int sy = static_cast<int>(zeilePos >> 16);
    if (sy >= sh) break;
    const uint8_t* q = zeile(sy);
    if (!q) continue;
    Zeile(ziel, x, y + ty, w, [&](uint8_t* z, int von, int n) {
      const uint64_t pos = ersteSpalte + static_cast<uint64_t>(von) * hs;
      if (s.spiegeln && s.farbe.an)
        SkalierteZeile<true, true>(z, q, n, pos, hs, sw, s.schluessel, s.farbe);
      else if (s.spiegeln)
        SkalierteZeile<true, false>(z, q, n, pos, hs, sw, s.schluessel, s.farbe);
      else if (s.farbe.an)
        SkalierteZeile<false, true>(z, q, n, pos, hs, sw, s.schluessel, s.farbe);
      else
        SkalierteZeile<false, false>(z, q, n, pos, hs, sw, s.schluessel, s.farbe);
    });
  }
}

void Gepuffert(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h, const Skalierung& s) {
  if (!quelle) return;
  Skaliert([&](int r) { return quelle + static_cast<size_t>(r) * sw; }, {quelle, size_t(sw) * size_t(sh)}, ziel, sw, sh,
           x, y, w, h, s);
}

// A rectangle of a virtual-width buffer, kept inside the buffer.
void AusPuffer(const uint8_t* quelle, uint8_t* ziel, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
               Skalierung s) {
  int vb = M().virtBreite, vh = M().virtHoehe;
  // Departs: a source rectangle reaching outside the buffer draws nothing, as it would read past the buffer.
  if (!quelle || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > vb || sy + sh > vh) return;
  s.geclippt = false;
  Skaliert([&](int r) { return quelle + static_cast<size_t>(sy + r) * vb + sx; }, {quelle, size_t(vb) * size_t(vh)},
           ziel, sw, sh, x, y, w, h, s);
}

// One size a decoded frame was drawn at, scaled without a clip: the rows
// and columns Skaliert would take from the frame for it.
struct Massstab {
  int breite = 0, hoehe = 0, zeilen = 0;  // zeilen: the rows with a source row
  bool spiegeln = false;
  std::vector<uint8_t> pixel;
};

// A run-length frame of whole rows decoded at once, looked up by where its
// bytes lie and used only while they are the same: a ship drawn again in
// the next picture is not decoded (nor scaled) again.
struct RlesBild {
  const uint8_t* ort = nullptr;
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> daten, pixel;
  std::array<Massstab, 4> massstaebe;
  size_t naechster = 0;
};
constexpr int kRlesBilderBits = 11;  // a battle's ships show some hundred frames
constexpr size_t kRlesBildMax = 640 * 480;

// The decoded frame, or null for a frame too large or not of whole rows.
RlesBild* DekodiertesBild(const uint8_t* daten, size_t laenge, int sw, int sh) {
  static std::vector<RlesBild> bilder(size_t(1) << kRlesBilderBits);
  // Frames lie at regular distances in their set: the address is mixed.
  const uint64_t adresse = reinterpret_cast<uintptr_t>(daten);
  RlesBild& b = bilder[(adresse * 0x9E3779B97F4A7C15ull) >> (64 - kRlesBilderBits)];
  if (b.ort == daten && b.breite == sw && b.hoehe == sh && b.daten.size() == laenge &&
      std::memcmp(b.daten.data(), daten, laenge) == 0)
    return &b;
  if (sw <= 0 || sh <= 0 || size_t(sw) * size_t(sh) > kRlesBildMax || !PruefeRlesZeilen(daten, laenge, sw, sh))
    return nullptr;
  b.ort = daten;
  b.breite = sw;
  b.hoehe = sh;
  b.daten.assign(daten, daten + laenge);
  b.pixel.resize(size_t(sw) * size_t(sh));
  for (Massstab& m : b.massstaebe) m.breite = 0;
  const uint8_t* pos = daten;
  for (int r = 0; r < sh; ++r) pos = DekodiereRlesZeile(pos, daten + laenge, &b.pixel[size_t(r) * size_t(sw)], sw);
  return &b;
}

// The frame scaled to w x h, taken as Skaliert takes it when nothing is
// clipped at the left or top (16.16 steps from the first pixel on).
const Massstab& Skaliere(RlesBild& b, int w, int h, bool spiegeln) {
  for (const Massstab& m : b.massstaebe) {
    if (m.breite == w && m.hoehe == h && m.spiegeln == spiegeln) return m;
  }
  Massstab& m = b.massstaebe[b.naechster++ % b.massstaebe.size()];
  const int sw = b.breite, sh = b.hoehe;
  const uint64_t hs = (static_cast<uint64_t>(sw) << 16) / static_cast<uint64_t>(w);
  const uint64_t vs = (static_cast<uint64_t>(sh) << 16) / static_cast<uint64_t>(h);
  m.breite = w;
  m.hoehe = h;
  m.spiegeln = spiegeln;
  m.zeilen = 0;
  m.pixel.resize(size_t(w) * size_t(h));
  for (uint64_t zeilePos = 0; m.zeilen < h && (zeilePos >> 16) < uint64_t(sh); ++m.zeilen, zeilePos += vs) {
    SkaliereGanzeZeile(&m.pixel[size_t(m.zeilen) * size_t(w)], &b.pixel[size_t(zeilePos >> 16) * size_t(sw)], w, 0, hs, sw,
             spiegeln);
  }
  return m;
}

// Run-length rows: a frame of whole rows from its decoded pixels (scaled
// once per size when nothing cuts its left or top), others decoded one by
// one into the row buffer as they are needed.
void Rles(const uint8_t* daten, size_t laenge, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h,
          const Skalierung& s) {
  static uint8_t zeilenPuffer[kRlesZeilenMax];
  // Departs: a brush wider than the 2048-byte row buffer draws nothing, as its rows would be decoded past the buffer.
  if (!daten || sw > kRlesZeilenMax) return;
  if (RlesBild* b = DekodiertesBild(daten, laenge, sw, sh)) {
    const Rechteck r = s.geclippt ? Clipbereich() : Seitengrenzen();
    const bool skaliert = s.spiegeln || w != sw || h != sh;
    if (skaliert && w > 0 && h > 0 && x >= r.x0 && y >= r.y0 && size_t(w) * size_t(h) <= kRlesBildMax) {
      const Massstab& m = Skaliere(*b, w, h, s.spiegeln);
      Skalierung eins = s;
      eins.spiegeln = false;
      return Gepuffert(m.pixel.data(), ziel, w, m.zeilen, x, y, w, m.zeilen, eins);
    }
    return Gepuffert(b->pixel.data(), ziel, sw, sh, x, y, w, h, s);
  }
  const uint8_t* ende = daten + laenge;
  const uint8_t* pos = daten;
  int dekodiert = -1;
  Skaliert(
      [&](int r) -> const uint8_t* {
        while (dekodiert < r - 1 && pos) {
          pos = UeberspringeRlesZeile(pos, ende, sw);
          ++dekodiert;
        }
        if (dekodiert < r && pos) {
          pos = DekodiereRlesZeile(pos, ende, zeilenPuffer, sw);
          ++dekodiert;
        }
        return pos ? zeilenPuffer : nullptr;
      },
      {zeilenPuffer, sizeof zeilenPuffer}, ziel, sw, sh, x, y, w, h, s);
}

}  // namespace

void KopierePufferInSeite(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h) {
  int breite = S16(w);
  Ausschnitt a = Clip(S16(x), S16(y), breite, S16(h), Clipbereich());
  if (a.leer() || !puffer) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = puffer + static_cast<size_t>(a.sy + r) * breite + a.sx;
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) { std::memcpy(z, q + i, n); });
  }
}

void KopiereSeiteInPuffer(const uint8_t* ziel, uint8_t* puffer, int x, int y, int w, int h) {
  int breite = S16(w);
  Ausschnitt a = Clip(S16(x), S16(y), breite, S16(h), Clipbereich());
  if (a.leer() || !puffer) return;
  for (int r = 0; r < a.h; ++r) {
    uint8_t* p = puffer + static_cast<size_t>(a.sy + r) * breite + a.sx;
    Zeile(const_cast<uint8_t*>(ziel), a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) { std::memcpy(p + i, z, n); });
  }
}

void KopiereMaskiert(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h, uint8_t schluessel) {
  int breite = S16(w);
  Ausschnitt a = Clip(S16(x), S16(y), breite, S16(h), Clipbereich());
  if (breite <= 0 || a.leer() || !puffer) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = puffer + static_cast<size_t>(a.sy + r) * breite + a.sx;
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) { KopiereMaske(z, q + i, n, schluessel); });
  }
}

void KopiereMaskiertGespiegelt(const uint8_t* puffer, uint8_t* ziel, int x, int y, int w, int h,
                               uint8_t schluessel) {
  int breite = S16(w);
  Ausschnitt a = Clip(S16(x), S16(y), breite, S16(h), Clipbereich());
  if (breite <= 0 || a.leer() || !puffer) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = puffer + static_cast<size_t>(a.sy + r) * breite;
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int von, int n) {
      for (int i = 0; i < n; ++i) {
        uint8_t p = q[breite - 1 - (a.sx + von + i)];
        if (p != schluessel) z[i] = p;
      }
    });
  }
}

void KopiereHintergrund(const uint8_t* quelle, uint8_t* ziel, int x, int y, int w, int h) {
  Ausschnitt a = Clip(S16(x), S16(y), S16(w), S16(h), Seitengrenzen());
  if (a.leer() || !quelle) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = quelle + Offset(a.x, a.y + r);
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) { std::memcpy(z, q + i, n); });
  }
}

void KopiereHintergrundMaskiert(const uint8_t* quelle, uint8_t* ziel, int x, int y, int w, int h,
                                uint8_t schluessel) {
  Ausschnitt a = Clip(S16(x), S16(y), S16(w), S16(h), Seitengrenzen());
  if (a.leer() || !quelle) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = quelle + Offset(a.x, a.y + r);
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) { KopiereMaske(z, q + i, n, schluessel); });
  }
}

void KopiereAusschnitt(const uint8_t* quelle, uint8_t* ziel, int spalte) {
  int sicht = M().sichtBreite, virt = M().virtBreite;
  if (!quelle || sicht <= 0) return;
  // Departs: the column is kept inside the picture, as the window from a later one would read past the buffer.
  spalte = std::clamp(spalte, 0, std::max(0, virt - sicht));
  int breite = std::min(sicht, virt);
  for (int r = 0; r < M().virtHoehe; ++r) {
    const uint8_t* q = quelle + static_cast<size_t>(r) * virt + spalte;
    Lauf(ziel, static_cast<int64_t>(r) * sicht, breite, [&](uint8_t* z, int i, int n) { std::memcpy(z, q + i, n); });
  }
}

void FuelleRechteckRoh(uint8_t* ziel, int x, int y, int w, int h, uint8_t farbe) {
  Ausschnitt a = Clip(S16(x), S16(y), S16(w), S16(h), Clipbereich());
  if (a.leer()) return;
  for (int r = 0; r < a.h; ++r) {
    Zeile(ziel, a.x, a.y + r, a.w, [&](uint8_t* z, int, int n) { std::memset(z, farbe, n); });
  }
}

void ZeichneLinieRoh(uint8_t* ziel, int x1, int y1, int x2, int y2, uint8_t farbe) {
  Linie(S16(x1), S16(y1), S16(x2), S16(y2), [&](int x, int y) { Setze(ziel, x, y, farbe, false); });
}

void XorLinie(uint8_t* ziel, int x1, int y1, int x2, int y2, uint8_t farbe) {
  int lx = INT32_MIN, ly = INT32_MIN;
  Linie(S16(x1), S16(y1), S16(x2), S16(y2), [&](int x, int y) {
    if (x == lx && y == ly) return;
    lx = x;
    ly = y;
    Setze(ziel, x, y, farbe, true);
  });
}

void KopiereSkaliertAusPuffer(const uint8_t* quelle, uint8_t* ziel, int sx, int sy, int sw, int sh, int x,
                              int y, int w, int h) {
  AusPuffer(quelle, ziel, sx, sy, sw, sh, x, y, w, h, Skalierung{});
}

void KopiereSkaliertMaskiertAusPuffer(const uint8_t* quelle, uint8_t* ziel, int sx, int sy, int sw, int sh,
                                      int x, int y, int w, int h, uint8_t schluessel) {
  Skalierung s;
  s.schluessel = schluessel;
  AusPuffer(quelle, ziel, sx, sy, sw, sh, x, y, w, h, s);
}

void ZeichneSkaliert(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w, int h,
                     uint8_t schluessel) {
  Skalierung s;
  s.schluessel = schluessel;
  Gepuffert(quelle, ziel, sw, sh, x, y, w, h, s);
}

void ZeichneSkaliertGespiegelt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w,
                               int h, uint8_t schluessel) {
  Skalierung s;
  s.schluessel = schluessel;
  s.spiegeln = true;
  Gepuffert(quelle, ziel, sw, sh, x, y, w, h, s);
}

void ZeichneSkaliertUmgefaerbt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y, int w,
                               int h, uint8_t schluessel, uint8_t tief, uint8_t hoch, uint8_t plus) {
  Skalierung s;
  s.schluessel = schluessel;
  s.farbe = {true, tief, hoch, plus};
  Gepuffert(quelle, ziel, sw, sh, x, y, w, h, s);
}

void ZeichneSkaliertGespiegeltUmgefaerbt(const uint8_t* quelle, uint8_t* ziel, int sw, int sh, int x, int y,
                                         int w, int h, uint8_t schluessel, uint8_t tief, uint8_t hoch,
                                         uint8_t plus) {
  Skalierung s;
  s.schluessel = schluessel;
  s.spiegeln = true;
  s.farbe = {true, tief, hoch, plus};
  Gepuffert(quelle, ziel, sw, sh, x, y, w, h, s);
}

void DrawRlesBrushScaled(const uint8_t* daten, size_t laenge, uint8_t* ziel, int sw, int sh, int x, int y,
                         int w, int h, uint8_t schluessel, int spiegeln) {
  Skalierung s;
  s.schluessel = schluessel;
  s.spiegeln = spiegeln != 0;
  Rles(daten, laenge, ziel, sw, sh, x, y, w, h, s);
}

void DrawRlesBrushRecolored(const uint8_t* daten, size_t laenge, uint8_t* ziel, int sw, int sh, int x, int y,
                            int w, int h, uint8_t schluessel, int spiegeln, uint8_t tief, uint8_t hoch,
                            uint8_t plus) {
  Skalierung s;
  s.schluessel = schluessel;
  s.spiegeln = spiegeln != 0;
  s.farbe = {true, tief, hoch, plus};
  Rles(daten, laenge, ziel, sw, sh, x, y, w, h, s);
}

void KopiereSkaliert(int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
  KopiereSkaliertAusPuffer(BildpufferPixel(), Zeichenziel.basis, sx, sy, sw, sh, x, y, w, h);
}

void KopiereBildSkaliertMaskiert(int sx, int sy, int sw, int sh, int x, int y, int w, int h, uint8_t schluessel) {
  KopiereSkaliertMaskiertAusPuffer(BildpufferPixel(), Zeichenziel.basis, sx, sy, sw, sh, x, y, w, h, schluessel);
}

namespace {

// A rectangle of the picture buffer at the same size onto the drawing target.
void BildRechteck(int sx, int sy, int w, int h, int x, int y, int schluessel) {
  const uint8_t* pixel = BildpufferPixel();
  int vb = M().virtBreite;
  sx = S16(sx);
  sy = S16(sy);
  w = S16(w);
  h = S16(h);
  // Departs: a source rectangle reaching outside the picture buffer draws nothing, as it would read past the buffer.
  if (!pixel || sx < 0 || sy < 0 || sx + w > vb || sy + h > M().virtHoehe) return;
  Ausschnitt a = Clip(S16(x), S16(y), w, h, Clipbereich());
  if (a.leer()) return;
  for (int r = 0; r < a.h; ++r) {
    const uint8_t* q = pixel + static_cast<size_t>(sy + a.sy + r) * vb + sx + a.sx;
    Zeile(Zeichenziel.basis, a.x, a.y + r, a.w, [&](uint8_t* z, int i, int n) {
      if (schluessel < 0) {
        std::memcpy(z, q + i, n);
      } else {
        KopiereMaske(z, q + i, n, static_cast<uint8_t>(schluessel));
      }
    });
  }
}

}  // namespace

void KopiereBildRechteck(int sx, int sy, int w, int h, int x, int y) { BildRechteck(sx, sy, w, h, x, y, -1); }

void KopiereBildRechteckMaskiert(int sx, int sy, int w, int h, int x, int y, uint8_t schluessel) {
  BildRechteck(sx, sy, w, h, x, y, schluessel);
}

void KopiereMaskiertLinear(const uint8_t* quelle, uint8_t* ziel, int w, int h, uint8_t schluessel) {
  if (!quelle || !ziel || w <= 0 || h <= 0) return;
  KopiereMaske(ziel, quelle, w * h, schluessel);
}

void LeerBlit(uint8_t*, int, int, int, int, int) {}
void LeerBlit2(uint8_t*, int, int, int, int, int) {}
void LeerBlit3(uint8_t*, int, int, int, int, int, int) {}
void LeerBlit4(uint8_t*, int, int, int, int, int, int, int) {}
