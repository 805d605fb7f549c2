#include "oberflaeche/tastenkuerzel.h"

#include <gtest/gtest.h>

#include "host/host.h"
#include "oberflaeche/mausskript.h"
#include "oberflaeche/ortstabelle.h"
#include "town/welt_fixture.h"

namespace {

struct Fall {
  int Taste;
  int32_t Ortscode;
  int32_t Lager;
  int8_t Schiffe;
  int32_t Erwartet;  // forced place, 0 none
};

TEST(Tastenkuerzel, PlaceHotKeys) {
  const auto& k = Tastentabelle;
  const Fall faelle[] = {
      {k.F1, 1, 500, 1, 13}, {k.F1, 1, 0, 1, 0},   {k.F1, 13, 500, 1, 0},
      {k.F2, 1, 0, 0, 12},   {k.F2, 12, 0, 0, 0},  {k.F3, 3, 0, 1, 11},
      {k.F3, 3, 0, 0, 0},    {k.F3, 11, 0, 1, 0},  {k.F4, 12, 0, 0, 14},
      {k.F4, 14, 0, 0, 0},   {k.F5, 3, 0, 0, 2},   {k.F5, 2, 0, 0, 0},
      {k.F12, 1, 0, 0, 0},   {k.Esc, 1, 500, 1, 0},
  };
  for (const Fall& f : faelle) {
    LeereWelt(2, 5);
    Spieler[2].GesLagerkapazitaet[5] = f.Lager;
    Spieler[2].AktiveSchiffe = f.Schiffe;
    QuestZustand.Ortscode = f.Ortscode;
    EXPECT_EQ(ErzwingeOrtFuerTaste(f.Taste), f.Erwartet != 0) << f.Taste << " at " << f.Ortscode;
    EXPECT_EQ(QuestZustand.Ortswechsel, f.Erwartet != 0 ? 1 : 0);
    EXPECT_EQ(QuestZustand.Ortscode, f.Erwartet != 0 ? f.Erwartet : f.Ortscode);
  }
}

TEST(Tastenkuerzel, NothingWhileAPlaceIsForced) {
  LeereWelt();
  Spieler[0].AktiveSchiffe = 1;
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = 6;
  for (int taste : {0x3B, 0x3C, 0x3D, 0x3E, 0x3F}) EXPECT_FALSE(ErzwingeOrtFuerTaste(taste));
  EXPECT_EQ(QuestZustand.Ortscode, 6);
}

// Whose the pending place change is: the player's while the change his key
// forced waits; not once a screen has taken it (a poll of the keys then
// sees no change pending), when a script forces the same place anew.
TEST(Tastenkuerzel, TheChangeAKeyForcedIsThePlayers) {
  const auto& k = Tastentabelle;
  LeereWelt();
  QuestZustand.Ortscode = 3;
  EXPECT_FALSE(OrtswechselPerTaste());
  ASSERT_TRUE(ErzwingeOrtFuerTaste(k.F2));
  EXPECT_TRUE(OrtswechselPerTaste());
  QuestZustand.Ortswechsel = 0;
  PruefeTastenkuerzel(0);
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = 12;
  EXPECT_FALSE(OrtswechselPerTaste());
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Ortscode = 3;
  ASSERT_TRUE(ErzwingeOrtFuerTaste(k.F5));
  QuestZustand.Ortscode = 6;
  EXPECT_FALSE(OrtswechselPerTaste());
}

TEST(Tastenkuerzel, WaitingKeyIsLeftInTheBuffer) {
  host::reset();
  EXPECT_EQ(WartendeTaste(), 0);
  // A key word at the head of the BIOS buffer.
  host::poke16(0x41A, 0x1E);
  host::poke16(0x41C, 0x20);
  host::poke16(0x41E, 0x3062);  // "b"
  EXPECT_EQ(WartendeTaste(), 0x3062);
  EXPECT_EQ(WartendeTaste(), 0x3062);
  host::poke16(0x41C, 0x1E);
  EXPECT_EQ(WartendeTaste(), 0);
}

// The memory report on the drawing surface with the mouse played by a
// script: the right button that closes it is up again when it returns, so
// that the screen under it does not take it for its own click.
class Speicherstatus : public Skriptflaeche {};

TEST_F(Speicherstatus, TheReportReturnsOnceItsClosingClickIsUp) {
  Mausskript = {{2, 320, 240, 0}, {4, 320, 240, 2}, {5, 320, 240, 0}};
  ZeigeSpeicherstatus();
  EXPECT_EQ(Mauszustand.knoepfe, 0);
  EXPECT_GE(Mausabfragen, 7);
}

}  // namespace
