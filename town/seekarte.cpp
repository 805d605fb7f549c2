#include "town/seekarte.h"

#include "game/welt.h"

Klickflaeche KartenKlickflaechen[13] = {
    {338, 132, 20, 24, 1}, {244, 96, 20, 24, 1},  {232, 139, 20, 24, 1}, {290, 160, 20, 24, 1},
    {246, 194, 20, 24, 1}, {212, 228, 20, 24, 1}, {210, 268, 20, 24, 1}, {82, 266, 20, 24, 1},
    {46, 326, 20, 24, 1},  {90, 376, 20, 24, 1},  {248, 312, 20, 24, 1}, {290, 412, 20, 24, 1},
    {160, 119, 20, 24, 0},
};

void KartenLabelPosition(int stadt, int textbreite, int fonthoehe, bool hervorgehoben, int* x,
                         int* y) {
  const Klickflaeche& f = KartenKlickflaechen[stadt];
  *y = f.Y + fonthoehe;
  *x = f.X + f.Breite + 10;
  if (!hervorgehoben) return;
  if (*x < 10) *x = 10;
  if (*x + textbreite > 640) *x = 640 - 10 - textbreite;
}

bool FragtAngriff(int spieler, int gewaehlt, int ziel) {
  const SpielerSatz& p = Spieler[spieler];
  return (p.Zustand == 1 || p.Zustand == 2) && p.Reisetage == 1 && gewaehlt == ziel;
}
