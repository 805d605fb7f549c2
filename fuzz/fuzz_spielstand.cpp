// The save-game and quest-snapshot loaders. Inputs are taken raw and, to
// reach the field checks, also as patches over a valid save image: the first
// four bytes give an offset, the next two a length to cut the file to (0:
// keep), the rest is written at the offset.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/spielstand.h"
#include "game/welt.h"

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
  uint32_t stelle = 0;
  uint16_t laenge = 0;
  std::memcpy(&stelle, daten, 4);
  std::memcpy(&laenge, daten + 4, 2);
  std::vector<uint8_t> datei = vorlage;
  stelle %= static_cast<uint32_t>(datei.size());
  const size_t n = std::min(groesse - 6, datei.size() - stelle);
  std::memcpy(datei.data() + stelle, daten + 6, n);
  if (laenge != 0) {
    datei.resize(datei.size() - laenge % 1024);
  }
  SpielstandAnwenden(datei.data(), datei.size());
  datei.resize(Questzwischenstandgroesse);
  QuestzwischenstandAnwenden(datei.data(), datei.size());
  return 0;
}
