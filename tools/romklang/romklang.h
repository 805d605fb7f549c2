// The AWE32's sample ROM against FluidSynth with the same General MIDI
// SoundFont: the partials of a note's held part, and its level over time.
// The ROM's note sounds through the machine's EMU8000 (plugged here, with the
// ROM it builds from the font) as the output captures it; the font's
// sounds only at keys it has a zone for, as the ROM's bank does.
#pragma once

#include <string>
#include <vector>

namespace romklang {

// A peak of a sound's spectrum over its held part (0.2 to 0.4 s): its
// frequency and level in dB to the strongest.
struct Teilton {
  double hz = 0, db = 0;
};

// How far the ROM's note strays from the font's: of every partial of either
// at most 40 dB below its strongest, the largest difference in level (dB,
// the ROM's less the font's; where the other has no partial within a
// semitone, its spectrum's level there) and in pitch (cents, 100 for none),
// with the partials' frequencies; and the font's partials counted.
struct Abstand {
  double db = 0, db_at = 0, cents = 0, cents_at = 0;
  int partials = 0;
};
constexpr double kDb = 3, kCents = 15;
// Within 3 dB and 15 cents.
bool Treu(const Abstand& a);

// The partials of a sound of the key at rate, from 0.4 times the key's
// frequency up to 10 kHz.
std::vector<Teilton> Teiltoene(int key, const std::vector<float>& klang, int rate);

// A program's note at the key, 0.4 s from the font through FluidSynth at
// 22050 Hz and from the ROM through the chip at the output's rate (the
// machine plugged by Baue); empty, and why in fehler, when the font cannot
// be played.
struct Klaenge {
  std::vector<float> font, rom;
};
Klaenge Spiele(int program, int key, std::string& fehler);

// The font's note of the key at font_rate against the ROM's at rom_rate.
Abstand Vergleiche(int key, const std::vector<float>& font, int font_rate, const std::vector<float>& rom,
                   int rom_rate);

struct Note {
  int program, key;
  Abstand abstand;
};

// The notes of the programs at the keys, from the font and from the ROM the
// machine builds from it (once a process: the first font counts), each at
// full level with its volume envelope; a program the font leaves silent at
// a key is left out. Empty, and why in fehler, when the font cannot be
// played.
std::vector<Note> Vergleiche(const std::string& font, const std::vector<int>& programs, const std::vector<int>& keys,
                             std::string& fehler);

// The machine plugged with an AWE32 whose ROM it builds from the font
// (once a process: the first font counts).
void Baue(const std::string& font);

// A program's note at the key held for held seconds of total, its level
// in dB to full scale over windows of kStufe seconds: from the ROM through
// the chip with the envelope of the ROM's bank, and from the font through
// FluidSynth. Empty, and why in fehler, when the font cannot be played.
constexpr double kStufe = 0.05;
struct Verlauf {
  std::vector<double> rom, font;
};
Verlauf Huellkurve(int program, int key, double held, double total, std::string& fehler);
// The font's note alone (a drum: bank 128), through FluidSynth, its level
// as above.
std::vector<double> FontPegel(int bank, int program, int key, double held, double total, std::string& fehler);

// A program's note at the key held kAnfang seconds, from the ROM through
// the chip and from the font through FluidSynth: the ROM's level less the
// font's over that time (their mean powers', each as one side hears it);
// false where the font has no zone for the key or the ROM none.
constexpr double kAnfang = 0.5;
bool Tastenpegel(int program, int key, double& abstand, std::string& fehler);

// The median of the ROM's level less the font's over the windows where the
// font's is at least `from`: what sets one against the other.
double Versatz(const std::vector<double>& rom, const std::vector<double>& font, double from);

// A note held 4 s (or as long as said) and let go, heard until 3 s after
// (at least 7 s), from the ROM through the chip and from the font through
// FluidSynth, over windows of kStufe:
// the font's level to its loudest, the ROM's set against it (Versatz); the
// share of the windows where the font's is above -60 dB in which the ROM's
// is within 6 dB of it; whether the ROM's falls silent (below -90 dB) in
// such a window; and when each falls below -40 dB after
// the key is let go (0 where it is below before); how long each sounds
// within 40 dB of its own loudest; and the ROM's level less the font's,
// each as one side hears it (the Versatz of their levels; and over the
// first quarter second, their mean powers'); and how long the ROM's
// sounds (kNach dB above the font's -60 dB) where the font's has fallen
// below -60 dB, or, where the font has no zone for the key (its levels
// empty), above kStill dBFS at all. A drum (bank 128) is the kit's note at
// its own key. Empty, and why in fehler, when the font cannot be played.
constexpr double kGehalten = 4, kGanz = 7, kNach = 6, kStill = -90;
struct Haltung {
  double anteil = 0;
  bool stumm = false;
  double rom_aus = 0, font_aus = 0;
  double rom_klingt = 0, font_klingt = 0;
  double pegel = 0, anfang = 0;  // over the whole note, over its first quarter second
  double nachklang = 0;          // seconds
  Verlauf verlauf;
};
Haltung Halte(int bank, int program, int key, std::string& fehler, double gehalten = kGehalten);
// The note as the goal wants it: 95 % of the windows, never silent, the
// release within 0.15 s of the font's.
bool Treu(const Haltung& h);

// Voice 0 of the machine's EMU8000 (and voice 1, where the sample has a
// second voice, with its envelope) plays the ROM's sample as the driver
// plays it: at the key's pitch from the sample's root, centred, at the
// key's volume in the ROM's bank (full velocity and channel volume) with the volume envelope of the ROM's bank, through its loop or (a
// drum without one) once to its end; and falls silent at the quickest
// release.
void SpieleRomSample(int sample, int key, int root, bool looped);
void StoppeRomSample();

// The keys the sweep plays: each zone's root.
std::vector<int> ZonenTasten();

}  // namespace romklang
