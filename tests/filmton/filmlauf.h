// A film of the installation the engine runs on, played in the test's own
// process as the game plays it (its list as the game sets it up), the engine
// closed after it and the sound given out so far kept in the installation's
// film.wav.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct AnimZustand;

namespace filmlauf {

// A fresh demo installation at demo, the audio library at power-on and the
// engine started with sound on the card: "sb16" as the demo configures it,
// "gus" the UltraSound of its qxsound.gus.
void StarteAufKarte(const std::filesystem::path& demo, const std::string& karte);

// ANIM\<name> played with the idle hook; then, as in the game, the card
// plays on for `nachlaufMs` what it holds. `einstellen` changes the game's
// settings before the play.
void SpieleFilm(const std::filesystem::path& demo, const std::string& name, int (*leerlauf)(),
                uint32_t nachlaufMs = 0, void (*einstellen)(AnimZustand&) = nullptr);

// The film's bytes as ANIM\<name> of the installation, played so.
void SpieleFilm(const std::filesystem::path& demo, const std::string& name, const std::vector<uint8_t>& film,
                int (*leerlauf)(), uint32_t nachlaufMs = 0, void (*einstellen)(AnimZustand&) = nullptr);

// A film whose sound holds one level (`pegel` as an unsigned 8-bit
// sample, in 8-bit or 16-bit samples, mono or stereo): a second of it
// ahead, then each frame's share before the frame; small black frames,
// `bilder` of them at `bilderRate` frames per 100 s.
std::vector<uint8_t> FilmEinesPegels(uint16_t rate, int32_t bilderRate, int32_t bilder, uint8_t pegel,
                                     uint8_t kanaele = 1, uint8_t bits = 8);

// The slot of the film's looping voice (mixed on the Sound Blaster,
// streamed on the UltraSound), or -1.
int Filmstimme();

}  // namespace filmlauf
