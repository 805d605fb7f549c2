// The setup program's build of the audio library's card menus: the same
// questions, answers and configuration file as the game's build, printed
// into the engine's text window, with keys from the engine's keyboard poll
// and typed lines from the window's line input.
#pragma once

#include <cstdint>

// 1 when the configuration file was written, 0 otherwise. The text window
// is open before the call and stays open; the menus neither clear nor
// close it.
uint8_t RunSetupSoundMenus(const char* configName, int flags);
// Polls the keyboard until it reports anything: bits 0-15 the key word
// taken (0 when only a shift or lock state was reported), above them the
// shift and lock state.
uint32_t WaitSetupKey();
// Set when the user went on past the Windows warning in this build; the
// game's build keeps a flag of its own.
extern uint8_t SetupWindowsWarningPassed;
