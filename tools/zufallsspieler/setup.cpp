// zufallsspieler_setup: the random player on the setup program, in the
// installation of the working directory (or TARQ_ROOT).
//
//   zufallsspieler_setup [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png]
//
// The setup program's dialogs answer keys and clicks anywhere on their
// boxes; its screens are counted by their look. Exit code 3 on a fault.
#include "host/host.h"
#include "setup/flow.h"
#include "tools/zufallsspieler/zufallsspieler.h"

int main(int argc, char** argv) {
  Laufoptionen o;
  std::vector<char*> programm;
  if (!LiesLaufoptionen(argc, argv, o, programm)) return 2;
  Programmkenntnis k;
  k.Bildschirm = Bildsignatur;
  k.Tasten = {"Up", "Down", "Left", "Right", "Enter", "Esc", "Space", "Tab", "PgUp", "PgDn", "Home", "End"};
  StarteZufallsspieler(argc, argv, o, k);
  const int code = RunSetup(static_cast<int>(programm.size()) - 1, programm.data());
  Abschluss();
  host::exit(code);
}
