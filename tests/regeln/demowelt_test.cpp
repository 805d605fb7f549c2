// The demo installation's economy over years of the headless world run: the
// yards find the materials of a new ship in their markets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

#include "attrappen.h"
#include "game/lauf/demolauf.h"
#include "regeln/schiffe.h"
#include "welt/welt.h"
#include "host/host.h"
#include "regelwelt.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

constexpr int Holz = 7, Segeltuch = 8, Hanf = 10, Pech = 12, Eisen = 20;

class Demowelt : public Regeltest {
 protected:
  void SetUp() override {
    Regeltest::SetUp();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    wurzel = std::filesystem::temp_directory_path() /
             (std::string("tarq-demowelt-") + info->name() + "-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(demolauf::KopiereDemo(wurzel));
    host::set_root(wurzel.string());
    LeereWelttabellen();
  }
  void TearDown() override {
    std::error_code fehler;
    std::filesystem::remove_all(wurzel, fehler);
  }
  std::filesystem::path wurzel;
};

// What the order of a new ship of the type takes from the town's market:
// timber for four fifths of the ship's value, a twentieth of it in each
// lesser material.
bool MarktTraegtNeubau(int t, int typ) {
  const int32_t wert = Schiffstypwert(typ);
  const int32_t klein = static_cast<int32_t>(wert * 0.05);
  const StadtSatz& s = Stadt[t];
  return s.Bestand[Holz] >= static_cast<int32_t>(wert * 0.8) && s.Bestand[Segeltuch] >= klein &&
         s.Bestand[Hanf] >= klein && s.Bestand[Pech] >= klein && s.Bestand[Eisen] >= klein;
}

// The shipbuilding towns and the type each must be able to build: London's
// order panel offers type 1 first, the others' yards at least type 0.
struct Werftstadt {
  int Stadt;
  int Typ;
};
constexpr Werftstadt Werftstaedte[] = {{0, 0}, {2, 1}, {6, 0}};

// Thirty years of traders emptying the largest stocks and of stand-in
// players buying cheap goods and ordering ships: on the first of every
// month each shipbuilding town still holds a new ship's materials.
TEST_F(Demowelt, ShipbuildingTownsHoldANewShipsMaterialsEveryMonthForThirtyYears) {
  for (const auto& [menschen, saat] : {std::pair{2, 5u}, std::pair{4, 11u}}) {
    StarteWeltlauf(menschen, saat);
    Verstoesse verstoesse;
    int monate = 0;
    for (int tag = 0; tag < 365 * 30 && verstoesse.empty(); ++tag) {
      Welttag(verstoesse);
      attrappe::Protokoll.clear();
      if (SpielDatum.Tag != 1) continue;
      ++monate;
      for (const Werftstadt& w : Werftstaedte) {
        const StadtSatz& s = Stadt[w.Stadt];
        EXPECT_TRUE(MarktTraegtNeubau(w.Stadt, w.Typ))
            << "town " << w.Stadt << " on " << SpielDatum.Monat + 1 << "." << SpielDatum.Jahr << ", " << menschen
            << " players, seed " << saat << ": kg " << +s.Bestand[Holz] << " " << +s.Bestand[Segeltuch] << " "
            << +s.Bestand[Hanf] << " " << +s.Bestand[Pech] << " " << +s.Bestand[Eisen] << " for a value of "
            << Schiffstypwert(w.Typ);
      }
    }
    EXPECT_TRUE(verstoesse.empty()) << verstoesse.front();
    EXPECT_GE(monate, 359);
  }
}

}  // namespace
