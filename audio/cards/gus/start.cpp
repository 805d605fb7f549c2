// The board's start and stop: the configuration texts, detection, the port
// map, the IRQ and DMA latches, the interrupt handler with its real-mode
// relay for the high IRQs, the GF1 reset, the mixer-control bits, locking,
// and the register access every other unit of the driver goes through.
#include "audio/cards/gus/start.h"

#include <cstring>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/boundedwait.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"

// The driver's shared state. GusPort adds its offsets to Gus.res.port, so no register can be
// reached before OpenGus has stored the resources. Gus.mix mirrors the mixer port: a bit is
// changed here and the whole byte written out.
GusState Gus;
UltramidSwitches GusSwitches;

namespace {

// Offsets from the base port; with base 220h, kDataHigh is port 325h.
constexpr int kMixer = 0x00, kStatus = 0x06, kTimerControl = 0x08, kDetect = 0x0A, kLatch = 0x0B,
              kRegisterControl = 0x0F, kVoiceSelect = 0x102, kRegisterSelect = 0x103, kDataLow = 0x104,
              kDataHigh = 0x105, kDram = 0x107;
// The two Off bits work inverted, as setting one silences its line; kMixMic switches on when set.
constexpr uint8_t kMixLineInOff = 1, kMixLineOutOff = 2, kMixMic = 4, kMixLatches = 8, kMixIrqSelect = 0x40;
// ResetGf1 clamps this to 24, so the board runs 24 voices at 25725 Hz.
constexpr int kRequestedVoices = 28;
// Departs: the wait for a voice's ramp to stop is bounded, as a board that never reports it would hang the close.
constexpr int kRampPolls = 100000;  // reads of the volume control before a voice is stopped anyway

constexpr uint32_t kRates[11] = {44100, 41160, 38587, 36317, 34300, 32494, 30870, 29400, 28063, 26843, 25725};

// The vectors follow from the IRQs as for every card (0Ah for IRQ 2 up to 77h for 15).
struct IrqEntry {
  uint8_t irq, latch;
};
constexpr IrqEntry kIrqTable[7] = {{2, 1}, {3, 3}, {5, 2}, {7, 4}, {11, 5}, {12, 6}, {15, 7}};
// Indexed by DMA channel; 0 means the channel has no latch code, as for 0, 2 and 4.
constexpr uint8_t kDmaLatch[8] = {0, 1, 0, 2, 0, 3, 4, 5};

const IrqEntry* FindIrq(uint8_t irq) {
  for (const IrqEntry& e : kIrqTable)
    if (e.irq == irq) return &e;
  return nullptr;
}
uint8_t DmaLatchCode(uint8_t channel) { return channel < 8 ? kDmaLatch[channel] : 0; }
bool HighIrq(uint8_t irq) { return irq >= 8; }

void WriteMix() { host::outp(GusPort(kMixer), Gus.mix); }

// Two complementary patterns must both read back, so a port that returns one fixed value cannot
// pass for a board.
bool Detect() {
  host::outp(GusPort(kTimerControl), 0xAA);
  if (host::inp(GusPort(kDetect)) != 0xAA) return false;
  host::outp(GusPort(kTimerControl), 0x55);
  return host::inp(GusPort(kDetect)) == 0x55;
}

// The relay code stays locked while the handler is installed.
void InstallHandler() {
  // Only IRQs 8 and up get a relay, and one that is still allocated is used again.
  if (HighIrq(Gus.res.gf1Irq) && !Gus.relay) {
    Gus.relay = AllocRelayCode(&Gus.relaySelector);
    if (Gus.relay) LockMemory(Gus.relay, sizeof kRelayCode);
  }
  HookCardInterrupt(Gus.interrupt, Gus.res.gf1Irq, GusBoardInterrupt, Gus.relay, MaskRestore::Masked);
}

void RemoveHandler() {
  // Unhooked first, because an interrupt could otherwise still enter relay code that is already
  // unlocked or freed. Without a relay the rest is skipped, so a second call does no harm to the
  // memory.
  UnhookCardInterrupt(Gus.interrupt);
  if (!Gus.relay) return;
  UnlockMemory(Gus.relay, sizeof kRelayCode);
  FreeDosMemory(Gus.relaySelector);
  Gus.relay = nullptr;
}

void ProgramLatches() {
  const GusResources& r = Gus.res;
  // FindIrq returns null for an IRQ outside the table; OpenGus has turned those away before it
  // comes here.
  Gus.irqLatch = FindIrq(r.gf1Irq)->latch;
  Gus.dmaLatch = DmaLatchCode(r.playDma);
  // Playback sits in the low three bits and recording in the next three, with 40h standing for a
  // shared channel. Play 1 and record 5 give 1 | 3 << 3 = 19h; play 1 and record 1 give 41h.
  Gus.dmaLatch |= r.recordDma == r.playDma ? 0x40 : uint8_t(DmaLatchCode(r.recordDma) << 3);
  uint8_t mix = Gus.mix;
  auto out = [](int offset, uint8_t v) { host::outp(GusPort(offset), v); };
  // Both latches share one port, and kMixIrqSelect in the mixer decides which of them takes the
  // byte: clear for DMA, set for IRQ. The sequence must not be interrupted, as a mixer write in
  // between would send a code to the wrong latch.
  DisableInterrupts();
  out(kRegisterControl, 5);
  out(kMixer, mix);
  out(kLatch, 0);
  out(kRegisterControl, 0);
  out(kMixer, mix);
  out(kLatch, uint8_t(Gus.dmaLatch | 0x80));
  out(kMixer, uint8_t(mix | kMixIrqSelect));
  out(kLatch, Gus.irqLatch);
  out(kMixer, mix);
  out(kLatch, Gus.dmaLatch);
  out(kMixer, uint8_t(mix | kMixIrqSelect));
  out(kLatch, Gus.irqLatch);
  out(kRegisterControl, 0);
  // The latch bit joins the mirror only once both codes are in, and later mixer writes then keep
  // it set.
  Gus.mix |= kMixLatches;
  WriteMix();
  out(kRegisterControl, 0);
  EnableInterrupts();
}

void ClearInterruptSources() {
  WriteGus8(0x41, 0);
  WriteGus8(0x45, 0);
  WriteGus8(0x49, 0);
  // The reads are made for their effect, as reading these registers acknowledges what is pending.
  // 8Fh reports one voice at a time, hence 32 reads for 32 voices.
  host::inp(GusPort(kStatus));
  ReadGus8(0x41);
  ReadGus8(0x49);
  host::outp(GusPort(kRegisterSelect), 0x8F);
  for (int i = 0; i < 32; ++i) host::inp(GusPort(kDataHigh));
}

void SetActiveVoices(int n) {
  Gus.activeVoices = uint16_t(n);
  // The register takes the count less one with the top two bits set: 24 voices give 17h | C0h =
  // D7h.
  WriteGus8(0x0E, uint8_t((n - 1) | 0xC0));
}

void ResetVoice(int v) {
  SelectGusVoice(v);
  // Voice and ramp are stopped before their addresses and volume are rewritten, so neither runs on
  // with half-changed values.
  WriteGus8(0x00, 3);
  WriteGus8(0x0D, 3);
  GusDelay();
  WriteGus8(0x00, 3);
  WriteGus8(0x0D, 3);
  WriteGus16(0x02, 0);
  WriteGus16(0x03, 0);
  WriteGus16(0x04, 0);
  WriteGus16(0x05, 0);
  WriteGus8(0x06, 0x3F);
  WriteGus8(0x07, 5);
  WriteGus8(0x08, 0xFB);
  WriteGus16(0x09, 0x0500);
  WriteGus16(0x0A, 0);
  WriteGus16(0x0B, 0x6000);
}

void SilenceAllVoices() {
  EnterGusCritical();
  // The first pass only starts the ramps and the second waits for them, so the voices fade
  // together instead of one after another.
  for (int v = 0; v < Gus.activeVoices; ++v) {
    SelectGusVoice(v);
    WriteGusTwice(0x0D, 3);
    // A voice at or below the ramp's lower end, 5, needs no fade; its ramp stays stopped and the
    // wait below ends at once.
    if ((ReadGus16(0x89) >> 8) > 5) {
      WriteGus8(0x07, 5);
      WriteGus8(0x06, 1);
      WriteGus8(0x0D, 0x40);
    }
  }
  for (int v = 0; v < Gus.activeVoices; ++v) {
    SelectGusVoice(v);
    WaitRampStopped();
    WriteGusTwice(0x00, 3);
  }
  LeaveGusCritical();
}

// The board after a failed open: no handler, IRQ masked, not open.
int FailOpen(int code) {
  DisableInterrupts();
  RemoveHandler();
  // openCount needs no correction, since OpenGus raises it only after the modules have started.
  Gus.flags = 0;
  EnableInterrupts();
  return code;
}

int InitModules() {
  InitGusVoiceAllocator();
  if (int e = InitGusUploadDma()) return e;
  if (int e = InitGusMemory()) return e;
  if (int e = InitGusStreams()) return e;
  return InitGusMidi();
}

// A number of the given base, then one comma and blanks; 0 without digits.
uint32_t ReadNumber(const std::string& t, size_t& i, int base, uint32_t limit) {
  // Departs: a number stops growing at the largest its field holds (FFFFh for the port, FFh for a channel or IRQ), as a longer run of digits would wrap into a valid one.
  uint32_t n = ReadDigits(t, i, base, limit);
  // The index is left at the next field, so successive calls walk through the text.
  if (i < t.size() && t[i] == ',') ++i;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  return n;
}

bool SwitchEnd(char c) { return c == '-' || c == '/'; }

std::string SwitchValue(const std::string& t, size_t i, size_t end) {
  while (i < end && (t[i] == ' ' || t[i] == '\t')) ++i;
  size_t j = i;
  while (j < end && t[j] != ' ' && t[j] != '\t') ++j;
  return t.substr(i, j - i);
}

// Judged by the memory still free, so StartGusMidi asks before effect blocks or patches take any.
// Exactly 512 KB free gives class 1, one byte more class 2.
int MemoryClass() {
  uint32_t free = GusMemFreeTotal();
  if (free <= 0x40000) return 0;
  if (free <= 0x80000) return 1;
  return free <= 0xC0000 ? 2 : 3;
}

}  // namespace

// ------------------------------------------------------------ registers

uint16_t GusPort(int offset) { return uint16_t(Gus.res.port + offset); }
void SelectGusVoice(int voice) { host::outp(GusPort(kVoiceSelect), uint8_t(voice)); }

void WriteGus8(uint8_t reg, uint8_t value) {
  host::outp(GusPort(kRegisterSelect), reg);
  host::outp(GusPort(kDataHigh), value);
}

void WriteGus16(uint8_t reg, uint16_t value) {
  host::outp(GusPort(kRegisterSelect), reg);
  host::outpw(GusPort(kDataLow), value);
}

uint8_t ReadGus8(uint8_t reg) {
  host::outp(GusPort(kRegisterSelect), reg);
  return host::inp(GusPort(kDataHigh));
}

uint16_t ReadGus16(uint8_t reg) {
  host::outp(GusPort(kRegisterSelect), reg);
  return host::inpw(GusPort(kDataLow));
}

void WaitRampStopped() {
  WaitUntil(kRampPolls, [] { return (ReadGus8(0x8D) & 3) != 0; });
}

// The time comes from the port reads themselves; their values are dropped.
void GusDelay() {
  for (int i = 0; i < 10; ++i) host::inp(GusPort(kDram));
}

void WriteGusTwice(uint8_t reg, uint8_t value) {
  WriteGus8(reg, value);
  GusDelay();
  WriteGus8(reg, value);
}

// Acts on the voice selected last. With register 02h, image 00041234h puts 0004h into 02h and
// 1234h into 03h.
void WriteGusAddress(uint8_t highReg, uint32_t image) {
  WriteGus16(highReg, uint16_t(image >> 16));
  WriteGus16(uint8_t(highReg + 1), uint16_t(image));
}

uint32_t GusOutputRate(int voices) {
  // The clamp keeps the index inside the table: 20 voices read kRates[6], 30870 Hz.
  if (voices < 14) voices = 14;
  if (voices > 24) voices = 24;
  return kRates[voices - 14];
}
uint32_t GusOutputRate() { return GusOutputRate(Gus.activeVoices); }

void ResetGf1(int n) {
  if (n < 14) n = 14;
  if (n > 24) n = 24;
  DisableInterrupts();
  // All 32 voices are made active so that the reset reaches them all; the wanted count is set
  // afterwards.
  Gus.activeVoices = 32;
  WriteGus8(0x4C, 0);
  GusDelay();
  GusDelay();
  WriteGus8(0x4C, 1);
  GusDelay();
  GusDelay();
  WriteGus8(0x0E, (32 - 1) | 0xC0);
  ClearInterruptSources();
  for (int v = 0; v < 32; ++v) ResetVoice(v);
  ClearInterruptSources();
  SetActiveVoices(n);
  ClearInterruptSources();
  // Bits 1 and 2 turn on the output and the GF1's interrupts, left until last so that nothing
  // pending from the reset gets through.
  WriteGus8(0x4C, 7);
  GusDelay();
  GusDelay();
  EnableInterrupts();
}

// ------------------------------------------------------------ configuration

bool ParseUltrasnd(const std::string& text, GusResources& res) {
  // "220,1,5,11,7" gives port 220h, play DMA 1, record DMA 5, GF1 IRQ 11 and MIDI IRQ 7. A zero
  // counts as a missing value, so DMA channel 0 is refused too.
  size_t i = 0;
  res.port = uint16_t(ReadNumber(text, i, 16, 0xFFFF));
  res.playDma = uint8_t(ReadNumber(text, i, 10, 0xFF));
  res.recordDma = uint8_t(ReadNumber(text, i, 10, 0xFF));
  res.gf1Irq = uint8_t(ReadNumber(text, i, 10, 0xFF));
  res.midiIrq = uint8_t(ReadNumber(text, i, 10, 0xFF));
  return res.port && res.playDma && res.recordDma && res.gf1Irq && res.midiIrq;
}

void ApplyUltramid(const std::string& t, UltramidSwitches& sw) {
  for (size_t i = 0; i < t.size(); ++i) {
    // A switch runs to the next '-' or '/', wherever that stands, so a value cannot contain
    // either. "-m 100 /c" sets master to 100 and turns preload on.
    if (!SwitchEnd(t[i]) || i + 1 >= t.size()) continue;
    size_t end = i + 1;
    while (end < t.size() && !SwitchEnd(t[end])) ++end;
    char letter = char(t[i + 1] | 0x20);
    if (t.compare(i + 1, 2, "16") == 0) {
      sw.keep16 = true;
    } else if (letter == 'm') {
      size_t j = i + 2;
      while (j < end && (t[j] == ' ' || t[j] == '\t')) ++j;
      sw.master = int(ReadDigits(std::string_view(t).substr(0, end), j, 10, 100000));
    } else if (letter == 'c') {
      sw.preload = true;
    } else if (letter == 'l') {
      sw.lineIn = true;
    } else if (letter == 'd' || letter == 'n') {
      std::string v = SwitchValue(t, i + 2, end);
      // An empty or overlong value leaves the earlier setting in place; 12 characters just hold an
      // 8.3 file name.
      size_t limit = letter == 'd' ? 79 : 12;
      if (!v.empty() && v.size() <= limit) (letter == 'd' ? sw.dir : sw.iniName) = v;
    }
    i = end - 1;
  }
}

// ------------------------------------------------------------ open and close

int OpenGus(const GusResources& res) {
  if (Gus.flags & kGusOpen) {
    // A further open only counts; its resources are ignored and those of the first stay in force.
    ++Gus.openCount;
    return 0;
  }
  // Departs: the base port's range is checked before the detection writes to it, as a port from the settings text would have other devices' ports written.
  if (res.port < 0x210 || res.port > 0x260) return kGusBadPort;
  Gus.res = res;
  Gus.flags = 0;
  DisableInterrupts();
  if (!Detect()) {
    EnableInterrupts();
    return kGusNoBoard;
  }
  // Both lines start silenced, and line out is opened only after the modules are up, so the reset
  // is not heard there.
  Gus.mix = kMixLineInOff | kMixLineOutOff;
  WriteMix();
  ResetGusInterruptService();
  // Checked before anything is hooked, so this exit has no handler to remove.
  if (!FindIrq(res.gf1Irq) || !FindIrq(res.midiIrq)) {
    EnableInterrupts();
    return kGusBadIrq;
  }
  // The handler stands before ProgramLatches connects the board to its IRQ line.
  InstallHandler();
  ResetGf1(res.voices);
  ProgramLatches();
  Gus.flags |= kGusOpen;
  EnableInterrupts();
  if (int e = InitModules()) return FailOpen(e);
  Gus.mix &= uint8_t(~kMixLineOutOff);
  WriteMix();
  ++Gus.openCount;
  return 0;
}

int CloseGus() {
  // Done before the flag and the count are looked at, so the table is freed even when the board is
  // not open.
  FreeGusPatchTable();
  if (!(Gus.flags & kGusOpen)) return kGusNotOpen;
  // After two opens the first close ends here and the board plays on.
  if (--Gus.openCount > 0) return 0;
  DisableInterrupts();
  SilenceAllVoices();
  ClearInterruptSources();
  RemoveHandler();
  EnableInterrupts();
  Gus.flags &= uint16_t(~kGusOpen);
  return 0;
}

int StartGusMidi(const std::string& ultrasnd, const std::string& ultradir) {
  GusResources res;
  if (!ParseUltrasnd(ultrasnd, res)) return kGusNoConfig;
  res.voices = kRequestedVoices;
  if (int e = OpenGus(res)) return e;
  GusSetMasterVolume(GusSwitches.master);
  int cls = MemoryClass();
  // An error from here on leaves the board open; OpenGusFromConfig closes it.
  if (int e = ReadUltramidIni(GusSwitches.iniName, cls, ultradir)) return e;
  // Departs: the effects' blocks are taken before the preload, which filled the board and left the effects none.
  if (Config.gravisWave) TakeGusWaveBlocks();
  if (GusSwitches.preload) PreloadGusPatches();
  return 0;
}

int OpenGusFromConfig() {
  if (Gus.started) return 1;
  // TakeGusWaveBlocks fills only zero entries, so addresses from an earlier start would otherwise
  // be taken for valid blocks.
  for (uint32_t& block : Gus.waveBlocks) block = 0;
  GusSwitches = UltramidSwitches{};
  ApplyUltramid(Config.ultraMid, GusSwitches);
  if (StartGusMidi(Config.ultraSnd, Config.ultraDir) != 0) {
    CloseGus();
    return 0;
  }
  if (GusSwitches.lineIn) GusLineIn(true);
  Gus.started = true;
  return 1;
}

void TakeGusWaveBlocks() {
  for (uint32_t& block : Gus.waveBlocks)
    if (!block) block = GusMemAlloc(1024);
}

int StartGusWave() {
  if (!LockGusRegions()) return 0;
  TakeGusWaveBlocks();
  // One block is enough to start; ClaimChannel passes over channels without one.
  return Gus.waveBlocks[0] != 0;
}

void StopGus() {
  // The board is closed before the blocks are freed, as its voices may still be playing from them.
  CloseGus();
  for (uint32_t& block : Gus.waveBlocks) {
    if (block) GusMemFree(block);
    block = 0;
  }
  SetGusStreamBuffers(nullptr);
  UnlockGusRegions();
  Gus.started = false;
}

// ------------------------------------------------------------ mixer control

namespace {
void SetMixBit(uint8_t bit, bool set) {
  Gus.mix = set ? uint8_t(Gus.mix | bit) : uint8_t(Gus.mix & ~bit);
  WriteMix();
}
}  // namespace

// Passed inverted, because the bit turns the line off.
void GusLineIn(bool on) { SetMixBit(kMixLineInOff, !on); }
void GusLineOut(bool on) { SetMixBit(kMixLineOutOff, !on); }
void GusMicrophone(bool on) { SetMixBit(kMixMic, on); }

// ------------------------------------------------------------ locking

int LockGusRegions() { return LockWaveRegions() && LockRegions(LockList::Gus); }

// StopGus calls this whether or not StartGusWave has run.
void UnlockGusRegions() {
  UnlockWaveRegions();
  UnlockRegions(LockList::Gus);
}
