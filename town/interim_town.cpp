// Interim town screens until their own issues build them. The places show
// their picture and return on a right click.
#include "town/orte.h"

#include <cstdio>

#include "game/texte.h"

#include "game/welt.h"
#include "quest/questzustand.h"
#include "town/ortsschleife.h"
#include "town/ortstabelle.h"
#include "town/versteigerung.h"

namespace {

// A forced place code that the place itself will serve (the warehouse book
// of the warehouse, the options of the cabin) opens the place alone.
int32_t Nebencode = 0;

void NimmNebencode(Ortsbildschirm& o) {
  if (Nebencode != 0 && QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == Nebencode) {
    QuestZustand.Ortswechsel = 0;
    QuestZustand.Ortscode = o.Ortscode;
  }
}

void Zeige(int32_t ortscode, int stadt, int (*laden)(int), int32_t nebencode = 0) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = ortscode;
  o.Stadt = stadt;
  o.Laden = laden;
  Nebencode = nebencode;
  o.Vorbereiten = NimmNebencode;
  Ortsschleife(o);
}

}  // namespace

void ZeigeGesandtschaft(int stadt) { Zeige(OrtGesandtschaft, stadt, LadeGesandtschaftSzene); }
void Lagerversteigerung() {}
