// What the rules show and ask on the screens above them: messages,
// yes/no questions, the shipyard's notices, the cabin behind a message, the
// storm picture, the ship hand-over, the quest placeholders, the waiting
// key. The screens set these at start; the rules' tests set fakes.
#pragma once

#include <cstdint>

#include "basis/haken.h"

struct Regelanzeige {
  Haken<void(const char*)> ZeigeMeldung;
  Haken<void(int)> ZeigeMeldungNr;
  Haken<uint8_t(const char*, uint8_t*)> FrageJaNeinWert;
  Haken<void(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> ZeigeBaumaterialFehlt;
  Haken<void()> ZeigeWerftMeldungWG0003;
  Haken<void(int)> ZeigeWerftAuftrag;
  Haken<void()> ZeigeWerftMeldungWG0005;
  Haken<void(int, int, int)> ZeigeDockMeldung;
  Haken<void()> ZeigeWerftMeldungWG0008;
  Haken<void()> ZeigeWerftMeldungWG0009;
  Haken<void()> ZeigeWerftMeldungWG0010;
  Haken<void(int)> UebernehmeSchiff;
  Haken<void(int, int)> LadeKajueteSzene;
  Haken<void(char*)> ErsetzePlatzhalter;
  Haken<void(int, int)> ZeigeSturm;
  Haken<int()> HoleTastenCode;
};
inline Regelanzeige Anzeige;
