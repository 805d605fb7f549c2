/*
 * Runs the start menu as a polling loop that ends through ExitWithCode. Starte brings up the
 * engine, the picture, the font and the mouse and draws the entries once; afterwards RunStartMenu
 * redraws just the two entries whose highlight changed. The table Menue feeds the drawing, the hit
 * test, the keys and the exit codes alike.
 */
#include "launcher/startmenue.h"

#include <cstdio>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "host/host.h"
#include "launcher/engine/bild.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/modul.h"
#include "launcher/engine/text.h"

// Quit has to stay last, because kBeenden takes the last element for Esc, the right button and
// closing the window. A hover code must be neither 0 (no entry) nor kNichts.
const Menueintrag Menue[kMenueeintraege] = {
    {1, "1. Start Game", 250, 230, ExitSpielStarten},
    {2, "2. Practise Seabattle", 280, 260, ExitSeeschlachtUeben},
    {3, "3. Change Setup", 310, 290, ExitSetupAendern},
    {5, "4. Quit", 400, 380, ExitBeenden},
};

namespace {

constexpr int kTextX = 50, kHotX = 10, kHotBreite = 600;
constexpr int kNormal = 1, kHervorgehoben = 5, kUmrandung = 0;
constexpr int kNichts = 255;  // nothing highlighted yet
constexpr int kEsc = 27;
const Menueintrag& kBeenden = Menue[kMenueeintraege - 1];

const Menueintrag* Eintrag(int hover) {
  for (const Menueintrag& e : Menue) {
    if (e.hover == hover) return &e;
  }
  return nullptr;
}

void Zeichne(const Menueintrag* e, int farbe, int x) {
  if (!e) return;
  SetzeFarbe(farbe);
  SchreibeZeileAlt(e->zeile, x, TextBreite(e->text), e->text, 0, 1);
}

void Starte() {
  // Keys typed before the start reach the BIOS buffer, and are dropped.
  host::poll();
  // Font and picture come after this drain; the text widths below need the font loaded.
  while (HoleTaste() != 0) {
  }
  // Without its section buffer the engine has started nothing.
  if (InitModulAlt(0, nullptr) == -10) FehlerAbbruchAlt("Kein Speicher fuer InitModul");
  if (LadeBildAlt("menuengl.pzz") != 0) ExitWithCode("PictLoadErr", ExitLadefehler);
  if (!LadeFontAlt("fonthel")) ExitWithCode("FontLoadErr", ExitLadefehler);
  ZeigeBild(0);
  NaechsteFarbeAlt();
  ZeigeSeite(0);
  SetzeMaus(400, 200);
  MausKnoepfe();
  SetzeFarbe(kNormal);
  for (const Menueintrag& e : Menue) SchreibeZeileUmrandetAlt(e.zeile, kTextX, TextBreite(e.text), e.text, 0, 1, kUmrandung);
}

// The hover code of the entry under the mouse (a later hit wins), 0 for none.
int Unter() {
  int aktuell = 0;
  for (const Menueintrag& e : Menue) {
    if (MausImRechteck(kHotX, e.oben, kHotBreite, FontHoehe())) aktuell = e.hover;
  }
  return aktuell;
}

// Compares with the label's first character, not the hover code: '4' picks "4. Quit" (hover 5) and
// ends with 10. A 0 for no key matches nothing.
void Taste(int taste) {
  if (taste == kEsc) ExitWithCode(kBeenden.text, kBeenden.code);
  for (const Menueintrag& e : Menue) {
    if (taste == e.text[0]) ExitWithCode(e.text, e.code);
  }
}

}  // namespace

void RunStartMenu() {
  Modulzustand.schliessen = [] { ExitWithCode(kBeenden.text, kBeenden.code); };
  Starte();
  // 255 differs from 0 and from each hover code, so the first pass redraws unless the left button
  // is down; Eintrag(255) is null and draws nothing.
  int aktuell = kNichts;
  for (;;) {
    if (MausKnoepfe() & MausRechts) ExitWithCode(kBeenden.text, kBeenden.code);
    int vorher = aktuell;
    aktuell = Unter();
    if (MausKnoepfe() & MausLinks) {
      if (const Menueintrag* e = Eintrag(aktuell)) ExitWithCode(e->text, e->code);
    } else if (aktuell != vorher) {
      MausAusAlt();
      Zeichne(Eintrag(vorher), kNormal, kTextX + 1);
      Zeichne(Eintrag(aktuell), kHervorgehoben, kTextX);
      MausAnAlt();
    }
    Taste(HoleTaste());
  }
}

void ExitWithCode(const char* text, int code) {
  ExitModulAlt();
  std::printf("%s !", text);
  BildschirmAn();
  // A missing picture or font is the player's to mend: the window shows why it closes.
  if (code == ExitLadefehler) host::show_last_words(std::string(text) + " !\n");
  host::exit(code);
}
