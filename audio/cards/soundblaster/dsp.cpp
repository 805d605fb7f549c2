#include "audio/cards/soundblaster/dsp.h"

#include <algorithm>

#include "audio/audio.h"
#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/waveout.h"

namespace {

constexpr int kWritePolls = 65535;
constexpr int kTimeoutPolls = 512;
constexpr int kWaitPolls = 65536;
constexpr int kHaltTries = 1000, kHaltPolls = 3000;
// Departs: the rate command's rate and tune are clamped to what the DSP can take, as a large tune would wrap its 16 bits.
constexpr int kLowestRate = 4000, kHighestRate = 45000;

uint16_t Port(int offset) { return uint16_t(Config.sbPort + offset); }

bool Stereo() { return Config.stereo != 0; }

bool PollClear(uint16_t port, int polls) {
  return WaitUntil(polls, [port] { return !(ReadPortByte(port) & 0x80); });
}

uint8_t ReadData(int polls, bool* failed) {
  const bool ready = WaitUntil(polls, [] { return (ReadPortByte(Port(0x0E)) & 0x80) != 0; });
  if (failed) *failed = !ready;
  return ready ? ReadPortByte(Port(0x0A)) : 0;
}

void Dsp(uint8_t value) { WriteDsp(Port(0x0C), value); }

void DspWord(uint16_t value) {
  Dsp(uint8_t(value));
  Dsp(uint8_t(value >> 8));
}

}  // namespace

void WriteDsp(uint16_t port, uint8_t value) {
  PollClear(port, kWritePolls);
  WritePortByte(port, value);
}

bool WriteDspTimeout(uint16_t port, uint8_t value) {
  if (!PollClear(port, kTimeoutPolls)) return true;
  WritePortByte(port, value);
  return false;
}

uint8_t ReadDspTimeout(bool* failed) { return ReadData(kTimeoutPolls, failed); }

// Departs: the version read is bounded, as a card that passed the identification but never gives its version would hang the start.
uint8_t ReadDspWait(bool* failed) { return ReadData(kWaitPolls, failed); }

int ResetDsp() {
  WritePortByte(Port(6), Config.essMode16 ? 3 : 1);
  for (int i = 0; i < 20; ++i) ReadPortByte(Port(6));
  WritePortByte(Port(6), 0);
  for (int i = 0; i < 32; ++i) {
    bool failed = false;
    if (ReadDspTimeout(&failed) == 0xAA && !failed) return 1;
  }
  return 0;
}

uint16_t DetectSb() {
  if (!ResetDsp()) return 0;
  if (WriteDspTimeout(Port(0x0C), 0xE0) || WriteDspTimeout(Port(0x0C), 0xAA)) return 0;
  bool failed = false;
  if (ReadDspTimeout(&failed) != 0x55 || failed) return 0;
  Dsp(0xE1);
  uint8_t major = ReadDspWait(&failed);
  if (failed) return 0;
  uint8_t minor = ReadDspWait(&failed);
  uint16_t version = uint16_t(major << 8 | minor);
  if (failed || version < 0x0101) return 0;
  if (major == 3) Wave.savedSbProOutput = ReadSbMixer(0x0E);
  Dsp(0xD1);
  return version;
}

void SetSbRate(uint32_t rate) {
  int tune = Config.tune;
  if (Stereo() && DspMajor() >= 4) {
    uint16_t r = uint16_t(std::clamp(int(rate) + 4 * tune, kLowestRate, kHighestRate));
    Dsp(0x41);
    Dsp(uint8_t(r >> 8));
    Dsp(uint8_t(r));
    return;
  }
  int q = int((Stereo() && Config.sbVariant != 2 ? 500000u : 1000000u) / std::max(rate, 1u));
  if (Config.soundMan && Stereo()) q += 2;
  // Departs: a tune that would carry the time constant past its byte stops at the byte's end; it wrapped to the far end of the rates.
  Dsp(0x40);
  Dsp(uint8_t(std::clamp(256 - q + tune, 0, 255)));
}

void StartSbTransfer() {
  uint8_t major = DspMajor();
  if (major == 3) {
    if (Config.sbVariant == 1 || Config.sbVariant == 2) Dsp(Config.out16 ? 0xAC : Stereo() ? 0xA8 : 0xA0);
    WriteSbMixer(0x0E, Stereo() ? 0x22 : 0x00);
  }
  if (major >= 4 && !BehalteHoehen) {
    WriteSbMixer(0x44, 0);  // treble left and right
    WriteSbMixer(0x45, 0);
  }
  UnmaskDmaChannel();
  uint16_t count = Wave.dmaCount;
  if (Stereo() && major >= 4) {
    Dsp(uint8_t((Config.out16 ? 0xB0 : 0xC0) | (Config.autoInit ? 0x06 : 0)));
    Dsp(Config.out16 ? 0x30 : 0x20);
    if (Config.out16 && Config.dma < 4) count = uint16_t(count / 2);
    DspWord(count);
  } else if (Stereo() && major == 3) {
    Dsp(0x48);
    DspWord(count);
    Dsp(Config.autoInit ? 0x90 : 0x91);
  } else {
    Dsp(Config.autoInit ? 0x1C : 0x14);
    DspWord(count);
  }
}

void HaltSbDma() {
  if (!Wave.running) return;
  if (DspMajor() == 3 && Stereo()) ResetDsp();
  bool busySeen = false;
  // Not a plain wait: each try lets the interrupt in, and it may end the output first.
  for (int tries = 0;; ++tries) {
    if (!Wave.running) return;  // the interrupt ended it meanwhile
    DisableInterrupts();
    if (tries == kHaltTries) {
      ResetDsp();
      break;
    }
    if (ReadPortByte(Port(0x0C)) & 0x80) {
      busySeen = true;
      break;
    }
    EnableInterrupts();
  }
  if (busySeen) {
    PollClear(Port(0x0C), kHaltPolls);
    WritePortByte(Port(0x0C), 0xD0);
  }
  Wave.running = false;
  MaskDmaChannel();
  ReadPortByte(Port(0x0E));
  EnableInterrupts();
}

void StopSbOutput() {
  Dsp(0xD3);
  if (DspMajor() == 3) WriteSbMixer(0x0E, Wave.savedSbProOutput);
}

void WriteSbMixer(uint8_t reg, uint8_t value) {
  WritePortByte(Port(4), reg);
  WritePortByte(Port(5), value);
}

uint8_t ReadSbMixer(uint8_t reg) {
  WritePortByte(Port(4), reg);
  return ReadPortByte(Port(5));
}

namespace {
// Master, digital, FM, CD, line on the Sound Blaster Pro and later; the
// older mixer has no line register.
constexpr uint8_t kProRegs[5] = {0x22, 0x04, 0x26, 0x28, 0x2E};
constexpr uint8_t kOldRegs[4] = {0x02, 0x0A, 0x06, 0x08};
}  // namespace

void SetSbLevel(int channel, int level) {
  uint8_t type = SbType();
  if (type == 2 || type >= 4) {
    uint8_t v = uint8_t(2 * level);
    WriteSbMixer(kProRegs[channel], uint8_t((v & 0xF0) | (v >> 4)));
    return;
  }
  if (channel >= 4) return;
  uint8_t v = uint8_t((2 * level) >> 4);
  WriteSbMixer(kOldRegs[channel], channel == 1 ? uint8_t(v >> 1) : v);
}

void ReadSbLevel(int channel) {
  if (Wave.dspVersion >= 0x0300) {
    MixerLevels[channel] = uint8_t((ReadSbMixer(kProRegs[channel]) << 3) & 0x7F);
    return;
  }
  if (channel >= 4) return;
  int level = (ReadSbMixer(kOldRegs[channel]) & 0x0F) << 3;
  MixerLevels[channel] = uint8_t((channel == 1 ? level << 1 : level) & 0x7F);
}

void SetSoundManLevel(int channel, int level) {
  constexpr uint8_t kFirst[5] = {0x0B, 0x09, 0x05, 0x07, 0x03};
  int inverse = 255 - 2 * level;
  uint8_t first = kFirst[channel];
  if (channel == 0) {
    uint8_t v = uint8_t((inverse >> 2) | 0x80);
    WriteSbMixer(first, v);
    WriteSbMixer(uint8_t(first + 1), v);
    return;
  }
  uint8_t v = uint8_t(inverse >> 3);
  WriteSbMixer(first, uint8_t(v | 0x20));
  WriteSbMixer(uint8_t(first + 1), uint8_t(v | 0x40));
}
