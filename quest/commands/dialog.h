// Dialogue texts and speakers (#6, #8, #5): a speaker's text over the
// picture (#6), the player's own words at the bottom (#8), or one of
// several texts chosen at random (#5), each with an optional animation
// command played with it; every speaker keeps one colour pair for the run.
// After a text the interpreter waits until the player has had time to read
// it or clicks, and draws the scene again without the text.
#pragma once

#include <cstdint>

inline constexpr int AnzahlSprecher = 80;

struct SprecherSatz {
  char Name[80];            // upper case, trailing blanks removed
  int32_t Farbe;
  int32_t Randfarbe;
};
inline SprecherSatz Sprecher[AnzahlSprecher];
// Chooses the colour pair of the next new speaker; runs on from script to
// script.
inline int32_t Farbpaarzaehler;
// The last draw of `ZufallOhneWiederholung`, shared by all its users.
inline int32_t LetzteZiehung;

// #6 (art 1) and #8 (art 2) at pos; the position does not change.
void ZeigeText(int32_t pos, int8_t art);
// #5 at pos; pos becomes the chosen line's label, or the end of what was
// read of that line.
void ZeigeZufallsText(int32_t& pos);
// The entry of the speaker (a new one takes the next colour pair); 0 when
// all 80 are taken by others. A name counts by its first 79 characters.
int HoleSprecherFarbe(const char* sprecher);
// Empties the names of entries 0-12.
void LoescheSprecher();
// Waits until the text shown (`Lesezeit` characters) may have been read, or
// a button is pressed.
void WarteAufLeser();
// The picture on screen again without texts, with the current frame of its
// ornaments.
void ZeichneSzeneNeu();
// 1..n evenly, never the previous result (except for n of 1 or less, which
// has no other value).
int32_t ZufallOhneWiederholung(int32_t n);

