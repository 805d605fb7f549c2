// The module state that every build of the engine shares (modul.h).
#include "engine/platform/modul.h"

#include "host/host.h"

ModulDaten Modulzustand;
std::string Pfadtabelle[kPfadarten];

namespace {

bool imAbbruch = false;

}  // namespace

void BreakRueckruf(int signal) {
  if (signal == host::kSigBreak) Modulzustand.abbruch = 1;
}

void HerunterfahrenImAbbruch(int (*herunterfahren)()) {
  // A fault during the shutdown itself must not run it a second time.
  if (imAbbruch) return;
  imAbbruch = true;
  if (Modulzustand.verschachtelung > 1) Modulzustand.verschachtelung = 1;
  herunterfahren();
}

void LeereBiosTastaturpuffer() {
  for (uint32_t a = 0x41E; a < 0x43E; a += 2) host::poke16(a, 0);
  host::poke16(0x41A, 0x1E);
  host::poke16(0x41C, 0x1E);
}

int ZufallImBereich(int low, int high) {
  // Departs: the product is taken in 64 bits with its sign, as the unsigned 32-bit one wraps for a range past 131071 or below 0 and gives a number outside it.
  int64_t produkt = int64_t(host::rand()) * (int64_t(high) - low);
  return static_cast<int>(low + produkt / host::kRandMax);
}
