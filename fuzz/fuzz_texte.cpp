// The UI text reader on arbitrary text: every entry lookup stays inside the
// text and the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "welt/texte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const char* text = reinterpret_cast<const char*>(daten);
  size_t anzahl = 0;
  const TexteintragZeile* zeilen = Texteintraege(anzahl);
  // A sample of the table: singles, families and the smallest buffers.
  for (size_t z = 0; z < anzahl; z += 7) {
    char name[96];
    std::snprintf(name, sizeof name, zeilen[z].Name, zeilen[z].Erste);
    HoleTextEintrag(text, groesse, name, zeilen[z].Puffer, static_cast<size_t>(zeilen[z].Kapazitaet));
  }
  char klein[2];
  HoleTextEintrag(text, groesse, "A", klein, sizeof klein);
  return 0;
}
