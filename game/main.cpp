// The game program.
#include "game/programm.h"
#include "host/host.h"

int main(int argc, char** argv) {
  // The host is started before the program, whose result becomes the exit code.
  host::start(argc, argv);
  host::exit(Spielprogramm(argc, argv));
}
