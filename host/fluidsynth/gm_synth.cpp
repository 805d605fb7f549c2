// The General MIDI synthesiser behind the MPU-401: FluidSynth with the
// General MIDI SoundFont (soundfont_path). MIDI bytes are parsed with
// running status into the synth's calls; its sound is mixed into the audio
// output beside the Sound Blaster's stream.
#if TARQ_HAVE_FLUIDSYNTH

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/internal.h"

namespace host::detail {

namespace {

// Data bytes that follow a status byte (0xF0 collects up to 0xF7).
int data_bytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 1;
    case 0xF0: return status == 0xF2 ? 2 : status == 0xF1 || status == 0xF3 ? 1 : 0;
    default: return 2;
  }
}

class GmSynth : public Synth {
 public:
  // Empty when it runs, else why it does not.
  std::string start() {
    if (synth_) return "";
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    std::string font = soundfont_path();
    if (font.empty()) return "no General MIDI SoundFont (install timgm6mb-soundfont or set TARQ_SOUNDFONT)";
    // Each try builds a synth of megabytes: a font that did not load is not
    // tried again at the next start of the MPU-401's UART mode.
    if (font == refused_) return "cannot load the SoundFont " + font;
    settings_ = new_fluid_settings();
    // At the output's rate, which it needs no converter for.
    rate_ = output_rate();
    fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    synth_ = settings_ ? new_fluid_synth(settings_) : nullptr;
    if (!synth_ || fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
      stop();
      refused_ = font;
      return "cannot load the SoundFont " + font;
    }
    return "";
  }

  // Back to power-on. The synth starts a note's voices only as it renders,
  // so a block is rendered first; then every voice stops, and the block in
  // which they end goes unheard.
  void clear() {
    status_ = 0;
    data_.clear();
    playing_ = false;
    if (!synth_) return;
    discard_block();
    fluid_synth_all_sounds_off(synth_, -1);
    fluid_synth_system_reset(synth_);
    discard_block();
  }

  void byte(uint8_t b) {
    if (!synth_ || b >= 0xF8) return;  // real-time bytes leave running status alone
    if (b & 0x80) {
      if (status_ == 0xF0 && b == 0xF7) fluid_synth_sysex(synth_, data_.data(), int(data_.size()), nullptr, nullptr, nullptr, 0);
      status_ = b == 0xF7 ? 0 : b;
      data_.clear();
      return;
    }
    if (!status_) return;
    data_.push_back(char(b));
    if (status_ == 0xF0 || int(data_.size()) < data_bytes(status_)) return;
    if (status_ < 0xF0) message();
    data_.clear();
  }

  int rate() const override { return rate_; }
  // From a note-on until its voices have died away (the synth counts them
  // as it renders).
  bool sounding() const override { return playing_; }
  void render(int16_t* out, size_t frames) override {
    left_.assign(frames, 0.0f);
    right_.assign(frames, 0.0f);
    fluid_synth_write_float(synth_, int(frames), left_.data(), 0, 1, right_.data(), 0, 1);
    for (size_t i = 0; i < frames; ++i) {
      out[2 * i] = add(out[2 * i], left_[i]);
      out[2 * i + 1] = add(out[2 * i + 1], right_[i]);
    }
    playing_ = fluid_synth_get_active_voice_count(synth_) > 0;
  }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::string refused_;  // the font that did not load
  int rate_ = 0;
  uint8_t status_ = 0;
  std::vector<char> data_;
  bool playing_ = false;
  std::vector<float> left_, right_;

  void discard_block() {
    constexpr int kBlock = 64;  // the synth's own block
    left_.assign(kBlock, 0.0f);
    right_.assign(kBlock, 0.0f);
    fluid_synth_write_float(synth_, kBlock, left_.data(), 0, 1, right_.data(), 0, 1);
  }

  static int16_t add(int16_t a, float b) {
    return int16_t(std::clamp(long(a) + std::lround(b * 32767.0f), -32768L, 32767L));
  }

  void stop() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
  }

  void message() {
    int ch = status_ & 0x0F, a = uint8_t(data_[0]), b = data_.size() > 1 ? uint8_t(data_[1]) : 0;
    switch (status_ & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, a); break;
      case 0x90:  // velocity 0 is a note-off there too
        fluid_synth_noteon(synth_, ch, a, b);
        playing_ = playing_ || b > 0;
        break;
      case 0xA0: fluid_synth_key_pressure(synth_, ch, a, b); break;
      case 0xB0: fluid_synth_cc(synth_, ch, a, b); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, a); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, a); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, a | b << 7); break;
      default: break;
    }
  }
};

GmSynth g_gm;

}  // namespace

bool gm_start() {
  static bool told = false;
  std::string why = g_gm.start();
  if (why.empty()) {
    audio_add_synth(&g_gm);
    return true;
  }
  if (!told) std::fprintf(stderr, "host: the MPU-401 stays silent: %s\n", why.c_str());
  told = true;
  return false;
}

void gm_midi(uint8_t byte) { g_gm.byte(byte); }

void gm_power_on() { g_gm.clear(); }

}  // namespace host::detail

#endif
