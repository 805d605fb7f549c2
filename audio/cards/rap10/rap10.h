// The Roland RAP-10: wave playback of the library's ring at 22050 Hz on the
// card's own 16-bit DMA channels (one channel for mono, one per plane for
// stereo), set up by Roland exclusive messages on its MIDI port, and its
// volumes.
#pragma once

#include <cstdint>
#include <vector>

struct Rap10State {
  bool stereo = false;
  uint8_t sizeCode = 0;  // the half-buffer is 1 KB << sizeCode
  uint16_t control = 0;
  uint8_t channels[2] = {};
};
extern Rap10State Rap10;

// 1 when playback runs; 0 when the wave regions could not be locked, the
// DMA channels are not the card's, or the buffer is too small.
int StartRap10Wave();
void StopRap10Wave();
void SetRap10Volume(int channel, int level);
// Sets bit 6 of the control word and writes it to the card.
void SetRap10ControlBit();

// A Roland exclusive data set: address and data framed with the checksum.
std::vector<uint8_t> Rap10Exclusive(const uint8_t address[3], const std::vector<uint8_t>& data);
