// zufallsspieler_ausgang: a program that exits a few steps into the random
// player's run with the code it is given, and whose only end of its own is
// code 0: the player must tell that end from any other.
//
//   zufallsspieler_ausgang [--saat N] [--minuten N] CODE
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/zufallsspieler/zufallsspieler.h"

namespace {

int Code = 0;

std::string Pruefe() {
  static int schritte = 0;
  if (++schritte == 5) host::exit(Code);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  Laufoptionen o;
  std::vector<char*> rest;
  if (!LiesLaufoptionen(argc, argv, o, rest) || rest.size() != 3) return 2;
  Code = std::atoi(rest[1]);
  Programmkenntnis k;
  k.Pruefe = Pruefe;
  StarteZufallsspieler(argc, argv, o, k);
  for (;;) host::idle();
}
