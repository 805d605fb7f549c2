// zufallsspieler_haenger: a program that stops calling the host a few steps into the random
// player's run and spins: the player's watchdog must report the hang,
// since no step comes any more to notice it.
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/zufallsspieler/zufallsspieler.h"

namespace {

std::string Pruefe() {
  static int schritte = 0;
  if (++schritte == 5) {
    for (volatile bool immer = true; immer;) {
    }
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  Laufoptionen o;
  std::vector<char*> rest;
  if (!LiesLaufoptionen(argc, argv, o, rest)) return 2;
  Programmkenntnis k;
  k.Pruefe = Pruefe;
  StarteZufallsspieler(argc, argv, o, k);
  for (;;) host::idle();
}
