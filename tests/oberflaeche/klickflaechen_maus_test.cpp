// Named areas against the mouse: the town view's hot spots by keyword and
// place code, the rooms' areas on their pictures, and the areas of
// maus.kor while a stopped script waits.
#include <cstring>
#include <string>

#include "engine/graphics/zeichenflaeche.h"
#include "engine/platform/maus.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/welt_fixture.h"

namespace {

class Flaechen : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Testfont();
    InitOrtstabelle();
    LeereWelt(0, 2);
    std::memset(&AktuellerBildschirm, 0, sizeof AktuellerBildschirm);
  }
  static void Maus(int x, int y) {
    Mauszustand.x = x;
    Mauszustand.y = y;
  }
  static void Bild(const char* name) { std::strcpy(AktuellerBildschirm.Bildname, name); }
};

TEST_F(Flaechen, TownNamesByRectangleOrPlaceCodeOnTheTownsPicture) {
  Bild("LONDON.PIZ");
  Maus(770, 180);  // London's trader: 746 139 56 88
  EXPECT_EQ(PruefeKlickflaeche("laden"), 1);
  EXPECT_EQ(PruefeKlickflaeche("WERFT"), 0);
  QuestZustand.Ortscode = 2;
  EXPECT_EQ(PruefeKlickflaeche("WERFT"), 1);
  EXPECT_EQ(PruefeKlickflaeche("SONDERKLICKFLAECHE"), 0);  // no place code of its own
  Bild("HAMBURG.PIZ");  // another town's picture
  EXPECT_EQ(PruefeKlickflaeche("LADEN"), 0);
}

TEST_F(Flaechen, RoomAreasOnTheirPictureAndUnderTheirCondition) {
  Bild("TAVERNE.PIZ");
  Maus(650, 100);
  EXPECT_EQ(PruefeKlickflaeche("KAPITAINE"), 0);  // the captains' spot is off
  TavernenKlickflaechen[0][7].Aktiv = 1;
  EXPECT_EQ(PruefeKlickflaeche("KAPITAINE"), 1);
  TavernenKlickflaechen[0][7].Aktiv = 0;
  Bild("VORRAUM.PIZ");
  Maus(30, 300);
  EXPECT_EQ(PruefeKlickflaeche("VORRAUM1"), 1);  // London
  AktuelleStadt = 3;
  EXPECT_EQ(PruefeKlickflaeche("VORRAUM1"), 0);
  Bild("KAJUETE.PIZ");
  Maus(400, 390);
  EXPECT_EQ(PruefeKlickflaeche("karte"), 1);
  char text[45] = "";
  int x = 0, y = 0;
  Bild("HAENDLE0.PIZ");  // the cabin's areas count on any picture in the text lookup
  EXPECT_EQ(HoleKlickflaechenText("KARTE", text, &x, &y), 1);
  EXPECT_EQ(x, 394);
  EXPECT_EQ(y, 384 + 21);
  EXPECT_EQ(PruefeKlickflaeche("KARTE"), 0);
  EXPECT_EQ(PruefeKlickflaeche("TUERNACHDRAUSSEN"), 0);  // no right button
}

TEST_F(Flaechen, ScriptAreasWhileAStoppedScriptWaits) {
  const std::string kor =
      "4;LONDON;ZIMMER.PIZ;FASS;\"erstes\";10;10;10;10\r\n"
      "4;LONDON;ZIMMER.PIZ;FASS;\"zweites\";10;10;20;20\r\n"
      "4;OFFENESEE;ZIMMER.PIZ;TUER;\"ueberall\";100;100;10;10\r\n"
      "5;LONDON;ZIMMER.PIZ;ANDERE;\"andere\";10;10;10;10\r\n";
  LiesKlickflaechen(kor.data(), kor.size());
  Bild("ZIMMER.PIZ");
  QuestZustand.Questnummer = 4;
  Maus(25, 30);  // inside the first area (20, 24, 20, 24)
  EXPECT_EQ(PruefeKlickflaeche("FASS"), 0);  // no stopped script
  QuestZustand.Fortsetzen = 1;
  EXPECT_EQ(PruefeKlickflaeche("fass"), 1);
  EXPECT_EQ(SkriptklickflaecheGezeigt[0], 1);  // its tip is shown, not the second's
  EXPECT_EQ(SkriptklickflaecheGezeigt[1], 0);
  EXPECT_GT(Gezeichnet(), 0);
  EXPECT_EQ(PruefeKlickflaeche("ANDERE"), 0);  // another quest's area
  Maus(50, 50);  // only in the second area
  EXPECT_EQ(PruefeKlickflaeche("FASS"), 1);
  EXPECT_EQ(SkriptklickflaecheGezeigt[0], 0);
  EXPECT_EQ(SkriptklickflaecheGezeigt[1], 1);
  AktuelleStadt = 7;
  Maus(205, 245);
  EXPECT_EQ(PruefeKlickflaeche("TUER"), 1);
  char text[45] = "";
  int x = 0, y = 0;
  EXPECT_EQ(HoleKlickflaechenText("TUER", text, &x, &y), 1);
  EXPECT_STREQ(text, "ueberall");
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 240 + 12);
}

class SkriptTipps : public Flaechen {};

// An area at x 600 with a tip of 90 pixels on a picture of 640: the tip is
// pulled back only where it would pass x 1920, so it stands at the area's
// x, shown and looked up alike.
TEST_F(SkriptTipps, ATipIsPulledBackOnlyWhereItWouldPass1920) {
  const std::string kor = "4;LONDON;ZIMMER.PIZ;FASS;\"WWWWWWWWWW\";300;100;10;10\r\n";
  LiesKlickflaechen(kor.data(), kor.size());
  Bild("ZIMMER.PIZ");
  QuestZustand.Questnummer = 4;
  QuestZustand.Fortsetzen = 1;
  Maus(605, 250);
  EXPECT_EQ(PruefeKlickflaeche("FASS"), 1);
  const int y = 240 - FontHoehe() - 1;
  EXPECT_EQ(Px(600, y), Farbe(5));
  EXPECT_NE(Px(541, y), Farbe(5));  // where the picture's width would have put it
  char text[45] = "";
  int x = 0, unten = 0;
  EXPECT_EQ(HoleKlickflaechenText("FASS", text, &x, &unten), 1);
  EXPECT_EQ(x, 600);
}

}  // namespace
