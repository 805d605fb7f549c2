// The 8237 as a driver programs it for a card's playback, and the Sound
// Blaster's DSP commands, shared by the sound card tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "host/host.h"

struct DmaPorts {
  uint16_t mask, mode, flipflop, addr, count, page;
};

inline DmaPorts Ports(int ch) {
  if (ch < 4) {
    constexpr uint16_t pages[4] = {0x87, 0x83, 0x81, 0x82};
    return {0x0A, 0x0B, 0x0C, uint16_t(2 * ch), uint16_t(2 * ch + 1), pages[ch]};
  }
  constexpr uint16_t pages[4] = {0x8F, 0x8B, 0x89, 0x8A};
  uint16_t a = uint16_t(0xC0 + 4 * (ch - 4));
  return {0xD4, 0xD6, 0xD8, a, uint16_t(a + 2), pages[ch - 4]};
}

// As a driver programs a playback channel: bytes on 0-3, words on 4-7.
inline void ProgramDma(int ch, uint32_t phys, uint32_t bytes, bool auto_init) {
  DmaPorts p = Ports(ch);
  uint32_t addr = ch < 4 ? phys : phys >> 1;
  uint32_t count = (ch < 4 ? bytes : bytes / 2) - 1;
  host::outp(p.mask, uint8_t((ch & 3) | 4));
  host::outp(p.mode, uint8_t((ch & 3) | 0x48 | (auto_init ? 0x10 : 0)));
  host::outp(p.page, uint8_t(ch < 4 ? addr >> 16 : (addr >> 16) << 1));
  host::outp(p.flipflop, 0);
  host::outp(p.addr, uint8_t(addr));
  host::outp(p.addr, uint8_t(addr >> 8));
  host::outp(p.count, uint8_t(count));
  host::outp(p.count, uint8_t(count >> 8));
  host::outp(p.mask, uint8_t(ch & 3));
}

inline uint16_t DmaCount(int ch) {
  DmaPorts p = Ports(ch);
  host::outp(p.flipflop, 0);
  uint8_t lo = host::inp(p.count);
  return uint16_t(lo | host::inp(p.count) << 8);
}

// Command and data bytes to the DSP of the Sound Blaster at 220h.
inline void Dsp(std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) host::outp(0x22C, b);
}
