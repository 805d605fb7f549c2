#include "audio/core/voices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/audio.h"
#include "audio/cards/gus/streams.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/waveout.h"
#include "audio/music/awe_samples.h"
#include "host/host.h"

Voice Voices[kVoices];
const uint8_t* const kReservedVoice = reinterpret_cast<const uint8_t*>(~uintptr_t(0));

namespace {

constexpr int32_t kTicksPerDay = 0x1800B0;

int Clamp127(int v) { return std::clamp(v, 0, 127); }

// The slot of a current handle (its serial matches, the slot is taken), or -1.
// Departs: a handle whose slot lies beyond the table is not current, a choice left open.
int CurrentSlot(uint16_t handle) {
  int slot = handle >> 8;
  if (slot >= kVoices) return -1;
  const Voice& v = Voices[slot];
  if (v.serial != (handle & 0xFF) || v.data == nullptr) return -1;
  return slot;
}

bool GusPlays(int slot) {
  return Config.gravisWave && Voices[slot].kind == kGusVoice && Voices[slot].data != kReservedVoice;
}

bool AwePlays(int slot) { return Voices[slot].kind == kAweVoice && Voices[slot].data != kReservedVoice; }

void StopSlot(int slot) {
  if (GusPlays(slot)) StopGusVoiceSlot(slot);
  if (AwePlays(slot)) StopAweVoice(slot);
  Voices[slot].data = nullptr;
}

}  // namespace

int ClaimVoiceSlot() {
  DisableInterrupts();
  int slot = 0;
  while (slot < kVoices && Voices[slot].data != nullptr) ++slot;
  if (slot < kVoices) Voices[slot].data = kReservedVoice;
  EnableInterrupts();
  return slot < kVoices ? slot : -1;
}

int VolumeCurve(int v) {
  v = Clamp127(v);
  if (Config.out16) return v < 64 ? 3 * v / 2 : (v - 64) / 2 + 96;
  return v < 64 ? v / 2 : 3 * v / 2 - 64;
}

double VoiceVolumeGain(int volume) {
  const int v = Clamp127(volume);
  if (Config.gravisWave) return GusStreamGain(v);
  if (v == 0) return 0.0;
  if (!Config.out16) return v >= 120 ? 1.0 : v / 128.0;
  return std::ldexp(1.0, (v >> 4) - 7);
}

uint16_t StartVoice(const uint8_t* data, int32_t length, int volume, int pitch, int pan, uint8_t channels,
                    uint8_t bits, int loop) {
  // Departs: no sample, no ring or a form the mixer has no kernel for gives FFFFh, as the mixer would read past the sample or read it as another form.
  if (!Wave.running || data == nullptr || length < 4) return kNoHandle;
  if (Config.gravisWave) return PlayGusSample(data, uint32_t(length) & ~3u, volume, pitch, pan, channels, bits, loop);
  if (Mix.ring == nullptr) return kNoHandle;
  if (!HasKernel(channels, bits)) return kNoHandle;
  return StartMixedVoice(data, uint32_t(length) & ~3u, volume, pitch, pan, channels, bits, loop);
}

namespace {

// The start lead after the card's read position; false when the read
// position lies outside the ring.
bool MixedStartPosition(uint32_t& pos) {
  int32_t start = DmaReadPosition();
  if (Mix.globalMixEnd >= Mix.size) Mix.globalMixEnd = 0;
  if (start < 0 || uint32_t(start) >= Mix.size) return false;
  pos = RingWrap((uint32_t(start) & ~3u) + kStartLeadFrames * FrameBytes());
  return true;
}

}  // namespace

uint16_t StartMixedVoice(const uint8_t* data, uint32_t length, int volume, int pitch, int pan, int channels,
                         int bits, int loop) {
  uint32_t pos = 0;
  if (!MixedStartPosition(pos)) return kNoHandle;
  return QueueVoice(Mix.globalMixEnd, pos, 0, data, length, volume, pitch, pan, channels, bits, loop);
}

uint16_t QueueMixedVoiceBehind(int after, const uint8_t* data, uint32_t length, int volume, int pitch, int pan,
                               int channels, int bits, int loop) {
  uint32_t pos = 0;
  if (!MixedStartPosition(pos) || !HasKernel(channels, bits)) return kNoHandle;
  const Voice& f = Voices[after];
  // Output time of the start position, and of the end of the voice ahead.
  uint64_t at = Mix.outputPassed + RingDistance(uint32_t(std::max(Mix.periodicPos, 0)), pos);
  uint64_t end = f.origin + SampleToOutput(f.length, f.channels, f.bits);
  uint32_t delay = end > at ? OutputToSample(uint32_t(end - at), channels, bits) : 0;
  return QueueVoice(Mix.globalMixEnd, pos, delay, data, length, volume, pitch, pan, channels, bits, loop);
}

uint16_t QueueVoice(uint32_t mixEnd, uint32_t startPos, uint32_t delay, const uint8_t* data, uint32_t length,
                    int volume, int pitch, int pan, int channels, int bits, int loop) {
  // Departs: a form the mixer has no kernel for gives FFFFh, as the mixer would read it as another form.
  if (length < 4 || !HasKernel(channels, bits)) return kNoHandle;
  uint32_t ahead = RingDistance(startPos, mixEnd);
  if (ahead == 0) ahead = Mix.size;
  uint32_t limit = kInsertionLimitFrames * FrameBytes();
  if (ahead >= limit) {
    ahead = limit;
    mixEnd = RingWrap(startPos + limit);
  }
  uint32_t aheadSample = OutputToSample(ahead, channels, bits);
  // Output time reaches the voice when the card passes its start position.
  // Departs: the voice keeps the output time of its first frame, from which its play position is counted, as the mixing steps ran ahead of the card.
  uint32_t lastStep = uint32_t(std::max(Mix.periodicPos, 0));
  uint64_t origin = Mix.outputPassed + RingDistance(lastStep, startPos) + SampleToOutput(delay, channels, bits);
  int slot = ClaimVoiceSlot();
  if (slot < 0) return kNoHandle;
  Voice& v = Voices[slot];
  v.length = length & ~3u;
  v.mixEnd = mixEnd;
  v.volume = uint8_t(VolumeCurve(volume));
  v.pitch = uint8_t(pitch);
  v.pan = uint8_t(Clamp127(pan));
  v.channels = uint8_t(channels);
  v.bits = uint8_t(bits);
  v.loop = loop ? 1 : 0;
  v.kind = kMixedVoice;
  v.origin = origin;
  v.playPos = -int32_t(OutputToSample(uint32_t(origin - Mix.outputPassed), channels, bits));
  ++v.serial;
  if (delay < aheadSample) {
    uint32_t amount = aheadSample - delay;
    if (!v.loop) amount = std::min(amount, v.length);
    uint32_t at = RingWrap(startPos + SampleToOutput(delay, channels, bits));
    if (v.loop) {
      v.progress = int32_t(MixLooped(at, amount, data, 0, v.length, mixEnd, v.volume, v.pan, channels, bits));
    } else {
      v.progress = int32_t(amount);
      MixVoice(at, data, amount, mixEnd, v.volume, v.pan, channels, bits);
    }
  } else {
    v.progress = int32_t(aheadSample) - int32_t(delay);
  }
  v.data = data;
  return uint16_t(slot << 8 | v.serial);
}

int GetVoiceStatus(uint16_t handle) {
  if (Config.gravisWave) ReapGusSlots();
  int slot = CurrentSlot(handle);
  if (slot < 0 || Voices[slot].data == kReservedVoice) return -1;
  if (GusPlays(slot)) return GusSlotProgress(slot);
  if (AwePlays(slot)) return AweVoiceStatus(slot);
  return Voices[slot].progress < 0 ? 0 : Voices[slot].progress & ~3;
}

int32_t GetVoicePosition(uint16_t handle) {
  if (Config.gravisWave) ReapGusSlots();
  int slot = CurrentSlot(handle);
  if (slot < 0) return -1;
  if (Voices[slot].data == kReservedVoice) return 0;
  if (GusPlays(slot)) return GusSlotPosition(slot);
  if (AwePlays(slot)) return AweVoiceStatus(slot);
  // Departs: a position before the voice's first frame reads 0, as output time reaches a voice only after its start lead.
  return std::max(Voices[slot].playPos, 0) & ~3;
}

void StopVoice(uint16_t handle) {
  int slot = CurrentSlot(handle);
  if (slot >= 0) StopSlot(slot);
}

void SetVoiceVolume(uint16_t handle, int volume) {
  int slot = CurrentSlot(handle);
  if (slot < 0) return;
  if (GusPlays(slot)) SetGusSlotVolume(slot, volume);
  if (AwePlays(slot)) SendAweVoiceController(7, Clamp127(volume));
  Voices[slot].volume = uint8_t(Clamp127(volume));
}

void SetVoicePan(uint16_t handle, int pan) {
  int slot = CurrentSlot(handle);
  if (slot < 0) return;
  if (GusPlays(slot)) SetGusSlotPan(slot, pan);
  if (AwePlays(slot)) SendAweVoiceController(10, Clamp127(pan));
  Voices[slot].pan = uint8_t(Clamp127(pan));
}

void StopAllVoices() {
  if (Config.gravisWave) ReapGusSlots();
  for (int slot = 0; slot < kVoices; ++slot)
    if (Voices[slot].data) StopSlot(slot);
  if (!Wave.started || !Mix.ring) return;
  // The RAP-10's samples are signed, its right plane follows the left one.
  bool planes = Config.rap10 && Config.stereo;
  std::memset(Mix.ring, Config.out16 || Config.rap10 ? 0 : 0x80, planes ? 2 * Mix.size : Mix.size);
}

int32_t TicksSince(int32_t ticks) {
  if (ticks == -1) return -1;
  int32_t now = int32_t(host::peek16(0x46C) | uint32_t(host::peek16(0x46E)) << 16);
  return now < ticks ? now - ticks + kTicksPerDay : now - ticks;
}

BiosWait StartBiosWait(int32_t ticks) {
  constexpr uint64_t kTickUs = 54925;  // 65536 PIT clocks
  return {TicksSince(0), ticks, host::now_us() + uint64_t(std::max(ticks, 0) + 2) * kTickUs};
}

// Departs: the PC's clock ends the wait too, two ticks late, as a BIOS tick that stopped would hold the program for ever.
bool BiosWaitOver(const BiosWait& wait) {
  return TicksSince(wait.start) >= wait.ticks || host::now_us() >= wait.untilUs;
}

void WaitBiosTicks(int32_t ticks) {
  for (BiosWait wait = StartBiosWait(ticks); !BiosWaitOver(wait);) host::idle();
}
