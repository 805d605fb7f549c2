// Sound effects on the board: each sample the library starts is streamed
// from host memory into a 1 KB ring of on-board memory that a GF1 voice
// plays in two halves; a silent pacing voice interrupts three times per
// half so that a free half is refilled before the play position returns.
#include "audio/cards/gus/streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/audio.h"
#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/memory.h"
#include "audio/cards/gus/midi.h"
#include "audio/cards/gus/start.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/mixer.h"
#include "audio/core/voices.h"

GusStreamState GusStreams;

namespace {

constexpr uint16_t kVolumeFloor = 0x50, kVolumeTop = 0xFB0;
constexpr uint32_t kStreamRate = 22050;
constexpr uint32_t kBelow1Mb = 0x100000;

GusStreamVoice& S(int v) { return GusStreams.voices[v]; }
GusSampleStream& Sample(int v) { return GusStreams.samples[v]; }
bool Stereo(const GusStreamVoice& s) { return s.mode & kStreamStereo; }
bool Wide(const GusStreamVoice& s) { return !(s.mode & kStream8Bit); }
uint32_t SampleBytes(const GusStreamVoice& s) { return Wide(s) ? 2 : 1; }
uint32_t VoiceAddress(const GusStreamVoice& s, uint32_t a) { return Wide(s) ? GusAddress16(a) : a; }

void WriteBoth(uint8_t reg, uint8_t value) { WriteGusTwice(reg, value); }

// The voices of a stream: main, and the right one of a stereo stream.
template <typename F>
void ForSides(int v, F f) {
  f(v);
  if (Stereo(S(v))) f(S(v).rightVoice);
}

void WriteControls(int v, bool irq) {
  GusStreamVoice& s = S(v);
  uint8_t end = irq ? 0x20 : 0;
  SelectGusVoice(v);
  WriteGus8(0x0D, s.volumeControl);
  WriteGus8(0x00, uint8_t(s.voiceControl | end));
  GusDelay();
  WriteGus8(0x0D, s.volumeControl);
  WriteGus8(0x00, uint8_t(s.voiceControl | end));
  if (Stereo(s)) {
    SelectGusVoice(s.rightVoice);
    WriteBoth(0x0D, s.volumeControl);
    WriteBoth(0x00, uint8_t(s.voiceControl & ~0x20));
  }
  if (GusStreams.pacing) {
    SelectGusVoice(s.pacingVoice);
    WriteBoth(0x00, uint8_t(((s.voiceControl | 0x08) & ~0x04) | end));
  }
}

void SetCurrent(int voice, uint32_t address) {
  SelectGusVoice(voice);
  WriteGusAddress(0x0A, GusAddressImage(address));
}

void ResetStream(int v) {
  GusStreamVoice& s = S(v);
  s.half[0] = s.half[1] = GusHalf{};
  s.queued = 0;
  s.playHalf = s.writeHalf = 0;
  s.writePos = s.ringStart;
  uint32_t start = VoiceAddress(s, s.ringStart);
  // Departs: the voices loop back to the sample before the ring, which holds a copy of the ring's last one, as the board goes on from the loop's start on reaching the end address and a loop back to the ring's first sample lost one a pass.
  SetCurrent(v, start);
  WriteGusAddress(0x02, GusAddressImage(start - 1));
  if (Stereo(s)) {
    uint32_t right = start + (Wide(s) ? s.rightOffset / 2 : s.rightOffset);
    SetCurrent(s.rightVoice, right);
    WriteGusAddress(0x02, GusAddressImage(right - 1));
  }
  if (GusStreams.pacing) {
    SetCurrent(s.pacingVoice, 0);
    WriteGusAddress(0x02, 0);
  }
}

// Each side's last sample of the ring into the sample before it, where the
// voices go on from the ring's end: written while the ring's last half
// plays, which no upload touches before it has ended.
void CopyRingTail(const GusStreamVoice& s) {
  uint32_t unit = SampleBytes(s);
  for (uint32_t side = 0; side < (Stereo(s) ? 2u : 1u); ++side)
    for (uint32_t i = 0; i < unit; ++i)
      GusPoke(s.ringStart + side * s.rightOffset - unit + i, GusPeek(s.ringEnd + side * s.rightOffset - unit + i));
}

void ArmPlayHalf(int v, bool apply) {
  GusStreamVoice& s = S(v);
  GusHalf& h = s.half[s.playHalf];
  uint32_t address = VoiceAddress(s, h.address);
  uint32_t rightShift = Wide(s) ? s.rightOffset / 2 : s.rightOffset;
  if (s.state & kStreamRestart) {
    if (GusStreams.pacing) SetCurrent(s.pacingVoice, 0);
    SetCurrent(v, address);
    if (Stereo(s)) SetCurrent(s.rightVoice, address + rightShift);
    s.state &= uint16_t(~kStreamRestart);
  }
  // The half that starts a follow-up brings its level along.
  bool newLevel = h.flags & kHalfLevel;
  if (newLevel) {
    s.volume = h.volume;
    s.pan = h.pan;
    h.flags &= uint8_t(~kHalfLevel);
  }
  uint32_t length = Wide(s) ? h.length / 2 : h.length;
  uint32_t end = address + length - 1;
  if (s.half[s.playHalf ^ 1].flags & kHalfFilled) {
    bool atRingEnd = h.address + h.length >= s.ringEnd;
    if (atRingEnd) CopyRingTail(s);
    s.voiceControl = atRingEnd ? uint8_t(s.voiceControl | 0x08) : uint8_t(s.voiceControl & ~0x08);
    s.volumeControl = atRingEnd ? uint8_t(s.volumeControl & ~0x04) : uint8_t(s.volumeControl | 0x04);
  } else {
    s.voiceControl &= uint8_t(~0x08);
    s.volumeControl &= uint8_t(~0x04);
  }
  SelectGusVoice(v);
  WriteGusAddress(0x04, GusAddressImage(end));
  if (Stereo(s)) {
    SelectGusVoice(s.rightVoice);
    WriteGusAddress(0x04, GusAddressImage(end + rightShift));
  }
  if (GusStreams.pacing && length / uint32_t(GusStreams.refillDivisor)) {
    SelectGusVoice(s.pacingVoice);
    WriteGusAddress(0x04, GusAddressImage(length / uint32_t(GusStreams.refillDivisor)));
  }
  if (apply || newLevel) {
    SetGusStreamRate(v, s.rate);
    if (s.volume != s.appliedVolume) {
      ForSides(v, [&](int x) { SetGusStreamVolume(x, s.volume); });
      s.appliedVolume = s.volume;
    }
    if (!Stereo(s)) SetGusVoicePan(v, s.pan);
  }
  s.voiceControl &= uint8_t(~3);
  WriteControls(v, true);
  s.state = uint16_t((s.state & ~3) | kStreamPlaying);
}

// One side of n interleaved bytes into the transfer buffer.
void ExtractSide(const GusStreamVoice& s, uint32_t n, int side) {
  int unit = int(SampleBytes(s));
  for (uint32_t i = 0, o = 0; i + uint32_t(2 * unit) <= n; i += uint32_t(2 * unit), o += uint32_t(unit))
    std::memcpy(s.transfer + o, s.source + i + uint32_t(side * unit), size_t(unit));
}

// The side the toggle names, of n interleaved bytes, to its part of the
// half at address; the toggle flips.
void UploadSide(const GusStreamVoice& s, uint32_t n, uint32_t address) {
  int side = GusStreams.stereoToggle;
  ExtractSide(s, n, side);
  GusStreams.stereoToggle ^= 1;
  GusUpload(s.transfer, n / 2, address + (side ? s.rightOffset : 0), s.uploadMode, 1);
}

void UploadChunk(int v) {
  GusStreamVoice& s = S(v);
  EnterGusCritical();
  if (!GusUploadIdle()) {
    s.state |= kStreamWaiting;
    LeaveGusCritical();
    return;
  }
  uint32_t n = std::min({s.ringEnd - s.writePos, s.halfSize, s.capacity - s.queued});
  if (Stereo(s)) n *= 2;
  n = std::min(n, s.left);
  GusHalf& h = s.half[s.writeHalf];
  h.address = s.writePos;
  GusStreams.servedVoice = v;
  s.state = uint16_t((s.state & ~kStreamWaiting) | kStreamUploading);
  if (Stereo(s)) {
    bool left = GusStreams.stereoToggle == 0;
    UploadSide(s, n, h.address);
    // Departs: a left side the board took by programmed I/O is followed by the right side at once, as no DMA end comes to ask for it and the stream stopped for good.
    if (left && GusUploadIdle()) UploadSide(s, n, h.address);
    else if (left) {
      LeaveGusCritical();
      return;
    }
  } else {
    int64_t phys = host::phys(s.source);
    const uint8_t* from = s.source;
    if (phys < 0 || phys + n >= kBelow1Mb) {
      std::memcpy(s.transfer, s.source, n);
      from = s.transfer;
    }
    GusUpload(from, n, h.address, s.uploadMode, 1);
  }
  h.flags |= kHalfFilled;
  if (s.levelPending) {
    h.flags |= kHalfLevel;
    h.volume = s.nextVolume;
    h.pan = s.nextPan;
    s.levelPending = false;
  }
  s.source += n;
  s.left -= n;
  s.onBoard += n;
  if (s.left == 0) h.flags |= kHalfLast;
  uint32_t length = Stereo(s) ? n / 2 : n;
  s.writePos += length;
  s.queued += length;
  h.length = length;
  s.writeHalf ^= 1;
  if (s.writePos >= s.ringEnd) s.writePos = s.ringStart;
  // Departs: an upload the board took by programmed I/O is over at once, as no DMA end comes to say so and the stream waited for it for good.
  if (GusUploadIdle()) s.state &= uint16_t(~kStreamUploading);
  ArmPlayHalf(v, false);
  LeaveGusCritical();
}

// Departs: no refill while the stream's own upload runs (the DMA handler offers it on), as the next portion would overwrite the buffer the board still reads.
int RefillStream(int v) {
  GusStreamVoice& s = S(v);
  if (s.queued >= s.capacity || (s.half[s.writeHalf].flags & kHalfFilled) || (s.state & kStreamUploading))
    return 0;
  if (s.left) {
    UploadChunk(v);
    return 1;
  }
  const uint8_t* source = nullptr;
  uint32_t count = 0;
  if (!GusStreamRefill(1, v, &source, &count)) {
    if ((s.state & 3) == kStreamStarted) StopGusStream(v);
    return 0;
  }
  s.source = source;
  s.left = count;
  if (count) UploadChunk(v);
  return 1;
}

void ClearPacingInterrupt(int p) {
  SelectGusVoice(p);
  WriteGusTwice(0x00, uint8_t(ReadGus8(0x80) & ~0x80));
}

int StreamWave(int v) {
  if (v < 0 || v >= 32) return 0;
  GusStreamVoice& s = S(v);
  if (s.state == kStreamPacing) {
    ClearPacingInterrupt(v);
    int main = s.pacingVoice;
    if ((S(main).state & 3) != kStreamPlaying) return 0;
    RefillStream(main);
    return 1;
  }
  if ((s.state & 3) != kStreamPlaying) return 0;
  GusHalf& ended = s.half[s.playHalf];
  if (ended.flags & kHalfLast) GusStreamRefill(2, v, nullptr, nullptr);
  s.played += Stereo(s) ? 2 * ended.length : ended.length;
  s.queued -= std::min(s.queued, ended.length);
  ended.flags = 0;
  s.playHalf ^= 1;
  bool filled = s.half[s.playHalf].flags & kHalfFilled;
  if (filled) {
    ArmPlayHalf(v, true);
  } else {
    s.state = uint16_t((s.state & ~3) | kStreamStarted | kStreamRestart);
    s.voiceControl |= 3;
    WriteControls(v, false);
  }
  if ((s.state & (kStreamUploading | kStreamWaiting)) || RefillStream(v) || filled) return 1;
  StopGusStream(v);
  return 0;
}

int StreamDma(int upload) {
  if (!upload || !GusUploadIdle()) return 0;
  int served = GusStreams.servedVoice;
  if (served < 0) return 0;
  // The right side of the chunk: the refill, past the running upload's guard.
  if (GusStreams.stereoToggle == 1) {
    UploadChunk(served);
    return 1;
  }
  S(served).state &= uint16_t(~kStreamUploading);
  for (int i = 1; i <= Gus.activeVoices; ++i) {
    int v = (served + i) % Gus.activeVoices;
    const GusStreamVoice& s = S(v);
    if (s.state == kStreamPacing || !(s.state & 3)) continue;
    if (RefillStream(v)) return 1;
  }
  return 0;
}

void StealStream(int v) { StopGusStream(v); }

int ClaimChannel() {
  DisableInterrupts();
  int chosen = -1;
  for (int c = 0; c < kGusStreamChannels && chosen < 0; ++c) {
    const GusStreamChannel& ch = GusStreams.channels[c];
    bool used = false;
    for (const GusSampleStream& x : GusStreams.samples) used |= x.channel == c && x.source != nullptr;
    if (ch.block && !ch.settingUp && !used) chosen = c;
  }
  if (chosen >= 0) GusStreams.channels[chosen].settingUp = true;
  EnableInterrupts();
  return chosen;
}

int SlotVoice(int slot) { return Voices[slot].gusVoice; }
bool Taken(const Voice& v, uint8_t kind) { return v.data && v.data != kReservedVoice && v.kind == kind; }
// A slot a stream plays now: not one whose stream has gone on to its
// follow-up or to another sample.
// Departs: stop, volume and pan act only on a slot its stream still plays, as an old handle would reach the follow-up.
bool GusSlot(int slot) { return Taken(Voices[slot], kGusVoice) && Sample(SlotVoice(slot)).slot == slot; }

constexpr int32_t kTicksLongAgo = 786520;
constexpr uint32_t kBytesPerTick = 1211;  // sample points at 22050 Hz in one BIOS tick

int32_t NowTicks() { return TicksSince(0); }

// Departs: the duration is rounded up to whole ticks, where the rounding is left open, so that a queued slot does not start over the end of the one ahead.
int32_t DurationTicks(const Voice& v) {
  uint32_t points = v.length / v.channels / (v.bits > 8 ? 2 : 1);
  return int32_t(points / kBytesPerTick + 1);
}

// The first queued slot in table order behind the slot the stream plays,
// of its form (and, to join inside a portion, of its level); -1 when none.
int FindFollowUp(const GusSampleStream& x, bool sameLevel) {
  if (x.slot < 0 || !Voices[x.slot].hasFollower) return -1;
  const Voice& now = Voices[x.slot];
  for (int slot = 0; slot < kVoices; ++slot) {
    const Voice& q = Voices[slot];
    if (!Taken(q, kQueuedGusVoice) || q.follows != x.slot) continue;
    if (q.channels != now.channels || q.bits != now.bits) continue;
    if (sameLevel && (q.volume != now.volume || q.pan != now.pan)) continue;
    return slot;
  }
  return -1;
}

// The follow-up becomes the stream's loop data, and its slot the one the
// stream plays from the stream's byte `at` on.
void TakeFollowUp(int v, int slot, uint64_t at) {
  GusSampleStream& x = Sample(v);
  Voice& q = Voices[slot];
  q.origin = at;
  x.loopSource = q.data;
  x.loopLength = q.length;
  x.loopOnce = !q.loop;
  x.slot = slot;
  q.gusVoice = uint8_t(v);
  q.kind = kGusVoice;
}

void EndLoopOnce(GusSampleStream& x) {
  if (!x.loopOnce) return;
  x.loopSource = nullptr;
  x.loopLength = 0;
  x.loopOnce = false;
}

}  // namespace

uint32_t GusAddressImage(uint32_t a) { return ((a >> 7) & 0x1FFF) << 16 | (a & 0x7F) << 9; }

uint16_t GusStreamVolume(int volume) {
  return uint16_t(std::clamp(volume, 0, 127) * MixerLevels[1] * 2500 / 16384 + 1595);
}

double GusStreamGain(int volume) {
  // The board's level: 4 bits of octave and 8 of a linear step within it,
  // as the volume register takes it.
  auto pegel = [](uint16_t x) {
    x = std::clamp(uint16_t(x & 0xFF0), kVolumeFloor, kVolumeTop);
    return std::ldexp(256.0 + (x & 0xFF), x >> 8);
  };
  return pegel(GusStreamVolume(volume)) / pegel(GusStreamVolume(127));
}

void SetGusVoicePan(int voice, int pan) {
  EnterGusCritical();
  SelectGusVoice(voice);
  WriteGus8(0x0C, uint8_t(pan & 0x0F));
  LeaveGusCritical();
}

void SetGusStreamRate(int voice, uint32_t rate) {
  GusStreamVoice& s = S(voice);
  uint32_t out = GusOutputRate();
  uint16_t fc = uint16_t(std::min<uint32_t>((out / 2 + rate * 512) / out, 0x7FFF) * 2);
  EnterGusCritical();
  ForSides(voice, [&](int x) {
    SelectGusVoice(x);
    WriteGus16(0x01, fc);
  });
  if (GusStreams.pacing) {
    SelectGusVoice(s.pacingVoice);
    WriteGus16(0x01, fc);
  }
  LeaveGusCritical();
}

void SetGusStreamVolume(int voice, uint16_t volume) {
  GusStreamVoice& s = S(voice);
  EnterGusCritical();
  SelectGusVoice(voice);
  WriteGusTwice(0x0D, uint8_t(s.volumeControl | 3));
  s.volumeControl &= uint8_t(~3);
  uint16_t present = uint16_t((ReadGus16(0x89) >> 4) & 0xFF0);
  WriteGus8(0x06, 0x3F);
  uint16_t target = uint16_t(volume & 0xFF0);
  target = target < kVolumeFloor ? kVolumeFloor : std::min(target, kVolumeTop);
  if (present != target) {
    if (present > target) {
      WriteGus8(0x07, uint8_t(target >> 4));
      WriteGus8(0x08, 0xFB);
      s.volumeControl |= 0x40;
    } else {
      WriteGus8(0x07, 5);
      WriteGus8(0x08, uint8_t(target >> 4));
      s.volumeControl &= uint8_t(~0x40);
    }
    WriteGusTwice(0x0D, s.volumeControl);
  }
  LeaveGusCritical();
}

int InitGusStreams() {
  for (GusStreamVoice& s : GusStreams.voices) s = GusStreamVoice{};
  for (GusSampleStream& x : GusStreams.samples) x = GusSampleStream{};
  GusStreams.servedVoice = -1;
  GusStreams.stereoToggle = 0;
  GusStreams.pacing = true;
  GusStreams.refillDivisor = 3;
  if (AddGusDmaHandler(StreamDma) || AddGusWaveHandler(StreamWave)) return kGusNoSlot;
  return 0;
}

void SetGusStreamBuffers(uint8_t* dosBlock) {
  GusStreams.dosBlock = dosBlock;
  for (int c = 0; c < kGusStreamChannels; ++c) {
    GusStreamChannel& ch = GusStreams.channels[c];
    ch = GusStreamChannel{};
    ch.block = dosBlock ? Gus.waveBlocks[c] : 0;
    if (dosBlock) {
      ch.joining = dosBlock + c * kGusPortion;
      ch.transfer = dosBlock + 8192 + c * kGusPortion;
    }
  }
}

int StartGusStream(uint32_t priority, const uint8_t* first, uint32_t size, uint32_t block, uint16_t volume,
                   uint16_t pan, uint16_t rate, uint8_t mode, uint8_t* transfer) {
  EnterGusCritical();
  int result = -1;
  int main = AllocGusVoice(priority, StealStream);
  int right = -1, pacing = -1;
  bool stereo = mode & kStreamStereo;
  // Departs: a voice that MIDI still holds is given back to the allocator, where it is left open what becomes of it.
  bool ok = main >= 0 && GusMidi.voices[main].state == 0;
  if (ok && stereo) ok = (right = AllocGusVoice(priority, StealStream)) >= 0 && GusMidi.voices[right].state == 0;
  if (ok && GusStreams.pacing) ok = (pacing = AllocGusVoice(priority, StealStream)) >= 0;
  if (!ok) {
    for (int v : {main, right, pacing})
      if (v >= 0) ReleaseGusVoice(v);
  } else {
    GusStreamVoice& s = S(main);
    s = GusStreamVoice{};
    s.state = kStreamStarted;
    s.mode = mode;
    s.uploadMode = mode & kStreamUnsigned ? 0x80 : 0;
    s.source = s.sourceStart = first;
    s.left = s.total = size;
    s.capacity = ReadGusBlock(block - 32).size - 32;
    s.ringStart = block;
    if (stereo) {
      s.capacity /= 2;
      // Departs: the left side's ring begins a sample early, in the block's spare head, so that the right side too has a sample before its ring for the copy of its last, as it lost a sample a pass without.
      s.ringStart -= SampleBytes(s);
      s.rightOffset = s.capacity + SampleBytes(s);
    }
    s.halfSize = s.capacity / 2;
    s.ringEnd = s.ringStart + s.capacity;
    s.voiceControl = mode & kStream8Bit ? 0 : 4;
    s.volumeControl = 3;
    s.rate = rate;
    s.rightVoice = uint16_t(std::max(right, 0));
    s.pacingVoice = uint16_t(std::max(pacing, 0));
    s.transfer = transfer;
    if (pacing >= 0) {
      S(pacing) = GusStreamVoice{};
      S(pacing).state = kStreamPacing;
      S(pacing).pacingVoice = uint16_t(main);
    }
    ResetStream(main);
    SetGusStreamRate(main, rate);
    if (stereo) {
      SetGusVoicePan(main, 0);
      SetGusVoicePan(right, 15);
      s.pan = 8;
    } else {
      SetGusVoicePan(main, pan);
      s.pan = pan;
    }
    UploadChunk(main);
    s.volume = s.appliedVolume = volume;
    ForSides(main, [&](int x) { SetGusStreamVolume(x, volume); });
    if (pacing >= 0) SetGusStreamVolume(pacing, kVolumeFloor);
    result = main;
  }
  LeaveGusCritical();
  return result;
}

void StopGusStream(int v) {
  GusStreamVoice& s = S(v);
  if (v < 0 || v >= 32 || s.state == kStreamPacing || !(s.state & 3)) return;
  EnterGusCritical();
  if ((s.state & kStreamUploading) && GusStreams.servedVoice == v) AbortGusUpload();
  // Departs: a stereo stream stopped between its sides puts the toggle back to the left side, as the next stream's upload end would send a right side past the refill's guards.
  if (GusStreams.servedVoice == v) GusStreams.stereoToggle = 0;
  s.state = 0;
  s.voiceControl = s.volumeControl = 3;
  WriteControls(v, false);
  ForSides(v, [&](int x) { SetGusStreamVolume(x, kVolumeFloor); });
  GusStreamRefill(0, v, nullptr, nullptr);
  ReleaseGusVoice(v);
  if (Stereo(s)) ReleaseGusVoice(s.rightVoice);
  if (GusStreams.pacing) {
    ReleaseGusVoice(s.pacingVoice);
    S(s.pacingVoice) = GusStreamVoice{};
  }
  LeaveGusCritical();
}

int GusStreamRefill(int request, int voice, const uint8_t** source, uint32_t* count) {
  GusSampleStream& x = Sample(voice);
  if (request == 0) {
    x.source = nullptr;
    return 0;
  }
  if (request != 1) return 0;
  if (x.left == 0) {
    if (int f = x.loopSource ? -1 : FindFollowUp(x, false); f >= 0) {
      TakeFollowUp(voice, f, x.handedOut);
      GusStreamVoice& s = S(voice);
      s.nextVolume = GusStreamVolume(Voices[f].volume);
      s.nextPan = uint16_t(Voices[f].pan / 8);
      s.levelPending = true;
    }
    if (!x.loopSource) {
      x.source = nullptr;
      return 0;
    }
    x.source = x.loopSource;
    x.left = x.loopLength;
    EndLoopOnce(x);
  }
  if (x.left >= kGusPortion) {
    *source = x.source;
    *count = kGusPortion;
    x.source += kGusPortion;
    x.left -= kGusPortion;
    x.handedOut += kGusPortion;
    return 1;
  }
  uint32_t t = x.left;
  std::memcpy(x.joining, x.source, t);
  uint32_t k = 0;
  if (int f = x.loopSource ? -1 : FindFollowUp(x, true); f >= 0) TakeFollowUp(voice, f, x.handedOut + t);
  if (x.loopSource) {
    k = std::min(kGusPortion - t, x.loopLength);
    std::memcpy(x.joining + t, x.loopSource, k);
    x.source = x.loopSource + k;
    x.left = x.loopLength - k;
    EndLoopOnce(x);
  } else {
    x.left = 0;
  }
  *source = x.joining;
  *count = t + k;
  x.handedOut += t + k;
  return 1;
}

uint8_t StartGusSampleChannel(const uint8_t* data, uint32_t length, int volume, int pan, int channels, int bits,
                              int loop) {
  length &= ~3u;
  if (length == 0) return kStreamNone;
  int c = ClaimChannel();
  if (c < 0) return kStreamNone;
  GusStreamChannel& ch = GusStreams.channels[c];
  uint32_t first = std::min(length, kGusPortion);
  std::memcpy(ch.joining, data, first);
  bool eight = bits <= 8 || !Config.out16;
  // The library's samples are signed after conversion, as the GF1 plays them.
  uint8_t mode = uint8_t((channels == 2 ? kStreamStereo : 0) | (eight ? kStream8Bit : 0));
  DisableInterrupts();
  int v = StartGusStream(0, ch.joining, first, ch.block, GusStreamVolume(volume), uint16_t(std::clamp(pan, 0, 127) / 8),
                         uint16_t(kStreamRate), mode, ch.transfer);
  if (v < 0 || v >= 32) {
    EnableInterrupts();
    ch.settingUp = false;
    return kStreamNone;
  }
  GusSampleStream& x = Sample(v);
  x.source = data + first;
  x.left = length - first;
  x.joining = ch.joining;
  x.loopSource = loop ? data : nullptr;
  x.loopLength = loop ? length : 0;
  x.loopOnce = false;
  x.handedOut = first;
  EnableInterrupts();
  x.channel = c;
  ch.settingUp = false;
  return uint8_t(v);
}

namespace {

// What a slot plays, as the library's voice operations read it.
void DescribeGusSlot(Voice& s, uint32_t length, int volume, int pitch, int pan, int channels, int bits,
                     int loop) {
  s.length = length & ~3u;
  s.volume = uint8_t(std::clamp(volume, 0, 127));
  s.pitch = uint8_t(pitch);
  s.pan = uint8_t(std::clamp(pan, 0, 127));
  s.channels = uint8_t(channels);
  s.bits = uint8_t(bits);
  s.loop = loop ? 1 : 0;
  s.playPos = s.progress = 0;
  s.origin = 0;
  s.hasFollower = false;
}

}  // namespace

uint16_t PlayGusSample(const uint8_t* data, uint32_t length, int volume, int pitch, int pan, int channels,
                       int bits, int loop) {
  ReapGusSlots();
  int slot = ClaimVoiceSlot();
  if (slot < 0) return kNoHandle;
  uint8_t v = StartGusSampleChannel(data, length, volume, pan, channels, bits, loop);
  if (v == kStreamNone) {
    Voices[slot].data = nullptr;
    return kNoHandle;
  }
  Sample(v).slot = slot;
  Voice& s = Voices[slot];
  DescribeGusSlot(s, length, volume, pitch, pan, channels, bits, loop);
  s.gusVoice = v;
  s.startTicks = s.referenceTicks = NowTicks();
  s.delayTicks = 0;
  s.follows = -1;
  s.kind = kGusVoice;
  ++s.serial;
  s.data = data;
  return uint16_t(slot << 8 | s.serial);
}

uint16_t QueueGusSample(int after, const uint8_t* data, uint32_t length, int volume, int pitch, int pan,
                        int channels, int bits, int loop) {
  int slot = ClaimVoiceSlot();
  if (slot < 0) return kNoHandle;
  Voice& ahead = Voices[after];
  Voice& s = Voices[slot];
  DescribeGusSlot(s, length, volume, pitch, pan, channels, bits, loop);
  s.follows = int8_t(after);
  s.startTicks = ahead.referenceTicks;
  s.delayTicks = DurationTicks(ahead);
  s.referenceTicks = s.startTicks + s.delayTicks;
  s.kind = kQueuedGusVoice;
  ahead.hasFollower = true;
  ++s.serial;
  s.data = data;
  return uint16_t(slot << 8 | s.serial);
}

void GusTickService() {
  for (int slot = 0; slot < kVoices; ++slot) {
    Voice& q = Voices[slot];
    if (!Taken(q, kQueuedGusVoice)) continue;
    int32_t elapsed = TicksSince(q.startTicks);
    if (elapsed < q.delayTicks || elapsed >= kTicksLongAgo) continue;
    // Runs with interrupts on: the tick handler has enabled them.
    uint8_t v = StartGusSampleChannel(q.data, q.length, q.volume, q.pan, q.channels, q.bits, q.loop);
    if (v == kStreamNone) {
      q.data = nullptr;
      continue;
    }
    Sample(v).slot = slot;
    q.gusVoice = v;
    q.referenceTicks = NowTicks();
    q.kind = kGusVoice;
  }
}

void ReapGusSlots() {
  if (!Config.gravisWave || !Gus.started) return;
  // Departs: a slot whose stream went on to its follow-up is freed too, as it would stay taken for ever.
  for (int slot = 0; slot < kVoices; ++slot)
    if (Taken(Voices[slot], kGusVoice) && (!GusSlot(slot) || Sample(SlotVoice(slot)).source == nullptr))
      Voices[slot].data = nullptr;
}

void StopGusVoiceSlot(int slot) {
  if (!GusSlot(slot)) return;
  int v = SlotVoice(slot);
  DisableInterrupts();
  Sample(v).loopSource = nullptr;
  Sample(v).loopLength = 0;
  Sample(v).left = 0;
  StopGusStream(v);
  EnableInterrupts();
}

void SetGusSlotVolume(int slot, int volume) {
  if (!GusSlot(slot)) return;
  int v = SlotVoice(slot);
  S(v).volume = GusStreamVolume(volume);
  ForSides(v, [&](int x) { SetGusStreamVolume(x, S(v).volume); });
  S(v).appliedVolume = S(v).volume;
}

void SetGusSlotPan(int slot, int pan) {
  if (!GusSlot(slot)) return;
  int v = SlotVoice(slot);
  S(v).pan = uint16_t(std::clamp(pan, 0, 127) / 8);
  SetGusVoicePan(v, S(v).pan);
}

namespace {

// The bytes of a slot's sample at its stream's byte count.
int32_t SlotBytes(const Voice& q, uint64_t streamBytes) {
  if (q.length == 0) return 0;
  uint64_t into = streamBytes > q.origin ? streamBytes - q.origin : 0;
  into = q.loop ? into % q.length : std::min<uint64_t>(into, q.length);
  return int32_t(into & ~uint64_t(3));
}

// Data bytes of the play half that the board has played, from the main
// voice's current address. That lies from a quarter ring before the half
// (the copy of the ring's last sample before the ring) to three quarters
// after it (on in the next half, its interrupt not yet served).
uint32_t PlayedOfHalf(int v) {
  const GusStreamVoice& s = S(v);
  const GusHalf& h = s.half[s.playHalf];
  int64_t ring = s.capacity / SampleBytes(s);
  if ((s.state & 3) != kStreamPlaying || !(h.flags & kHalfFilled) || ring == 0) return 0;
  EnterGusCritical();
  SelectGusVoice(v);
  uint32_t high = ReadGus16(0x8A), low = ReadGus16(0x8B);
  LeaveGusCritical();
  int64_t at = int64_t((high & 0x1FFF) << 7 | low >> 9) - int64_t(VoiceAddress(s, h.address));
  at = ((at + ring / 4) % ring + ring) % ring - ring / 4;
  at = std::clamp<int64_t>(at, 0, s.queued / SampleBytes(s));
  return uint32_t(at) * SampleBytes(s) * (Stereo(s) ? 2 : 1);
}

}  // namespace

// Departs: the status counts the slot's bytes its stream put on the board and the position those the board played, where what the board's voices report is left open, as the film's sound paces itself by both.
int32_t GusSlotProgress(int slot) {
  if (!GusSlot(slot)) return 0;
  return SlotBytes(Voices[slot], S(SlotVoice(slot)).onBoard);
}

int32_t GusSlotPosition(int slot) {
  if (!GusSlot(slot)) return 0;
  int v = SlotVoice(slot);
  return SlotBytes(Voices[slot], S(v).played + PlayedOfHalf(v));
}

// ------------------------------------------------------------ tick

namespace {

int g_tickEntries = 0;

void GusTickHandler() {
  EnableInterrupts();
  if (!MusicTimer.started && HostTimerCount == 0) CountPitClocks(0x10000);
  RunGusTick();
  CallSavedUserTick();
}

}  // namespace

void HookGusTick() { HookUserTickWith(GusTickHandler); }

// A tick that arrives while the service runs leaves the work to it.
void RunGusTick() {
  if (++g_tickEntries == 1) GusTickService();
  --g_tickEntries;
}
