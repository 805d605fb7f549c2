// Wires the rules to the screens: what the rules show and ask goes to the
// dialogs, the shipyard's notices, the cabin, the storm picture and the ship
// hand-over of this layer. Each program calls it once at start.
#pragma once

void VerbindeOberflaeche();
