/*
 * Runs a table of texts through ZahlImBereich and compares the number, held to a range, and the
 * characters consumed.
 */
#include "basis/zahltext.h"

#include <gtest/gtest.h>

namespace {

struct Fall {
  const char* text;
  int64_t kleinste, groesste, erwartet;
  int gelesen;  // characters up to the end of the number
};

TEST(ZahlImBereich, ReadsAsAtolAndHoldsTheRange) {
  // Digits beyond the 64-bit range are still consumed: 26 nines end after the 26th. Negative
  // overflow stops at -INT64_MAX, one above INT64_MIN, even where the range would allow INT64_MIN.
  const Fall faelle[] = {
      {"42", 0, 100, 42, 2},
      {"  -7;", -10, 10, -7, 4},
      {"+12abc", 0, 100, 12, 3},
      {"abc", -5, 5, 0, 0},
      {"", 1, 5, 1, 0},  // nothing read gives 0, held to the range
      {"-", -5, 5, 0, 0},
      {"99999999999999999999999999", 0, 2147483647, 2147483647, 26},
      {"-99999999999999999999999999", -2147483648LL, 0, -2147483648LL, 27},
      {"9223372036854775807", 0, INT64_MAX, INT64_MAX, 19},
      {"99999999999999999999", INT64_MIN, INT64_MAX, INT64_MAX, 20},
      {"-99999999999999999999", INT64_MIN, INT64_MAX, -INT64_MAX, 21},
      {"300", 0, 255, 255, 3},
  };
  for (const Fall& f : faelle) {
    const char* ende = nullptr;
    const int64_t wert = ZahlImBereich(f.text, f.kleinste, f.groesste, &ende);
    EXPECT_EQ(wert, f.erwartet) << f.text;
    EXPECT_EQ(ende - f.text, f.gelesen) << f.text;
  }
}

}  // namespace
