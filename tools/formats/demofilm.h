// The demo installation's animation files: a small film at sea of 320 x 200
// pixels and 15 frames per second with a palette, frames in every codec
// (a key frame, changed rectangles, scrolling waves by block copy, a
// codec-16 frame, a second key frame; a longer film goes on with changed
// rectangles of a setting sun) and a streamed sound track. At double size
// on a 640 x 480 screen it leaves the bands of the subtitles free.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int kFilmBreite = 320, kFilmHoehe = 200;
constexpr int32_t kFilmRate = 1500;  // frames per 100 seconds
constexpr uint16_t kFilmTonRate = 22050;

// The frames' codecs in order; the shortest film has as many frames.
const std::vector<int>& FilmCodecs();
// Frame n as RGB triples; `farbton` shifts the scene's colours (0 the sea).
std::vector<uint8_t> Filmbild(int n, int farbton);
// The palette of the film (6-bit), a colour cube and a grey ramp.
std::array<uint8_t, 768> FilmPalette();
// The whole file of at least FilmCodecs() frames; the lookup of FilmPalette()
// is passed in so that it is computed once for several files.
std::vector<uint8_t> FilmBytes(int farbton, const std::vector<uint8_t>& lookup, int bilder = 0);
