// The sprite-anchor tables: where each sprite part of a ship (rigging,
// damaged rigging, wreck, sinking parts, explosion) lies relative to the
// hull, per frame. Text tables read from the battle's scan path: 60 entries
// (one per 6 degrees of heading, picked from 360 lines of one degree each),
// 120 entries (eight groups of 15) and 76 entries ("schla.txt").
#pragma once

#include <cstdint>

struct Ankereintrag {
  int32_t X;               // the part's anchor point in the frame
  int32_t Y;
  int32_t Wert3;
  int32_t Wert4;
};

// The degree line (1-based line number after the header) that entry k of a
// 60-entry table is read from: 91, 85, ..., 1 for entries 0..15, then 355,
// 349, ..., 97 for entries 16..59.
extern const int32_t Winkeltabelle[60];

// Each reader leaves its table unchanged when the file cannot be opened.
// A data line is three words, a number, and three times a word and a
// number (the four numbers are the entry); lines are not checked, so a
// malformed line or an early end leaves the entries with whatever the
// conversion produced. A header line may hold anything. Files are plain
// files of the installation.
void LiesWinkeltabelle(const char* datei, Ankereintrag (&tabelle)[60]);
// Eight groups, each a header line and 15 data lines.
void LiesAnkertabelle(const char* datei, Ankereintrag (&tabelle)[120]);
// One header line and `anzahl` data lines.
void LiesAnkerzeilen(int anzahl, const char* datei, Ankereintrag* tabelle);
// The file's length in bytes, -1 when it cannot be opened.
int32_t Dateigroesse(const char* datei);
