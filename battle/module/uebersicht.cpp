// The fleet overview screen: view mode 4 shows a small picture of the
// whole battle area and beside it a statistics panel for each side, while
// the battle goes on (objects move, fire, collide and are steered by the
// computer; no human input, boarding, status display or end test).
#include <algorithm>
#include <cstdio>

#include "battle/kartenansicht.h"
#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/objects/schlachttastatur.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"

namespace {


// The count formats of the seven ship kinds, player 1's block and the
// lower one: the blanks put each block's numbers in a column.
constexpr const char* kTypformate[2][7] = {
    {"%s     %d", "%s        %d", "%s    %d", "%s      %d", "%s     %d", "%s   %d", "%s     %d"},
    {"%s      %d", "%s         %d", "%s     %d", "%s       %d", "%s      %d", "%s    %d", "%s      %d"}};

void Zeile(int y, const char* text) { SchreibeZeile(y, 370, 300, text, 0, 0); }

}  // namespace

void Seeschlacht::ZeigeUebersicht() {
  ScrollX = ScrollY = 0;
  const KartenSatz& k = KartenTabelle[std::clamp(Karte, 0, AnzahlKartensaetze - 1)];
  LadeSchlachtbild(*this, k.Layout, 0, 1);
  if (LadeBild(k.Uebersicht) != 0) FehlerAbbruch("LadeBild");
  KopiereSkaliert(0, 0, 639, 479, 20, 20, 256, 192);
  KopiereSeite(HoleSichtSeite(), 2);
  MausAn();
  BlendePalette(-256, 0, true);
  TauscheSeiten();
  LeereTastaturpuffer();
  for (int taste = 0;;) {
    if (taste == kEnter || MausAbfrage() != 0) {
      LeereTastaturpuffer();
      --Ansicht;
      return;
    }
    taste = HoleTaste();
    if (taste == 'p') SchlachtPause();
    SetzeZeichenSeite(SchlachtZeichenseite);
    WarteBild(1);
    KopiereSeite(2, SchlachtZeichenseite);
    AnimiereFarben();
    Objektschritt(true);
    Computernavigation();
    ShowStatistik();
    Moewe();
    WechsleSeite(SchlachtZeichenseite);
    TauscheSeiten();
    SortiereAlleObjekte(*this);
    UpdateWind();
  }
}

int Seeschlacht::Flottenkugeln(int flotte) const {
  int kugeln = 0;
  for (const Schiff* s : Flotten[flotte]) {
    if (!s->IsFreigegeben()) kugeln += s->GetKugeln();
  }
  return kugeln;
}

int Seeschlacht::Flottenzustand(int flotte) const {
  if (Flotten[flotte].empty()) return 100;
  int zustand = 0;
  for (const Schiff* s : Flotten[flotte]) {
    if (s->IsFreigegeben()) continue;
    int rumpf = 0, takelage = 0;
    s->GetZustand(rumpf, takelage);
    zustand += (rumpf + takelage) / 2;
  }
  return zustand / static_cast<int>(Flotten[flotte].size()) / 10;
}

// Per side: its name, the ships by kind, the cannon balls, the fleet's
// condition and its fighting strengths.
void Seeschlacht::ShowStatistik() {
  Font* alt = HoleFont();
  SetzeFont(Font14);
  for (const Schlachtseite* seite : {&Spieler1, &Spieler2, &Computer}) {
    const int f = seite->flotte;
    if (f < 0 || f >= kFlotten) continue;
    const int y0 = seite == &Spieler1 ? 0 : 200;
    SetzeFarbe(5);
    SchreibeZeile(y0 + 50, 350, 300, seite->Name() ? seite->Name() : "", 0, 0);
    SetzeFarbe(1);
    char zeile[128];
    for (int art = 0; art < 7; ++art) {
      std::snprintf(zeile, sizeof zeile, kTypformate[seite == &Spieler1 ? 0 : 1][art], SchlachtTexte[32 + art],
                    Typzaehler[f][art + 3]);
      Zeile(y0 + 70 + 10 * art, zeile);
    }
    std::snprintf(zeile, sizeof zeile, "%s %d", SchlachtTexte[57], Flottenkugeln(f));
    Zeile(y0 + 150, zeile);
    std::snprintf(zeile, sizeof zeile, "%s %d %%", SchlachtTexte[58], Flottenzustand(f));
    Zeile(y0 + 170, zeile);
    std::snprintf(zeile, sizeof zeile, "%s %f", SchlachtTexte[59], GetKampfkraftFlotte(f));
    Zeile(y0 + 190, zeile);
    std::snprintf(zeile, sizeof zeile, "%s %f", SchlachtTexte[60], GetKampfkraftMannschaftFlotte(f));
    Zeile(y0 + 200, zeile);
  }
  SetzeFont(alt);
}
