// Whole numbers read from the text of installation and data files: as the C
// library's atol reads them (leading blanks, a sign, the digits up to the
// first other character, 0 when there are none), but held to a range, so a
// number too large for the field it fills, or for the arithmetic done with
// it, never wraps.
#pragma once

#include <cstdint>

// The number at the start of `text`, limited to [kleinste, groesste]; `ende`,
// when given, gets the first character after it (`text` when none was read).
inline int64_t ZahlImBereich(const char* text, int64_t kleinste, int64_t groesste,
                             const char** ende = nullptr) {
  const char* p = text;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  const bool negativ = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* ziffern = p;
  // A number past the 64-bit range stays at its largest value.
  constexpr int64_t kGroesster = INT64_MAX;
  int64_t wert = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    const int ziffer = *p - '0';
    wert = wert > (kGroesster - ziffer) / 10 ? kGroesster : wert * 10 + ziffer;
  }
  if (ende != nullptr) *ende = p == ziffern ? text : p;
  if (negativ) wert = -wert;
  return wert < kleinste ? kleinste : wert > groesste ? groesste : wert;
}

// The number at the start of `text`, held to 32 bits.
inline int32_t Zahl32(const char* text) { return static_cast<int32_t>(ZahlImBereich(text, INT32_MIN, INT32_MAX)); }
