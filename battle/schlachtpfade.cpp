/*
 * Fills the battle's three path prefixes from their sections of tarq.ini.
 */
#include "battle/schlachtpfade.h"

#include <cstring>
#include <vector>

#include "engine/platform/textdatei.h"

namespace {

void LiesPfad(std::string& pfad, const char* kopf) {
  std::vector<char> puffer(kTextListePuffer);
  if (LadeTextListe(puffer.data(), "tarq.ini", kopf) != 0) return;
  // The path is the buffer's second string, just past the first one's terminating zero.
  pfad = puffer.data() + std::strlen(puffer.data()) + 1;
}

}  // namespace

void LiesSchlachtPfade() {
  LiesPfad(SchlachtSoundPfad, "[SBAT_SOUND_PATH]");
  LiesPfad(SchlachtScanPfad, "[SBAT_SCAN_PATH]");
  LiesPfad(SchlachtKartenPfad, "[SBAT_MAP_PATH]");
}
