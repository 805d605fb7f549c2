/*
 * Asks for everything a game needs before it begins and hands the caller the kind of start through
 * `startwahl`. A new game goes through the number of players, their names, ship names and arms,
 * then the start mode and, with several players, the goal and the start capital; the answers go
 * straight into the global player and settings records. The parchment pages share one trick: texts
 * are drawn while palette colours 1 and 2 match the parchment, then the palette is faded, with
 * `MenuetexteSichtbar` recording which state holds. So the order on such a page is hide, draw,
 * fade in.
 */
#include "game/startmenue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "basis/zahltext.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "town/menues.h"
#include "oberflaeche/menuezeilen.h"
#include "game/programm.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "game/spielende.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/datum.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/textbox.h"

namespace {

constexpr uint8_t Schwarz[3] = {0, 0, 0};
constexpr uint8_t Braun[3] = {195, 156, 116};
constexpr int Ueberschriftfarbe = 89;
constexpr int32_t Kapitalwahl[3] = {5000, 10000, 25000};

// Colours 1 and 2 of the menu texts: hidden (parchment) or shown.
bool MenuetexteSichtbar = true;

// Sets one palette entry from 8-bit values, on the screen and in the
// palette the engine restores.
void SetzeTextfarbe(int farbe, const uint8_t rgb[3]) {
  const int index = Farbe(farbe);
  uint8_t sechs[3];
  // The palette takes 6-bit values, so the two low bits drop out: Braun 195, 156, 116 becomes 48,
  // 39, 29.
  for (int c = 0; c < 3; ++c) sechs[c] = static_cast<uint8_t>(rgb[c] >> 2);
  SetzePalette(sechs, static_cast<uint16_t>(index), 1);
  std::memcpy(&Palette[index * 3], sechs, 3);
}

// Does nothing when the texts already show, as the fade would otherwise start again from the
// parchment colour and make them blink.
void Einblenden() {
  if (!MenuetexteSichtbar) MenueTexteBlenden(0);
}

void Ueberschrift(const char* text) {
  SetzeFarbe(Ueberschriftfarbe);
  SchreibeZeile(34, 280, 300, text, 0, 1);
}

// Rows of the arms choice: bottom row at r x (font height + 3) + 10.
int Reihe(int r) { return r * (FontHoehe() + 3) + 10; }

void Zentriert(int y, const char* text, int farbe) {
  SetzeFarbe(farbe);
  SchreibeZeile(y, 50, 540, text, 1, 1);
}

// Leaves the loop only with 1 to 4, which keeps later seat indices within 0 to 3. For 0 or 7, say,
// the hint stands in the entry's place for a moment and the entry opens again.
int LiesAnzahl() {
  const int y = 3 * FontHoehe() + 181;
  SchreibeTextBox(280, 180, 170, 50, WG(308), 1, -1);
  SchreibeTextBox(280, 265, 170, 50, WG(193), 1, -1);
  Einblenden();
  for (;;) {
    SetzeFarbe(1);
    const int n = static_cast<int>(ZahlImBereich(EingabeZeile(nullptr, 355, y, 40, 2, 1, 1, -1), 0, 99));
    if (n >= 1 && n <= 4) return n;
    SetzeFarbe(2);
    SchreibeZeile(y, 355, 40, "1-4", 0, 1);
    WarteBild(70);
  }
}

// The prompt depends on the seat: k from 0 to 3 picks texts 195 to 198, and 199 is already the
// start menu's heading. The present name is copied out first, so the entry starts from the copy
// and the seat's own field is only written to.
void LiesName(int k) {
  StelleHintergrundHer(280, 150, 340, 240);
  SchreibeTextBox(280, 180, 170, 50, WG(194), 1, -1);
  SchreibeTextBox(280, 265, 170, 50, WG(195 + k), 1, -1);
  char name[sizeof Spieler[k].Name];
  SetzeText(name, sizeof name, Spieler[k].Name);
  SetzeFarbe(1);
  SetzeText(Spieler[k].Name, sizeof Spieler[k].Name,
          EingabeZeile(name, 280, 3 * FontHoehe() + 300, 300, 20, 1, 0, -1));
}

// The ship names: each player edits the entry of his row.
void LiesSchiffsnamen(int anzahl) {
  // The old texts must have faded out before the page is redrawn; the new rows are then drawn
  // unseen and appear together.
  MenueTexteBlenden(1);
  ZeigeBild(0);
  Ueberschrift("1558 A.D.");
  const int h = FontHoehe() + 3;
  for (int k = 0; k < anzahl; ++k) {
    // Each player takes four line steps: name, two for the sentence, one for the entry. With h =
    // 20 the second player's name is at 170, his sentence at 190 and his entry at 230; the third
    // begins at 250.
    const int y = 90 + k * 4 * h;
    SetzeFarbe(1);
    SchreibeZeile(y, 280, 300, Spieler[k].Name, 0, 1);
    // The two halves of the sentence over the entry read as one line: each
    // box (which centres its lines) as wide as its text, at most 170 and
    // the rest of the line, the second a blank after the first.
    const int breite1 = std::min(TextBreite(WG(309)) + 2, 170), x2 = 280 + breite1 + TextBreite(" ");
    SchreibeTextBox(280, y + h, breite1, 2 * h, WG(309), 1, -1);
    SchreibeTextBox(x2, y + h, std::min(TextBreite(WG(310)) + 2, 620 - x2), 2 * h, WG(310), 1, -1);
  }
  Einblenden();
  for (int k = 0; k < anzahl; ++k) {
    SetzeFarbe(1);
    char name[sizeof Schiffsnamen[k]];
    SetzeText(name, sizeof name, Schiffsnamen[k]);
    SetzeText(Schiffsnamen[k], sizeof Schiffsnamen[k], EingabeZeile(name, 280, 90 + k * 4 * h + 3 * h, 300, 20, 1, 0, -1));
  }
}

// The capital and ship columns of the capital choice; the chosen entry of
// each outlined.
Menuezeile Kapitalzeile(const char* text, int i) { return Zeilenfeld(text, 60, 200 + i * (FontHoehe() + 4), 200, 0); }
Menuezeile Schiffszeile(int t) { return Zeilenfeld(Schiffstypname[t], 330, 200 + t * (FontHoehe() + 4), 200, 0); }

// Draws all rows, not just the chosen ones, so that the outline also leaves the entry chosen
// before.
void ZeichneKapitalwahl(int kapital, int typ) {
  char texte[3][40];
  for (int i = 0; i < 3; ++i) {
    std::snprintf(texte[i], sizeof texte[i], "%d %s", Kapitalwahl[i], Texttabelle.Lauf.Pfund);
    ZeichneMenuezeile(Kapitalzeile(texte[i], i), 7, i == kapital ? 8 : -1);
  }
  for (int t = 0; t < AnzahlSchiffstypen; ++t) ZeichneMenuezeile(Schiffszeile(t), 7, t == typ ? 8 : -1);
}

// Tests the row's own click area, so drawing and hit test agree as long as both build the row with
// the same function.
bool Getroffen(const Menuezeile& z) { return MausImRechteck(z.KlickX, z.KlickOben, z.KlickBreite, z.KlickHoehe) != 0; }

// One player's start capital and ship: clicks on the two columns choose,
// a click on OK stores.
void WaehleKapitalVon(int k) {
  // The click that closed the page before must be over, or it would count as a choice here.
  WarteMausLos();
  ZeigeBild(0);
  SetzeFarbe(0);
  SchreibeZeile(40, 60, 520, Spieler[k].Name, 1, 1);
  SchreibeTextBox(60, 60, 520, 80, WG(338), 0, -1);
  // A click on OK alone therefore stores 5000 and ship type 0.
  int kapital = 0, typ = 0;
  ZeichneKapitalwahl(kapital, typ);
  const Menuezeile ok = Zeilenfeld("OK", 60, 400, 100, 0);
  ZeichneMenuezeile(ok, 7, 8);
  for (;;) {
    if ((MausAbfrage() & MausLinks) != 0) {
      for (int i = 0; i < 3; ++i) {
        if (Getroffen(Kapitalzeile("", i))) kapital = i;
      }
      for (int t = 0; t < AnzahlSchiffstypen; ++t) {
        if (Getroffen(Schiffszeile(t))) typ = t;
      }
      // Tested before the wait for the release, as the mouse may have moved off OK by then.
      const bool fertig = Getroffen(ok);
      WarteMausLos();
      if (fertig) break;
      ZeichneKapitalwahl(kapital, typ);
    }
    WarteBild(1);
  }
  // The capital is stored as the amount, the ship as its type index: the second row of each column
  // gives 10000 and 1.
  Einstellungen.Startkapital[k] = Kapitalwahl[kapital];
  Einstellungen.Startschiff[k] = typ;
}

// An entry of the start menu: left-aligned at x 280 in a 200-pixel line;
// it answers to the mouse from h above its bottom row, one font height
// high.
Menuezeile Starteintrag(const char* text, int y, int h) {
  return Menuezeile{text, 280, y, 200, 0, 280, y - h, 200, FontHoehe()};
}

}  // namespace

void MenueTexteVerbergen() {
  SetzeTextfarbe(1, Pergamentfarbe);
  SetzeTextfarbe(2, Pergamentfarbe);
  MenuetexteSichtbar = false;
}

// Changes only the palette: 0 fades in through steps 1 to 64, any other value out through 63 to 0.
// After a fade-out the text pixels are still on the screen and would return with the next fade-in
// unless the page is redrawn.
void MenueTexteBlenden(int richtung) {
  for (int i = 1; i <= 64; ++i) {
    const int schritt = richtung == 0 ? i : 64 - i;
    uint8_t eins[3], zwei[3];
    Blendfarbe(Schwarz, schritt, eins);
    Blendfarbe(Braun, schritt, zwei);
    SetzeTextfarbe(1, eins);
    SetzeTextfarbe(2, zwei);
    WarteBild(2);
  }
  MenuetexteSichtbar = richtung == 0;
}

void Startmenue(int32_t& anzahlMenschen, int8_t& startwahl) {
  for (;;) {
    MausAus();
    ZeigeLogbuchTitel();
    SichereBild();
    SetzeFont(Hauptschrift);
    Ueberschrift(WG(199));
    // Must come before the entries are drawn, or they would show at once instead of fading in.
    MenueTexteVerbergen();
    const int h = FontHoehe() + 3;
    const Menuezeile eintraege[3] = {Starteintrag(WG(226), 180, h), Starteintrag(WG(227), 180 + 2 * h, h),
                                     Starteintrag(WG(228), 180 + 4 * h, h)};
    for (const Menuezeile& z : eintraege) ZeichneMenuezeile(z, 1, 2);
    MenueTexteBlenden(0);
    MausAn();
    const int wahl = Menueauswahl(eintraege, 3, Menuefarben{1, 2, 2}, false);
    for (const Menuezeile& z : eintraege) ZeichneMenuezeile(z, 1, 2);
    if (wahl == 0) {
      MenueTexteBlenden(1);
      ZeigeBild(0);
      EingabeSpieler(anzahlMenschen);
      int modus = 3;
      WaehleStartmodus(modus);
      // `modus` counts from 1; whatever is neither 1 nor 2 ends the program.
      startwahl = modus == 1 ? StartMitIntro : modus == 2 ? StartOhneIntro : StartBeenden;
      if (anzahlMenschen > 1) {
        WaehleSpielziel();
        WaehleStartkapital(anzahlMenschen);
      }
      return;
    }
    if (wahl == 1) {
      startwahl = StartFortsetzen;
      return;
    }
    // Without a loaded game the loop starts over and builds the title page anew, as the load menu
    // has drawn over it.
    if (LadeSpielMenue() == 1) {
      startwahl = StartGeladen;
      return;
    }
  }
}

void EingabeSpieler(int32_t& anzahl) {
  anzahl = 0;
  // Clears all seats, not just those in play, since arms left from before would count as taken in
  // `WappenFrei`.
  for (int k = 0; k < AnzahlMenschensitze; ++k) Spieler[k].Wappen = Niemand;
  SetzeFont(Hauptschrift);
  Ueberschrift(WG(225));
  anzahl = LiesAnzahl();
  for (int k = 0; k < anzahl; ++k) LiesName(k);
  LiesSchiffsnamen(anzahl);
  for (int k = 0; k < anzahl; ++k) WaehleWappen(k);
}

// The three-way page on the parchment: start with the intro, without it,
// or quit.
void WaehleStartmodus(int& modus) {
  ZeigeOrtNeu(OrtPergament);
  SetzeFont(Hauptschrift);
  const int h = FontHoehe() + 3;
  Zentriert(120, WG(314), Ueberschriftfarbe);
  const Menuezeile zeilen[3] = {Zeilenfeld(WG(311), 50, 200, 540, 1), Zeilenfeld(WG(312), 50, 200 + 2 * h, 540, 1),
                                Zeilenfeld(WG(313), 50, 200 + 4 * h, 540, 1)};
  for (const Menuezeile& z : zeilen) ZeichneMenuezeile(z, 7, 8);
  MausAn();
  modus = Menueauswahl(zeilen, 3, Menuefarben{7, 2, 8}, false) + 1;
}

void WaehleWappen(int k) {
  // For the second player on, the picture is still there and is not loaded again.
  if (std::strcmp(AktuellerBildschirm.Bildname, "WAPNWAHL.PIZ") != 0) LadeSzene(OrtWappenwahl);
  SetzeFont(Hauptschrift);
  char name[40];
  std::snprintf(name, sizeof name, "- %s -", Spieler[k].Name);
  Zentriert(Reihe(5), k == 0 ? Texttabelle.Lauf.Haendler : WG(191), 0);
  Zentriert(Reihe(7), name, 0);
  Zentriert(Reihe(9), k == 0 ? WG(315) : WG(192), 0);
  for (int a = 0; a < 4; ++a) {
    if (!WappenFrei(a) && Wappendeckel != nullptr) DrawBrush(Wappendeckel, a, WappenX[a], WappenY[a]);
  }
  MausAn();
  for (;;) {
    if ((MausAbfrage() & MausLinks) != 0) {
      // A negative index means no shield was hit and must be ruled out before `WappenFrei` sees
      // it. A click on a taken shield is ignored.
      const int a = WappenBei(MausX(), MausY());
      if (a >= 0 && WappenFrei(a)) {
        Spieler[k].Wappen = static_cast<int8_t>(a);
        if (Wappendeckel != nullptr) DrawBrush(Wappendeckel, a, WappenX[a], WappenY[a]);
        // Without this wait the same press would reach the next player's choice.
        WarteMausLos();
        return;
      }
    }
    WarteBild(1);
  }
}

void WaehleStartkapital(int anzahl) {
  LadeSzeneDatei("choseshi.piz");
  SetzeFont(Hauptschrift);
  MausAn();
  for (int k = 0; k < anzahl && k < AnzahlMenschensitze; ++k) {
    // A seat with `Spielerart` 1 is passed over and its capital and ship settings stay as they
    // were.
    if (Spieler[k].Spielerart != 1) WaehleKapitalVon(k);
  }
}

