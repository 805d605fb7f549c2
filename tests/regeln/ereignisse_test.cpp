/*
 * Checks the daily town events by finding a seed whose draws lead to the wanted event, running
 * Stadtereignisse on a prepared world and comparing stocks, durations, chronicle and notices. The
 * conditions given to SucheSaat repeat the rule's draws in the same order and with the same
 * ranges, so a draw added, dropped or moved in the rule calls for the same change here.
 * Stadtereignisse has to follow the search with no draw in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "attrappen.h"
#include "regeln/ereignisse.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regelwelt.h"

namespace {

class Ereignisse : public Regeltest {
 protected:
  // A day on which none of the one-day disasters comes (d is neither 5 nor
  // 10) and nothing else draws.
  void RuhigerTag() {
    SucheSaat([] {
      const int32_t d = Zufall(60);
      return d != 5 && d != 10;
    });
  }
  // Builds the expected chronicle line from the current date, the name of a town or land and the
  // numbered text, so the date must still be that of the event.
  std::string Zeile(const char* name, int wg) {
    return std::to_string(SpielDatum.Tag) + ". " + Monatsname[SpielDatum.Monat] + " " +
           std::to_string(SpielDatum.Jahr) + " " + name + ": " + WG(wg);
  }
};

TEST_F(Ereignisse, LandEventCutsStocksWeeklyAndAnnouncesItsEndAtOne) {
  SpielDatum.Wochentag = 6;
  StadtSatz& a = Stadt[3];
  StadtSatz& b = Stadt[4];
  a.Ereignisdauer[6] = 8;
  b.Ereignisdauer[6] = 5;
  a.Bestand[7] = 1000;
  a.Bestand[0] = 1000;
  RuhigerTag();
  Stadtereignisse();
  // The weekly step takes 7 off: 8 becomes 1, the value at which the end is announced, while 5
  // becomes -2 and passes it silently. That is why only one chronicle entry is expected.
  EXPECT_EQ(+a.Ereignisdauer[6], 1);
  EXPECT_EQ(+b.Ereignisdauer[6], -2);
  EXPECT_EQ(+a.Bestand[7], 700);
  EXPECT_EQ(+a.Bestand[0], 800);
  EXPECT_EQ(Stadt[0].Chronik[0].Text, Zeile(Landname[a.Land], 46));
  EXPECT_EQ(+Stadt[0].Chronik[0].Ort, 3);
  EXPECT_EQ(Stadt[0].Chronik[1].Text[0], 0);
}

TEST_F(Ereignisse, WeeklyDamageOnlyOnWeekday6) {
  Stadt[5].Ereignisdauer[8] = 5;
  Stadt[5].Bestand[4] = 1000;
  SpielDatum.Wochentag = 5;
  RuhigerTag();
  Stadtereignisse();
  EXPECT_EQ(+Stadt[5].Bestand[4], 1000);
  SpielDatum.Wochentag = 6;
  // The previous call has used up draws, so a quiet day must be sought again.
  RuhigerTag();
  Stadtereignisse();
  EXPECT_EQ(+Stadt[5].Bestand[4], 700);
  // This duration ends at 0, unlike entry 6 above, which runs on to 5 - 7 = -2.
  EXPECT_EQ(+Stadt[5].Ereignisdauer[8], 0);
}

TEST_F(Ereignisse, LandEventStartsInDecemberButNeverInAlgierOrTheNest) {
  SpielDatum.Monat = 11;
  int32_t land = 0;
  // The draw from 11 has no influence on this event but must still be taken, or the later draws
  // would shift by one.
  SucheSaat([&] {
    const int32_t d = Zufall(60);
    Zufall(11);
    if (d != 5 || Zufall(100) >= 65) {
      return false;
    }
    land = Zufall(10);
    return land >= 1 && land <= 6;
  });
  for (int t = 0; t < AnzahlStaedte; ++t) {
    // Even towns get the drawn land and odd towns the next one, with 6 wrapping round to 1, so the
    // two groups never share a land.
    Stadt[t].Land = t % 2 == 0 ? land : (land % 6) + 1;
  }
  const unsigned saat = SucheSaat([&] {
    const int32_t d = Zufall(60);
    Zufall(11);
    return d == 5 && Zufall(100) < 65 && Zufall(10) == land;
  });
  SaeGenerator(saat);
  Stadtereignisse();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    // Town 12 is even and thus in the drawn land, yet it must stay untouched; the limit of 10
    // covers that.
    const bool getroffen = t <= 10 && t % 2 == 0;
    EXPECT_EQ(+Stadt[t].Ereignisdauer[6] >= 45, getroffen) << t;
    EXPECT_LE(+Stadt[t].Ereignisdauer[6], 120);
  }
  EXPECT_EQ(+Stadt[0].Chronik[0].Ort, 10);
}

TEST_F(Ereignisse, SummerEventStartsInTheDrawnTown) {
  SpielDatum.Monat = 6;
  SpielDatum.Datumszahl = 400;
  int32_t stadt = 0;
  SucheSaat([&] {
    const int32_t d = Zufall(60);
    stadt = Zufall(11);
    return d != 5 && d != 10 && Zufall(100) < 40 && Zufall(100) < 10;
  });
  Stadtereignisse();
  // Entry 1 keeps the day the event began, from which the follow-up below measures its window;
  // entry 7 holds the days it lasts.
  EXPECT_EQ(+Stadt[stadt].Ereignisdauer[1], 400);
  EXPECT_GE(+Stadt[stadt].Ereignisdauer[7], 60);
  EXPECT_LE(+Stadt[stadt].Ereignisdauer[7], 80);
  EXPECT_EQ(Stadt[3].Chronik[0].Text, Zeile(Stadt[stadt].Name, 48));
  EXPECT_EQ(+Stadt[3].Chronik[0].Art, 6);
}

TEST_F(Ereignisse, FirstFollowUpComesOnlyInItsWindowAfterTheSummerEvent) {
  SpielDatum.Datumszahl = 1000;
  // Town 4's event began 215 days ago and is inside the window; town 6's 200 days are too few, so
  // its start date must survive.
  Stadt[4].Ereignisdauer[1] = 1000 - 215;
  Stadt[6].Ereignisdauer[1] = 1000 - 200;  // too early
  SucheSaat([] {
    const int32_t d = Zufall(60);
    Zufall(11);
    // Town 4 draws twice; town 6 draws once and fails on the window.
    return d != 5 && d != 10 && Zufall(100) < 50 && Zufall(100) < 10 && Zufall(100) >= 0;
  });
  Stadtereignisse();
  EXPECT_EQ(+Stadt[4].Ereignisdauer[3], 1000);
  EXPECT_EQ(+Stadt[4].Ereignisdauer[1], 0);
  EXPECT_EQ(+Stadt[4].Ereignisdauer[9], 30);
  EXPECT_EQ(+Stadt[6].Ereignisdauer[1], 800);
  EXPECT_EQ(+Stadt[6].Ereignisdauer[3], 0);
}

TEST_F(Ereignisse, ThirdFollowUpShrinksTownAndWorkersAndEndsWithNews) {
  SpielDatum.Wochentag = 6;
  StadtSatz& s = Stadt[7];
  s.Werftpause = 51;
  s.Einwohner = 30000;
  s.Bestand[9] = 1000;
  Manufaktur[14].Besitzer = 1;
  Manufaktur[14].Knechte = 23;
  Manufaktur[15].Knechte = 23;  // free: not affected
  RuhigerTag();
  Stadtereignisse();
  // The pause falls by 7 to 44, the town loses a tenth of its people, and stock 9 keeps only a
  // tenth. The workers also lose a tenth, rounded down: 23 * 90 / 100 = 20.
  EXPECT_EQ(+s.Werftpause, 44);
  EXPECT_EQ(+s.Einwohner, 27000);
  EXPECT_EQ(+s.Bestand[9], 100);
  EXPECT_EQ(+Manufaktur[14].Knechte, 20);
  EXPECT_EQ(+Manufaktur[15].Knechte, 23);
  // With this flag set the pause drops from 44 straight to 0 and the news appears, instead of
  // another 7 being taken off.
  QuestZustand.Fortsetzen = 1;
  RuhigerTag();
  Stadtereignisse();
  EXPECT_EQ(+s.Werftpause, 0);
  EXPECT_EQ(Stadt[0].Chronik[0].Text, Zeile(s.Name, 52));
}

class Sturm : public Ereignisse {
 protected:
  void SetUp() override {
    Ereignisse::SetUp();
    GibSchiff(1, 0, 1);
    GibSchiff(1, 1, 0);
    SpielerSatz& s = Spieler[1];
    s.Reisetage = 5;
    s.Ziel = 4;
    s.Ladung[3] = 10 * 159;
    s.Ladung[4] = 2 * 159;
    s.Schiffe[1].SZ = 3;
  }
  // Finds a day without a disaster on which both storm draws succeed and the strength is the one
  // asked for. A strength draw of 0 counts as 1, so strengths run from 1 to 89.
  unsigned SturmDerStaerke(int32_t staerke) {
    return SucheSaat([&] {
      const int32_t d = Zufall(60);
      Zufall(11);
      if (d == 5 || d == 10 || Zufall(100) >= 5 || Zufall(100) >= 15) {
        return false;
      }
      const int32_t s = Zufall(90);
      return (s == 0 ? 1 : s) == staerke;
    });
  }
};

TEST_F(Sturm, StrengthAbove40ThrowsAThirdOfTheLightGoodsOverboard) {
  SturmDerStaerke(41);
  // The cargo was set without adjusting the free capacity, so the test compares with the value
  // before the storm and not with a fixed number.
  const int32_t fkap = Spieler[1].FKap;
  Stadtereignisse();
  const SpielerSatz& s = Spieler[1];
  // Whole units go overboard: 10 * 30 / 100 = 3, which leaves 7 and frees 3 * 159 kg.
  EXPECT_EQ(+s.Ladung[3], 7 * 159);
  EXPECT_EQ(+s.Ladung[4], 2 * 159);  // 2 x 30 / 100 is no unit
  EXPECT_EQ(+s.FKap, fkap + 3 * 159);
  // The losses of 8 and 4 percent match 41 / 5 and 41 / 10 in whole numbers. Ship 1 goes from 3 to
  // 3 * 92 / 100 = 2.
  EXPECT_EQ(+s.Schiffe[0].SZ, 100 * (100 - 8) / 100);
  EXPECT_EQ(+s.Schiffe[0].RZ, 100 * (100 - 4) / 100);
  EXPECT_EQ(+s.Schiffe[1].SZ, 2);
  EXPECT_EQ(attrappe::Protokoll.back(), "Sturm: 1 41");
}

TEST_F(Sturm, StrengthOf40KeepsTheCargo) {
  SturmDerStaerke(40);
  Stadtereignisse();
  EXPECT_EQ(+Spieler[1].Ladung[3], 10 * 159);
  EXPECT_EQ(attrappe::Protokoll.back(), "Sturm: 1 40");
}

TEST_F(Sturm, NoStormInPortOrForAPlayerOutOfTheGame) {
  Spieler[1].Reisetage = 1;
  // The copy gives player 2 the same ships and cargo; with 9 days left to travel, only Spielerart
  // 1 keeps the storm away from him.
  Spieler[2] = Spieler[1];
  Spieler[2].Reisetage = 9;
  Spieler[2].Spielerart = 1;
  SturmDerStaerke(30);
  Stadtereignisse();
  EXPECT_FALSE(attrappe::Enthaelt("Sturm"));
}

// Tests both sides of each limit; the step from 40 to 41 is also where cargo begins to go
// overboard.
TEST(Sturmnachricht, EveryStrengthHasItsMessage) {
  EXPECT_EQ(SturmNachricht(1), 25);
  EXPECT_EQ(SturmNachricht(24), 25);
  EXPECT_EQ(SturmNachricht(25), 26);
  EXPECT_EQ(SturmNachricht(40), 26);
  EXPECT_EQ(SturmNachricht(41), 27);
  EXPECT_EQ(SturmNachricht(60), 27);
  EXPECT_EQ(SturmNachricht(61), 28);
  EXPECT_EQ(SturmNachricht(90), 28);
}

TEST_F(Ereignisse, DisasterCutsTheTownAndDamagesThePlayersWarehouses) {
  int32_t stadt = 0;
  SucheSaat([&] {
    // The first result is kept in a variable so that the town is drawn before anything is judged,
    // as the rule's order of draws requires.
    const bool fuenf = Zufall(60) == 5;
    stadt = Zufall(11);
    return fuenf && Zufall(100) < 10;
  });
  StadtSatz& s = Stadt[stadt];
  s.Bestand[7] = 5000;
  s.Bestand[1] = 1001;
  const int n = GibLagerhaus(2, stadt, 0, 10000);
  Lagerhaus[n].Zustand = 50;
  const int andere = GibLagerhaus(7, stadt, 1, 10000);
  const int32_t einwohner = s.Einwohner;
  Stadtereignisse();
  EXPECT_EQ(+s.Bestand[7], 0);
  // Stock 1 keeps three quarters, rounded down: 1001 * 75 / 100 = 750, while stock 7 is lost
  // altogether.
  EXPECT_EQ(+s.Bestand[1], 750);
  EXPECT_LE(+s.Einwohner, einwohner);
  EXPECT_GE(+s.Einwohner, einwohner - einwohner / 100);
  EXPECT_EQ(+Lagerhaus[n].Zustand, 34);
  EXPECT_EQ(+Lagerhaus[n].Nutzraum, 10000);  // follows at the monthly aging
  // The warehouse of seat 7 stands in the same town but is spared.
  EXPECT_EQ(+Lagerhaus[andere].Zustand, 100);
  EXPECT_EQ(+Spieler[2].Nachrichten[stadt][0], 35);
  EXPECT_EQ(Stadt[0].Chronik[0].Text, Zeile(s.Name, 53));
}

TEST_F(Ereignisse, DestroyedGoodsFreeTheirRoomAndLeaveANotice) {
  int32_t stadt = 0;
  SucheSaat([&] {
    const bool zehn = Zufall(60) == 10;
    stadt = Zufall(11);
    return zehn && Zufall(100) < 35;
  });
  GibLagerhaus(0, stadt, 0, 10000);
  Spieler[0].Lagerbestand[stadt][4] = 318;
  Spieler[0].Lagerbestand[stadt][5] = 143;
  // Makes the free room agree with the goods: 318 + 143 = 461 leaves 9539. Losing good 4 gives 318
  // back, which makes 9857, or 10000 - 143.
  Spieler[0].FreieGesLagerkapazitaet[stadt] -= 461;
  Spieler[1].Lagerbestand[stadt][4] = 318;  // no warehouse there
  Stadtereignisse();
  EXPECT_EQ(+Spieler[0].Lagerbestand[stadt][4], 0);
  EXPECT_EQ(+Spieler[0].Lagerbestand[stadt][5], 143);
  EXPECT_EQ(+Spieler[0].FreieGesLagerkapazitaet[stadt], 10000 - 143);
  EXPECT_EQ(+Spieler[0].Nachrichten[stadt][0], 36);
  // Without a warehouse in the town, player 1 neither loses goods nor gets a notice.
  EXPECT_EQ(+Spieler[1].Lagerbestand[stadt][4], 318);
  EXPECT_EQ(+Spieler[1].Nachrichten[stadt][0], -1);
}

}  // namespace
