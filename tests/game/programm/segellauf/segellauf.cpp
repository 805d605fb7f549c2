// segellauf: the game program on the demo installation with a town view that
// sails on at once: each turn the player sails to the next town of his round,
// or, without a ship, waits ten days in the roads. The start menu and every
// box on the way are answered by the input script. Each picture shown from
// the first turn on goes to spur.txt with the date, and at the end the exit
// code and the date.
#include <cstdio>
#include <cstring>

#include "engine/platform/maus.h"
#include "game/programm.h"
#include "welt/welt.h"
#include "host/host.h"
#include "oberflaeche/ortstabelle.h"
#include "town/stadtansicht.h"

namespace {

FILE* Spurdatei = nullptr;

void Datum(const char* was) {
  std::fprintf(Spurdatei, "%s %d.%d.%d\n", was, SpielDatum.Tag, SpielDatum.Monat + 1, SpielDatum.Jahr);
}

// A mouse-poll hook: every picture the screens go through.
void Spur() {
  static char bild[25] = "";
  if (std::strcmp(bild, AktuellerBildschirm.Bildname) == 0) return;
  std::snprintf(bild, sizeof bild, "%s", AktuellerBildschirm.Bildname);
  std::fprintf(Spurdatei, "Bild %s ", bild);
  Datum("am");
}

}  // namespace

int Stadtansicht(int stadt) {
  static bool erste = true;
  if (erste) NeuerMausHook(Spur);
  erste = false;
  SpielerSatz& s = Spieler[AktuellerSpieler];
  std::fprintf(Spurdatei, "Zug %d %d ", AktuellerSpieler, stadt);
  Datum("am");
  if (s.AktiveSchiffe <= 0) {
    s.Reedezeit[stadt] = 10;
    return 1;
  }
  AktuelleStadt = static_cast<int8_t>((stadt + 1 + AktuellerSpieler) % 11);
  return 1;
}

int main(int argc, char** argv) {
  host::start(argc, argv);
  Spurdatei = std::fopen("spur.txt", "w");
  const int code = Spielprogramm(argc, argv);
  std::fprintf(Spurdatei, "Ende %d ", code);
  Datum("am");
  std::fclose(Spurdatei);
  host::exit(code);
}
