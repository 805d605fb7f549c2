// The trader's special offers: a framed window over the shop that lists the
// goods the town sells far below their base price.
#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"

namespace {

// A bargain: bought below 55 % of its base price, at least one unit in stock.
bool Schnaeppchen(int stadt, int ware) {
  const int32_t grund = Warengrundpreis[ware];
  if (grund <= 0 || Ware[ware].Gewicht <= 0) return false;
  const StadtSatz& s = Stadt[stadt];
  // The product is taken in 64 bits so that a high price cannot overflow. With a base price of
  // 200, a price of 109 gives 54 and counts, 110 gives 55 and does not.
  return int64_t{s.Kaufpreis[ware]} * 100 / grund < 55 && s.Bestand[ware] / Ware[ware].Gewicht >= 1;
}

}  // namespace

// Fills waren in ascending order of the goods and stops when the places are full, so later
// bargains are dropped; entries past the returned count stay unset.
int SammleSonderwaren(int stadt, int waren[Sonderwarenplaetze]) {
  int anzahl = 0;
  for (int g = 0; g < AnzahlWaren && anzahl < Sonderwarenplaetze; ++g) {
    if (Schnaeppchen(stadt, g)) waren[anzahl++] = g;
  }
  return anzahl;
}

void ZeigeSonderwaren(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  const int f = FontHoehe();
  const int breite = 426, hoehe = 16 * f + 48;
  const int x = 320 - static_cast<int>(breite / 1.5), y = 240 - hoehe / 2;
  WarteMausLos();
  int waren[Sonderwarenplaetze];
  const int anzahl = SammleSonderwaren(stadt, waren);
  // What lies under the window must be saved before the frame is drawn, as DrawBrush puts it back
  // at the end.
  Brushsatz* grund = SichereUnterRahmen(x, y, breite, hoehe);
  MausAus();
  int w = 0;
  ZeichneFensterRahmen(x, y, breite, hoehe, &w, nullptr);
  SetzeFarbe(7);
  const auto zeile = [&](int i) { return y + f + i * (f + 2); };
  SchreibeZeileUmrandet(zeile(1), x + f, w - 2 * f, WG(169), 1, 0, 8);
  if (anzahl == 0) SchreibeZeileUmrandet(zeile(2), x + f, w - 2 * f, WG(170), 1, 0, 8);
  for (int i = 0; i < anzahl; ++i) {
    const int g = waren[i];
    SchreibeZeileUmrandet(zeile(2 + i), x + f, w - 2 * f, Warenname[g], 0, 0, 8);
    char preis[60];
    std::snprintf(preis, sizeof preis, " = %d %s  ", Stadt[stadt].Kaufpreis[g], Texttabelle.Lauf.Pfund);
    SchreibeZeileUmrandet(zeile(2 + i), x + f + w / 2, TextBreite(preis), preis, 0, 0, 8);
  }
  MausAn();
  while (MausAbfrage() == 0) {
  }
  // The press that closes the window is waited out, so that it does not also count as a click in
  // the shop below.
  WarteMausLos();
  MausAus();
  DrawBrush(grund, 0, 32767, 32767);
  FreeBrush(grund);
  MausAn();
  SetzeFarbe(5);
}
