// The towns and nations the tests name, by their numbers in the world
// (London, Hamburg, Algier and England are the world's own).
#pragma once

#include "welt/welt.h"

inline constexpr int LeHavre = 4;
inline constexpr int Lissabon = 8;
inline constexpr int Barcelona = 10;
inline constexpr int Spanien = 6;
