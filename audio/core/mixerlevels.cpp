// The five mixer levels (master, digital sound, FM, CD, line) written to the
// card's mixer: the first card in the library's order that matches sets
// them. The RAP-10 and the Monterey set theirs through their own drivers;
// the Gravis UltraSound has none here.
#include <algorithm>

#include "audio/audio.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/cards/pas/pas.h"
#include "audio/cards/rap10/rap10.h"
#include "audio/cards/soundblaster/dsp.h"
#include "audio/cards/soundscape/soundscape.h"
#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "audio/core/waveout.h"

uint16_t BehalteHoehen = 0;

void SetMixerVolume(int channel, int level) {
  if (channel < 0 || channel >= kMixerChannels) return;
  // Departs: a level outside 0-127 is held to it, as the register formulas would carry it into other bits (128 writes 0 to a Sound Blaster Pro and sets a codec's mute bit).
  level = std::clamp(level, 0, 127);
  MixerLevels[channel] = uint8_t(level);
  if (Config.rap10) {
    SetRap10Volume(channel, level);
    return;
  }
  if (Config.audioTrix) {
    if (channel == 4) SetWssLevel(channel, level);
    else SetAudioTrixLevel(channel, level);
    return;
  }
  if (Config.monterey) {
    SetMontereyVolume(channel, level);
    return;
  }
  if (Config.wss) {
    if (Config.soundscape && channel == 2) SetSoundscapeVolume(level);
    else SetWssLevel(channel, level);
    return;
  }
  if (Config.gravis || Config.gravisWave) {
    // Departs: only a started board takes the music volume, as before its start the driver knows no port to write it to.
    if (channel == 2 && Gus.started) GusSetMasterVolume(level / 2);
    return;
  }
  if (Config.soundMan) SetSoundManLevel(channel, level);
  else if (Config.pas) SetPasLevel(channel, level);
  else SetSbLevel(channel, level);
}

void ReadMixerVolume(int channel) {
  if (channel < 0 || channel >= kMixerChannels || Config.rap10 || Config.wss) return;
  bool soundBlaster = Config.dmaCard && !Config.soundMan && !Config.pas;
  if (soundBlaster && Wave.dspVersion > 0x0200) ReadSbLevel(channel);
}
