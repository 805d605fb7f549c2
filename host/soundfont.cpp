// The General MIDI SoundFont of the distribution (the larger FluidR3 when
// installed, else TimGM6mb) or the file TARQ_SOUNDFONT names, and notes of
// its presets as FluidSynth plays them, without reverb or chorus.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/internal.h"

#if TARQ_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace host::detail {

namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

#if TARQ_HAVE_FLUIDSYNTH

constexpr int kRate = kSoundFontRate, kKeys = 128, kDrumBank = 128;
constexpr int kChannel = 0, kDrumChannel = 9;
constexpr int kBlock = 64;  // the synth's own block
constexpr int kPolyphony = 16;
// FluidSynth's shortest envelope time (about 1 ms) and its deepest sustain.
constexpr float kLeastTimecents = 12000, kMostCentibels = 1440;

// Both sides into one, so that a centred voice on the chip's two sides is
// as loud as here: the first `frames`, or where `window` is set, the mean
// square of each whole window of them.
std::vector<float> mono(const std::vector<float>& left, const std::vector<float>& right, size_t frames,
                        size_t window) {
  std::vector<float> out;
  if (!window) {
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = left[i] + right[i];
    return out;
  }
  out.reserve(frames / window);
  for (size_t at = 0; at + window <= frames; at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) {
      const float both = left[i] + right[i];
      sum += double(both) * both;
    }
    out.push_back(float(sum / double(window)));
  }
  return out;
}

struct Fluid {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int font = FLUID_FAILED;
  // The frames rendered, the first `rendered` of left and right: the
  // vectors only grow, as filling them anew for every note cost a tenth of
  // a ROM's build.
  std::vector<float> left, right;
  size_t rendered = 0;

  ~Fluid() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  // Empty when the synth runs, else why not. Made once: making it costs
  // more than reading a font.
  std::string start() {
    if (synth) return "";
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    if (!settings) settings = new_fluid_settings();
    if (!settings) return "FluidSynth does not start";
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // One note at a time, of a few voices.
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    // Only the samples of the presets played are read: a fraction of the CPU time.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = new_fluid_synth(settings);
    return synth ? "" : "FluidSynth does not start";
  }

  // Empty when the font is loaded, else why not.
  std::string load(const std::string& path) {
    font = fluid_synth_sfload(synth, path.c_str(), 0);
    return font == FLUID_FAILED ? "cannot read the SoundFont " + path : "";
  }

  // The font gone, with every sample of it.
  void unload() {
    if (font != FLUID_FAILED) fluid_synth_sfunload(synth, unsigned(font), 1);
    font = FLUID_FAILED;
  }

  // Frames of the sound into left and right, after what they hold.
  void render(size_t frames, bool after = false) {
    const size_t from = after ? rendered : 0, to = from + frames;
    if (left.size() < to) {
      left.resize(to);
      right.resize(to);
    }
    rendered = to;
    for (size_t at = from; at < to; at += kBlock) {
      const int n = int(std::min<size_t>(kBlock, to - at));
      fluid_synth_write_float(synth, n, left.data(), int(at), 1, right.data(), int(at), 1);
    }
  }

  // Every voice ended; the synth frees them as it renders.
  void silence() {
    fluid_synth_all_sounds_off(synth, -1);
    while (fluid_synth_get_active_voice_count(synth) > 0) render(kBlock);
  }

  // Whether the channel's preset has a zone for the key.
  bool sounds(int channel, int key) {
    const int before = fluid_synth_get_active_voice_count(synth);
    fluid_synth_noteon(synth, channel, key, 127);
    const bool started = fluid_synth_get_active_voice_count(synth) > before;
    silence();
    return started;
  }

  // The key from low to high nearest to key (the lower of two) that
  // sounds; -1 for none.
  int nearest(int channel, int key, int low, int high) {
    low = std::max(low, 0), high = std::min(high, kKeys - 1);
    for (int d = 0; d < kKeys; ++d)
      for (int k : {key - d, key + d})
        if (k >= low && k <= high && sounds(channel, k)) return k;
    return -1;
  }

  // Every key the channel's preset sounds at.
  std::bitset<kKeys> keys(int channel) {
    std::bitset<kKeys> out;
    for (int k = 0; k < kKeys; ++k) out[size_t(k)] = sounds(channel, k);
    return out;
  }

  // The channel's notes without their volume envelope, or with it again:
  // offsets that take delay, attack and hold to their least and the
  // sustain to full level, which leave the decay nothing to do.
  void bare(int channel, bool on) {
    for (int gen : {GEN_VOLENVDELAY, GEN_VOLENVATTACK, GEN_VOLENVHOLD})
      fluid_synth_set_gen(synth, channel, gen, on ? -kLeastTimecents : 0.0f);
    fluid_synth_set_gen(synth, channel, GEN_VOLENVSUSTAIN, on ? -kMostCentibels : 0.0f);
  }

  // The voice of the sounding note that is loudest alone: each voice heard
  // by itself over a few blocks, the others muted, then all as they were.
  fluid_voice_t* loudest(int count, fluid_voice_t** voices) {
    fluid_voice_t* best = voices[0];
    if (count < 2) return best;
    std::vector<float> attenuation;
    for (int i = 0; i < count; ++i) attenuation.push_back(fluid_voice_gen_get(voices[i], GEN_ATTENUATION));
    auto attenuate = [&](int alone) {
      for (int i = 0; i < count; ++i) {
        fluid_voice_gen_set(voices[i], GEN_ATTENUATION, alone < 0 || i == alone ? attenuation[size_t(i)] : kMostCentibels);
        fluid_voice_update_param(voices[i], GEN_ATTENUATION);
      }
    };
    double most = -1;
    for (int i = 0; i < count; ++i) {
      attenuate(i);
      render(kBlock * 4);
      double sum = 0;
      for (size_t f = 0; f < rendered; ++f) sum += double(left[f]) * left[f] + double(right[f]) * right[f];
      if (sum > most) most = sum, best = voices[i];
    }
    attenuate(-1);
    return best;
  }

  // The volume envelope of the sounding note's loudest voice (the font's
  // instrument and preset generators summed, as the synthesiser holds
  // them), as it plays at the key (hold and decay follow the key).
  AweRomEnvelope envelope(int key) {
    fluid_voice_t* voices[kPolyphony] = {};
    fluid_synth_get_voicelist(synth, voices, kPolyphony, -1);
    int count = 0;
    while (count < kPolyphony && voices[count]) ++count;
    AweRomEnvelope e;
    if (count == 0) return e;
    fluid_voice_t* voice = loudest(count, voices);
    auto ms = [&](int gen, float most, float by_key = 0) {
      const float tc = std::clamp(fluid_voice_gen_get(voice, gen) + by_key * float(60 - key), -kLeastTimecents, most);
      return int(std::lround(1000 * std::exp2(tc / 1200)));
    };
    e.delay_ms = ms(GEN_VOLENVDELAY, 5000);
    e.attack_ms = ms(GEN_VOLENVATTACK, 8000);
    e.hold_ms = ms(GEN_VOLENVHOLD, 5000, fluid_voice_gen_get(voice, GEN_KEYTOVOLENVHOLD));
    e.decay_ms = ms(GEN_VOLENVDECAY, 8000, fluid_voice_gen_get(voice, GEN_KEYTOVOLENVDECAY));
    e.sustain_cb = int(std::lround(std::clamp(fluid_voice_gen_get(voice, GEN_VOLENVSUSTAIN), 0.0f, kMostCentibels)));
    e.release_ms = ms(GEN_VOLENVRELEASE, 8000);
    return e;
  }

  SoundFontSound note(const SoundFontNote& n) {
    SoundFontSound out;
    const bool drums = n.bank == kDrumBank;
    const int channel = drums ? kDrumChannel : kChannel;
    fluid_preset_t* preset = fluid_sfont_get_preset(fluid_synth_get_sfont_by_id(synth, font), n.bank, n.program);
    if (!preset || n.key < 0 || n.key >= kKeys) return out;
    out.preset = fluid_preset_get_name(preset);
    fluid_synth_program_select(synth, channel, font, unsigned(n.bank), unsigned(n.program));
    fluid_synth_cc(synth, channel, 7, 127);
    if (n.keys && !drums) out.keys = keys(channel);
    const int played = drums ? (sounds(channel, n.key) ? n.key : -1) : nearest(channel, n.key, n.low, n.high);
    if (played < 0) return out;
    // The played key's zone, at the wanted key's pitch.
    fluid_synth_set_gen(synth, channel, GEN_COARSETUNE, float(n.key - played));
    // The envelope from a bare note of its own: finding the loudest voice plays it.
    bare(channel, true);
    fluid_synth_noteon(synth, channel, played, 127);
    out.envelope = envelope(played);
    silence();
    bare(channel, n.bare);
    fluid_synth_noteon(synth, channel, played, 127);
    render(std::min(n.frames, n.held));
    fluid_synth_noteoff(synth, channel, played);
    if (n.held < n.frames) render(n.frames - n.held, true);
    silence();
    fluid_synth_set_gen(synth, channel, GEN_COARSETUNE, 0);
    bare(channel, false);
    out.samples = mono(left, right, n.frames, n.window);
    return out;
  }
};

std::string render(const std::string& path, const std::vector<SoundFontNote>& wanted,
                   std::vector<SoundFontSound>& out, const std::function<void()>& each) {
  static Fluid fluid;
  if (std::string why = fluid.start(); !why.empty()) return why;
  if (std::string why = fluid.load(path); !why.empty()) return why;
  out.clear();
  for (const SoundFontNote& n : wanted) {
    out.push_back(fluid.note(n));
    if (each) each();
  }
  fluid.unload();
  return "";
}

#else

std::string render(const std::string&, const std::vector<SoundFontNote>&, std::vector<SoundFontSound>&,
                   const std::function<void()>&) {
  return "built without FluidSynth";
}

#endif

}  // namespace

std::string soundfont_path() {
  if (const char* f = host::getenv("TARQ_SOUNDFONT")) return f;
  for (const char* f : kSoundFonts)
    if (std::filesystem::exists(f)) return f;
  return "";
}

std::string soundfont_notes(const std::vector<SoundFontNote>& wanted, std::vector<SoundFontSound>& out,
                            const std::function<void()>& each) {
  const std::string path = soundfont_path();
  if (path.empty()) return "no General MIDI SoundFont (install timgm6mb-soundfont or set TARQ_SOUNDFONT)";
  return render(path, wanted, out, each);
}

}  // namespace host::detail
