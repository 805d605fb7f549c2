#include "audio/cards/ess/ess.h"

#include "audio/cards/soundblaster/dsp.h"
#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/waveout.h"

namespace {

constexpr uint8_t kExtended = 0xC6, kReadRegister = 0xC0, kSpeakerOn = 0xD1;
constexpr uint8_t kRate = 0xA1, kFilter = 0xA2, kCountLow = 0xA4, kCountHigh = 0xA5;
constexpr uint8_t kAnalog = 0xA8, kIrqControl = 0xB1, kDmaControl = 0xB2;
constexpr uint8_t kAudio1 = 0xB6, kAudio2 = 0xB7, kTransfer = 0xB8;
constexpr int kStartDelay = 144000, kStopDelay = 36000;
// Departs: waits at most 100,000 reads (a full FIFO at the slowest rate) instead of 15,000,000, which held a chip that never clears bit 4 for 15 s.
constexpr int kDrainPolls = 100000;

constexpr uint8_t kIrqs[4] = {9, 5, 7, 10};
constexpr int kDmas[4] = {-1, 0, 1, 3};

uint16_t Port(int offset) { return uint16_t(Config.sbPort + offset); }

void Delay(int reads) {
  for (int i = 0; i < reads; ++i) ReadPortByte(Port(0));
}

bool Command(uint8_t value) { return !WriteDspTimeout(Port(0x0C), value); }

// The settings probe: both fields must name something.
uint16_t ReadSettings() {
  uint8_t irq = 0, dma = 0;
  if (!Command(kExtended) || !ReadEssRegister(kIrqControl, irq) || !ReadEssRegister(kDmaControl, dma))
    return 0xFFFF;
  int channel = kDmas[dma >> 2 & 3];
  if (channel < 0) return 0xFFFF;
  return uint16_t(kIrqs[irq >> 2 & 3] << 8 | channel);
}

void Update(uint8_t reg, uint8_t keep, uint8_t set) {
  uint8_t v = 0;
  ReadEssRegister(reg, v);
  WriteEssRegister(reg, uint8_t((v & keep) | set));
}

void WriteCount() {
  WriteEssRegister(kCountLow, uint8_t(Wave.dmaCount));
  WriteEssRegister(kCountHigh, uint8_t(Wave.dmaCount >> 8));
}

}  // namespace

bool WriteEssRegister(uint8_t reg, uint8_t value) { return Command(reg) && Command(value); }

bool ReadEssRegister(uint8_t reg, uint8_t& value) {
  if (!Command(kReadRegister) || !Command(reg)) return false;
  bool failed = false;
  value = ReadDspTimeout(&failed);
  return !failed;
}

uint8_t EssRateDivider(uint32_t rate) {
  if (rate == 0) return 0;
  if (rate <= 22000) return uint8_t((128 - int(397700 / rate)) & 0x7F);
  return uint8_t((256 - int(795500 / rate)) | 0x80);
}

uint8_t EssFilterDivider(uint32_t rate) { return rate == 0 ? 0 : uint8_t(256 - int(205452 / rate)); }

uint16_t ProbeEssSettings(uint16_t port) {
  uint16_t savedPort = Config.sbPort;
  bool savedMode = Config.essMode16;
  Config.sbPort = port;
  Config.essMode16 = true;
  uint16_t result = ResetDsp() ? ReadSettings() : 0xFFFF;
  if (result != 0xFFFF && !ResetDsp()) result = 0xFFFF;
  Config.sbPort = savedPort;
  Config.essMode16 = savedMode;
  return result;
}

uint16_t EnableEssExtended() {
  Wave.dspVersion = ResetDsp() && Command(kExtended) ? 0x0300 : 0;
  return Wave.dspVersion;
}

void SetEssRate() {
  DisableInterrupts();
  WriteEssRegister(kTransfer, 0x04);
  Update(kAnalog, 0xFC, 0x01);
  WriteEssRegister(kRate, EssRateDivider(Wave.rate));
  WriteEssRegister(kFilter, EssFilterDivider(Wave.rate));
  WriteCount();
  WriteEssRegister(kAudio1, 0x00);
  WriteEssRegister(kAudio2, 0x71);
  WriteEssRegister(kAudio2, 0xBC);
  Update(kIrqControl, 0x0F, 0x50);
  Update(kDmaControl, 0x0F, 0x50);
  EnableInterrupts();
}

// The count goes in again at each start: a rate that did not change skips
// the rate setting, and with it the count of a shorter transfer before.
// Departs: the start writes the transfer count, as after the two-byte play before the output the chip kept that count and interrupted at every frame.
void StartEssPlayback() {
  DisableInterrupts();
  WriteCount();
  Delay(kStartDelay);
  Command(kSpeakerOn);
  Update(kTransfer, 0xFF, 0x01);
  EnableInterrupts();
}

void StopEssPlayback() {
  DisableInterrupts();
  Update(kTransfer, 0xFE, 0x00);
  MaskDmaChannel();
  WaitUntil(kDrainPolls, [] { return !(ReadPortByte(Port(0x0C)) & 0x10); });
  Delay(kStopDelay);
  Command(kSpeakerOn);
  ResetDsp();
  Wave.running = false;
  EnableInterrupts();
}
