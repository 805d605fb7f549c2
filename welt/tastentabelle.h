// The scan codes that the place screens, the menus and the rules compare
// keys with.
#pragma once

#include <cstdint>

struct TastentabelleSatz {
  uint8_t Rechts = 0x4D;
  uint8_t Links = 0x4B;
  uint8_t Hoch = 0x48;
  uint8_t Runter = 0x50;
  uint8_t Esc = 0x01;
  uint8_t Enter = 0x1C;
  uint8_t KpEnter = 0xE0;
  uint8_t Leertaste = 0x39;
  uint8_t F1 = 0x3B;
  uint8_t F2 = 0x3C;
  uint8_t F3 = 0x3D;
  uint8_t F4 = 0x3E;
  uint8_t F5 = 0x3F;
  uint8_t F6 = 0x40;
  uint8_t F7 = 0x41;
  uint8_t F8 = 0x42;
  uint8_t F12 = 0x86;
  uint8_t R = 0x13;
  uint8_t D = 0x20;
  uint8_t O = 0x18;
  uint8_t P = 0x19;
  uint8_t B = 0x30;  // the screenshot key of the status panel
};
inline constexpr TastentabelleSatz Tastentabelle;
