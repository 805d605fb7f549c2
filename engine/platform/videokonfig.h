// The video settings of tarq.ini that the game and the setup program both
// read: the record `VideoKonfig` of [VIDEO.CFG] and [VIDSPEZ.CFG] with the
// video mode code derived from it, its reader `LeseVideoKonfig`, and the
// lines of a section of tarq.ini.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VideoKonfigSatz {
  int32_t Resolution = 1;
  int32_t Farbtiefe = 8;
  int32_t RGB_Tausch = 0;
  int32_t Breitbildschirm = 1;
  int32_t Flicker = 0;
  int32_t Bildbeschleuniger = 0;
  int32_t LinFramebufferZwang = 0;
  int32_t Videomodus = 1;
};
inline VideoKonfigSatz VideoKonfig;

// Fills `VideoKonfig` from tarq.ini (defaults where a section or line is
// missing) and derives `Videomodus`.
void LeseVideoKonfig();
// The lines of a section of tarq.ini, header first; empty when the file
// or the section is missing.
std::vector<std::string> IniSektionZeilen(const char* kopf);
// The same on the lines of a section (header first, as the engine's list
// reader gives them); an empty list stands for a missing section.
void LeseVideoZeilen(const std::vector<std::string>& video,
                     const std::vector<std::string>& vidspez);
// `Videomodus` for a resolution and colour depth.
int32_t BerechneVideomodus(int32_t resolution, int32_t farbtiefe);
