// The hooks of the layers wired as the game program wires them at start, for
// the tests that run rules, places, quests and battles on the real screens.
#include "game/verbinden.h"

namespace {

const bool verbunden = [] {
  VerbindeSpiel();
  return true;
}();

}  // namespace
