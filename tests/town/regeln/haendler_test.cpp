#include "town/haendler.h"

#include <gtest/gtest.h>

#include "town/welt_fixture.h"

namespace {

struct Fall {
  const char* Name;
  int32_t Ausgegeben;  // spent in the book; negative: earned by selling
  int32_t Geld;        // cash afterwards
  int32_t Schuld;      // Kreditrahmen afterwards
  int8_t Aktiv;
  int Meldung;
};

TEST(Warenkredit, SettlementAfterTheBook) {
  constexpr int32_t G0 = 5000, K = 10000;
  const Fall faelle[] = {
      {"nothing bought", 0, G0, K, 0, 124},
      {"4000 bought", 4000, G0, 4100, 1, 133},  // 4000 + (4000 x 10 / 100) x 90 / 360
      {"12000 bought", 12000, G0 - 2000, 10250, 1, 133},
      {"3000 earned, nothing bought", -3000, G0 + 3000, K, 0, 124},
      {"4000 bought, 1000 earned", 3000, G0, 3075, 1, 133},
  };
  for (const Fall& f : faelle) {
    LeereWelt(1, 4);
    WarenkreditSatz& k = Stadt[4].Warenkredit[1];
    k.Kreditrahmen = K;
    k.Zinssatz = 10;
    k.Kreditdauer = 90;
    k.Aktiv = 1;
    Spieler[1].Geld = G0 + K - f.Ausgegeben;
    EXPECT_EQ(RechneWarenkreditAb(1, 4, G0, K), f.Meldung) << f.Name;
    EXPECT_EQ(+Spieler[1].Geld, f.Geld) << f.Name;
    EXPECT_EQ(+k.Kreditrahmen, f.Schuld) << f.Name;
    EXPECT_EQ(+k.Aktiv, f.Aktiv) << f.Name;
  }
}

TEST(Warenkredit, ComputerTradersAndOtherPlacesHaveNone) {
  LeereWelt();
  Spieler[5].Geld = 700;
  EXPECT_EQ(RechneWarenkreditAb(5, 4, 0, 100), 0);
  EXPECT_EQ(RechneWarenkreditAb(0, 15, 0, 100), 0);
  EXPECT_EQ(+Spieler[5].Geld, 700);
}

}  // namespace
