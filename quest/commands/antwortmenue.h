// The answer menu (#7) and the area choice (#2): the player picks one of up
// to four answers in a numbered menu at the bottom of the screen, or clicks
// one of up to twenty named areas of the picture; each answer names the
// label to go on at and may switch answers of a later choice on or off. An
// answer's text may carry a reply after '@'. The menu also opens the
// inventory and, outside built-in episodes, a hidden corner gives the quest
// up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quest/logik.h"

inline constexpr int AnzahlAntworten = 4;
inline constexpr int Antwortlaenge = 400;
inline constexpr int AnzahlFlaechen = 20;
// The choice that gives the quest up.
inline constexpr int32_t Aufgegeben = 10000;

inline char Antworttext[AnzahlAntworten][Antwortlaenge];
inline char Flaechenname[AnzahlFlaechen][100];

// An offered answer as its data line gives it.
struct Antwort {
  std::string Id;
  std::string Text;        // the text number (#7) or the area name (#2)
  std::string Befehl;      // the animation command of a #7 answer
  std::string Marke;
  std::vector<Antwortschalter> Schalter;
};
// The answers a #7 (one-character ids, data lines "S<id> :n [>cmd] LABEL")
// or a #2 (two-character ids, "K<id> AREA LABEL") at pos offers, in the
// order their data lines are found; no more than the lines there are.
std::vector<Antwort> LiesAntworten(int32_t pos);
std::vector<Antwort> LiesFlaechen(int32_t pos);

// #7 and #2 at pos; the position after the chosen answer's label in its #1
// line, or 0 with the stop flag set when the quest was given up (or no
// answer could be chosen).
int32_t ZeigeAntwortAuswahl(int32_t pos);
int32_t ZeigeAuswahl(int32_t pos);
// The menu over the answer texts: the 0-based answer, or `Aufgegeben`.
int32_t ZeigeAntwortMenue();
// The choice among the first `anzahl` area names: 0-based, -1 when none of
// them can be found on this picture.
int32_t WaehleKlickflaeche(int anzahl);
// A reply at the bottom of the screen.
void ZeigeAntworttext(const char* text);
void LoescheAntworttexte();
void LoescheFlaechennamen();
