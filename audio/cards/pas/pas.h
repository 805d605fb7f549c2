// The Pro Audio Spectrum through its DOS driver: detection over int 2Fh,
// the driver's entry points reached through the real-mode stub's int 66h,
// the sample-rate timer, the start and halt of a DMA transfer (every port
// write mirrored into the driver's state table) and the mixer levels.
#pragma once

#include <cstdint>

// 0200h when the driver answers, else 0; takes its interrupt and DMA
// channel and enables the sample buffer interrupt.
uint16_t DetectPasDevice();
void HookPasEntryPoints();
void UnhookPasEntryPoints();
void SetPasRate(uint32_t rate);
void StartPas();
void HaltPasDma();
// The interrupt status: true when the sample buffer raised it (then
// acknowledged).
bool AckPasInterrupt();
void SetPasLevel(int channel, int level);
// The driver's state table, null when the driver did not hand it over.
uint8_t* PasStateTable();
