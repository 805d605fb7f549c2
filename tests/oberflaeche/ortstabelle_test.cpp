/*
 * Checks how a place is found from its picture: table entries by number and by name, the file
 * names derived from a picture name, and the place code that follows from the picture shown. The
 * code tests work through global state: they fill the table, empty the world, put a name into the
 * screen record and read the code back. The last test holds screen changes to doing nothing while
 * the quest status is 1.
 */
#include "oberflaeche/ortstabelle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/platform/maus.h"
#include "town/welt_fixture.h"

namespace {

TEST(Ortstabelle, FilledEntriesAndEmptyRanges) {
  InitOrtstabelle();
  EXPECT_STREQ(Ortsbild(0), "HAMBURG.PIZ");
  EXPECT_STREQ(Ortsklang(11), "ALGIER.WAV");
  EXPECT_STREQ(Ortsbild(12), "piraten.piz");
  EXPECT_STREQ(Ortsbild(63), "h_buch.piz");
  EXPECT_STREQ(Ortsklang(28), "KAJUETE.WAV");
  EXPECT_STREQ(Ortsbild(69), "algistei.piz");
  for (int n : {13, 19, 70, 99, -1, 100, -128}) EXPECT_EQ(Ortsbild(n), nullptr) << n;
  EXPECT_EQ(SucheOrt("LONDON.PIZ"), 2);
  EXPECT_EQ(SucheOrt("PAPIER2.PIZ"), 39);  // the first of two entries
  EXPECT_EQ(SucheOrt("algistei.piz"), -1);  // beyond the searched entries
}

TEST(Ortstabelle, OrnamentScriptAndPictureSoundNames) {
  char name[32];
  // The ending after the point becomes DAT and the name turns to capitals; without a point nothing
  // is appended.
  const std::pair<const char*, const char*> schmuck[] = {
      {"HAMBURG.PIZ", "HAMBURG.DAT"}, {"kajhambg.piz", "KAJHAMBG.DAT"},
      {"a.p", "A.DAT"},               {"ohnepunkt", "OHNEPUNKT"},
      {"x.", "X.DAT"},
  };
  for (auto [bild, dat] : schmuck) {
    SchmuDateiname(bild, name, sizeof name);
    EXPECT_STREQ(name, dat) << bild;
  }
  // The stem alone has 20 characters, so the cut at 19 falls before the point and no DAT follows,
  // although the buffer has room.
  SchmuDateiname("sehrlangername123456.piz", name, sizeof name);
  EXPECT_STREQ(name, "SEHRLANGERNAME12345");  // 19 characters, no point among them
  // Directories are dropped, only the last point counts and the case is kept; an empty stem gives
  // an empty name.
  const std::pair<const char*, const char*> klang[] = {
      {"zimmer.piz", "zimmer.WAV"}, {"a.b.piz", "a.b.WAV"},
      {"..\\..\\boese.piz", "boese.WAV"}, {"c:/x/y.piz", "y.WAV"},
      {".piz", ""}, {"ohne", "ohne.WAV"},
  };
  for (auto [bild, wav] : klang) {
    BildklangDateiname(bild, name, sizeof name);
    EXPECT_STREQ(name, wav) << bild;
  }
}

void Zeige(const char* bild) {
  std::strcpy(AktuellerBildschirm.Bildname, bild);
}

TEST(Ortscode, FromThePictureShown) {
  InitOrtstabelle();
  LeereWelt(0, 3);
  SpielDatum.Wochentag = 2;
  const std::pair<const char*, int32_t> faelle[] = {
      {"KAJUETE.PIZ", 1},  // no active ship
      {"TAVERNE2.PIZ", 6}, {"ALGITVRN.PIZ", 6}, {"HAENDLE0.PIZ", 3}, {"ALGIHNDL.PIZ", 3},
      {"GESANDT1.PIZ", 8}, {"VORRAUM.PIZ", 15}, {"WERFT.PIZ", 2},    {"RATHAUS.PIZ", 7},
      {"HAENDLER.PIZ", 1}, {"KNASTGAN.PIZ", 4}, {"ANTWERPE.PIZ", 1}, {"KIRCHEK.PIZ", 9},
      {"LONDON.PIZ", 1},   {"ALGIWRFT.PIZ", 1}, {"", 1},
  };
  for (auto [bild, code] : faelle) {
    Zeige(bild);
    SetzeOrtscodeAusBild();
    EXPECT_EQ(QuestZustand.Ortscode, code) << bild;
  }
  // With an active ship and storage in town 3, the two pictures that gave 1 above now give 10 and
  // 5.
  Spieler[0].AktiveSchiffe = 1;
  Spieler[0].GesLagerkapazitaet[3] = 500;
  Zeige("KAJUETE.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 10);
  Zeige("HAENDLER.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 5);
}

TEST(Ortscode, ClosingDaysAndClosingEvents) {
  InitOrtstabelle();
  LeereWelt(0, 3);
  SpielDatum.Wochentag = 6;
  for (const char* bild : {"WERFT.PIZ", "HAENDLE1.PIZ", "RATHAUS.PIZ", "GESANDTS.PIZ"}) {
    Zeige(bild);
    EXPECT_EQ(OrtscodeAusBild(), 1) << bild;
  }
  Zeige("TAVERNE.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 6);
  AktuelleStadt = 11;  // Algier rests on day 5
  Zeige("WERFT.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 2);
  // WERFT.PIZ is still shown, so the day alone turns 2 into 1.
  SpielDatum.Wochentag = 5;
  EXPECT_EQ(OrtscodeAusBild(), 1);
  // Away from the rest day, the tavern's 1 comes from Werftpause; the KNASTGAN picture keeps its
  // 4.
  SpielDatum.Wochentag = 1;
  Stadt[11].Werftpause = 3;
  Zeige("ALGITVRN.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 1);
  Zeige("KNASTGAN.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 4);
  AktuelleStadt = 15;  // at sea: no town picture, no town record
  Zeige("HAENDLER.PIZ");
  EXPECT_EQ(OrtscodeAusBild(), 1);
}

TEST(Bildschirmwechsel, NothingWhileAScriptRuns) {
  LeereWelt();
  QuestZustand.Status = 1;
  const auto masse = Bildschirmmasse;
  Mauszustand.x = 17;
  LeererBreitbildschirm();
  SchmalerBildschirm();
  EXPECT_EQ(Bildschirmmasse.virtBreite, masse.virtBreite);
  EXPECT_EQ(Bildschirmmasse.logBreite, masse.logBreite);
  EXPECT_EQ(Mauszustand.x, 17);
  // The mouse state is global and outlives this test.
  Mauszustand.x = 0;
}

}  // namespace
