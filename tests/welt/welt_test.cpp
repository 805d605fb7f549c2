/*
 * Checks the random numbers, the warehouse and manufactory lookups and the fixed tables of goods
 * and sea distances. For the random numbers the test keeps its own copy of the generator, seeds
 * both alike and predicts every draw, or works back to a seed that yields a wanted draw.
 */
#include "welt/welt.h"

#include <gtest/gtest.h>

#include "host/host.h"

namespace {

// The runtime generator's next 15-bit value after state s.
uint32_t NaechsterZustand(uint32_t s) { return s * 1103515245u + 12345u; }
// Leaves the state alone; the caller has to advance it with NaechsterZustand after each draw.
int32_t Wurf(uint32_t s) { return static_cast<int32_t>((NaechsterZustand(s) >> 16) & 0x7FFF); }

// A seed whose first draw is r: state' = r << 16, solved backwards.
uint32_t SaatFuer(uint32_t r) {
  uint32_t inverse = 1;  // 1103515245^-1 mod 2^32 by Newton's iteration
  // Each pass at least doubles the number of correct low bits, from 1 to 32 in five passes. This
  // works because the multiplier is odd.
  for (int i = 0; i < 5; ++i) {
    inverse *= 2u - 1103515245u * inverse;
  }
  return ((r << 16) - 12345u) * inverse;
}

TEST(Zufall, FollowsTheRuntimeGeneratorScaledToN) {
  host::srand(4711);
  uint32_t s = 4711;
  for (int32_t n : {1, 6, 100, 1000, 270000, 2147483647}) {
    const int32_t r = Wurf(s);
    s = NaechsterZustand(s);
    // Needs 64 bits, as the draw times 2147483647 does not fit in 32. Dividing by 32767 rather
    // than 32768 lets the top draw reach n.
    EXPECT_EQ(Zufall(n), static_cast<int32_t>(static_cast<uint64_t>(r) * n / 32767)) << n;
  }
}

TEST(Zufall, ReachesNOnlyForTheTopDraw) {
  host::srand(SaatFuer(32767));
  EXPECT_EQ(Zufall(270000), 270000);
  host::srand(SaatFuer(32767));
  EXPECT_EQ(Zufall(1), 1);
  host::srand(SaatFuer(32766));
  EXPECT_EQ(Zufall(1), 0);
  host::srand(SaatFuer(32766));
  // 32766 * 6 / 32767 is just under 6 and is cut to 5.
  EXPECT_EQ(Zufall(6), 5);
}

TEST(Zufall, ZeroAndNegativeGiveZeroButStillDraw) {
  host::srand(99);
  const int32_t zweiter = Wurf(NaechsterZustand(99));
  EXPECT_EQ(Zufall(-5), 0);
  // With n = 32767 the scaling cancels out and the raw draw appears, which shows that the call
  // before used up exactly one.
  EXPECT_EQ(Zufall(32767), zweiter);
  host::srand(99);
  EXPECT_EQ(Zufall(0), 0);
  EXPECT_EQ(Zufall(32767), zweiter);
}

TEST(Welt, WarehousesAreGroupedByTown) {
  EXPECT_EQ(ErstesLagerhaus(0), 0);
  // Towns 0 and 1 have 17 warehouses together.
  EXPECT_EQ(ErstesLagerhaus(2), 17);
  EXPECT_EQ(ErstesLagerhaus(12), 120);
  EXPECT_EQ(+(ErstesLagerhaus(12) + LagerhaeuserJeStadt[12]), AnzahlLagerhaeuser);
}

TEST(Welt, ManufactoryCashBoxTakesTheLastMatchAndSetsEvery) {
  for (ManufakturSatz& m : Manufaktur) {
    m = {};
    // A cleared record would name player 0 as its owner, so the empty ones need Niemand.
    m.Besitzer = Niemand;
  }
  const int8_t staedte[] = {2, 2, 3};
  for (int i = 0; i < 3; ++i) {
    Manufaktur[4 + i].Besitzer = 1;
    Manufaktur[4 + i].Stadt = staedte[i];
    Manufaktur[4 + i].Kasse = 10 * (i + 1);
  }
  // Records 4 and 5 both match with 10 and 20; the later one counts. Setting writes 77 to both and
  // leaves record 6, in town 3, at 30.
  EXPECT_EQ(HoleManufakturkasse(2, 1), 20);
  EXPECT_EQ(HoleManufakturkasse(2, 0), 0);
  SetzeManufakturkasse(2, 1, 77);
  EXPECT_EQ(+Manufaktur[4].Kasse, 77);
  EXPECT_EQ(+Manufaktur[5].Kasse, 77);
  EXPECT_EQ(+Manufaktur[6].Kasse, 30);
}

TEST(Welt, UnitsDropTheRemainder) {
  FuelleWarentabelle();
  // In whole-number division a weight from 51 to 100 gives 1.
  EXPECT_EQ(+(100 / Ware[0].Gewicht), 1);
  EXPECT_EQ(+Ware[7].Volumen, 2200);
  EXPECT_EQ(+Ware[29].Bild, 14);
}

TEST(Welt, SeaDistancesAreSymmetric) {
  for (int a = 0; a < AnzahlStaedte; ++a) {
    // The table is read without any set-up call.
    EXPECT_EQ(Seedistanz[a][a], 0);
    for (int b = 0; b < AnzahlStaedte; ++b) {
      EXPECT_EQ(Seedistanz[a][b], Seedistanz[b][a]) << a << " " << b;
    }
  }
}

}  // namespace
