/*
 * Points three global hooks at town functions, overwriting whatever the hooks held before.
 */
#include "town/anschluss.h"

#include "battle/seeereignisse.h"
#include "town/menues.h"
#include "town/orte.h"
#include "town/umladen.h"

void VerbindeOrte() {
  Ortshaken.ZeigeKajuete = ZeigeKajuete;
  Ortshaken.VerteileLadungNeu = VerteileLadungNeu;
  Spieloptionen = ZeigeSpieloptionen;
}
