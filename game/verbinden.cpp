/*
 * Hands the wiring to three modules in turn, keeping no state itself.
 */
#include "game/verbinden.h"

#include "oberflaeche/anschluss.h"
#include "quest/anschluss.h"
#include "town/anschluss.h"

void VerbindeSpiel() {
  VerbindeOberflaeche();
  VerbindeQuest();
  VerbindeOrte();
}
