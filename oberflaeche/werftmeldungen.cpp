/*
 * Reports what a shipyard visit has to tell, in two ways. The list of missing materials takes over
 * the screen: it loads the notice board scene, writes its rows through Aushangtext, waits for a
 * click and then loads the shipyard panel. The other messages are boxes from ZeigeMeldung, some of
 * them wrapped in MitHauptschrift, which sets the main font before and after. Functions that index
 * by town leave without a message when the number is out of range.
 */
#include "oberflaeche/werftmeldungen.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/menuezeilen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/seitenschrift.h"

namespace {

constexpr int SpalteX = 64, SpalteB = 512;

int Aushangzeile(int n) {
  const int f = FontHoehe();
  return 48 + n * f + f / 5;
}

// The width shrinks as x moves right, so the right edge stays at 576: x 194 leaves 382.
void Aushangtext(int n, int x, const char* text) {
  SchreibeZeile(Aushangzeile(n), x, SpalteB - (x - SpalteX), text, 0, 1);
}

void MitHauptschrift(const char* text, int farbeDanach) {
  SetzeHauptschrift(0);
  ZeigeMeldung(text);
  SetzeHauptschrift(farbeDanach);
}

}  // namespace

// With a weight of 400, 1000 kg gives 2 + 1 = 3 units and 100 kg gives 1 + 1 = 2. The weight test
// also keeps the division from a zero divisor.
int32_t FehlendeEinheiten(int ware, int32_t kg) {
  const int32_t gewicht = Ware[ware].Gewicht;
  if (kg <= 0 || gewicht <= 0) return 0;
  return std::max(kg / gewicht, 1) + 1;
}

void ZeigeBaumaterialFehlt(int32_t fehlt7, int32_t fehlt12, int32_t fehlt20, int32_t fehlt10,
                           int32_t fehlt8, int32_t fehltGeld) {
  LadeSzene(OrtAushang);
  SetzeFarbe(0);
  Aushangtext(1, SpalteX, WG(11));
  const struct {
    int Ware;
    int32_t Kg;
  } fehlt[5] = {{7, fehlt7}, {12, fehlt12}, {20, fehlt20}, {10, fehlt10}, {8, fehlt8}};
  int zeile = 3;
  char text[120];
  for (const auto& f : fehlt) {
    if (f.Kg <= 0) continue;
    std::snprintf(text, sizeof text, "%d", FehlendeEinheiten(f.Ware, f.Kg));
    Aushangtext(zeile, SpalteX, text);
    DrawBrush(Warenbrushes, Ware[f.Ware].Bild, 164, Aushangzeile(zeile) - FontHoehe());
    Aushangtext(zeile, 194, Warenname[f.Ware]);
    ++zeile;
  }
  if (fehltGeld > 0) {
    std::snprintf(text, sizeof text, "%d %s %s", fehltGeld, Texttabelle.Lauf.Pfund, WG(2));
    Aushangtext(zeile + 1, SpalteX, text);
  }
  WarteAufNeuenKlick();
  LadeSzene(OrtWerftpanel);
}

void ZeigeWerftMeldungWG0003() { ZeigeMeldung(WG(3)); }

void ZeigeWerftAuftrag(int spieler) {
  const int t = AktuelleStadt;
  if (t < 0 || t >= AnzahlStaedte) return;
  const auto& l = Texttabelle.Lauf;
  for (const SchiffsbauplatzSatz& p : Schiffsbauplatz[t]) {
    if (p.Tonnage <= 0 || p.Besitzer != spieler) continue;
    const char* typ = p.Typ >= 0 && p.Typ < AnzahlSchiffstypen ? Schiffstypname[p.Typ] : "";
    char text[400];
    std::snprintf(text, sizeof text, "%s %s %s: %d %s %s: %d %s    %s: %d %s", WG(4), typ, l.Kapazitaet,
                  p.Tonnage / 1000, l.Tonnen, l.Bauzeit, p.Bauzeit, l.Tage, l.Restschuld, p.Restschuld, l.Pfund);
    ZeigeMeldung(text);
  }
}

void ZeigeWerftMeldungWG0005() { ZeigeMeldung(WG(5)); }

void ZeigeDockMeldung(int stadt, int, int dock) {
  if (stadt < 0 || stadt >= AnzahlStaedte || dock < 0 || dock >= DocksJeStadt) return;
  // The precision of 20 bounds the read, so a name filling its field needs no terminator.
  char name[22];
  std::snprintf(name, sizeof name, "%.*s", 20, Werftdock[stadt][dock].Schiffsname);
  char text[300];
  std::snprintf(text, sizeof text, "%s %s %s", WG(6), name, WG(7));
  MitHauptschrift(text, 5);
}

void ZeigeWerftMeldungWG0008() { MitHauptschrift(WG(8), 0); }
void ZeigeWerftMeldungWG0009() { MitHauptschrift(WG(9), 0); }
void ZeigeWerftMeldungWG0010() { MitHauptschrift(WG(10), 0); }
