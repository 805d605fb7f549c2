// The ESS chip in its extended mode: the probe of its interrupt and DMA
// settings, the switch into extended mode, and the rate, start and stop of
// its own DMA transfer. Registers are written through the Sound Blaster DSP
// port.
#pragma once

#include <cstdint>

// IRQ << 8 | DMA channel, FFFFh when no ESS answers.
uint16_t ProbeEssSettings(uint16_t port);
// The wave output's DSP version: 0300h in extended mode, 0 without a chip.
uint16_t EnableEssExtended();
void SetEssRate();
void StartEssPlayback();
void StopEssPlayback();

// One ESS register through the DSP; false on a time-out.
bool WriteEssRegister(uint8_t reg, uint8_t value);
bool ReadEssRegister(uint8_t reg, uint8_t& value);
// The rate and filter dividers for an output rate.
uint8_t EssRateDivider(uint32_t rate);
uint8_t EssFilterDivider(uint32_t rate);
