#include "launcher/engine/text.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/archivdatei.h"
#include "engine/graphics/bildschirm.h"
#include "basis/bytefolge.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zielwechsel.h"
#include "host/host.h"
#include "launcher/engine/speicher.h"

namespace {

// Record offset of the advance table's position (0: the font has no advance
// and left-offset tables).
constexpr int kVorschubTabelle = 44;
constexpr int kPufferBreiteMax = 1888;

// The drawing target set to a page for the length of a call.
struct AufSeite : ZielWechsel {
  explicit AufSeite(int seite) {
    uint8_t* basis = nullptr;
    HoleSeitenZiel(seite, &basis, &Zeichenziel.speicher, &Zeichenziel.videoOffset);
    if (basis) Zeichenziel.basis = basis;
  }
};

// The block of the record behind the 90-byte preamble (and four zero bytes
// for the glyph reads at its end), or null.
uint8_t* LiesRecord(FILE* f, long& laenge) {
  laenge = StromLaenge(f) - kFontVorspann;
  // Departs: a file of 16 MB or more is refused, as its length would go to the allocator, whose exhaustion ends the program.
  if (laenge <= 0 || laenge >= kLadeblockMax) return nullptr;
  auto* block = static_cast<uint8_t*>(SpeicherHolenAlt(static_cast<unsigned>(laenge) + 4));
  bool ok = std::fseek(f, kFontVorspann, SEEK_SET) == 0 &&
            std::fread(block, 1, static_cast<size_t>(laenge), f) == static_cast<size_t>(laenge);
  if (!ok) {
    SpeicherFreiAlt(block);
    return nullptr;
  }
  std::memset(block + laenge, 0, 4);
  return block;
}

bool IstAussenrum(int x, int y, int breite) {
  const BildschirmmasseDaten& m = Bildschirmmasse;
  int h = FontHoehe();
  return x + breite < 0 || x >= m.virtBreite || y - h + 1 >= m.virtHoehe || y + 1 < 0;
}

}  // namespace

Font* LadeFontAlt(const char* name) {
  FILE* f = host::dos_fopen(name ? name : "", "rb");
  if (!f) return nullptr;
  long laenge = 0;
  uint8_t* block = LiesRecord(f, laenge);
  std::fclose(f);
  if (!block) return nullptr;
  // Departs: a font without width tables is refused, as its widths would be read from outside the font.
  // Departs: a record whose height, character range, tables or glyph bits do not fit it is refused, as drawing reads the tables and the bit image in place, and a glyph into a buffer of the tallest height, past their ends.
  if (!PruefeFontRecord(block, static_cast<size_t>(laenge)) || LiesBe32(block + kVorschubTabelle) == 0) {
    SpeicherFreiAlt(block);
    return nullptr;
  }
  Font* font = WandleFontRecord(block);
  if (!HoleFont()) SetzeFont(font);
  return font;
}

int ZeichenBreiteAlt(uint8_t c) { return ZeichenBreite(c); }

int ZeichenAbstandAlt(uint8_t c) { return ZeichenVersatz(c); }

int ZeichneZeichenAlt(int seite, uint8_t c, int x, int oben, int zentriert) {
  AufSeite ziel(seite);
  // Centred, the character stands where half its width takes it: the
  // engine's drawing adds the left offset, so it is taken off here.
  if (zentriert) x -= ZeichenBreite(c) / 2 + ZeichenVersatz(c);
  return ZeichneZeichen(c, x, oben);
}

int TextInPufferAlt(int seite, const char* text, int x, int oben, int breite, int umrandung) {
  if (!text || !HoleFont()) return x;
  size_t n = 0;
  int w = 0;
  while (text[n] && w <= kPufferBreiteMax) w += ZeichenBreite(static_cast<uint8_t>(text[n++]));
  std::string teil(text, n);
  int bis = TextBreite(teil.c_str());
  AufSeite ziel(seite);
  SchreibeZeileUmrandet(oben + FontHoeheVon(HoleFont()) - 1, x, bis > breite ? bis : breite, teil.c_str(), 0, 0,
                        umrandung);
  return x + bis;
}

const char* SchreibeZeileAlt(int y, int x, int breite, const char* text, int ausrichtung, int wiederherstellen) {
  if (IstAussenrum(x, SkaliereY(y), breite)) {
    const BildschirmmasseDaten& m = Bildschirmmasse;
    SchreibeZeile(m.virtHoehe / 2, 0, m.virtBreite / 2, "FALSCHE KOORDS!", 1, 0);
    return nullptr;
  }
  return SchreibeZeile(y, x, breite, text, ausrichtung, wiederherstellen);
}

const char* SchreibeZeileUmrandetAlt(int y, int x, int breite, const char* text, int ausrichtung,
                                     int wiederherstellen, int umrandung) {
  return SchreibeZeileUmrandet(y, x, breite, text, ausrichtung, wiederherstellen, umrandung);
}
