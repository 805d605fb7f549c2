// The video settings' numbers at and past the ends of 32 bits: held there,
// never wrapped.
#include "engine/platform/videokonfig.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// 4294967297 is 2^32 + 1 and would wrap to 1, a plausible setting, so it shows best that numbers
// are held at INT_MAX. The second list goes one step past either end and writes its values without
// an equals sign. No line sets Videomodus, which is 1 afterwards.
TEST(VideoKonfigGrenzen, ZahlenAnDenEnden) {
  LeseVideoZeilen({"[VIDEO.CFG]", "Resolution = 2147483647", "Farbtiefe = 99999999999999999999",
                   "RGB_Tausch = -2147483648", "Breitbildschirm = -99999999999999999999",
                   "Flicker = 4294967297"},
                  {"[VIDSPEZ.CFG]", "BILDBESCHLEUNIGER 2147483648", "LINFRAMEBUFFERZWANG -2147483649"});
  EXPECT_EQ(VideoKonfig.Resolution, INT_MAX);
  EXPECT_EQ(VideoKonfig.Farbtiefe, INT_MAX);
  EXPECT_EQ(VideoKonfig.RGB_Tausch, INT_MIN);
  EXPECT_EQ(VideoKonfig.Breitbildschirm, INT_MIN);
  EXPECT_EQ(VideoKonfig.Flicker, INT_MAX);
  EXPECT_EQ(VideoKonfig.Bildbeschleuniger, INT_MAX);
  EXPECT_EQ(VideoKonfig.LinFramebufferZwang, INT_MIN);
  EXPECT_EQ(VideoKonfig.Videomodus, 1);
}

}  // namespace
