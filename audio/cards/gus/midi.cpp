// General MIDI on the GF1: channel messages become voices that play the
// waves of the loaded patches, with key scaling, pitch bend, the patch's
// six-stage envelope run by the volume-ramp interrupts, vibrato on GF1
// timer 2 and tremolo by looping volume ramps.
#include "audio/cards/gus/midi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/cards/gus/interrupts.h"
#include "audio/cards/gus/patches.h"
#include "audio/cards/gus/start.h"

// The MIDI calls and the interrupt callbacks Envelope, SampleEnd and VibratoTick all change this
// state and the GF1's selected voice, so a change that spans several fields or registers belongs
// between EnterGusCritical and LeaveGusCritical.
GusMidiState GusMidi;

namespace {

// Maps a 7-bit velocity or volume to a level of 0 to 255. The step from 0 to 129 means that even
// value 1 is well above silence.
constexpr uint8_t kVolumeTable[128] = {
    0,   129, 145, 155, 161, 166, 171, 174, 177, 180, 182, 185, 187, 188, 190, 192, 193, 195, 196, 197, 198, 199,
    201, 202, 203, 203, 204, 205, 206, 207, 208, 208, 209, 210, 211, 211, 212, 213, 213, 214, 214, 215, 215, 216,
    217, 217, 218, 218, 219, 219, 219, 220, 220, 221, 221, 222, 222, 222, 223, 223, 224, 224, 224, 225, 225, 226,
    227, 228, 229, 230, 231, 231, 232, 233, 234, 234, 235, 236, 236, 237, 238, 238, 239, 239, 240, 241, 241, 242,
    242, 243, 243, 244, 244, 244, 245, 245, 246, 246, 247, 247, 247, 248, 248, 249, 249, 249, 250, 250, 250, 251,
    251, 251, 252, 252, 252, 253, 253, 253, 254, 254, 254, 254, 255, 255, 255, 255, 255, 255};
// Twelve equal semitones in 10-bit fixed point, so 1024 stands for a ratio of 1.
constexpr uint16_t kSemitones[12] = {1024, 1085, 1149, 1218, 1290, 1367, 1448, 1534, 1625, 1722, 1825, 1933};
// GF1 timer 2 counts up in steps of 320 microseconds and fires at 256, so 187 gives 69 steps,
// 22.08 ms, or about 45.29 ticks a second. The 45289 in SetupVibrato is that rate in thousandths
// and must change along with this.
constexpr uint8_t kVibratoCount = 187;
// Departs: frequency controls are held to 7FFFh, as register 01h takes them doubled in 16 bits and a wrapped one plays a wrong note.
constexpr uint16_t kMaxFc = 0x7FFF;

GusMidiVoice& V(int v) { return GusMidi.voices[v]; }
GusMidiChannel& Ch(int c) { return GusMidi.channels[c & 15]; }

// Each full octave doubles the table entry: 14 semitones give 1149 << 1 = 2298. The argument must
// not be negative.
uint32_t Ratio(int semitones) { return uint32_t(kSemitones[semitones % 12]) << (semitones / 12); }

uint16_t ClampFc(uint64_t fc) { return uint16_t(std::min<uint64_t>(fc, kMaxFc)); }

// Ramps here run no lower than level 5, so envelope targets are raised to it.
int AtLeast5(int v) { return std::max(5, v); }

// From the note's frequency over the wave's root, through its rate ratio.
uint16_t FrequencyControl(const GusWave& w, uint32_t f) {
  // Both divisions round to nearest, and the floors of 1 keep a zero in the patch from dividing by
  // zero. With f 880000, root 440000 and rate ratio 512, overRoot is 1024 and the result 1024.
  uint64_t root = std::max<uint32_t>(w.rootFreq, 1), ratio = std::max<uint16_t>(w.rateRatio, 1);
  uint64_t overRoot = (uint64_t(f) * 512 + root / 2) / root;
  return ClampFc((overRoot * 512 + ratio / 2) / ratio);
}

// This and the next two helpers act on the voice selected last, so SelectGusVoice must come first.
void WriteVolumeControl(int v) { WriteGusTwice(0x0D, V(v).volumeControl); }
void WriteVoiceControl(int v) { WriteGusTwice(0x00, V(v).voiceControl); }
// Halts the ramp on the chip only; the voice's volumeControl copy keeps its old bits, which
// callers then edit and write back.
void StopRamp() { WriteGusTwice(0x0D, 3); }
// The top eight bits of the volume register, the same scale that ramp bounds in registers 07h and
// 08h use.
uint8_t CurrentLevel() { return uint8_t(ReadGus16(0x89) >> 8); }

bool Sounding(int v, int channel) { return (V(v).state & kMidiInUse) && V(v).channel == channel; }

// The voice plays on to the end of its sample without looping.
void EndLoop(int v) {
  // Loop off and interrupt on; the boundary then moves from the loop's end to the wave's own end,
  // or to its start when it plays backward. The interrupt this arms is what brings SampleEnd.
  GusMidiVoice& m = V(v);
  m.voiceControl = uint8_t((m.voiceControl & ~0x08) | 0x20);
  if (m.wave->modes & kWaveBackward) WriteGusAddress(0x02, uint32_t(m.wave->startImage[0]) << 16 | m.wave->startImage[1]);
  else WriteGusAddress(0x04, uint32_t(m.wave->endImage[0]) << 16 | m.wave->endImage[1]);
  WriteVoiceControl(v);
}

void StopVibrato() {
  // Counts voices with vibrato, not notes. Each StartVibrato needs one StopVibrato, which the
  // voice's vibrato flag keeps track of; the last one out stops the timer.
  if (--GusMidi.vibratoVoices <= 0) {
    GusMidi.vibratoVoices = 0;
    StopGusTimer2();
  }
}

int VibratoTick(int);

void StartVibrato() {
  // Only the step from 0 to 1 starts the timer; later voices join the tick already running.
  if (++GusMidi.vibratoVoices == 1) StartGusTimer2(VibratoTick, kVibratoCount);
}

// Starts the quickest ramp down to level 5, without a ramp interrupt, so Envelope is not called
// for it. A voice already at 5 or below gets no ramp. It does not wait: FreeVoice does that.
void FastFade(int v) {
  GusMidiVoice& m = V(v);
  m.state = uint8_t((m.state & ~kMidiHeld) | kMidiReleased | kMidiFinishing);
  SelectGusVoice(v);
  StopRamp();
  if (CurrentLevel() > 5) {
    m.volumeControl = 0x40;
    WriteGus8(0x07, 5);
    WriteGus8(0x06, 0x3F);
    WriteGusTwice(0x0D, 0x40);
  }
}

void FreeVoice(int v) {
  GusMidiVoice& m = V(v);
  SelectGusVoice(v);
  // The fade must end before the voice is stopped, or the sound would be cut off at whatever level
  // it had reached.
  WaitRampStopped();
  WriteGusTwice(0x00, 3);
  m.state = 0;
  m.pendingStage = 0;
  // The allocator may hand the voice out again from here on. The sibling lists that name it are
  // left as they are, so their users check kMidiInUse before they touch a member.
  ReleaseGusVoice(v);
  GusMidi.owners[v] = GusNoteOwner{};
  if (m.vibrato) {
    m.vibrato = false;
    StopVibrato();
  }
}

// All fades first, then the frees, so the group falls silent together.
template <typename Pick>
void FadeAndFree(Pick pick) {
  // The pick is asked again in the second pass, so it must not depend on the state flags that
  // FastFade changes.
  for (int v = 0; v < kGusMidiVoices; ++v)
    if ((V(v).state & kMidiInUse) && pick(v)) FastFade(v);
  for (int v = 0; v < kGusMidiVoices; ++v)
    if ((V(v).state & kMidiInUse) && pick(v)) FreeVoice(v);
}

// Departs: of the stolen voice's group only the voices MIDI still plays fade, as one freed before may now play a sample stream.
void StealGroup(int voice) {
  // AllocGusVoice calls this for its victim, inside its critical section. The whole note goes, not
  // one layer of it; FreeVoice clears the victim's busy bit and the allocator then sets it again
  // for the new owner.
  const uint16_t* group = GusMidi.siblings[voice];
  FadeAndFree([&](int v) { return std::find(group, group + kGusLayers, v) != group + kGusLayers; });
}

int Gain(int velocity, int channel) {
  // 48705 is 255 * 191, and 191 is the highest master, 127, plus 64, so full velocity, volume and
  // master give 255. Master 1 still leaves 86. Velocity and channel volume index the table and
  // must be within 0 to 127.
  return kVolumeTable[velocity] * (GusMidi.master + 64) * kVolumeTable[Ch(channel).volume] / 48705;
}

// Bounds are inclusive, so neighbours can share a frequency; of a run of adjacent waves that cover
// it the last one wins. With ranges up to 300000 and from 300000, a note at 300000 takes the
// second.
const GusWave* PickWave(const GusWave* waves, int count, uint32_t f) {
  auto covers = [&](int i) { return waves[i].lowFreq <= f && f <= waves[i].highFreq; };
  for (int i = 0; i < count; ++i) {
    if (!covers(i)) continue;
    while (i + 1 < count && covers(i + 1)) ++i;
    return &waves[i];
  }
  return nullptr;
}

// Scales the distance from the key scaleFreq by scaleFactor / 1024 and interpolates between the
// two nearest notes. With scaleFreq 60, factor 512 and note 65, n is 2560, so k is 62 and the
// fraction 512: halfway from note 62 to 63. The shift rounds down for keys below scaleFreq too,
// which keeps the fraction positive.
uint32_t ScaledFrequency(const GusWave& w, int note) {
  if (w.scaleFactor == 1024) return GusNoteFrequency(note);
  int32_t n = (note - int32_t(w.scaleFreq)) * int32_t(w.scaleFactor);
  int32_t k = (n >> 10) + w.scaleFreq;
  int64_t fraction = n & 0x3FF;
  if (k < 0) k = 0;
  // The interpolation reads note k + 1, so the top note has to return early.
  if (k >= 127) return GusNoteFrequency(127);
  int64_t lo = GusNoteFrequency(k), hi = GusNoteFrequency(k + 1);
  if (k >= 95) return uint32_t((lo / 32 + (hi / 32 - lo / 32) * fraction / 1024) * 32);
  return uint32_t(lo + (hi - lo) * fraction / 1024);
}

void SetupVibrato(int v, bool reset) {
  GusMidiVoice& m = V(v);
  const GusMidiChannel& c = Ch(m.channel);
  // A raised modulation wheel replaces the wave's own vibrato as a whole: depth, rate and sweep.
  bool fromChannel = c.modDepth != 0;
  int depth = fromChannel ? c.modDepth : m.wave->vibratoDepth;
  int rate = fromChannel ? c.modRate : m.wave->vibratoRate;
  int sweep = fromChannel ? c.modSweep : m.wave->vibratoSweep;
  // r is the vibrato rate in thousandths of a hertz, and a cycle has four quarters. Rate 200 gives
  // r = 4718, and 45289 / 18872 is 2 timer ticks a quarter. The clamp to at least 1 also protects
  // the division in VibratoTick.
  int r = (rate * 2334 + 5000) / 100;
  int steps = 45289 / (4 * r);
  if (45289 % (4 * r) > 2 * r) ++steps;
  m.stepsPerQuarter = uint8_t(std::clamp(steps, 1, 255));
  // 21 units of depth make a semitone, and the swing goes half of it to each side: depth 21 at
  // bentFc 1024 gives (1085 - 1024) / 2 = 30. The amplitude depends on bentFc, so a pitch bend has
  // to compute it anew.
  int k = depth / 21;
  int64_t ratio = Ratio(k) + (int64_t(Ratio(k + 1)) - Ratio(k)) * (depth % 21) / 21;
  m.vibratoAmplitude = int16_t(((ratio * m.bentFc / 1024) - m.bentFc) / 2);
  if (reset) {
    m.vibratoSweepLeft = uint8_t(sweep);
    m.vibratoStep = 0;
    m.vibratoQuarter = 0;
  }
}

void SetupTremolo(int v) {
  GusMidiVoice& m = V(v);
  const GusMidiChannel& c = Ch(m.channel);
  bool fromChannel = c.tremoloDepth != 0;
  int depth = fromChannel ? c.tremoloDepth : m.wave->tremoloDepth;
  int rate = fromChannel ? c.tremoloRate : m.wave->tremoloRate;
  // The tremolo swings around the sustain level, the third envelope point. Near the limits the
  // centre moves and the span stays: with centre 100 and depth 55 the span is 7, from 97 to 104.
  int centre = m.gain * m.wave->envOffset[2] / 255;
  int span = (depth + 1) / 8, half = span / 2, odd = span & 1;
  if (centre - half < 5) centre = half + 5;
  if (centre + half + odd > 251) centre = 251 - half - odd;
  m.tremoloLow = uint8_t(centre - half);
  m.tremoloHigh = uint8_t(centre + half + odd);
  int64_t steps = int64_t(m.tremoloHigh - m.tremoloLow) * 16 * Gus.activeVoices * 16;
  int64_t period = int64_t(5000000 / (rate * 2334 + 5000)) * 100000;
  int scale = 0;
  while (scale <= 3 && steps <= period) {
    steps *= 8;
    ++scale;
  }
  scale = std::min(scale, 3);
  // The rate byte holds the increment in its low six bits and the scale, each step eight times
  // slower, in the top two. A period of 0 takes the fastest increment and avoids the division.
  int64_t increment = period ? std::min<int64_t>((period / 2 + steps) / period, 63) : 63;
  m.tremoloRate = uint8_t(increment | scale << 6);
}

void WriteFrequency(int v, int offset = 0) {
  SelectGusVoice(v);
  // The offset goes to the chip only and bentFc stays, so vibrato cannot drift. The clamp keeps
  // the doubled value within 16 bits.
  WriteGus16(0x01, uint16_t(ClampFc(uint64_t(std::max(0, V(v).bentFc + offset))) * 2));
}

// Re-ramps a sounding voice to its envelope at a new gain.
void ApplyVolume(int v) {
  // Works out how far the current stage has come, finds that point on the envelope at the new
  // gain, and ramps there quickly. The interrupt at the end of that ramp brings Envelope, which
  // sees pendingStage and finishes the stage.
  GusMidiVoice& m = V(v);
  const GusWave& w = *m.wave;
  m.gain = uint16_t(Gain(m.velocity, m.channel));
  if (w.tremoloDepth) SetupTremolo(v);
  SelectGusVoice(v);
  StopRamp();
  int level = ReadGus16(0x89) >> 4;
  // While an earlier volume change is still ramping, the present level is not on the envelope's
  // line, so the progress saved then is kept.
  if (!m.pendingStage) {
    if (m.target == m.start || (m.state & kMidiHeld)) {
      m.progress = 1024;
    } else {
      // The level is in sixteenths here. With start 5, target 105 and level 880, which is 55,
      // progress is 800 * 1024 / 1600 = 512, half way. The test above keeps an equal start and
      // target from dividing by zero.
      int32_t p = std::abs((level - 16 * m.start) * 1024 / (16 * (m.target - m.start)));
      m.progress = p == 0 ? 1024 : std::min(p, 1024);
    }
  }
  int s = m.stage, from, to;
  auto of = [&](int offset) { return m.gain * offset / 255; };
  if (s == 0) {
    from = 0;
    to = of(w.envOffset[0]);
  } else if (s >= 6) {
    from = to = of(w.envOffset[5]);
  } else if (s == 3 && (w.modes & kWaveSustain)) {
    // releaseLevel is an envelope offset, not a level, so it scales with the new gain. A held note
    // stays there; a released one heads for the fourth point.
    from = of(m.releaseLevel);
    to = (m.state & kMidiHeld) ? from : of(w.envOffset[3]);
  } else {
    to = of(w.envOffset[s]);
    from = of(w.envOffset[s - 1]);
  }
  from = AtLeast5(from);
  to = AtLeast5(to);
  int n = std::clamp(from + ((to - from) * m.progress + 512) / 1024, 5, 251);
  int present = level / 16;
  if (n < present) {
    m.volumeControl |= 0x40;
    WriteGus8(0x07, uint8_t(n));
    WriteGus8(0x08, uint8_t(present));
  } else if (n > present) {
    // Past stage 3 a higher gain does not lift the voice again.
    if (s > 3) {
      n = present;
    } else {
      m.volumeControl &= uint8_t(~0x40);
      WriteGus8(0x07, uint8_t(present));
      WriteGus8(0x08, uint8_t(n));
    }
  }
  if (n != present) {
    // The target is the stage's end, not the n of this short ramp, as Envelope continues towards
    // it afterwards.
    m.target = uint8_t(to);
    m.start = uint8_t(from);
    WriteGus8(0x06, 0x43);
  }
  // One more than the stage, so that 0 can mean none pending even for stage 0.
  m.pendingStage = uint8_t(s + 1);
  m.volumeControl = uint8_t((m.volumeControl & ~3) | 0x20);
  WriteVolumeControl(v);
}

void ReleaseLevelFrom(GusMidiVoice& m, int current) {
  // Turns a level back into an envelope offset free of the gain: level 60 at gain 120 gives 127.
  // An offset already recorded by the sustain stage is kept.
  if (m.releaseLevel == 0) m.releaseLevel = uint8_t(std::min(255, current * 255 / std::max<int>(1, m.gain)));
}

// A wave without an envelope, or with fast release, fades straight to level 5 as stage 5; a
// sustaining one moves on to stage 3. An envelope with neither flag needs nothing here and runs on
// by its interrupts. The caller has already set kMidiReleased.
void ReleaseVoice(int v) {
  GusMidiVoice& m = V(v);
  const GusWave& w = *m.wave;
  SelectGusVoice(v);
  if (!(w.modes & kWaveEnvelope)) EndLoop(v);
  if (!(w.modes & kWaveEnvelope) || (w.modes & kWaveFastRelease)) {
    StopRamp();
    // Clears the stop bits and the looping bits a tremolo may have left, then sets direction down
    // and the interrupt. With the looping bits still on, the ramp would go on bouncing instead of
    // ending.
    m.volumeControl = uint8_t((m.volumeControl & ~0x1B) | 0x60);
    m.stage = 5;
    int c = CurrentLevel();
    ReleaseLevelFrom(m, c);
    m.start = uint8_t(c);
    m.target = 5;
    WriteGus8(0x06, w.envRate[5]);
    WriteGus8(0x07, 5);
    WriteVolumeControl(v);
  } else if (w.modes & kWaveSustain) {
    StopRamp();
    if (m.stage < 3) m.stage = 3;
    m.volumeControl = uint8_t((m.volumeControl & ~0x1B) | 0x20);
    WriteGus8(0x06, w.envRate[3]);
    int c = CurrentLevel();
    ReleaseLevelFrom(m, c);
    m.start = uint8_t(c);
    int target = AtLeast5(m.gain * w.envOffset[3] / 255);
    m.target = uint8_t(target);
    if (target > c) {
      m.volumeControl &= uint8_t(~0x40);
      WriteGus8(0x07, uint8_t(c));
      WriteGus8(0x08, uint8_t(target));
    } else {
      m.volumeControl |= 0x40;
      WriteGus8(0x07, uint8_t(target));
      WriteGus8(0x08, uint8_t(c));
    }
    WriteVolumeControl(v);
  }
}

void PedalUp(int channel) {
  // Departs: note 0 is released too; a held note 0 would otherwise sound on until a steal or reset.
  for (int v = 0; v < kGusMidiVoices; ++v) {
    // A copy, as GusNoteOff clears the entry. The channel's pedal flag must be off before this
    // runs, or GusNoteOff would only mark the note again.
    const GusNoteOwner o = GusMidi.owners[v];
    if (o.valid && o.releasePending && o.channel == channel) GusNoteOff(o.note, channel);
  }
}

void Modulation(int channel, int value) {
  GusMidiChannel& c = Ch(channel);
  // Wheel values 1 to 127 become depths 2 to 31, about one and a half semitones at most; 0 hands
  // vibrato back to the wave.
  c.modDepth = uint8_t(value == 0 ? 0 : value * 30 / 128 + 2);
  c.modRate = 200;
  c.modSweep = 0;
  for (int v = 0; v < kGusMidiVoices; ++v) {
    if (!Sounding(v, channel)) continue;
    GusMidiVoice& m = V(v);
    bool on = m.wave->vibratoDepth || c.modDepth;
    if (on && !m.vibrato) StartVibrato();
    if (!on && m.vibrato) StopVibrato();
    m.vibrato = on;
    // While the wheel is up the vibrato keeps its phase, so moving it does not jerk the pitch;
    // back at 0 the wave's own sweep starts over.
    if (on) SetupVibrato(v, c.modDepth == 0);
  }
}

void ApplyPan(int channel) {
  for (int v = 0; v < kGusMidiVoices; ++v)
    if (Sounding(v, channel)) {
      SelectGusVoice(v);
      WriteGus8(0x0C, Ch(channel).pan);
    }
}

int Envelope(int v) {
  // Returning 0 for a voice MIDI does not play lets the next handler of the ramp chain have it.
  if (v < 0 || v >= kGusMidiVoices || !(V(v).state & kMidiInUse)) return 0;
  GusMidiVoice& m = V(v);
  const GusWave& w = *m.wave;
  m.volumeControl &= uint8_t(~0xA0);
  SelectGusVoice(v);
  StopRamp();
  int c = CurrentLevel();
  // A pending stage means this interrupt ended ApplyVolume's short ramp, so the same stage is
  // entered again instead of the next.
  bool reenter = m.pendingStage != 0;
  if (reenter) {
    m.stage = uint8_t(m.pendingStage - 1);
    m.pendingStage = 0;
  } else {
    ++m.stage;
  }
  if (m.stage >= 6) {
    if (!reenter) m.start = m.target;
    // The envelope is over: the wave may run out, and SampleEnd frees the voice because of
    // kMidiFinishing.
    m.state = uint8_t((m.state & ~kMidiHeld) | kMidiReleased | kMidiFinishing);
    EndLoop(v);
  } else if (m.stage == 3 && (w.modes & kWaveSustain) && !(m.state & kMidiReleased)) {
    // The sustain point: no interrupt is armed, so the voice stays in this stage until
    // ReleaseVoice moves it on. With tremolo the ramp loops between its two bounds meanwhile.
    m.state |= kMidiHeld;
    if (!reenter) m.start = m.target;
    m.releaseLevel = w.envOffset[2];
    if (w.tremoloDepth) {
      bool down = (ReadGus16(0x89) >> 4) > m.tremoloLow;
      m.volumeControl = uint8_t((m.volumeControl & ~0x43) | (down ? 0x40 : 0) | 0x18);
      WriteGus8(0x06, m.tremoloRate);
      WriteGus8(0x07, m.tremoloLow);
      WriteGus8(0x08, m.tremoloHigh);
    } else {
      m.volumeControl |= 3;  // no ramp: the level stays
    }
  } else {
    m.volumeControl = uint8_t((m.volumeControl & ~3) | 0x20);
    WriteGus8(0x06, w.envRate[m.stage]);
    // On re-entry the target is the one ApplyVolume set for the new gain, so it is not worked out
    // again.
    int target = m.target;
    if (!reenter) {
      m.start = m.target;
      target = AtLeast5(m.gain * w.envOffset[m.stage] / 255);
      m.target = uint8_t(target);
    }
    if (c > target) {
      m.volumeControl |= 0x40;
      WriteGus8(0x07, uint8_t(target));
    } else {
      m.volumeControl &= uint8_t(~0x40);
      WriteGus8(0x08, uint8_t(target));
    }
  }
  WriteVolumeControl(v);
  return 1;
}

int SampleEnd(int v) {
  if (v < 0 || v >= kGusMidiVoices || !(V(v).state & kMidiInUse)) return 0;
  GusMidiVoice& m = V(v);
  m.voiceControl &= uint8_t(~0xA0);
  SelectGusVoice(v);
  WriteVoiceControl(v);
  // If the sample runs out before the envelope does, the voice is kept; stage 6 arms this
  // interrupt again through EndLoop.
  if ((m.state & kMidiFinishing) && m.stage != 0) {
    FastFade(v);
    FreeVoice(v);
  }
  return 1;
}

int VibratoTick(int) {
  for (int v = 0; v < kGusMidiVoices; ++v) {
    GusMidiVoice& m = V(v);
    if (!(m.state & kMidiInUse) || !m.vibrato) continue;
    int amplitude = m.vibratoAmplitude;
    int b = amplitude * m.vibratoStep / m.stepsPerQuarter;
    // A triangle in four quarters: up, back, down, back. Amplitude 30 with 2 steps a quarter gives
    // 0, 15, 30, 15, 0, -15, -30, -15.
    int offset = m.vibratoQuarter == 0 ? b : m.vibratoQuarter == 1 ? amplitude - b : m.vibratoQuarter == 2 ? -b : -(amplitude - b);
    int sweep = Ch(m.channel).modDepth ? Ch(m.channel).modSweep : m.wave->vibratoSweep;
    if (m.vibratoSweepLeft && sweep) {
      // The sweep fades the vibrato in from 0 at the first tick to full depth when the count runs
      // out.
      offset = offset * (sweep - m.vibratoSweepLeft) / sweep;
      --m.vibratoSweepLeft;
    }
    WriteFrequency(v, offset);
    if (++m.vibratoStep >= m.stepsPerQuarter) {
      m.vibratoStep = 0;
      m.vibratoQuarter = uint8_t((m.vibratoQuarter + 1) & 3);
    }
  }
  // A nonzero result would make the timer service drop this handler.
  return 0;
}

// The layer's voice for the note; false when the layer has waves and none
// covers the note.
bool StartLayer(const GusPatchEntry& p, int layer, int note, int velocity, int channel, uint16_t* started, int& count) {
  const GusWave* waves = p.firstWave[layer];
  int n = p.waveCount[layer];
  // An empty layer, like a failed allocation below, counts as covered, so that only a real gap in
  // the waves is reported.
  if (!waves || n == 0) return true;
  // The first wave's key scaling sets the frequency for the whole layer, before a wave is chosen.
  uint32_t f = ScaledFrequency(waves[0], note);
  const GusWave* w = PickWave(waves, n, f);
  if (!w) return false;
  int v = AllocGusVoice(1, StealGroup);
  if (v < 0) return true;
  GusMidiVoice& m = V(v);
  GusMidiChannel& c = Ch(channel);
  // Only after the allocation, since a steal clears the owner entry and state of this same voice.
  GusMidi.owners[v] = {true, false, uint8_t(note), uint8_t(channel)};
  m = GusMidiVoice{};
  m.wave = w;
  m.channel = uint8_t(channel);
  m.velocity = uint8_t(std::clamp(velocity, 1, 127));
  m.gain = uint16_t(Gain(m.velocity, channel));
  m.fc = FrequencyControl(*w, f);
  m.bentFc = c.bendFactor == 1024 ? m.fc : ClampFc(uint64_t(m.fc) * c.bendFactor / 1024);
  WriteFrequency(v);
  // Pan 16 lies outside the 0 to 15 a controller can set and means the wave's own balance.
  WriteGus8(0x0C, c.pan == 16 ? w->balance : c.pan);
  m.voiceControl = uint8_t((w->modes & kWaveLoop ? 0x08 : 0) | (w->modes & kWave16 ? 0x04 : 0) |
                           (w->modes & kWaveBidi ? 0x10 : 0) | (w->modes & kWaveBackward ? 0x40 : 0));
  const uint16_t* from = w->modes & kWaveBackward ? w->endImage : w->startImage;
  // Departs: a wave that does not loop plays to its end; stopped at its loop end, drums of loop end 0 were silent.
  const uint16_t* end = w->modes & kWaveLoop ? w->loopEndImage : w->endImage;
  WriteGus16(0x0B, from[1]);
  WriteGus16(0x0A, from[0]);
  WriteGus16(0x03, w->loopStartImage[1]);
  WriteGus16(0x02, w->loopStartImage[0]);
  WriteGus16(0x05, end[1]);
  WriteGus16(0x04, end[0]);
  WriteGus8(0x06, w->envRate[0]);
  WriteGus8(0x07, 5);
  m.target = uint8_t(AtLeast5(m.gain * w->envOffset[0] / 255));
  WriteGus8(0x08, m.target);
  m.volumeControl = 0x20;
  if (w->vibratoDepth || c.modDepth) {
    m.vibrato = true;
    SetupVibrato(v, true);
    StartVibrato();
  }
  if (w->tremoloDepth) SetupTremolo(v);
  // From here the callbacks accept the voice. Voice control is written last because its clear stop
  // bits start playback, and addresses, frequency and ramp must be in place by then.
  m.state = kMidiInUse;
  SelectGusVoice(v);
  WriteVolumeControl(v);
  WriteVoiceControl(v);
  started[count++] = uint16_t(v);
  return true;
}

// A note that no wave of its patch covers stays silent; said once a note.
void SayUncovered(GusPatchEntry& p, int note) {
  // One bit a note in four words: note 60 is bit 28 of word 1.
  uint32_t& said = p.uncovered[note / 32 & 3];
  const uint32_t bit = 1u << (note % 32);
  if (said & bit) return;
  said |= bit;
  GusNotice(GusPatchFileName(p) + " covers no wave for note " + std::to_string(note));
}

}  // namespace

uint32_t GusNoteFrequency(int note) {
  static const auto table = [] {
    std::array<uint32_t, 128> t{};
    // In thousandths of a hertz: note 69 is 440000. The table is built on the first call.
    for (int n = 0; n < 128; ++n) t[size_t(n)] = uint32_t(std::llround(440000.0 * std::pow(2.0, (n - 69) / 12.0)));
    return t;
  }();
  return table[size_t(std::clamp(note, 0, 127))];
}

uint16_t GusBendFactor(int range, int lsb, int msb) {
  if (range == 0) return 1024;
  // The 14-bit bend is centred on 8192. Range 2 at full up gives s = 1, r = 8190 and a factor of
  // 1148; full down takes the reciprocal of 1149, which is 912.
  int x = range * ((msb * 128 + lsb) - 8192);
  int s = std::abs(x) / 8192, r = std::abs(x) % 8192;
  uint32_t lo = Ratio(s), hi = Ratio(s + 1);
  uint32_t factor = lo + (hi - lo) * uint32_t(r) / 8192;
  return uint16_t(x < 0 ? 0x100000 / factor : std::min<uint32_t>(factor, 0xFFFF));
}

int InitGusMidi() {
  GusMidi = GusMidiState{};
  for (auto& s : GusMidi.siblings) std::fill(std::begin(s), std::end(s), kNoSibling);
  // The chains do not look for duplicates, so they must be cleared before a second initialisation.
  if (AddGusRampHandler(Envelope) || AddGusWaveHandler(SampleEnd)) return kGusNoSlot;
  return 0;
}

void GusMidiMessage(uint8_t status, uint8_t d1, uint8_t d2) {
  int channel = status & 0x0F;
  d1 &= 0x7F;
  d2 &= 0x7F;
  switch (status & 0xF0) {
    case 0x80: GusNoteOff(d1, channel); break;
    case 0x90:
      if (channel == 9) {
        // On channel 9 the note selects the patch, from the upper half of the map; 0xFF means
        // none, and the note is dropped.
        uint8_t p = GusProgramMap[128 + d1];
        if (p != 0xFF) GusNoteOn(p, d1, d2, channel);
      } else {
        GusNoteOn(Ch(channel).patch, d1, d2, channel);
      }
      break;
    case 0xB0: GusController(channel, d1, d2); break;
    case 0xC0:
      if (channel != 9 && GusProgramMap[d1] != 0xFF) Ch(channel).patch = GusProgramMap[d1];
      break;
    case 0xE0: GusPitchBend(channel, d1, d2); break;
    default: break;
  }
}

void GusNoteOn(int patch, int note, int velocity, int channel) {
  if (velocity == 0) {
    GusNoteOff(note, channel);
    return;
  }
  if (patch < 0 || patch >= GusPatchCount) return;
  GusPatchEntry& p = GusPatches[patch];
  EnterGusCritical();
  uint16_t started[kGusLayers];
  int count = 0;
  bool covered = false;
  for (int layer = 0; layer < std::min<int>(p.layers, kGusLayers); ++layer)
    covered |= StartLayer(p, layer, note, velocity, channel, started, count);
  if (p.layers && !covered) SayUncovered(p, note & 0x7F);
  // Each voice of the note lists the whole group, itself included, so a steal or note-off can
  // start from any member.
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < kGusLayers; ++k) GusMidi.siblings[started[i]][k] = k < count ? started[k] : kNoSibling;
  LeaveGusCritical();
}

void GusNoteOff(int note, int channel) {
  EnterGusCritical();
  auto owns = [&](const GusNoteOwner& o) { return o.valid && o.note == note && o.channel == channel; };
  if (Ch(channel).flags & 1) {
    for (GusNoteOwner& o : GusMidi.owners)
      if (owns(o)) o.releasePending = true;
  } else {
    int first = -1;
    // Only the first matching group is released, so a note struck twice needs two note-offs.
    for (int v = 0; v < kGusMidiVoices && first < 0; ++v)
      if (owns(GusMidi.owners[v])) first = v;
    if (first >= 0) {
      uint16_t group[kGusLayers];
      std::copy(std::begin(GusMidi.siblings[first]), std::end(GusMidi.siblings[first]), group);
      for (uint16_t s : group) {
        if (s == kNoSibling || s >= kGusMidiVoices) continue;
        // The allocator steals the highest priority number first, so released notes go before held
        // ones.
        RaiseGusVoicePriority(s, 32);
        GusMidiVoice& m = V(s);
        if (!(m.state & kMidiInUse) || (m.state & kMidiReleased)) continue;
        GusMidi.owners[s] = GusNoteOwner{};
        m.state = uint8_t((m.state & ~kMidiHeld) | kMidiReleased);
        ReleaseVoice(s);
      }
    }
  }
  LeaveGusCritical();
}

void GusController(int channel, int controller, int value) {
  GusMidiChannel& c = Ch(channel);
  EnterGusCritical();
  switch (controller) {
    case 1: Modulation(channel, value); break;
    case 6:
      if (c.rpnMsb == 0 && c.rpnLsb == 0) c.bendRange = uint8_t(std::min(value, 24));
      break;
    case 7:
      c.volumeController = uint8_t(value);
      // Volume and expression multiply: 100 with expression 64 gives 50. Each controller is stored
      // so that the other can recompute the product.
      GusSetChannelVolume(channel, value * c.expression / 127);
      break;
    case 10:
      c.pan = uint8_t(value / 8);
      ApplyPan(channel);
      break;
    case 11:
      c.expression = uint8_t(value);
      GusSetChannelVolume(channel, value * c.volumeController / 127);
      break;
    case 64: {
      bool wasDown = c.flags & 1;
      c.flags = uint8_t(value >= 64 ? c.flags | 1 : c.flags & ~1);
      if (wasDown && value < 64) PedalUp(channel);
      break;
    }
    case 100: c.rpnLsb = uint8_t(value); break;
    case 101: c.rpnMsb = uint8_t(value); break;
    case 120:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127: FadeAndFree([&](int v) { return V(v).channel == channel; }); break;
    case 121:
      if (c.flags & 1) {
        c.flags &= uint8_t(~1);
        PedalUp(channel);
      }
      Modulation(channel, 0);
      c.bendFactor = 1024;
      c.volume = 100;
      c.volumeController = 100;
      c.expression = 127;
      c.pan = 16;
      break;
    default: break;
  }
  LeaveGusCritical();
}

void GusPitchBend(int channel, int lsb, int msb) {
  GusMidiChannel& c = Ch(channel);
  EnterGusCritical();
  c.bendFactor = GusBendFactor(c.bendRange, lsb, msb);
  for (int v = 0; v < kGusMidiVoices; ++v) {
    if (!Sounding(v, channel)) continue;
    GusMidiVoice& m = V(v);
    // Bent from the unbent fc each time, so successive bends do not add up.
    m.bentFc = ClampFc(uint64_t(m.fc) * c.bendFactor / 1024);
    if (m.vibrato) SetupVibrato(v, true);
    WriteFrequency(v);
  }
  LeaveGusCritical();
}

void GusSetMasterVolume(int volume) {
  EnterGusCritical();
  // With the lower limit of 1 and channel volume held likewise, the gain cannot reach 0; the upper
  // one keeps it within 255.
  GusMidi.master = std::clamp(volume, 1, 127);
  for (int v = 0; v < kGusMidiVoices; ++v)
    if (V(v).state & kMidiInUse) ApplyVolume(v);
  LeaveGusCritical();
}

void GusSetChannelVolume(int channel, int volume) {
  EnterGusCritical();
  Ch(channel).volume = uint8_t(std::clamp(volume, 1, 127));
  for (int v = 0; v < kGusMidiVoices; ++v)
    if (Sounding(v, channel)) ApplyVolume(v);
  LeaveGusCritical();
}

void StopGusPatchVoices(const GusPatchEntry& entry) {
  const GusWave* first = entry.table;
  const GusWave* end = entry.table + entry.wavesLoaded;
  // Voices are matched by their wave pointer, and the callbacks read through it, so this must run
  // before the entry's wave table goes away.
  FadeAndFree([&](int v) { return V(v).wave >= first && V(v).wave < end; });
  // The entry must be an element of GusPatches itself, not a copy, for this index to hold.
  int index = int(&entry - GusPatches);
  for (GusMidiChannel& c : GusMidi.channels)
    if (c.patch == index) c.patch = kGusPatchNone;
}
