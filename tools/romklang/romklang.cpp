// The AWE32's sample ROM against FluidSynth with the same SoundFont: a
// note's partials and its level over time (romklang.h).
#include "tools/romklang/romklang.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "audio/cards/awe32/soundfont.h"
#include "host/host.h"
#include "host/internal.h"

namespace romklang {

namespace {

constexpr int kFontRate = host::detail::kSoundFontRate;  // FluidSynth's notes, as the ROM is built from them
// The held part: from 0.2 s to 0.4 s; its partials from 0.4 times the
// key's frequency (below a sub-octave rank or a bell's hum) up to 10 kHz
// (below the ROM's band), peaks standing above everything within 10 Hz
// (the window's main lobe) and at most 40 dB below the strongest.
constexpr double kFrom = 0.2, kTo = 0.4, kLowest = 0.4, kTop = 10000, kLobe = 10, kFloor = -40;
constexpr size_t kPadded = 65536;  // the transform's length: lines 0.34 to 0.73 Hz apart

// The held part's power spectrum in dB to its strongest line, a line every
// rate / kPadded Hz.
struct Spektrum {
  double hz;  // between lines
  std::vector<double> db;
  double At(double f) const {
    const size_t k = size_t(std::lround(f / hz));
    return k < db.size() ? db[k] : -200;
  }
};

Spektrum Zerlege(const std::vector<float>& klang, int rate) {
  const size_t from = size_t(kFrom * rate), n = size_t((kTo - kFrom) * rate);
  std::vector<double> in(kPadded, 0.0);
  for (size_t i = 0; i < n && from + i < klang.size(); ++i)
    in[i] = klang[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
  std::unique_ptr<fftw_complex[], decltype(&fftw_free)> out(
      static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (kPadded / 2 + 1))), fftw_free);
  fftw_plan plan = fftw_plan_dft_r2c_1d(int(kPadded), in.data(), out.get(), FFTW_ESTIMATE);
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  Spektrum s{double(rate) / double(kPadded), std::vector<double>(kPadded / 2 + 1)};
  for (size_t k = 0; k < s.db.size(); ++k)
    s.db[k] = 10 * std::log10(out[k][0] * out[k][0] + out[k][1] * out[k][1] + 1e-30);
  const double top = *std::max_element(s.db.begin(), s.db.end());
  for (double& d : s.db) d -= top;
  return s;
}

// The spectrum's partials: its peaks, at the top of a parabola through the
// three lines about each.
std::vector<Teilton> Peaks(const Spektrum& s, double lowest) {
  std::vector<Teilton> peaks;
  const size_t lobe = size_t(kLobe / s.hz), last = std::min(s.db.size() - 1, size_t(kTop / s.hz));
  for (size_t k = std::max(lobe, size_t(lowest / s.hz)); k + lobe <= last; ++k) {
    if (s.db[k] < kFloor) continue;
    const auto from = s.db.begin() + ptrdiff_t(k - lobe), to = s.db.begin() + ptrdiff_t(k + lobe + 1);
    if (*std::max_element(from, to) > s.db[k] || (k > 0 && s.db[k - 1] == s.db[k])) continue;
    const double a = s.db[k - 1], b = s.db[k], c = s.db[k + 1], d = (a - c) / (2 * (a - 2 * b + c));
    peaks.push_back({(double(k) + d) * s.hz, b - (a - c) * d / 4});
  }
  return peaks;
}

// Each partial of one against the other's nearest within a semitone, or
// its level there when it has none; the worst of them.
void Gegen(const std::vector<Teilton>& own, const std::vector<Teilton>& theirs, const Spektrum& their,
           double sign, Abstand& worst) {
  for (const Teilton& t : own) {
    const Teilton* near = nullptr;
    for (const Teilton& u : theirs)
      if (std::fabs(std::log2(u.hz / t.hz)) < 1 / 12.0 && (!near || std::fabs(u.hz - t.hz) < std::fabs(near->hz - t.hz)))
        near = &u;
    const double db = sign * ((near ? near->db : their.At(t.hz)) - t.db);
    const double cents = near ? sign * 1200 * std::log2(near->hz / t.hz) : 100;
    if (std::fabs(db) > std::fabs(worst.db)) worst.db = db, worst.db_at = t.hz;
    if (std::fabs(cents) > std::fabs(worst.cents)) worst.cents = cents, worst.cents_at = t.hz;
  }
}

// --- the machine's EMU8000, voices 0 and 1
constexpr uint16_t kData0 = 0x620, kData1 = 0xA20, kData3 = 0xE20, kPointer = 0xE22;

// A register of a voice: its word at port, a double word there and 2 above.
void Write(int reg, uint16_t port, uint32_t value, int voice = 0) {
  host::outpw(kPointer, uint16_t(reg << 5 | voice));
  host::outpw(port, uint16_t(value));
  if (port != kData3) host::outpw(uint16_t(port + 2), uint16_t(value >> 16));
}

// The program's note at the key from the ROM (a drum: bank 128), on the
// chip as the driver plays it, through its loop (a drum's where it has
// one), let go at the release rate of the ROM's bank after held frames;
// mono at the output's rate.
std::vector<float> RomNote(int program, int key, size_t frames, size_t held = SIZE_MAX, int bank = 0) {
  const int rate = host::output_rate(), channels = 2;
  const bool drum = bank == 128;
  const int sample = drum ? host::kAweRomProgramSamples + key - host::kAweRomFirstDrum
                          : host::awe_rom_program_sample(program, key);
  host::clear_captured_audio();
  const host::AweRomSample s = host::awe_rom_sample(sample);
  // The bank has no zone for a key the font's preset does not sound.
  if (!drum && !(s.keys >> (key - host::awe_rom_zone_low(sample % host::kAweRomZones)) & 1))
    return std::vector<float>(frames, 0.0f);
  SpieleRomSample(sample, key, drum ? key : host::kAweRomRootKeys[sample % host::kAweRomZones],
                  !drum || s.loop_start > s.start);
  const size_t first = std::min(held, frames);
  host::advance_us(uint64_t(double(first) * 1e6 / rate));
  // DCYSUSV: released as the ROM's bank lets it go
  for (int voice : {0, 1})
    if (held < frames) Write(5, kData1, 0x8000u | uint16_t(AweRomEnvelopeAmounts(sample)[5]), voice);
  host::advance_us(uint64_t(double(frames - first + 64) * 1e6 / rate));
  StoppeRomSample();
  const std::vector<int16_t>& out = host::audio_captured();
  std::vector<float> mono(std::min(frames, out.size() / size_t(channels)));
  for (size_t i = 0; i < mono.size(); ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += out[i * size_t(channels) + size_t(c)];
    mono[i] = sum / float(channels) / 32768.0f;
  }
  host::advance_us(20000);  // the output takes the voice's end
  return mono;
}

}  // namespace

namespace {

// One voice of the sample: the first (0) or its second (1, tail).
void SpieleStimme(int voice, int sample, int key, int root, bool looped) {
  const host::AweRomSample s = host::awe_rom_sample(sample);
  const bool tail = voice == 1;
  // The zone's volume envelope as the driver writes it from the ROM's bank.
  const std::array<int16_t, 7> g = AweRomEnvelopeAmounts(sample, tail);
  const uint32_t hold = uint32_t(std::clamp(127 - g[2] / 92, 0, 127));
  Write(4, kData1, (hold << 8 | uint16_t(g[1])) << 16 | uint16_t(g[0]), voice);  // ATKHLDV, ENVVOL
  Write(0, kData3, uint32_t(0xE000 - 4096 + (key - root) * 4096 / 12), voice);  // IP
  // IFATN: the key's volume in the ROM's bank, at full velocity and channel volume
  Write(1, kData3, uint32_t(3 * (127 - AweRomKeyVolume(sample, key, tail)) >> 3) * 8 / 3, voice);
  Write(6, kData0, 127u << 24 | (looped ? s.loop_start : s.end + 4), voice);  // PSST
  Write(7, kData0, looped ? s.loop_end + 1 : s.end + 8, voice);               // CSL
  Write(0, kData1, s.start, voice);                                           // CCCA
  // DCYSUSV: on, with the decay for the key
  const int decay = std::clamp(uint16_t(g[3]) - g[6] * (key - 60), 0, 0xFFFF);
  Write(5, kData1, uint32_t(g[4] << 8 | AweDecayValue(uint32_t(decay))), voice);
}

}  // namespace

void SpieleRomSample(int sample, int key, int root, bool looped) {
  SpieleStimme(0, sample, key, root, looped);
  // The second voice where the bank has it: near the root only.
  if (AweRomSounds(sample, key, true)) SpieleStimme(1, sample, key, root, looped);
}

void StoppeRomSample() {
  for (int voice : {0, 1}) Write(5, kData1, 0x807F, voice);
}

std::vector<int> ZonenTasten() { return {std::begin(host::kAweRomRootKeys), std::end(host::kAweRomRootKeys)}; }

std::vector<Teilton> Teiltoene(int key, const std::vector<float>& klang, int rate) {
  return Peaks(Zerlege(klang, rate), kLowest * 440 * std::exp2((key - 69) / 12.0));
}

Klaenge Spiele(int program, int key, std::string& fehler) {
  std::vector<host::detail::SoundFontSound> played;
  fehler = host::detail::soundfont_notes({{0, program, key, size_t(kTo * kFontRate), false, SIZE_MAX, 0, key, key}}, played);
  if (!fehler.empty()) return {};
  return {played[0].samples, RomNote(program, key, size_t(kTo * host::output_rate()))};
}

Abstand Vergleiche(int key, const std::vector<float>& font, int font_rate, const std::vector<float>& rom,
                   int rom_rate) {
  const Spektrum f = Zerlege(font, font_rate), r = Zerlege(rom, rom_rate);
  const double lowest = kLowest * 440 * std::exp2((key - 69) / 12.0);
  const std::vector<Teilton> pf = Peaks(f, lowest), pr = Peaks(r, lowest);
  Abstand worst;
  worst.partials = int(pf.size());
  Gegen(pf, pr, r, 1, worst);
  Gegen(pr, pf, f, -1, worst);
  return worst;
}

bool Treu(const Abstand& a) { return std::fabs(a.db) <= kDb && std::fabs(a.cents) <= kCents; }

void Baue(const std::string& font) {
  host::reset();
  // The ROM kept where a test keeps it, else in the temporary folder: never
  // in the source tree or wherever the tool was started.
  if (const char* kept = host::getenv("TARQ_AWE32_ROMS"); !kept || !*kept)
    host::setenv("TARQ_AWE32_ROMS", std::filesystem::temp_directory_path().string());
  host::setenv("TARQ_SOUNDFONT", font);
  host::plug_sound_card("awe32");
}

std::vector<Note> Vergleiche(const std::string& font, const std::vector<int>& programs, const std::vector<int>& keys,
                             std::string& fehler) {
  Baue(font);
  const int rate = host::output_rate();
  std::vector<Note> notes;
  for (int key : keys) {
    std::vector<host::detail::SoundFontNote> wanted;
    for (int program : programs) wanted.push_back({0, program, key, size_t(kTo * kFontRate), false, SIZE_MAX, 0, key, key});
    std::vector<host::detail::SoundFontSound> played;
    if (fehler = host::detail::soundfont_notes(wanted, played); !fehler.empty()) return {};
    for (size_t i = 0; i < programs.size(); ++i) {
      if (played[i].samples.empty()) continue;
      const std::vector<float> rom = RomNote(programs[i], key, size_t(kTo * rate));
      notes.push_back({programs[i], key, Vergleiche(key, played[i].samples, kFontRate, rom, rate)});
    }
  }
  return notes;
}

}  // namespace romklang

namespace romklang {

namespace {

// The sound's level in dB to full scale, a window of kStufe seconds each.
std::vector<double> Pegel(const std::vector<float>& klang, int rate) {
  const size_t window = size_t(kStufe * rate);
  std::vector<double> levels;
  for (size_t at = 0; at + window <= klang.size(); at += window) {
    double sum = 0;
    for (size_t i = at; i < at + window; ++i) sum += double(klang[i]) * klang[i];
    levels.push_back(10 * std::log10(std::max(sum / double(window), 1e-12)));
  }
  return levels;
}

}  // namespace

std::vector<double> FontPegel(int bank, int program, int key, double held, double total, std::string& fehler) {
  std::vector<host::detail::SoundFontSound> played;
  const auto at = [](double seconds) { return size_t(seconds * kFontRate); };
  fehler = host::detail::soundfont_notes({{bank, program, key, at(total), false, at(held), 0, key, key}}, played);
  return fehler.empty() ? Pegel(played[0].samples, kFontRate) : std::vector<double>{};
}

Verlauf Huellkurve(int program, int key, double held, double total, std::string& fehler) {
  const int rate = host::output_rate();
  std::vector<host::detail::SoundFontSound> played;
  const auto at = [](double seconds, int r) { return size_t(seconds * r); };
  fehler = host::detail::soundfont_notes(
      {{0, program, key, at(total, kFontRate), false, at(held, kFontRate), 0, key, key}}, played);
  if (!fehler.empty()) return {};
  return {Pegel(RomNote(program, key, at(total, rate), at(held, rate)), rate), Pegel(played[0].samples, kFontRate)};
}

}  // namespace romklang

namespace romklang {

Haltung Halte(int bank, int program, int key, std::string& fehler, double gehalten) {
  const int rate = host::output_rate();
  const auto at = [](double seconds, int r) { return size_t(seconds * r); };
  const double ganz = std::max(kGanz, gehalten + kGanz - kGehalten);
  std::vector<host::detail::SoundFontSound> played;
  fehler = host::detail::soundfont_notes(
      {{bank, program, key, at(ganz, kFontRate), false, at(gehalten, kFontRate), 0, key, key}}, played);
  if (!fehler.empty()) return {};
  Haltung h;
  h.verlauf = {Pegel(RomNote(program, key, at(ganz, rate), at(gehalten, rate), bank), rate),
               Pegel(played[0].samples, kFontRate)};
  std::vector<double>& rom = h.verlauf.rom;
  std::vector<double>& font = h.verlauf.font;
  // Where the font has no zone for the key: how long the ROM sounds at all.
  if (font.empty()) h.nachklang = kStufe * double(std::count_if(rom.begin(), rom.end(), [](double l) { return l > kStill; }));
  const size_t n = std::min(rom.size(), font.size());
  if (n == 0) return h;
  // The first quarter second's level, each as one side hears it.
  auto anfang = [&](const std::vector<double>& l) {
    double sum = 0;
    for (size_t i = 0; i < std::min<size_t>(n, 5); ++i) sum += std::pow(10.0, l[i] / 10);
    return 10 * std::log10(sum / 5 + 1e-30);
  };
  h.anfang = anfang(rom) - anfang(font) + 20 * std::log10(2.0);
  const double font_top = *std::max_element(font.begin(), font.end());
  for (double& l : font) l -= font_top;
  const double offset = Versatz(rom, font, -60);
  for (double& l : rom) l -= offset;
  // The font's level is of both sides summed, the ROM's of their mean.
  h.pegel = offset - font_top + 20 * std::log10(2.0);
  int heard = 0, within = 0;
  for (size_t i = 0; i < n; ++i) {
    if (font[i] < -60) h.nachklang += rom[i] > -60 + kNach ? kStufe : 0;
    if (font[i] < -60) continue;
    ++heard;
    within += std::fabs(rom[i] - font[i]) <= 6;
    h.stumm = h.stumm || rom[i] < -90;
  }
  h.anteil = heard ? double(within) / heard : 1;
  const size_t off = size_t(gehalten / kStufe);
  auto aus = [&](const std::vector<double>& l) {
    for (size_t i = off; i < n; ++i)
      if (l[i] < -40) return double(i - off) * kStufe;
    return double(n - off) * kStufe;
  };
  h.rom_aus = aus(rom);
  h.font_aus = aus(font);
  auto klingt = [&](const std::vector<double>& l) {
    const double top = *std::max_element(l.begin(), l.begin() + ptrdiff_t(n));
    size_t last = 0;
    for (size_t i = 0; i < n; ++i)
      if (l[i] >= top - 40) last = i + 1;
    return double(last) * kStufe;
  };
  h.rom_klingt = klingt(rom);
  h.font_klingt = klingt(font);
  return h;
}

bool Tastenpegel(int program, int key, double& abstand, std::string& fehler) {
  const Verlauf v = Huellkurve(program, key, kAnfang, kAnfang, fehler);
  auto mittel = [](const std::vector<double>& l) {
    double sum = 0;
    for (double d : l) sum += std::pow(10.0, d / 10);
    return l.empty() ? -200 : 10 * std::log10(sum / double(l.size()) + 1e-30);
  };
  const double rom = mittel(v.rom), font = mittel(v.font);
  if (v.font.empty() || rom < -110) return false;
  abstand = rom - font + 20 * std::log10(2.0);
  return true;
}

double Versatz(const std::vector<double>& rom, const std::vector<double>& font, double from) {
  std::vector<double> d;
  for (size_t i = 0; i < std::min(rom.size(), font.size()); ++i)
    if (font[i] >= from) d.push_back(rom[i] - font[i]);
  if (d.empty()) return 0;
  std::nth_element(d.begin(), d.begin() + ptrdiff_t(d.size() / 2), d.end());
  return d[d.size() / 2];
}

bool Treu(const Haltung& h) { return h.anteil >= 0.95 && !h.stumm && std::fabs(h.rom_aus - h.font_aus) <= 0.15; }

}  // namespace romklang
