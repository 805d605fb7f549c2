// Branches, quest items and scene commands: #3 compares two values (or asks
// whether an item is carried) and jumps when that fails, #20 jumps and may
// switch answers of a later choice, #12 defines the quest items, #11 gives
// an item or a passenger to the player or takes it, and #4 shows a letter,
// a picture or an animation with the subtitles of a cut-scene block.
#pragma once

#include <cstdint>
#include <string>

void VergleicheWerte(int32_t& pos);
void SpringeZuMarke(int32_t& pos);
void SetzeGegenstand(int32_t& pos);
void DefiniereGegenstaende(int32_t& pos);
void ZeigeSzene(int32_t& pos);

// The subtitle list of the cut-scene block that follows the ANIM line ending
// at pos: entries "time_250,250,250_speaker_text_"; empty when the script
// holds no complete block after it. ende becomes the end of the block's
// ENDE CUTSZENE line.
std::string Untertitelliste(int32_t pos, int32_t* ende);
