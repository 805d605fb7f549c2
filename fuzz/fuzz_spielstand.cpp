// The save-game and quest-snapshot loaders on bytes in memory, taken raw,
// and the save-game loader on patches over a valid save image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_abbild.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"

namespace {

std::vector<uint8_t> GueltigerSpielstand() {
  for (SpielerSatz& s : Spieler) {
    std::memset(s.Nachrichten, 0xFF, sizeof s.Nachrichten);  // every slot -1
  }
  SpielDatum.Tag = 15;
  return SpielstandBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const std::vector<uint8_t> vorlage = GueltigerSpielstand();
  SpielstandAnwenden(daten, groesse);
  QuestzwischenstandAnwenden(daten, groesse);
  if (groesse < 6) {
    return 0;
  }
  // Patched snapshots are fuzz_quest_tmp's.
  static std::vector<uint8_t> datei;
  Flicke(datei, vorlage, daten, groesse);
  SpielstandAnwenden(datei.data(), datei.size());
  return 0;
}
