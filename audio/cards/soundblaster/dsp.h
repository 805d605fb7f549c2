// The Sound Blaster DSP (1.x/2.0, Pro, 16, and the SoundMan and ISP-16 in
// their Sound Blaster modes): reset, detection, sample rate, the start and
// the halt of a DMA transfer, the stop of the output, and the card mixers
// of the Sound Blaster family.
#pragma once

#include <cstdint>

// Waits up to 65535 polls for the port's bit 7 to clear, then writes.
void WriteDsp(uint16_t port, uint8_t value);
// Up to 512 polls; writes only when the DSP became ready; true on failure.
bool WriteDspTimeout(uint16_t port, uint8_t value);
// Up to 512 polls of base + 0Eh, then base + 0Ah; failed: 0 and *failed.
uint8_t ReadDspTimeout(bool* failed);
// Waits for data (bounded: a silent DSP is a missing card).
uint8_t ReadDspWait(bool* failed);
int ResetDsp();
// Version (major << 8 | minor), or 0 when no DSP answers.
uint16_t DetectSb();
void SetSbRate(uint32_t rate);
void StartSbTransfer();
void HaltSbDma();
// Speaker off and the Sound Blaster Pro output register back.
void StopSbOutput();
void WriteSbMixer(uint8_t reg, uint8_t value);
uint8_t ReadSbMixer(uint8_t reg);
// The five mixer channels on a Sound Blaster (Pro/16 or 2.0) and SoundMan.
void SetSbLevel(int channel, int level);
// The level of a channel read back from the mixer into MixerLevels.
void ReadSbLevel(int channel);
void SetSoundManLevel(int channel, int level);
