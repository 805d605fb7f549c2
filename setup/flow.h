// The setup program's control flow: the Video Setup dialog in 320x200, the
// test whether the card shows VESA mode 101h, then in 640x480 the sound
// and music cards in a framed text window, the test video and the closing
// message. It writes the [VIDEO.CFG] section of "tarq.ini" and
// "qxsound.cfg".
#pragma once

// The program's main function; the arguments are not looked at. Returns
// the last engine shutdown's result (0); ends with exit code 1 through the
// engine's fatal exit when VESA mode 101h does not work or a font or the
// first picture is missing.
int RunSetup(int argc, char** argv);
