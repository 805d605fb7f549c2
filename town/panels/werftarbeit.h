// The shipyard's jobs that put one of the player's ships into a repair dock
// of the town: mending the sails, repairing the hull (by as many percentage
// points as a mouse slider chooses) and the conversion. A player who sends
// his last ship into a dock waits in port until the work is done.
#pragma once

#include <cstdint>

// The sails (condition `SZ`) and the hull (`RZ`) repair panels.
void ZeigeWerftArbeit1(int stadt, int spieler);
void ZeigeWerftArbeit2(int stadt, int spieler);
// The conversion panel.
void ZeigeWerftArbeit3(int stadt, int spieler);
// The percentage slider of a repair (mode 0 sails, 1 hull), its two lines
// at x with the first line's bottom row at y; 0 for the right button.
void WaehleReparaturProzent(int32_t* prozent, int32_t maximum, int typ, int stadt, int spieler, int schiff,
                            int modus, int x, int y);
// The days until the player's ships in the town's repair docks are ready.
int32_t RestlicheDocktage(int spieler, int stadt);

// ------------------------------------------------------------ the rules

// The percentage the slider gives with the mouse at x.
int32_t ReparaturProzentBeiMaus(int32_t maximum, int mausX);
// The days a repair by p points takes for a ship of the tonnage.
int32_t Reparaturtage(int32_t tonnage, int32_t prozent);
// Whether a stopped script of the player blocks the yard's jobs: he has
// fewer than two active ships and his script waits.
bool WerftGesperrt(int spieler);
