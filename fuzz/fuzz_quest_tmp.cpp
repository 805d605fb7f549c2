// QUEST.TMP through its file reader, as a patch over a valid snapshot: the
// snapshot is taken whole or refused with the world unchanged.
#include <vector>

#include "fuzz_abbild.h"
#include "fuzz_eingabe.h"
#include "game/spielstand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const std::vector<uint8_t> vorlage = [] {
    FuzzWurzel();
    return QuestzwischenstandBytes();
  }();
  std::vector<uint8_t> datei = Geflickt(vorlage, daten, groesse);
  LegeEingabe("QUEST.TMP", datei.data(), datei.size());
  if (!LiesQuestzwischenstand("quest").geladen) return 0;
  // What was taken is written back unchanged by the next snapshot.
  if (QuestzwischenstandBytes() != datei) __builtin_trap();
  return 0;
}
