// The launcher's ornament scripts: objects and their paths, colour cycles
// after the objects, stepping by the clock, the object under the mouse.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "host/host.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/schmuck.h"
#include "launcher_engine.h"
#include "tools/formats/grafik.h"

namespace {

class Schmuck : public Gestartet {
 protected:
  void Installation() override {
    PlainBrush a, b;
    a.breite = b.breite = 4;
    a.hoehe = b.hoehe = 3;
    a.pixel.assign(12, 21);
    b.pixel.assign(12, 22);
    Schreibe("BRUSH/VOGEL.BRU", PlainBrushsatzBytes({a, b}));
    Schreibe("Brush.cfg", "BRUSH\r\n");
  }
  void SetUp() override {
    Gestartet::SetUp();
    MausAusAlt();
  }
  void TearDown() override {
    SchmuFreiAlt();
    SchmuAlt = SchmuAltZustand{};
    Gestartet::TearDown();
  }
  int Lade(const std::string& skript) {
    Schreibe("test.dat", skript);
    return LadeSchmuAlt("test.dat");
  }
  static uint8_t Punkt(int x, int y) { return host::vram()[size_t(y) * 640 + x]; }
};

TEST_F(Schmuck, PfadMitSchluesselpunkten) {
  ASSERT_EQ(Lade("Name Test\nEintraege 1\n"
                 "vogel.bru Start 0 Zeit 100 Ort 7 8 BRUSH Bilder 5 Schleife 1\n"
                 "1 2, 1/2 1\n\n"
                 "KOORDSM\n"
                 "1 0 100 / 5 40 60\n\n"),
            0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 1u);
  const SchmuobjektAlt& o = SchmuAlt.objekte[0];
  EXPECT_EQ(o.punkte, 5);
  const int xe[5] = {0, 10, 20, 30, 40}, ye[5] = {100, 90, 80, 70, 60}, be[5] = {0, 1, 0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(o.pfad[size_t(i)].x, xe[i]) << i;
    EXPECT_EQ(o.pfad[size_t(i)].y, ye[i]) << i;
    EXPECT_EQ(o.pfad[size_t(i)].brush, be[i]) << i;
  }
  EXPECT_NE(o.satz, nullptr);
}

TEST_F(Schmuck, EinzelneOrteUndPunkteJenseitsDerBilder) {
  ASSERT_EQ(Lade("Name Test\nEintraege 2\n"
                 "vogel.bru S 0 Z 100 O 7 8 BLOCK B 2 L 0\n1 2\n\nKOORDSE\n1 2 3 4 5 6 7 8\n\n"
                 "VOGEL.BRU S 0 Z 100 O 9 9 brblk B 3 L 0\n1 2 1 2 1\n\nKOORDSN\n"
                 // Frames and key points beyond the count do not write past the path.
                 ),
            0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 2u);
  const SchmuobjektAlt& e = SchmuAlt.objekte[0];
  EXPECT_EQ(e.modus, SchmuAltBlock);
  EXPECT_EQ(e.pfad[1].x, 3);
  EXPECT_EQ(e.pfad[1].y, 4);
  const SchmuobjektAlt& n = SchmuAlt.objekte[1];
  EXPECT_EQ(n.modus, SchmuAltBrblk);
  EXPECT_EQ(n.punkte, 3);
  EXPECT_EQ(n.pfad[2].x, 9);
  EXPECT_EQ(n.satz, e.satz);  // one set per file
}

TEST_F(Schmuck, NachDemFarbzyklusKeineObjekteMehr) {
  ASSERT_EQ(Lade("Name Test\nEintraege 3\n"
                 "PAL Zyklus 0 Wert 0 Farben 200 2 Schritte 4 Ende 0\n"
                 "0 0 0, 252 252 252\n\n"
                 "vogel.bru S 0 Z 100 O 7 8 BRUSH B 1 L 0\n1\n\nKOORDSN\n"),
            0);
  EXPECT_EQ(SchmuAlt.objekte.size(), 0u);
  ASSERT_GE(Schmu.zyklen.size(), 1u);
  EXPECT_EQ(Schmu.zyklen[0].erster, 200);
  EXPECT_EQ(Schmu.zyklen[0].k, 2);
  // The cycle runs every 50 ms: entries 200 and 201 move along the ramp.
  SchmuSchrittAlt(1);
  uint8_t vorher[6], nachher[6];
  LiesPalette(vorher, 200, 2);
  EXPECT_NE(vorher[0], vorher[3]);
  host::advance_us(60000);
  SchmuSchrittAlt(0);
  LiesPalette(nachher, 200, 2);
  EXPECT_NE(nachher[0], vorher[0]);
}

TEST_F(Schmuck, ZuLangerBrushnameZeichnetNichts) {
  ASSERT_EQ(Lade("Name Test\nEintraege 1\nfuenfzehnzeich.bru S 0 Z 10 O 7 8 BRUSH B 1 L 1\n1\n\nKOORDSN\n"), 0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 1u);
  EXPECT_EQ(SchmuAlt.objekte[0].satz, nullptr);
  SchmuSchrittAlt(1);
  host::advance_us(50000);
  SchmuSchrittAlt(0);
}

TEST_F(Schmuck, SchritteNachDerUhr) {
  ASSERT_EQ(Lade("Name Test\nEintraege 1\n"
                 "vogel.bru S 200 Z 100 O 50 60 BRUSH B 2 L 0\n1 2\n\nKOORDSN\n"),
            0);
  SchmuobjektAlt& o = SchmuAlt.objekte[0];
  SchmuSchrittAlt(1);
  EXPECT_EQ(Punkt(50, 60), 0);  // still waiting for its start
  host::advance_us(250000);
  SchmuSchrittAlt(0);
  EXPECT_EQ(Punkt(50, 60), 21);
  EXPECT_EQ(o.bild, 1);
  host::advance_us(20000);
  SchmuSchrittAlt(0);
  EXPECT_EQ(o.bild, 1);  // the frame delay has not passed
  host::advance_us(100000);
  SchmuSchrittAlt(0);
  EXPECT_EQ(Punkt(50, 60), 22);
  // Without the loop flag it stops after its last frame.
  EXPECT_EQ(o.aktiv, 0);
  int objekt = 0, bild = 0;
  SetzeMaus(51, 61);
  FindeSchmuUnterMaus(&objekt, &bild);
  EXPECT_EQ(objekt, 0);
  EXPECT_EQ(bild, 0);
  SetzeMaus(200, 200);
  FindeSchmuUnterMaus(&objekt, &bild);
  EXPECT_EQ(objekt, -1);
}

TEST_F(Schmuck, StartUndStopTauschenDenHook) {
  ASSERT_EQ(Lade("Name Test\nEintraege 0\n"), 0);
  EXPECT_EQ(SchmuStartAlt(), nullptr);
  EXPECT_FALSE(SchmuAlt.pausiert);
  MausHookAlt schmu = SchmuStopAlt();
  EXPECT_NE(schmu, nullptr);
  EXPECT_TRUE(SchmuAlt.pausiert);
  EXPECT_EQ(LadeSchmuAlt("fehlt.dat"), -1);
}

// Lines read as they stand: an object line that stops early still makes an
// object of the fields before, and a count line without its number loads a
// script of no entries.
class SchmuckWieGeschrieben : public Schmuck {};

TEST_F(SchmuckWieGeschrieben, KurzeZeilenGeltenBisZumErstenFehlendenFeld) {
  ASSERT_EQ(Lade("Name Test\nEintraege 2\n"
                 "vogel.bru S 300 Z 100 O 7 8 BLOCK B 2\n1 2\n\nKOORDSN\n"
                 "vogel.bru S 0 Z\n1\n\nKOORDSN\n"),
            0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 2u);
  const SchmuobjektAlt& a = SchmuAlt.objekte[0];
  EXPECT_EQ(a.startVerzoegerung, 300);
  EXPECT_EQ(a.modus, SchmuAltBlock);
  EXPECT_EQ(a.bilder, 2);
  EXPECT_EQ(a.schleife, 0);
  EXPECT_EQ(SchmuAlt.objekte[1].bildZeit, 0);
  EXPECT_EQ(SchmuAlt.objekte[1].bilder, 0);
  ASSERT_EQ(Lade("Name Test\nEintraege\n"), 0);
  EXPECT_TRUE(SchmuAlt.geladen);
  EXPECT_TRUE(SchmuAlt.objekte.empty());
}

// Numbers at and past the ends of their fields are held there: delays to
// 32 bits, places to 16, the frame count to 0..4000, the entries to 0 and up.
class SchmuckZahlengrenzen : public Schmuck {};

TEST_F(SchmuckZahlengrenzen, ZahlenAnDenEnden) {
  ASSERT_EQ(Lade("Name Test\nEintraege 99999999999999999999\n"
                 "vogel.bru S 99999999999999999999 Z -99999999999999999999 O 70000 -70000 BRUSH B 99999999999 L 1\n"
                 "1 99999 -99999\n\nKOORDSE\n40000 -40000\n\n"
                 "vogel.bru S -2147483648 Z 2147483647 O 1 2 BRUSH B -5 L 1\n1\n\nKOORDSN\n"),
            0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 2u);
  const SchmuobjektAlt& a = SchmuAlt.objekte[0];
  EXPECT_EQ(a.startVerzoegerung, INT32_MAX);
  EXPECT_EQ(a.bildZeit, INT32_MIN);
  EXPECT_EQ(a.bilder, 4000);
  EXPECT_EQ(a.punkte, 1);  // the one pair of places
  EXPECT_EQ(a.pfad[1].brush, 32766);
  EXPECT_EQ(a.pfad[2].brush, -32768);
  EXPECT_EQ(a.pfad[0].x, 32767);
  EXPECT_EQ(a.pfad[0].y, -32768);
  EXPECT_EQ(a.pfad[1].x, 32767);  // the line's place, held too
  const SchmuobjektAlt& b = SchmuAlt.objekte[1];
  EXPECT_EQ(b.startVerzoegerung, INT32_MIN);
  EXPECT_EQ(b.bildZeit, INT32_MAX);
  EXPECT_EQ(b.bilder, 0);
  SchmuSchrittAlt(1);
  SchmuSchrittAlt(0);
  ASSERT_EQ(Lade("Name Test\nEintraege -5\nvogel.bru S 0 Z 1 O 1 2 BRUSH B 1 L 1\n1\n\nKOORDSN\n"), 0);
  EXPECT_TRUE(SchmuAlt.objekte.empty());
}

// The path has as many points as its path line filled: the brush numbers
// listed under KOORDSN, the pairs under KOORDSE (at most the frame count),
// the entries up to the last key point under KOORDSM.
class SchmuckPfadpunkte : public Schmuck {};

TEST_F(SchmuckPfadpunkte, SovieleWieDiePfadzeileFuellt) {
  struct Fall {
    const char *liste, *pfad;
    int punkte;
  };
  const Fall faelle[] = {
      {"1 2 1", "KOORDSN\n", 3},
      {"1 2 1 2", "KOORDSE\n1 1 2 2\n\n", 2},
      {"1 2", "KOORDSE\n1 1 2 2 3 3 4 4\n\n", 4},
      {"1 2", "KOORDSE\n1 1 2 2 3 3 4 4 5 5 6 6 7 7\n\n", 5},
      {"1 2 1 2 1", "KOORDSM\n1 0 0 3 20 0\n\n", 3},
      {"1 2 1 2 1", "KOORDSM\n2 0 0 4 20 0\n\n", 4},
      {"1 2 1 2 1", "KOORDSM\n", 0},
  };
  for (const Fall& f : faelle) {
    ASSERT_EQ(Lade(std::string("Name Test\nEintraege 1\nvogel.bru S 0 Z 100 O 7 8 BRUSH B 5 L 1\n") + f.liste +
                   "\n\n" + f.pfad),
              0);
    ASSERT_EQ(SchmuAlt.objekte.size(), 1u) << f.pfad;
    EXPECT_EQ(SchmuAlt.objekte[0].punkte, f.punkte) << f.liste << " / " << f.pfad;
  }
  // Two pairs of places for four brushes: the third frame is the first again.
  ASSERT_EQ(Lade("Name Test\nEintraege 1\nvogel.bru S 0 Z 100 O 7 8 BRBLK B 4 L 1\n1 2 1 2\n\n"
                 "KOORDSE\n10 20 30 40\n\n"),
            0);
  SchmuobjektAlt& o = SchmuAlt.objekte[0];
  SchmuSchrittAlt(1);
  for (int bild : {1, 0, 1}) {
    host::advance_us(110000);
    SchmuSchrittAlt(0);
    EXPECT_EQ(o.bild, bild);
  }
  EXPECT_EQ(Punkt(10, 20), 21);
  EXPECT_EQ(Punkt(30, 40), 22);
}

// Key points at the ends of the 16-bit places, more than 32767 apart: the
// places between run straight from one to the other.
class SchmuckSchluesselpunkteWeit : public Schmuck {};

TEST_F(SchmuckSchluesselpunkteWeit, ZwischenDenEndenDerOrte) {
  ASSERT_EQ(Lade("Name Test\nEintraege 2\n"
                 "vogel.bru S 0 Z 100 O 0 0 BRUSH B 3 L 1\n1 1 1\n\nKOORDSM\n1 -32768 32767 3 32767 -32768\n\n"
                 "vogel.bru S 0 Z 100 O 0 0 BRUSH B 4 L 1\n1 1 1 1\n\nKOORDSM\n1 -32768 32767 4 32767 -32768\n\n"),
            0);
  ASSERT_EQ(SchmuAlt.objekte.size(), 2u);
  const SchmuobjektAlt &zwei = SchmuAlt.objekte[0], &drei = SchmuAlt.objekte[1];
  // (32767 - -32768) x 65536 / 2, shifted back: half the way, rounded down.
  EXPECT_EQ(zwei.pfad[1].x, -1);
  EXPECT_EQ(zwei.pfad[1].y, -1);
  const int xe[4] = {-32768, -10923, 10922, 32767}, ye[4] = {32767, 10922, -10923, -32768};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drei.pfad[size_t(i)].x, xe[i]) << i;
    EXPECT_EQ(drei.pfad[size_t(i)].y, ye[i]) << i;
  }
}

}  // namespace
