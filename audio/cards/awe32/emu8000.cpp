/*
 * Reaches the chip through a pointer port that picks a register and data ports that carry its
 * words, both worked out from one register code and the bases in AwePort. DetectAwe has to fill
 * AwePort before the other calls here can work. InitAwe then silences the channels, loads the
 * initialisation arrays, starts the refresh channels and measures the RAM, in that order, leaving
 * AweMemoryWords and a reset AweVoices to the bank and note code. StopAwe mutes channels 0 to 29
 * and makes sure the refresh channels are set up.
 */
#include "audio/cards/awe32/emu8000.h"

#include "audio/cards/awe32/soundfont.h"
#include "audio/core/boundedwait.h"
#include "host/host.h"

AwePorts AwePort;
AweVoice AweVoices[kAweChannels];
uint16_t AweVoiceCount = 30;
// Stays 0 until InitAwe has measured the RAM, so SetAweSlots refuses slots totalling two bytes or
// more before that.
uint32_t AweMemoryWords = 0;

namespace {

constexpr uint16_t kInit3Array[128] = {
    0x0C10, 0x8470, 0x14FE, 0xB488, 0x167F, 0xA470, 0x18E7, 0x84B5, 0x1B6E, 0x842A, 0x1F1D, 0x852A, 0x0DA3,
    0x0F7C, 0x167E, 0x7254, 0x0000, 0x842A, 0x0001, 0x852A, 0x18E6, 0x0BAA, 0x1B6D, 0x7234, 0x229F, 0x8429,
    0x2746, 0x8529, 0x1F1C, 0x06E7, 0x229E, 0x7224, 0x0DA4, 0x8429, 0x2C29, 0x8529, 0x2745, 0x07F6, 0x2C28,
    0x7254, 0x383B, 0x8428, 0x320F, 0x8528, 0x320E, 0x0F02, 0x1341, 0x7264, 0x3EB6, 0x8428, 0x3EB9, 0x8528,
    0x383A, 0x0FA9, 0x3EB5, 0x7294, 0x3EB7, 0x8474, 0x3EBA, 0x8575, 0x3EB8, 0x44C3, 0x3EBB, 0x45C3, 0x0000,
    0xA404, 0x0001, 0xA504, 0x141F, 0x0671, 0x14FD, 0x0287, 0x3EBC, 0xE610, 0x3EC8, 0x0C7B, 0x031A, 0x07E6,
    0x3EC8, 0x86F7, 0x3EC0, 0x821E, 0x3EBE, 0xD280, 0x3EBD, 0x021F, 0x3ECA, 0x0386, 0x3EC1, 0x0C03, 0x3EC9,
    0x031E, 0x3ECA, 0x8C4C, 0x3EBF, 0x0C55, 0x3EC9, 0xC280, 0x3EC4, 0xBC84, 0x3EC8, 0x0EAD, 0x3EC8, 0xD380,
    0x3EC2, 0x8F7E, 0x3ECB, 0x0219, 0x3ECB, 0xD2E6, 0x3EC5, 0x031F, 0x3EC6, 0xC380, 0x3EC3, 0x327F, 0x3EC9,
    0x0265, 0x3EC9, 0x8319, 0x1342, 0xD3E6, 0x3EC7, 0x337F, 0x0000, 0x8365, 0x1420, 0x9570};

constexpr int kClockPatience = 16384;
// Departs: the refresh handshake on the pointer port is bounded, as a chip that never answers would hang the start.
constexpr int kHandshakePolls = 65536;
constexpr uint32_t kRamStep = 0x20000, kRamLast = 0xFF8000;

uint16_t Reg(AweRegister base, int channel) { return uint16_t(base + channel); }

void SelectRegister(AweRegister reg) {
  // The register number goes to bits 5-7 and the channel to bits 0-4: kAweSmld, 0x141A, selects
  // 0x3A. Bits 9-11 are left out, as they choose the data port instead.
  host::outpw(AwePointerPort(), uint16_t((reg >> 12 & 7) << 5 | (reg & 0x1F)));
}

void SetPorts(uint16_t data0, uint16_t data1, uint16_t data3) { AwePort = {data0, data1, data3}; }

bool ChipAnswers() {
  ReadAweWord(kAweId);
  if ((ReadAweWord(kAweId) & 0x0F) != 0x0C) return false;
  return (ReadAweWord(kAweHwcf1) & 0x7E) == 0x58 && (ReadAweWord(kAweHwcf2) & 3) == 3;
}

// Even entries climb by 0x400 up to 0xFFFF, odd ones stay at or below 0x0F30: entry 4 is 0x0BFF,
// entry 5 is 0x0230. Bit 15 of the odd entries is thus free for SendArray's oddBits.
uint16_t FirstArray(int i) {
  int k = i / 2;
  return uint16_t(i % 2 ? 0x0030 + 0x100 * (k % 16) : 0x03FF + 0x400 * k);
}

void SendArray(uint16_t (*entry)(int), uint16_t oddBits) {
  for (int i = 0; i < 128; ++i) WriteAweWord(uint16_t(entry(i) | (i % 2 ? oddBits : 0)), AweArrayRegister(i));
}

uint16_t ThirdArray(int i) { return kInit3Array[i]; }

void EnvelopesOff() {
  for (int ch = 0; ch < kAweChannels; ++ch) {
    // Written first, to hold the channel's envelope engine off while its other registers change;
    // 0x807F follows only after the second pass has cleared volume and addresses.
    WriteAweWord(0x0080, Reg(kAweDcysusv, ch));
    for (AweRegister r : {kAweAtkhld, kAweDcysus}) WriteAweWord(0, Reg(r, ch));
    WriteAweWord(0xD000, Reg(kAweIp, ch));
    WriteAweWord(0xFF00, Reg(kAweIfatn, ch));
    for (AweRegister r : {kAwePefe, kAweFmmod}) WriteAweWord(0, Reg(r, ch));
    WriteAweWord(0x0018, Reg(kAweTremfrq, ch));
    WriteAweWord(0x0018, Reg(kAweFm2frq2, ch));
    // The cast keeps the braced list of a single type, without which the loop would not compile.
    for (AweRegister r : {AweRegister(0x6800), kAweLfo2val, kAweLfo1val, kAweAtkhldv, kAweEnvvol, kAweEnvval})
      WriteAweWord(0, Reg(r, ch));
  }
  WaitAweClock(2);
  for (int ch = 0; ch < kAweChannels; ++ch) {
    WriteAweDword(0, Reg(kAwePtrx, ch));
    WriteAweDword(0x0000FFFF, Reg(kAweVtft, ch));
    WriteAweDword(0x0000FFFF, Reg(kAweCvcf, ch));
    for (AweRegister r : {kAwePsst, kAweCsl, kAweCpf, kAweCcca, AweRegister(0x5000), AweRegister(0x4000)})
      WriteAweDword(0, Reg(r, ch));
    WriteAweWord(0x807F, Reg(kAweDcysus, ch));
    WriteAweWord(0x807F, Reg(kAweDcysusv, ch));
  }
}

void InitArrays() {
  for (AweRegister r : {kAweSmalr, kAweSmarr, kAweSmalw, kAweSmarr}) WriteAweDword(0, r);
  SendArray(FirstArray, 0);
  WaitAweClock(1024);
  // Codes 0x1400 to 0x1413 include kAweHwcf4 to kAweHwcf7, so those must get their values after
  // this loop.
  for (int ch = 0; ch < 20; ++ch) WriteAweDword(0, Reg(0x1400, ch));
  SendArray(FirstArray, 0x8000);
  // Odd entries go out with bit 15 forced on, and the last send restores the table's own values:
  // entry 13 is 0x8F7C here and 0x0F7C at the end.
  SendArray(ThirdArray, 0x8000);
  WriteAweDword(0, kAweHwcf4);
  WriteAweDword(0x83, kAweHwcf5);
  WriteAweDword(0x8000, kAweHwcf6);
  WriteAweDword(0, kAweHwcf7);
  SendArray(ThirdArray, 0);
}

void WaitPointerBit12(bool set) {
  WaitUntil(kHandshakePolls, [set] { return bool(host::inpw(AwePointerPort()) & 0x1000) == set; });
}

// Channel 30 refreshes the sample memory, channel 31 passes the FM synthesis
// through; another program may have set them up already.
void SetUpRefreshChannels() {
  // InitAwe arrives with kAwePsst zeroed by EnvelopesOff, so the shortcut matters to StopAwe,
  // whose loop leaves channels 30 and 31 alone.
  if (ReadAweDword(Reg(kAwePsst, 30)) == 0xFFFFFFE0 && ReadAweDword(Reg(kAwePsst, 31)) == 0x00FFFFF0) return;
  struct Setup {
    uint32_t psst, csl, ptrx, cpf, ccca;
  };
  constexpr Setup kSetups[2] = {{0xFFFFFFE0, 0x00FFFFE8, 0, 0, 0x00FFFFE3},
                                {0x00FFFFF0, 0x00FFFFF8, 0xFF, 0x8000, 0x00FFFFF3}};
  for (int i = 0; i < 2; ++i) {
    int ch = 30 + i;
    WriteAweWord(0x0080, Reg(kAweDcysusv, ch));
    WriteAweDword(kSetups[i].psst, Reg(kAwePsst, ch));
    WriteAweDword(kSetups[i].csl, Reg(kAweCsl, ch));
    WriteAweDword(kSetups[i].ptrx, Reg(kAwePtrx, ch));
    WriteAweDword(kSetups[i].cpf, Reg(kAweCpf, ch));
    WriteAweDword(kSetups[i].ccca, Reg(kAweCcca, ch));
  }
  // Selects register 1 of channel 30 by hand, because the handshake has to fall between the low
  // and the high word; WriteAweDword would send both in a row.
  host::outpw(AwePointerPort(), 0x003E);
  host::outpw(AwePort.data0, 0);
  // Waiting for the bit to rise and then to fall catches a whole pulse; a wait for the low state
  // alone could end before the pulse began.
  WaitPointerBit12(true);
  WaitPointerBit12(false);
  host::outpw(uint16_t(AwePort.data0 + 2), 0x4828);
  host::outpw(AwePointerPort(), 0x003C);
  host::outpw(AwePort.data1, 0);
  WriteAweDword(0xFFFFFFFF, Reg(kAweVtft, 30));
  WriteAweDword(0xFFFFFFFF, Reg(kAweVtft, 31));
}

bool ReadsBack(uint32_t address, const uint16_t* words, int n) {
  WriteAweDword(address, kAweSmalr);
  // The first read after setting the address gives a stale word, so it is dropped; keeping it
  // would shift the comparison by one.
  ReadAweWord(kAweSmld);
  for (int i = 0; i < n; ++i)
    if (ReadAweWord(kAweSmld) != words[i]) return false;
  return true;
}

// Writes a pattern at the start of RAM and a mark every 0x20000 words, until a mark fails to read
// back or overwrites the pattern because the address wrapped round. With 0x40000 words fitted, the
// mark at 0x220000 holds, the one at 0x240000 does not, and the size is 0x40000. The result is 0
// if the pattern itself is not read back.
uint32_t SizeSampleMemory() {
  WriteAweWord(0x0020, kAweHwcf2);
  for (int ch = 0; ch < 30; ++ch) {
    WriteAweWord(0x0080, Reg(kAweDcysusv, ch));
    for (AweRegister r : {kAweVtft, kAweCvcf, kAwePsst, kAweCsl}) WriteAweDword(0, Reg(r, ch));
    WriteAweDword(0x40000000, Reg(kAwePtrx, ch));
    WriteAweDword(0x40000000, Reg(kAweCpf, ch));
    // Even channels are set to read sample memory and odd ones to write it, the same values
    // ReadAweRomId and UploadAweSample use. Channels 30 and 31 are spared, so that refresh goes
    // on.
    WriteAweDword(ch % 2 ? 0x06000000 : 0x04000000, Reg(kAweCcca, ch));
  }
  constexpr uint16_t kPattern[3] = {0xFFFF, 0xAAAA, 0x5555};
  constexpr uint16_t kMark[3] = {0x1234, 0x1234, 0x1234};
  WriteAweDword(kAweRamStart, kAweSmalw);
  for (uint16_t w : kPattern) WriteAweWord(w, kAweSmld);
  uint32_t size = 0;
  if (ReadsBack(kAweRamStart, kPattern, 3)) {
    uint32_t a = kAweRamStart;
    do {
      a += kRamStep;
      WriteAweDword(a, kAweSmalw);
      for (uint16_t w : kMark) WriteAweWord(w, kAweSmld);
    } while (ReadsBack(kAweRamStart, kPattern, 1) && ReadsBack(a, kMark, 3) && a <= kRamLast);
    size = a - kAweRamStart;
  }
  for (int ch = 0; ch < 30; ++ch) {
    WriteAweDword(0, Reg(kAweCcca, ch));
    WriteAweWord(0x807F, Reg(kAweDcysusv, ch));
  }
  return size;
}

}  // namespace

uint16_t AweDataPort(AweRegister reg) {
  const uint16_t ports[4] = {AwePort.data0, AwePort.data1, AwePort.data3, AwePort.data3};
  // kAweWc, 0x161B, has index 1 and bit 9 set, which gives data1 + 2.
  return uint16_t(ports[reg >> 10 & 3] + (reg & 0x200 ? 2 : 0));
}

AweRegister AweArrayRegister(int i) {
  constexpr AweRegister kArrays[4] = {kAweInit1, kAweInit2, kAweInit3, kAweInit4};
  return Reg(kArrays[i / 32 & 3], i % 32);
}

uint16_t AwePointerPort() { return uint16_t(AwePort.data3 + 2); }

void WriteAweWord(uint16_t value, AweRegister reg) {
  SelectRegister(reg);
  host::outpw(AweDataPort(reg), value);
}

uint16_t ReadAweWord(AweRegister reg) {
  SelectRegister(reg);
  return host::inpw(AweDataPort(reg));
}

void WriteAweDword(uint32_t value, AweRegister reg) {
  SelectRegister(reg);
  uint16_t port = AweDataPort(reg);
  host::outpw(port, uint16_t(value));
  host::outpw(uint16_t(port + 2), uint16_t(value >> 16));
}

uint32_t ReadAweDword(AweRegister reg) {
  SelectRegister(reg);
  uint16_t port = AweDataPort(reg);
  // Read in a statement of its own, since a single expression would leave the order of the two
  // port reads open.
  uint32_t low = host::inpw(port);
  return low | uint32_t(host::inpw(uint16_t(port + 2))) << 16;
}

uint16_t DetectAwe(uint16_t port) {
  // Port 0x220 gives data ports 0x620, 0xA20 and 0xE20; from 0x300 up the port is itself data0. If
  // neither layout answers, AwePort keeps the second one.
  uint16_t data0 = port < 0x300 ? uint16_t(port + 0x400) : port;
  SetPorts(data0, uint16_t(data0 + 0x400), uint16_t(data0 + 0x800));
  if (ChipAnswers()) return 0;
  SetPorts(uint16_t(data0 + 4), uint16_t(data0 + 8), uint16_t(data0 + 12));
  return ChipAnswers() ? 0 : 1;
}

// Waits until the clock reads its start plus the given samples; one that
// steps past that value is waited on until it comes round to it. Not a
// plain wait: its patience counts the reads since the clock last moved.
void WaitAweClock(uint16_t samples) {
  uint16_t last = ReadAweWord(kAweWc);
  // The sum wraps with the 16-bit clock: 0xFFF0 plus 0x20 waits for 0x0010.
  const uint16_t target = uint16_t(last + samples);
  int unchanged = 0;
  while (last != target && unchanged < kClockPatience) {
    uint16_t now = ReadAweWord(kAweWc);
    unchanged = now == last ? unchanged + 1 : 0;
    last = now;
  }
}

uint16_t InitAwe() {
  if ((ReadAweWord(kAweId) & 0x0F) != 0x0C) return 1;
  WriteAweWord(0x0059, kAweHwcf1);
  WriteAweWord(0x0020, kAweHwcf2);
  WriteAweWord(0x0000, kAweHwcf3);
  EnvelopesOff();
  InitArrays();
  // With more than 30 voices, channels 30 and 31 play notes and are not set up here. Otherwise
  // refresh must run before the sizing, which relies on RAM keeping its words.
  if (AweVoiceCount <= 30) SetUpRefreshChannels();
  AweMemoryWords = SizeSampleMemory();
  WriteAweWord(0x0004, kAweHwcf3);
  // A failure here leaves AweMemoryWords already set, but the voices and slots not yet reset.
  if (!(ReadAweWord(kAweHwcf2) & 0x40)) return 1;
  for (AweVoice& v : AweVoices) v = AweVoice{};
  ClearAweSlots();
  return 0;
}

uint16_t StopAwe() {
  // Banks are withdrawn before the channels are muted; the wait then gives the sound 128 samples
  // to die away before the refresh channels are touched.
  ClearAweSlots();
  for (int ch = 29; ch >= 0; --ch) {
    WriteAweWord(0x00FF, Reg(kAweDcysusv, ch));
    WriteAweDword(0x0000FFFF, Reg(kAweVtft, ch));
  }
  WaitAweClock(128);
  SetUpRefreshChannels();
  return 0;
}
