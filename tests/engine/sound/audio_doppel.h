// A recording stand-in for the audio library: every call is logged, voices
// and songs play until a test ends them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "audio/audio.h"

struct AudioDoppel {
  std::vector<std::string> aufrufe;  // "StartVoice vol=127 pan=64 loop=0" and the like
  bool startGeht = true, patchesGehen = true, konfigurationSchreiben = false;
  bool ladenGeht = true;
  uint16_t naechsteStimme = 1, naechstesLied = 1;
  std::set<uint16_t> laufendeStimmen, laufendeLieder;
  int mixerSkala[16] = {};

  void Zuruecksetzen();
  int Zaehle(const std::string& anfang) const;
  bool Enthaelt(const std::string& aufruf) const;
};
extern AudioDoppel Audio;
