// Subtitle scripts from arbitrary text: every entry taken has its texts
// inside the player's copy of the script.
#include <string>

#include "video/untertitel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const std::string skript(reinterpret_cast<const char*>(daten), groesse);
  InitUntertitel(skript.c_str(), groesse > 0 ? int32_t(daten[0]) * 100 : 1500);
  Untertiteleintrag aktuell, naechster;
  for (int i = 0; i < 64 && NaechsterUntertitel(&aktuell, &naechster); ++i) {
    if (aktuell.unten) (void)std::string(aktuell.unten);
    if (aktuell.oben) (void)std::string(aktuell.oben);
  }
  return 0;
}
