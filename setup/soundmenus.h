// The setup program's build of the audio library's card menus: the same
// questions and the same configuration file, asked inside the sound set-up
// window, with keys taken from the engine's keyboard poll.
#pragma once

#include <cstdint>

// 1 when the configuration file was written, 0 otherwise. The text window
// is open before the call and stays open.
uint8_t RunSetupSoundMenus(const char* configName, int flags);
// Polls the keyboard until it reports anything: bits 0-15 the key word
// taken (0 when only a shift or lock state was reported), above them the
// shift and lock state.
uint32_t WaitSetupKey();
