/*
 * Checks the map view in three stages: the table of map sets, the scroll arithmetic, and the
 * encoding, checking and decoding of sea maps. Scroll tests set a position, step from it and read
 * back the view position, the decoded window's corner and the redraw flag. Map tests encode
 * generated pixels, decode a window of 640 by 480 over a texture and compare it with both sources.
 * The last tests read a map from files and sort the object list through a module that only counts
 * calls.
 */
#include "battle/kartenansicht.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/schlachtpfade.h"
#include "dateien.h"
#include "tools/formats/seekarte.h"

namespace {

// Stands in for a real battle module: the overrides draw and sort nothing but count their calls,
// and bereich keeps the last sort range. Its start value of -1, -1 can't be mistaken for a real
// range.
class Testmodul : public Kartenansicht {
 public:
  void DrawAnzeige() override { ++anzeigen; }
  void ZeichneObjekte() override { ++gezeichnet; }
  int Objektanzahl() const override { return objekte; }
  void SortObjekte(int erster, int letzter) override {
    ++sortiert;
    bereich = {erster, letzter};
  }
  int anzeigen = 0, gezeichnet = 0, objekte = 0, sortiert = 0;
  std::pair<int, int> bereich{-1, -1};
};

Testmodul Modul(int ansicht) {
  Testmodul m;
  // The map size must be set before scrolling, since the position is clamped against it.
  m.W = Seekartenbreite;
  m.H = Seekartenhoehe;
  m.Ansicht = ansicht;
  return m;
}

TEST(Kartensaetze, TownsAndTheOpenSea) {
  EXPECT_STREQ(KartenTabelle[0].Seekarte, "schlaHAM.dat");
  EXPECT_STREQ(KartenTabelle[0].Layout, "layout35.piz");
  EXPECT_STREQ(KartenTabelle[1].Layout, "layout35.piz");
  EXPECT_STREQ(KartenTabelle[2].Layout, "flottegr.piz");
  EXPECT_STREQ(KartenTabelle[11].Maske, "maskeALG.bmp");
  // From entry 12 on the sets share one row index, overview and texture.
  for (int k = 12; k < AnzahlKartensaetze; ++k) {
    EXPECT_STREQ(KartenTabelle[k].Zeilenindex, "schlaOPN.idx") << k;
    EXPECT_STREQ(KartenTabelle[k].Uebersicht, "kleinOPN.piz") << k;
    EXPECT_STREQ(KartenTabelle[k].Textur, "meer.piz") << k;
  }
}

TEST(Scrollen, PositionIsClampedAndTheWindowFollowsUpToTheMapsEdge) {
  struct Fall {
    int ansicht, x, y;
    int scrollX, scrollY, fensterX, fensterY;
  };
  // Scroll positions count half map pixels, so the window's corner is half the position, rounded
  // down: 1279 gives 639. The corner stops at 640, 480, while the position may go on to the view's
  // own limit: 1920 across in view 0, 1706 in view 1 and 1280 in view 2. Between the two limits
  // only the view inside the window moves.
  const Fall faelle[] = {
      {0, 3000, -5, 1920, 0, 640, 0},   {0, 700, 300, 700, 300, 350, 150},
      {0, 1279, 959, 1279, 959, 639, 479}, {0, 1280, 960, 1280, 960, 640, 480},
      {2, 2559, 1919, 1280, 960, 640, 480}, {1, 2000, 1800, 1706, 1280, 640, 480},
  };
  for (const Fall& f : faelle) {
    Testmodul m = Modul(f.ansicht);
    SetzeScrollPosition(m, f.x, f.y);
    EXPECT_EQ(m.ScrollX, f.scrollX) << f.x;
    EXPECT_EQ(m.ScrollY, f.scrollY) << f.y;
    EXPECT_EQ(m.FensterX, f.fensterX) << f.x;
    EXPECT_EQ(m.FensterY, f.fensterY) << f.y;
    EXPECT_EQ(m.NeuZeichnen, 1);
  }
}

TEST(Scrollen, StepRightStopsAtTheFarEdgeOfTheWidestView) {
  Testmodul m = Modul(2);
  SetzeScrollPosition(m, 1280, 0);
  // Direction 4 is right and 3 is left; the result is 0 when nothing moved. In view 2 the
  // position's limit of 1280 is also where the window stops.
  EXPECT_EQ(ScrollKarte(m, 4, 1), 0);
  EXPECT_EQ(m.ScrollX, 1280);
  EXPECT_EQ(ScrollKarte(m, 3, 1), 1);
  EXPECT_EQ(m.ScrollX, 1278);
  EXPECT_EQ(m.FensterX, 639);
}

TEST(Scrollen, DownMovesTheWindowThenTheViewInsideItAndBack) {
  Testmodul m = Modul(0);
  SetzeScrollPosition(m, 0, 958);
  EXPECT_EQ(m.FensterY, 479);
  m.NeuZeichnen = 0;
  EXPECT_EQ(ScrollKarte(m, 2, 1), 1);
  // From 958 to 960 the window's corner moves from 479 to 480, so its content must be decoded
  // again and the redraw flag is set.
  EXPECT_EQ(m.FensterY, 480);
  EXPECT_EQ(m.ScrollY, 960);
  EXPECT_EQ(m.NeuZeichnen, 1);
  m.NeuZeichnen = 0;
  int schritte = 0;
  while (ScrollKarte(m, 2, 1) != 0) ++schritte;
  // The window now stands at its limit, and the remaining way from 960 to 1440 takes 480 / 2 = 240
  // steps.
  EXPECT_EQ(schritte, 240);
  EXPECT_EQ(m.ScrollY, 1440);
  EXPECT_EQ(m.FensterY, 480);
  EXPECT_EQ(m.NeuZeichnen, 0) << "the decoded window stays";
  for (int i = 0; i < 240; ++i) ASSERT_EQ(ScrollKarte(m, 1, 1), 1);
  EXPECT_EQ(m.ScrollY, 960);
  EXPECT_EQ(m.NeuZeichnen, 0);
  // At 960 the view is back at the window's top edge, so one more step up has to move the window
  // itself.
  EXPECT_EQ(ScrollKarte(m, 1, 1), 1);
  EXPECT_EQ(m.FensterY, 479);
  EXPECT_EQ(m.ScrollY, 958);
  EXPECT_EQ(m.NeuZeichnen, 1);
}

TEST(Scrollen, DiagonalsMoveOnBothAxesAndReportEitherMove) {
  Testmodul m = Modul(0);
  SetzeScrollPosition(m, 0, 100);
  EXPECT_EQ(ScrollKarte(m, 7, 1), 1);  // down and left: only down moves
  EXPECT_EQ(m.ScrollY, 102);
  EXPECT_EQ(m.ScrollX, 0);
  EXPECT_EQ(ScrollKarte(m, 6, 1), 1);  // up and right
  EXPECT_EQ(m.ScrollY, 100);
  EXPECT_EQ(m.ScrollX, 2);
  // Direction codes run from 1 to 8; the neighbours 0 and 9 move nothing.
  EXPECT_EQ(ScrollKarte(m, 0, 1), 0);
  EXPECT_EQ(ScrollKarte(m, 9, 1), 0);
  SetzeScrollPosition(m, 0, 0);
  EXPECT_EQ(ScrollKarte(m, 5, 1), 0);
}

// A step moves the view by two units from where it stands: from an odd
// scroll position the last step goes one unit past the view's far limit,
// and the way back comes down to the window's edge in steps of two.
TEST(Scrollschritt, AStepMovesTwoUnitsFromAnOddPosition) {
  Testmodul m = Modul(0);
  SetzeScrollPosition(m, 1919, 1439);
  ASSERT_EQ(m.ScrollY, 1439);
  ASSERT_EQ(m.ScrollX, 1919);
  // Both axes are one short of their limits, 1920 and 1440, so the step is still allowed and isn't
  // cut to one unit.
  EXPECT_EQ(ScrollKarte(m, 8, 1), 1);
  EXPECT_EQ(m.ScrollY, 1441);
  EXPECT_EQ(m.ScrollX, 1921);
  EXPECT_EQ(ScrollKarte(m, 2, 1), 0) << "past the limit nothing moves";
  int schritte = 0;
  while (m.FensterY == 480 && ScrollKarte(m, 1, 1) != 0) ++schritte;
  // Once the window moves, the position is again twice its corner, 2 * 479 = 958, and the odd unit
  // is gone.
  EXPECT_EQ(m.ScrollY, 2 * m.FensterY);
  EXPECT_EQ(m.FensterY, 479) << "after " << schritte << " steps of two the window moves";
}

// A texture whose row r is all r % 200 + 1, and a sea map from its pixels.
struct Testkarte {
  std::vector<uint8_t> textur = std::vector<uint8_t>(640 * 480);
  std::vector<uint8_t> pixel = std::vector<uint8_t>(Seekartenbreite * Seekartenhoehe);
  std::vector<uint8_t> daten;
  std::vector<uint32_t> index;

  Testkarte() {
    // Texture values stay within 1 to 200 and land pixels within 210 to 216, so a decoded pixel
    // shows its source. Map value 0 is transparent.
    for (int r = 0; r < 480; ++r) std::memset(&textur[r * 640], r % 200 + 1, 640);
    for (int y = 0; y < Seekartenhoehe; ++y) {
      for (int x = 0; x < Seekartenbreite; ++x) {
        const bool land = (x / 37 + y / 23) % 3 == 0;
        pixel[y * Seekartenbreite + x] = land ? static_cast<uint8_t>(210 + (x * y) % 7) : 0;
      }
    }
    Kodiere();
  }
  // Must be called again after a change to pixel, or daten and index still describe the old map.
  void Kodiere() {
    const Seekartendateien f = KodiereSeekarte(pixel, Seekartenbreite, Seekartenhoehe);
    // The first four bytes of the file are a header and don't belong to the row data that the
    // index points into.
    daten.assign(f.daten.begin() + 4, f.daten.end());
    index.assign(f.index.size() / 4, 0);
    std::memcpy(index.data(), f.index.data(), f.index.size());
  }
};

TEST(Seekarte, EncodedMapDecodesToItsPixelsOverTheTexture) {
  Testkarte k;
  ASSERT_TRUE(PruefeSeekarte(Seekartenbreite, Seekartenhoehe, k.daten, k.index));
  std::vector<uint8_t> fenster(640 * 480);
  for (auto [x, y] : {std::pair{0, 0}, {640, 480}, {123, 301}}) {
    DekodiereKartenfenster(k.textur.data(), k.daten, k.index, x, y, Seekartenbreite, fenster.data());
    for (int r = 0; r < 480; r += 3) {
      for (int c = 0; c < 640; c += 5) {
        const uint8_t karte = k.pixel[(y + r) * Seekartenbreite + x + c];
        // The texture is laid out by window position, not map position: it stays the same
        // whichever corner is decoded.
        ASSERT_EQ(fenster[r * 640 + c], karte != 0 ? karte : k.textur[r * 640 + c]) << x << "," << y << " " << c << "," << r;
      }
    }
  }
}

TEST(Seekarte, TransparentRunShowsTheTextureAndARunIsCutAtTheWindowEdge) {
  Testkarte k;
  std::vector<uint8_t> zeile(Seekartenbreite, 0);
  // The run of colour 5 is 100 pixels long, but only 40 fit before the window's right edge. The
  // other 60 must not spill into the next row, which starts at fenster[640].
  std::fill(zeile.begin() + 600, zeile.begin() + 700, 5);  // crosses x 640
  std::fill(zeile.begin() + 700, zeile.end(), 9);
  std::memcpy(k.pixel.data(), zeile.data(), zeile.size());
  k.Kodiere();
  std::vector<uint8_t> fenster(640 * 480, 0xEE);
  DekodiereKartenfenster(k.textur.data(), k.daten, k.index, 0, 0, Seekartenbreite, fenster.data());
  EXPECT_EQ(fenster[0], 1) << "texture row 0";
  EXPECT_EQ(fenster[599], 1);
  EXPECT_EQ(fenster[600], 5);
  EXPECT_EQ(fenster[639], 5);
  EXPECT_EQ(fenster[640], k.pixel[Seekartenbreite] != 0 ? k.pixel[Seekartenbreite] : 2) << "row 1 untouched";
}

TEST(Seekarte, MapsThatDoNotCoverTheBattleAreaAreRefused) {
  Testkarte k;
  EXPECT_FALSE(PruefeSeekarte(640, 480, k.daten, k.index));
  EXPECT_FALSE(PruefeSeekarte(Seekartenbreite, Seekartenhoehe + 1, k.daten, k.index));
  auto kurz = k.index;
  // The index must hold one entry per row except the first, so one entry less is refused.
  kurz.pop_back();
  EXPECT_FALSE(PruefeSeekarte(Seekartenbreite, Seekartenhoehe, k.daten, kurz));
  auto draussen = k.index;
  // An offset equal to the data size already points one past the last byte.
  draussen[500] = static_cast<uint32_t>(k.daten.size());
  EXPECT_FALSE(PruefeSeekarte(Seekartenbreite, Seekartenhoehe, k.daten, draussen));
  auto rueckwaerts = k.index;
  // Row starts must not run backwards.
  std::swap(rueckwaerts[10], rueckwaerts[11]);
  EXPECT_FALSE(PruefeSeekarte(Seekartenbreite, Seekartenhoehe, k.daten, rueckwaerts));
}

TEST(Seekarte, CutCodesAtTheEndOfTheDataStopTheLine) {
  Testkarte k;
  // The last index entry is the start of the map's bottom row, so just one byte of that row is
  // left. The window at 640, 480 shows it as its row 479, where the texture must remain.
  k.daten.resize(k.index.back() + 1);
  k.daten.back() = 0;  // a run code without its count and colour
  std::vector<uint8_t> fenster(640 * 480);
  DekodiereKartenfenster(k.textur.data(), k.daten, k.index, 640, 480, Seekartenbreite, fenster.data());
  EXPECT_EQ(fenster[479 * 640 + 10], k.textur[479 * 640 + 10]);
}

class Seekartendatei : public SchlachtDateien {};

TEST_F(Seekartendatei, ReadFromTheMapPathOrRefused) {
  Testkarte k;
  const Seekartendateien f = KodiereSeekarte(k.pixel, Seekartenbreite, Seekartenhoehe);
  Schreibe("SBAT/KARTEN/schlaOPN.dat", f.daten);
  Schreibe("SBAT/KARTEN/schlaOPN.idx", f.index);
  // Three bytes are less than the header of four.
  Schreibe("SBAT/KARTEN/schlaHAM.dat", std::vector<uint8_t>(f.daten.begin(), f.daten.begin() + 3));
  Schreibe("SBAT/KARTEN/schlaHAM.idx", f.index);
  SchlachtKartenPfad = "SBAT\\KARTEN\\";
  Testmodul m;
  ASSERT_TRUE(LiesSeekarte(m, "schlaOPN.dat", "schlaOPN.idx"));
  EXPECT_EQ(m.W, Seekartenbreite);
  EXPECT_EQ(m.H, Seekartenhoehe);
  // The first row has no index entry.
  EXPECT_EQ(m.Zeilenindex.size(), static_cast<size_t>(Seekartenhoehe - 1));
  EXPECT_EQ(m.Seekarte.size(), f.daten.size() - 4);
  Testmodul n;
  EXPECT_FALSE(LiesSeekarte(n, "schlaHAM.dat", "schlaHAM.idx"));
  EXPECT_FALSE(LiesSeekarte(n, "schlaOPN.dat", "schlaLON.idx"));
  EXPECT_TRUE(n.Seekarte.empty());
  // The path is global and would carry over into later tests.
  SchlachtKartenPfad.clear();
}

TEST(Objektliste, WholeListSortOnlyWithTwoOrMoreObjects) {
  Testmodul m;
  m.objekte = 1;
  SortiereAlleObjekte(m);
  EXPECT_EQ(m.sortiert, 0);
  m.objekte = 5;
  SortiereAlleObjekte(m);
  EXPECT_EQ(m.sortiert, 1);
  // The range includes its last index: five objects give 0 to 4.
  EXPECT_EQ(m.bereich, std::make_pair(0, 4));
}

}  // namespace
