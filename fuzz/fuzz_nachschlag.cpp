// Lookup files from arbitrary bytes: the DRDF and GRLZ readers open the
// same file, and every entry they offer is looked up and decoded.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/nachschlag.h"
#include "fuzz_eingabe.h"

namespace {
// Size of the read buffer. Lengths taken from the input are cut to it before a read, so a huge one
// cannot write past the end.
constexpr int kLeseMax = 1 << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  LegeEingabe("EINGABE.DAT", daten, groesse);
  std::vector<uint8_t> puffer(kLeseMax);
  FILE* datei = OeffneDrdfDatei("EINGABE.DAT", "rb");
  if (datei != nullptr) {
    // Index -1 gives the bound for the entry numbers, not one entry's length; zero or less skips
    // the loop.
    for (int i = 0; i < std::min(DrdfLaenge(-1), 16); ++i) {
      LiesDrdfEintrag(puffer.data(), i, std::min(DrdfLaenge(i), kLeseMax), datei);
      LiesDrdfEintrag(nullptr, i, -1, datei);
      LiesDrdfWeiter(puffer.data(), i, 100, datei);
    }
    SchliesseDrdfDatei(datei);
  }
  if ((datei = OeffneGrlzDatei("EINGABE.DAT", "rb")) != nullptr) {
    // Bytes 12 and 13 of the input become the key's first two characters, hence the 14-byte
    // minimum. With 'A' and 'B' there, the keys run from AB$0m to AB$7l.
    std::string code = groesse >= 14 ? std::string{char(daten[12]), char(daten[13])} : "XX";
    for (int nummer = 0; nummer < 8; ++nummer)
      for (const char* auswahl : {"m", "l"}) {
        std::string kennung = code + "$" + std::to_string(nummer) + auswahl;
        int offset = 0;
        int laenge = SucheGrlzKennung(kennung.c_str(), &offset);
        // Without a positive length there is nothing to read or continue.
        if (laenge <= 0) continue;
        LiesGrlzEintrag(puffer.data(), kennung.c_str(), std::min(laenge, kLeseMax), datei);
        LiesGrlzWeiter(nullptr, 0, 100, datei);
      }
    SchliesseGrlzDatei(datei);
  }
  return 0;
}
