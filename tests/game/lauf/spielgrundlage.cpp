#include "spielgrundlage.h"

#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "game/einstellungen.h"
#include "game/neuesspiel.h"
#include "game/schriften.h"
#include "game/texte.h"
#include "game/welt.h"
#include "town/klickflaechen.h"
#include "town/ortstabelle.h"

void StarteSpielgrundlage() {
  InitOrtstabelle();
  LeseVideoKonfig();
  std::snprintf(Einstellungen.Version, sizeof Einstellungen.Version, "%s", Programmversion);
  std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "DEU");
  LiesPfade();
  InitModul(StartBreitzeile, "tarq.ini");
  LadeSchriften();
  LadeTexte();
  SetzeFont(Hauptschrift);
  Menuebrushes = LoadBrush("stdmenu.bru");
  Wappendeckel = LoadBrush("wappens.bru");
  Wappenbrushes = LoadBrush("wappen.bru");
  Warenbrushes = LoadBrush("waren.bru");
  InitSpieldaten();
  LadeKlickflaechen();
}
