// The UltraSound driver's state back to power-on, as a new program finds it.
#pragma once

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/start.h"

inline void GusPowerOn() {
  Gus = GusState{};
  GusIrq = GusIrqState{};
  GusUploadNow = GusUploadState{};
  GusSwitches = UltramidSwitches{};
}
