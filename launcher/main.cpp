// launcher: the start menu. Takes no arguments; ends with the exit code of
// the chosen entry (see launcher/startmenue.h).
#include "host/host.h"
#include "launcher/startmenue.h"

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq");
  RunStartMenu();
}
