// The GF1 of a Gravis UltraSound: the board's ports at its base (210h-260h:
// mix control at +0, IRQ status at +6, the timer ports at +8/+9 with the
// read-back at +0Ah, the IRQ and DMA latches at +0Bh behind the register
// controls at +0Fh; voice select, register select, data and DRAM data at
// +102h-+107h), its global registers (active voices and the output rate
// that follows from them, DRAM DMA through the 8237 with the terminal-count
// interrupt, each transfer going on where the last one ended unless 42h is
// written anew, DRAM byte access, the two timers, reset) and 32 voices that
// play the board's DRAM (up to 1 MB in banks of 256 KB; absent banks read
// FFh) at their frequency between their addresses, with the volume-ramp
// engine, the 12-bit logarithmic volume and pan, raising sample-end and
// ramp-end interrupts. Advanced by the clock at the GF1's output rate (its
// voices also while an interrupt handler, which the clock does not count,
// polls a ramp) and mixed into the host's audio output. One IRQ, chosen by
// the latch codes.
// Plugged by TARQ_CARD=gus at 240h with 1 MB, beside the Sound Blaster 16.
#include <algorithm>
#include <deque>
#include <vector>

#include "host/internal.h"

namespace host {

namespace {

constexpr uint32_t kBank = 0x40000;
constexpr int kVoices = 32;
constexpr uint32_t kOutputClock = 617400;  // Hz x voices: 14 voices give 44100 Hz
constexpr uint8_t kIrqOfLatch[8] = {0, 2, 5, 3, 7, 11, 12, 15};
constexpr int8_t kDmaOfLatch[8] = {-1, 1, 3, 5, 6, 7, -1, -1};
// IRQ status bits (+6).
constexpr uint8_t kTimer1 = 0x04, kTimer2 = 0x08, kWaveIrq = 0x20, kRampIrq = 0x40, kDmaIrq = 0x80;
// Voice and volume control bits.
constexpr uint8_t kStopped = 0x01, kStop = 0x02, kWide = 0x04, kRollOver = 0x04, kLoop = 0x08, kBidi = 0x10,
                  kIrqOn = 0x20, kBackward = 0x40, kPending = 0x80;
constexpr size_t kFifoLimit = 44100;  // a second of frames nobody took is dropped
constexpr uint64_t kPollUs = 2;       // a register's select and read on the ISA bus

struct Gf1Voice {
  uint8_t control = kStopped | kStop, volumeControl = kStopped | kStop;
  uint16_t fc = 0;
  // Addresses in 1/512 sample: the register pair's (high AND 1FFFh) << 16 | low.
  uint32_t start = 0, end = 0, position = 0;
  uint8_t rampRate = 0, rampStart = 0, rampEnd = 0, pan = 7;
  int volume = 0;  // 12 bits
};

uint32_t PairValue(uint16_t high, uint16_t low) { return uint32_t(high & 0x1FFF) << 16 | low; }

// A position past either end of the loop [start, end) brought back into
// it; a loop of no length holds the voice at its start.
int64_t Wrapped(int64_t pos, int64_t start, int64_t end) {
  if (end <= start) return start;
  int64_t length = end - start, into = (pos - start) % length;
  return start + (into < 0 ? into + length : into);
}

// Amplitude of a 12-bit volume: 4 bits exponent (6 dB each), 8 bits mantissa.
double Gain(int volume) { return double(256 + (volume & 0xFF)) * double(1u << (volume >> 8)) / double(1u << 24); }

class Gf1 : public Device, public detail::Synth {
 public:
  void clear(uint16_t base, int banks) {
    base_ = base;
    banks_ = banks;
    dram_.assign(4 * kBank, 0);
    for (Gf1Voice& v : voices_) v = Gf1Voice{};
    mix_ = 3;
    irqLatch_ = dmaLatch_ = registerControls_ = 0;
    timerSelect_ = 0xFF;
    voice_ = reg_ = 0;
    lowByte_ = 0;
    active_ = 14;
    reset_ = 0;
    dmaControl_ = dmaAddress_ = 0;
    dmaNext_ = 0;
    dramAddress_ = 0;
    timerControl_ = status_ = 0;
    timerCount_[0] = timerCount_[1] = 0;
    timerRunning_[0] = timerRunning_[1] = false;
    dmaBusy_ = dmaPulled_ = dmaPending_ = false;
    pendingBytes_.clear();
    fifo_.clear();
    clockStart_ = UINT64_MAX;
    framesDone_ = 0;
    boardUs_ = 0;
    frameCount_ = 0;
  }

  uint8_t read8(uint16_t port) override {
    switch (port - base_) {
      case 0x06: return status();
      case 0x0A: return timerSelect_;
      case 0x104: return uint8_t(readRegister());
      case 0x105: return registerIsWide(reg_) ? uint8_t(readRegister() >> 8) : uint8_t(readRegister());
      case 0x107: return peek(dramAddress_);
      default: return 0xFF;
    }
  }

  void write8(uint16_t port, uint8_t v) override {
    switch (port - base_) {
      case 0x00: mix_ = v; return;
      case 0x08: timerSelect_ = v; return;
      case 0x09:
        if (timerSelect_ == 4) startTimers(v);
        return;
      case 0x0B: return writeLatch(v);
      case 0x0F: registerControls_ = v; return;
      case 0x102: voice_ = v & 0x1F; return;
      case 0x103: reg_ = v; return;
      case 0x104: lowByte_ = v; return;
      case 0x105:
        return registerIsWide(reg_) ? writeRegister(uint16_t(lowByte_ | v << 8)) : writeRegister(v);
      case 0x107:
        if (present(dramAddress_)) dram_[dramAddress_] = v;
        return;
      default: return;
    }
  }

  uint16_t read16(uint16_t port) override {
    if (port - base_ == 0x104) return readRegister();
    return uint16_t(read8(port) | read8(uint16_t(port + 1)) << 8);
  }

  void write16(uint16_t port, uint16_t v) override {
    if (port - base_ != 0x104) return Device::write16(port, v);
    writeRegister(v);
  }

  // Its voices' ends, timers and uploads fall due at any moment: it plays
  // on a millisecond at a time.
  uint64_t next_due(uint64_t now) override { return now + 1000; }

  void advance(uint64_t now) override {
    runDma(now);
    runTimers(now);
    runVoices(now);
    detail::audio_synth_advance(now);
  }

  int rate() const override { return int(kOutputClock / uint32_t(active_)); }
  bool sounding() const override { return (reset_ & 3) == 3 && anyRunning(); }
  void render(int16_t* stereo, size_t frames) override {
    // Asked for more than the clock has made, the voices run on ahead.
    if (fifo_.size() < frames * 2) step(frames - fifo_.size() / 2, false);
    for (size_t i = 0; i < frames * 2 && !fifo_.empty(); ++i) {
      stereo[i] = int16_t(std::clamp(stereo[i] + fifo_.front(), -32768, 32767));
      fifo_.pop_front();
    }
  }

 private:
  // The voices play on the board's own time, which keeps up with the
  // machine's clock. Inside an interrupt handler that clock stands still,
  // but the board does not: a handler that polls a ramping voice's volume
  // control waits on the board, and each poll takes the bus time of its
  // register select and read, in which the voices play on.
  void rampPolled(const Gf1Voice& v) {
    if (in_interrupt() && !(v.volumeControl & (kStopped | kStop))) runVoices(std::max(boardUs_, now_us()) + kPollUs);
  }

  void runVoices(uint64_t t) {
    boardUs_ = std::max(boardUs_, t);
    if (clockStart_ == UINT64_MAX) clockStart_ = boardUs_;
    uint64_t due = (boardUs_ - clockStart_) * uint64_t(rate()) / 1000000;
    if (due > framesDone_) step(size_t(due - framesDone_), true);
  }

  bool present(uint32_t a) const { return a < 4 * kBank && (a / kBank) < uint32_t(banks_); }
  uint8_t peek(uint32_t a) const { return present(a) ? dram_[a] : 0xFF; }

  static bool registerIsWide(uint8_t reg) {
    uint8_t r = reg & 0x7F;
    return (r >= 0x01 && r <= 0x05) || r == 0x09 || r == 0x0A || r == 0x0B || reg == 0x42 || reg == 0x43;
  }

  int line() const { return kIrqOfLatch[irqLatch_ & 7]; }
  int dmaChannel() const { return kDmaOfLatch[dmaLatch_ & 7]; }

  // An interrupt source became pending: the latched line is raised.
  void signal(uint8_t bit) {
    status_ |= bit;
    if ((reset_ & 4) && (mix_ & 0x08) && line() > 0) raise_irq(line());
  }

  uint8_t status() const {
    uint8_t s = status_ & (kTimer1 | kTimer2);
    if (dmaPending_) s |= kDmaIrq;
    for (int v = 0; v < kVoices; ++v) {
      if (voices_[v].control & kPending) s |= kWaveIrq;
      if (voices_[v].volumeControl & kPending) s |= kRampIrq;
    }
    return s;
  }

  void writeLatch(uint8_t v) {
    if (registerControls_) return;  // the other registers behind +0Bh are not modelled
    if (mix_ & 0x40) irqLatch_ = v;
    else dmaLatch_ = v;
  }

  // ---------------------------------------------------------- registers

  uint16_t readRegister() {
    Gf1Voice& v = voices_[voice_];
    switch (reg_) {
      case 0x80: return v.control;
      case 0x81: return v.fc;
      case 0x82: return uint16_t(v.start >> 16);
      case 0x83: return uint16_t(v.start);
      case 0x84: return uint16_t(v.end >> 16);
      case 0x85: return uint16_t(v.end);
      case 0x86: return v.rampRate;
      case 0x87: return v.rampStart;
      case 0x88: return v.rampEnd;
      case 0x89: return uint16_t(v.volume << 4);
      case 0x8A: return uint16_t(v.position >> 16);
      case 0x8B: return uint16_t(v.position);
      case 0x8C: return v.pan;
      case 0x8D:
        rampPolled(v);
        return v.volumeControl;
      case 0x8E: return uint8_t((active_ - 1) | 0xC0);
      case 0x8F: return nextVoiceEvent();
      case 0x41: return acknowledgeDma();
      case 0x42: return dmaAddress_;
      case 0x43: return uint16_t(dramAddress_);
      case 0x44: return uint8_t(dramAddress_ >> 16);
      case 0x45: return timerControl_;
      case 0x49: return 0;  // no sampling: nothing to acknowledge
      case 0x4C: return reset_;
      default: return 0xFF;
    }
  }

  void writeRegister(uint16_t value) {
    Gf1Voice& v = voices_[voice_];
    uint8_t b = uint8_t(value);
    switch (reg_) {
      case 0x00: v.control = uint8_t((v.control & kPending) | (b & 0x7F)); break;
      case 0x01: v.fc = value; break;
      case 0x02: v.start = PairValue(value, uint16_t(v.start)); break;
      case 0x03: v.start = (v.start & 0x1FFF0000u) | value; break;
      case 0x04: v.end = PairValue(value, uint16_t(v.end)); break;
      case 0x05: v.end = (v.end & 0x1FFF0000u) | value; break;
      case 0x06: v.rampRate = b; break;
      case 0x07: v.rampStart = b; break;
      case 0x08: v.rampEnd = b; break;
      case 0x09: v.volume = value >> 4; break;
      case 0x0A: v.position = PairValue(value, uint16_t(v.position)); break;
      case 0x0B: v.position = (v.position & 0x1FFF0000u) | value; break;
      case 0x0C: v.pan = b & 0x0F; break;
      case 0x0D: v.volumeControl = uint8_t((v.volumeControl & kPending) | (b & 0x7F)); break;
      case 0x0E: setActiveVoices(b); break;
      case 0x41: startDma(b); break;
      case 0x42:
        dmaAddress_ = value;
        dmaNext_ = uint32_t(value) << 4;
        break;
      case 0x43: dramAddress_ = (dramAddress_ & 0xF0000) | value; break;
      case 0x44: dramAddress_ = (dramAddress_ & 0xFFFF) | uint32_t(b & 0x0F) << 16; break;
      case 0x45:
        timerControl_ = b;
        status_ &= uint8_t(~(kTimer1 | kTimer2) | (b & (kTimer1 | kTimer2)));  // a cleared enable acknowledges
        break;
      case 0x46: timerCount_[0] = b; break;
      case 0x47: timerCount_[1] = b; break;
      case 0x4C: setReset(b); break;
      default: break;
    }
  }

  void setActiveVoices(uint8_t b) {
    int n = std::clamp((b & 0x1F) + 1, 14, 32);
    if (n == active_) return;
    // The output clock starts again at the new rate.
    active_ = n;
    clockStart_ = UINT64_MAX;
    framesDone_ = 0;
    fifo_.clear();
  }

  void setReset(uint8_t b) {
    if (!(b & 1)) {  // held in reset: no interrupt stays pending
      for (Gf1Voice& v : voices_) {
        v.control &= uint8_t(~kPending);
        v.volumeControl &= uint8_t(~kPending);
      }
      status_ = 0;
      dmaPending_ = false;
      dmaBusy_ = dmaPulled_ = false;
      timerRunning_[0] = timerRunning_[1] = false;
    }
    reset_ = b & 7;
  }

  // One voice's events per read: bit 7 clear a sample end, bit 6 clear a
  // ramp end; C0h when no voice has one.
  uint8_t nextVoiceEvent() {
    for (int n = 0; n < kVoices; ++n) {
      Gf1Voice& v = voices_[n];
      bool wave = v.control & kPending, ramp = v.volumeControl & kPending;
      if (!wave && !ramp) continue;
      v.control &= uint8_t(~kPending);
      v.volumeControl &= uint8_t(~kPending);
      return uint8_t(0x20 | n | (wave ? 0 : 0x80) | (ramp ? 0 : 0x40));
    }
    return 0xC0;
  }

  // ---------------------------------------------------------- DMA

  uint8_t acknowledgeDma() {
    uint8_t v = uint8_t((dmaControl_ & ~0x40) | (dmaPending_ ? 0x40 : 0));
    dmaPending_ = false;
    return v;
  }

  void startDma(uint8_t control) {
    dmaControl_ = control;
    dmaBusy_ = (control & 1) && !(control & 2);  // reading from DRAM (sampling out) is not modelled
    dmaPulled_ = false;
  }

  // The 8237 gives the data at once; the transfer counts a microsecond a
  // unit before the board reports its end.
  void runDma(uint64_t now) {
    if (!dmaBusy_ || dmaChannel() < 0) return;
    int ch = dmaChannel();
    bool word = ch > 3;
    if (!dmaPulled_) {
      pendingBytes_.resize(0x20000);
      size_t units = detail::dma_pull(ch, pendingBytes_.data(), 0x10000);
      if (units == 0) return;  // the channel is still masked
      pendingBytes_.resize(word ? 2 * units : units);
      dmaPulled_ = true;
      dmaSince_ = now;
    }
    if (now - dmaSince_ < (word ? pendingBytes_.size() / 2 : pendingBytes_.size())) return;
    storeDma(word);
    dmaBusy_ = dmaPulled_ = false;
    dmaControl_ &= uint8_t(~1);
    if (dmaControl_ & 0x20) {
      dmaPending_ = true;
      signal(kDmaIrq);
    }
  }

  // The transfer lands where the last one ended, or at the address written
  // to 42h since.
  void storeDma(bool word) {
    uint32_t a = dmaNext_;
    // A 16-bit channel's address counts words within the bank.
    if (word) a = (a & 0xC0000) | (a & 0x1FFFF) << 1;
    bool invert = dmaControl_ & 0x80, wide = dmaControl_ & 0x40;
    for (size_t i = 0; i < pendingBytes_.size(); ++i) {
      uint8_t b = pendingBytes_[i];
      if (invert && (!wide || (i & 1))) b ^= 0x80;
      uint32_t at = (a + uint32_t(i)) & 0xFFFFF;
      if (present(at)) dram_[at] = b;
    }
    dmaNext_ = (dmaNext_ + uint32_t(word ? pendingBytes_.size() / 2 : pendingBytes_.size())) & 0xFFFFF;
    dmaAddress_ = uint16_t(dmaNext_ >> 4);
  }

  // ---------------------------------------------------------- timers

  void startTimers(uint8_t v) {
    if (v & 0x80) {
      status_ &= uint8_t(~(kTimer1 | kTimer2));
      return;
    }
    for (int t = 0; t < 2; ++t) {
      bool on = v & (1 << t);
      if (on && !timerRunning_[t]) timerDue_[t] = now_us() + timerPeriod(t);
      timerRunning_[t] = on;
    }
  }

  uint64_t timerPeriod(int t) const { return uint64_t(256 - timerCount_[t]) * (t == 0 ? 80 : 320); }

  void runTimers(uint64_t now) {
    for (int t = 0; t < 2; ++t) {
      if (!timerRunning_[t]) continue;
      uint8_t bit = t == 0 ? kTimer1 : kTimer2;
      bool expired = false;
      for (int n = 0; n < 64 && now >= timerDue_[t]; ++n) {
        timerDue_[t] += timerPeriod(t);
        expired = true;
      }
      if (now >= timerDue_[t]) timerDue_[t] = now + timerPeriod(t);  // after a long stall
      if (expired && (timerControl_ & bit)) signal(bit);
    }
  }

  // ---------------------------------------------------------- voices

  bool anyRunning() const {
    for (int n = 0; n < active_; ++n)
      if (!(voices_[n].control & (kStopped | kStop))) return true;
    return false;
  }

  int sampleAt(const Gf1Voice& v, uint32_t address) const {
    if (!(v.control & kWide)) return int(int8_t(peek(address & 0xFFFFF))) << 8;
    uint32_t a = (address & 0xC0000) | (address & 0x1FFFF) << 1;
    return int(int16_t(uint16_t(peek(a & 0xFFFFF) | peek((a + 1) & 0xFFFFF) << 8)));
  }

  // The sample between two addresses, as the GF1 interpolates: toward the
  // next address, whatever plays after it.
  int sampleOf(const Gf1Voice& v) const {
    uint32_t a = v.position >> 9, fraction = v.position & 0x1FF;
    int s0 = sampleAt(v, a), s1 = sampleAt(v, a + 1);
    return s0 + (s1 - s0) * int(fraction) / 512;
  }

  void voiceEvent(Gf1Voice& v) {
    if (!(v.control & kIrqOn)) return;
    v.control |= kPending;
    signal(kWaveIrq);
  }

  // The address moves by the frequency. On reaching its end address the
  // voice interrupts and rolls over, loops or stops there: a loop goes on
  // from its start and lasts end - start samples, the sample at the end
  // address only the one its last sample is interpolated toward (patch
  // files repeat the loop's first sample there). Both ways, the voice turns
  // on the end samples themselves.
  void stepAddress(Gf1Voice& v) {
    int64_t step = v.fc >> 1;
    int64_t pos = v.position, start = v.start & ~0x1Fu, end = v.end & ~0x1Fu;
    bool back = v.control & kBackward, bidi = (v.control & kLoop) && (v.control & kBidi);
    pos += back ? -step : step;
    int64_t beyond = back ? start : end;
    bool past = back ? pos < start : bidi ? pos > end : pos >= end;
    if (past) {
      voiceEvent(v);
      if (v.volumeControl & kRollOver) {
      } else if (v.control & kLoop) {
        if (bidi) {
          v.control ^= kBackward;
          pos = 2 * beyond - pos;
        } else {
          pos = Wrapped(pos, start, end);
        }
      } else {
        v.control |= kStopped;
        pos = beyond;
      }
    }
    v.position = uint32_t(std::clamp<int64_t>(pos, 0, 0x1FFFFFFF));
  }

  void rampEvent(Gf1Voice& v) {
    if (!(v.volumeControl & kIrqOn)) return;
    v.volumeControl |= kPending;
    signal(kRampIrq);
  }

  // The volume moves by the rate's increment every 1, 8, 64 or 512 frames
  // between the ramp's start and end.
  void stepRamp(Gf1Voice& v) {
    int scale = v.rampRate >> 6;
    if (frameCount_ & ((1u << (3 * scale)) - 1)) return;
    int increment = v.rampRate & 0x3F, low = v.rampStart << 4, high = v.rampEnd << 4;
    bool down = v.volumeControl & kBackward;
    v.volume += down ? -increment : increment;
    if (down ? v.volume > low : v.volume < high) return;
    rampEvent(v);
    if (v.volumeControl & kLoop) {
      if (v.volumeControl & kBidi) {
        v.volumeControl ^= kBackward;
        v.volume = down ? low : high;
      } else {
        v.volume = down ? high : low;
      }
    } else {
      v.volume = down ? low : high;
      v.volumeControl |= kStopped;
    }
    v.volume = std::clamp(v.volume, 0, 4095);
  }

  // Frames of every active voice; kept for the output when it is wanted.
  void step(size_t frames, bool byClock) {
    // Silent, the board's frames are not taken: none are kept for later.
    bool keep = sounding();
    if (!keep) fifo_.clear();
    for (size_t f = 0; f < frames; ++f) {
      double left = 0, right = 0;
      for (int n = 0; n < active_; ++n) {
        Gf1Voice& v = voices_[n];
        if (!(v.control & (kStopped | kStop))) {
          double x = sampleOf(v) * Gain(v.volume);
          left += x * (15 - v.pan) / 15.0;
          right += x * v.pan / 15.0;
          stepAddress(v);
        }
        if (!(v.volumeControl & (kStopped | kStop))) stepRamp(v);
      }
      ++frameCount_;
      if (keep && (reset_ & 2)) {
        fifo_.push_back(int16_t(std::clamp(int(left), -32768, 32767)));
        fifo_.push_back(int16_t(std::clamp(int(right), -32768, 32767)));
      }
    }
    framesDone_ += frames;
    if (byClock) {
      while (fifo_.size() > 2 * kFifoLimit) fifo_.pop_front();
    }
  }

  uint16_t base_ = 0x240;
  int banks_ = 4;
  std::vector<uint8_t> dram_;
  Gf1Voice voices_[kVoices];
  uint8_t mix_ = 3, irqLatch_ = 0, dmaLatch_ = 0, registerControls_ = 0, timerSelect_ = 0xFF;
  uint8_t voice_ = 0, reg_ = 0, lowByte_ = 0;
  int active_ = 14;
  uint8_t reset_ = 0;
  uint8_t dmaControl_ = 0;
  uint16_t dmaAddress_ = 0;
  uint32_t dmaNext_ = 0;  // the next transfer's start, in the address form of 42h
  bool dmaBusy_ = false, dmaPulled_ = false, dmaPending_ = false;
  uint64_t dmaSince_ = 0;
  std::vector<uint8_t> pendingBytes_;
  uint32_t dramAddress_ = 0;
  uint8_t timerControl_ = 0, status_ = 0;
  uint8_t timerCount_[2] = {};
  bool timerRunning_[2] = {};
  uint64_t timerDue_[2] = {};
  std::deque<int16_t> fifo_;
  uint64_t clockStart_ = UINT64_MAX, framesDone_ = 0, boardUs_ = 0;
  uint32_t frameCount_ = 0;
};

Gf1 g_gus;

}  // namespace

void plug_gus(uint16_t base, int banks) {
  unmap_ports(&g_gus);
  g_gus.clear(base, std::clamp(banks, 0, 4));
  map_ports(base, uint16_t(base + 0x0F), &g_gus);
  map_ports(uint16_t(base + 0x100), uint16_t(base + 0x107), &g_gus);
  detail::audio_add_synth(&g_gus);
}

namespace detail {

void gus_power_on() {
  g_gus.clear(0x240, 4);
  unmap_ports(&g_gus);
}

void plug_gus_default() {
  plug_gus(0x240, 4);
  // As the board's installation leaves them in AUTOEXEC.BAT.
  if (!host::getenv("ULTRASND")) setenv("ULTRASND", "240,3,3,11,7");
  if (!host::getenv("ULTRADIR")) setenv("ULTRADIR", "C:\\ULTRASND");
}

}  // namespace detail

}  // namespace host
