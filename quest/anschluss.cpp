/*
 * Hands the place loop and the rules' display their quest functions through two hooks.
 */
#include "quest/anschluss.h"

#include "oberflaeche/ortsschleife.h"
#include "quest/platzhalter.h"
#include "quest/questausloeser.h"
#include "regeln/anzeige.h"

void VerbindeQuest() {
  Ortsereignisse = PruefeOrtsereignisse;
  Anzeige.ErsetzePlatzhalter = ErsetzePlatzhalter;
}
