/*
 * Checks how a new game is built: the fixed tables, towns, warehouses and players, then the run of
 * 121 days before play begins. The fixture writes a small data set into a temporary directory and
 * makes it the host's root, so the start routines read their files from there. Welt takes the
 * first steps in the order the later ones need; a test then adds players or calls
 * RichteNeuesSpielEin. The long runs at the end play the world day by day, stop at the first
 * broken invariant and compare checksums between seeds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "attrappen.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "regeln/neuesspiel.h"
#include "regeln/schiffe.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "regelwelt.h"
#include "tools/weltlauf/weltlauf.h"

namespace {

// The small data set of the world run in a directory of its own as the
// host's root.
class NeuesSpiel : public Regeltest {
 protected:
  // Test names and a random number go into the directory's name, so runs at the same time do not
  // write into each other's data. The base class fills in a rule test's world; the tables are
  // cleared once more at the end, so that what a test finds there was put there by the start
  // routines.
  void SetUp() override {
    Regeltest::SetUp();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    wurzel = std::filesystem::temp_directory_path() /
             (std::string("tarq-regeln-") + info->test_suite_name() + "-" + info->name() + "-" +
              std::to_string(std::random_device{}()));
    SchreibeKleineDaten(wurzel);
    host::set_root(wurzel.string());
    LeereWelttabellen();
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure instead of throwing, so a directory that
    // cannot be deleted does not fail the test.
    std::error_code fehler;
    std::filesystem::remove_all(wurzel, fehler);
  }
  // Static tables come first, then the towns one by one, then the goods of the year; players are
  // left to the test.
  void Welt() {
    InitSpieldaten();
    for (int t = 0; t < AnzahlStaedte; ++t) {
      InitStadt(t);
    }
    LiesWarenjahr();
  }
  std::filesystem::path wurzel;
};

TEST_F(NeuesSpiel, StaticTablesAndTheStartDate) {
  // A trigger's number doubles as its state, so a new game has to write the numbers back, or a
  // trigger that fired would stay dead.
  Questtabelle[5].Nummer = -1;  // a trigger of the last game that fired
  InitSpieldaten();
  EXPECT_EQ(+Questtabelle[5].Nummer, 5);
  EXPECT_EQ(+SpielDatum.Jahr, 1558);
  EXPECT_EQ(+SpielDatum.Monat, 1);
  EXPECT_EQ(+SpielDatum.Tag, 15);
  EXPECT_EQ(+SpielDatum.Wochentag, 3);
  EXPECT_EQ(+SpielDatum.Datumszahl, 0);
  EXPECT_EQ(Festwert3, 1);
  EXPECT_EQ(+Datumsliste[6].Jahr, 1550);
  EXPECT_EQ(+Datumsliste[6].Wert1, 2);
  EXPECT_EQ(+Datumsliste[6].Wert2, 13);
  EXPECT_EQ(+QuestZustand.Questnummer, -1);
  EXPECT_EQ(+QuestZustand.Schlachtschalter, 1);
  EXPECT_EQ(+Ware[7].Gewicht, 2420);
  // One entry per town; both manufactories of a town, m and m + 1 for even m, share it, and their
  // productivity is looked up from it.
  const int konfession[12] = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3};
  for (int m = 0; m < AnzahlManufakturen; ++m) {
    const ManufakturSatz& mf = Manufaktur[m];
    EXPECT_EQ(+mf.Besitzer, Niemand);
    EXPECT_EQ(+mf.Stadt, m / 2);
    EXPECT_EQ(+mf.KonfessionMfm, konfession[m / 2]);
    EXPECT_EQ(+mf.Produktivitaet, Konfessionsleistung[konfession[m / 2]]);
    EXPECT_LE(+mf.Zunftart, 5);
    EXPECT_GE(+mf.AlterMfm, 25);
    EXPECT_LE(+mf.AlterMfm, 45);
    EXPECT_EQ(+mf.PreisMfm, 300);
    EXPECT_EQ(+mf.LohnKnechte, 3);
    EXPECT_STREQ(mf.NameMfm, Vorgabemeister);
  }
  EXPECT_EQ(+Stadt[8].Einwohner, 85000);
  EXPECT_EQ(+Stadt[3].Land, 6);
}

TEST_F(NeuesSpiel, HighestKindDrawStaysInsideTheManufactoryTables) {
  // Zufall includes its upper end, so a draw from 6 can give 6, while the kinds run from 0 to 5.
  // The seed makes the second draw, the first manufactory's kind, hit that end, and it must come
  // out as 5. SucheSaat leaves the generator seeded for the call below.
  SucheSaat([] {
    Zufall(20);
    return Zufall(6) == 6;
  });
  InitSpieldaten();
  EXPECT_EQ(+Manufaktur[0].Zunftart, 5);
  EXPECT_EQ(+Manufaktur[0].Lagerbedarf, 50);
}

TEST_F(NeuesSpiel, TownsAndTheWholeWarehouseTable) {
  Welt();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    const StadtSatz& s = Stadt[t];
    EXPECT_EQ(+s.AnsehenStadt[11], 1);
    EXPECT_EQ(+s.Versteigerungsfrist, -1);
    EXPECT_GE(+s.Wohlstand, 50);
    EXPECT_LE(+s.Wohlstand, 90);
    EXPECT_EQ(+s.Titelklasse, +StartTitelklasse[t]);
    EXPECT_EQ(+s.Schiffsverkauf[2].Typ, KeinSchiff);
    EXPECT_EQ(+Werftdock[t][1].Belegung, KeinSchiff);
    EXPECT_EQ(+Werftdock[t][1].Schiff, -1);
    EXPECT_EQ(+Schiffsbauplatz[t][4].Typ, KeinSchiff);
    // From good 15 on the market's stock comes in whole units, so the weight must divide it.
    for (int g = 15; g < AnzahlWaren; ++g) {
      EXPECT_EQ(+s.Bestand[g] % Ware[g].Gewicht, 0);
    }
    EXPECT_EQ(Lagerhaus[ErstesLagerhaus(t)].Sperre, 0);
  }
  for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
    const LagerhausSatz& l = Lagerhaus[n];
    EXPECT_EQ(+l.Nutzraum, l.Kapazitaet * l.Zustand / 100);
    // Warehouses lie in the table town by town, so those before town 12 are the ones for sale.
    // Town 12 follows with a hut for each of the first four players.
    if (n < ErstesLagerhaus(12)) {
      EXPECT_EQ(+l.Besitzer, Niemand);
      EXPECT_EQ(+l.Kapazitaet % 5000, 0);
      EXPECT_GE(+l.Kapazitaet, 30000);
      EXPECT_LE(+l.Kapazitaet, 300000);
    }
  }
  for (int p = 0; p < 4; ++p) {
    const LagerhausSatz& l = Lagerhaus[ErstesLagerhaus(12) + p];
    EXPECT_EQ(+l.Besitzer, p);
    EXPECT_EQ(+l.Nutzraum, 20000);
    EXPECT_EQ(+Spieler[p].GesLagerkapazitaet[12], 20000);
    EXPECT_EQ(+Spieler[p].FreieGesLagerkapazitaet[12], 20000);
  }
}

TEST_F(NeuesSpiel, PlayersHumansGetALondonWarehouseCargoAndTheirShip) {
  Welt();
  // The names are filled in before the players, whose ships are named from this table.
  for (int i = 0; i < 20; ++i) {
    std::snprintf(Schiffsnamen[i], sizeof Schiffsnamen[i], "Name %d", i);
  }
  Einstellungen.Startschiff[1] = 4;
  for (int r = 0; r < AnzahlSpieler; ++r) {
    InitSpieler(r, 2);
  }
  for (int r = 0; r < AnzahlSpieler; ++r) {
    const SpielerSatz& s = Spieler[r];
    // The 2 passed to InitSpieler is the number of human players: ranks 0 and 1 become kind 2, the
    // rest kind 1.
    EXPECT_EQ(+s.Spielerart, r < 2 ? 2 : 1);
    EXPECT_EQ(+s.Geld, 1000);
    EXPECT_EQ(+s.PolPunkte, 100);
    EXPECT_EQ(+s.Ort, 2);
    EXPECT_EQ(+s.Fahrtzaehler, -1);
    EXPECT_EQ(+s.Mannschaftsfrist, 75);
    EXPECT_EQ(+s.AktiveSchiffe, 1);
    const int typ = r == 1 ? 4 : 0;
    EXPECT_EQ(+s.Schiffe[0].Typ, typ);
    EXPECT_EQ(+s.Schiffe[0].Matrosen, +Schiffstyp[typ].Mindestmannschaft);
    EXPECT_EQ(+s.Gkap, +Schiffstyp[typ].Tonnage1558);
    EXPECT_EQ(+s.Schiffe[1].Typ, KeinSchiff);
    // The starting cargo goes to the first four players whether human or not, 20 units of 112 kg;
    // the London warehouse only to the two humans.
    EXPECT_EQ(+s.Ladung[10], r < 4 ? 20 * 112 : 0);
    EXPECT_EQ(+s.GesLagerkapazitaet[2], r < 2 ? 100000 : 0);
    EXPECT_EQ(s.Schiffe[0].Name[0] != 0, r <= 2);
  }
  EXPECT_EQ(Lagerhaus[ErstesLagerhaus(2)].Besitzer, 0);
  EXPECT_EQ(Lagerhaus[ErstesLagerhaus(2) + 1].Besitzer, 1);
  EXPECT_EQ(Lagerhaus[ErstesLagerhaus(2) + 1].Vorbesitzer, 1);
  EXPECT_EQ(ZaehleAktiveSpieler(), 2);
  EXPECT_EQ(PruefeSpielerZustand(), 1);
}

TEST_F(NeuesSpiel, NewGameRunsTheWorld121DaysAndTakesTheStartValues) {
  Welt();
  Einstellungen.Startkapital[1] = 25000;
  RichteNeuesSpielEin(2, true);
  // The day count keeps the 121 days of the run, even though the editor file sets the calendar to
  // another day.
  EXPECT_EQ(+SpielDatum.Datumszahl, Vorlauftage);
  // editor.txt: 1 June 1558, 20000 Pfund, standing 50 in London.
  EXPECT_EQ(+SpielDatum.Monat, 5);
  EXPECT_EQ(+SpielDatum.Tag, 1);
  // The editor's cash replaces the first player's; the second keeps the start capital from the
  // settings.
  EXPECT_EQ(+Spieler[0].Geld, 20000);
  EXPECT_EQ(+Spieler[1].Geld, 25000);
  EXPECT_EQ(+Stadt[2].AnsehenStadt[3], 50);
  EXPECT_EQ(+Aufgabenart[2].MaxAnkuendigungsraum, 15);
  EXPECT_EQ(+Aufgabenplan[0].Eintrag[0].Monat, 11);
  EXPECT_EQ(+Stadt[5].AnleiheZins[0], 12);
  EXPECT_GT(+Stadt[5].AnleiheBedarf[0], 0);
  EXPECT_EQ(attrappe::Schiffsuebergaben, 4 * Vorlauftage);
}

TEST_F(NeuesSpiel, WithoutTheEditorFileTheStartValuesStay) {
  Welt();
  WartendesSchiff[1].Typ = 2;  // a ship that waited in the last game
  Wartefrist[1] = 4;
  RichteNeuesSpielEin(1, false);
  EXPECT_EQ(+WartendesSchiff[1].Typ, KeinSchiff);
  EXPECT_EQ(Wartefrist[1], 0);
  // 1000 less the weekly pay of 8 sailors in 17 weeks.
  EXPECT_EQ(+Spieler[0].Geld, 1000 - 17 * 8);
  // 13 days are left in February, then 31 + 30 + 31 to the end of May, then 16: together 121.
  // Months count from 0, so 5 is June.
  EXPECT_EQ(+SpielDatum.Jahr, 1558);
  EXPECT_EQ(+SpielDatum.Monat, 5);
  EXPECT_EQ(+SpielDatum.Tag, 16);  // 15 February and 121 days
}

class Weltlauf : public NeuesSpiel {
 protected:
  // Checks the world once before the first day and then after each day, and ends at the first
  // violation, so the message names the earliest fault. The result sums up the whole world at the
  // end.
  uint64_t Lauf(int menschen, unsigned saat, int jahre) {
    StarteWeltlauf(menschen, saat);
    Verstoesse verstoesse;
    PruefeWelt(verstoesse);
    for (int tag = 0; tag < 365 * jahre && verstoesse.empty(); ++tag) {
      Welttag(verstoesse);
      // Emptied daily, since over years the log of the screens would only grow.
      attrappe::Protokoll.clear();
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(verstoesse.empty()) << verstoesse.front();
    return Weltpruefsumme();
  }
};

TEST_F(Weltlauf, ThirtyYearsKeepEveryInvariantAndTheSameSeedGivesTheSameWorld) {
  const uint64_t erster = Lauf(3, 17, 30);
  EXPECT_EQ(+SpielDatum.Jahr, 1588);
  // The second run starts on top of the world the first one left. An equal checksum therefore also
  // shows that the start clears everything that influences the course.
  EXPECT_EQ(Lauf(3, 17, 30), erster);
  EXPECT_NE(Lauf(3, 18, 1), erster);
}

TEST_F(Weltlauf, OnePlayerAndFourPlayersKeepTheInvariantsForTenYears) {
  Lauf(1, 3, 10);
  Lauf(4, 4, 10);
}

}  // namespace
