#include "engine/graphics/font.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <initializer_list>

#include "engine/graphics/bytefolge.h"
#include "engine/graphics/pfade.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/speicher.h"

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
  if (laenge > 0 && laenge < (1L << 24)) {
    // Four zero bytes behind the record for the 32-bit glyph reads at its end.
    block = static_cast<uint8_t*>(SpeicherHolen(unsigned(laenge) + 4));
  }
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
