// The world of one rule test: every table cleared, the goods table and the
// constant values set, the generator seeded, the screens' log empty; and
// small helpers that put ships, warehouses and stocks into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

void LeereWelt();
// The world of a rule test saved after `aendere` and loaded again; the
// loader's answer (empty when the save loads).
std::string NachLaden(const std::function<void()>& aendere);
// A ship of the type in the player's slot: in the fleet, unused, full
// condition, its type's minimum crew; the fleet's capacities follow.
void GibSchiff(int spieler, int platz, int typ);
// The warehouse of the town (the k-th of its town) belongs to the player
// with the given room; his capacities there follow.
int GibLagerhaus(int spieler, int stadt, int k, int32_t raum);
// Sum of the player's warehouse stock in the town, kg.
int64_t Lagerkg(int spieler, int stadt);
// The draws of Zufall for these arguments from the seed; the generator is
// seeded with it again afterwards, so the rule under test draws the same.
std::vector<int32_t> Ziehungen(unsigned saat, std::initializer_list<int32_t> argumente);

// The first seed for which the draws the condition makes (with Zufall)
// satisfy it; the generator is seeded with it afterwards.
void SaeGenerator(unsigned saat);

template <typename Bedingung>
unsigned SucheSaat(Bedingung bedingung) {
  for (unsigned saat = 1; saat < 10000000; ++saat) {
    SaeGenerator(saat);
    if (bedingung()) {
      SaeGenerator(saat);
      return saat;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

class Regeltest : public testing::Test {
 protected:
  void SetUp() override;
};
