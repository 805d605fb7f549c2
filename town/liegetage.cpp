// The dialogs of the crew and fee rules (declared in matrosen.h): waiting
// days in the roads and at sea, the prison notices, and the coordinate
// overlay of the place screens.
#include <cstdio>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/dialog.h"
#include "regeln/matrosen.h"
#include "town/liegetage.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/zahlfenster.h"

void WaehleLiegetage(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  SpielerSatz& p = Spieler[spieler];
  Zahlfenster b = OeffneZahlfenster(false);
  const int32_t gebuehr = Liegegebuehr(stadt, spieler);
  const int32_t hoechstens = BezahlbareLiegetage(p.Geld, gebuehr);
  int wd = 0, hd = 0;
  const int links = b.Scroll + ZahlfensterX;
  ZeichneFensterRahmen(links, ZahlfensterY, ZahlfensterB, ZahlfensterH, &wd, &hd);
  char text[300];
  std::snprintf(text, sizeof text, "%s %d %s.", WG(63), gebuehr, Texttabelle.Lauf.Pfund);
  const int f = FontHoehe();
  SetzeFarbe(7);
  const char* rest = text;
  for (int i = 1; i <= 3 && rest != nullptr && *rest != '\0'; ++i) {
    rest = SchreibeZeileUmrandet(ZahlfensterY + f + f / 2 + i * (f + 1), links + 5, wd - 10, rest, 1, 0, 8);
  }
  MerkeWertzeile(b, links + 5, ZahlfensterY + hd - 2 * f, wd - 10);
  const int32_t tage = WaehleZahl(b, [&](int x) {
    const int32_t t = LiegetageBeiMaus(hoechstens, x);
    if (gebuehr == 0) {
      std::snprintf(text, sizeof text, "  %d %s", t, Texttabelle.Lauf.Tage);
    } else {
      std::snprintf(text, sizeof text, "  %d %s  %d %s", t, Texttabelle.Lauf.Tage, t * gebuehr,
                    Texttabelle.Lauf.Pfund);
    }
    SetzeFarbe(7);
    SchreibeZeileUmrandet(b.WertY, b.WertX, b.WertB, text, 0, 0, 8);
    return t;
  });
  if (tage >= 0) {
    p.Geld = p.Geld - tage * gebuehr;
    p.Reedezeit[stadt] = tage;
  }
  SchliesseZahlfenster(b, false);
}

void WaehleWartetage(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  Zahlfenster b = OeffneZahlfenster(false);
  const int links = b.Scroll + ZahlfensterX;
  FuelleRechteck(links, ZahlfensterY, ZahlfensterB, ZahlfensterH, 7);
  const int rahmen[4] = {0, 7, 6, 1};
  for (int i = 0; i < 4; ++i) ZeichneRahmen(links + i, ZahlfensterY + i, ZahlfensterB - 2 * i, ZahlfensterH - 2 * i, 1, rahmen[i]);
  const int f = FontHoehe();
  SetzeFarbe(1);
  const char* rest = WG(75);
  for (int i = 0; i <= 3 && rest != nullptr && *rest != '\0'; ++i) {
    rest = SchreibeZeile(ZahlfensterY + f + f / 2 + i * (f + 1), b.Scroll + 165, 310, rest, 1, 0);
  }
  MerkeWertzeile(b, b.Scroll + 165, 360 - f, 310);
  char text[80];
  const int32_t tage = WaehleZahl(b, [&](int x) {
    const int32_t t = WartetageBeiMaus(x);
    std::snprintf(text, sizeof text, "  %d %s", t, Texttabelle.Lauf.Tage);
    SetzeFarbe(1);
    SchreibeZeile(b.WertY, b.WertX, b.WertB, text, 0, 0);
    return t;
  });
  if (tage >= 0) Spieler[spieler].Reisetage = Spieler[spieler].Reisetage + tage;
  SchliesseZahlfenster(b, false);
}

void ZeigeKerkerTage(int spieler, int stadt) {
  if (spieler < 0 || spieler >= AnzahlSpieler || stadt < 0 || stadt >= AnzahlStaedte) return;
  LadeSzene(OrtZelle);
  char text[300];
  std::snprintf(text, sizeof text, "%s, %s: %d %s", Spieler[spieler].Name, WG(33),
                Spieler[spieler].Kerker[stadt], Texttabelle.Lauf.Tage);
  ZeigeMeldung(text);
}

void ZeigeKerkerFrei(int spieler, int /*stadt*/) {
  if (spieler < 0 || spieler >= AnzahlSpieler) return;
  LadeSzene(OrtZelle);
  char text[300];
  std::snprintf(text, sizeof text, "%s, %s", Spieler[spieler].Name, WG(34));
  ZeigeMeldung(text);
}
