// The script variables bound to the world: the fills, the write-back, the
// markers across a resume, and the developers' variable files.
#include "regeln/skriptvariablen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "regeln/handel.h"
#include "questwelt.h"

namespace {

// Seeds the world with distinct values for player 1 in town 2, copies them into the script
// variable table and checks both directions of that copy. The table holds copies: a change to the
// world shows in a slot only after a fill, and a changed slot reaches the world only through
// SchreibeLogikVariablen. Tests therefore change one side, call the fill, the refresh or the
// write-back, and read the other side. The last tests feed variable files into the same table as
// text. World and table are globals, so SetUp builds them anew before each test.
class Variablen : public ::testing::Test {
 protected:
  void SetUp() override {
    Questwelt(1, 2);
    SpielerSatz& p = Spieler[1];
    p.TarqPunkte = 11;
    p.Geld = 1200;
    // Landespunkte is indexed by land, not by town: town 2 lies in land 1, so ANSEHENLAND reads
    // this 31 while ANSEHENSTADT reads the 44 of Stadt[2].
    p.Landespunkte[1] = 31;  // England, the land of London
    p.Landespunkte[6] = -6;
    p.Kerker[2] = 4;
    // Ort differs from the current town on purpose: STADT reads this 3, while the town fields come
    // from Stadt[2].
    p.Ort = 3;
    p.Ziel = 9;
    p.Reedezeit[2] = 8;
    p.FRaum = 500;
    p.FKap = 600;
    p.GRaum = 900;
    p.Gkap = 1000;
    p.AktiveSchiffe = 2;
    p.Kapitaene = 3;
    p.Zustand = 2;
    p.MaMitglied = 1;
    p.PolPunkte = 70;
    std::strcpy(p.Schiffe[0].Name, "Seestern");
    Stadt[2].AnsehenStadt[1] = 44;
    Stadt[9].AnsehenStadt[1] = 99;
    Stadt[2].Bekanntheit[1] = 55;
    Stadt[2].Warenkredit[1] = {5000, 90, 7, 1};
    // The order holds a weight, and the fill divides it by the unit weight: twelve times the
    // weight of good 5 reads back as WARENMENGE 12. Its date counts months from 0, so {3, 4, 1560}
    // becomes "3. Mai 1560".
    Stadt[2].Lieferauftrag[1] = {5, Ware[5].Gewicht * 12, {3, 4, 1560}, 44, 1, 0};
    Stadt[2].BeimHaendlerGen[1] = 6;
    Stadt[2].Chronik[0].Art = 17;
    Stadt[2].Chronik[0].Ort = 8;
    Stadt[2].Chronik[0].Tag = 9;
    Stadt[2].Chronik[0].Monat = 1;
    std::strcpy(Monatsname[1], "Februar");
    std::strcpy(Monatsname[4], "Mai");
    SpielDatum.Datumszahl = 321;
    QuestZustand.KLICKFLAECHE = 2;
    QuestZustand.SPIELENDE = 1;
    QuestZustand.PIRATENHUETTE_OK = 1;
    ZUNFTPRODUKTIVITAET = -1;
    FreieManufaktur = 4;
    Manufaktur[4].AlterMfm = 12;
    // ZUNFTART is one higher than this index: 2 is shown to scripts as 3, while the guild's name
    // is still taken from ZunftName[2].
    Manufaktur[4].Zunftart = 2;
    Manufaktur[4].Preis = 9000;
    std::strcpy(Manufaktur[4].NameMfm, "Tuchmacherei");
    std::strcpy(ZunftName[2], "Weber");
    // The fill has to come last, since it copies the values set above; a field changed after it
    // needs another fill to be seen.
    InitLogikVariablen();
  }
  // FreieManufaktur outlives the fixture, so without this reset index 4 would carry over into
  // tests that run later.
  void TearDown() override { FreieManufaktur = -1; }
};

TEST_F(Variablen, TheFreshFillNamesEveryBoundSlot) {
  const std::pair<int, std::pair<const char*, int32_t>> faelle[] = {
      {0, {"MERKER1", 0}},
      {10, {"TARQPUNKTE", 11}},
      {11, {"BELOHNUNG", 112}},
      {12, {"GELD", 1200}},
      {13, {"SCHIFFSZUSTAND", 100}},
      {14, {"ANSEHENLAND", 31}},
      {15, {"ANSEHENSTADT", 44}},
      {16, {"KERKER", 4}},
      {17, {"LAND", 1}},
      {18, {"STADT", 3}},
      {20, {"ANSEHENSTADT(LONDON)", 44}},
      {25, {"ANSEHENSTADT(CADIZ)", 99}},
      {31, {"ZUNFTPRODUKTIVITAET", -1}},
      {32, {"ANSEHENLAND(SPANIEN)", -6}},
      {34, {"ANSEHENLAND(ENGLAND)", 31}},
      {38, {"", 0}},
      {40, {"DATUMSZAHL", 321}},
      {43, {"LONDON", 2}},
      {53, {"OFFENESEE", 15}},
      {65, {"SPANIEN", 6}},
      {109, {"MERKER20", 0}},
      {110, {"KLICKFLAECHE", 2}},
      {111, {"GEWAEHLTE_ZIELSTADT", 9}},
      {112, {"REEDEZEIT", 8}},
      {113, {"EREIGNIS_1", 17}},
      {115, {"EREIGNIS_STADT_1", 8}},
      {120, {"ALTERMFM", 12}},
      {123, {"ZUNFTART", 3}},
      {126, {"MANUFAKTURPREIS", 9000}},
      {140, {"FREIERRAUMSCHIFFE", 500}},
      {141, {"FREIESGEWICHTSCHIFFE", 600}},
      {143, {"ANZAHLSCHIFFE", 2}},
      {144, {"PIRATENKAPITAENE", 3}},
      {146, {"GESAMTESGEWICHTSCHIFFE", 1000}},
      {147, {"", 0}},  // only the refresh fills it
      {148, {"SPIELERZUSTAND", 2}},
      {150, {"KREDITRAHMEN", 5000}},
      {151, {"ZINSSATZ", 7}},
      {152, {"KREDITDAUER", 90}},
      {153, {"WARENMENGE", 12}},
      {154, {"WARENART", 5}},
      {157, {"WARENKREDIT_OK", 0}},
      {158, {"BEIM_HAENDLER_GEN", 6}},
      {161, {"WARENKREDIT_AKTIV", 1}},
      {164, {"SPIELENDE", 1}},
      {165, {"BEKANNT_ALS_PIRAT", 55}},
      {173, {"MA_MITGLIED", 1}},
      {174, {"ERG_SEESCHLACHT", 1}},
      {175, {"POLITIKVARIABLE", 70}},
  };
  // Comparing by index pins the slot numbers as well as the names, so a slot inserted in the
  // table's middle fails here. The streamed slot number tells which row it was.
  for (const auto& [slot, erwartet] : faelle) {
    EXPECT_STREQ(Skriptvariablen[slot].Name, erwartet.first) << slot;
    EXPECT_EQ(+Skriptvariablen[slot].Wert, erwartet.second) << slot;
  }
  // An empty name is not refused: it matches the first unnamed slot. Callers with a possibly empty
  // name must check it themselves.
  EXPECT_EQ(SucheVariable(""), 38);
  EXPECT_STREQ(Textvariable[1].Wert, "Haendler2");
  EXPECT_STREQ(Textvariable[2].Wert, "Gute Fahrt");
  EXPECT_STREQ(Textvariable[5].Wert, "Seestern");
  EXPECT_STREQ(Textvariable[10].Wert, "Tuchmacherei");
  EXPECT_STREQ(Textvariable[12].Wert, "Weber");
  EXPECT_STREQ(Textvariable[13].Wert, "9. Februar");
  EXPECT_STREQ(Textvariable[15].Wert, "3. Mai 1560");
  EXPECT_STREQ(QuestGegenstand[7].Name, "_");
  EXPECT_STREQ(QuestGegenstand[7].Symbolschluessel, " ");
}

// HoleLogikVariablen refreshes the bound slots but keeps the markers and the carried items, as a
// resumed script needs; InitLogikVariablen clears both. Swapping the two calls would lose a
// script's progress.
TEST_F(Variablen, MarkersSurviveTheRefreshAndTheRefreshReadsTheHutFlag) {
  SetzeVar("MERKER3", 7);
  SetzeVar("MERKER17", 9);
  QuestGegenstand[0].Getragen = 1;
  HoleLogikVariablen();
  EXPECT_EQ(Var("MERKER3"), 7);
  EXPECT_EQ(Var("MERKER17"), 9);
  EXPECT_EQ(+QuestGegenstand[0].Getragen, 1);
  EXPECT_EQ(Var("PIRATENHUETTE_OK"), 1);
  InitLogikVariablen();
  EXPECT_EQ(Var("MERKER3"), 0);
  EXPECT_EQ(+QuestGegenstand[0].Getragen, 0);
}

TEST_F(Variablen, TheWriteBackStoresBoundSlotsAndLeavesTheOthers) {
  SetzeVar("GELD", 77);
  SetzeVar("ANSEHENSTADT(CADIZ)", 5);
  // The same town field also has the slot ANSEHENSTADT(LONDON), still 44. If this slot were stored
  // too, the 1000 would show up in Stadt[2].
  SetzeVar("ANSEHENSTADT", 1000);  // not written back
  SetzeVar("ANSEHENLAND", 1000);
  SetzeVar("ANSEHENLAND(SPANIEN)", 8);
  SetzeVar("KERKER", 0);
  SetzeVar("FREIERRAUMSCHIFFE", 33);  // the quest volume, not the free room
  SetzeVar("SPIELERZUSTAND", 1);
  SetzeVar("WARENKREDIT_OK", 1);
  SetzeVar("ZUNFTPRODUKTIVITAET", 3);
  SetzeVar("LAND", 5);
  SetzeVar("BELOHNUNG", 1);
  SchreibeLogikVariablen();
  EXPECT_EQ(+Spieler[1].Geld, 77);
  EXPECT_EQ(+Stadt[9].AnsehenStadt[1], 5);
  EXPECT_EQ(+Stadt[2].AnsehenStadt[1], 44);
  EXPECT_EQ(+Spieler[1].Landespunkte[1], 31);
  EXPECT_EQ(+Spieler[1].Landespunkte[6], 8);
  EXPECT_EQ(+Spieler[1].Kerker[2], 0);
  // The slot is filled from FRaum but stored in QRaum, so a fill followed by a write-back is no
  // round trip for it.
  EXPECT_EQ(+Spieler[1].QRaum, 33);
  EXPECT_EQ(+Spieler[1].FRaum, 500);
  EXPECT_EQ(+Spieler[1].Zustand, 1);
  // The player's state is stored twice, in the player's record and in the quest state's copy; both
  // have to agree after a write-back.
  EXPECT_EQ(+QuestZustand.SpielerzustandKopie[1], 1);
  EXPECT_EQ(WARENKREDIT_OK, 1);
  EXPECT_EQ(ZUNFTPRODUKTIVITAET, 3);
  EXPECT_EQ(+Stadt[2].Land, 1);
  // This text was "Gute Fahrt" after the fill; the write-back is what changes it to the ship's
  // name.
  EXPECT_STREQ(Textvariable[2].Wert, "Seestern");
  // TearDown does not reset these two globals, and the fresh fill test expects WARENKREDIT_OK to
  // read 0.
  WARENKREDIT_OK = 0;
  ZUNFTPRODUKTIVITAET = 0;
}

TEST_F(Variablen, TheRoadsteadCountdownStaysWithTheQuestPlayer) {
  Spieler[0].Reedezeit[2] = 1;
  // Only the turn changes; the quest still belongs to player 1. The countdowns 8 and 1 differ, so
  // using AktuellerSpieler as the index would show in both the read and the write.
  AktuellerSpieler = 0;  // the script runs for player 1 in player 0's turn
  InitLogikVariablen();
  EXPECT_EQ(Var("REEDEZEIT"), 8);
  SetzeVar("REEDEZEIT", 6);
  SchreibeLogikVariablen();
  EXPECT_EQ(+Spieler[1].Reedezeit[2], 6);
  EXPECT_EQ(+Spieler[0].Reedezeit[2], 1);
}

TEST_F(Variablen, TheTaskResultGoesIntoTheChosenEntry) {
  QuestZustand.Aufgabenindex = 4;
  SetzeVar("GD_ERGEBNIS", 2);
  SchreibeLogikVariablen();
  EXPECT_EQ(+Aufgabenplan[1].Eintrag[4].Zustand, 2);
  // With -1 the write-back must not index Aufgabenplan at all; the result is then kept in the
  // quest state alone.
  QuestZustand.Aufgabenindex = -1;  // no chosen entry: only the word
  SetzeVar("GD_ERGEBNIS", 1);
  SchreibeLogikVariablen();
  EXPECT_EQ(+QuestZustand.GD_ERGEBNIS, 1);
}

TEST_F(Variablen, AtSeaTheTownFieldsReadZeroAndStayUnwritten) {
  // 15 is the number that OFFENESEE stands for. The town fields then get fixed values, and the 9
  // set below must not reach Kerker[2], the entry of the town left behind.
  AktuelleStadt = 15;
  InitLogikVariablen();
  EXPECT_EQ(Var("KERKER"), 0);
  EXPECT_EQ(Var("ANSEHENSTADT"), 0);
  EXPECT_EQ(Var("SONDERANGEBOT"), -1);
  SetzeVar("KERKER", 9);
  SchreibeLogikVariablen();
  EXPECT_EQ(+Spieler[1].Kerker[2], 4);
}

TEST_F(Variablen, LookupsFirstAndLast) {
  std::strcpy(Skriptvariablen[250].Name, "GELD");
  Skriptvariablen[250].Wert = 5;
  // With a name present twice, SucheVariable returns the first slot, 12, while HoleVariablenwert
  // yields the last one's value, 5. An unknown name gives 0, which a caller cannot tell from a
  // variable that holds 0.
  EXPECT_EQ(SucheVariable("GELD"), 12);
  EXPECT_EQ(HoleVariablenwert("GELD"), 5);
  EXPECT_EQ(HoleVariablenwert("geld"), 0);  // case counts
  EXPECT_EQ(HoleVariablenwert("NICHTS"), 0);
}

TEST_F(Variablen, AVariableFileSetsKnownNamesAndComparesThem) {
  // Numbers are read with or without a blank after '=', but a text value keeps that blank. Unknown
  // names are skipped without ending the read, and both line endings occur.
  const std::string datei =
      "GELD = 250\r\nSPIELERNAME = Kapitaen Nemo\r\nMERKER2 =-7\nUNBEKANNT = 3\nKERKER =\nX = 1\n";
  LiesVariablenText(datei.data(), datei.size());
  EXPECT_EQ(Var("GELD"), 250);
  EXPECT_STREQ(Textvariable[3].Wert, " Kapitaen Nemo");
  EXPECT_EQ(Var("MERKER2"), -7);
  EXPECT_EQ(Var("KERKER"), 4);  // an empty value is passed over
  int32_t wert = 0;
  // The 9 is neither possible answer, so the 0 below proves that the flag was written. It turns 1
  // once GELD no longer holds the 250 just loaded.
  uint8_t geaendert = 9;
  VergleicheVariablenDatei("egal", "GELD", &wert, &geaendert);
  EXPECT_EQ(wert, 250);
  EXPECT_EQ(geaendert, 0);
  SetzeVar("GELD", 1);
  VergleicheVariablenDatei("egal", "GELD", &wert, &geaendert);
  EXPECT_EQ(geaendert, 1);
  std::string lang(3000, 'A');
  LiesVariablenText(lang.data(), lang.size());  // only the first 2000 count
  EXPECT_EQ(Var("GELD"), 1);
}

// A name runs to the first blank of its line: without one, the '=' and
// the value belong to the name, which then names no variable.
using Variablendateinamen = Variablen;

TEST_F(Variablendateinamen, ANameEndsAtTheFirstBlankOnly) {
  // 5 is neither the cleared value nor the file's 7, so it shows that the slot was left alone. The
  // second line proves that reading goes on after a name that matches nothing.
  SetzeVar("MERKER1", 5);
  const std::string datei = "MERKER1=7\r\nMERKER2 =8\r\n";
  LiesVariablenText(datei.data(), datei.size());
  EXPECT_EQ(Var("MERKER1"), 5);
  EXPECT_EQ(Var("MERKER2"), 8);
}

// Values of a variable file past the 32-bit range stay at its ends.
using VariablenZahlen = Variablen;

TEST_F(VariablenZahlen, FileValuesPastTheRangeStayAtItsEnds) {
  // The first number exceeds even 64 bits. The second is -(2^32 + 1), which would become -1 if it
  // were merely cut to 32 bits.
  const std::string datei = "MERKER1 = 9999999999999999999999\r\nMERKER2 = -4294967297\r\n";
  LiesVariablenText(datei.data(), datei.size());
  EXPECT_EQ(Var("MERKER1"), 2147483647);
  // Written as a difference because 2147483648 does not fit an int, so the lowest value has no
  // plain int literal.
  EXPECT_EQ(Var("MERKER2"), -2147483647 - 1);
}

}  // namespace
