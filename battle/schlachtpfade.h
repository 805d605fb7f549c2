// Where the sea battle finds its files: the directories of the battle
// sounds, of the sprite-anchor tables and of the map sets, each the first
// line of its section of the main ini file ("[SBAT_SOUND_PATH]",
// "[SBAT_SCAN_PATH]", "[SBAT_MAP_PATH]"). Each is a plain prefix of file
// names, so a directory ends in a backslash; empty means the current
// directory.
#pragma once

#include <string>

inline std::string SchlachtSoundPfad;
inline std::string SchlachtScanPfad;
inline std::string SchlachtKartenPfad;

// Reads the three sections of tarq.ini; a missing section leaves its path
// as it was.
void LiesSchlachtPfade();
