#include "video/animfont.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "video/pixelausgabe.h"
#include "video/video.h"

namespace {

constexpr int kHoehe = 20, kVorschub = 24, kErstes = 32, kLetztes = 33, kBild = 34, kZeilenBytes = 38, kOrt = 40,
              kVorschubTabelle = 44, kVersatzTabelle = 48;
constexpr int32_t kFehlt = -110;

struct Textzustand {
  AnimFont* font = nullptr;
  int rot = 255, gruen = 255, blau = 255;
  uint32_t wert = 0;
} Text;

const uint8_t* Block(const AnimFont* f) { return reinterpret_cast<const uint8_t*>(f); }

int Nativ16(int stelle) {
  int16_t v;
  std::memcpy(&v, Block(Text.font) + stelle, 2);
  return v;
}

int32_t Nativ32(int stelle) {
  int32_t v;
  std::memcpy(&v, Block(Text.font) + stelle, 4);
  return v;
}

const uint8_t* Tabellen() { return Block(Text.font) + kFontKopf; }

int Be16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }

// Index of a character in the font's tables (after the code page mapping).
int Index(uint8_t code) {
  const uint8_t* b = Block(Text.font);
  int c = SetzeZeichenUm(code);
  if (c < b[kErstes] || c > b[kLetztes]) c = b[kLetztes];
  return c - b[kErstes];
}

bool HatTabellen() { return Nativ32(kVorschubTabelle) != kFehlt; }

int Vorschub(int i) {
  return HatTabellen() ? Be16(Tabellen() + Nativ32(kVorschubTabelle) + 2 * i) : Nativ16(kVorschub);
}

int Versatz(int i) { return HatTabellen() ? Be16(Tabellen() + Nativ32(kVersatzTabelle) + 2 * i) : 0; }

int ErsterVersatz(const char* text) {
  const int v = text[0] != 0 ? AnimZeichenVersatz(uint8_t(text[0])) : 0;
  return v < 0 ? -v : 0;
}

int Glyphe(int code, int x, int oben, int mittig, uint32_t wert) {
  if (Text.font == nullptr) return x;
  const int i = Index(uint8_t(code));
  const uint8_t* ort = Tabellen() + Nativ32(kOrt) + 4 * i;
  const uint32_t p = uint32_t(uint16_t(ort[0] << 8 | ort[1]));
  const int wd = uint16_t(ort[2] << 8 | ort[3]);
  const int vorschub = Vorschub(i), versatz = Versatz(i);
  x += mittig ? -(vorschub + versatz) / 2 : versatz;
  const uint8_t* strike = Tabellen() + Nativ32(kBild) + (p >> 3);
  const int zeilenBytes = Nativ16(kZeilenBytes);
  const uint32_t maske = wd == 0 ? 0 : wd >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> wd);
  for (int r = 0; r < Nativ16(kHoehe); ++r) {
    const uint8_t* q = strike + r * zeilenBytes;
    const uint32_t wort = (uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3]) << (p & 7);
    const uint32_t bits = wort & maske;
    for (int b = 0; b < 32; ++b) {
      if (bits & (0x80000000u >> b)) SetzeAnimPixel(x + b, oben + r, wert);
    }
  }
  return x + vorschub;
}

}  // namespace

AnimFont* LadeAnimFont(const char* pfad) {
  if (pfad == nullptr || Animrueckrufe.oeffnen == nullptr || Dateizugriff.laenge == nullptr) return nullptr;
  Datei* datei = Animrueckrufe.oeffnen(pfad, "rb");
  if (datei == nullptr) return nullptr;
  Animrueckrufe.position(datei, 0, 2);
  const long laenge = Dateizugriff.laenge(datei) - kFontVorspann;
  uint8_t* block = nullptr;
  if (laenge > 0 && laenge < (1L << 24)) block = static_cast<uint8_t*>(Animrueckrufe.holen(unsigned(laenge) + 4));
  // A font whose tables or glyphs lie outside the file is refused.
  const bool ok = block != nullptr && Animrueckrufe.position(datei, kFontVorspann, 0) == 0 &&
                  Animrueckrufe.lesen(block, 1, size_t(laenge), datei) == size_t(laenge) &&
                  PruefeFontRecord(block, size_t(laenge));
  Animrueckrufe.schliessen(datei);
  if (!ok) {
    if (block != nullptr) Animrueckrufe.frei(block);
    return nullptr;
  }
  std::memset(block + laenge, 0, 4);
  auto* font = reinterpret_cast<AnimFont*>(WandleFontRecord(block));
  if (Text.font == nullptr) Text.font = font;
  return font;
}

void SetzeAnimFont(AnimFont* font) { Text.font = font; }
AnimFont* HoleAnimFont() { return Text.font; }

void GibAnimFontFrei() {
  if (Text.font != nullptr) Animrueckrufe.frei(Text.font);
  Text.font = nullptr;
}

int AnimFontHoehe() { return Text.font == nullptr ? 0 : Nativ16(kHoehe); }

int AnimZeichenBreite(uint8_t code) {
  if (Text.font == nullptr) return 0;
  const int i = Index(code);
  return Vorschub(i) + Versatz(i);
}

int AnimZeichenVersatz(uint8_t code) { return Text.font == nullptr ? 0 : Versatz(Index(code)); }

int AnimTextBreiteN(const char* text, int n) {
  if (Text.font == nullptr || text == nullptr || text[0] == 0) return 0;
  int w = ErsterVersatz(text);
  for (int i = 0; i < n && text[i] != 0; ++i) w += AnimZeichenBreite(uint8_t(text[i]));
  return w;
}

int AnimTextBreite(const char* text) { return AnimTextBreiteN(text, 1 << 30); }

int PasstInZeile(const char* text, int breite) {
  if (Text.font == nullptr || text == nullptr) return 0;
  int w = ErsterVersatz(text), leer = 0, i = 0;
  for (; text[i] != 0; ++i) {
    if (w > breite) return leer;
    if (text[i] == ' ') leer = i;
    w += AnimZeichenBreite(uint8_t(text[i]));
    if (w > breite) return leer;
  }
  return i;
}

int ZaehleAnimZeilen(const char* text, int breite) {
  if (Text.font == nullptr || text == nullptr || text[0] == 0) return 0;
  int zeilen = 0;
  for (const char* rest = text; rest[0] != 0;) {
    const int n = PasstInZeile(rest, breite);
    if (n == 0) break;
    ++zeilen;
    rest += n;
    if (rest[0] != 0) ++rest;
  }
  return zeilen;
}

const char* SchreibeAnimZeile(int y, int x, int breite, const char* text, int ausrichtung) {
  if (Text.font == nullptr || text == nullptr) return nullptr;
  if (text[0] == 0) return text;
  const int n = PasstInZeile(text, breite);
  if (n == 0) return nullptr;
  const int w = AnimTextBreiteN(text, n);
  int stift = x + (ausrichtung == 1 ? (breite - w) >> 1 : ausrichtung == 2 ? breite - w : 0) + ErsterVersatz(text);
  const int oben = y - AnimFontHoehe() + 1;
  for (int i = 0; i < n; ++i) stift = Animrueckrufe.glyphe(uint8_t(text[i]), stift, oben, 0);
  return text[n] != 0 ? text + n + 1 : text + n;
}

void SetzeAnimFarbe(int rot, int gruen, int blau) {
  Text.rot = rot;
  Text.gruen = gruen;
  Text.blau = blau;
  Text.wert = AnimFarbwert(rot, gruen, blau);
}

void HoleAnimFarbe(int* rot, int* gruen, int* blau) {
  *rot = Text.rot;
  *gruen = Text.gruen;
  *blau = Text.blau;
}

void WaehleGlyphSchreiber(int art) {
  using Schreiber = int (*)(int, int, int, int);
  static constexpr Schreiber kSchreiber[5] = {SchreibeGlyph8, SchreibeGlyph15, SchreibeGlyph16, SchreibeGlyph24,
                                             SchreibeGlyph32};
  if (art >= 1 && art <= 5) Animrueckrufe.glyphe = kSchreiber[art - 1];
}

int SchreibeGlyph8(int code, int x, int oben, int mittig) { return Glyphe(code, x, oben, mittig, 255); }
int SchreibeGlyph15(int code, int x, int oben, int mittig) { return Glyphe(code, x, oben, mittig, Text.wert & 0xFFFF); }
int SchreibeGlyph16(int code, int x, int oben, int mittig) { return Glyphe(code, x, oben, mittig, Text.wert & 0xFFFF); }
int SchreibeGlyph24(int code, int x, int oben, int mittig) {
  return Glyphe(code, x, oben, mittig, Text.wert & 0xFFFFFF);
}
int SchreibeGlyph32(int code, int x, int oben, int mittig) { return Glyphe(code, x, oben, mittig, Text.wert); }

char* WandleZeichensatz(char* text) { return SetzeTextUm(text); }
