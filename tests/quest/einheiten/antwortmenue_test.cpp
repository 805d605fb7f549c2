// #7 and #2: choosing an answer by a click, the reply, the switches of the
// chosen answer, giving the quest up, the arrows of a long menu, and the
// area choice.
#include "quest/commands/antwortmenue.h"

#include <gtest/gtest.h>

#include "engine/graphics/widgets.h"
#include "skriptlauf.h"
#include "oberflaeche/klickflaechen.h"
#include "town/stadtansicht.h"

namespace {

class Antworten : public Skriptlauf {
 protected:
  void SetUp() override {
    Skriptlauf::SetUp();
    Texte(":1 Ja, gern.@Dann los!\r\n:2 Nein danke.\r\n:3 Vielleicht\r\n");
  }
  // The bottom row of menu line j (font height 8: lines of 10 pixels).
  static int Zeile(int j) { return 480 - (4 * 10 + 8) + j * 10 + 5; }
};

const std::vector<std::string> Menue = {
    "#7 +a +b -c ", "Sa :1 JA", "Sb :2 NEIN -a +c ", "Sc :3 VIELLEICHT",
    "#1 JA",        "#10 MERKER1 =1", "#20 ENDE",
    "#1 NEIN",      "#10 MERKER1 =2", "#7 +a +b -c ", "Sa :1 JA", "Sb :2 ENDE", "Sc :3 VIELLEICHT",
    "#1 VIELLEICHT", "#10 MERKER1 =3",
    "#1 ENDE"};

TEST_F(Antworten, TheDataLinesOfTheOfferedAnswers) {
  Skript({"#7 +1 -2 +3 ", "S2 :7 VERSTECKT", "S1 :12 >SOUND(A: b.wav) EINS -2 +3 ", "S3 :4 drei"});
  const auto a = LiesAntworten(0);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].Id, "1");
  EXPECT_EQ(a[0].Text, "12");
  EXPECT_EQ(a[0].Befehl, "SOUND(A: B.WAV)");
  EXPECT_EQ(a[0].Marke, "EINS");
  ASSERT_EQ(a[0].Schalter.size(), 2u);
  EXPECT_EQ(a[0].Schalter[1].Vorzeichen, '+');
  EXPECT_EQ(a[1].Marke, "DREI");
  EXPECT_TRUE(a[1].Schalter.empty());
  Skript({"#2 +ab +cd", "kcd TUER RAUS", "Kab Fass Innen +cd"});
  const auto f = LiesFlaechen(0);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Text, "TUER");
  EXPECT_EQ(f[1].Text, "Fass");  // the area name as written
  EXPECT_EQ(f[1].Marke, "INNEN");
  Skript({"#7 +a +b "});
  EXPECT_TRUE(LiesAntworten(0).empty());
}

TEST_F(Antworten, AClickOnAnAnswerJumpsToItsLabel) {
  Skript(Menue);
  Klick(100, Zeile(1));  // the second answer
  // The second menu, after the switches: "Ja" is gone, "Vielleicht" offered.
  Klick(100, Zeile(1), 20);
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 3);
  EXPECT_NE(Puffer(200).find("#7 -a +b +c "), std::string::npos);
  EXPECT_STREQ(Antworttext[0], "Nein danke.");
  EXPECT_STREQ(Antworttext[1], "Vielleicht");
}

TEST_F(Antworten, TheReplyIsShownAndReadAfterTheChoice) {
  Skript(Menue);
  Klick(100, Zeile(0));
  const uint32_t t = HoleZeit();
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_EQ(Lesezeit, static_cast<int32_t>(std::strlen("Dann los!")));
  EXPECT_GE(HoleZeit() - t, 150u * 2 * 1000 / 70);  // the reading wait of a short reply
}

// A click on the second answer line five seconds into the run, after the
// reading wait of a short line; meanwhile the time at which the answers
// were first offered.
struct SpaeterKlick {
  uint32_t Beginn = 0;
  int Gedrueckt = 0;  // polls with the button down
  int64_t Angeboten = -1;
} Spaet;

void SpaeterKlickHook() {
  const uint32_t jetzt = HoleZeit() - Spaet.Beginn;
  if (Spaet.Angeboten < 0 && Antworttext[0][0] != 0) Spaet.Angeboten = jetzt;
  if (jetzt < 5000 || Spaet.Gedrueckt > 3) return;
  Mauszustand.x = 100;
  Mauszustand.y = 480 - (4 * 10 + 8) + 10 + 5;
  Mauszustand.knoepfe = ++Spaet.Gedrueckt <= 3 ? MausLinks : 0;
}

// A question (#6) is read before its answers (#7) are offered, as any
// speaker's line: its reading wait first.
TEST_F(Antworten, TheQuestionIsReadBeforeItsAnswersAreOffered) {
  Skript({"#6 Kapitaen", ":2", "#7 +a +b ", "Sa :1 A", "Sb :2 B", "#1 A", "#10 MERKER1 =1", "#20 E", "#1 B",
          "#10 MERKER1 =2", "#1 E"});
  LoescheAntworttexte();
  Spaet = SpaeterKlick{HoleZeit()};
  NeuerMausHook(SpaeterKlickHook);
  Lauf();
  LoescheMausHook(SpaeterKlickHook);
  EXPECT_EQ(Var("MERKER1"), 2);
  EXPECT_GE(Spaet.Angeboten, 150 * 2 * 1000 / 70) << "the answers came before the question's reading wait";
}

TEST_F(Antworten, AnAnswerWithoutReplyNeedsNoWait) {
  Skript({"#7 +a +b ", "Sa :1 A", "Sb :2 B", "#1 A", "#1 B", "#10 MERKER1 =2"});
  Klick(100, Zeile(1));
  const uint32_t t = HoleZeit();
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 2);
  EXPECT_LT(HoleZeit() - t, 1000u);
}

TEST_F(Antworten, TheHiddenCornerGivesTheQuestUp) {
  QuestZustand.Fortsetzen = 1;
  Skript(Menue);
  Klick(5, 5);
  Taste("Enter");  // yes in the question box
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(Stopflag, 1);
  EXPECT_EQ(+QuestZustand.Status, 0);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
}

TEST_F(Antworten, DuringAnEpisodeTheCornerDoesNothing) {
  QuestZustand.Queststatus = 2;
  Skript({"#7 +a +b ", "Sa :1 A", "Sb :2 B", "#1 A", "#1 B", "#10 MERKER1 =2"});
  Klick(5, 5);
  Klick(100, Zeile(1), 20);
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 2);
  EXPECT_EQ(+QuestZustand.Status, 1);
}

TEST_F(Antworten, AMenuWithoutItsDataLinesEndsTheRun) {
  Skript({"#7 +x +y ", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(Stopflag, 1);
  // Only the answers whose lines are found are offered.
  Skript({"#7 +a +y ", "Sa :3 WEITER", "#1 WEITER", "#10 MERKER1 =2"});
  Klick(100, Zeile(0));
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 2);
  EXPECT_EQ(Antworttext[1][0], 0);
}

// In an episode the give-up corner is off: a menu that shows no answer
// text would offer nothing and wait for ever (the fixture's clock ends it).
class AntwortloseMenues : public Antworten {};

TEST_F(AntwortloseMenues, EndTheRunInAnEpisode) {
  struct Fall {
    const char* datei;
    const char* nummern[2];
  };
  const Fall faelle[] = {
      {"test.asc", {"8", "9"}},    // numbers the text file does not hold
      {"fehlt.asc", {"1", "2"}},   // no text file
      {"test.asc", {"9", "2"}},    // the first empty, so the list shows none
      {"reply.asc", {"1", "2"}},   // the first all reply, which the menu does not show
  };
  Lege("QUEST/REPLY.ASC", ":1 @Dann eben nicht.\r\n:2 Nein danke.\r\n");
  QuestZustand.Queststatus = 2;
  for (const Fall& f : faelle) {
    std::strcpy(Questtextdatei, f.datei);
    TextdateiGeladen = 0;
    LoescheAntworttexte();
    Skript({"#7 +a +b ", std::string("Sa :") + f.nummern[0] + " A", std::string("Sb :") + f.nummern[1] + " B",
            "#1 A", "#10 MERKER1 =1", "#1 B", "#10 MERKER1 =2"});
    Klick(100, Zeile(0));
    Lauf();
    EXPECT_EQ(Stopflag, 1) << f.datei << " " << f.nummern[0];
    EXPECT_EQ(Var("MERKER1"), 0) << f.datei << " " << f.nummern[0];
  }
  EXPECT_EQ(+QuestZustand.Status, 1);
}

TEST_F(Antworten, LongAnswersScrollWithTheArrows) {
  std::string woerter;
  for (int i = 0; i < 60; ++i) woerter += "Wort" + std::to_string(i) + " ";
  Texte(":1 " + woerter + "\r\n:2 Kurz\r\n");
  Skript({"#7 +a +b ", "Sa :1 A", "Sb :2 B", "#1 A", "#10 MERKER1 =1", "#20 E", "#1 B", "#10 MERKER1 =2",
          "#1 E"});
  // Down once: the lines move up, so the second answer stands on line 2.
  const int pfeilUnten = 480 - (4 * 10 + 8) + 4 * 8 - 45 + 10;
  Klick(625, pfeilUnten);
  Klick(100, Zeile(0), 20);
  Lauf();
  EXPECT_GT(Auswahlliste.zeilenZahl, 4);
  EXPECT_EQ(Auswahlliste.ersteZeile, 1);
  EXPECT_EQ(Var("MERKER1"), 1);
}

TEST_F(Antworten, AnAreaChoiceOnTheTownPicture) {
  InitOrtstabelle();
  std::strcpy(AktuellerBildschirm.Bildname, "LONDON.PIZ");
  const Klickflaeche& laden = Stadtklickflaechen[2][KlickLaden];
  Skript({"#2 +l1 +w1 -k1", "K1x KERKER K", "Kl1 LADEN HAENDLER -w1", "kw1 WERFT WERFT", "#1 HAENDLER",
          "#10 MERKER1 =1", "#2 +w1", "Kw1 WERFT WERFT", "#1 WERFT", "#10 MERKER2 =1"});
  Maus(5, laden.X + 3, laden.Y + 3, 0);
  Maus(5, laden.X + 3, laden.Y + 3, MausLinks);
  Maus(5, laden.X + 3, laden.Y + 3, 0);
  Maus(10, 0, 0, 0);
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 1);
  EXPECT_STREQ(Flaechenname[0], "LADEN");
  EXPECT_NE(Puffer(200).find("#2 -w1"), std::string::npos);
  EXPECT_EQ(Stopflag, 1);  // the next choice offers nothing
  EXPECT_EQ(Var("MERKER2"), 0);
}

TEST_F(Antworten, AreasThatThePictureDoesNotHaveEndTheRun) {
  std::strcpy(AktuellerBildschirm.Bildname, "LEER.PIZ");
  AktuelleStadt = 15;
  Skript({"#2 +ab", "Kab GIBTESNICHT DA", "#1 DA", "#10 MERKER1 =1"});
  Lauf();
  EXPECT_EQ(Var("MERKER1"), 0);
  EXPECT_EQ(Stopflag, 1);
}

}  // namespace
