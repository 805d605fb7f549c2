// Wires the sea events to the places: the captain's cabin on a voyage's
// last day and the cargo spread over a fleet after a battle. Each program
// calls it once at start.
#pragma once

void VerbindeOrte();
