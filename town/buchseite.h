// The layout the book screens share (the captain's book, the warehouse
// book, the cargo reloading): two pages on a 640 x 480 book picture, a
// back and a forward button at the bottom, the right button leaves.
#pragma once

inline constexpr int BuchLinksX = 68;
inline constexpr int BuchLinksB = 240;
inline constexpr int BuchRechtsX = 328;
inline constexpr int BuchRechtsB = 280;
inline constexpr int BuchZurueckX = 70;
inline constexpr int BuchVorX = 530;
inline constexpr int BuchKnopfY = 410;
inline constexpr int BuchKnopfB = 50;
inline constexpr int BuchKnopfH = 30;

// Writes the back (character 171) and forward (187) marks on their
// buttons, on the line whose bottom row is 410 + the font height.
void SchreibeBuchpfeile();
