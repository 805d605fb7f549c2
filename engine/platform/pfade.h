// The directory of a kind of file for the graphics and sound loaders: the
// one the engine ini gave, or else the first line of the kind's own
// configuration file (kept once found), always ending in a backslash; empty
// when neither names one (files are then taken from the current directory).
#pragma once

#include <string>

#include "engine/platform/modul.h"

const std::string& HolePfad(Pfadart art, const char* cfgDatei);
