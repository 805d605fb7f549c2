/*
 * Brings the engine and the game data up in one fixed sequence, without a menu or a game. The
 * results go into globals such as Einstellungen and the shared brush sets, so a harness calls it
 * once before it builds its world.
 */
#include "spielgrundlage.h"

#include <cstdio>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "game/verbinden.h"
#include "welt/einstellungen.h"
#include "regeln/neuesspiel.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortstabelle.h"

void StarteSpielgrundlage() {
  VerbindeSpiel();
  InitOrtstabelle();
  LeseVideoKonfig();
  std::snprintf(Einstellungen.Version, sizeof Einstellungen.Version, "%s", Programmversion);
  // The language is fixed to German here, before the paths and the texts are loaded.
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
