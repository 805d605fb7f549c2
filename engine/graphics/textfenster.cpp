/*
 * Runs a scrolling text console inside a screen rectangle. All calls share one window state, so
 * opening a window replaces the previous one, and it has to be opened before anything is printed.
 * Printed text is formatted into a buffer and passed on byte by byte to a handler that draws,
 * wraps and moves the cursor; stepping past the last line scrolls the pixels up. Line input starts
 * at the same cursor.
 */
#include "engine/graphics/textfenster.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"

namespace {

constexpr size_t kDruckPuffer = 4096;

// The cursor row is held twice and both must move together: cursorY = y + zeile * zeilenHoehe. An
// empty druck marks a closed window.
struct Fenster {
  int x = 0, y = 0, breite = 0, hoehe = 0;
  int maxZeilen = 0, maxSpalten = 0, abstand = 0;
  Font* font = nullptr;
  int textFarbe = 0, hintergrund = 0;
  std::vector<char> druck;
  std::vector<uint8_t> rolle;  // one line of screen pixels
  int zeilenHoehe = 0;
  int cursorX = 0, cursorY = 0, zeile = 0, spalte = 0;
  bool leeren = false;  // a carriage return: the next character clears the line
} Textfenster;

// The window's font and colour current for the length of a call.
struct MitFensterSchrift {
  // The initialisers run before the constructor body, so they catch the caller's font and colour
  // before these are replaced.
  Font* font = HoleFont();
  int farbe = HoleFarbe();
  MitFensterSchrift() {
    SetzeFont(Textfenster.font);
    SetzeFarbe(Textfenster.textFarbe);
  }
  ~MitFensterSchrift() {
    SetzeFont(font);
    SetzeFarbe(farbe);
  }
};

void LeereZeile() {
  FuelleRechteck(Textfenster.x, Textfenster.cursorY, Textfenster.breite, Textfenster.zeilenHoehe,
                 Textfenster.hintergrund);
}

// The cursor to the next line; past the last line the window scrolls up.
void NaechsteZeile(bool anfang) {
  if (anfang) {
    Textfenster.cursorX = Textfenster.x;
    Textfenster.spalte = 0;
  }
  ++Textfenster.zeile;
  Textfenster.cursorY += Textfenster.zeilenHoehe;
  // With 5 lines of 10 rows at y = 100, rows 110 to 149 move to 100, the cursor returns from 150
  // to 140, and that line is cleared because the copy leaves its old pixels.
  if (Textfenster.zeile >= Textfenster.maxZeilen) {
    RolleTextfenster(Textfenster.x, Textfenster.y + Textfenster.zeilenHoehe, Textfenster.breite,
                     Textfenster.hoehe - Textfenster.zeilenHoehe, Textfenster.y);
    Textfenster.cursorY -= Textfenster.zeilenHoehe;
    --Textfenster.zeile;
    LeereZeile();
  }
}

void Zeichen(uint8_t c) {
  switch (c) {
    case 8:
      Textfenster.leeren = false;
      return;
    case 9: {
      // From column 5 a tab advances 3 to column 8; from column 8 it advances 8 to 16.
      int n = Textfenster.spalte % 4 == 0 ? 8 : 4 - Textfenster.spalte % 4;
      Textfenster.cursorX += n * ZeichenBreite(' ');
      Textfenster.spalte += n;
      Textfenster.leeren = false;
      if (Textfenster.cursorX >= Textfenster.x + Textfenster.breite || Textfenster.spalte >= Textfenster.maxSpalten)
        NaechsteZeile(true);
      return;
    }
    case 10:
      Textfenster.leeren = false;
      NaechsteZeile(true);
      return;
    // Clearing is put off until a character is drawn: "\r" plus new text replaces the line, while
    // "\r\n" leaves it standing.
    case 13:
      Textfenster.cursorX = Textfenster.x;
      Textfenster.spalte = 0;
      Textfenster.leeren = true;
      return;
    default:
      if (Textfenster.leeren) LeereZeile();
      // Reaching the right edge exactly already wraps: with x = 10 and width 100, an 8 wide
      // character at 102 goes to the next line.
      if (Textfenster.cursorX + ZeichenBreite(c) >= Textfenster.x + Textfenster.breite ||
          Textfenster.spalte >= Textfenster.maxSpalten)
        NaechsteZeile(true);
      bool versteckt =
          VersteckeMaus(Textfenster.cursorX, Textfenster.cursorY, ZeichenBreite(c), Textfenster.zeilenHoehe);
      // Drawing uses the coordinate from FensterX; adding the difference turns the returned
      // position back into a screen coordinate.
      Textfenster.cursorX = ZeichneZeichen(c, FensterX(Textfenster.cursorX), Textfenster.cursorY) +
                            (Textfenster.cursorX - FensterX(Textfenster.cursorX));
      ZeigeMausWieder(versteckt);
      ++Textfenster.spalte;
      Textfenster.leeren = false;
  }
}

}  // namespace

int OeffneTextfenster(int x, int y, int breite, int hoehe, int maxZeilen, int maxSpalten, int abstand,
                      Font* font, int textFarbe, int hintergrund) {
  Textfenster = Fenster{};
  Textfenster.x = x, Textfenster.y = y, Textfenster.breite = breite, Textfenster.hoehe = hoehe;
  Textfenster.maxSpalten = maxSpalten, Textfenster.abstand = abstand;
  Textfenster.font = font, Textfenster.textFarbe = textFarbe, Textfenster.hintergrund = hintergrund;
  Textfenster.druck.assign(kDruckPuffer, 0);
  {
    MitFensterSchrift schrift;
    // Departs: a line is at least one row high, as the window's lines are counted by dividing by it.
    Textfenster.zeilenHoehe = std::max(FontHoehe() + abstand, 1);
  }
  Textfenster.rolle.assign(size_t(std::max(breite, 0)) * Textfenster.zeilenHoehe, 0);
  Textfenster.cursorX = x;
  Textfenster.cursorY = y;
  // Height 105 with 10-row lines gives at most 10 lines. The fill still covers all 105 rows;
  // afterwards the height is cut to 100, so scrolling moves whole lines only.
  Textfenster.maxZeilen = std::min(maxZeilen, hoehe / Textfenster.zeilenHoehe);
  FuelleRechteck(x, y, breite, hoehe, hintergrund);
  Textfenster.hoehe = std::min(hoehe, Textfenster.zeilenHoehe * Textfenster.maxZeilen);
  return 0;
}

int SchliesseTextfenster() {
  Textfenster = Fenster{};
  return 0;
}

int TextfensterPrintf(const char* format, ...) {
  if (Textfenster.druck.empty()) return 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(Textfenster.druck.data(), Textfenster.druck.size(), format, args);
  va_end(args);
  MitFensterSchrift schrift;
  for (const char* p = Textfenster.druck.data(); *p; ++p) {
    MausAbfrage();
    Zeichen(uint8_t(*p));
  }
  return 0;
}

void RolleTextfenster(int x, int quellY, int breite, int hoehe, int zielY) {
  int h = Textfenster.zeilenHoehe;
  if (h <= 0 || breite <= 0 || Textfenster.rolle.size() < size_t(breite) * h) return;
  int fx = FensterX(x);
  // Top to bottom suits scrolling up: each line is read before a later pass overwrites it.
  for (int zeile = quellY; zeile < quellY + hoehe; zeile += h) {
    int nach = zielY + zeile - quellY;
    bool versteckt = VersteckeMaus(x, std::min(zeile, nach), breite, h + std::abs(zeile - nach));
    KopiereSeiteInPuffer(Zeichenziel.basis, Textfenster.rolle.data(), fx, zeile, breite, h);
    KopierePufferInSeite(Textfenster.rolle.data(), Zeichenziel.basis, fx, nach, breite, h);
    ZeigeMausWieder(versteckt);
  }
}

char* TextfensterEingabe(char* puffer, size_t kapazitaet) {
  if (puffer == nullptr || kapazitaet == 0) return puffer;
  {
    MitFensterSchrift schrift;
    const char* zeile = EingabeZeile(nullptr, Textfenster.cursorX, Textfenster.cursorY + Textfenster.zeilenHoehe - 1,
                                     Textfenster.breite, Textfenster.maxSpalten, 0, 0, -1);
    // Longer input is cut to the capacity, terminator included.
    std::snprintf(puffer, kapazitaet, "%s", zeile);
    // The column is kept, so later output starts below the point where the input began.
    NaechsteZeile(false);
  }
  return puffer;
}
