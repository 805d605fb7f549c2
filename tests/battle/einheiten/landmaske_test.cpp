/*
 * Checks how a one-bit land mask is loaded and how a point is looked up in it. Maske draws a mask
 * file from a land function, LadeMaske reads it into the global Landmaske, and IstWasser answers 1
 * for water and 0 for land. The buffer outlives a load, so several tests load two files in turn to
 * see which bytes of the first survive.
 */
#include "battle/landmaske.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dateien.h"

namespace {

// A mask file with land where land(x, y) says so.
template <typename F>
std::vector<uint8_t> Maske(F land, size_t laenge = Maskengroesse) {
  std::vector<uint8_t> d(laenge, 0);
  d[0] = 'B';
  d[1] = 'M';
  for (int y = 0; y < Maskenhoehe; ++y) {
    for (int x = 0; x < Maskenbreite; ++x) {
      // Rows are stored bottom first, and the highest bit of a byte is its leftmost pixel. The
      // point 10, 479 is in the first stored row, byte 1, bit 0x20. Land in rows beyond a
      // shortened file is dropped by the size check.
      const size_t i = Maskenkopf + static_cast<size_t>(Maskenhoehe - 1 - y) * Maskenzeile + x / 8;
      if (land(x, y) && i < d.size()) d[i] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return d;
}

class Landmaskentest : public SchlachtDateien {
 protected:
  void SetUp() override {
    // The base must run first to create the root directory. Clearing the global mask makes each
    // test start as if no mask had been loaded.
    SchlachtDateien::SetUp();
    std::memset(&Landmaske, 0, sizeof Landmaske);
  }
};

TEST_F(Landmaskentest, EverythingIsLandBeforeAMaskIsLoaded) {
  EXPECT_EQ(IstWasser(100, 100), 0);
  LadeMaske("fehlt.bmp");
  EXPECT_EQ(IstWasser(100, 100), 0);
  EXPECT_EQ(Landmaske.Geladen, 0);
}

TEST_F(Landmaskentest, BitOfAPointAndPointsOutsideTheMask) {
  Landmaske.Geladen = 1;
  Landmaske.Daten[62] = 0x80;  // the first pixel of the file's first row
  EXPECT_EQ(IstWasser(0, 479), 0);
  EXPECT_EQ(IstWasser(1, 479), 1);
  // The last byte of the last stored row holds the top right corner: row 0 of the map is 479 rows
  // of 80 bytes further on.
  Landmaske.Daten[62 + 479 * 80 + 79] = 0x01;
  EXPECT_EQ(IstWasser(639, 0), 0);
  EXPECT_EQ(IstWasser(638, 0), 1);
  // Each point lies just beyond one of the four edges; such points count as land.
  const int aussen[][2] = {{-1, 10}, {10, 480}, {640, 0}, {0, -1}};
  for (const auto& p : aussen) EXPECT_EQ(IstWasser(p[0], p[1]), 0) << p[0] << " " << p[1];
}

TEST_F(Landmaskentest, LoadedMaskMatchesTheDrawnCoast) {
  // A slanted coast on the left and a round island of radius 50 about 400, 300 test bits at
  // varying places in their bytes.
  auto kueste = [](int x, int y) { return x < 100 + y / 4 || (x - 400) * (x - 400) + (y - 300) * (y - 300) < 2500; };
  Schreibe("KARTEN/maskeHAM.bmp", Maske(kueste));
  LadeMaske("KARTEN\\MASKEHAM.BMP");
  ASSERT_EQ(Landmaske.Geladen, 1);
  for (int y = 0; y < Maskenhoehe; y += 7) {
    for (int x = 0; x < Maskenbreite; x += 5) ASSERT_EQ(IstWasser(x, y), kueste(x, y) ? 0 : 1) << x << " " << y;
  }
}

TEST_F(Landmaskentest, AMissingFileKeepsThePreviousMask) {
  Schreibe("a.bmp", Maske([](int x, int) { return x < 320; }));
  LadeMaske("a.bmp");
  LadeMaske("fehlt.bmp");
  EXPECT_EQ(IstWasser(10, 10), 0);
  EXPECT_EQ(IstWasser(400, 10), 1);
}

// A cut mask file: its rows come first in the file from the bottom of the
// map, so a file 100 rows short lacks the top rows 0..99.
class GekuerzteMaske : public Landmaskentest {
 protected:
  static constexpr int FehlendeZeilen = 100;
  void SchreibeKurz() const {
    Schreibe("kurz.bmp", Maske([](int, int) { return false; }, Maskendaten - FehlendeZeilen * Maskenzeile));
  }
};

TEST_F(GekuerzteMaske, IsReadAsFarAsItGoesOverThePreviousMask) {
  Schreibe("a.bmp", Maske([](int x, int) { return x < 320; }));
  SchreibeKurz();
  LadeMaske("a.bmp");
  LadeMaske("kurz.bmp");
  EXPECT_EQ(Landmaske.Geladen, 1);
  EXPECT_EQ(IstWasser(10, FehlendeZeilen), 1) << "the rows the file holds replace the old ones";
  EXPECT_EQ(IstWasser(10, 479), 1);
  // The short file is all water, so land here can only come from the first mask.
  EXPECT_EQ(IstWasser(10, FehlendeZeilen - 1), 0) << "the rows it lacks keep the previous map's land";
  EXPECT_EQ(IstWasser(400, 0), 1);
}

TEST_F(GekuerzteMaske, GivesWaterInTheFirstBattle) {
  SchreibeKurz();
  LadeMaske("kurz.bmp");
  EXPECT_EQ(Landmaske.Geladen, 1);
  EXPECT_EQ(IstWasser(320, 240), 1);
  // Zero bits mean water once Geladen is set, although the same empty buffer counts as land
  // before.
  EXPECT_EQ(IstWasser(320, 0), 1) << "the buffer's rest holds no land before any mask";
}

TEST_F(Landmaskentest, AFileWithAllItsRowsIsEnough) {
  auto voll = Maske([](int, int) { return true; });
  // Marks the buffer's last byte, which lies behind the rows and so isn't covered by the second,
  // shorter file.
  voll.back() = 0xFF;
  Schreibe("a.bmp", voll);
  Schreibe("b.bmp", Maske([](int, int) { return false; }, Maskendaten));
  LadeMaske("a.bmp");
  LadeMaske("b.bmp");
  EXPECT_EQ(IstWasser(639, 0), 1);
  EXPECT_EQ(Landmaske.Daten[Maskengroesse - 1], 0xFF) << "bytes beyond the file keep their old content";
}

}  // namespace
