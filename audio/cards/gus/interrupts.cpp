// The board's interrupt work: the handler and the service that decodes the
// GF1's sources into chains of two callbacks, the critical section that
// defers that work while foreground code talks to the GF1, the GF1 timers,
// and the allocator that shares the active voices.
#include "audio/cards/gus/interrupts.h"

#include "audio/cards/gus/start.h"
#include "audio/core/interrupttime.h"

GusIrqState GusIrq;

namespace {

uint32_t g_sampleSeen = 0, g_rampSeen = 0;
// Departs: at most 1024 status and 1024 source reads a run of the service, as a board that never reports "no more" would hang it.
constexpr int kMaxSourceReads = 1024;

int CallChain(GusHandler (&chain)[2], int argument) {
  for (GusHandler h : chain)
    if (h && h(argument)) return 1;
  return 0;
}

int AddHandler(GusHandler (&chain)[2], GusHandler h) {
  if (!h || !chain[0]) {
    chain[0] = h;
    return 0;
  }
  if (!chain[1]) {
    chain[1] = h;
    return 0;
  }
  return kGusNoSlot;
}

void Dma() {
  uint8_t play = ReadGus8(0x41);
  if ((play & 0x40) || (Gus.flags & kGusForceDma)) {
    Gus.flags &= uint16_t(~kGusForceDma);
    CallChain(GusIrq.dma, 1);
  }
  if (ReadGus8(0x49) & 0x40) CallChain(GusIrq.dma, 0);
}

void Timer(int t, uint8_t bit) {
  WriteGus8(0x45, uint8_t(GusIrq.timerControl & ~bit));
  WriteGus8(0x45, GusIrq.timerControl);
  GusHandler h = GusIrq.timer[t];
  if (h && h(0)) GusIrq.timer[t] = nullptr;
}

uint8_t ReadSource() {
  DisableInterrupts();
  uint8_t v = ReadGus8(0x8F);
  EnableInterrupts();
  return v;
}

// One report per voice and kind in a run; a repeated report clears the mark.
void VoiceEvent(uint32_t& seen, GusHandler (&chain)[2], int voice) {
  uint32_t bit = 1u << voice;
  if (seen & bit) {
    seen &= ~bit;
    return;
  }
  if (CallChain(chain, voice)) seen |= bit;
}

void Voices() {
  uint8_t v = ReadSource();
  for (int n = 0; n < kMaxSourceReads && (v & 0xC0) != 0xC0; ++n) {
    int voice = v & 0x1F;
    if (!(v & 0x80)) VoiceEvent(g_sampleSeen, GusIrq.wave, voice);
    if (!(v & 0x40)) VoiceEvent(g_rampSeen, GusIrq.ramp, voice);
    v = ReadSource();
  }
}

void HoldMusic(int delta) {
  GusIrq.nesting = uint16_t(GusIrq.nesting + delta);
  MusicTimer.nesting = uint16_t(MusicTimer.nesting + delta);
}

}  // namespace

uint8_t ReadGusIrqStatus() { return uint8_t(host::inp(GusPort(0x06)) & ~3u); }

// Runs with interrupts disabled on entry and enables them once there is
// work: a board interrupt meanwhile is only marked, as the critical
// section is held, and the loop picks its work up.
void ServiceGusInterrupt() {
  // Handlers that enter and leave the critical section must not start a
  // nested run.
  HoldMusic(1);
  g_sampleSeen = g_rampSeen = 0;
  bool enabled = false;
  for (int n = 0; n < kMaxSourceReads; ++n) {
    uint8_t status = ReadGusIrqStatus();
    if (status == 0 && !(Gus.flags & kGusForceDma)) break;
    if (!enabled) EnableInterrupts();
    enabled = true;
    if ((status & kGusDmaEnd) || (Gus.flags & kGusForceDma)) Dma();
    if (status & kGusTimer1) Timer(0, kGusTimer1);
    if (status & kGusTimer2) Timer(1, kGusTimer2);
    if (status & (kGusSampleEnd | kGusRampEnd)) Voices();
  }
  if (enabled) DisableInterrupts();
  HoldMusic(-1);
}

void EnterGusCritical() { HoldMusic(1); }

void LeaveGusCritical() {
  DisableInterrupts();
  HoldMusic(-1);
  if (GusIrq.nesting == 0) RunDeferredGusService();
  EnableInterrupts();
}

void RunDeferredGusService() {
  while (Gus.flags & kGusDeferred) {
    Gus.flags &= uint16_t(~kGusDeferred);
    ServiceGusInterrupt();
  }
}

void GusBoardInterrupt() {
  if (Gus.res.gf1Irq >= 8) host::outp(0xA0, 0x20);
  host::outp(0x20, 0x20);
  // Inside a critical section the service waits for its end.
  Gus.flags |= kGusDeferred;
  if (GusIrq.nesting == 0) RunDeferredGusService();
}

int AddGusDmaHandler(GusHandler h) { return AddHandler(GusIrq.dma, h); }
int AddGusWaveHandler(GusHandler h) { return AddHandler(GusIrq.wave, h); }
int AddGusRampHandler(GusHandler h) { return AddHandler(GusIrq.ramp, h); }

void ClearGusCallbacks() {
  for (int i = 0; i < 2; ++i) GusIrq.dma[i] = GusIrq.wave[i] = GusIrq.ramp[i] = GusIrq.timer[i] = nullptr;
  GusIrq.timerControl = GusIrq.timerStart = 0;
}

void ResetGusInterruptService() {
  GusIrq.nesting = 0;
  ClearGusCallbacks();
}

int SetGusTimerHandler(int timer, GusHandler h) {
  if (timer != 1 && timer != 2) return 13;
  GusHandler& slot = GusIrq.timer[timer - 1];
  if (h && slot && slot != h) return kGusNoSlot;
  slot = h;
  return 0;
}

int StartGusTimer2(GusHandler h, uint8_t count) {
  if (int e = SetGusTimerHandler(2, h)) return e;
  EnterGusCritical();
  WriteGus8(0x47, count);
  GusIrq.timerControl |= kGusTimer2;
  WriteGus8(0x45, GusIrq.timerControl);
  GusIrq.timerStart |= 2;
  host::outp(GusPort(0x08), 4);
  host::outp(GusPort(0x09), GusIrq.timerStart);
  LeaveGusCritical();
  return 0;
}

void StopGusTimer2() {
  GusIrq.timer[1] = nullptr;
  GusIrq.timerControl &= uint8_t(~kGusTimer2);
  GusIrq.timerStart &= uint8_t(~2);
  EnterGusCritical();
  WriteGus8(0x45, GusIrq.timerControl);
  LeaveGusCritical();
}

// ------------------------------------------------------------ voices

void InitGusVoiceAllocator() {
  GusIrq.busy = 0;
  for (GusVoiceRecord& r : GusIrq.voices) r = GusVoiceRecord{};
}

int AllocGusVoice(uint32_t priority, void (*steal)(int)) {
  EnterGusCritical();
  int chosen = -1;
  for (int v = 0; v < Gus.activeVoices && chosen < 0; ++v)
    if (!(GusIrq.busy & (1u << v))) chosen = v;
  if (chosen < 0) {
    int victim = -1;
    for (int v = 0; v < Gus.activeVoices; ++v) {
      const GusVoiceRecord& r = GusIrq.voices[v];
      if (r.priority == 0) continue;
      if (victim < 0 || r.priority > GusIrq.voices[victim].priority ||
          (r.priority == GusIrq.voices[victim].priority && r.age < GusIrq.voices[victim].age))
        victim = v;
    }
    if (victim >= 0 && GusIrq.voices[victim].steal) GusIrq.voices[victim].steal(victim);
    chosen = victim;
  }
  if (chosen >= 0) {
    GusIrq.busy |= 1u << chosen;
    GusIrq.voices[chosen] = {GusIrq.counter++, priority, steal};
  }
  LeaveGusCritical();
  return chosen;
}

void ReleaseGusVoice(int voice) {
  if (voice >= 0 && voice < 32) GusIrq.busy &= ~(1u << voice);
}

void RaiseGusVoicePriority(int voice, uint32_t amount) {
  if (voice >= 0 && voice < 32) GusIrq.voices[voice].priority += amount;
}
