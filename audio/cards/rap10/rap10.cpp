#include "audio/cards/rap10/rap10.h"

#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/waveout.h"
#include "host/host.h"

Rap10State Rap10;

namespace {

constexpr uint16_t kControl = 0x0840;
constexpr uint16_t kControlBit6 = 0x0040;
constexpr uint16_t kStopBit = 0x0020;
constexpr uint32_t kSmallest = 1024, kLargestCode = 6;
constexpr int kLevelPolls = 65535;
constexpr uint8_t kStereoAddress[3] = {0x03, 0x00, 0x01};
constexpr uint8_t kMonoAddress[3] = {0x02, 0x00, 0x0B};
constexpr uint8_t kLevelAddress[3] = {0x02, 0x00, 0x00};

uint16_t Port(int offset) { return uint16_t(Config.mpuPort + offset); }

struct Pair {
  uint8_t dma, dma1, code;
  bool stereo;
};
// The card's DMA channel pairs; a second channel it cannot pair plays mono.
constexpr Pair kPairs[] = {{5, 6, 2, true}, {5, 7, 3, true}, {5, 0, 1, false},
                           {6, 7, 5, true}, {6, 0, 4, false}, {7, 0, 6, false}};

const Pair* FindPair(uint8_t dma, uint8_t dma1) {
  for (const Pair& p : kPairs)
    if (p.dma == dma && (p.dma1 == dma1 || (!p.stereo && p.dma1 == 0))) return &p;
  return nullptr;
}

// The playback (address, data bytes) of a start or stop message.
std::vector<uint8_t> PlayMessage(bool start) {
  uint8_t on = start ? 1 : 0;
  return Rap10Exclusive(Rap10.stereo ? kStereoAddress : kMonoAddress, {on, 0x7F, 0x7F, on, 0x40, 0x00, 0x40, 0x40});
}

void SendExclusive(const std::vector<uint8_t>& message) {
  host::inpw(Port(6));
  for (uint8_t b : message) WritePortByte(Port(0), b);
}

void SendLocked(const std::vector<uint8_t>& message) {
  DisableInterrupts();
  SendExclusive(message);
  EnableInterrupts();
}

void ProgramChannel(uint8_t channel, uint32_t address, uint32_t words) {
  uint8_t low = channel & 3;
  const DmaPorts ports = DmaPortsOf(channel);
  DisableInterrupts();
  WritePortByte(ports.mask, uint8_t(low | 4));
  WritePortByte(ports.flipFlop, 0);
  WriteDmaWord(ports.address, uint16_t(address >> 1));
  WritePortByte(ports.page, uint8_t(address >> 16));
  WritePortByte(ports.flipFlop, 0);
  WriteDmaWord(ports.count, uint16_t(words - 1));
  WritePortByte(ports.mode, uint8_t(0x18 | low));
  WritePortByte(ports.mask, low);
  EnableInterrupts();
}

// Bit 10 of the word at B+8 clears when the card takes a level.
// Departs: the wait is bounded and a level the card does not take is dropped, where bounding it is left open.
bool WaitLevelReady() {
  return WaitUntil(kLevelPolls, [] { return !(host::inpw(Port(8)) & 0x0400); });
}

// Departs: a start that fails after the lock unlocks again, as the wave regions would stay locked for the rest of the run without a card to play.
int Fail() {
  UnlockWaveRegions();
  return 0;
}

}  // namespace

std::vector<uint8_t> Rap10Exclusive(const uint8_t address[3], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> m = {0xF0, 0x41, 0x10, 0x56, 0x12, address[0], address[1], address[2]};
  m.insert(m.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (size_t i = 5; i < m.size(); ++i) sum += m[i];
  m.push_back(uint8_t((128 - sum % 128) % 128));
  m.push_back(0xF7);
  return m;
}

int StartRap10Wave() {
  if (!LockWaveRegions()) return Fail();
  const Pair* pair = FindPair(Config.dma, Config.dma16);
  // Departs: a first channel other than 5, 6 or 7 fails the start, where the card's pairs leave it open.
  if (!pair) return Fail();
  Rap10.stereo = pair->stereo;
  Rap10.control = uint16_t(kControl | pair->code << 12);
  Rap10.channels[0] = pair->dma;
  Rap10.channels[1] = pair->stereo ? Config.dma16 : 0;
  if (!Rap10.stereo) Config.out16 = false;
  uint32_t size = Wave.bufferSize;
  if (size < kSmallest) return Fail();
  uint8_t n = 0;
  while (n < kLargestCode && (kSmallest << (n + 1)) <= size) ++n;
  size = kSmallest << n;
  if (Rap10.stereo) {
    if (n == 0) return Fail();
    --n;
    size /= 2;
  }
  Rap10.sizeCode = n;
  host::outpw(Port(6), Rap10.control);
  uint8_t mode = uint8_t(0x80 | n << 4);
  WritePortByte(Port(5), mode);
  if (Rap10.stereo) {
    ProgramChannel(Rap10.channels[0], Wave.bufferPhys, size / 4);
    ProgramChannel(Rap10.channels[1], Wave.bufferPhys + size, size / 4);
    mode |= uint8_t(0x03 | (Config.out16 ? 0x0C : 0));
    WritePortByte(Port(5), mode);
    host::inpw(Port(6));
  } else {
    ProgramChannel(Rap10.channels[0], Wave.bufferPhys, size / 2);
    mode |= uint8_t(0x02 | (Config.out16 ? 0x08 : 0));
    WritePortByte(Port(5), mode);
  }
  SendExclusive(PlayMessage(true));
  Mix.ring = Wave.buffer;
  Mix.size = size;
  Config.stereo = Rap10.stereo ? 1 : 0;
  Wave.running = true;
  return 1;
}

void StopRap10Wave() {
  Wave.running = false;
  SendExclusive(PlayMessage(false));
  WritePortByte(0xD4, Rap10.channels[0]);
  if (Rap10.stereo) WritePortByte(0xD4, Rap10.channels[1]);
  host::outpw(Port(6), uint16_t(Rap10.control | kStopBit));
  WritePortByte(Port(5), 0);
  UnlockWaveRegions();
}

void SetRap10ControlBit() {
  Rap10.control = uint16_t(Rap10.control | kControlBit6);
  host::outpw(Port(6), Rap10.control);
}

void SetRap10Volume(int channel, int level) {
  uint8_t l = uint8_t(level & 0x7F);
  if (channel == 1) {
    SendLocked(Rap10Exclusive(kLevelAddress, {l}));
  } else if (channel == 2) {
    SendLocked({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, l, 0xF7});
  } else if (channel == 4) {
    WritePortByte(Port(3), 8);
    if (WaitLevelReady()) WritePortByte(Port(2), uint8_t(l * 2));
  }
}
