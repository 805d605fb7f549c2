// setup: configures the video settings and the sound cards of the game.
#include "host/host.h"
#include "setup/flow.h"

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq Setup");
  host::exit(RunSetup(argc, argv));
}
