// The MPU-401's synthesiser in a build without FluidSynth: it stays silent
// and says so once.
#if !TARQ_HAVE_FLUIDSYNTH

#include "host/internal.h"

namespace host::detail {

bool gm_start() {
  static bool told = false;
  if (!told) std::fprintf(stderr, "host: the MPU-401 stays silent: built without FluidSynth\n");
  told = true;
  return false;
}

void gm_midi(uint8_t) {}

void gm_power_on() {}

}  // namespace host::detail

#endif
