// The pirate log on the drawing surface, its picture taken as shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "oberflaeche/ortsflaeche.h"
#include "oberflaeche/ortstabelle.h"
#include "town/piratenlog.h"
#include "town/welt_fixture.h"

namespace {

// The opening click is held for three polls on the page's middle, then let
// go; from the seventh poll the left button is down in the corner that
// leads to the sea chart.
int LogAbfragen = 0;

void LogMaus() {
  const int n = ++LogAbfragen;
  if (n > 2000) throw std::runtime_error("the pirate log never ends");
  const bool ecke = n >= 7;
  Mauszustand.x = ecke ? 100 : 300;
  Mauszustand.y = ecke ? 420 : 200;
  Mauszustand.knoepfe = n <= 3 || (ecke && n <= 10) ? 1 : 0;
}

int LogOhneSkript(int, int) { return 0; }

class Piratenlog : public Ortsflaeche<LogMaus, LogOhneSkript> {
 protected:
  void SetUp() override {
    Ortsflaeche::SetUp();
    LogAbfragen = 0;
    std::snprintf(Ortstabelle.Bild[OrtPiratenlog], sizeof Ortstabelle.Bild[OrtPiratenlog], "PIRATLOG.PIZ");
    std::snprintf(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, "PIRATLOG.PIZ");
  }
  void TearDown() override {
    Ortstabelle.Bild[OrtPiratenlog][0] = '\0';
    AktuellerBildschirm.Bildname[0] = '\0';
    Ortsflaeche::TearDown();
  }
};

// The page stays open past the click that opened it; the press in the
// corner then closes it and forces the sea chart.
TEST_F(Piratenlog, TheOpeningClickDoesNotCloseThePage) {
  ZeigePiratenlogbuch(0);
  EXPECT_GE(LogAbfragen, 7);
  EXPECT_EQ(QuestZustand.Ortswechsel, 1);
  EXPECT_EQ(QuestZustand.Ortscode, OrtSeekarte);
}

}  // namespace
