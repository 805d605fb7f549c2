/*
 * Drives a Windows Sound System codec through an index port and a data port, and talks to the
 * Windows driver that may own the board. ConfigureWssBoard sets the port that the register
 * functions use, SetWssRate then programs the format, and StartWssPlayback loads the count and
 * starts the codec. The Wss state holds the index flags added to each register number, the
 * pin-control bits and the last accepted format. The driver calls do nothing until
 * GetWssFromWindows has placed the real-mode routine and found the entry point.
 */
#include "audio/cards/wss/wss.h"

#include <cstring>

#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/waveout.h"
#include "host/host.h"

WssState Wss;

namespace {

constexpr int kReadyPolls = 8192;
constexpr int kCalibrationPolls = 5000;
constexpr int kSoundscapeSettle = 4096;
constexpr int kUnmuteDelay = 4608;
constexpr uint8_t kModeChange = 0x40;
constexpr uint8_t kMute = 0x40, kIrqEnable = 0x02;
constexpr uint8_t kCalibrating = 0x20;  // register 11: autocalibration in progress
constexpr uint8_t kBoardId = 4;

// Register numbers.
constexpr uint8_t kFormat = 8, kInterface = 9, kPinControl = 10, kTestInit = 11;
constexpr uint8_t kCountHigh = 14, kCountLow = 15;

struct RateStep {
  uint32_t upTo;
  uint8_t code;
};
// The limits must ascend, since WssRateCode takes the first one not below the rate: 22050 passes
// 20475, stops at 24735 and gets 0x07.
constexpr RateStep kRates[] = {
    {6065, 0x01},  {7310, 0x0F},  {8800, 0x00},  {10312, 0x0E}, {13512, 0x03},
    {17450, 0x02}, {20475, 0x05}, {24735, 0x07}, {29710, 0x04}, {32537, 0x06},
    {35437, 0x0D}, {40950, 0x09}, {46050, 0x0B},
};

// The real-mode routine that reaches the Windows driver: call far [6], iret;
// the driver's settings buffer at 0Ah-13h.
constexpr uint32_t kRoutineSize = 102;
constexpr uint8_t kRoutineCode[] = {0x2E, 0xFF, 0x1E, 0x06, 0x00, 0xCF};
constexpr uint32_t kEntryAt = 6, kSettingsAt = 0x0A;
constexpr uint32_t kSettingsMagic = 0x5C;
constexpr uint16_t kDriverRefused = 0x0100;

uint16_t Port(int offset) { return uint16_t(Wss.port + offset); }

bool WaitReady() {
  // With the Soundscape setting the busy bit is not polled; SetWssRate uses fixed delays instead.
  if (Config.soundscape) return true;
  return WaitUntil(kReadyPolls, [] { return !(ReadPortByte(Port(4)) & 0x80); });
}

void ReadDelay(int reads) {
  for (int i = 0; i < reads; ++i) ReadPortByte(Port(4));
}

// Register 10 with the pin-control bits as they now stand.
void WritePinControl() {
  uint8_t v = 0;
  ReadWssRegister(kPinControl, v);
  WriteWssRegister(kPinControl, uint8_t((v & 0x3F) | Wss.pinControl));
}

void Unmute() {
  uint8_t v = 0;
  for (int i = 0; i < kUnmuteDelay; ++i) ReadWssRegister(kPinControl, v);
  // The mute ends only after the delay loop, whose last read also supplies the lower six bits
  // written back.
  Wss.pinControl &= uint8_t(~kMute);
  WriteWssRegister(kPinControl, uint8_t((v & 0x3F) | Wss.pinControl));
}

// Inputs muted, outputs turned down while the format changes.
void SaveAndQuietLevels() {
  for (uint8_t r = 0; r < 8; ++r) {
    uint8_t v = 0;
    ReadWssRegister(r, v);
    Wss.savedLevels[r] = v;
    uint8_t quiet = r < 6 ? uint8_t(v | 0x80) : (v & 0x0F) > 0x0D ? uint8_t(0x0D) : uint8_t(v & 0xF0);
    WriteWssRegister(r, quiet);
  }
}

// Needs the levels stored by SaveAndQuietLevels, and index flags already back at 0, as both paths
// of SetWssRate arrange.
void RestoreLevels() {
  for (uint8_t r = 0; r < 8; ++r) WriteWssRegister(r, Wss.savedLevels[r]);
}

// The codec calibrates after the mode change when autocalibration is on:
// the busy bit rises and falls again.
void WaitCalibration() {
  uint8_t v = 0;
  // The rise is awaited first, because a check for a clear bit alone would succeed before
  // calibration has begun. Both waits are bounded and their results ignored, so a missed rise
  // costs only time.
  WaitUntil(kCalibrationPolls, [&v] { return ReadWssRegister(kTestInit, v) && (v & kCalibrating); });
  WaitUntil(kCalibrationPolls, [&v] { return ReadWssRegister(kTestInit, v) && !(v & kCalibrating); });
}

bool EnterModeChange() {
  DisableInterrupts();
  SaveAndQuietLevels();
  // Set after the levels are quieted, so that those writes go out without the flag and the format
  // and interface writes that follow carry it.
  Wss.indexFlags = kModeChange;
  bool ready = WaitReady();
  if (ready) WritePortByte(Port(4), Wss.indexFlags);
  EnableInterrupts();
  return ready;
}

void LeaveModeChange() {
  DisableInterrupts();
  Wss.indexFlags = 0;
  if (WaitReady()) {
    // One index write does two jobs: it drops the mode-change flag and selects the register whose
    // autocalibration bit is read next.
    WritePortByte(Port(4), kInterface);
    if (ReadPortByte(Port(5)) & 0x08) WaitCalibration();
  }
  RestoreLevels();
  EnableInterrupts();
}

uint8_t IrqSelect(int irq) {
  switch (irq) {
    case 7: return 0x08;
    case 9: return 0x10;
    case 10: return 0x18;
    case 11: return 0x20;
    default: return 0;
  }
}

// Departs: only channels 0, 1 and 3 have a select code, as the low bits of a 16-bit channel would name another 8-bit channel.
uint8_t DmaSelect(int dma) {
  switch (dma) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 3;
    default: return 0;
  }
}

bool IsBoard(uint8_t id) { return (id & 0x3F) == kBoardId; }

// Departs: the real-mode vector of interrupt 1Fh goes back after each call, a choice left open.
uint16_t CallDriver(uint16_t function, uint16_t sub, uint16_t es = 0) {
  // Without a driver the result is 0 and nothing is called, so ConfigureWssBoard and
  // ReleaseWssToWindows may call this unconditionally.
  if (!Wss.driverEntry || !Wss.routine) return 0;
  uint32_t saved = host::get_rm_vector(0x1F);
  host::set_rm_vector(0x1F, uint32_t(Wss.routineSegment) << 16);
  std::memcpy(Wss.routine + kEntryAt, &Wss.driverEntry, 4);
  host::RealRegs r;
  r.eax = Wss.port;
  r.ebx = sub;
  r.edx = function;
  r.es = es;
  host::dpmi_real_int(0x1F, r);
  host::set_rm_vector(0x1F, saved);
  return uint16_t(r.eax);
}

bool PlaceRoutine() {
  if (Wss.routine) return true;
  uint16_t selector = 0;
  // Seven paragraphs are 112 bytes, enough for the 102 of the routine and its buffer.
  uint8_t* block = AllocDosMemory(7 * 16, &selector);
  if (!block) return false;
  std::memset(block, 0, kRoutineSize);
  std::memcpy(block, kRoutineCode, sizeof kRoutineCode);
  Wss.routine = block;
  Wss.routineSelector = selector;
  Wss.routineSegment = uint16_t(host::phys(block) >> 4);
  return true;
}

// Windows 3.10 or later in enhanced mode.
bool EnhancedWindows() {
  host::RealRegs r;
  r.eax = 0x1600;
  host::dpmi_real_int(0x2F, r);
  uint8_t major = uint8_t(r.eax), minor = uint8_t(r.eax >> 8);
  // The major version is in AL and the minor in AH, so 3.10 arrives as 0x0A03. AL values 0x00 and
  // 0x80 both mean no enhanced mode.
  if ((major & 0x7F) == 0) return false;
  return major > 3 || (major == 3 && minor >= 10);
}

uint32_t DriverEntry() {
  host::RealRegs r;
  r.eax = 0x1684;
  r.ebx = 0x045F;
  host::dpmi_real_int(0x2F, r);
  return uint32_t(r.es) << 16 | (r.edi & 0xFFFF);
}

}  // namespace

uint8_t WssRateCode(uint32_t rate) {
  for (const RateStep& s : kRates)
    if (rate <= s.upTo) return s.code;
  return 0x0B;
}

bool WriteWssRegister(uint8_t reg, uint8_t value) {
  if (!WaitReady()) return false;
  // Index and data writes form a pair; an interrupt handler that selected another register between
  // them would send the value astray.
  DisableInterrupts();
  WritePortByte(Port(4), uint8_t(reg | Wss.indexFlags));
  WritePortByte(Port(5), value);
  EnableInterrupts();
  return true;
}

bool ReadWssRegister(uint8_t reg, uint8_t& value) {
  // On failure value keeps what the caller put in it, which is why callers preset it.
  if (!WaitReady()) return false;
  DisableInterrupts();
  WritePortByte(Port(4), uint8_t(reg | Wss.indexFlags));
  value = ReadPortByte(Port(5));
  EnableInterrupts();
  return true;
}

// The format is remembered only once the codec took it: a busy codec leaves
// the outputs as they were and the next call tries again.
// Departs: a codec busy at the mode change is unmuted, its levels restored and the format tried again later, as it stayed muted and turned down for the rest of the run.
void SetWssRate() {
  // 22050 in 16-bit stereo gives 0x07 | 0x10 | 0x40 = 0x57.
  uint8_t format = uint8_t(WssRateCode(Wave.rate) | (Wave.playStereo ? 0x10 : 0) | (Config.out16 ? 0x40 : 0));
  if (format == Wss.format) return;
  Wss.pinControl |= kMute;
  WritePinControl();
  if (!EnterModeChange()) {
    Wss.indexFlags = 0;
    RestoreLevels();
    Wss.pinControl &= uint8_t(~kMute);
    WritePinControl();
    return;
  }
  WriteWssRegister(kFormat, format);
  if (Config.soundscape) ReadDelay(kSoundscapeSettle);
  WriteWssRegister(kInterface, 0x04);
  LeaveModeChange();
  if (Config.soundscape) ReadDelay(kSoundscapeSettle);
  Unmute();
  Wss.format = format;
}

void StartWssPlayback(uint32_t count) {
  uint32_t c = count;
  // The count is halved for stereo and again for 16-bit samples: 4095 becomes 2047, then 1023.
  if (Wave.playStereo) c /= 2;
  if (Config.out16) c /= 2;
  WriteWssRegister(kCountLow, uint8_t(c));
  WriteWssRegister(kCountHigh, uint8_t(c >> 8));
  // The order matters: playback stops, a pending interrupt is cleared, the interrupt is enabled
  // and only then does bit 0 of register 9 start the codec.
  StopWssPlayback();
  WritePortByte(Port(6), 0);
  WriteWssRegister(kPinControl, uint8_t(Wss.pinControl | kIrqEnable));
  WriteWssRegister(kInterface, 0x01);
}

void StopWssPlayback() {
  WriteWssRegister(kInterface, 0x04);
  WriteWssRegister(kPinControl, Wss.pinControl);
}

void AckWssInterrupt() { WritePortByte(Port(6), 0); }

bool ConfigureWssBoard() {
  Wss.port = Config.wssPort;
  // No format built by SetWssRate equals 0xFF, so its next call programs the codec.
  Wss.format = 0xFF;
  CallDriver(2, 1);
  CallDriver(2, 2);
  uint8_t irq = IrqSelect(Config.irq), dma = DmaSelect(Config.dma);
  // The board is set only when Windows does not hold it, its identification matches and both lines
  // have a code; IRQ 7 with DMA 1 writes 0x0A.
  if (!(Wss.boardFlags & kHeldByWindows) && IsBoard(ReadPortByte(Port(3))) && irq && dma)
    WritePortByte(Port(0), uint8_t(irq | dma));
  const bool answered = WriteWssRegister(6, 0);
  // The write comes before the test of answered, so register 7 is written even when register 6
  // failed.
  return WriteWssRegister(7, 0) && answered;
}

void ReleaseWssToWindows() {
  CallDriver(3, 1);
  CallDriver(3, 2);
}

uint8_t ProbeWssIrqs(uint16_t port) {
  // Port() works from Wss.port, so the probed address is lent to it and the old one put back at
  // the end.
  uint16_t saved = Wss.port;
  Wss.port = port;
  uint8_t mask = 0;
  uint8_t id = ReadPortByte(Port(3));
  if (!(Wss.boardFlags & kHeldByWindows) && IsBoard(id)) {
    struct Probe {
      uint8_t select, bit;
      bool high;  // IRQ 10 and 11
    };
    // Each select is the IrqSelect code plus 0x40, so the mask bits 1, 2, 4 and 8 stand for IRQ 7,
    // 9, 10 and 11. Bit 7 of the identification rules out the upper two.
    constexpr Probe kProbes[] = {{0x58, 4, true}, {0x60, 8, true}, {0x48, 1, false}, {0x50, 2, false}};
    for (const Probe& p : kProbes) {
      if (p.high && (id & 0x80)) continue;
      WritePortByte(Port(0), p.select);
      if (ReadPortByte(Port(3)) & 0x40) mask |= p.bit;
    }
  }
  Wss.port = saved;
  return mask;
}

int GetWssFromWindows(uint16_t* port, uint8_t* dma, uint8_t* irq) {
  if (!PlaceRoutine() || !EnhancedWindows()) return 0;
  Wss.driverEntry = DriverEntry();
  if (!Wss.driverEntry || CallDriver(0, 0) == kDriverRefused) return 0;
  uint32_t magic = kSettingsMagic;
  std::memcpy(Wss.routine + kSettingsAt, &magic, 4);
  // ES:BX points the driver at the buffer inside the routine's block; the port, interrupt and DMA
  // channel are then read from offsets 0x10, 0x12 and 0x13.
  CallDriver(1, uint16_t(kSettingsAt), Wss.routineSegment);
  Wss.boardFlags |= kHeldByWindows;
  uint16_t p = 0;
  std::memcpy(&p, Wss.routine + 0x10, 2);
  *port = p;
  *irq = Wss.routine[0x12];
  *dma = Wss.routine[0x13];
  return 1;
}

void FreeWssRoutine() {
  if (Wss.routine) FreeDosMemory(Wss.routineSelector);
  Wss.routine = nullptr;
  // Clearing the entry turns later driver calls into no-ops, so ReleaseWssToWindows has to run
  // before this.
  Wss.driverEntry = 0;
}

void SetWssLevel(int channel, int level) {
  // The registers take attenuation, so the level is inverted: 127 gives 1 and shifts down to 0,
  // while 0 gives 255, which becomes 31 for channel 4 and 63 for channel 1. Other channels are
  // ignored.
  int inverse = 255 - 2 * level;
  if (channel == 4) {
    WriteWssRegister(2, uint8_t(inverse >> 3));
    WriteWssRegister(3, uint8_t(inverse >> 3));
  } else if (channel == 1) {
    WriteWssRegister(6, uint8_t(inverse >> 2));
    WriteWssRegister(7, uint8_t(inverse >> 2));
  }
}
