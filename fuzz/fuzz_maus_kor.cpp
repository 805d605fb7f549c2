// maus.kor from arbitrary bytes: every area read is valid or marked invalid,
// and the lookups by name stay inside the table and its texts.
#include <cstring>

#include "fuzz_eingabe.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klickflaechen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  FuzzWurzel();
  Einstellungen.Questpfad[0] = 0;
  LegeEingabe("maus.kor", daten, groesse);
  LadeKlickflaechen();
  for (const SkriptklickflaecheSatz& f : Skriptklickflaeche) {
    if (f.Nummer == -1) continue;
    if (std::memchr(f.Name, 0, sizeof f.Name) == nullptr || std::memchr(f.Text, 0, sizeof f.Text) == nullptr ||
        std::memchr(f.Bild, 0, sizeof f.Bild) == nullptr)
      __builtin_trap();
    char text[45];
    int x = 0, y = 0;
    KlickflaecheVorhanden(f.Name);
    HoleKlickflaechenText(f.Name, text, &x, &y);
  }
  return 0;
}
