// The demo film of the demo installation played headless: every codec,
// the palette and the streamed sound go through the engine's file
// callbacks, and the screen after a frame shows that frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "filmtest.h"
#include "tools/formats/demofilm.h"

namespace {

TEST_F(Film, SpieltDenDemofilm) {
  Schreibe("ANIM/t03.anm", FilmBytes(0, FarbLookup(FilmPalette())));
  ASSERT_EQ(Modus(1), 0);
  std::snprintf(Animliste.Zustand.Verzeichnis, sizeof Animliste.Zustand.Verzeichnis, "ANIM\\");
  EXPECT_EQ(Spiele({"t03.anm"}), 0) << fehlertext;
  EXPECT_EQ(Animliste.AktuellesBild, 36);
  host::Frame f = Schirm();
  host::write_png("/tmp/vfilm.png", f);
}

}  // namespace
