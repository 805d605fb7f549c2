// The launcher's sound-card table (fourteen slots read from and written to
// a text file, "VelkPlim.cfg" unless the ini names another) and its
// two-device mixer-level layer. Both talk to the audio device interface of
// the sample layer (samples.h), which in this build is the two stubs.
#pragma once

#include <cstdint>

constexpr int kKartenslots = 14;

struct SoundCardSlot {
  uint16_t ioaddr;
  uint32_t cardtype;  // 0: slot empty
  uint16_t cardint;
  uint16_t carddma;
  uint16_t cardint16;
  uint16_t carddma16;
  uint8_t lock;
  uint8_t hard_dep;  // 255 by default
};
extern SoundCardSlot SoundCardTable[kKartenslots];

// 0 after reading, -1 when the file cannot be opened (the table is then
// untouched). Null names "VelkPlim.cfg". The slots get their default ports
// and hard_dep 255 first; an entry cut short keeps what was read before the
// cut and ends the reading; an entry for a slot outside 0-13 is skipped.
int ReadSoundCardTable(const char* name);
// 0 after writing the used slots (card type not 0), -1 when the file
// cannot be created.
int WriteSoundCardTable(const char* name);

// Opens the mixers of two slots (14 or more: none; a missing second is the
// first) and sets their start levels.
int WaehleKartenslot(int erster, int zweiter);
// Sets a channel's level on the first device whose capabilities have the
// channel; the level, or 0 for a channel no device has that is not a single
// bit of 1-64.
int PruefeKartenslot(uint32_t kanal, int pegel);
// Closes both mixers.
void GibKartenslotFrei();
