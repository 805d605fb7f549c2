// The towns and nations the tests name, by their numbers in the world
// (London is the world's own).
#pragma once

#include "welt/welt.h"

inline constexpr int Hamburg = 0, Lissabon = 8;
inline constexpr int England = 1, Spanien = 6;
