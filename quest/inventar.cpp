/*
 * Draws the carried items once into a fixed grid and then polls the mouse until a pass reports the
 * right button. One local Inventar holds the item list, the grid's origin and the hover state, and
 * every helper works on it. The font has to be set before the origin is computed, and the list
 * gathered before anything is drawn, since both the icons and the polling look their items up in
 * it.
 */
#include "quest/inventar.h"

#include <cstdio>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "quest/questtexte.h"

namespace {

constexpr int Zellen = InventarSpalten * InventarZeilen;

struct Inventar {
  int Liste[AnzahlQuestGegenstaende];
  int Anzahl = 0;
  // True while the pointer was inside the cell at its last check, for empty cells too; a frame is
  // thus redrawn only on entering or leaving.
  bool Hell[Zellen] = {};
  int Benannt = -1;  // the cell whose name is shown
  Brushsatz* Namensgrund = nullptr;
  int Links = 0, Oben = 0, Scroll = 0;
};

// Cells in column-major order: the k-th item lies in column k % 12, row
// k / 12.
int Gegenstand(const Inventar& inv, int spalte, int zeile) {
  // Items fill the upper row first: column 3 of row 1 is k = 15. A cell past the last item gives
  // -1, which callers must test before using it as an index.
  const int k = zeile * InventarSpalten + spalte;
  return k < inv.Anzahl ? inv.Liste[k] : -1;
}

// The steps exceed the cell size of 40, leaving 1 pixel between columns and 3 between rows.
int ZelleX(const Inventar& inv, int spalte) { return inv.Links + 41 * spalte; }
int ZelleY(const Inventar& inv, int zeile) { return inv.Oben + 43 * zeile; }

void Rahmen(const Inventar& inv, int spalte, int zeile, int farbe) {
  MausAus();
  ZeichneRahmen(ZelleX(inv, spalte), ZelleY(inv, zeile), InventarZelle, InventarZelle, 1, farbe);
  MausAn();
}

void ZeichneSymbol(const Inventar& inv, int spalte, int zeile, int g) {
  QuestGegenstandSatz& q = QuestGegenstand[g];
  char datei[41];
  // The precision of 40 bounds the read as well, so a name field without a terminating zero is not
  // overrun.
  std::snprintf(datei, sizeof datei, "%.*s", 40, q.Brushdatei);
  Brushsatz* symbol = datei[0] != '\0' ? LoadBrush(datei) : nullptr;
  int32_t info[4] = {0, 0, 0, 0};
  if (GetBrushInfo(symbol, 0, info) != nullptr) {
    MausAus();
    // Centres the icon in its cell: a width of 30 starts it 20 - 15 = 5 pixels in.
    DrawBrush(symbol, 0, ZelleX(inv, spalte) + 20 - info[0] / 2, ZelleY(inv, zeile) + 20 - info[1] / 2);
    MausAn();
  }
  FreeBrush(symbol);
  q.SymbolBrush = 0;
}

void Benenne(Inventar& inv, int zelle, int g) {
  const int y = inv.Oben - 5;
  const int h = FontHoehe();
  MausAus();
  // The old name's background goes back before the new strip is grabbed; otherwise the strip would
  // contain the old name.
  if (inv.Namensgrund != nullptr) DrawBrush(inv.Namensgrund, 0, 32767, 32767);
  FreeBrush(inv.Namensgrund);
  inv.Namensgrund = GrabBrush(inv.Scroll + 10, y - h, 624, h + 1);
  char name[41];
  std::snprintf(name, sizeof name, "%.*s", 40, QuestGegenstand[g].Beschreibung);
  SchreibeZeile(y, inv.Scroll + 10, 640, name, 1, 0);
  MausAn();
  inv.Benannt = zelle;
}

// One pass over the cells; true when the right button ends the panel. The
// column in which it is seen is finished first.
bool Durchgang(Inventar& inv) {
  bool fertig = false;
  for (int spalte = 0; spalte < InventarSpalten && !fertig; ++spalte) {
    for (int zeile = 0; zeile < InventarZeilen; ++zeile) {
      // The hover flags count down the columns, unlike the item list: column 3 of row 1 is flag 7
      // but item 15.
      const int zelle = spalte * InventarZeilen + zeile;
      const int g = Gegenstand(inv, spalte, zeile);
      const bool drin = MausImRechteck(ZelleX(inv, spalte), ZelleY(inv, zeile), InventarZelle, InventarZelle) == 1;
      if (!drin && inv.Hell[zelle]) {
        inv.Hell[zelle] = false;
        if (g >= 0) Rahmen(inv, spalte, zeile, 0);
      } else if (drin && !inv.Hell[zelle]) {
        inv.Hell[zelle] = true;
        if (g >= 0) {
          Rahmen(inv, spalte, zeile, 1);
          // A name stays up after the pointer leaves, so returning to the same cell needs no
          // redraw.
          if (inv.Benannt != zelle) Benenne(inv, zelle, g);
          if (MausAbfrage() == 1 && ZeigeGegenstandsText(g) == 1) {
            SetzeFarbe(1);
            SetzeFont(Skriptschrift);
            ScrollAus();
          }
        }
      }
      // Tests the bit alone, so the right button also counts while the left one is held.
      if ((MausAbfrage() & 2) != 0) fertig = true;
    }
  }
  return fertig;
}

}  // namespace

int SammleGegenstaende(int liste[AnzahlQuestGegenstaende]) {
  int n = 0;
  for (int g = 0; g < AnzahlQuestGegenstaende; ++g) {
    if (QuestGegenstand[g].Getragen == 1) liste[n++] = g;
  }
  for (int k = n; k < AnzahlQuestGegenstaende; ++k) liste[k] = -1;
  return n;
}

// Half of the 480 pixels of cells lies left of the screen's centre: scroll 0 gives 80, scroll 100
// gives 180.
int InventarLinks(int scrollX) { return scrollX + 320 - InventarSpalten * InventarZelle / 2; }

// The font height is added: with a font higher than 6 pixels the second row
// runs past the screen's bottom edge.
int InventarOben(int fonthoehe) { return 480 - InventarZeilen * InventarZelle - 9 + fonthoehe; }

void ZeigeInventar() {
  SetzeFont(Zweitschrift);
  Inventar inv;
  inv.Scroll = Einstellungen.ScrollX;
  inv.Links = InventarLinks(inv.Scroll);
  inv.Oben = InventarOben(FontHoehe());
  inv.Anzahl = SammleGegenstaende(inv.Liste);
  for (int spalte = 0; spalte < InventarSpalten; ++spalte) {
    for (int zeile = 0; zeile < InventarZeilen; ++zeile) {
      const int g = Gegenstand(inv, spalte, zeile);
      if (g < 0) continue;
      ZeichneSymbol(inv, spalte, zeile, g);
      Rahmen(inv, spalte, zeile, 0);
    }
  }
  while (!Durchgang(inv)) {
  }
  // The last name is freed without being drawn back, so it is still on the screen when the panel
  // returns.
  FreeBrush(inv.Namensgrund);
  SetzeFont(Skriptschrift);
}
