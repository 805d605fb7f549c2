// The launcher's VESA layer: vesa.cfg read by the start itself, the mode
// information of mode 101h (kept whole), the bank shift from its window
// granularity, the VESA and BIOS mode sets, bank switching through DPMI and
// by a direct call, and the logical line width and display start with their
// CRTC paths as vesa.cfg says. The values and the bank shift are the
// engine's (VesaInfo), so the shared block transfers switch banks alike.
#pragma once

#include <cstdint>

constexpr int kModusinfoAlt = 970;
extern uint8_t ModusinfoAlt[kModusinfoAlt];

// 0; -1 no VESA (mode 101h unknown); 10 no DOS memory for the call.
int InitVesaAlt();
// 0 or the VESA status; -1 when the BIOS does not support the call.
int SetzeVesaModusAlt(uint16_t modus);
// BIOS mode set (int 10h AH=00h); the mode is not remembered.
void SetzeVideoModusAlt(int modus);
// Windows B and A to the bank, through DPMI; the Blit forms by a direct call.
void SetzeBankAlt(uint16_t bank);
void SetzeBankBlit(uint16_t bank);
void SetzeBankBlit2(uint16_t bank);
void SetzeZeilenBreiteAlt(int pixel);
int HoleZeilenBreiteAlt();
// The display start; returns y.
int HoleAnzeigestartAlt(int* x, int* y);
