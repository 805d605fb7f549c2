// The Turtle Beach Monterey: the DSP booted with the card maker's two
// firmware images, queues in the memory it shares with the host through a
// 32 KB window in the upper memory area, the library's wave output played
// from three blocks of that memory, MIDI to the on-board synthesiser through
// the DSP's MIDI queue, the card's volumes and its interrupt.
#pragma once

#include <cstdint>

#include "audio/core/interrupttime.h"
#include "host/host.h"

// Firmware files in the driver directory: the DSP boot image of 512 host
// words of three bytes, and the image of the shared memory.
constexpr const char* kMontereyBootFile = "montboot.bin";
constexpr const char* kMontereyMemoryFile = "montmem.bin";
constexpr uint32_t kMontereyBootSize = 1536, kMontereyMemorySize = 7184;

constexpr uint32_t kMontereyWindow = 0x8000;
constexpr uint32_t kMontereyBlock = 0x2400, kMontereyRing = 3 * kMontereyBlock;

struct MontereyState {
  uint16_t port = 0;
  uint32_t window = 0;  // physical address of the window
  uint8_t select = 0, irqId = 0, irq = 0;
  uint8_t block = 0;        // the block the card plays now
  uint32_t blockStart = 0;  // its ring position
  bool started = false;
  int nesting = 0;
  uint8_t control = 0;  // the control value of the last start; bit 0 stays
  CardInterrupt interrupt;
  uint8_t* relay = nullptr;  // its relay code, unlocked
  uint16_t relaySelector = 0;
};
extern MontereyState Monterey;

// 1 when the card runs, 0 on any failure (and nothing left locked or hooked).
int StartMonterey(const char* driverDirectory);
void StopMonterey();
int StartMontereyWave(const char* driverDirectory);
void StopMontereyWave();
void SendMontereyMidi(const uint8_t* data, int count);
// Mixer channel 1-4, level 0-127.
void SetMontereyVolume(int channel, int level);
// Byte offset in the ring of the three blocks.
int32_t GetMontereyPlayPosition();
void MontereyInterruptEntry();

// A word of the shared memory; offsets outside the window read 0 and are
// not written.
uint16_t MontereyWord(uint32_t offset);
void SetMontereyWord(uint32_t offset, uint16_t value);
