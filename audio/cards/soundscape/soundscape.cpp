/*
 * Identifies the gate array, checks that the card's processor answers, routes interrupts and DMA,
 * and leaves the codec ready for the shared register functions of wss.cpp. DetectSoundscape sets
 * the port in Wss before it calls those functions, and records the type and routing that
 * StopSoundscape needs later. Bytes to and from the processor pass through SendHost and ReadHost,
 * which first wait for a status bit.
 */
#include "audio/cards/soundscape/soundscape.h"

#include "audio/cards/wss/wss.h"
#include "audio/core/config.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "host/host.h"

SoundscapeState Soundscape;

namespace {

constexpr int32_t kHostTimeoutTicks = 18;
constexpr int32_t kSettleTicks = 6;
constexpr uint8_t kTakesByte = 0x02, kByteWaiting = 0x01;
constexpr uint8_t kIdentify = 0xF5;

uint16_t Base(int offset) { return uint16_t(Config.mpuPort + offset); }
uint16_t Codec(int offset) { return uint16_t(Config.wssPort + offset); }

uint8_t ReadGate(uint8_t reg) {
  WritePortByte(Base(4), reg);
  return ReadPortByte(Base(5));
}

void WriteGate(uint8_t reg, uint8_t value) {
  WritePortByte(Base(4), reg);
  WritePortByte(Base(5), value);
}

// Waits for a host status bit for at most 18 ticks.
bool WaitHost(uint8_t bit) {
  const BiosWait wait = StartBiosWait(kHostTimeoutTicks);
  while (!(ReadPortByte(Base(2)) & bit)) {
    if (BiosWaitOver(wait)) return false;
    host::idle();
  }
  return true;
}

int SendHost(uint8_t byte) {
  if (!WaitHost(kTakesByte)) return -1;
  WritePortByte(Base(3), byte);
  return 0;
}

int ReadHost(uint8_t& byte) {
  if (!WaitHost(kByteWaiting)) return -1;
  byte = ReadPortByte(Base(3));
  return 0;
}

// Playback that still runs is stopped, and the codec given time to settle.
void StopRunningCodec() {
  uint8_t v = 0;
  if (ReadWssRegister(9, v) && (v & 1)) {
    WriteWssRegister(9, 0);
    WaitBiosTicks(kSettleTicks);
  }
}

void RouteCard() {
  uint8_t midiCode = SoundscapeIrqCode(Config.mpuIrq);
  WriteGate(3, 0x20);
  // The MIDI line's code fills both bits 0-1 and bits 2-3: code 1 gives 0xF5. With sbEmul set,
  // StopSoundscape later replaces bits 2-3 with the wave code.
  WriteGate(4, uint8_t(0xF0 | midiCode << 2 | midiCode));
  if (Soundscape.type == 1) WriteGate(9, uint8_t((ReadGate(9) & 0xCF) | 0x10));
  WriteGate(5, 0x50);
  WriteGate(6, uint8_t(0x89 | Config.dma << 4 | Soundscape.waveIrqCode << 1));
  // 0x49 is codec register 9 with the mode-change flag 0x40; the later write of 0 to the index
  // port drops that flag after the settling time.
  WritePortByte(Codec(4), 0x49);
  WritePortByte(Codec(5), 0x0C);
  WaitBiosTicks(kSettleTicks);
  WritePortByte(Codec(4), 0);
  WaitBiosTicks(kSettleTicks);
}

}  // namespace

uint8_t SoundscapeIrqCode(int irq) {
  switch (irq) {
    case 9: return 0;
    case 5: return Config.oldIrqs ? 2 : 1;
    case 7: return Config.oldIrqs ? 1 : 2;
    default: return 3;
  }
}

int DetectSoundscape() {
  Wss.port = Config.wssPort;
  Wss.format = 0xFF;
  WritePortByte(Base(4), kIdentify);
  uint8_t id = ReadPortByte(Base(4));
  // 0x05 means type 0, 0x25 type 1 and 0xA5 type 2. A port that merely echoes the 0xF5 just
  // written fails on its high nibble.
  if ((id & 0x0F) != 5 || (id >> 4) == 0x0F) return 0;
  Soundscape.type = (id >> 4) == 0 ? 0 : (id & 0x80) == 0 ? 1 : 2;
  if (Soundscape.type == 0) Soundscape.savedRouting = ReadGate(6) & 0x80;
  Soundscape.waveIrqCode = SoundscapeIrqCode(Config.irq);
  WritePortByte(Base(2), 0);
  // A timeout in any step ends detection before the routing is changed.
  if (SendHost(0x89) || SendHost(0x04) || ReadHost(Soundscape.answer)) return 0;
  if (Config.sbEmul) ReadPortByte(0x22E);
  StopRunningCodec();
  if (Soundscape.type != 2) RouteCard();
  WriteWssRegister(6, 0);
  WriteWssRegister(7, 0);
  WritePortByte(Codec(6), 0);
  uint8_t pins = 0;
  ReadWssRegister(10, pins);
  WriteWssRegister(10, uint8_t(pins | 0x02));
  return 1;
}

void StopSoundscape() {
  uint8_t pins = 0;
  ReadWssRegister(10, pins);
  WriteWssRegister(10, uint8_t(pins & 0xFD));
  StopRunningCodec();
  if (Soundscape.type == 2) return;
  WriteGate(6, Soundscape.type == 0 ? Soundscape.savedRouting : uint8_t(ReadGate(6) & 0x7F));
  if (Config.sbEmul) WriteGate(4, uint8_t((ReadGate(4) & 0xF3) | Soundscape.waveIrqCode << 2));
  WriteGate(3, uint8_t(0x80 | Config.dma << 4));
}

int SetSoundscapeVolume(int level) {
  uint8_t answer = 0;
  if (SendHost(0x88) || SendHost(0x04) || SendHost(uint8_t(level & 0x7F))) return -1;
  // The answer is fetched though its value is unused, so that it is not left for a later ReadHost.
  return ReadHost(answer);
}
