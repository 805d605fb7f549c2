// The audio library's state back to power-on, as a new program finds it,
// in one list: every fixture that starts the library anew resets through it.
#pragma once

#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/sequencer.h"

// The UltraSound driver's board, interrupt, upload and switch state.
inline void GusPowerOn() {
  Gus = GusState{};
  GusIrq = GusIrqState{};
  GusUploadNow = GusUploadState{};
  GusSwitches = UltramidSwitches{};
}

// The configuration, the wave output, mixer, voices and music timer, the
// mixer levels, the MIDI channels and the UltraSound driver.
inline void AudioPowerOn() {
  Config = SoundConfig{};
  Discarded = DiscardState{};
  Wave = WaveState{};
  Mix = MixState{};
  for (Voice& v : Voices) v = Voice{};
  MusicTimer = MusicTimerState{};
  for (int i = 0; i < 5; ++i) MixerLevels[i] = 127;
  MixerLevels[5] = 0;
  for (DeviceChannel& c : Channels) c = DeviceChannel{};
  GusPowerOn();
}
