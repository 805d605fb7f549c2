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
} f;

// The window's font and colour current for the length of a call.
struct MitFensterSchrift {
  Font* font = HoleFont();
  int farbe = HoleFarbe();
  MitFensterSchrift() {
    SetzeFont(f.font);
    SetzeFarbe(f.textFarbe);
  }
  ~MitFensterSchrift() {
    SetzeFont(font);
    SetzeFarbe(farbe);
  }
};

void LeereZeile() { FuelleRechteck(f.x, f.cursorY, f.breite, f.zeilenHoehe, f.hintergrund); }

// The cursor to the next line; past the last line the window scrolls up.
void NaechsteZeile(bool anfang) {
  if (anfang) {
    f.cursorX = f.x;
    f.spalte = 0;
  }
  ++f.zeile;
  f.cursorY += f.zeilenHoehe;
  if (f.zeile >= f.maxZeilen) {
    RolleTextfenster(f.x, f.y + f.zeilenHoehe, f.breite, f.hoehe - f.zeilenHoehe, f.y);
    f.cursorY -= f.zeilenHoehe;
    --f.zeile;
    LeereZeile();
  }
}

void Zeichen(uint8_t c) {
  switch (c) {
    case 8: f.leeren = false; return;
    case 9: {
      int n = f.spalte % 4 == 0 ? 8 : 4 - f.spalte % 4;
      f.cursorX += n * ZeichenBreite(' ');
      f.spalte += n;
      f.leeren = false;
      if (f.cursorX >= f.x + f.breite || f.spalte >= f.maxSpalten) NaechsteZeile(true);
      return;
    }
    case 10:
      f.leeren = false;
      NaechsteZeile(true);
      return;
    case 13:
      f.cursorX = f.x;
      f.spalte = 0;
      f.leeren = true;
      return;
    default:
      if (f.leeren) LeereZeile();
      if (f.cursorX + ZeichenBreite(c) >= f.x + f.breite || f.spalte >= f.maxSpalten) NaechsteZeile(true);
      bool versteckt = VersteckeMaus(f.cursorX, f.cursorY, ZeichenBreite(c), f.zeilenHoehe);
      f.cursorX = ZeichneZeichen(c, FensterX(f.cursorX), f.cursorY) + (f.cursorX - FensterX(f.cursorX));
      ZeigeMausWieder(versteckt);
      ++f.spalte;
      f.leeren = false;
  }
}

}  // namespace

int OeffneTextfenster(int x, int y, int breite, int hoehe, int maxZeilen, int maxSpalten, int abstand,
                      Font* font, int textFarbe, int hintergrund) {
  f = Fenster{};
  f.x = x, f.y = y, f.breite = breite, f.hoehe = hoehe;
  f.maxSpalten = maxSpalten, f.abstand = abstand;
  f.font = font, f.textFarbe = textFarbe, f.hintergrund = hintergrund;
  f.druck.assign(kDruckPuffer, 0);
  {
    MitFensterSchrift schrift;
    f.zeilenHoehe = std::max(FontHoehe() + abstand, 1);
  }
  f.rolle.assign(size_t(std::max(breite, 0)) * f.zeilenHoehe, 0);
  f.cursorX = x;
  f.cursorY = y;
  f.maxZeilen = std::max(std::min(maxZeilen, hoehe / f.zeilenHoehe), 1);
  FuelleRechteck(x, y, breite, hoehe, hintergrund);
  f.hoehe = std::min(hoehe, f.zeilenHoehe * f.maxZeilen);
  return 0;
}

int SchliesseTextfenster() {
  f = Fenster{};
  return 0;
}

int TextfensterPrintf(const char* format, ...) {
  if (f.druck.empty()) return 0;
  va_list args;
  va_start(args, format);
  std::vsnprintf(f.druck.data(), f.druck.size(), format, args);
  va_end(args);
  MitFensterSchrift schrift;
  for (const char* p = f.druck.data(); *p; ++p) {
    MausAbfrage();
    Zeichen(uint8_t(*p));
  }
  return 0;
}

void RolleTextfenster(int x, int quellY, int breite, int hoehe, int zielY) {
  int h = f.zeilenHoehe;
  if (h <= 0 || breite <= 0 || f.rolle.size() < size_t(breite) * h) return;
  int fx = FensterX(x);
  for (int zeile = quellY; zeile < quellY + hoehe; zeile += h) {
    int nach = zielY + zeile - quellY;
    bool versteckt = VersteckeMaus(x, std::min(zeile, nach), breite, h + std::abs(zeile - nach));
    KopiereSeiteInPuffer(Zeichenziel.basis, f.rolle.data(), fx, zeile, breite, h);
    KopierePufferInSeite(f.rolle.data(), Zeichenziel.basis, fx, nach, breite, h);
    ZeigeMausWieder(versteckt);
  }
}

char* TextfensterEingabe(char* puffer, size_t kapazitaet) {
  if (puffer == nullptr || kapazitaet == 0) return puffer;
  {
    MitFensterSchrift schrift;
    const char* zeile = EingabeZeile(nullptr, f.cursorX, f.cursorY + f.zeilenHoehe - 1, f.breite,
                                     f.maxSpalten, 0, 0, -1);
    std::snprintf(puffer, kapazitaet, "%s", zeile);
    NaechsteZeile(false);
  }
  return puffer;
}
