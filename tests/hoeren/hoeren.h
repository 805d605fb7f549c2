// What a player hears of the machine's output: its stereo at the output's
// rate as one channel (the two sides' mean) at the rate a check is written
// for, through a band-limited converter; from the capture or from a WAV
// file a separate program wrote. Converting a longer capture gives the same
// samples for the part a shorter one held, so that places found in one
// reading hold in a later one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hoeren {

// The rate most checks are written for: the library's own.
constexpr int kRate = 22050;

// Interleaved samples of the channels at from Hz as one channel at to Hz.
std::vector<int16_t> Mono(const std::vector<int16_t>& samples, int channels, int from, int to);
// The machine's output so far (host::audio_captured()) as one channel at rate.
std::vector<int16_t> Ausgabe(int rate = kRate);
// A 16-bit PCM WAV file as one channel at rate; empty for any other file.
std::vector<int16_t> Wav(const std::filesystem::path& datei, int rate);

}  // namespace hoeren
