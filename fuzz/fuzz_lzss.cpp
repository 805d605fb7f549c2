// The LZSS decoder on arbitrary bytes: any split of a request gives the
// same output as one request and never more than asked; and arbitrary data
// comes back unchanged through the encoder and the decoder.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  constexpr int kAus = 1 << 16;
  static std::vector<uint8_t> ganz(kAus), stueckweise(kAus);
  int n = LzssDekodiereSpeicher(daten, ganz.data(), static_cast<int>(groesse), kAus);
  if (n < 0 || n > kAus) std::abort();

  struct Quelle {
    const uint8_t* d;
    size_t laenge, pos;
  } q{daten, groesse, 0};
  LzssQuelle quelle;
  quelle.kontext = &q;
  quelle.lesen = [](void* k, uint8_t* ziel, size_t max) {
    auto* s = static_cast<Quelle*>(k);
    size_t m = std::min(max, s->laenge - s->pos);
    std::memcpy(ziel, s->d + s->pos, m);
    s->pos += m;
    return m;
  };
  static LzssZustand zustand;
  LzssZuruecksetzen(zustand);
  int gesamt = 0, stueck = groesse ? 1 + daten[0] % 23 : 1;
  while (gesamt < kAus) {
    int k = LzssDekodiere(zustand, quelle, stueckweise.data() + gesamt, std::min(stueck, kAus - gesamt));
    if (k < 0 || k > stueck) std::abort();
    if (k == 0) break;
    gesamt += k;
  }
  if (gesamt != n || std::memcmp(ganz.data(), stueckweise.data(), static_cast<size_t>(n)) != 0) std::abort();

  std::vector<uint8_t> gepackt = LzssKodiereDaten(daten, groesse);
  std::vector<uint8_t> zurueck(groesse + 1);
  int m = LzssDekodiereSpeicher(gepackt.data(), zurueck.data(), static_cast<int>(gepackt.size()),
                                static_cast<int>(groesse));
  if (m != static_cast<int>(groesse) || std::memcmp(zurueck.data(), daten, groesse) != 0) std::abort();
  return 0;
}
