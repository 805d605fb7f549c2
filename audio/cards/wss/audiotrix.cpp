// The AudioTrix Pro's mixer: the board tells through its control port which
// codec index port it uses; the codec's extended registers (mode bit 6 of
// register 0Ch) hold the levels of digital sound, FM and CD.
#include <cstdint>

#include "audio/cards/wss/wss.h"
#include "audio/core/waveout.h"

namespace {

constexpr uint16_t kControl = 0x390;
constexpr uint16_t kIndexPorts[4] = {0x534, 0x608, 0xE84, 0xF44};

void WriteField(uint8_t reg, uint8_t mask, uint8_t value) {
  WritePortByte(kControl, 0x19);
  uint16_t index = kIndexPorts[ReadPortByte(kControl + 1) & 3];
  uint16_t data = uint16_t(index + 1);
  WritePortByte(index, 0x0C);
  WritePortByte(data, uint8_t(ReadPortByte(data) | 0x40));
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  WritePortByte(index, reg);
  uint8_t v = ReadPortByte(data);
  WritePortByte(data, uint8_t((v & ~mask) | ((value << shift) & mask)));
}

}  // namespace

void SetAudioTrixLevel(int channel, int level) {
  struct Pair {
    uint8_t left, right, mask, shift;
  };
  constexpr Pair kPairs[4] = {{0, 0, 0, 0}, {6, 7, 0x3F, 1}, {18, 19, 0x1F, 2}, {2, 3, 0x1F, 2}};
  if (channel < 1 || channel > 3) return;
  const Pair& p = kPairs[channel];
  uint8_t v = uint8_t((127 - level) >> p.shift);
  WriteField(p.left, p.mask, v);
  WriteField(p.right, p.mask, v);
}
