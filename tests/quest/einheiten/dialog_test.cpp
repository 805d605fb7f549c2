// #6, #8 and #5: where and in which colours a text is drawn, the speakers'
// colour pairs, text and animation by the dialogue-text option, the random
// choice, and the reading wait.
#include "quest/commands/dialog.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/platform/zeit.h"
#include "quest/skriptlesen.h"
#include "skriptlauf.h"

namespace {

class Dialog : public Skriptlauf {
 protected:
  void SetUp() override {
    Skriptlauf::SetUp();
    Texte(":1 Willkommen an Bord, <SPIELERNAME>.\r\n:2 Hm.\r\n:3 Drei\r\n:4 Vier\r\n"
          ":5 Eine lange Rede ueber das Meer und die Schiffe, die Haefen und den Handel im ganzen Land.\r\n");
    std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  }
  // Ink of colour `farbe` in the row, from x on over `breite` pixels.
  int Tinte(int y, uint8_t farbe, int x = 0, int breite = 640) const {
    int n = 0;
    for (int i = x; i < x + breite; ++i) n += Px(i, y) == farbe;
    return n;
  }
  int Veraendert() const {
    int n = 0;
    for (int i = 0; i < kSeitenBytes; ++i) n += Bildschirmblock.offscreen[i] != 50;
    return n;
  }
  // The rightmost ink of any colour but the background in the row.
  int RechtesEnde(int y) const {
    for (int x = 639; x >= 0; --x) {
      if (Px(x, y) != 50) return x;
    }
    return -1;
  }
};

TEST_F(Dialog, ASpeakersTextUnderHisNameInHisColours) {
  Skript({"#6 Kapitaen", ":1"});
  ZeigeText(0, 1);
  // The name one line above the text: colour 9, its shadow colour 0 a row lower.
  EXPECT_GT(Tinte(100 - 9, 9), 0);
  EXPECT_GT(Tinte(100 - 8, 0), 0);
  EXPECT_GT(Tinte(100, 9), 0);  // the text in the speaker's colour
  EXPECT_EQ(Lesezeit, static_cast<int32_t>(std::strlen("Willkommen an Bord, Hanna.")));
  EXPECT_STREQ(Sprecher[0].Name, "KAPITAEN");
}

TEST_F(Dialog, ATextWithoutSpeakerInColourZero) {
  Skript({"#6", ":2"});
  ZeigeText(0, 1);
  EXPECT_EQ(Tinte(91, 0), 0);        // no name line
  EXPECT_GT(Tinte(100, 0, 10, 30), 0);
  EXPECT_STREQ(Sprecher[0].Name, "");  // no speaker entered
}

TEST_F(Dialog, ThePlayersOwnWordsAtTheBottom) {
  Skript({"#8 Hanna", ":2"});
  ZeigeText(0, 2);
  const int y = 480 - (4 * 8 + 8);
  EXPECT_GT(Tinte(y, 5), 0);
  EXPECT_EQ(Tinte(100, 5), 0);
  EXPECT_STREQ(Sprecher[0].Name, "HANNA");  // entered although not drawn in its colours
}

TEST_F(Dialog, TheOptionDecidesBetweenTextAndAnimation) {
  Einstellungen.Textschalter = 0;
  Skript({"#6 Wirt>WINDOW(WIRT: wirt.anm)", ":1"});
  ZeigeText(0, 1);
  ASSERT_EQ(dienste::Animationen.size(), 1u);
  EXPECT_EQ(dienste::Animationen[0], "WINDOW(WIRT: WIRT.ANM)");
  EXPECT_EQ(Lesezeit, 0);
  EXPECT_EQ(Veraendert(), 0);  // the animation instead of the text
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  Skript({"#6 Wirt>SOUND(WIRT: tuer.wav)", ":5"});
  ZeigeText(0, 1);
  const int erste = 2 * 8 + 42;
  EXPECT_GT(Tinte(erste, 9), 0);                // the name on the first line
  EXPECT_GT(RechtesEnde(erste + 9), 10 + 250);  // the text at the whole width
  EXPECT_GT(Lesezeit, 0);
  Einstellungen.Textschalter = 1;
  std::memset(Bildschirmblock.offscreen, 50, kSeitenBytes);
  Skript({"#6 Wirt>WINDOW(WIRT: wirt.anm)", ":5"});
  ZeigeText(0, 1);
  EXPECT_GT(Tinte(erste, 9), 0);  // drawn first, beside the window
  EXPECT_LE(RechtesEnde(erste + 9), 10 + 250);
  EXPECT_EQ(Lesezeit, 0);
}

TEST_F(Dialog, ColourPairsGoRoundAndOnlyThirteenSpeakersAreForgotten) {
  const int32_t farben[15] = {9, 1, 15, 13, 11, 4, 6, 9, 1, 3, 4, 1, 1, 26, 9};
  for (int i = 0; i < 15; ++i) {
    const int e = HoleSprecherFarbe(("Sprecher " + std::to_string(i) + "  ").c_str());
    EXPECT_EQ(e, i);
    EXPECT_EQ(+Sprecher[e].Farbe, farben[i]) << i;
  }
  EXPECT_EQ(HoleSprecherFarbe("sprecher 3"), 3);  // the same speaker keeps his entry
  LoescheSprecher();
  // The first empty entry takes a speaker before a kept one is found; the
  // counter runs on from run to run.
  EXPECT_EQ(HoleSprecherFarbe("Sprecher 14"), 0);
  EXPECT_EQ(+Sprecher[0].Farbe, 1);
  EXPECT_STREQ(Sprecher[14].Name, "SPRECHER 14");
  EXPECT_EQ(HoleSprecherFarbe("Neu"), 1);
  EXPECT_EQ(+Sprecher[1].Farbe, 15);
}

TEST_F(Dialog, RandomTextsNeverTheSameTwiceInARow) {
  std::set<std::string> gezeigt;
  int32_t vorher = -1;
  for (int i = 0; i < 40; ++i) {
    Skript({"#5 (3) Wirt", "T:1", "T:3 ZWEI", "T:4 >SOUND(X: y.wav)", "#1 ZWEI"});
    int32_t pos = 0;
    ZeigeZufallsText(pos);
    EXPECT_NE(LetzteZiehung, vorher);
    vorher = LetzteZiehung;
    gezeigt.insert(std::to_string(LetzteZiehung) + ":" + std::to_string(pos));
  }
  // Every candidate comes: line 1 goes on after its number, line 2 at its
  // label, line 3 after its command.
  EXPECT_EQ(gezeigt.size(), 3u);
}

TEST_F(Dialog, AWeightListChoosesByItsBounds) {
  std::set<int32_t> texte;
  for (int i = 0; i < 60; ++i) {
    Skript({"#5 [50,100] Wirt", "T:1", "T:2"});
    int32_t pos = 0;
    ZeigeZufallsText(pos);
    texte.insert(Lesezeit);
  }
  EXPECT_EQ(texte.size(), 2u);  // draws of 1-50 the first, 51-100 the second
}

TEST_F(Dialog, BlanksInAWeightListAreNoBounds) {
  // The reading times of the two texts, each of them drawn, and only they.
  const auto gezogen = [](const std::string& liste) {
    std::set<int32_t> texte;
    for (int i = 0; i < 60; ++i) {
      Skript({"#5 " + liste + " Wirt", "T:1", "T:2"});
      int32_t pos = 0;
      ZeigeZufallsText(pos);
      EXPECT_LT(pos, Logikende) << liste;
      texte.insert(Lesezeit);
    }
    return texte;
  };
  const std::set<int32_t> ohne = gezogen("[50,100]");
  ASSERT_EQ(ohne.size(), 2u);
  for (const char* liste : {"[50, 100]", "[ 50 , 100 ]", "[50 ,100]"}) EXPECT_EQ(gezogen(liste), ohne) << liste;
}

TEST_F(Dialog, DrawsOfOneOrNothingDoNotWaitForAnotherValue) {
  EXPECT_EQ(ZufallOhneWiederholung(1), 1);
  EXPECT_EQ(ZufallOhneWiederholung(1), 1);
  EXPECT_EQ(ZufallOhneWiederholung(0), 0);
  EXPECT_EQ(ZufallOhneWiederholung(0), 0);
  for (int i = 0; i < 100; ++i) {
    const int32_t z = ZufallOhneWiederholung(1000000);
    EXPECT_GE(z, 1);
    EXPECT_LE(z, 1000000);
  }
}

TEST_F(Dialog, TheReadingWaitFollowsTheLengthAndAClickEndsIt) {
  Lesezeit = 100;
  uint32_t t = HoleZeit();
  WarteAufLeser();
  const uint32_t lang = HoleZeit() - t;
  EXPECT_GE(lang, 500u * 2 * 1000 / 70);
  EXPECT_LE(lang, 500u * 3 * 1000 / 70);
  Lesezeit = 5;  // short texts still get 30 characters' time
  t = HoleZeit();
  WarteAufLeser();
  EXPECT_GE(HoleZeit() - t, 150u * 2 * 1000 / 70);
  Lesezeit = 100;
  Maus(20, 0, 0, MausLinks);
  t = HoleZeit();
  WarteAufLeser();
  EXPECT_LT(HoleZeit() - t, 2000u);
}

TEST_F(Dialog, InTheLoopTheNextLineRunsAfterTheWait) {
  Skript({"#6 Wirt", ":2", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
}

// A text number past the 32-bit range names no text of a small number:
// the run's previous text stays.
using DialogZahlen = Dialog;

TEST_F(DialogZahlen, ATextNumberPastTheRangeNamesNoSmallOne) {
  LadeQuestText(3);
  Skript({"#6 Kapitaen", ":4294967297"});
  ZeigeText(0, 1);
  EXPECT_EQ(Lesezeit, static_cast<int32_t>(std::strlen("Drei")));
}

// A speaker's name as long as the entry or longer (a #6 line reads up to 80
// characters) finds its entry again: each line of his keeps his colours and
// takes no further entry.
using Sprecherlaenge = Dialog;

TEST_F(Sprecherlaenge, ALongNameKeepsItsOneEntry) {
  for (const size_t laenge : {79u, 80u, 81u}) {
    std::memset(Sprecher, 0, sizeof Sprecher);
    Farbpaarzaehler = 0;
    const std::string name(laenge, 'k');
    Skript({"#6 " + name, ":2", "#6 " + name, ":2"});
    Lauf();
    EXPECT_EQ(HoleSprecherFarbe(name.c_str()), 0) << laenge;
    EXPECT_EQ(Farbpaarzaehler, 1) << laenge;
    EXPECT_EQ(HoleSprecherFarbe("Wirt"), 1) << laenge;
    EXPECT_EQ(+Sprecher[1].Farbe, 1) << laenge;
  }
}

}  // namespace
