#include "engine/graphics/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <initializer_list>

#include "basis/bytefolge.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/zielwechsel.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/nahtstelle.h"
#include "engine/platform/pfade.h"
#include "engine/platform/speichertabelle.h"

namespace {

// Record offsets of the header fields.
constexpr int kHoehe = 20;
constexpr int kVorschub = 24;
constexpr int kErstes = 32;
constexpr int kLetztes = 33;
constexpr int kBildPos = 34;
constexpr int kBytesProZeile = 38;
constexpr int kOrtPos = 40;
constexpr int kVorschubPos = 44;
constexpr int kVersatzPos = 48;
// A stored position P is record offset P - 58; converted, P - 110 from the tables.
constexpr int64_t kPosZuRecord = 58;
constexpr int32_t kPosZuTabellen = 110;
constexpr int32_t kKeineTabelle = -kPosZuTabellen;

Font* aktuellerFont = nullptr;
int textFarbe = 0;            // the number as set
uint8_t gezeichneteFarbe = 0;  // the palette index drawn

// The memory manager freed every block: the current font is gone.
void VergissFonts() { aktuellerFont = nullptr; }

const uint8_t* Bytes(const Font* f) { return reinterpret_cast<const uint8_t*>(f); }

// Record offset of a stored table position, -1 when the table of `groesse`
// bytes would not lie behind the header and inside the record.
int64_t TabelleImRecord(uint32_t pos, uint64_t groesse, size_t laenge) {
  int64_t start = int64_t(pos) - kPosZuRecord;
  if (start < kFontKopf || uint64_t(start) + groesse > laenge) return -1;
  return start;
}

bool PruefeGlyphen(const uint8_t* ort, int anzahl, int bytesProZeile) {
  for (int g = 0; g < anzahl; ++g) {
    uint32_t bit = LiesBe16(ort + 4 * g);
    uint32_t breite = LiesBe16(ort + 4 * g + 2);
    if (bit + breite > 8u * uint32_t(bytesProZeile) || breite + bit % 8 > 32) return false;
  }
  return true;
}

// Native header fields of a converted font.
int Hoehe(const Font* f) { return LiesNativ16(Bytes(f) + kHoehe); }
const uint8_t* Tabelle(const Font* f, int feld) {
  return Bytes(f) + kFontKopf + LiesNativ32(Bytes(f) + feld);
}
bool HatVorschubTabelle(const Font* f) { return LiesNativ32(Bytes(f) + kVorschubPos) != kKeineTabelle; }

int GlyphNummer(const Font* f, uint8_t c) {
  uint8_t code = SetzeZeichenUm(c);
  uint8_t erstes = Bytes(f)[kErstes], letztes = Bytes(f)[kLetztes];
  if (code < erstes || code > letztes) code = letztes;
  return code - erstes;
}

int VersatzVon(const Font* f, uint8_t c) {
  if (!HatVorschubTabelle(f)) return 0;
  return int16_t(LiesBe16(Tabelle(f, kVersatzPos) + 2 * GlyphNummer(f, c)));
}

int BreiteVon(const Font* f, uint8_t c) {
  if (!HatVorschubTabelle(f)) return LiesNativ16(Bytes(f) + kVorschub);
  int g = GlyphNummer(f, c);
  return uint16_t(LiesBe16(Tabelle(f, kVorschubPos) + 2 * g) +
                  LiesBe16(Tabelle(f, kVersatzPos) + 2 * g));
}

// The lead of a line: how far its first character reaches left of the pen.
int Vorlauf(const char* text) {
  if (aktuellerFont == nullptr || text == nullptr || text[0] == 0) return 0;
  int v = VersatzVon(aktuellerFont, uint8_t(text[0]));
  return v < 0 ? -v : 0;
}

}  // namespace

bool PruefeFontRecord(const uint8_t* r, size_t laenge) {
  if (r == nullptr || laenge < size_t(kFontKopf)) return false;
  int hoehe = LiesBe16(r + kHoehe);
  int erstes = r[kErstes], letztes = r[kLetztes];
  int bytesProZeile = LiesBe16(r + kBytesProZeile);
  if (hoehe < 1 || hoehe > kFontHoeheMax || erstes > letztes) return false;
  int anzahl = letztes - erstes + 1;
  if (TabelleImRecord(LiesBe32(r + kBildPos), uint64_t(hoehe) * bytesProZeile, laenge) < 0)
    return false;
  int64_t ort = TabelleImRecord(LiesBe32(r + kOrtPos), 4u * anzahl, laenge);
  if (ort < 0 || !PruefeGlyphen(r + ort, anzahl, bytesProZeile)) return false;
  if (LiesBe32(r + kVorschubPos) == 0) return true;
  return TabelleImRecord(LiesBe32(r + kVorschubPos), 2u * anzahl, laenge) >= 0 &&
         TabelleImRecord(LiesBe32(r + kVersatzPos), 2u * anzahl, laenge) >= 0;
}

Font* WandleFontRecord(uint8_t* r) {
  for (int feld : {kHoehe, kVorschub, kBytesProZeile}) SchreibeNativ16(r + feld, LiesBe16(r + feld));
  // The positions were checked (they lie inside the record); without an
  // advance table the left-offset table is not read and marked absent too.
  bool vorschub = LiesBe32(r + kVorschubPos) != 0;
  for (int feld : {kBildPos, kOrtPos, kVorschubPos, kVersatzPos}) {
    bool da = vorschub || (feld != kVorschubPos && feld != kVersatzPos);
    SchreibeNativ32(r + feld, da ? int32_t(LiesBe32(r + feld)) - kPosZuTabellen : kKeineTabelle);
  }
  return reinterpret_cast<Font*>(r);
}

Font* LadeFont(const char* name) {
  std::string pfad = HolePfad(FontPfad, "Font.cfg") + (name ? name : "");
  Datei* datei = Dateizugriff.oeffnen(pfad.c_str(), "rb");
  if (datei == nullptr) return nullptr;
  long laenge = Dateizugriff.laenge(datei) - kFontVorspann;
  uint8_t* block = nullptr;
  // Departs: a file of 16 MB or more is refused, as its length would go to the allocator, whose exhaustion ends the program.
  if (laenge > 0 && laenge < kLadeblockMax) {
    // Four zero bytes behind the record for the 32-bit glyph reads at its end.
    block = static_cast<uint8_t*>(SpeicherHolen(unsigned(laenge) + 4));
  }
  // Departs: a record whose height, character range, tables or glyph bits do not fit it is refused, as drawing reads the tables and the bit image in place, and a glyph into a buffer of the tallest height, past their ends.
  bool ok = block && Dateizugriff.position(datei, kFontVorspann, SEEK_SET) == 0 &&
            Dateizugriff.lesen(block, 1, size_t(laenge), datei) == size_t(laenge) &&
            PruefeFontRecord(block, size_t(laenge));
  Dateizugriff.schliessen(datei);
  if (!ok) {
    SpeicherFrei(block);
    return nullptr;
  }
  std::memset(block + laenge, 0, 4);
  BeiAllesFrei(VergissFonts);
  Font* font = WandleFontRecord(block);
  if (aktuellerFont == nullptr) aktuellerFont = font;
  return font;
}

void SetzeFont(Font* font) { aktuellerFont = font; }
Font* HoleFont() { return aktuellerFont; }
int FontHoeheVon(const Font* font) { return font ? Hoehe(font) : 0; }

uint8_t SetzeZeichenUm(uint8_t c) {
  switch (c) {
    case 0x81: return 0xFC;
    case 0x84: return 0xE4;
    case 0x8E: return 0xC4;
    case 0x94: return 0xF6;
    case 0x99: return 0xD6;
    case 0x9A: return 0xDC;
    case 0x9E:
    case 0xE1: return 0xDF;
    default: return c;
  }
}

char* SetzeTextUm(char* text) {
  for (char* p = text; p && *p; ++p) *p = char(SetzeZeichenUm(uint8_t(*p)));
  return text;
}

int ZeichenBreite(uint8_t c) { return aktuellerFont ? BreiteVon(aktuellerFont, c) : 0; }
int ZeichenVersatz(uint8_t c) { return aktuellerFont ? VersatzVon(aktuellerFont, c) : 0; }

int TextBreiteN(const char* text, size_t n) {
  if (text == nullptr || n == 0 || text[0] == 0) return 0;
  int w = Vorlauf(text);
  for (size_t i = 0; i < n && text[i]; ++i) w += ZeichenBreite(uint8_t(text[i]));
  return w;
}

int TextBreite(const char* text) { return TextBreiteN(text, text ? std::strlen(text) : 0); }

int TextPasst(const char* text, int breite) {
  if (text == nullptr || text[0] == 0) return 0;
  int laenge = int(std::strlen(text));
  int w = Vorlauf(text), umbruch = 0, i = 0;
  while (i < laenge && w <= breite) {
    if (text[i] == ' ') umbruch = i;
    w += ZeichenBreite(uint8_t(text[i]));
    if (w > breite) break;
    ++i;
  }
  return i == laenge ? laenge : umbruch;
}

// ---------------------------------------------------------------- writing

namespace {

constexpr int kGlyphBreiteMax = 32;

// A colour number as drawn: through the remap for 0..17, else a palette index.
uint8_t Zeichenfarbe(int farbe) {
  return farbe >= 0 && farbe <= kTextfarben ? Farbe(farbe) : uint8_t(std::clamp(farbe, 0, 255));
}

// Calls f(x, y) for every ink pixel of the glyph of c, relative to its box.
template <class F>
void FuerJedenPunkt(const Font* font, uint8_t c, F&& f) {
  int g = GlyphNummer(font, c);
  const uint8_t* ort = Tabelle(font, kOrtPos) + 4 * g;
  uint32_t bit = LiesBe16(ort), breite = LiesBe16(ort + 2);
  int bytesProZeile = LiesNativ16(Bytes(font) + kBytesProZeile);
  const uint8_t* zeile = Tabelle(font, kBildPos) + bit / 8;
  for (int y = 0; y < Hoehe(font); ++y, zeile += bytesProZeile) {
    uint32_t wort = LiesBe32(zeile) << (bit % 8);
    for (uint32_t x = 0; x < breite; ++x)
      if (wort & (0x80000000u >> x)) f(int(x), y);
  }
}

int GlyphBreite(const Font* font, uint8_t c) {
  return LiesBe16(Tabelle(font, kOrtPos) + 4 * GlyphNummer(font, c) + 2);
}

// The part of a line after the characters written: one further for the
// blank at the break.
const char* Rest(const char* text, int n) { return text + n + (text[n] != 0 ? 1 : 0); }

// The glyphs of n characters drawn from the pen on, each at its left offset.
int ZeichneZeichenfolge(const char* text, int n, int stiftX, int oben) {
  for (int i = 0; i < n; ++i) stiftX = ZeichneZeichen(uint8_t(text[i]), stiftX, oben);
  return stiftX;
}

// The characters ringed by the outline colour: composed off-screen, copied
// once skipping the key colour (which is neither text nor outline colour).
int ZeichneUmrandeteZeile(const char* text, int n, int stiftX, int oben, int breite, uint8_t umrandung) {
  static std::vector<uint8_t> puffer;
  const int virt = Bildschirmmasse.virtBreite;
  if (stiftX + breite < 0 || stiftX > virt) return stiftX;
  const int l = (stiftX >= 0 && stiftX + breite > virt ? virt - stiftX : breite) + 6;
  const int zeilen = Hoehe(aktuellerFont) + 2;
  uint8_t schluessel = gezeichneteFarbe == 0 ? 1 : 0;
  if (schluessel == umrandung) ++schluessel;
  if (schluessel == gezeichneteFarbe) ++schluessel;
  puffer.assign(size_t(l) * zeilen, schluessel);
  auto setze = [&](int x, int y, uint8_t farbe, bool ueberTinte) {
    if (x < 0 || x >= l || y < 0 || y >= zeilen) return;
    uint8_t& p = puffer[size_t(y) * l + x];
    if (ueberTinte || p != gezeichneteFarbe) p = farbe;
  };
  int spalte = 5;  // the buffer's column 0 is screen x stiftX - 5, row 0 the row above the box
  for (int i = 0; i < n && spalte < l; ++i) {
    uint8_t c = uint8_t(text[i]);
    int links = spalte + VersatzVon(aktuellerFont, c);
    FuerJedenPunkt(aktuellerFont, c, [&](int gx, int gy) {
      int x = links + gx, y = gy + 1;
      for (int d = -1; d <= 1; ++d) setze(x + d, y - 1, umrandung, false);
      setze(x - 1, y, umrandung, false);
      setze(x, y, gezeichneteFarbe, true);
      setze(x + 1, y, umrandung, true);
      for (int d = -1; d <= 1; ++d) setze(x + d, y + 1, umrandung, true);
    });
    spalte += VersatzVon(aktuellerFont, c) + BreiteVon(aktuellerFont, c) - VersatzVon(aktuellerFont, c);
  }
  KopiereMaskiert(puffer.data(), Zeichenziel.basis, stiftX - 5, oben - 1, l, zeilen, schluessel);
  return stiftX + spalte - 5;
}

// Where the line's n characters start: the box's x moved by the alignment,
// then by the lead of a first character reaching left of the pen.
int Zeilenanfang(const char* text, int n, int x, int breite, int ausrichtung) {
  int w = TextBreiteN(text, size_t(n));
  if (ausrichtung == 1) x += (breite - w) >= 0 ? (breite - w) / 2 : -((w - breite + 1) / 2);
  if (ausrichtung == 2) x += breite - w;
  return x + Vorlauf(text);
}

// The shared course of the two line routines; `umrandung` -1 writes plain.
const char* Zeile(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen,
                  int umrandung) {
  const int h = FontHoehe();
  const int virtX = x;
  x = FensterX(x);
  const int oben = SkaliereY(y) - h + 1;
  const bool umrandet = umrandung != -1;
  int rx = umrandet ? x - 1 : x, ry = umrandet ? oben - 1 : oben;
  int rb = umrandet ? breite + 4 : breite, rh = umrandet ? h + 2 : h;
  bool versteckt = VersteckeMaus(virtX, oben, breite, h);
  if (wiederherstellen) StelleFensterHer(rx, ry, rb, rh);
  const char* rest = nullptr;
  int n = 0;
  if (text != nullptr && aktuellerFont != nullptr && text[0] != 0) n = TextPasst(text, breite);
  if (n > 0) {
    int stift = Zeilenanfang(text, n, x, breite, ausrichtung);
    if (umrandet)
      ZeichneUmrandeteZeile(text, n, stift, oben, breite, Zeichenfarbe(umrandung));
    else
      ZeichneZeichenfolge(text, n, stift, oben);
    rest = Rest(text, n);
  } else if (text != nullptr && text[0] == 0) {
    rest = text;
  }
  ZeigeMausWieder(versteckt);
  return rest;
}

}  // namespace

int SetzeFarbe(int farbe) {
  textFarbe = farbe;
  gezeichneteFarbe = Zeichenfarbe(farbe);
  return farbe;
}

int HoleFarbe() { return textFarbe; }

int FontHoehe() { return aktuellerFont ? SkaliereYZurueck(Hoehe(aktuellerFont)) : 0; }

int ZeichneZeichen(uint8_t c, int stiftX, int oben) {
  if (aktuellerFont == nullptr) return stiftX;
  static uint8_t glyphe[kGlyphBreiteMax * kFontHoeheMax];
  const int breite = GlyphBreite(aktuellerFont, c), hoehe = Hoehe(aktuellerFont);
  const uint8_t schluessel = uint8_t(gezeichneteFarbe ^ 1);
  std::fill(glyphe, glyphe + breite * hoehe, schluessel);
  FuerJedenPunkt(aktuellerFont, c, [&](int x, int y) { glyphe[y * breite + x] = gezeichneteFarbe; });
  int links = stiftX + VersatzVon(aktuellerFont, c);
  KopiereMaskiert(glyphe, Zeichenziel.basis, links, oben, breite, hoehe, schluessel);
  return links + BreiteVon(aktuellerFont, c) - VersatzVon(aktuellerFont, c);
}

const char* SchreibeZeile(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen) {
  return Zeile(y, x, breite, text, ausrichtung, wiederherstellen, -1);
}

const char* SchreibeZeileUmrandet(int y, int x, int breite, const char* text, int ausrichtung,
                                  int wiederherstellen, int umrandung) {
  // An outline colour of -1 (a text field being erased) draws in palette entry 255.
  return Zeile(y, x, breite, text, ausrichtung, wiederherstellen, umrandung == -1 ? 255 : umrandung);
}

const char* SchreibeRasterZeile(int zeile, int x, int breite, const char* text, int ausrichtung,
                                int wiederherstellen) {
  return SchreibeZeile((zeile + 1) * Bildschirmmasse.zeilenHoehe - 1, x, breite, text, ausrichtung,
                       wiederherstellen);
}

const char* SchreibeZeileInPuffer(int y, int x, int breite, const char* text, int ausrichtung,
                                  uint8_t* puffer) {
  if (text == nullptr || text[0] == 0) return text;
  int n = aktuellerFont ? TextPasst(text, breite) : 0;
  if (n == 0) return nullptr;
  ZielWechsel ziel(puffer, 1, 0);  // a memory buffer with the screen's stride
  ZeichneZeichenfolge(text, n, Zeilenanfang(text, n, x, breite, ausrichtung), SkaliereY(y) - FontHoehe() + 1);
  return Rest(text, n);
}

int LeerAufruf(int wert) { return wert; }
