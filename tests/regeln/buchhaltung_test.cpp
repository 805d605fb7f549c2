#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "attrappen.h"
#include "regeln/buchhaltung.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "regelwelt.h"
#include "oberflaeche/ortstabelle.h"

namespace {


class Buchhaltung : public Regeltest {};

TEST_F(Buchhaltung, NoticesAreKeptOnceAndACollapseTakesAGoodsLostSlot) {
  MerkeNachricht(0, London, 13);
  MerkeNachricht(0, London, 12);
  MerkeNachricht(0, London, 13);
  // The 11 overwrites the 12 in slot 1 instead of taking slot 2, and its repetition is ignored
  // like the second 13. Slot 2 therefore stays at -1, the mark of a free slot.
  MerkeNachricht(0, London, 11);
  MerkeNachricht(0, London, 11);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][0], 13);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][1], 11);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][2], -1);
}

TEST_F(Buchhaltung, TheHundredAndFirstNoticeIsDropped) {
  // Values from 1000 up fill every slot without equalling 14, so the new notice finds neither a
  // free slot nor a duplicate.
  for (int i = 0; i < NachrichtenJeStadt; ++i) {
    Spieler[1].Nachrichten[3][i] = 1000 + i;
  }
  MerkeNachricht(1, 3, 14);
  for (int i = 0; i < NachrichtenJeStadt; ++i) {
    EXPECT_NE(+Spieler[1].Nachrichten[3][i], 14);
  }
}

TEST_F(Buchhaltung, NoticesAreShownInTheCabinAndCleared) {
  std::strcpy(Nachricht[13 - ErsteNachricht], "Vertrag <STADTNAME>");
  // Slots 4 and 7 lie behind free ones, so the display has to go through the whole list and not
  // stop at the first -1.
  Spieler[0].Nachrichten[London][4] = 13;
  Spieler[0].Nachrichten[London][7] = 99;  // no such notice: dropped unseen
  ZeigeNachrichten(0, London);
  // The order matters: the cabin is loaded first with picture 22 and town 2, then the placeholders
  // are replaced, then the message appears.
  const std::vector<std::string> soll = {"Kajuete: 22 2", "Platzhalter: Vertrag <STADTNAME>",
                                         "Meldung: Vertrag <STADTNAME>"};
  EXPECT_EQ(attrappe::Protokoll, soll);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][4], -1);
  EXPECT_EQ(+Spieler[0].Nachrichten[London][7], -1);
}

TEST_F(Buchhaltung, ChronicleLineGoesFirstIntoEveryTown) {
  for (int i = 0; i < 7; ++i) {
    SpielDatum.Datumszahl = i;
    FuegeChronikHinzu(("Zeile " + std::to_string(i)).c_str(), i, 4);
  }
  for (const StadtSatz& stadt : Stadt) {
    EXPECT_STREQ(stadt.Chronik[0].Text, "Zeile 6");
    EXPECT_STREQ(stadt.Chronik[5].Text, "Zeile 1");
    EXPECT_EQ(+stadt.Chronik[0].Art, 6);
    EXPECT_EQ(+stadt.Chronik[0].Ort, 4);
    EXPECT_EQ(+stadt.Chronik[0].Tag, +SpielDatum.Tag);
  }
  // A text of 300 characters is cut to 199 before the terminator.
  const std::string lang(300, 'x');
  FuegeChronikHinzu(lang.c_str(), 1, 1);
  EXPECT_EQ(std::strlen(Stadt[12].Chronik[0].Text), 199u);
}

TEST_F(Buchhaltung, KnownPirateGoesToPrisonAndIsForgottenInTheLand) {
  for (int t : {3, 4, 7}) {
    Stadt[t].Land = 3;
    Stadt[t].Bekanntheit[1] = 120;
  }
  Stadt[3].Bekanntheit[1] = 150;
  Stadt[5].Bekanntheit[1] = 130;
  // The prison value is half the notoriety in the town itself: 120 gives 60 here, and 130 gives 65
  // for town 5 below. The 150 in town 3 does not raise it, although that town is in the same land
  // and is cleared with it.
  PruefeFeindschaft(1, 4);
  EXPECT_EQ(+Spieler[1].Kerker[4], 60);
  EXPECT_EQ(+Stadt[3].Bekanntheit[1], 0);
  EXPECT_EQ(+Stadt[7].Bekanntheit[1], 0);
  EXPECT_EQ(+Stadt[5].Bekanntheit[1], 130);
  const std::string zeile = std::to_string(SpielDatum.Tag) + ". " + Monatsname[SpielDatum.Monat] + " " +
                            Stadt[4].Name + " : " + WG(77);
  EXPECT_EQ(Stadt[0].Chronik[0].Text, zeile);
  EXPECT_EQ(+Stadt[0].Chronik[0].Art, 12);
  PruefeFeindschaft(1, 5);
  EXPECT_EQ(+Spieler[1].Kerker[5], 65);
}

TEST_F(Buchhaltung, ConfiscationTakesWhatThePlayerHoldsInTheLand) {
  // Land 4: La Rochelle (5) and Bayonne (6).
  Stadt[5].Bekanntheit[0] = 40;
  Stadt[6].Bekanntheit[0] = 180;
  Stadt[3].Bekanntheit[0] = 250;
  const int n = GibLagerhaus(0, 5, 1, 50000);
  Spieler[0].Lagerbestand[5][3] = 1590;
  Schiffsbauplatz[6][2] = {10, 10, 0, 2, 5000, 60000, {}};
  GibSchiff(0, 2, 3);
  SchiffsDaten& schiff = Spieler[0].Schiffe[2];
  // The ship is put into the dock by hand: it gets the docked state and leaves the active count,
  // and its tonnage comes off both capacities, because a docked ship does not count in the fleet.
  schiff.Verw = 3;
  --Spieler[0].AktiveSchiffe;
  Spieler[0].Gkap -= schiff.Tonnage;
  Spieler[0].GRaum -= schiff.Tonnage;
  Werftdock[5][1].Besitzer = 0;
  Werftdock[5][1].Schiff = 2;
  Werftdock[5][1].Belegung = 3;
  BeschlagnahmeBesitz(4, 0);
  // Notoriety in the land rises by 70 up to a ceiling of 200: 40 becomes 110, and 180 stops at
  // 200. Town 3 lies outside land 4, yet its 250 is brought down to the ceiling as well.
  EXPECT_EQ(+Stadt[5].Bekanntheit[0], 110);
  EXPECT_EQ(+Stadt[5].AnsehenStadt[0], -100);
  EXPECT_EQ(+Stadt[6].Bekanntheit[0], 200);
  EXPECT_EQ(+Stadt[3].Bekanntheit[0], 200);
  EXPECT_EQ(+Lagerhaus[n].Besitzer, Niemand);
  // The usable room must follow the condition the warehouse has afterwards, so it is worked out
  // from the record; a capacity of 50000 at condition 80 would give 40000.
  EXPECT_EQ(+Lagerhaus[n].Nutzraum, Lagerhaus[n].Kapazitaet * Lagerhaus[n].Zustand / 100);
  EXPECT_GE(+Lagerhaus[n].Zustand, 40);
  EXPECT_EQ(+Spieler[0].GesLagerkapazitaet[5], 0);
  EXPECT_EQ(+Spieler[0].Lagerbestand[5][3], 0);
  EXPECT_EQ(+Schiffsbauplatz[6][2].Typ, KeinSchiff);
  EXPECT_EQ(+Schiffsbauplatz[6][2].Besitzer, Niemand);
  EXPECT_EQ(+schiff.Typ, KeinSchiff);
  EXPECT_EQ(+Werftdock[5][1].Belegung, KeinSchiff);
  EXPECT_EQ(+Werftdock[5][1].Besitzer, Niemand);
}

TEST_F(Buchhaltung, WornShipsMaySinkAndTheLastSendsTheFleetToLondon) {
  GibSchiff(2, 0, 1);
  GibSchiff(2, 1, 0);
  // Ship 0 sits just on the safe side of the limit and ship 1 just below it: 20 survives, 19 may
  // sink. The RZ of 1 does not endanger ship 0.
  Spieler[2].Schiffe[0].SZ = 20;
  Spieler[2].Schiffe[0].RZ = 1;
  Spieler[2].Schiffe[1].SZ = 19;
  Spieler[2].Ziel = 7;
  // Tries seeds until the first draw from 100 is below 70, the outcome the sinking needs; nothing
  // may draw between this loop and the rule.
  for (unsigned saat = 1;; ++saat) {
    if (Ziehungen(saat, {100})[0] < 70) {
      break;
    }
  }
  SinkeMaroedeSchiffe(2);
  EXPECT_EQ(+Spieler[2].Schiffe[1].Typ, KeinSchiff);
  EXPECT_STREQ(Spieler[2].Schiffe[1].Name, " ");
  EXPECT_EQ(+Spieler[2].Schiffe[0].Typ, 1);
  EXPECT_EQ(+Spieler[2].AktiveSchiffe, 1);
  EXPECT_EQ(+Spieler[2].Gkap, 50000);
  EXPECT_EQ(+Spieler[2].Schiffe[0].Matrosen, 28);
  EXPECT_EQ(attrappe::Protokoll.back(), std::string("Meldung: ") + WG(329));
  EXPECT_EQ(+Spieler[2].Ziel, 7);
  // Now the last ship falls below the limit too. Only its loss changes the target, from 7 to 2,
  // which is London.
  Spieler[2].Schiffe[0].SZ = 5;
  for (unsigned saat = 1;; ++saat) {
    if (Ziehungen(saat, {100})[0] < 70) {
      break;
    }
  }
  SinkeMaroedeSchiffe(2);
  EXPECT_EQ(+Spieler[2].AktiveSchiffe, 0);
  EXPECT_EQ(+Spieler[2].Gkap, 0);
  EXPECT_EQ(+Spieler[2].Ziel, 2);
}

TEST_F(Buchhaltung, NextPlayerInPortAndTheRichestWinner) {
  // Travel, waiting time in London and prison in London each rule out one of the first three
  // players, which leaves player 3.
  Spieler[0].Reisetage = 3;
  Spieler[1].Reedezeit[London] = 2;
  Spieler[2].Kerker[London] = 1;
  EXPECT_EQ(NaechsterSpieler(), 3);
  Spieler[3].Spielerart = 1;
  EXPECT_EQ(NaechsterSpieler(), -1);
  Spielziel.Zieltyp = 3;
  Spielziel.Zielbetrag = 5000;
  Spieler[0].Geld = 7000;
  Spieler[1].Geld = 9000;
  Spieler[2].Geld = 9000;
  Spieler[3].Geld = 20000;  // out of the game
  // Players 1 and 2 tie at 9000 and the lower index wins. With Zieltyp 2 the same money makes
  // nobody the winner.
  EXPECT_EQ(ErmittleSieger(), 1);
  Spielziel.Zieltyp = 2;
  EXPECT_EQ(ErmittleSieger(), Niemand);
}

TEST_F(Buchhaltung, TownStandingRisesTowardsTheLandsOnly) {
  Spieler[0].Landespunkte[6] = 300;
  Stadt[9].AnsehenStadt[0] = 100;
  Stadt[9].AnsehenStadt[1] = 100;
  Stadt[10].AnsehenStadt[0] = 400;
  GleicheStadtansehenAn();
  // The rise is random and may be 0, so only its range is checked. Player 1 has no standing with
  // the land and stays put, and town 10 is not pulled down from 400 to the land's 300.
  EXPECT_GE(+Stadt[9].AnsehenStadt[0], 100);
  EXPECT_LE(+Stadt[9].AnsehenStadt[0], 110);
  EXPECT_EQ(+Stadt[9].AnsehenStadt[1], 100);
  EXPECT_EQ(+Stadt[10].AnsehenStadt[0], 400);
}

TEST_F(Buchhaltung, RuinedPlayerLeavesTheGameWithNothing) {
  GibSchiff(1, 0, 2);
  const int n = GibLagerhaus(1, London, 2, 100000);
  SpielerSatz& s = Spieler[1];
  s.Geld = 5000;
  s.Titel = 2;
  s.Ziel = 6;
  s.Landespunkte[3] = 40;
  s.Lagerbestand[London][1] = 176;
  s.Kerker[4] = 3;
  SetzeSpielerZurueck(1);
  EXPECT_EQ(+s.Spielerart, 1);
  EXPECT_EQ(+s.Geld, 0);
  EXPECT_EQ(+s.Titel, 0);
  EXPECT_EQ(+s.AktiveSchiffe, 0);
  EXPECT_EQ(+s.Schiffe[0].Typ, KeinSchiff);
  // A cleared ship slot does not hold zeros throughout: its condition goes back to 100 and its
  // berth to 2.
  EXPECT_EQ(+s.Schiffe[0].SZ, 100);
  EXPECT_EQ(+s.Schiffe[0].Liegeort, 2);
  // Both fields are expected to hold the 6 that was set as Ziel.
  EXPECT_EQ(+s.Ort, 6);
  EXPECT_EQ(+s.Reserve2283, 6);
  EXPECT_EQ(+s.Landespunkte[3], 0);
  EXPECT_EQ(+s.Lagerbestand[London][1], 0);
  EXPECT_EQ(+s.Kerker[4], 0);
  EXPECT_EQ(+s.Gkap, 0);
  EXPECT_EQ(+Lagerhaus[n].Besitzer, Niemand);
  EXPECT_EQ(+Lagerhaus[n].Sperre, 1);
  EXPECT_EQ(+Lagerhaus[n].Nutzraum, Lagerhaus[n].Kapazitaet * Lagerhaus[n].Zustand / 100);
}

TEST_F(Buchhaltung, FunctionKeysShortenACruiseBackToItsTown) {
  Spieler[1].Zustand = 2;
  Spieler[1].Reisetage = 9;
  Spieler[1].Ort = Spieler[1].Ziel = 4;
  Spieler[2].Zustand = 2;
  Spieler[2].Reisetage = 9;
  Spieler[2].Ziel = 5;
  // Code 60 stands for player 1 and 61 for player 2. Player 1's place and target are both 4, so
  // his 9 days drop to 2; player 2 is bound for another town and keeps his 9.
  attrappe::Tasten = {60};
  PruefeSpielertaste();
  EXPECT_EQ(+Spieler[1].Reisetage, 2);
  attrappe::Tasten = {61};
  PruefeSpielertaste();
  EXPECT_EQ(+Spieler[2].Reisetage, 9);
}

TEST_F(Buchhaltung, PirateNestHutIsGivenAndSetsTheRoom) {
  // The first hut is taken, so the search has to go on to the second, whose Nutzraum becomes both
  // the total and the free room.
  Lagerhaus[ErstesLagerhaus(12)].Besitzer = 0;
  Lagerhaus[ErstesLagerhaus(12) + 1].Nutzraum = 20000;
  VergibFreiesLagerhaus(3);
  EXPECT_EQ(Lagerhaus[ErstesLagerhaus(12) + 1].Besitzer, 3);
  EXPECT_EQ(+Spieler[3].GesLagerkapazitaet[12], 20000);
  EXPECT_EQ(+Spieler[3].FreieGesLagerkapazitaet[12], 20000);
}

// Two merchants own the nest's stores; the second drops out and the first,
// with goods in his own store there, is given the freed hut: he keeps his
// room and the hut's, and the turn's autosave loads.
class Piratenhuette : public Buchhaltung {};

TEST_F(Piratenhuette, TheHutIsAddedToTheRoomOwnedInTheNestAndTheSaveLoads) {
  int32_t ges = 0, frei = 0;
  int hut = 0;
  EXPECT_EQ(NachLaden([&] {
              GibLagerhaus(0, Piratennest, 0, 20000);
              hut = GibLagerhaus(1, Piratennest, 1, 20000);
              Spieler[0].Lagerbestand[Piratennest][3] = 5000;
              // Goods written straight into the table do not use up room by themselves, so the
              // free room is lowered to match them.
              Spieler[0].FreieGesLagerkapazitaet[Piratennest] -= 5000;
              SetzeSpielerZurueck(1);
              VergibFreiesLagerhaus(0);
              ges = Spieler[0].GesLagerkapazitaet[Piratennest];
              frei = Spieler[0].FreieGesLagerkapazitaet[Piratennest];
            }),
            "");
  EXPECT_EQ(Lagerhaus[hut].Besitzer, 0);
  // The hut's room is read back because SetzeSpielerZurueck derives it anew from capacity and
  // condition. If it is still 20000, the total is 40000 and the free room 35000.
  EXPECT_EQ(ges, 20000 + Lagerhaus[hut].Nutzraum);
  EXPECT_EQ(frei, ges - 5000);
}

TEST_F(Buchhaltung, NotorietyFadesWeeklyAndSpecialStatesEnd) {
  Stadt[1].Bekanntheit[2] = 3;
  VerringereBekanntheit();
  EXPECT_EQ(+Stadt[1].Bekanntheit[2], 2);
  EXPECT_EQ(+Stadt[1].Bekanntheit[0], 0);
  Spieler[0].Zustand = 7;
  Spieler[1].Zustand = 2;
  // State 7 is ended, while state 2, the cruise of the function key test, is left alone.
  BeendeSonderzustand(0);
  BeendeSonderzustand(1);
  EXPECT_EQ(+Spieler[0].Zustand, 0);
  EXPECT_EQ(+Spieler[1].Zustand, 2);
}

// The monthly adjustment needs standing with the town's land above 0.
class Ansehensangleich : public Buchhaltung {};

TEST_F(Ansehensangleich, OnlyAPositiveStandingWithTheLandRaisesTheTown) {
  // A first draw of 0 would leave the town unchanged even where a rise is allowed, so such seeds
  // are passed over.
  const unsigned saat = SucheSaat([] { return Zufall(10) > 0; });
  struct Fall {
    int32_t land;
    bool steigt;
  };
  for (const Fall f : {Fall{0, false}, Fall{1, true}}) {
    Spieler[0].Landespunkte[Stadt[9].Land] = f.land;
    for (StadtSatz& stadt : Stadt) stadt.AnsehenStadt[0] = 1000;  // the other towns draw nothing
    // At -5 the town lies below the land's standing in both cases, so a mere comparison of the two
    // would raise it for 0 as well.
    Stadt[9].AnsehenStadt[0] = -5;
    // Seeding again gives both cases the same draw, so only the land's standing can make the
    // difference.
    SaeGenerator(saat);
    GleicheStadtansehenAn();
    EXPECT_EQ(Stadt[9].AnsehenStadt[0] > -5, f.steigt) << f.land;
  }
}

}  // namespace
