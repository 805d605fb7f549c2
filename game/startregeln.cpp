// The rules of the start menu and the arms choice, apart from their screens.
#include "game/startmenue.h"
#include "welt/welt.h"

void Blendfarbe(const uint8_t ziel[3], int schritt, uint8_t aus[3]) {
  for (int c = 0; c < 3; ++c) aus[c] = static_cast<uint8_t>(Pergamentfarbe[c] + (ziel[c] - Pergamentfarbe[c]) * schritt / 64);
}

bool WappenFrei(int wappen) {
  for (int k = 0; k < AnzahlMenschensitze; ++k) {
    if (Spieler[k].Wappen == wappen) return false;
  }
  return true;
}

int WappenBei(int x, int y) {
  for (int a = 0; a < 4; ++a) {
    if (x >= WappenX[a] && x < WappenX[a] + 100 && y >= WappenY[a] && y < WappenY[a] + 100) return a;
  }
  return -1;
}
