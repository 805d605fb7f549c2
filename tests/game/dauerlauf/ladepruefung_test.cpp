// Saves and quest snapshots whose values the game loop would use as indices
// past its tables are refused, and the world stays as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "neues_spiel.h"
#include "welt/questzustand.h"

namespace {

struct Wert {
  const char* Name;
  std::function<void()> Setze;
  const char* Meldung;
};

void PrintTo(const Wert& w, std::ostream* os) { *os << w.Name; }

// A valid world: a human's turn in London.
void GueltigeWelt() {
  RichteNeuesSpielEin(2);
  AktuellerSpieler = 1;
  AktuelleStadt = 2;
}

// The file of the world after `setze`, then the valid world back in memory.
std::vector<uint8_t> DateiMit(const std::function<void()>& setze, std::vector<uint8_t> (*bytes)()) {
  GueltigeWelt();
  setze();
  std::vector<uint8_t> datei = bytes();
  GueltigeWelt();
  return datei;
}

class Spielstandwert : public testing::TestWithParam<Wert> {};

TEST_P(Spielstandwert, IsRefusedAndTheWorldIsUnchanged) {
  const std::vector<uint8_t> datei = DateiMit(GetParam().Setze, SpielstandBytes);
  const std::vector<uint8_t> vorher = SpielstandBytes();
  const std::string meldung = SpielstandAnwenden(datei.data(), datei.size());
  EXPECT_NE(meldung.find(GetParam().Meldung), std::string::npos) << meldung;
  EXPECT_EQ(SpielstandBytes(), vorher);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Spielstandwert,
    testing::Values(
        // Zug indexes Reedezeit, Warenkredit and Lieferauftrag with the player.
        Wert{"first_trader", [] { AktuellerSpieler = 4; }, "AktuellerSpieler = 4"},
        Wert{"last_trader", [] { AktuellerSpieler = 11; }, "AktuellerSpieler = 11"},
        // ... and Stadt, Stadtklickflaechen and Reedezeit with the town.
        Wert{"open_sea", [] { AktuelleStadt = OffeneSee; }, "AktuelleStadt = 15"},
        Wert{"script_far_before", [] { QuestZustand.PositionLogikfile = INT32_MIN; },
             "QuestZustand.PositionLogikfile = -2147483648"},
        Wert{"script_past_end", [] { QuestZustand.PositionLogikfile = 30001; },
             "QuestZustand.PositionLogikfile = 30001"},
        // The daily wear subtracts from the ship's percentages.
        Wert{"sails", [] { Spieler[6].Schiffe[2].SZ = INT32_MIN; }, "Spieler[6].Schiffe[2].SZ = -2147483648"},
        Wert{"hull", [] { Spieler[0].Schiffe[0].RZ = 101; }, "Spieler[0].Schiffe[0].RZ = 101"},
        // The notice codes each side of their ranges, and far outside.
        Wert{"notice_below_empty", [] { Spieler[2].Nachrichten[4][7] = -2; }, "Spieler[2].Nachrichten[4][7] = -2"},
        Wert{"notice_one", [] { Spieler[0].Nachrichten[0][1] = 1; }, "Spieler[0].Nachrichten[0][1] = 1"},
        Wert{"notice_ten", [] { Spieler[11].Nachrichten[12][0] = 10; }, "Spieler[11].Nachrichten[12][0] = 10"},
        Wert{"notice_past_last", [] { Spieler[1].Nachrichten[3][2] = 37; }, "Spieler[1].Nachrichten[3][2] = 37"},
        Wert{"notice_past_the_mask", [] { Spieler[1].Nachrichten[3][2] = 75; }, "Spieler[1].Nachrichten[3][2] = 75"},
        Wert{"notice_lowest", [] { Spieler[5].Nachrichten[6][9] = INT32_MIN; },
             "Spieler[5].Nachrichten[6][9] = -2147483648"}));

TEST(Spielstandwerte, TheEdgesOfTheRangesLoad) {
  for (int spieler : {0, 3}) {
    for (int stadt : {0, Piratennest}) {
      for (int32_t position : {-1, 30000}) {
        const std::vector<uint8_t> datei = DateiMit(
            [&] {
              AktuellerSpieler = static_cast<int8_t>(spieler);
              AktuelleStadt = static_cast<int8_t>(stadt);
              QuestZustand.PositionLogikfile = position;
            },
            SpielstandBytes);
        EXPECT_EQ(SpielstandAnwenden(datei.data(), datei.size()), "") << spieler << " " << stadt << " " << position;
      }
    }
  }
  for (int32_t notiz : {-1, 0, 11, 36}) {
    const std::vector<uint8_t> datei = DateiMit([&] { Spieler[3].Nachrichten[12][0] = notiz; }, SpielstandBytes);
    EXPECT_EQ(SpielstandAnwenden(datei.data(), datei.size()), "") << notiz;
  }
}

TEST(Questzwischenstand, AResumePlaceFarOutsideTheScriptIsRefused) {
  const std::vector<uint8_t> datei =
      DateiMit([] { QuestZustand.PositionLogikfile = -5000000; }, QuestzwischenstandBytes);
  const std::vector<uint8_t> vorher = SpielstandBytes();
  EXPECT_NE(QuestzwischenstandAnwenden(datei.data(), datei.size()).find("PositionLogikfile = -5000000"),
            std::string::npos);
  EXPECT_EQ(SpielstandBytes(), vorher);
}

}  // namespace
