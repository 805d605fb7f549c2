#include "audio/core/interrupttime.h"

#include <cstring>
#include <vector>

#include "audio/audio.h"
#include "audio/cards/awe32/awe_midi.h"
#include "audio/cards/awe32/emu8000.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/start.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/config.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "audio/music/fmsynth.h"
#include "audio/music/midi.h"
#include "audio/music/sequencer.h"
#include "host/host.h"

uint32_t HostTimerCount = 0;
MusicTimerState MusicTimer;

namespace {

struct Region {
  const void* start;
  uint32_t size;
};

// The data each list keeps in memory for interrupt time.
// Departs: the lists lock data alone, no code and no private stacks, as the code lies in the host's memory, which does not page, and the host delivers interrupts on the program's own stack.
std::vector<Region> Regions(LockList list) {
  switch (list) {
    case LockList::Music:
      return {{&MusicTimer, sizeof MusicTimer}, {&HostTimerCount, sizeof HostTimerCount},
              {Songs, sizeof Songs},           {Channels, sizeof Channels},
              {FmVoices, sizeof FmVoices}};
    case LockList::Mpu401: return {{&MessageDriven, sizeof MessageDriven}};
    case LockList::Awe32:
      return {{&AwePort, sizeof AwePort}, {AweVoices, sizeof AweVoices}, {AweChannels, sizeof AweChannels}};
    case LockList::Gus:
      return {{&Gus, sizeof Gus},
              {&GusIrq, sizeof GusIrq},
              {&GusUploadNow, sizeof GusUploadNow},
              {&GusStreams, sizeof GusStreams},
              {&GusMidi, sizeof GusMidi}};
    case LockList::Wave: {
      std::vector<Region> r;
      if (Wave.dds) r.push_back({Wave.dds, kDdsSize});
      if (Wave.stub) r.push_back({Wave.stub, kStubSize});
      r.push_back({&Wave, sizeof Wave});
      r.push_back({&Mix, sizeof Mix});
      r.push_back({Voices, sizeof Voices});
      r.push_back({&Config, sizeof Config});
      return r;
    }
  }
  return {};
}

std::vector<Region> g_locked[5];  // what each list holds locked

void Unlock(std::vector<Region>& locked) {
  for (const Region& r : locked) UnlockMemory(r.start, r.size);
  locked.clear();
}

}  // namespace

int LockMemory(const void* address, uint32_t size) {
  return host::dpmi_lock(reinterpret_cast<uintptr_t>(address), size) == 0 ? 1 : 0;
}

int UnlockMemory(const void* address, uint32_t size) {
  return host::dpmi_unlock(reinterpret_cast<uintptr_t>(address), size) == 0 ? 1 : 0;
}

uint8_t* AllocDosMemory(uint32_t size, uint16_t* selector) {
  uint32_t paragraphs = (size + 15) / 16;
  uint16_t segment = 0, sel = 0;
  if (paragraphs == 0 || paragraphs > 0xFFFF || host::dpmi_dos_alloc(uint16_t(paragraphs), segment, sel) != 0)
    return nullptr;
  if (selector) *selector = sel;
  return host::dos_ptr(segment);
}

void FreeDosMemory(uint16_t selector) { host::dpmi_dos_free(selector); }

uint8_t* AllocRelayCode(uint16_t* selector) {
  uint8_t* code = AllocDosMemory(sizeof kRelayCode, selector);
  if (code) std::memcpy(code, kRelayCode, sizeof kRelayCode);
  return code;
}

void HookInterruptRelay(InterruptRelay& relay, uint8_t vector, const uint8_t* code, host::Isr handler) {
  relay.savedInt1F = host::get_pm_vector(0x1F);
  host::set_pm_vector(0x1F, handler);
  relay.savedRealVector = host::get_rm_vector(vector);
  if (code) host::set_rm_vector(vector, uint32_t(host::phys(code) >> 4) << 16);
}

void UnhookInterruptRelay(const InterruptRelay& relay, uint8_t vector) {
  host::set_pm_vector(0x1F, relay.savedInt1F);
  host::set_rm_vector(vector, relay.savedRealVector);
}

namespace {

constexpr uint16_t kMaskPorts[2] = {0x21, 0xA1};

int Controller(uint8_t line) { return line >= 8 ? 1 : 0; }
uint8_t LineBit(uint8_t line) { return uint8_t(1u << (line & 7)); }

}  // namespace

void HookCardInterrupt(CardInterrupt& irq, uint8_t line, host::Isr handler, const uint8_t* relayCode,
                       MaskRestore restore) {
  irq.line = line;
  irq.vector = uint8_t(line < 8 ? line + 8 : line + 0x68);
  irq.restore = restore;
  irq.savedVector = host::get_pm_vector(irq.vector);
  host::set_pm_vector(irq.vector, handler);
  if (line >= 8) HookInterruptRelay(irq.relay, irq.vector, relayCode, handler);
  DisableInterrupts();
  if (restore == MaskRestore::BothAsFound)
    for (int c = 0; c < 2; ++c) irq.savedMask[c] = host::inp(kMaskPorts[c]);
  const uint16_t port = kMaskPorts[Controller(line)];
  const uint8_t mask = host::inp(port);
  irq.savedMask[Controller(line)] = mask;
  host::outp(port, uint8_t(mask & ~LineBit(line)));
  EnableInterrupts();
  irq.hooked = true;
}

void UnhookCardInterrupt(CardInterrupt& irq) {
  if (!irq.hooked) return;
  const uint16_t port = kMaskPorts[Controller(irq.line)];
  const uint8_t bit = LineBit(irq.line);
  DisableInterrupts();
  switch (irq.restore) {
    case MaskRestore::Masked:
      if (irq.line != 2) host::outp(port, uint8_t(host::inp(port) | bit));
      break;
    case MaskRestore::AsFound:
      host::outp(port, uint8_t((host::inp(port) & ~bit) | (irq.savedMask[Controller(irq.line)] & bit)));
      break;
    case MaskRestore::BothAsFound:
      host::outp(port, uint8_t(host::inp(port) | bit));
      for (int c = 0; c < 2; ++c) host::outp(kMaskPorts[c], uint8_t(host::inp(kMaskPorts[c]) & irq.savedMask[c]));
      break;
  }
  host::set_pm_vector(irq.vector, irq.savedVector);
  if (irq.line >= 8) UnhookInterruptRelay(irq.relay, irq.vector);
  EnableInterrupts();
  irq.hooked = false;
}

void EnableInterrupts() { host::sti(); }
void DisableInterrupts() { host::cli(); }

uint16_t DetectWindows() {
  host::RealRegs r;
  r.eax = 0x1600;
  host::dpmi_real_int(0x2F, r);
  return uint16_t(r.eax);
}

namespace {
// The host sets no stack limit to ask for: the free stack is taken as the
// DOS extender's usual 64 KB.
constexpr uint32_t kFreeStack = 64 * 1024, kBelowStack = 256;
Region g_lockedStack = {nullptr, 0};
}  // namespace

uintptr_t SoundCodeEnd() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

void LockProgramStack() {
  // Departs: the free stack is taken as 64 KB, which the host cannot report, and a second start replaces the lock instead of leaking one.
  UnlockProgramStack();
  uint32_t size = kFreeStack + kBelowStack;
  const void* start = reinterpret_cast<const void*>(SoundCodeEnd() - size);
  if (LockMemory(start, size)) g_lockedStack = {start, size};
}

void UnlockProgramStack() {
  if (!g_lockedStack.start) return;
  UnlockMemory(g_lockedStack.start, g_lockedStack.size);
  g_lockedStack = {nullptr, 0};
}

void SoundRegions(SoundRegion regions[3]) {
  // Departs: the code's region is the end marker alone, as the code lies in the host's memory, which does not page.
  regions[0] = {reinterpret_cast<const void*>(&SoundCodeEnd), 0};
  regions[1] = {Voices, sizeof Voices};
  regions[2] = {&Config, sizeof Config};
}

int LockRegions(LockList list) {
  std::vector<Region>& locked = g_locked[int(list)];
  Unlock(locked);
  for (const Region& r : Regions(list)) {
    if (!LockMemory(r.start, r.size)) {
      Unlock(locked);
      return 0;
    }
    locked.push_back(r);
  }
  return 1;
}

void UnlockRegions(LockList list) { Unlock(g_locked[int(list)]); }

int LockWaveRegions() { return LockRegions(LockList::Wave); }
void UnlockWaveRegions() { UnlockRegions(LockList::Wave); }

// ------------------------------------------------------------- music timer

namespace {

host::Isr g_savedInt8 = nullptr;

void ProgramPit(uint16_t divisor) {
  host::outp(0x43, 0x36);
  host::outp(0x40, uint8_t(divisor));
  host::outp(0x40, uint8_t(divisor >> 8));
}

// Departs: the sequencer runs on the stack the host's interrupt came on, as the host has no other to switch to.
void RunSequencer() {
  if (++MusicTimer.nesting == 1) SequencerTick();
  --MusicTimer.nesting;
}

// The library's own timer interrupt, at the song's tempo; the BIOS handler
// still runs once per 65536 clocks.
void MusicInt8() {
  ++MusicTimer.globalTicks;
  uint16_t divisor = MusicTimer.tempoDivisor;
  CountPitClocks(divisor);
  uint16_t before = MusicTimer.biosCountdown;
  MusicTimer.biosCountdown = uint16_t(before - divisor);
  if (divisor > before) {
    if (g_savedInt8) g_savedInt8();
  } else {
    host::outp(0x20, 0x60);
  }
  EnableInterrupts();
  if (SongsPlaying) RunSequencer();
}

bool UsesMpu() { return Config.mpu401; }
bool UsesAwe() { return Config.aweSelector != 0; }

void UnlockMusicLists() {
  UnlockRegions(LockList::Music);
  if (UsesMpu()) UnlockRegions(LockList::Mpu401);
  if (UsesAwe()) UnlockRegions(LockList::Awe32);
}

}  // namespace

void CountPitClocks(uint32_t clocks) {
  MusicTimer.pitClocks[0] += clocks;
  MusicTimer.pitClocks[1] += clocks;
}

int StartMusicTimer() {
  DisableInterrupts();
  if (MusicTimer.started) {
    EnableInterrupts();
    return 1;
  }
  bool ok = LockRegions(LockList::Music) && (!UsesMpu() || LockRegions(LockList::Mpu401)) &&
            (!UsesAwe() || LockRegions(LockList::Awe32));
  if (!ok) {
    UnlockMusicLists();
    EnableInterrupts();
    return 0;
  }
  MusicTimer.accumulator = 0;
  if (HostTimerCount == 0) {
    g_savedInt8 = host::get_pm_vector(8);
    host::set_pm_vector(8, MusicInt8);
    MusicTimer.ownHandler = true;
    ProgramPit(MusicTimer.tempoDivisor);
  }
  MusicTimer.started = 1;
  EnableInterrupts();
  return 1;
}

void SetTempoDivisor(uint16_t divisor) {
  MusicTimer.tempoDivisor = divisor;
  if (MusicTimer.started && MusicTimer.ownHandler) ProgramPit(divisor);
}

void StopMusicTimer() {
  DisableInterrupts();
  if (MusicTimer.started) {
    if (MusicTimer.ownHandler) {
      host::set_pm_vector(8, g_savedInt8);
      ProgramPit(0xFFFF);
      g_savedInt8 = nullptr;
      MusicTimer.ownHandler = false;
    }
    UnlockMusicLists();
    MusicTimer.started = 0;
  }
  EnableInterrupts();
}

void MusicTimerTick() {
  CountPitClocks(HostTimerCount);
  if (!MusicTimer.started) return;
  // Departs: a divisor of 0 counts as 1, as it would never let the loop end inside the interrupt.
  uint32_t divisor = MusicTimer.tempoDivisor ? MusicTimer.tempoDivisor : 1;
  bool ticked = false;
  DisableInterrupts();
  MusicTimer.accumulator += HostTimerCount;
  while (MusicTimer.accumulator >= divisor) {
    ++MusicTimer.globalTicks;
    MusicTimer.accumulator -= divisor;
    ticked = true;
  }
  EnableInterrupts();  // the flag nests: the caller's state comes back, off inside the timer
  if (ticked) RunSequencer();
}
