// The EMU8000's volume envelope as the driver sets it: a tone in the sample
// RAM keyed on with a delay, an attack, a hold, a decay to its sustain level
// and a release at key-off, as the output hears it: each stage at the times
// and levels of its register, the release falling to silence. And the
// ROM's notes held and let go, and its drums struck, against the font's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/host/pitch.h"
#include "tools/romklang/romklang.h"

namespace awe32_envelope_test {

constexpr uint16_t kData0 = 0x620, kData1 = 0xA20, kData3 = 0xE20, kPointer = 0xE22;
constexpr uint32_t kRam = 0x200000;
constexpr size_t kWords = 441;  // ten periods of 1 kHz at 44100 Hz
constexpr double kAmplitude = 8000;

void Write(uint16_t pointer, uint16_t port, uint32_t value, bool dword) {
  host::outpw(kPointer, pointer);
  host::outpw(port, uint16_t(value));
  if (dword) host::outpw(uint16_t(port + 2), uint16_t(value >> 16));
}

struct Registers {
  uint16_t envvol, atkhldv, dcysusv, release;  // the release: DCYSUSV at key-off
};

// Voice 0 loops a 1 kHz sine with the envelope, at the attenuation (steps
// of 0.375 dB), let go after held ms; the output's level (both sides, dB to
// the sine's) in windows of 5 ms.
std::vector<double> Levels(const Registers& r, int held_ms, int total_ms, uint8_t attenuation = 0) {
  host::reset();
  // The RAM is all it plays: no ROM to build from a font.
  host::setenv("TARQ_SOUNDFONT", "/nonexistent/none.sf2");
  EXPECT_TRUE(host::plug_sound_card("awe32"));
  Write(0x36, kData1, kRam, true);  // write address
  host::outpw(kPointer, 0x3A);
  for (size_t i = 0; i < kWords; ++i)
    host::outpw(kData1, uint16_t(int16_t(std::lround(kAmplitude * std::sin(2 * M_PI * 10 * double(i) / kWords)))));
  Write(0xC0, kData0, 0x80u << 24 | kRam, true);  // centred, loop start
  Write(0xE0, kData0, kRam + kWords, true);       // loop end
  Write(0x00, kData3, 0xE000, false);             // a word a frame
  Write(0x20, kData3, attenuation, false);
  Write(0x80, kData1, uint32_t(r.atkhldv) << 16 | r.envvol, true);
  Write(0x00, kData1, kRam, true);  // current address
  host::clear_captured_audio();
  Write(0xA0, kData1, r.dcysusv, false);
  host::advance_us(uint64_t(held_ms) * 1000);
  Write(0xA0, kData1, r.release, false);
  host::advance_us(uint64_t(total_ms - held_ms) * 1000);
  const std::vector<int16_t>& out = host::audio_captured();
  const size_t window = size_t(host::output_rate()) / 200;
  std::vector<double> levels;
  for (size_t at = 0; (at + window) * 2 <= out.size(); at += window) {
    double sum = 0;
    for (size_t f = at; f < at + window; ++f) {
      const double mono = double(out[2 * f]) + out[2 * f + 1];
      sum += mono * mono;
    }
    levels.push_back(10 * std::log10(std::max(sum / double(window), 1e-9) / (kAmplitude * kAmplitude / 2)));
  }
  return levels;
}

struct Mark {
  int ms;        // the window from here on
  double db;     // its level; -100 silence (60 dB down or more)
};

struct Case {
  const char* what;
  Registers registers;
  int held_ms, total_ms;
  std::vector<Mark> marks;
};

// Attack k 64: 11878 / 128 = 93 ms, linear in level. Delay 8000h - 138:
// 100 ms. Hold 7Dh: 184 ms. Decay k 40: 96 dB in 47513 / 50 = 950 ms, to a
// sustain of 6Fh, 12 dB down, reached 119 ms on. Release k 67: 96 dB in
// 47513 / 160 = 297 ms.
void HearEachStage() {
  const Case cases[] = {
      {"attack", {0x8000, 0x7F40, 0x7F7F, 0x807F}, 200, 200, {{40, -7.0}, {70, -2.3}, {100, 0}, {150, 0}}},
      {"delay", {0x8000 - 138, 0x7F7F, 0x7F7F, 0x807F}, 300, 300, {{0, -100}, {90, -100}, {120, 0}, {250, 0}}},
      {"hold and decay to the sustain",
       {0x8000, 0x7D7F, 0x6F28, 0x807F},
       600,
       600,
       {{100, 0}, {175, 0}, {240, -5.3}, {280, -9.4}, {350, -12}, {550, -12}}},
      {"release", {0x8000, 0x7F7F, 0x7F7F, 0x8043}, 100, 500, {{50, 0}, {150, -17.0}, {200, -33.1}, {450, -100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<double> levels = Levels(c.registers, c.held_ms, c.total_ms);
    for (const Mark& m : c.marks) {
      const size_t window = size_t(m.ms / 5);
      // The window's mean level is the envelope's at its middle, 2.5 ms on.
      // The output takes nothing once no voice sounds.
      if (m.db <= -100)
        EXPECT_TRUE(window >= levels.size() || levels[window] < -60) << m.ms << " ms";
      else if (window < levels.size())
        EXPECT_NEAR(levels[window], m.db, 1.0) << m.ms << " ms";
      else
        ADD_FAILURE() << "silent at " << m.ms << " ms";
    }
  }
}

// The checks in a fresh process, whose ROM stays silent without a font: a
// ROM built from none would stay so for the tests after it.
void ExpectInAFreshProcess(void (*hear)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        hear();
        std::fprintf(stderr, "heard\n");
        std::exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "heard");
}

TEST(Awe32EnvelopeDeathTest, EachStageAtItsRegistersTimeAndLevel) { ExpectInAFreshProcess(HearEachStage); }

// A voice 75 dB down, its sine on each side below half a step of the
// output, sounds near its level: the voices are summed before the output
// takes its steps, not each cut to them alone (a note's last 10 to 20 dB
// of dying away were silent where the font's is heard). Rounded to the
// steps, such a sine reads about 3 dB above its own level.
void HearAVoiceBelowAStep() {
  const std::vector<double> levels = Levels({0x8000, 0x7F7F, 0x7F7F, 0x807F}, 300, 300, 200);
  ASSERT_GE(levels.size(), 50u);
  double sum = 0;
  for (size_t w = 10; w < 50; ++w) sum += std::pow(10.0, levels[w] / 10);
  EXPECT_NEAR(10 * std::log10(sum / 40), -75 + 3, 2);
}

TEST(Awe32EnvelopeDeathTest, AVoiceBelowAStepOfTheOutputStillSounds) { ExpectInAFreshProcess(HearAVoiceBelowAStep); }

}  // namespace awe32_envelope_test

namespace awe32_envelope_test {

// A note of a font (its file's name; empty: of every font), held for
// `held` seconds and let go: a program's at the key, or a drum (bank 128).
struct Note {
  const char* font;
  int bank, program, key;
  double held = romklang::kGehalten;
};

using Kept = std::function<bool(const Note&, const romklang::Haltung&)>;

// In this process, the notes of the font from the ROM it fills against the
// font's, each kept as `kept` says; exits with the number of notes astray,
// each named.
[[noreturn]] void HearTheNotes(const std::string& font, const std::vector<Note>& notes, const Kept& kept) {
  romklang::Baue(font);
  int faults = 0;
  for (const Note& n : notes) {
    if (*n.font && !font.ends_with(n.font)) continue;
    std::string why;
    const romklang::Haltung h = romklang::Halte(n.bank, n.program, n.key, why, n.held);
    if (!why.empty()) std::exit(100);
    if (kept(n, h)) continue;
    ++faults;
    std::fprintf(stderr,
                 "%s %d key %d held %.0f s: %.1f %% of the windows within 6 dB%s, -40 dB %.2f s after key-off (the "
                 "font's %.2f s), sounding %.2f s (the font's %.2f s), %+.1f dB, %.2f s on where the font's is silent\n",
                 n.bank ? "drum" : "program", n.bank ? n.key : n.program, n.key, n.held, 100 * h.anteil,
                 h.stumm ? ", silent while the font sounds" : "", h.rom_aus, h.font_aus, h.rom_klingt, h.font_klingt,
                 h.pegel, h.nachklang);
  }
  std::fprintf(stderr, "%d notes astray\n", faults);
  std::exit(faults);
}

// The notes in a fresh process for each installed font.
void ExpectEachFontKeeps(const std::vector<Note>& notes, const Kept& kept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([&](const std::string& font) {
    EXPECT_EXIT(HearTheNotes(font, notes, kept), testing::ExitedWithCode(0), "notes astray");
  });
}

void ExpectEachFontKeeps(const std::vector<Note>& notes, const std::function<bool(const romklang::Haltung&)>& kept) {
  ExpectEachFontKeeps(notes, Kept([&](const Note&, const romklang::Haltung& h) { return kept(h); }));
}

// A representative table of the programs held and let go: the pianos that
// died or held on, a mallet, an organ, a plucked string whose fall the loop
// lost, a bass, a bowed string and a trumpet, each at middle C, held 4 s
// and let go, from the ROM through the chip as the ROM's bank sets its
// envelope and from the font through FluidSynth, the level every 50 ms:
// within 6 dB in 95 % of the windows down to 60 dB below the font's
// loudest, never silent where the font's note is heard, and below -40 dB
// within 0.15 s of the font's once let go. (romklang_lauf FONT halten
// plays every program and drum.)
TEST(Awe32RomEnvelopeDeathTest, HeldNotesDieAwayHoldAndFadeAsTheFontsDo) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  std::vector<Note> notes;
  for (int program : {0, 4, 11, 19, 24, 33, 40, 56}) notes.push_back({"", 0, program, 60});
  ExpectEachFontKeeps(notes, [](const romklang::Haltung& h) { return romklang::Treu(h); });
}

// Notes between the roots of a program's zones, where the font's fall
// faster or slower than at the root: FluidR3's timpani 6 keys below and 5
// above middle C, TimGM6mb's pizzicato strings 5 above. Each held 4 s and
// let go, its decay scaled by the key: as loud as the font's note within
// 3 dB (the median over the windows down to 60 dB below its loudest), and
// 40 dB below its loudest within 0.25 s of it.
TEST(Awe32RomEnvelopeDeathTest, NotesBetweenTheZonesRootsFallAsTheFontsDo) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ExpectEachFontKeeps({{"FluidR3_GM.sf2", 0, 47, 54}, {"FluidR3_GM.sf2", 0, 47, 65}, {"TimGM6mb.sf2", 0, 45, 65}},
                      [](const romklang::Haltung& h) {
                        return std::fabs(h.pegel) <= 3 && std::fabs(h.rom_klingt - h.font_klingt) <= 0.25;
                      });
}

// A tom and a crash cymbal, each struck and let go after an eighth of a
// second as the demo's songs play their drums: each rings until it is
// 40 dB below its loudest within 0.2 s of the font's drum (a crash cymbal
// 2 to 3 s, a tom about 1 s), within 6 dB of it in 80 % of the windows
// down to 60 dB below its loudest.
TEST(Awe32RomDrumDeathTest, CymbalsAndTomsRingAsLongAsTheFontsDo) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ExpectEachFontKeeps({{"", 128, 0, 41, 0.125}, {"", 128, 0, 49, 0.125}}, [](const romklang::Haltung& h) {
    return std::fabs(h.rom_klingt - h.font_klingt) <= 0.2 && h.anteil >= 0.8;
  });
}

}  // namespace awe32_envelope_test

namespace awe32_envelope_test {

// Notes held 8 s, twice as long as the ROM's envelopes were fitted to at
// first, and let go, the level every 50 ms against the font's. Long drums:
// FluidR3's crash cymbal (down 58 dB by 6.5 s), its Chinese cymbal (a
// sample that ends at 3.5 s) and its crash cymbal 2, TimGM6mb's crash and
// ride cymbals; each within 6 dB in 70 % of the windows down to 60 dB
// below its loudest (the chip falls at one of its rates, where a crash
// cymbal's fall slows), and 40 dB down within 0.15 s of the font's once let
// go, the crash cymbal also held 4 s.
// Programs whose sound ends while the key is held: TimGM6mb's telephone
// (one ring of 0.25 s, not a ring the loop repeats) and reverse cymbal
// (cut off at 1.55 s), FluidR3's fret noise (0.3 s); and FluidR3's
// contrabass at middle C, a key its font has no zone for. Each never more
// than 6 dB above the font's -60 dB where the font's has fallen that far
// or has none, save for two windows at the edge.
const std::vector<Note> kHeldLong = {
    {"FluidR3_GM.sf2", 128, 0, 49, 8}, {"FluidR3_GM.sf2", 128, 0, 52, 8}, {"FluidR3_GM.sf2", 128, 0, 57, 8},
    {"FluidR3_GM.sf2", 128, 0, 49, 4}, {"TimGM6mb.sf2", 128, 0, 49, 8},  {"TimGM6mb.sf2", 128, 0, 51, 8},
    {"TimGM6mb.sf2", 0, 124, 60, 8},   {"TimGM6mb.sf2", 0, 119, 60, 8},  {"FluidR3_GM.sf2", 0, 120, 60, 8},
    {"FluidR3_GM.sf2", 0, 43, 60, 8},
};
constexpr double kEdge = 0.1;

TEST(Awe32RomHeldLongDeathTest, NotesEndAndDrumsDieAwayAsTheFontsDo) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ExpectEachFontKeeps(kHeldLong, [](const Note& n, const romklang::Haltung& h) {
    return h.nachklang <= kEdge &&
           (!n.bank || (h.anteil >= 0.7 && !h.stumm && std::fabs(h.rom_aus - h.font_aus) <= 0.15));
  });
}

}  // namespace awe32_envelope_test

namespace awe32_envelope_test {

// Notes that die away, held 16 s and let go, the level every 50 ms against
// the font's: a note keeps falling as the font's does for as long as it is
// held, fast at first and slower later as a piano's or a guitar's (the
// envelope once stood still where the font's note stood at 4 s: FluidR3's
// electric piano at -21 dB from 3.5 s on where its font fell on to -48 dB
// at 8 s): within 6 dB in 95 % of the windows down to 60 dB below its
// loudest, never silent where the font's is heard. In both fonts a piano
// at the lowest zone's root, a clavinet at the middle one's and an
// overdriven and a distortion guitar at the highest one's; FluidR3's
// electric piano and distortion guitar at the middle root, TimGM6mb's
// vibraphone and nylon guitar at the lowest and glockenspiel at the middle
// (18 % to 77 % of the windows before). FluidR3's honky-tonk piano at the
// lowest root and new age pad at the middle, TimGM6mb's electric piano and
// brightness at the middle and marimba at the highest: their last 10 to
// 20 dB were silent on the chip, or let go from where the 4 s fit stood
// (18 % to 90 %). FluidR3's atmosphere and sci-fi at the highest root,
// TimGM6mb's electric grand piano at the middle and fretless bass at the
// lowest: their refits were refused for a start louder than the 4 s fit's,
// which the keys' levels now take back (40 % to 78 %). FluidR3's slap bass
// at the lowest root, whose decay the bank's decay by the key took to the
// chip's next faster rate (52 %); FluidR3's piano and acoustic guitar at
// the middle root and TimGM6mb's honky-tonk piano at the lowest, refits
// refused for keeping less than 98 % of the note held 4 s, though within
// the goal, where the 4 s fit kept more (26 % to 40 %). In both fonts the
// piano at the highest root, FluidR3's nylon guitar and second slap bass
// and TimGM6mb's overdriven guitar there, notes whose decay the highest zone
// shortens by the key, which were left to their 4 s fit (20 % to 81 %).
// FluidR3's banjo at the middle root, whose second voice the bank left out
// where the words were raised so far that the root came more than the
// most the bank makes a zone quieter less the voice's own level (14 %), and
// TimGM6mb's timpani at the highest, once its second voice had a hold of
// its own (59 %). FluidR3's fingered and fretless bass at the highest root
// and its synth drum at the lowest, notes that settle at once, hold, then
// fall, which the second voice follows with a hold of its own (19 % to
// 92 % with the first voice's). FluidR3's glockenspiel and dulcimer at the
// middle root, whose 4 s fit missed the goal and died away before 4 s, so
// that they were left to it (80 % and 74 %). FluidR3's electric piano and
// clean guitar and TimGM6mb's crystal at the lowest root, whose font's
// envelope holds level past 4 s and falls after, so that the 4 s fit took
// them for settled (16 % to 88 %).
// (romklang_lauf FONT lang 16 36 60 84 plays every program.)
TEST(Awe32RomHeldDeathTest, NotesThatDieAwayKeepFallingFor16Seconds) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  const std::vector<Note> notes = {
      {"", 0, 0, 36, 16},
      {"", 0, 7, 60, 16},
      {"", 0, 29, 84, 16},
      {"", 0, 30, 84, 16},
      {"FluidR3_GM.sf2", 0, 4, 60, 16},
      {"FluidR3_GM.sf2", 0, 30, 60, 16},
      {"FluidR3_GM.sf2", 0, 3, 36, 16},
      {"FluidR3_GM.sf2", 0, 88, 60, 16},
      {"TimGM6mb.sf2", 0, 11, 36, 16},
      {"TimGM6mb.sf2", 0, 24, 36, 16},
      {"TimGM6mb.sf2", 0, 9, 60, 16},
      {"TimGM6mb.sf2", 0, 4, 60, 16},
      {"TimGM6mb.sf2", 0, 100, 60, 16},
      {"TimGM6mb.sf2", 0, 12, 84, 16},
      {"FluidR3_GM.sf2", 0, 99, 84, 16},
      {"FluidR3_GM.sf2", 0, 103, 84, 16},
      {"TimGM6mb.sf2", 0, 2, 60, 16},
      {"TimGM6mb.sf2", 0, 35, 36, 16},
      {"FluidR3_GM.sf2", 0, 36, 36, 16},
      {"FluidR3_GM.sf2", 0, 0, 60, 16},
      {"FluidR3_GM.sf2", 0, 25, 60, 16},
      {"TimGM6mb.sf2", 0, 3, 36, 16},
      {"", 0, 0, 84, 16},
      {"FluidR3_GM.sf2", 0, 24, 84, 16},
      {"FluidR3_GM.sf2", 0, 37, 84, 16},
      {"TimGM6mb.sf2", 0, 31, 84, 16},
      {"FluidR3_GM.sf2", 0, 105, 60, 16},
      {"TimGM6mb.sf2", 0, 47, 84, 16},
      {"FluidR3_GM.sf2", 0, 33, 84, 16},
      {"FluidR3_GM.sf2", 0, 35, 84, 16},
      {"FluidR3_GM.sf2", 0, 118, 36, 16},
      {"FluidR3_GM.sf2", 0, 9, 60, 16},
      {"FluidR3_GM.sf2", 0, 15, 60, 16},
      {"FluidR3_GM.sf2", 0, 4, 36, 16},
      {"FluidR3_GM.sf2", 0, 27, 36, 16},
      {"TimGM6mb.sf2", 0, 98, 36, 16}};
  ExpectEachFontKeeps(notes, [](const romklang::Haltung& h) { return h.anteil >= 0.95 && !h.stumm; });
}

// Notes whose refit plays a second voice from the start: the two voices
// play the same words in step, so that the start comes as loud as the font's
// within 3 dB, and the note held 4 s too, where the ROM once took them for
// two voices whose powers add (FluidR3's second slap bass at key 48 4.0 dB
// above the font's; its clavinet and jazz guitar 3.9 and 3.8 dB above over
// the first quarter second).
TEST(Awe32RomHeldDeathTest, ARefitsStartAsLoudAsTheFonts) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  ExpectEachFontKeeps({{"FluidR3_GM.sf2", 0, 37, 48}, {"FluidR3_GM.sf2", 0, 7, 48}, {"FluidR3_GM.sf2", 0, 26, 48}},
                      [](const romklang::Haltung& h) { return std::fabs(h.pegel) <= 3 && std::fabs(h.anfang) <= 3; });
}

}  // namespace awe32_envelope_test

namespace awe32_envelope_test {

// A program's key whose level a font gives.
struct Key {
  const char* font;
  int program, key;
};

// In this process, the keys of the font from the ROM it fills against the
// font's, over their first half second; exits with the number of keys more
// than 6 dB off, each named.
[[noreturn]] void HearTheKeys(const std::string& font, const std::vector<Key>& keys) {
  romklang::Baue(font);
  int faults = 0;
  for (const Key& k : keys) {
    if (!font.ends_with(k.font)) continue;
    std::string why;
    double off = 0;
    const bool sounds = romklang::Tastenpegel(k.program, k.key, off, why);
    if (!why.empty()) std::exit(100);
    if (sounds && std::fabs(off) <= 6) continue;
    ++faults;
    std::fprintf(stderr, "program %d key %d: %s %+.1f dB\n", k.program, k.key, sounds ? "" : "silent", off);
  }
  std::fprintf(stderr, "%d keys astray\n", faults);
  std::exit(faults);
}

// Keys far from their zone's root, where the font plays another zone of
// its own, at another level, or scales the level by the key: each as loud
// as the font's note within 6 dB over its first half second (the ROM once
// played them at the root's level: TimGM6mb's synth voice at key 100 53 dB
// above its font, FluidR3's steel drums 9 dB above); and keys near the roots.
// Keys whose font falls by less than 6 dB from the root's level, which the
// ROM once left at the root's, on top of the root's own few dB: key 100 of
// a honky-tonk piano, bells, a guitar, a bass, a sitar, pads and an
// orchestra hit 6 to 10 dB above the font's (TimGM6mb's 3, 9, 26, 55, 94
// and 97, FluidR3's 3, 14, 15, 32, 88 and 104), FluidR3's woodblock 8 dB
// below (115). Keys whose decay the zone shortens by the key to a fall of
// a tenth of a second or less, which the ROM once raised for a loss such a
// fall does not have within its first 50 ms: TimGM6mb's melodic tom and
// FluidR3's harp 7 to 8 dB above (117, 46). Keys within half an octave of
// a root, which the ROM once played at the root's level whatever the
// font's: TimGM6mb's piano, bowed pad and sweep pad 6 keys above it 6.7 to
// 8.4 dB louder than the font's (0, 92, 95 at key 90), FluidR3's harp 6
// and 3 keys below 9 dB quieter (46 at 78 and 81) and English horn 3 above
// 7 dB louder (69 at 57). A refit whose start is louder than the 4 s fit's
// plays every key as much quieter: FluidR3's atmosphere 6.3 dB above the
// font's at key 99 without. A refit's decay by the key kept within what
// the bank takes at key 60: FluidR3's slap bass 9 dB below the font's at
// key 24, where its decay came to nothing. A refit of the highest zone
// plays its second voice only near the root, as the bank has it, and both
// voices in step: FluidR3's steel drums 7.8 and 6.5 dB above the font's at
// keys 96 and 87 where the measure played it at every key or the keys'
// levels took the voices' powers to add. A key whose decay the zone
// shortens to nothing plays the chip's fastest fall, not none: TimGM6mb's
// pizzicato strings and timpani 6.1 and 6.2 dB above the font's at key 108.
TEST(Awe32RomHeldDeathTest, EveryKeyAtItsFontsLevel) {
  if (std::string why = NoGmSynth(); !why.empty()) GTEST_SKIP() << why;
  std::vector<Key> keys = {
      {"TimGM6mb.sf2", 54, 100}, {"TimGM6mb.sf2", 31, 100}, {"TimGM6mb.sf2", 88, 100}, {"TimGM6mb.sf2", 92, 100},
      {"TimGM6mb.sf2", 102, 100}, {"TimGM6mb.sf2", 106, 100}, {"TimGM6mb.sf2", 0, 100}, {"TimGM6mb.sf2", 0, 60},
      {"TimGM6mb.sf2", 0, 24},
      {"FluidR3_GM.sf2", 114, 100}, {"FluidR3_GM.sf2", 0, 60}, {"FluidR3_GM.sf2", 0, 108}, {"FluidR3_GM.sf2", 48, 24}};
  for (int program : {3, 9, 26, 55, 94, 97, 117}) keys.push_back({"TimGM6mb.sf2", program, 100});
  for (int program : {3, 14, 15, 32, 46, 88, 104, 115}) keys.push_back({"FluidR3_GM.sf2", program, 100});
  for (int program : {0, 92, 95}) keys.push_back({"TimGM6mb.sf2", program, 90});
  keys.insert(keys.end(), {{"FluidR3_GM.sf2", 46, 78}, {"FluidR3_GM.sf2", 46, 81}, {"FluidR3_GM.sf2", 69, 57},
                             {"FluidR3_GM.sf2", 99, 99}, {"FluidR3_GM.sf2", 36, 24}, {"TimGM6mb.sf2", 45, 108},
                             {"TimGM6mb.sf2", 47, 108}, {"FluidR3_GM.sf2", 114, 96}, {"FluidR3_GM.sf2", 114, 87}});
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ForEachGmSoundFont([&](const std::string& font) {
    EXPECT_EXIT(HearTheKeys(font, keys), testing::ExitedWithCode(0), "keys astray");
  });
}

}  // namespace awe32_envelope_test
