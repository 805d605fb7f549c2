// The Video Setup dialog and the video section writer. The dialog shows the
// [VIDEO.CFG] values of "tarq.ini" in 320x200, lets the user change them
// with the mouse and writes them back on Ok. The values live in the game
// core's `VideoKonfig` record, whose reader the setup program shares.
#pragma once

// Runs the dialog until Ok and writes the section. Expects the engine in
// 320x200 with the dialog font current and the background picture shown.
void RunVideoSetup();
// The dialog's start values: the section as read, with the colour depth
// and RGB swap of a resolution-2 setting replaced by 256 colours, no swap.
void LoadVideoSetupValues();
// Writes the five lines of `VideoKonfig` as the first five lines of the
// file's [VIDEO.CFG] section; every other byte stays. Missing lines are
// inserted, a missing section (or file) is appended (created).
// False when the file cannot be read or written.
bool WriteVideoConfig(const char* iniName);
