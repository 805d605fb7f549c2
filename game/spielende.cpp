// The screens of the game goal and the ranking.
#include <cstdio>
#include <cstring>

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "regeln/buchhaltung.h"
#include "oberflaeche/menuezeilen.h"
#include "welt/schriften.h"
#include "game/spielende.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

namespace {


bool Frage(const char* text) {
  uint8_t ja = 0;
  FrageJaNein(text, &ja);
  return ja == 1;
}

// A slider over the width of the screen: the text for the mouse's x is
// redrawn centred at y 300 while it moves; a left click fixes it. The
// mouse x of the click.
template <typename Text>
int Schieberegler(Text text) {
  // A button still held from the page before would otherwise fix the value at once.
  WarteMausLos();
  // -1 matches no screen position, so the first pass without a button draws the text.
  int letztesX = -1;
  for (;;) {
    const int knoepfe = MausAbfrage();
    const int x = MausX();
    // Redrawn only while no button is down, so the value stands still during the click. The last x
    // drawn is what gets returned, and the player receives the value he saw even if the mouse
    // slipped while pressing.
    if (knoepfe == 0 && x != letztesX) {
      char zeile[100];
      text(x, zeile, sizeof zeile);
      SetzeFarbe(7);
      SchreibeZeileUmrandet(300, 0, 640, zeile, 1, 1, 8);
      letztesX = x;
    }
    if ((knoepfe & MausLinks) != 0) {
      WarteMausLos();
      SchreibeZeile(300, 0, 640, " ", 1, 1);
      return letztesX < 0 ? x : letztesX;
    }
    WarteBild(1);
  }
}

void ZeigeSieger() {
  const int sieger = ErmittleSieger();
  // With no valid winner the message is left out, and Spieler is not indexed out of range.
  if (sieger < 0 || sieger >= AnzahlSpieler) return;
  char text[300];
  std::snprintf(text, sizeof text, "%s %s %s %d %s", WG(341), Spieler[sieger].Name, Texttabelle.Lauf.Geld,
                Spieler[sieger].Geld, Texttabelle.Lauf.Pfund);
  ZeigeMeldung(text);
}

}  // namespace

int EingabeZielbetrag() {
  const int x = Schieberegler([](int mx, char* z, size_t n) {
    std::snprintf(z, n, "%d %s", ZielbetragBeiMaus(mx), Texttabelle.Lauf.Pfund);
  });
  // The same conversion as in the slider's text, so the amount asked about equals the one shown.
  const int32_t betrag = ZielbetragBeiMaus(x);
  char frage[200];
  std::snprintf(frage, sizeof frage, "%s %d", WG(343), betrag);
  // 0 means declined; WaehleSpielziel then offers the menu again.
  return Frage(frage) ? betrag : 0;
}

void EingabeZieldatum(int32_t& tag, int32_t& monat, int32_t& jahr) {
  const int x = Schieberegler([](int mx, char* z, size_t n) {
    int32_t m = 0, j = 0;
    ZieldatumBeiMaus(mx, m, j);
    // Months count from 0 and are shown from 1: month 4 appears as "1. 5." before the year.
    std::snprintf(z, n, "%d. %d. %d", 1, m + 1, j);
  });
  ZieldatumBeiMaus(x, monat, jahr);
  tag = 1;
  WarteBild(4);
  char frage[200];
  std::snprintf(frage, sizeof frage, "%s %d.%d.%d", WG(343), 1, monat + 1, jahr);
  // A declined date is all zeros, and the caller tests the year for it.
  if (!Frage(frage)) tag = monat = jahr = 0;
}

void WaehleSpielziel() {
  WarteMausLos();
  // A Menuezeile holds just a pointer to its text, so these buffers must outlive the menu call.
  char texte[4][120];
  for (int k = 0; k < 4; ++k) std::snprintf(texte[k], sizeof texte[k], "%d. %s", k + 1, WG(333 + k));
  for (;;) {
    ZeigeOrtNeu(OrtPergament);
    SetzeFont(Hauptschrift);
    SetzeFarbe(7);
    SchreibeZeileUmrandet(90, 0, 640, WG(337), 1, 0, 8);
    Menuezeile zeilen[4];
    for (int k = 0; k < 4; ++k) {
      const int y = 150 + k * (FontHoehe() + 5);
      zeilen[k] = Zeilenfeld(texte[k], 50, y, 540, 0);
      // Narrows the click area from the 540 wide line box to the text itself.
      zeilen[k].KlickBreite = TextBreite(texte[k]);
      ZeichneMenuezeile(zeilen[k], 7, 8);
    }
    MausAn();
    // The menu counts from 0 and a right click does not end it here, so the choice is 1 to 4.
    // Types 1 and 2 need no further value and return at once; 3 and 4 return only with a confirmed
    // amount or date, else the page is built again.
    const int wahl = Menueauswahl(zeilen, 4, Menuefarben{7, 2, 8}, false) + 1;
    Spielziel.Zieltyp = wahl;
    if (wahl == 3) {
      Spielziel.Zielbetrag = EingabeZielbetrag();
      if (Spielziel.Zielbetrag > 0) return;
    } else if (wahl == 4) {
      int32_t tag = 0, monat = 0, jahr = 0;
      EingabeZieldatum(tag, monat, jahr);
      Spielziel.Zieltag = tag;
      Spielziel.Zielmonat = monat;
      Spielziel.Zieljahr = jahr;
      if (jahr > 0) return;
    } else {
      return;
    }
  }
}

// Returns 2 when the player answers yes to the closing question, and 0 when no goal is set, it is
// not reached or he declines.
int PruefeSpielziel() {
  if (Spielziel.Zieltyp <= 0 || !SpielzielErreicht()) return 0;
  ZeigeRangliste();
  if (Spielziel.Zieltyp == 3) ZeigeSieger();
  if (Frage(WG(342))) return 2;
  // After a no, a reached amount or date goal is dropped: the type becomes 1 and its values are
  // cleared.
  Spielziel.Zieltyp = 1;
  Spielziel.Zielbetrag = Spielziel.Zieltag = Spielziel.Zielmonat = Spielziel.Zieljahr = 0;
  return 0;
}

void ZeigeRangliste() {
  WarteMausLos();
  ZeigeOrtNeu(OrtPergament);
  SetzeFont(Hauptschrift);
  if (Spielziel.Zieltyp >= 1 && Spielziel.Zieltyp <= 4) RanglisteSchreiben();
  MausAn();
  WarteAufKlickUndLos();
}

int RanglisteSchreiben() {
  SetzeFarbe(7);
  SchreibeZeileUmrandet(80, 0, 640, WG(339), 1, 0, 8);
  SchreibeZeileUmrandet(110, 0, 640, WG(340), 1, 0, 8);
  const std::array<std::string, 4> zeilen = Ranglistenzeilen();
  for (int i = 0; i < 4; ++i) {
    // The row follows the index, so an empty entry leaves its row blank: with a font 12 high,
    // entry 2 stands at 190 either way.
    if (!zeilen[i].empty()) SchreibeZeileUmrandet(160 + i * (FontHoehe() + 3), 130, 480, zeilen[i].c_str(), 0, 0, 8);
  }
  return 0;
}
