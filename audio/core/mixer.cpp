/*
 * Mixes the playing voices into the DMA ring, driven by the timer tick. A tick enters at
 * UserTickHandler, and PeriodicMix turns the card's position into a ring offset; MixAllVoices
 * hands that offset to MixVoiceTick, which works out each voice's share, and MixVoice and
 * MixLooped split it at the ring's and the sample's end before the kernel adds it. The steps share
 * Mix, Voices and the output form in Config. The kernels only add to what the ring holds, so a
 * stretch has to be silenced before the first voice goes into it.
 */
#include "audio/core/mixer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "audio/audio.h"
#include "audio/cards/monterey/monterey.h"
#include "audio/core/config.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/core/waveout.h"
#include "host/host.h"

MixState Mix;

namespace {

// The output value a soft-clip index at maps to; rows must rise in at, as the gap to the next row
// is a divisor.
struct Row {
  int at, value;
};
// The soft-clipping curve through its fixed rows; straight lines between.
constexpr Row kRows[] = {{0, 0},     {2, 1},     {32, 2},    {64, 8},    {96, 18},   {128, 32},
                         {160, 50},  {192, 72},  {224, 98},  {240, 113}, {255, 127}, {256, 128},
                         {271, 143}, {272, 143}, {288, 158}, {320, 184}, {352, 206}, {384, 224},
                         {416, 238}, {448, 248}, {480, 254}, {489, 255}};

constexpr std::array<uint8_t, 512> MakeSoftClip() {
  std::array<uint8_t, 512> t{};
  // Indexes from the last row, 489, up to 511 are not reached by the interpolation and keep this
  // 255.
  for (int i = 0; i < 512; ++i) t[size_t(i)] = 255;
  for (size_t r = 0; r + 1 < std::size(kRows); ++r) {
    const Row a = kRows[r], b = kRows[r + 1];
    // Index 100 lies between rows 96 and 128: 18 + 14 * 4 / 32 gives 19.
    for (int i = a.at; i < b.at; ++i) t[size_t(i)] = uint8_t(a.value + (b.value - a.value) * (i - a.at) / (b.at - a.at));
  }
  return t;
}

constexpr std::array<uint8_t, 256> MakeHalfClip(const std::array<uint8_t, 512>& t1) {
  std::array<uint8_t, 256> t{};
  // The index range -64 to 191 covers every half-scale sum Add8 can form; negative ones land at
  // 192 to 255.
  for (int j = -64; j < 192; ++j) t[size_t(j & 255)] = t1[size_t(2 * j + 128)];
  return t;
}

host::Isr g_savedUserTick = nullptr;
bool g_userTickHooked = false;

// A voice's volume g and its two panned sides, each 0-127 for a pan of 0-127; fullCentre selects
// the kernels' path without scaling.
struct Gains {
  int g, left, right;
  bool fullCentre;
};

Gains GainsFor(int volume, int pan) {
  Gains k;
  k.g = volume & 0x7F;
  k.left = k.right = k.g;
  // Panning only lowers the far side: volume 100 at pan 32 gives left 100 and right 50. Pans 60 to
  // 68 count as centre and leave both sides at full volume.
  if (pan < 60) k.right = pan * k.g >> 6;
  if (pan > 68) k.left = (127 - pan) * k.g >> 6;
  k.fullCentre = k.g >= 112 && pan >= 60 && pan <= 68;
  return k;
}

// 8-bit output: unsigned buffer byte d, signed sample s.
uint8_t Add8(uint8_t d, int s, int gain, bool full) {
  // The bias makes the sum 0 to 510, inside the table. Silence stays silence: s 0 on a buffer byte
  // of 128 reads entry 256, which is 128.
  if (full) return SoftClip[size_t(s + 0x80 + d)];
  // Both parts are halved, so the sum runs from -64 to 190, and the mask turns a negative one into
  // its table index.
  return HalfClip[size_t(((d >> 1) + (s * gain >> 8)) & 255)];
}

// 16-bit output: saturating add; a side with gain 0 adds nothing.
void Add16(uint8_t* at, int v) {
  int16_t d;
  std::memcpy(&d, at, 2);
  int16_t sum = int16_t(std::clamp(d + v, -32768, 32767));
  std::memcpy(at, &sum, 2);
}

int Sample16(const uint8_t* p) {
  int16_t s;
  std::memcpy(&s, p, 2);
  return s;
}

// An 8-bit sample fills half the 16-bit word at full volume (s x 128),
// leaving room for the voices mixed beside it.
// Departs: gain 0 adds nothing, as pan 0 leaves the right channel silent; the shifts alone left it at 1/128 of the sample.
int Scale8To16(int s, int gain) { return gain == 0 ? 0 : s * (1 << (gain >> 4)); }
int Scale16(int s, int gain) { return gain == 0 ? 0 : s >> ((127 - gain) >> 4); }

// RAP-10 8-bit planes: a signed buffer byte d and a signed sample s.
uint8_t AddSigned8(uint8_t d, int s, int gain, bool full) {
  int v = full ? s : s * gain >> 7;
  // The planes hold signed bytes with silence at 0, so the sum is biased by 256 into the table and
  // the result moved back by 80h: 0 + 0 reads entry 256, 128, and gives 0.
  return uint8_t(SoftClip[size_t(v + int8_t(d) + 256)] - 0x80);
}

// The RAP-10's planes: the left one at out, the right one a ring length on;
// one channel each, so a frame is one sample.
void MixPlanes(uint8_t* left, const uint8_t* s, uint32_t frames, const Gains& k, int channels, int bits) {
  uint8_t* right = left + Mix.size;
  // Pan acts on mono samples only; a stereo sample takes the plain volume on both sides.
  int gl = channels == 1 ? k.left : k.g, gr = channels == 1 ? k.right : k.g;
  for (uint32_t i = 0; i < frames; ++i) {
    // For a mono sample r equals l, so both planes get the same sample.
    uint32_t l = i * uint32_t(channels), r = l + uint32_t(channels) - 1;
    if (Config.stereo == 0) {
      left[i] = AddSigned8(left[i], int8_t(s[i]), k.g, k.g >= 120);
    } else if (!Config.out16) {
      left[i] = AddSigned8(left[i], int8_t(s[l]), gl, false);
      right[i] = AddSigned8(right[i], int8_t(s[r]), gr, false);
    } else if (bits == 8) {
      Add16(left + 2 * i, Scale8To16(int8_t(s[l]), gl));
      Add16(right + 2 * i, Scale8To16(int8_t(s[r]), gr));
    } else {
      Add16(left + 2 * i, Scale16(Sample16(s + 2 * l), gl));
      Add16(right + 2 * i, Scale16(Sample16(s + 2 * r), gr));
    }
  }
}

// Mixes frames of one sample form into the ring at offset.
void MixFrames(uint8_t* out, const uint8_t* s, uint32_t frames, const Gains& k, int channels, int bits) {
  if (Config.rap10) return MixPlanes(out, s, frames, k, channels, bits);
  bool stereoOut = Config.stereo != 0;
  if (!Config.out16) {
    if (stereoOut && channels == 1) {
      for (uint32_t i = 0; i < frames; ++i, out += 2) {
        int v = int8_t(s[i]);
        out[0] = Add8(out[0], v, k.left, k.fullCentre);
        out[1] = Add8(out[1], v, k.right, k.fullCentre);
      }
      return;
    }
    // Here sample and output have the same number of channels, so the bytes are mixed as one flat
    // run and pan plays no part.
    uint32_t n = frames * uint32_t(channels);
    for (uint32_t i = 0; i < n; ++i) out[i] = Add8(out[i], int8_t(s[i]), k.g, k.g >= 120);
    return;
  }
  for (uint32_t i = 0; i < frames; ++i, out += 4) {
    if (bits == 8 && channels == 1) {
      int v = int8_t(s[i]);
      Add16(out, k.fullCentre ? v * 128 : Scale8To16(v, k.left));
      Add16(out + 2, k.fullCentre ? v * 128 : Scale8To16(v, k.right));
    } else if (bits == 8) {
      Add16(out, Scale8To16(int8_t(s[2 * i]), k.g));
      Add16(out + 2, Scale8To16(int8_t(s[2 * i + 1]), k.g));
    } else if (channels == 1) {
      int v = Sample16(s + 2 * i);
      Add16(out, k.fullCentre ? v : Scale16(v, k.left));
      Add16(out + 2, k.fullCentre ? v : Scale16(v, k.right));
    } else {
      Add16(out, Scale16(Sample16(s + 4 * i), k.g));
      Add16(out + 2, Scale16(Sample16(s + 4 * i + 2), k.g));
    }
  }
}

// The kernel: mixes as much as fits into room output bytes; returns the
// sample bytes that did not fit.
uint32_t Kernel(uint32_t at, const uint8_t* sample, uint32_t room, uint32_t bytes, int volume, int pan,
                int channels, int bits) {
  uint32_t sampleFrame = uint32_t(channels * bits / 8);
  // The smaller of the two whole-frame counts wins. With 16-bit stereo output, room 400 and 150
  // bytes of 8-bit mono mix 100 frames and return 50.
  uint32_t frames = std::min(room / FrameBytes(), bytes / sampleFrame);
  MixFrames(Mix.ring + at, sample, frames, GainsFor(volume, pan), channels, bits);
  return bytes - frames * sampleFrame;
}

// The play position from the output time passed since the voice's first
// frame: the mixing steps run ahead of the card while a new voice catches up
// with the filled ring, so they cannot count it.
// Departs: the play position counts output time, not the mixing steps, which ran up to a ring ahead of the card and ended voices that still sounded.
int32_t PlayPosition(const Voice& v) {
  // The difference is signed: while the voice's origin still lies ahead of the output, the
  // position does not go above 0.
  int64_t passed = int64_t(Mix.outputPassed) - int64_t(v.origin);
  int64_t frames = passed / int64_t(FrameBytes());
  return int32_t(frames * v.channels * (v.bits / 8));
}

int32_t ReadPosition() {
  if (Config.monterey) return std::min<int32_t>(GetMontereyPlayPosition() & ~3, int32_t(Mix.size));
  // The controller counts down what is left of the transfer, so the offset is the ring size less
  // the count. Channels 4 and up count 16-bit words: in a ring of 4096, count 1023 on channel 5 is
  // 2046 bytes, offset 2050, rounded down to 2048.
  uint16_t count = ReadDmaCount();
  if (count == 0xFFFF) return -1;
  uint32_t used = Config.dma >= 4 ? uint32_t(count) * 2 : count;
  int64_t pos = int64_t(Mix.size) - used;
  if (pos < 0) return -1;
  return int32_t(std::min<uint32_t>(uint32_t(pos) & ~3u, Mix.size));
}

}  // namespace

const std::array<uint8_t, 512> SoftClip = MakeSoftClip();
// Built from SoftClip, so it must stay defined after it: objects in one source file are
// initialised in order of definition.
const std::array<uint8_t, 256> HalfClip = MakeHalfClip(SoftClip);

// The RAP-10 keeps left and right in separate planes, so its ring offsets count one channel even
// in stereo.
uint32_t FrameBytes() { return (Config.out16 ? 2u : 1u) * (Config.stereo && !Config.rap10 ? 2u : 1u); }

uint32_t OutputToSample(uint32_t out, int channels, int bits) {
  uint32_t frames = out / FrameBytes();
  return frames * uint32_t(channels) * uint32_t(bits / 8);
}

uint32_t SampleToOutput(uint32_t sampleBytes, int channels, int bits) {
  uint32_t frames = sampleBytes / uint32_t(channels * bits / 8);
  return frames * FrameBytes();
}

// Refuses 16-bit samples on 8-bit output and stereo samples on mono output; ConvertSampleData
// reduces samples to forms accepted here.
bool HasKernel(int channels, int bits) {
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return false;
  if (!Config.out16 && bits == 16) return false;
  return Config.stereo != 0 || channels == 1;
}

uint32_t RingWrap(uint32_t offset) { return Mix.size ? offset % Mix.size : 0; }

// Equal offsets give 0, so a full lap cannot be told from no movement. In a ring of 4096, from
// 4000 to 100 is 196.
uint32_t RingDistance(uint32_t from, uint32_t to) { return to >= from ? to - from : Mix.size - from + to; }

uint16_t ReadDmaCount() {
  int ch = Config.dma;
  // The count comes as two byte reads steered by the controller's flip-flop; an interrupt that
  // touched the controller between them would mix up the halves.
  DisableInterrupts();
  uint8_t lo, hi;
  if (ch < 4) {
    // Any write here resets the flip-flop, so the low byte is read first. Channel 5 does the same
    // through D8h and reads port C6h.
    WritePortByte(0x0C, 0);
    lo = ReadPortByte(uint16_t(2 * ch + 1));
    hi = ReadPortByte(uint16_t(2 * ch + 1));
  } else {
    WritePortByte(0xD8, 0);
    uint16_t port = uint16_t(0xC0 + 4 * (ch - 4) + 2);
    lo = ReadPortByte(port);
    hi = ReadPortByte(port);
  }
  EnableInterrupts();
  return uint16_t(lo | hi << 8);
}

int32_t DmaReadPosition() {
  if (!Wave.running) return -1;
  int32_t pos = ReadPosition();
  // Taken from the last periodic step and not from pos, with the initial -1 read as 0.
  Mix.globalMixEnd = uint32_t(std::max(Mix.periodicPos, 0));
  return pos;
}

void FillSilence(uint32_t planeOffset, uint32_t from, uint32_t to) {
  if (from >= Mix.size || to > Mix.size) return;
  uint8_t* plane = Mix.ring + planeOffset;
  auto fill = [&](uint32_t a, uint32_t b) {
    // The pattern byte is picked by the offset's low two bits, so it stays in phase wherever a
    // fill begins.
    for (uint32_t i = a; i < b; ++i) plane[i] = uint8_t(Mix.silence >> (8 * (i & 3)));
  };
  if (from <= to) {
    fill(from, to);
  } else {
    fill(from, Mix.size);
    fill(0, to);
  }
}

void PeriodicMix() {
  // UserTickHandler lets interrupts in, so a tick can arrive during a long mix; it then finds the
  // count above 1 and leaves the ring alone. Its stretch falls to the next step, which measures
  // from periodicPos.
  if (++Mix.reentry == 1 && Wave.running && Wave.mixing) {
    int32_t pos = ReadPosition();
    if (pos >= 0) {
      uint32_t previous = uint32_t(std::max(Mix.periodicPos, 0));
      Mix.periodicPos = pos;
      // Must precede MixAllVoices, as PlayPosition reads it to decide when a voice has ended.
      Mix.outputPassed += RingDistance(previous, uint32_t(pos));
      FillSilence(0, previous, uint32_t(pos));
      if (Config.rap10 && Config.stereo) FillSilence(Mix.size, previous, uint32_t(pos));
      MixAllVoices(uint32_t(pos));
    }
  }
  --Mix.reentry;
}

void UserTickHandler() {
  EnableInterrupts();
  host::outp(0x20, 0x60);
  // 65536 clocks are one full period of the timer at its BIOS rate; they are counted here only
  // while neither the music timer nor a host timer runs.
  if (!MusicTimer.started && HostTimerCount == 0) CountPitClocks(0x10000);
  PeriodicMix();
  CallSavedUserTick();
}

void HookUserTick() { HookUserTickWith(UserTickHandler); }

void HookUserTickWith(void (*handler)()) {
  // A second hook would save our own handler as the old vector, and CallSavedUserTick would then
  // call itself without end.
  if (g_userTickHooked) return;
  g_savedUserTick = host::get_pm_vector(0x1C);
  host::set_pm_vector(0x1C, handler);
  g_userTickHooked = true;
}

void CallSavedUserTick() {
  if (g_savedUserTick) g_savedUserTick();
}

void UnhookUserTick() {
  if (!g_userTickHooked) return;
  host::set_pm_vector(0x1C, g_savedUserTick);
  g_savedUserTick = nullptr;
  g_userTickHooked = false;
}

void MixAllVoices(uint32_t target) {
  if (target >= Mix.size) return;
  for (int slot = 0; slot < kVoices; ++slot) {
    const uint8_t* d = Voices[slot].data;
    if (d != nullptr && d != kReservedVoice && Voices[slot].kind == kMixedVoice) MixVoiceTick(slot, target);
  }
}

// Advances one voice to target. progress counts the sample bytes handed to the mixer and is
// negative while a start delay runs; playPos follows what the card has played.
void MixVoiceTick(int slot, uint32_t target) {
  Voice& v = Voices[slot];
  uint32_t step = RingDistance(v.mixEnd, target);
  if (step == 0) return;
  uint32_t limit = kTickLimitFrames * FrameBytes();
  if (step >= limit) {
    step = limit;
    // A voice far behind takes only the limit now and catches up over later ticks, which bounds
    // the time one tick spends on it.
    target = RingWrap(v.mixEnd + limit);
  }
  int32_t sampleStep = int32_t(OutputToSample(step, v.channels, v.bits));
  uint32_t start = v.mixEnd;
  v.mixEnd = target;
  v.playPos = PlayPosition(v);
  // A length of 0 fails this test while progress is 0, which keeps the loop's modulo from dividing
  // by zero.
  if (v.progress < int32_t(v.length)) {
    int32_t amount = sampleStep;
    if (!v.loop) amount = std::min(amount, int32_t(v.length) - v.progress);
    int32_t old = v.progress;
    v.progress += amount;
    uint32_t offset = uint32_t(std::max(old, 0));
    // The delay ends within this step: from -100 with a step of 300, the start moves on by 100
    // sample bytes and the first 200 bytes of the sample are mixed.
    if (old < 0) {
      start = RingWrap(start + SampleToOutput(uint32_t(-old), v.channels, v.bits));
      amount = v.progress;
    }
    if (amount > 0) {
      if (v.loop) {
        MixLooped(start, uint32_t(amount), v.data, offset, v.length, target, v.volume, v.pan, v.channels, v.bits);
        v.progress %= int32_t(v.length);
        if (v.playPos > 0) v.playPos %= int32_t(v.length);
      } else {
        MixVoice(start, v.data + offset, uint32_t(amount), target, v.volume, v.pan, v.channels, v.bits);
      }
    }
  }
  // The end is judged by playPos, as progress reaches the length while the last mixed part still
  // waits in the ring. Clearing data takes the voice out of MixAllVoices.
  if (!v.loop && v.playPos >= int32_t(v.length)) v.data = nullptr;
}

// Cuts the run at each loop end: length 1000, offset 900 and 300 bytes mix 100, then 200 from the
// start, and return 200. The length must be above 0 and the offset below it, or bytes would not
// shrink.
uint32_t MixLooped(uint32_t ringPos, uint32_t bytes, const uint8_t* sample, uint32_t offset, uint32_t length,
                   uint32_t mixEnd, int volume, int pan, int channels, int bits) {
  while (bytes > 0) {
    uint32_t part = std::min(length - offset, bytes);
    MixVoice(ringPos, sample + offset, part, mixEnd, volume, pan, channels, bits);
    ringPos = RingWrap(ringPos + SampleToOutput(part, channels, bits));
    offset += part;
    if (offset >= length) offset = 0;
    bytes -= part;
  }
  return offset;
}

uint32_t MixVoice(uint32_t ringPos, const uint8_t* sample, uint32_t bytes, uint32_t mixEnd, int volume,
                  int pan, int channels, int bits) {
  if (bytes == 0) return 0;
  ringPos &= ~3u;
  // With mixEnd at or below ringPos the stretch wraps, and this first run goes to the ring's end:
  // from 4000 to 100 in a ring of 4096 it has 96 bytes, and the second run 100.
  uint32_t room = mixEnd > ringPos ? mixEnd - ringPos : Mix.size - ringPos;
  uint32_t left = Kernel(ringPos, sample, room, bytes, volume, pan, channels, bits);
  // A mixEnd of 0 means the stretch ended exactly at the ring's end, so there is no second run.
  if (left > 0 && mixEnd != 0 && mixEnd <= ringPos)
    left = Kernel(0, sample + (bytes - left), mixEnd, left, volume, pan, channels, bits);
  return left;
}
