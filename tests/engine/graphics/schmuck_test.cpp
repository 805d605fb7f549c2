// Ornament scripts: objects on the clock, loops, triggers, erase modes,
// paths, palette animations and colour cycles; text fields.
#include "engine/graphics/schmuck.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/brush.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "zeichenflaeche.h"

namespace {

class Schmuck : public Zeichenflaeche {
 protected:
  void SetUp() override {
    Zeichenflaeche::SetUp();
    Lege("Schmu.cfg", "S\r\n");
    Lege("Brush.cfg", "S\r\n");
    std::vector<PlainBrush> brushes;
    for (uint8_t farbe : {11, 12, 13}) {
      PlainBrush b;
      b.breite = b.hoehe = 4;
      b.pixel.assign(16, farbe);
      b.x = 200;
      b.y = 100;
      brushes.push_back(b);
    }
    Lege("S/DREI.BRU", PlainBrushsatzBytes(brushes));
    Zeitslot.uhr = 10000;
    for (auto& hook : MausHookListe) hook = nullptr;
  }
  void TearDown() override {
    LoescheTextfelder();
    SchmuFrei();
    Zeichenflaeche::TearDown();
  }
  void Warte(int ms) { Zeitslot.uhr = Zeitslot.uhr + uint32_t(ms); }
  // One object of three frames of 100 ms at (10, 10) and what follows it.
  void Skript(const std::string& objekt, const std::string& rest = "", int eintraege = 1) {
    Lege("S/TEST.DAT", "Name Test\nEintraege " + std::to_string(eintraege) + "\n" + objekt + rest);
    ASSERT_EQ(LadeSchmu("TEST.DAT"), 0);
    ASSERT_TRUE(Schmu.geladen);
  }
  std::string Objekt(const char* art, int schleifen, const char* modus = "BRUSH", int x = 10, int y = 10) {
    return std::string("drei.bru ") + art + " 0 Zeit 100 Ort " + std::to_string(x) + " " + std::to_string(y) +
           " " + modus + " Bilder 3 Schleifen " + std::to_string(schleifen) + " Pause 0 0\n";
  }
  // The frames shown at (10, 10) over n polls 100 ms apart (0: background).
  std::vector<int> Bilder(int n) {
    std::vector<int> gezeigt;
    for (int i = 0; i < n; ++i) {
      SchmuSchritt(0);
      gezeigt.push_back(Px(10, 10) ? Px(10, 10) - 10 : 0);
      Warte(100);
    }
    return gezeigt;
  }
};

TEST_F(Schmuck, LoopCountGivesRunsThenTheLastFrameStays) {
  Skript(Objekt("START", 0), "1 2 3\n\nKOORDSN\n");
  SchmuStart();
  EXPECT_EQ(Bilder(6), (std::vector<int>{1, 2, 3, 3, 3, 3}));
  EXPECT_EQ(Schmu.objekte[0].zustand, 4);
  Skript(Objekt("START", 2), "1 2 3\n\nKOORDSN\n");
  SchmuStart();
  // Between runs the pause (0 here) restarts the frame time: one poll shows nothing new.
  EXPECT_EQ(Bilder(13), (std::vector<int>{1, 2, 3, 3, 1, 2, 3, 3, 1, 2, 3, 3, 3}));
}

TEST_F(Schmuck, FrameTimesAtTheEndsOfTheRangeStillPlay) {
  // A frame time below zero is due at every poll, the longest one shows its first frame and waits.
  const std::pair<const char*, std::vector<int>> faelle[] = {
      {"-2147483648", {1, 2, 3, 3}},
      {"2147483647", {1, 1, 1, 1}},
  };
  for (const auto& [zeit, bilder] : faelle) {
    SCOPED_TRACE(zeit);
    Skript(std::string("drei.bru START 0 Zeit ") + zeit + " Ort 10 10 BRUSH Bilder 3 Schleifen 0 Pause 0 0\n",
           "1 2 3\n\nKOORDSN\n");
    SchmuStart();
    EXPECT_EQ(Bilder(4), bilder);
  }
}

TEST_F(Schmuck, BrushModeErasesTheFrameBeforeBrblkDoesNot) {
  Skript("drei.bru START 0 Zeit 100 Ort 0 0 BRUSH Bilder 2 Schleifen 0 Pause 0 0\n", "1 2\n\nKOORDSE\n0 0 20 0\n\n");
  SchmuStart();
  SchmuSchritt(0);
  Warte(100);
  SchmuSchritt(0);
  EXPECT_EQ(Px(0, 0), Bg(0, 0));  // the first frame was erased
  EXPECT_EQ(Px(20, 0), 12);
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
  Skript("drei.bru START 0 Zeit 100 Ort 0 0 BRBLK Bilder 2 Schleifen 0 Pause 0 0\n", "1 2\n\nKOORDSE\n0 0 20 0\n\n");
  SchmuStart();
  SchmuSchritt(0);
  Warte(100);
  SchmuSchritt(0);
  EXPECT_EQ(Px(0, 0), 11);
  EXPECT_EQ(Px(20, 0), 12);
}

TEST_F(Schmuck, KeyPointPathsAndStoredPlaces) {
  Skript("drei.bru START 0 Zeit 100 Ort 0 0 BRUSH Bilder 5 Schleifen 0 Pause 0 0\n",
         "1 1 1 1 1\n\nKOORDSM\n1 0 0 / 5 40 0\n\n");
  const auto& bilder = Schmu.objekte[0].bilder;
  EXPECT_EQ(Schmu.objekte[0].pfadLaenge, 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bilder[size_t(i)].x, 10 * i);
  Skript(Objekt("START", 0, "BRUSH", -1, -3), "2\n\nKOORDSN\n");
  EXPECT_EQ(Schmu.objekte[0].bilder[0].x, 200);
  EXPECT_EQ(Schmu.objekte[0].bilder[0].y, 102);
  EXPECT_EQ(Schmu.objekte[0].bilder[0].brush, 1);
  // The farthest place a script can name moves the stored one to the end of the field, not around it.
  Skript(Objekt("START", 0, "BRUSH", INT32_MIN, INT32_MIN), "2\n\nKOORDSN\n");
  EXPECT_EQ(Schmu.objekte[0].bilder[0].x, 32767);
  EXPECT_EQ(Schmu.objekte[0].bilder[0].y, 32767);
  // A frame number at the lower end of the range is an empty frame.
  Skript(Objekt("START", 0), "-2147483648 2 3\n\nKOORDSN\n");
  EXPECT_EQ(Schmu.objekte[0].bilder[0].brush, -1);
  EXPECT_EQ(Schmu.objekte[0].bilder[1].brush, 1);
}

TEST_F(Schmuck, TriggersWantTheExactButtons) {
  const std::string mitAusloeser = "drei.bru START2 0 Zeit 100 Ort 10 10 BRUSH Bilder 3 Schleifen 0 Pause 0 0\n";
  for (int knoepfe : {0, 1}) {
    std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);
    Skript(mitAusloeser,
           "Feld 50 50 59 59 " + std::to_string(knoepfe) + " Ton NULL Zurueck -1 0 Tonbild 0 Wert 0 Frei 0\n1 2 3\n\nKOORDSN\n");
    SchmuStart();
    Mauszustand.x = 10;
    Mauszustand.y = 10;
    Mauszustand.knoepfe = 0;
    SchmuSchritt(0);
    EXPECT_EQ(Px(10, 10), 0);  // outside the area
    Mauszustand.x = 59;
    Mauszustand.y = 55;
    Mauszustand.knoepfe = 2;
    SchmuSchritt(0);
    EXPECT_EQ(Px(10, 10), 0);  // the right button is not the trigger
    Mauszustand.knoepfe = knoepfe;
    SchmuSchritt(0);
    EXPECT_EQ(Px(10, 10), 11) << knoepfe;
  }
  SchmuStop();
  SchmuStart();
  Warte(1000);
  SchmuSchritt(0);
  EXPECT_EQ(Px(10, 10), 11);  // held until the next load
}

TEST_F(Schmuck, PaletteAnimationFramesRunBackwards) {
  Skript("RGBPAL Anim 0 Zeit 50 Farben 1 Bilder 3 Wert -1 Wert 0\n",
         "(40) (0 0 0)\n(4 0 0) (8 0 0) (12 0 0)\n\n", 1);
  std::vector<int> rot;
  for (int i = 0; i < 5; ++i) {
    Warte(100);
    SchmuSchritt(0);
    uint8_t rgb[3];
    LiesPalette(rgb, 40, 1);
    rot.push_back(rgb[0]);
  }
  EXPECT_EQ(rot, (std::vector<int>{1, 3, 2, 1, 3}));
}

TEST_F(Schmuck, ColourCycleMovesItsWindow) {
  Skript("PAL Zyklus 0 Wert 0 Farben 60 2 Schritte 2 Ende 0\n", "0 0 0 ; 252 0 0\n\n", 1);
  ASSERT_EQ(Schmu.zyklen.size(), 1u);
  EXPECT_EQ(Schmu.zyklen[0].verlauf, (std::vector<uint8_t>{0, 0, 0, 31, 0, 0, 63, 0, 0, 31, 0, 0}));
  SchalteFarbzyklenWeiter();
  uint8_t rgb[6];
  LiesPalette(rgb, 60, 2);
  EXPECT_EQ(rgb[0], 31);  // position 3: ramp colours 3 and 1
  EXPECT_EQ(rgb[3], 31);
  SchalteFarbzyklenWeiter();
  LiesPalette(rgb, 60, 2);
  EXPECT_EQ(rgb[0], 63);
  EXPECT_EQ(rgb[3], 0);
}

TEST_F(Schmuck, ColourCyclesBeyondTheEngineRefuseTheScript) {
  struct Fall {
    const char* kopf;
    int ergebnis;
  };
  const Fall faelle[] = {
      {"PAL Z 0 W 0 Farben 0 2 Schritte 2000000000 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 0 17 Schritte 2 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 0 0 Schritte 2 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 0 2 Schritte 0 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 250 7 Schritte 2 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 2147483647 2 Schritte 2 Ende 0", -1},
      {"PAL Z 0 W 0 Farben 240 16 Schritte 4096 Ende 0", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.kopf);
    Lege("S/ZYKLUS.DAT", std::string("Name Z\nEintraege 2\n") + Objekt("START", 0) + "1 2 3\n\nKOORDSN\n" +
                             f.kopf + "\n0 0 0 ; 252 0 0\n\n");
    EXPECT_EQ(LadeSchmu("ZYKLUS.DAT"), f.ergebnis);
    EXPECT_EQ(Schmu.geladen, f.ergebnis == 0);
    EXPECT_EQ(Schmu.objekte.size(), f.ergebnis == 0 ? 1u : 0u);
    SchalteFarbzyklenWeiter();
    SchmuFrei();
  }
  std::string siebzehn = "Name Z\nEintraege 17\n";
  for (int i = 0; i < 17; ++i) siebzehn += "PAL Z 0 W 0 Farben 0 2 Schritte 2 Ende 0\n0 0 0 ; 252 0 0\n\n";
  Lege("S/ZYKLUS.DAT", siebzehn);
  EXPECT_EQ(LadeSchmu("ZYKLUS.DAT"), -1);
  EXPECT_TRUE(Schmu.zyklen.empty());
}

TEST_F(Schmuck, FreeingForgetsTheScript) {
  Skript(Objekt("START", -1), "1 2 3\n\nKOORDSN\n");
  SchmuStart();
  SchmuSchritt(0);
  SchmuFrei();
  EXPECT_FALSE(Schmu.geladen);
  SchmuFrei();
  ZeichneSchmu();
  SchmuSchritt(0);
  EXPECT_EQ(LadeSchmu("FEHLT.DAT"), -1);
  Lege("S/KURZ.DAT", "Name Kurz\n");
  EXPECT_EQ(LadeSchmu("KURZ.DAT"), 0);
  EXPECT_FALSE(Schmu.geladen);
}

TEST_F(Schmuck, StartAndStopSwapTheHooks) {
  Skript(Objekt("START", 0), "1 2 3\n\nKOORDSN\n");
  char text[] = "Feld";
  SetzeTextfeld(20, 0, 100, text, 0, -1);
  EXPECT_NE(SucheMausHook(ZeichneTextfelder), -1);
  SchmuStart();
  EXPECT_EQ(SucheMausHook(ZeichneTextfelder), -1);
  EXPECT_NE(SucheMausHook(SchmuAbfrage), -1);
  SchmuStop();
  EXPECT_EQ(SucheMausHook(SchmuAbfrage), -1);
  EXPECT_NE(SucheMausHook(ZeichneTextfelder), -1);
}

TEST_F(Schmuck, TextFieldsKeepTheCallersString) {
  Testfont();
  SetzeFarbe(5);
  char text[] = "ab";
  EXPECT_EQ(SetzeTextfeld(20, 30, 100, text, 0, -1), text);
  EXPECT_EQ(SetzeTextfeld(20, 30, 100, text, 0, -1), text);
  EXPECT_EQ(Schmu.textfeldAnzahl, 1);
  ZeichneTextfelder();
  EXPECT_EQ(Code(30, 13, 5), 'a');
  text[0] = 'x';
  std::memset(Bildschirmblock.offscreen, 0, kSeitenBytes);  // fields draw over what is there
  ZeichneTextfelder();
  EXPECT_EQ(Code(30, 13, 5), 'x');
  char fremd[] = "fremd";
  EXPECT_EQ(SetzeTextfeld(0, 0, 0, fremd, -1, 0), nullptr);
  EXPECT_EQ(Schmu.textfeldAnzahl, 1);
  uint8_t aktiv[3];
  HoleTextfeldZustaende(aktiv, 3);
  EXPECT_EQ(std::vector<uint8_t>(aktiv, aktiv + 3), (std::vector<uint8_t>{1, 0, 0}));
  LoescheTextfelder();
  for (int x = 30; x < 48; ++x) EXPECT_EQ(Px(x, 13), Bg(x, 13));
  EXPECT_EQ(Schmu.textfeldAnzahl, 0);
}

TEST_F(Schmuck, ARemovedFieldIsErasedWithItsOwnFont) {
  Testfont(false, 16);
  SetzeFarbe(5);
  char text[] = "hoch";
  SetzeTextfeld(40, 30, 100, text, 0, -1);
  ZeichneTextfelder();
  EXPECT_EQ(Code(30, 25, 5), 'h');  // the top row of the tall field
  Testfont();
  SetzeTextfeld(0, 0, 0, text, -1, 0);
  ZeichneTextfelder();
  for (int y = 25; y <= 40; ++y) EXPECT_EQ(Px(31, y), Bg(31, y)) << y;
}

TEST_F(Schmuck, FullTableStillRemoves) {
  Testfont();
  std::vector<std::string> texte(kTextfelderMax, "t");
  for (auto& t : texte) SetzeTextfeld(20, 0, 50, t.c_str(), 0, -1);
  EXPECT_EQ(Schmu.textfeldAnzahl, kTextfelderMax);
  EXPECT_EQ(SetzeTextfeld(20, 0, 50, texte[5].c_str(), -1, -1), nullptr);
  EXPECT_EQ(Schmu.textfelder[5].text, nullptr);
}

// Numbers at and past the ends of their fields are held there: places and
// trigger values to 16 bits, the frame count to 0..4000, delays and pauses
// to 32 bits; the script still plays.
class SchmuckZahlengrenzen : public Schmuck {};

TEST_F(SchmuckZahlengrenzen, ZahlenAnDenEnden) {
  Skript("drei.bru START2 99999999999 Zeit -99999999999 Ort 99999 -99999 BRUSH Bilder 99999999999 Schleifen "
         "99999999999 Pause -99999999999 99999999999\n"
         "T 70000 -70000 99999999999 -99999999999 99999 S NULL R 99999999999 0 B -99999999999 X 0 Y 0\n",
         "1 99999999999 -99999999999\n\nKOORDSE\n99999 -99999 1 1\n\n");
  const Schmuobjekt& o = Schmu.objekte[0];
  EXPECT_EQ(o.startVerzoegerung, INT32_MAX);
  EXPECT_EQ(o.bildZeit, INT32_MIN);
  EXPECT_EQ(o.bilder.size(), 4000u);
  EXPECT_EQ(o.schleifen, INT32_MAX);
  EXPECT_EQ(o.pauseMin, INT32_MIN);
  EXPECT_EQ(o.pauseMax, INT32_MAX);
  EXPECT_EQ(o.ausloeser[0], INT16_MAX);
  EXPECT_EQ(o.ausloeser[1], INT16_MIN);
  EXPECT_EQ(o.ausloeser[2], INT16_MAX);
  EXPECT_EQ(o.ausloeser[3], INT16_MIN);
  EXPECT_EQ(o.ausloeserTasten, INT16_MAX);
  EXPECT_EQ(o.rueckspung, INT16_MAX);
  EXPECT_EQ(o.soundBild, INT16_MIN);
  ASSERT_EQ(o.pfadLaenge, 2);
  EXPECT_EQ(o.bilder[0].x, INT16_MAX);
  EXPECT_EQ(o.bilder[0].y, INT16_MIN);
  EXPECT_EQ(o.bilder[1].brush, INT16_MAX);
  EXPECT_EQ(o.bilder[2].x, INT16_MAX);  // the line's place, held too
  SchmuStart();
  for (int i = 0; i < 3; ++i) {
    SchmuSchritt(0);
    Warte(100);
  }
}

// The script's flags and text fields as the loader and the field routine
// leave them.
class SchmuckWieGeschrieben : public Schmuck {};

// Stopped, paused and trigger hold are cleared by a load that loaded a
// script, not by one whose file is missing or ends before its count.
TEST_F(SchmuckWieGeschrieben, AFailedLoadKeepsTheFlags) {
  Skript(Objekt("START", 0), "1 2 3\n\nKOORDSN\n");
  SchmuStop();
  EXPECT_EQ(LadeSchmu("FEHLT.DAT"), -1);
  EXPECT_TRUE(Schmu.gestoppt);
  EXPECT_TRUE(Schmu.ausloeserHalt);
  SchmuPause();
  Lege("S/KURZ.DAT", "Name Kurz\n");
  EXPECT_EQ(LadeSchmu("KURZ.DAT"), 0);
  EXPECT_TRUE(Schmu.pausiert);
  EXPECT_TRUE(Schmu.gestoppt);
  Skript(Objekt("START", 0), "1 2 3\n\nKOORDSN\n");
  EXPECT_FALSE(Schmu.gestoppt || Schmu.pausiert || Schmu.ausloeserHalt);
}

// A field set with no text is taken like any other; the next redraw finds
// it without text and erases its box.
TEST_F(SchmuckWieGeschrieben, AFieldWithoutTextIsErasedAtTheNextRedraw) {
  Testfont();
  FuelleRechteck(30, 10, 20, 11, 7);
  EXPECT_EQ(SetzeTextfeld(20, 30, 100, nullptr, 0, -1), nullptr);
  EXPECT_EQ(Schmu.textfeldAnzahl, 1);
  EXPECT_EQ(Schmu.textfelder[0].aktiv, 1);
  ZeichneTextfelder();
  EXPECT_EQ(Schmu.textfelder[0].aktiv, 0);
  EXPECT_EQ(Px(31, 15), Bg(31, 15));
}

}  // namespace
