// What the books put into a store at their largest amounts, and the room a
// quest's manufactory took coming back, leave the store's free room neither
// below none nor beside its goods: each world saved then loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "regeln/handel.h"
#include "regeln/lager.h"
#include "regeln/matrosen.h"
#include "regelwelt.h"
#include "town/lagerhaus.h"
#include "town/panels/handelsbuch.h"
#include "welt/welt.h"

namespace {

constexpr int LondonerWerkstatt = 4;
constexpr int Naegel = 26;  // 1 kg a unit

class Einlagerung : public Regeltest {
 protected:
  // Player 0 in London with a ship, a warehouse of 20000 kg holding nails
  // and the town's manufactory, whose two workers hired today leave `frei`
  // kg free.
  static void Werkstattlager(int32_t frei) {
    GibSchiff(0, 0, 0);
    GibLagerhaus(0, London, 0, 20000);
    Spieler[0].Lagerbestand[London][Naegel] = 20000 - 1000 - frei;
    KuerzeLagerbestaende();
    ManufakturSatz& m = Manufaktur[LondonerWerkstatt];
    m.Besitzer = 0;
    m.Aktiv = 1;
    m.Knechte = 10;
    AendereKnechte(0, LondonerWerkstatt, 2);
  }
};

struct Zugang {
  const char* Name;
  int Ware;
  int32_t Kg;    // aboard, or in the town's market
  int32_t Frei;  // the store's free room, kg
  int32_t Einheiten;
};

TEST_F(Einlagerung, TheWarehouseBooksLargestMoveFitsTheFreeRoom) {
  const Zugang faelle[] = {
      {"a part unit more than the room", 12, 6499, 6450, 36},
      {"whole units a few kg more than the room", 1, 37 * 176, 6500, 36},
      {"units of 2420 kg, 360 kg more than the room", 7, 3 * 2420 + 100, 7000, 2},
      {"a cargo that fits: its units, the part unit stays aboard", 1, 7 * 176 + 50, 6500, 7},
      {"far more than the room", 1, 100 * 176, 6500, 36},
  };
  for (const Zugang& f : faelle) {
    int32_t einheiten = -1;
    const std::string meldung = NachLaden([&] {
      Werkstattlager(f.Frei);
      Spieler[0].Ladung[f.Ware] = f.Kg;
      BerechneLadung(0);
      einheiten = LagerMenge(1, London, f.Ware);
      BewegeWare(1, London, f.Ware, einheiten);
    });
    EXPECT_EQ(meldung, "") << f.Name;
    EXPECT_EQ(einheiten, f.Einheiten) << f.Name;
    EXPECT_EQ(+Spieler[0].Ladung[f.Ware], f.Kg - einheiten * Ware[f.Ware].Gewicht) << f.Name;
    EXPECT_GE(+Spieler[0].FreieGesLagerkapazitaet[London], 0) << f.Name;
  }
}

TEST_F(Einlagerung, TheTradingBooksLargestPurchaseIsPaidToTheKilogram) {
  const Zugang faelle[] = {
      {"a stock a few kg more than the room", 1, 37 * 176, 6500, 36},
      {"units of 2420 kg, 40 kg more than the room", 7, 2 * 2420, 4800, 1},
      {"a stock that fits", 1, 20 * 176, 6500, 20},
  };
  for (const Zugang& f : faelle) {
    int32_t einheiten = -1;
    int64_t bezahlt = -1;
    const std::string meldung = NachLaden([&] {
      Werkstattlager(f.Frei);
      Stadt[London].Bestand[f.Ware] = f.Kg;
      Spieler[0].Geld = 1000000;
      BerechneMaxMengeLager(&einheiten, f.Ware, ModusKauf);
      KaufeWareLager(0, London, 0, einheiten * Ware[f.Ware].Gewicht, f.Ware);
      bezahlt = 1000000 - Spieler[0].Geld;
    });
    EXPECT_EQ(meldung, "") << f.Name;
    EXPECT_EQ(einheiten, f.Einheiten) << f.Name;
    EXPECT_EQ(+Spieler[0].Lagerbestand[London][f.Ware], einheiten * Ware[f.Ware].Gewicht) << f.Name;
    EXPECT_EQ(bezahlt, int64_t{einheiten} * Stadt[London].Kaufpreis[f.Ware]) << f.Name;
  }
}

// The town hall, or a repair finished in the night, gives an empty store
// its warehouses' room again, also the need a quest's manufactory took.
TEST_F(Einlagerung, TheRoomAQuestsManufactoryTookComesBackBesideAPartUnit) {
  EXPECT_EQ(NachLaden([] {
              GibLagerhaus(0, London, 0, 6500);
              Stadt[London].Bestand[1] = 40 * 176;
              Spieler[0].Geld = 1000000;
              // A purchase cut to the room, its whole units sold: 164 kg,
              // less than a unit, stay in store.
              KaufeWareLager(0, London, 0, 37 * 176, 1);
              VerkaufeWareLager(0, London, 0, 36 * 176, 1);
              Manufaktur[LondonerWerkstatt].Lagerbedarf = Zunftlagerbedarf[0];
              UebernehmeManufaktur(0, London, LondonerWerkstatt);
              AktualisiereLagerkapazitaet();
            }),
            "");
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][1], 164);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[London], 6500);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[London], 6500 - 164);
}

}  // namespace
