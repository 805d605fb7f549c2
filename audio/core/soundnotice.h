// Why the library refuses a sound file or bank it was handed: one line for
// the player, passed to the library's caller through a hook (the engine
// prints it); unset, in the library's own tests, tools and fuzz targets,
// the line goes nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "basis/haken.h"

extern Haken<void(const char*)> SoundNoticeHook;

// "<file>: <why>" through the hook.
void SoundNotice(const std::string& file, const std::string& why);

// A size for a notice, rounded up: "12 KB".
std::string Kilobytes(uint64_t bytes);
