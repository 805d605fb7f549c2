// The ini sections from arbitrary text: the same bytes are the engine's
// Velkoran.ini (access directories, paths, VESA and mouse values) and the
// game's tarq.ini (video values, data paths).
#include <vector>

#include "engine/platform/dateizugriff.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "fuzz_eingabe.h"
#include "welt/einstellungen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static std::vector<char> sektion = [] {
    FuzzWurzel();
    Modulzustand.startlogFertig = 1;  // the start log stays quiet
    SpeicherEingabe().namen = {"Velkoran.ini", "tarq.ini"};
    // Empty on disk, for the scans of the access directories to list.
    for (const std::string& name : SpeicherEingabe().namen) LegeDatei(name.c_str(), nullptr, 0);
    return std::vector<char>(kIniSektionsPuffer);
  }();
  HalteEingabe(daten, groesse);
  IniName = "Velkoran.ini";
  LiesEingabeAusSpeicher();
  LiesModulIni(sektion.data());
  ExitZugriff();
  LiesEingabeAusSpeicher();  // the engine's own open again after the access directories
  LeseVideoKonfig();
  LiesPfade();
  return 0;
}
