#include "launcher/engine/eingabe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "host/host.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/modul.h"

namespace {

constexpr int kLaengeMax = 254;
constexpr uint8_t kGrau = 0xE0;
constexpr uint16_t kPos1 = 0x47E0, kLinks = 0x4BE0, kRechts = 0x4DE0, kEnde = 0x4FE0, kEntf = 0x53E0;
constexpr uint16_t kRueck = 0x0E08;
constexpr uint32_t kStrg = 0x04 << 16;  // either Ctrl in the BIOS shift flags

char puffer[kEingabePuffer];

// The line box in logical coordinates.
struct Zeile {
  int x, y, breite, umrandung;
};

// The text with the background restored, then "_" after its first
// `cursor` characters.
void Zeichne(const Zeile& z, int cursor) {
  if (z.umrandung == -1)
    SchreibeZeile(z.y, z.x, z.breite, puffer, 0, 1);
  else
    SchreibeZeileUmrandet(z.y, z.x, z.breite, puffer, 0, 1, z.umrandung);
  int vor = TextBreiteN(puffer, size_t(cursor));
  SchreibeZeile(z.y, z.x + vor, z.breite - vor, "_", 0, 0);
}

bool Passt(const Zeile& z, char zeichen, int maximum, bool nurZiffern) {
  size_t n = std::strlen(puffer);
  if (nurZiffern && (zeichen < '0' || zeichen > '9')) return false;
  if (int(n) >= maximum) return false;
  std::string neu = std::string(puffer) + zeichen + "_";
  return TextBreite(neu.c_str()) <= z.breite;
}

// Applies one key word; false for Enter.
bool Taste(const Zeile& z, uint16_t taste, int& cursor, int maximum, bool nurZiffern) {
  int laenge = int(std::strlen(puffer));
  uint8_t zeichen = uint8_t(taste);
  if (zeichen == 13) return false;
  if (zeichen == kGrau) {
    if (taste == kPos1) cursor = 0;
    if (taste == kLinks && cursor > 0) --cursor;
    if (taste == kRechts && cursor < laenge) ++cursor;
    if (taste == kEnde) cursor = laenge;
    if (taste == kEntf && cursor < laenge) std::memmove(puffer + cursor, puffer + cursor + 1, size_t(laenge - cursor));
  } else if (taste == kRueck) {
    if (cursor > 0) {
      std::memmove(puffer + cursor - 1, puffer + cursor, size_t(laenge - cursor + 1));
      --cursor;
    }
  } else if (zeichen >= 32 && Passt(z, char(zeichen), maximum, nurZiffern)) {
    std::memmove(puffer + cursor + 1, puffer + cursor, size_t(laenge - cursor + 1));
    puffer[cursor++] = char(zeichen);
  } else {
    return true;
  }
  Zeichne(z, cursor);
  return true;
}

}  // namespace

char* EingabeZeileAlt(const char* text, int x, int y, int breite, int maximum, int wiederherstellen,
                      int nurZiffern, int umrandung) {
  bool gezeigt = Mauszustand.sichtbar;
  MausAusAlt();
  Zeile z{x, y, breite, umrandung};
  int h = FontHoehe();
  if (wiederherstellen) StelleHintergrundHer(SkaliereX(x), SkaliereY(y) - h + 1, SkaliereX(breite), h);
  std::snprintf(puffer, sizeof puffer, "%s", text ? text : "");
  int cursor = int(std::strlen(puffer));
  maximum = std::min(maximum, kLaengeMax);
  Zeichne(z, cursor);
  for (;;) {
    uint32_t wort = HoleTasteUndStatus();
    SchliessenWennVerlangt();
    if (Modulzustand.abbruch) FehlerAbbruchAlt("ProgrammAbbruch");
    uint16_t taste = uint16_t(wort);
    if (taste == 0) {
      host::idle();
      continue;
    }
    if ((wort & kStrg) && uint8_t(taste) != 13) continue;
    if (!Taste(z, taste, cursor, maximum, nurZiffern != 0)) break;
  }
  if (gezeigt) MausAnAlt();
  return puffer;
}
