// The script variables: 300 numeric variables and 20 text variables that
// logic scripts work on, filled from the world before a run and written
// back after it; both tables are stored byte for byte in save games and in
// the quest snapshot. Most slots are bound to a field of the current player,
// the quest player or the current town; twenty are the scripts' markers.
//
// Here are the fills and the write-back, the lookups by name and the
// variable files of the developers.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int AnzahlSkriptvariablen = 300;
inline constexpr int AnzahlTextvariablen = 20;
inline constexpr int Variablennamenlaenge = 40;

#pragma pack(push, 1)

struct LogikVariable {
  char Name[40];               // upper case; empty for an unused slot
  int32_t Wert;
};

struct TextvariableSatz {
  char Name[40];
  char Wert[40];
};

#pragma pack(pop)

static_assert(sizeof(LogikVariable) == 44 && offsetof(LogikVariable, Wert) == 40);
static_assert(sizeof(TextvariableSatz) == 80);

inline LogikVariable Skriptvariablen[AnzahlSkriptvariablen];
inline TextvariableSatz Textvariable[AnzahlTextvariablen];

// The interpreter's lookup: the first slot of that exact name, or -1. An
// empty name finds the first unnamed slot.
int SucheVariable(const char* name);
// The triggers' and placeholders' lookup: the last slot of that name, or -1.
int SucheVariableZuletzt(const char* name);
int SucheTextvariableZuletzt(const char* name);
// The value of the last numeric variable of that name, 0 when none.
int32_t HoleVariablenwert(const char* name);

// The adjutant's first name in `ADJUTANT`.
inline constexpr const char* Adjutantenname = "Jasper";

// Reads "NAME = value" lines (at most the first 2000 bytes, plainly) into
// the variables of those names; unknown names and empty values are passed
// over. 0 when the file is missing or empty, else 1.
int LiesVariablenDatei(const char* datei);
// The same on the bytes of a file.
void LiesVariablenText(const char* text, size_t laenge);
// Compares a numeric variable with the value the last variable file gave
// it: the current value through wert, and geaendert 1 when they differ.
void VergleicheVariablenDatei(const char* datei, const char* name, int32_t* wert, uint8_t* geaendert);

// The script variables from the world, afresh (markers cleared) or keeping
// the markers; and back into the world after a run.
void InitLogikVariablen();
void HoleLogikVariablen();
void SchreibeLogikVariablen();
// Inside a run, around a script action that changes the world: the
// variables go out before it and are read again after it. A word the
// script set that the world does not give back (read as 0 and written to
// the game core, or read from one field and written to another) keeps the
// script's value through the refill, so that the write-back after the run
// still carries it.
void SchreibeLogikVariablenImLauf();
void HoleLogikVariablenImLauf();

// The values behind script variables that the game loop reads and sets.
inline int32_t ZUNFTPRODUKTIVITAET;
inline int32_t WARENKREDIT_OK;
inline int32_t WARENTERMIN_OK;
inline int32_t BEIM_HAENDLER_TAG;
