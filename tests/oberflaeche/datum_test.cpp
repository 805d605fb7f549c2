// The date title while days pass: centred in its band, in relief, and
// replacing the previous date whatever its length.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/graphics/zeichenflaeche.h"
#include "oberflaeche/datum.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

class Datumstitel : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Testfont();
    std::memcpy(monate_, Monatsname, sizeof monate_);
    std::snprintf(Monatsname[0], sizeof Monatsname[0], "Januar");
    std::snprintf(Monatsname[4], sizeof Monatsname[4], "Mai");
    datum_ = SpielDatum;
  }
  void TearDown() override {
    std::memcpy(Monatsname, monate_, sizeof monate_);
    SpielDatum = datum_;
    Zeichenflaeche::TearDown();
  }
  static void Datum(int tag, int monat, int jahr) {
    SpielDatum.Tag = static_cast<int8_t>(tag);
    SpielDatum.Monat = static_cast<int8_t>(monat);
    SpielDatum.Jahr = jahr;
  }
  char monate_[12][11] = {};
  decltype(SpielDatum) datum_ = {};
};

// "5.Mai 1560" centred in the 440-pixel band: in colour 0 from x 100 with
// its bottom row at 38, in colour 1 from x 102 at 40 over it; a longer date
// before it is gone outside it.
TEST_F(Datumstitel, CentredInReliefReplacingTheOldDate) {
  Datum(25, 0, 1561);  // "25.Januar 1561"
  ZeigeDatum();
  Datum(5, 4, 1560);
  ZeigeDatum();
  const int breite = TextBreite("5.Mai 1560");
  const int start = (440 - breite) / 2;
  EXPECT_EQ(Code(102 + start, 33, Farbe(1)), '5');
  EXPECT_EQ(Px(102 + start + 4, 40), Farbe(1));
  EXPECT_EQ(Px(100 + start, 38), Farbe(0));  // the shadow, left of the text
  EXPECT_EQ(Code(102 + start + 9, 33, Farbe(1)), '.');
  EXPECT_EQ(HoleFarbe(), 1);
  // The old date reached further left: its ink there is restored.
  const int alt = 102 + (440 - TextBreite("25.Januar 1561")) / 2;
  EXPECT_EQ(Px(alt, 40), Bg(alt, 40));
  EXPECT_EQ(Px(alt - 2, 38), Bg(alt - 2, 38));
}

}  // namespace
