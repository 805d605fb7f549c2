// QUEST.TMP through its file reader, as a patch over a valid snapshot.
#include <vector>

#include "fuzz_abbild.h"
#include "fuzz_eingabe.h"
#include "regeln/spielstand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static const std::vector<uint8_t> vorlage = [] {
    FuzzWurzel();
    return QuestzwischenstandBytes();
  }();
  static std::vector<uint8_t> datei;
  Flicke(datei, vorlage, daten, groesse);
  LegeEingabe("QUEST.TMP", datei.data(), datei.size());
  LiesQuestzwischenstand("quest");
  return 0;
}
