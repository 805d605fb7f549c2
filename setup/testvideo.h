// The setup program's background pictures and its test video: the video
// played with the settings the Video Setup dialog has just written, so the
// user sees whether the colour depth, RGB swap and frame buffer work.
#pragma once

#include <string>

// Loads the picture and shows it; a missing picture is fatal ("LadeBild").
void ShowSetupPicture(const char* name);
// Plays the video from the [ANIM.CFG] directory in the mode `VideoKonfig`
// chooses (read just before by LeseVideoKonfig); with sound when soundFlag
// is 1. The player's result: 0 played to its end, else its error code.
int PlayTestVideo(const char* name, int soundFlag);
// The video path and the subtitle font path: the first line of [ANIM.CFG]
// of "velkoran.ini", else "tarq.ini", else "slide.ini", followed by the
// name; the first line of [FONT.CFG] of "tarq.ini" followed by "fonttarq".
struct TestVideoPaths {
  std::string video, font;
};
TestVideoPaths FindTestVideoPaths(const char* name);
// Fills the player's list, settings and hooks for the video as
// PlayTestVideo plays it (the list and its texts stay valid until the next
// call).
void FillTestVideoList(const char* name, int soundFlag);
