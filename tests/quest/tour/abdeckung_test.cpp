// The tour as a whole meets every command group and form of the quest
// language: each is named by a line of one suite's run, and each line names
// a group the language has.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "befehlszeilen.h"

namespace {

TEST(Befehlsgruppen, EachIsMetByALineOfTheTour) {
  std::vector<Befehlszeile> alle = Questtourzeilen;
  alle.insert(alle.end(), Hafenrundenzeilen.begin(), Hafenrundenzeilen.end());
  alle.insert(alle.end(), Kriegsjahrzeilen.begin(), Kriegsjahrzeilen.end());
  for (const std::string gruppe : Befehlsgruppen) {
    EXPECT_TRUE(std::any_of(alle.begin(), alle.end(), [&](const Befehlszeile& b) { return b.Gruppe == gruppe; }))
        << gruppe << " is met nowhere in the tour";
  }
  for (const Befehlszeile& b : alle) {
    EXPECT_NE(std::find(std::begin(Befehlsgruppen), std::end(Befehlsgruppen), std::string(b.Gruppe)),
              std::end(Befehlsgruppen))
        << b.Gruppe << " is no group of the language";
  }
}

}  // namespace
