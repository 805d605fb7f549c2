// The film's own track found in the sound a run gave out: window by window,
// each part of the track where the one before it leaves off.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace spurfinder {

constexpr size_t kRate = 22050;

// The film's sound: the payloads of its SAMP chunks (8-bit, unsigned, at
// 22050 Hz) one after the other, about 0.
std::vector<double> Filmspur(const std::filesystem::path& film);
// The first channel of a WAV the game captured, and its rate.
struct Aufnahme {
  size_t rate = 0;
  std::vector<double> kanal;
};
Aufnahme LiesAufnahme(const std::filesystem::path& datei);
// A WAV the game captured, as one channel at kRate.
std::vector<double> Kanal(const std::filesystem::path& datei);

// The track from its second 1 to its second 5 (past its fade-in, before
// its fade-out) in windows of 4096 samples a quarter second apart. Found,
// a window correlates above 0.4 with the sound, under the music (0.56 to
// 0.99 heard; a part of another correlates below 0.2); its successor lies
// a quarter second on, give or take 2 ms (the UltraSound plays its streams
// at 22056 Hz: 2 samples ahead a window).
constexpr size_t kVon = kRate, kBis = 5 * kRate, kFenster = 4096, kSchritt = kRate / 4, kSpiel = 48;
constexpr double kGefunden = 0.4, kFremd = 0.3;

struct Fenster {
  size_t ab = 0;      // where it starts in the track
  size_t stelle = 0;  // where it sounded best, near a quarter second after the last
  double wert = 0;    // its correlation there
};

struct Gehoert {
  size_t anfang = 0;    // where the track's second 1 sounded
  double wert = 0;      // its correlation there
  double woanders = 0;  // its best correlation more than a second away from there
  std::vector<Fenster> fenster;  // the windows after it
};

// The sound searched for the track; the sound holds more than the
// track's windows.
Gehoert Hoere(const std::vector<double>& spur, const std::vector<double>& ton);

// The windows after the track's second 1 each where the track's time puts
// it: as far from where its second 1 sounded as it lies from that second
// in the track (give or take kSpiel).
std::vector<Fenster> AnIhrerStelle(const std::vector<double>& spur, const std::vector<double>& ton, size_t anfang);

// The parts of the sound from the track's second 1 on (kKurz samples each,
// a quarter of that apart) that sound like the track `zurueck` samples
// before the place the track's time gives them: old sound that a buffer
// `zurueck` samples long played again. Each with `ab` where in the track
// it belongs, `stelle` where it sounded and `wert` its correlation with
// the older part, above kFremd.
constexpr size_t kKurz = 1024;
std::vector<Fenster> Zurueckliegend(const std::vector<double>& spur, const std::vector<double>& ton, size_t anfang,
                                    size_t zurueck);

// The track's second 1 found, and heard nowhere else.
void PruefeEinmal(const Gehoert& g);
// The track heard once and in order: its second 1 found and heard nowhere
// else, every later window a quarter second after the one before.
void PruefeEinmalInOrdnung(const Gehoert& g);

}  // namespace spurfinder
