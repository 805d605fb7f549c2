// The ring buffer under the read-ahead and the sound stream: wrap-around,
// full against empty, the minimum that refuses a fill, moves between two
// rings that both wrap, the fill pattern, and fills from a file.
#include <gtest/gtest.h>

#include <numeric>

#include "filmtest.h"
#include "video/animdatei.h"

namespace {

struct KleinerRing {
  // The ring works on the bytes in speicher, so a copied KleinerRing would still refer to the
  // storage of the first.
  explicit KleinerRing(int32_t groesse, int32_t minimum = 0) : speicher(size_t(groesse)) {
    InitRing(&ring, speicher.data(), groesse, minimum, false);
  }
  int32_t Fuelle(std::vector<uint8_t> bytes) { return FuelleRingAusQuelle(&ring, bytes.data(), int32_t(bytes.size())); }
  std::vector<uint8_t> Nimm(int32_t n) {
    std::vector<uint8_t> aus(static_cast<size_t>(n));
    // Cut to the count really taken, so a comparison also shows when fewer bytes came out than
    // were asked for.
    aus.resize(size_t(NimmAusRing(&ring, aus.data(), n)));
    return aus;
  }
  std::vector<uint8_t> speicher;
  Ringpuffer ring;
};

TEST(Ring, FuelltUmDasEndeHerumUndUnterscheidetVollVonLeer) {
  KleinerRing r(8);
  EXPECT_EQ(r.Fuelle({1, 2, 3, 4, 5}), 5);
  EXPECT_EQ(r.Nimm(3), (std::vector<uint8_t>{1, 2, 3}));
  // Write is at 5, read at 3 and two bytes are held, which leaves six. The last of the seven, 12,
  // is dropped.
  EXPECT_EQ(r.Fuelle({6, 7, 8, 9, 10, 11, 12}), 6);  // only 6 bytes are free
  EXPECT_EQ(RingBelegt(&r.ring), 8);
  // Write has gone from 5 by six bytes to 11 mod 8 = 3, where read stands. Equal positions mean
  // full or empty, and only leer tells which.
  EXPECT_EQ(r.ring.lesen, r.ring.schreiben);
  EXPECT_EQ(r.ring.leer, 0);
  EXPECT_EQ(r.Fuelle({99}), 0);
  EXPECT_EQ(r.Nimm(20), (std::vector<uint8_t>{4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(r.ring.leer, 1);
  EXPECT_EQ(RingBelegt(&r.ring), 0);
}

TEST(Ring, LesestelleAufNullMitRestIstNichtLeer) {
  KleinerRing r(8);
  r.Fuelle({0, 0, 0, 0, 0, 0});
  r.Nimm(6);
  r.Fuelle({1, 2, 3, 4});  // 6, 7, 0, 1
  // Takes the bytes at 6 and 7, which brings the read position round to 0 with two bytes still
  // held.
  EXPECT_EQ(r.Nimm(2), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(r.ring.lesen, 0);
  EXPECT_EQ(r.ring.leer, 0);
  EXPECT_EQ(RingBelegt(&r.ring), 2);
  EXPECT_EQ(r.Nimm(1), (std::vector<uint8_t>{3}));
}

TEST(Ring, MinimumVerweigertDieFuellung) {
  KleinerRing r(8, 4);
  EXPECT_EQ(r.Fuelle({1, 2, 3, 4, 5}), 5);
  EXPECT_EQ(r.Fuelle({6}), 0);  // 3 free, fewer than 4
  r.Nimm(1);
  // One byte taken makes four free, which just meets the minimum; four of the five offered fit.
  EXPECT_EQ(r.Fuelle({6, 7, 8, 9, 10}), 4);
}

TEST(Ring, VerschiebtZwischenZweiRingenDieBeideUmbrechen) {
  KleinerRing quelle(8), ziel(8);
  quelle.Fuelle({0, 0, 0, 0, 0, 0});
  quelle.Nimm(6);
  quelle.Fuelle({1, 2, 3, 4, 5});  // read at 6, wraps after two bytes
  ziel.Fuelle({9, 9, 9, 9, 9});
  ziel.Nimm(2);  // write at 5, three held
  // Ten are asked for, but the source holds five and the target has five free. The source wraps
  // after two bytes and the target after three, so the move falls into runs of 2, 1 and 2.
  EXPECT_EQ(VerschiebeRing(&ziel.ring, &quelle.ring, 10), 5);
  EXPECT_EQ(quelle.ring.leer, 1);
  EXPECT_EQ(ziel.Nimm(8), (std::vector<uint8_t>{9, 9, 9, 1, 2, 3, 4, 5}));

  KleinerRing voll(4), mehr(8);
  voll.Fuelle({1, 2, 3, 4});
  mehr.Fuelle({5, 6, 7});
  EXPECT_EQ(VerschiebeRing(&voll.ring, &mehr.ring, 3), 0);  // no room
  EXPECT_EQ(RingBelegt(&mehr.ring), 3);
}

TEST(Ring, FuelltMitDemMusterInSeinerLage) {
  KleinerRing r(8);
  r.Fuelle({0, 0, 0, 0, 0});
  r.Nimm(5);
  // Writing starts at 5 and wraps after three bytes. The pattern starts with its low byte whatever
  // the position, and goes on across the wrap without starting over.
  EXPECT_EQ(FuelleRingMitWert(&r.ring, 0x11223344, 6), 6);
  EXPECT_EQ(r.Nimm(6), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x44, 0x33}));
}

TEST_F(Film, FuelltAusDerDateiSoWeitSieReicht) {
  std::vector<uint8_t> bytes(300);
  std::iota(bytes.begin(), bytes.end(), 0);
  Schreibe("KURZ.BIN", bytes);
  Datei* d = Animrueckrufe.oeffnen("kurz.bin", "rb");
  ASSERT_NE(d, nullptr);
  std::vector<uint8_t> speicher(256);
  Ringpuffer r;
  InitRing(&r, speicher.data(), 256, 0, true);
  EXPECT_EQ(FuelleRingAusQuelle(&r, d, 200), 200);
  std::vector<uint8_t> aus(150);
  NimmAusRing(&r, aus.data(), 150);
  // 206 bytes are free, but the file has only 100 left of its 300; with the 50 still held that
  // makes 150.
  EXPECT_EQ(FuelleRingAusQuelle(&r, d, 200), 100);  // the file ends
  EXPECT_EQ(RingBelegt(&r), 150);
  NimmAusRing(&r, aus.data(), 150);
  EXPECT_EQ(aus[0], 150);
  EXPECT_EQ(aus[149], uint8_t(299));
  Animrueckrufe.schliessen(d);
}

}  // namespace
