// A film of the installation the engine runs on, played in the test's own
// process as the game plays it (its list as the game sets it up), the engine
// closed after it and the sound given out so far kept in the installation's
// film.wav.
#pragma once

#include <filesystem>
#include <string>

namespace filmlauf {

// ANIM\<name> played with the idle hook.
void SpieleFilm(const std::filesystem::path& demo, const std::string& name, int (*leerlauf)());

}  // namespace filmlauf
