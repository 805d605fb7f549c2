// The cursor drawn and erased cleanly as the mouse shows, hides and moves
// it, and the built-in arrow's key colour.
#include "engine/graphics/mauszeiger.h"

#include <vector>

#include "engine/platform/maus.h"
#include "engine/platform/plattform.h"
#include "host/host.h"
#include "tools/formats/grafik.h"

namespace {

using Mauszeiger = Gestartet;

std::vector<uint8_t> Videospeicher() { return std::vector<uint8_t>(host::vram(), host::vram() + 640 * 480); }

TEST_F(Mauszeiger, CursorHinterlaesstNichts) {
  MausAus();
  for (size_t i = 0; i < 640 * 480; ++i) host::vram()[i] = static_cast<uint8_t>(i * 7 + i / 640);
  std::vector<uint8_t> vorher = Videospeicher();
  for (auto [x, y] : {std::pair{320, 240}, {0, 0}, {630, 470}, {639, 479}, {100, 101}}) {
    SetzeMaus(x, y);
    MausAn();
    EXPECT_NE(Videospeicher(), vorher) << x << "," << y;
    MausAus();
    EXPECT_EQ(Videospeicher(), vorher) << x << "," << y;
  }
  // A moving cursor too, and a brush cursor whose hot spot lies left of and above it.
  PlainBrush b;
  b.x = -5;
  b.y = -7;
  b.breite = 12;
  b.hoehe = 9;
  b.schluessel = 3;
  b.pixel.assign(12 * 9, 9);
  b.pixel[0] = 3;
  std::vector<uint8_t> satz = PlainBrushsatzBytes({b});
  SetzeMausBrush(reinterpret_cast<Brushsatz*>(satz.data()), 0);
  EXPECT_EQ(Mauszustand.hotX, -5);
  MausAn();
  for (int x : {2, 300, 638}) {
    SetzeMaus(x, 3);
    MausAbfrage();
  }
  MausAus();
  EXPECT_EQ(Videospeicher(), vorher);
  SetzeStandardMaus();
}

TEST_F(Mauszeiger, StandardpfeilMitFreierSchluesselfarbe) {
  struct Fall {
    int erste, zweite, schluessel;
  } faelle[] = {{0, 1, 255}, {0, 255, 1}, {255, 0, 1}, {255, 1, 0}, {7, 9, 255}};
  for (const Fall& f : faelle) {
    EXPECT_EQ(BaueStandardMaus(f.erste, f.zweite), 870);
    EXPECT_EQ(Mauszustand.schluessel, f.schluessel) << f.erste << " " << f.zweite;
  }
}

}  // namespace
