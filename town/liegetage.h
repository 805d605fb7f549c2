// The waiting days in a town's roads and at sea, and the prison notices on
// the cell picture.
#pragma once

// Dialog: waiting days in the town's roads for the fee.
void WaehleLiegetage(int stadt, int spieler);
// Dialog: waiting days at sea, which lengthen the voyage.
void WaehleWartetage(int stadt, int spieler);
// Prison notices on the cell picture: the days still to serve, or set free.
void ZeigeKerkerTage(int spieler, int stadt);
void ZeigeKerkerFrei(int spieler, int stadt);
