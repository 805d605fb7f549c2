// The VGA helpers of the setup's older animation player: palette entries
// to the DAC, the waits for the start and the end of the vertical retrace,
// and BIOS mode 13h.
#pragma once

#include <cstdint>

// `count` entries of 6-bit red, green and blue from `first` on; the plain
// form waits for the retrace to start first, so the change does not tear.
void SetDacColours(const uint8_t* palette, int first, int count);
void SetDacColoursFast(const uint8_t* palette, int first, int count);
void WaitRetraceStart();
void WaitRetraceEnd();
void SetMode13();
