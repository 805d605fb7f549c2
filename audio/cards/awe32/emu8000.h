// The EMU8000 wavetable chip of the Sound Blaster AWE32: its ports and
// register codes, word and double-word access, detection, the start-up into
// a defined state (initialisation arrays, effect engine, refresh channels,
// sample memory size), the wall-clock wait and the shutdown. Also the
// driver state that the sample memory and the MIDI voices share.
#pragma once

#include <cstdint>

// Register code: bits 0-4 channel, bit 9 data port + 2, bits 10-11 data
// port index (DATA0, DATA1, DATA3), bits 12-14 register number.
using AweRegister = uint16_t;

constexpr AweRegister kAweCpf = 0x0000, kAwePtrx = 0x1000, kAweCvcf = 0x2000, kAweVtft = 0x3000;
constexpr AweRegister kAwePsst = 0x6000, kAweCsl = 0x7000, kAweCcca = 0x0400;
constexpr AweRegister kAweHwcf4 = 0x1409, kAweHwcf5 = 0x140A, kAweHwcf6 = 0x140D, kAweHwcf7 = 0x140E;
constexpr AweRegister kAweSmalr = 0x1414, kAweSmarr = 0x1415, kAweSmalw = 0x1416, kAweSmld = 0x141A;
constexpr AweRegister kAweWc = 0x161B, kAweHwcf1 = 0x141D, kAweHwcf2 = 0x141E, kAweHwcf3 = 0x141F;
constexpr AweRegister kAweInit1 = 0x2400, kAweInit2 = 0x2600, kAweInit3 = 0x3400, kAweInit4 = 0x3600;
constexpr AweRegister kAweEnvvol = 0x4400, kAweDcysusv = 0x5400, kAweEnvval = 0x6400, kAweDcysus = 0x7400;
constexpr AweRegister kAweAtkhldv = 0x4600, kAweLfo1val = 0x5600, kAweAtkhld = 0x6600, kAweLfo2val = 0x7600;
constexpr AweRegister kAweIp = 0x0800, kAweIfatn = 0x1800, kAwePefe = 0x2800, kAweFmmod = 0x3800;
constexpr AweRegister kAweTremfrq = 0x4800, kAweFm2frq2 = 0x5800, kAweId = 0x7800;

constexpr int kAweChannels = 32;
constexpr uint32_t kAweRamStart = 0x200000;

// Voice owners besides MIDI channel << 8 | note.
constexpr uint16_t kAweFree = 0xFFFF, kAweReserved = 0xFF00, kAweStarting = 0xFFFE;

struct AweVoice {
  uint16_t owner = kAweFree;
  uint8_t velocity = 0, volume = 0, modRelease = 0, volRelease = 0;
  int8_t lfoDepth = 0;
  uint16_t basePitch = 0;
  uint32_t releaseEnd = 0, endMarker = 0;
  uint8_t bank = 0, program = 0;
};

struct AwePorts {
  uint16_t data0 = 0, data1 = 0, data3 = 0;
};

extern AwePorts AwePort;
extern AweVoice AweVoices[kAweChannels];
extern uint16_t AweVoiceCount;    // chip channels that play notes
extern uint32_t AweMemoryWords;   // on-board sample RAM in words

void WriteAweWord(uint16_t value, AweRegister reg);
uint16_t ReadAweWord(AweRegister reg);
void WriteAweDword(uint32_t value, AweRegister reg);
uint32_t ReadAweDword(AweRegister reg);
// The data port a register code selects, and the pointer port.
uint16_t AweDataPort(AweRegister reg);
uint16_t AwePointerPort();
// Entry i of the initialisation arrays: INIT1-INIT4 by i / 32, channel i mod 32.
AweRegister AweArrayRegister(int i);

// 0 when an EMU8000 answers at the port (or its alternative layout), else 1.
uint16_t DetectAwe(uint16_t port);
// 0 when the chip is ready, 1 when it is no EMU8000 or refuses its set-up.
uint16_t InitAwe();
void WaitAweClock(uint16_t samples);
uint16_t StopAwe();
