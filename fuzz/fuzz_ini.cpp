// The ini sections from arbitrary text: the same bytes are the engine's
// Velkoran.ini (access directories, paths, VESA and mouse values) and the
// game's tarq.ini (video values, data paths).
#include <vector>

#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "fuzz_eingabe.h"
#include "game/einstellungen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static std::vector<char> sektion = [] {
    FuzzWurzel();
    Modulzustand.startlogFertig = 1;  // the start log stays quiet
    return std::vector<char>(kIniSektionsPuffer);
  }();
  LegeEingabe("Velkoran.ini", daten, groesse);
  LegeEingabe("tarq.ini", daten, groesse);
  IniName = "Velkoran.ini";
  LiesModulIni(sektion.data());
  ExitZugriff();
  LeseVideoKonfig();
  LiesPfade();
  return 0;
}
