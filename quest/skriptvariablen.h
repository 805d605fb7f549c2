// The script variables: 300 numeric variables and 20 text variables that
// logic scripts work on, filled from the world before a run and written
// back after it; both tables are stored byte for byte in save games and in
// the quest snapshot.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int AnzahlSkriptvariablen = 300;
inline constexpr int AnzahlTextvariablen = 20;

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
