// The quest triggers: one row per built-in quest at a date and place where it
// fires and, for most, where it does not; the resume test of a stopped
// script; the episodes behind the quest snapshot and the snapshot's round
// trip through the game core; the quest table.
#include "quest/questausloeser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/platform/maus.h"
#include "game/programm.h"
#include "game/spielschleife.h"
#include "regeln/spielstand.h"
#include "skriptlauf.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/stadtansicht.h"

namespace {

// Drives the place check for player 0 with the whole world held in global state, so a test is a
// date, a few altered globals and one call whose return says whether anything started. SetUp
// builds a neutral world in which the usual blockers are off; a row then changes just what its
// quest needs. The table tests rerun SetUp and TearDown around each row by hand, because a started
// quest leaves its mark in the quest table and in the quest state. Story quests leave a quest
// status of 0 and no snapshot file, while episodes leave status 2 and a file. Stop conditions
// share that same quest state, so their operands are written there before the check is called.
class Ausloeser : public Skriptlauf {
 protected:
  // Runs again for each table row, on top of the call the test framework makes itself, so it has
  // to bring back every global that a row may change and must stand being called twice in a row.
  void SetUp() override {
    Skriptlauf::SetUp();
    QuestZustand.Status = 0;
    InitOrtstabelle();
    InitQuestTabelle();
    std::memset(&AktuellerBildschirm, 0, sizeof AktuellerBildschirm);
    std::memset(Skriptklickflaeche, 0, sizeof Skriptklickflaeche);
    for (auto& e : Skriptklickflaeche) e.Nummer = -1;
    // With this at 1 no story quest starts, so a leftover value would silence the rows that expect
    // one.
    NeuerSpielerWartet = 0;
    Begnadigung[0] = 0;
    TribunalGestartet = 0;
    // A player without active ships gets no story quest; 0 is set on purpose by the rows that test
    // this and by episode 143.
    Spieler[0].AktiveSchiffe = 1;
    // Far from 10, the count at which episode 120 starts at sea.
    Spieler[0].Fahrtzaehler = -1;
    // Episodes 140, 119 and 141 are tested with 0 travel days; 5 keeps them out of the other rows.
    Spieler[0].Reisetage = 5;
    // The player has been to London since 1559 (episode 152).
    QuestZustand.Questsperren[0][2] = 1;
    LoescheMausHook(skriptlauf::Hook);
    // Rows for episodes 125 and 128 switch these two areas on; cleared here, they cannot catch a
    // pointer position in a later row.
    for (auto& taverne : TavernenKlickflaechen) taverne[6].Aktiv = taverne[7].Aktiv = 0;
  }
  // Takes the month as 1 to 12 but stores it from 0, so Datum(1, 12, 1558) puts 11 into Monat.
  // Code that fills a date field directly has to use the stored form.
  static void Datum(int tag, int monat, int jahr) {
    SpielDatum.Tag = static_cast<int8_t>(tag);
    SpielDatum.Monat = static_cast<int8_t>(monat - 1);
    SpielDatum.Jahr = jahr;
  }
  // The pointer on a town's hot spot of the town picture, the left button down.
  static void KlickAuf(int stadt, int flaeche) {
    // The click is looked up against the picture on show, so the name has to belong to the same
    // town as the area. A row that needs another picture must set the name itself.
    std::strcpy(AktuellerBildschirm.Bildname, Ortsbild(stadt));
    const Klickflaeche& f = Stadtklickflaechen[stadt][flaeche];
    // Two pixels inside the top left corner, so the hit does not hang on how the border itself is
    // counted.
    Mauszustand.x = f.X + 2;
    Mauszustand.y = f.Y + 2;
    Mauszustand.knoepfe = MausLinks;
  }
  // Sets the current town as well as passing it, so both sources agree. The second argument is the
  // player whose turn it is, fixed at 0 here; the resume test calls the check directly to ask for
  // player 1.
  static int Pruefe(int stadt) {
    AktuelleStadt = static_cast<int8_t>(stadt);
    return PruefeOrtsereignisse(stadt, 0);
  }
  // True for anything of that name, a directory included, so it tells nothing in the tests that
  // put a directory in the file's place.
  bool Snapshot() const { return std::filesystem::exists(Pfad("QUEST.TMP")); }

  // Stop conditions of the comparing kind, each met or not.
  struct Vergleich {
    const char* Links;
    char Op;
    const char* Rechts;
    int Erfuellt;
  };
  // Leaves Fortsetzen and Stopart alone: the caller must have set them to 1 first, or every
  // comparison yields 0. The operands of the last case stay in the quest state afterwards, which a
  // caller can build on.
  template <size_t N>
  static void PruefeVergleiche(const Vergleich (&faelle)[N]) {
    QuestZustandSatz& q = QuestZustand;
    for (const Vergleich& v : faelle) {
      std::strcpy(q.LinkerOperand, v.Links);
      std::strcpy(q.RechterOperand, v.Rechts);
      q.Operator = v.Op;
      EXPECT_EQ(PruefeStopbedingung(), v.Erfuellt) << v.Links << v.Op << v.Rechts;
    }
  }
};

// The month counts from 1. Lage runs after SetUp and Datum, so it may override anything those two
// set. Startet defaults to true, and a row is written out to the end only when its quest must stay
// away.
struct Fall {
  int Quest;
  int Stadt;
  int Tag, Monat, Jahr;
  std::function<void()> Lage;
  bool Startet = true;
};

// The quests compare with "more than": quest 1 starts at 26 points and not at 25, so the rows come
// in such neighbouring pairs.
void England(int32_t w) { Spieler[0].Landespunkte[1] = w; }
// The London episodes of earlier years behind the player.
void Erledigt() {
  // Columns 2, 9 and 11 are the locks that episodes 152, 160 and 157 set when they start. With
  // them set, the rows of 1586 and 1587 reach episodes 162 and 163 instead of one that is still
  // open.
  for (int spalte : {2, 9, 10, 11}) QuestZustand.Questsperren[0][spalte] = 1;
}
void Ort(int32_t code) { QuestZustand.Ortscode = code; }
// The flagship's hull condition, in the cabin.
void Rumpf(int32_t rz) {
  // Only the first ship slot is filled. Episode 136 starts at 25 and not at 40; 137 starts at 29
  // and not at 30, and its rows also set day flag 12, which 136 leaves behind.
  Ort(10);
  Spieler[0].Schiffe[0].Typ = 0;
  Spieler[0].Schiffe[0].Fla = 1;
  Spieler[0].Schiffe[0].RZ = rz;
}
// A click on the pirate captains in Algier's tavern, the player in the given state.
void Piratenwirt(int32_t zustand) {
  // The area belongs to the second tavern group, index 1, while the ordinary tavern of episode 125
  // uses index 0.
  Ort(6);
  TavernenKlickflaechen[1][6].Aktiv = 1;
  std::strcpy(AktuellerBildschirm.Bildname, "ALGITVRN.PIZ");
  Mauszustand.x = 50;
  Mauszustand.y = 100;
  Mauszustand.knoepfe = MausLinks;
  Spieler[0].Zustand = zustand;
  // State 1 without this lock is enough for episode 142 in London, whereas the row that calls this
  // with state 1 expects nothing to start.
  QuestZustand.Questsperren[0][0] = 1;
}

// Most quests have a row that just meets the condition and one that misses it by a single step.
// Quest 1, for example, starts on 16 November 1560 with 26 points, but neither on the 15th nor
// with 25 points. When a limit moves, both rows of the pair have to move with it.
TEST_F(Ausloeser, TheStoryAndPlaceQuests) {
  const Fall faelle[] = {
      {0, 3, 1, 11, 1558, [] { Ort(6); }},
      {0, 3, 1, 11, 1558, [] { Ort(3); }, false},
      {0, 2, 1, 11, 1558, [] { Ort(6); }, false},
      {1, 2, 16, 11, 1560, [] { England(26); }},
      {1, 2, 15, 11, 1560, [] { England(26); }, false},
      {1, 2, 16, 11, 1560, [] { England(25); }, false},
      {2, 10, 1, 1, 1562, [] { Spieler[0].Landespunkte[6] = 26; }},
      {2, 10, 1, 1, 1562, [] { Spieler[0].Landespunkte[6] = 25; }, false},
      {3, 0, 31, 12, 1577, [] {}},
      {3, 0, 1, 1, 1578, [] {}, false},
      {4, 4, 31, 8, 1565, [] {}},
      {4, 4, 1, 9, 1565, [] {}, false},
      {5, 9, 1, 9, 1568, [] {}},
      {5, 9, 31, 8, 1568, [] {}, false},
      {6, 8, 3, 3, 1569, [] { Ort(3); }},
      {6, 8, 3, 3, 1569, [] { Ort(6); }, false},
      {7, 6, 1, 6, 1580, [] {}},
      {7, 6, 31, 5, 1580, [] {}, false},
      {8, 0, 1, 3, 1582, [] { KlickAuf(0, KlickTaverne); }},
      {8, 0, 1, 3, 1582, [] {}, false},
      {9, 2, 1, 1, 1579, [] { England(51); }},
      {9, 2, 1, 1, 1579, [] { England(50); }, false},
      {10, 2, 1, 10, 1585, [] { England(1); }},
      {10, 2, 1, 10, 1585, [] { England(0); }, false},
      {11, 10, 1, 2, 1586, [] { Stadt[10].AnsehenStadt[0] = 201; }},
      {11, 10, 1, 2, 1586, [] { Stadt[10].AnsehenStadt[0] = 200; }, false},
      {12, 3, 1, 12, 1558, [] {}},
      {12, 4, 1, 12, 1558, [] {}, false},
      {13, 2, 1, 6, 1562, [] { England(51); Spieler[0].Landespunkte[4] = 26; }},
      {13, 2, 1, 6, 1562, [] { England(51); Spieler[0].Landespunkte[4] = 25; }, false},
      {14, 3, 1, 6, 1563, [] { England(1); KlickAuf(3, KlickTaverne); }},
      {14, 3, 1, 6, 1563, [] { England(0); KlickAuf(3, KlickTaverne); }, false},
      {15, 7, 1, 6, 1564, [] { Spieler[0].Landespunkte[6] = 51; }},
      {15, 7, 1, 6, 1564, [] { Spieler[0].Landespunkte[6] = 50; }, false},
      {16, 2, 1, 6, 1566, [] { England(101); }},
      {16, 2, 1, 6, 1566, [] { England(100); }, false},
      {17, 2, 1, 6, 1569, [] { England(151); }},
      {17, 2, 1, 6, 1569, [] { England(150); }, false},
      {18, 4, 31, 8, 1570, [] { England(51); }},
      {18, 0, 31, 8, 1570, [] { England(51); }, false},  // Hamburg's land is 2
      {19, 11, 1, 1, 1571, [] { KlickAuf(11, KlickTaverne); Spieler[0].Geld = 251; }},
      {19, 11, 1, 1, 1571, [] { KlickAuf(11, KlickTaverne); Spieler[0].Geld = 250; }, false},
      {20, 5, 1, 7, 1572, [] {}},
      {20, 5, 1, 9, 1572, [] {}, false},
      {21, 3, 28, 2, 1572, [] { Stadt[3].AnsehenStadt[0] = 1; }},
      {21, 3, 28, 2, 1572, [] { Stadt[3].AnsehenStadt[0] = 0; }, false},
      {22, 3, 1, 4, 1574, [] { Stadt[3].AnsehenStadt[0] = 51; }},
      {22, 3, 1, 4, 1574, [] { Stadt[3].AnsehenStadt[0] = 50; }, false},
      {23, 1, 1, 1, 1573, [] {}},
      {23, 0, 1, 1, 1573, [] {}, false},
      {24, 2, 1, 1, 1576, [] { England(76); }},
      {24, 2, 1, 1, 1576, [] { England(75); }, false},
      {25, 2, 1, 1, 1578, [] { England(26); KlickAuf(2, KlickGesandtschaft); }},
      {25, 2, 1, 1, 1578, [] { England(26); }, false},
      {26, 4, 30, 6, 1580, [] { England(26); KlickAuf(4, KlickTaverne); }},
      {26, 4, 1, 7, 1580, [] { England(26); KlickAuf(4, KlickTaverne); }, false},
      {27, 2, 1, 1, 1580, [] {}},
      {27, 3, 1, 1, 1580, [] {}, false},
      {28, 3, 31, 5, 1583, [] { England(101); Spieler[0].Geld = 151; }},
      {28, 3, 31, 5, 1583, [] { England(101); Spieler[0].Geld = 150; }, false},
      {29, 5, 1, 1, 1584, [] { England(51); }},
      {29, 5, 1, 1, 1584, [] { England(50); }, false},
      {30, 3, 1, 2, 1587, [] { England(401); }},
      {30, 3, 1, 1, 1588, [] { England(401); }, false},
      {30, 3, 1, 2, 1587, [] { England(400); }, false},
      {31, 6, 31, 5, 1573, [] {}},
      {31, 6, 1, 6, 1573, [] {}, false},
  };
  for (const Fall& f : faelle) {
    // A fresh table matters here, since a quest that fired in one row would be spent for the next.
    // After the last row the framework calls TearDown once more, so that too must bear a second
    // call.
    SetUp();
    Datum(f.Tag, f.Monat, f.Jahr);
    // Must follow SetUp, which clears the picture name and the flags that the row is about to set.
    f.Lage();
    const int r = Pruefe(f.Stadt);
    const std::string name = std::to_string(f.Quest) + " in " + std::to_string(f.Stadt);
    // A negative row says only that this one quest does not start; it still passes if a different
    // quest takes the moment.
    EXPECT_EQ(r == 1 && QuestZustand.Questnummer == f.Quest, f.Startet) << name;
    if (f.Startet) {
      // A story quest is struck from the table by the number -1 as it starts. The unary plus hands
      // the test macro a promoted copy instead of a reference to the field, and a small integer
      // prints as a number.
      EXPECT_EQ(+Questtabelle[f.Quest].Nummer, -1) << name;
      EXPECT_EQ(+QuestZustand.Queststatus, 0) << name;
      EXPECT_FALSE(Snapshot()) << name;
    }
    TearDown();
  }
}

TEST_F(Ausloeser, StoryQuestsComeOnceAndOnlyWhileNothingElseHolds) {
  Datum(1, 12, 1558);  // quest 12, anywhere but Le Havre
  // A new quest drops the items carried for the last one; a resumed script keeps them, as the
  // resume test checks.
  QuestGegenstand[2].Getragen = 1;
  EXPECT_EQ(Pruefe(3), 1);
  EXPECT_EQ(+QuestGegenstand[2].Getragen, 0);
  // Status 1 alone blocks a start, so it is cleared to make sure the next 0 comes from the spent
  // table entry.
  QuestZustand.Status = 0;
  EXPECT_EQ(Pruefe(3), 0);  // fired already
  InitQuestTabelle();
  // Six single obstacles, each tried in an otherwise good situation: a waiting script, prison in
  // this very town, a new player waiting, a change of place, no ships, and a quest already
  // running.
  for (auto lage : std::vector<std::function<void()>>{
           [] { QuestZustand.Fortsetzen = 1; }, [] { Spieler[0].Kerker[3] = 1; },
           [] { NeuerSpielerWartet = 1; }, [] { QuestZustand.Ortswechsel = 1; },
           [] { Spieler[0].AktiveSchiffe = 0; }, [] { QuestZustand.Status = 1; }}) {
    SetUp();
    Datum(1, 12, 1558);
    lage();
    EXPECT_EQ(Pruefe(3), 0);
    EXPECT_NE(+QuestZustand.Questnummer, 12);
  }
  SetUp();
  Datum(1, 12, 1558);
  // Same date and player as above, so the place alone keeps quest 12 away.
  EXPECT_EQ(Pruefe(Piratennest), 0);
  EXPECT_EQ(Pruefe(OffeneSee), 0);
}

TEST_F(Ausloeser, TheTradersRandomQuestIsTriedOnceADay) {
  Datum(1, 6, 1565);
  Ort(3);
  Stadt[2].AnsehenStadt[0] = 26;
  int gestartet = 0;
  // The start is a matter of chance, so the loop goes on until it happens. The limit of 40 turns a
  // quest that never starts into a failed assertion instead of an endless loop.
  for (int versuch = 0; versuch < 40 && gestartet == 0; ++versuch) {
    // Clearing the day flag stands in for the next day. The check sets it again whether or not the
    // quest starts, which is what stops a second try.
    QuestZustand.Tagesflags[0][5] = 0;
    gestartet = Pruefe(2);
    EXPECT_EQ(+QuestZustand.Tagesflags[0][5], 1);
    if (gestartet == 0) {
      EXPECT_EQ(Pruefe(2), 0);  // no second try that day
    }
  }
  ASSERT_EQ(gestartet, 1);
  EXPECT_EQ(+QuestZustand.Questnummer, 126);
  EXPECT_STREQ(Questtabelle[126].Logikdatei, "zufh01.lgk");
  EXPECT_EQ(+Questtabelle[126].Nummer, 126);  // repeatable
}

// The limit is inclusive: a need of 500 is met by exactly 500 free storage and missed by 499.
// Date, click and workshop stay the same between the two calls.
TEST_F(Ausloeser, TheManufactoryQuestsOfThePrisonAndTheTavern) {
  Datum(1, 6, 1565);
  Manufaktur[4] = {};
  Manufaktur[4].Besitzer = Niemand;
  // The same town as the storage entry below and as the call; the three have to agree.
  Manufaktur[4].Stadt = 2;
  Manufaktur[4].Lagerbedarf = 500;
  Manufaktur[4].AnzahlTage = 0;
  Spieler[0].FreieGesLagerkapazitaet[2] = 500;
  std::strcpy(AktuellerBildschirm.Bildname, "TAVERNE.PIZ");
  Mauszustand.x = 150;
  Mauszustand.y = 300;
  Mauszustand.knoepfe = MausLinks;
  Ort(6);
  EXPECT_EQ(Pruefe(2), 1);
  EXPECT_EQ(+QuestZustand.Questnummer, 101);
  EXPECT_EQ(+Questtabelle[101].Nummer, 101);
  // Without this the running quest would block the second call and the storage would not be tested
  // at all.
  QuestZustand.Status = 0;
  Spieler[0].FreieGesLagerkapazitaet[2] = 499;
  EXPECT_EQ(Pruefe(2), 0);
}

TEST_F(Ausloeser, AStoppedScriptResumesWhenItsComparisonHolds) {
  QuestZustandSatz& q = QuestZustand;
  q.Fortsetzen = 1;
  // Kind 1 compares two operands and kind 2 waits for a click. Neither branch takes a 3, which
  // another test uses as an unknown kind.
  q.Stopart = 1;
  q.Questnummer = 7;
  q.Questspieler = 0;
  std::strcpy(q.LinkerOperand, "GELD");
  std::strcpy(q.RechterOperand, "5000");
  // A strict comparison: 5000 does not pass, 5001 does.
  q.Operator = '>';
  QuestGegenstand[1].Getragen = 1;
  Spieler[0].Geld = 5000;
  EXPECT_EQ(Pruefe(2), 0);
  Spieler[0].Geld = 5001;  // the variables are fetched from the world first
  EXPECT_EQ(Pruefe(2), 1);
  EXPECT_EQ(+q.Status, 1);
  EXPECT_EQ(+q.Questnummer, 7);
  EXPECT_EQ(+QuestGegenstand[1].Getragen, 1);
  // Cleared so that the two refusals that follow come from the wrong player and from prison, not
  // from the script that has just resumed.
  q.Status = 0;
  EXPECT_EQ(PruefeOrtsereignisse(2, 1), 0);  // another player's turn
  // Kerker is indexed by town, so the entry has to be that of town 2, where the check is made.
  Spieler[0].Kerker[2] = 3;
  EXPECT_EQ(Pruefe(2), 0);  // in prison here
}

// A word is looked up as a variable: LONDON gives 2 and an unknown name 0. A leading minus or
// digit makes a number, read up to the first other character, so 12abc counts as 12. An unknown
// operator such as # is never met, not even for 3 and 4.
TEST_F(Ausloeser, StopOperandsAndOperators) {
  QuestZustandSatz& q = QuestZustand;
  q.Fortsetzen = 1;
  q.Stopart = 1;
  const Vergleich faelle[] = {
      {"-5", '<', "0", 1},   {"+5", '=', "0", 1},  // +5 is a variable name: 0
      {"LONDON", '=', "2", 1}, {"3", '!', "4", 1}, {"3", '!', "3", 0}, {"3", '#', "4", 0},
      {"UNBEKANNT", '=', "0", 1}, {"12abc", '=', "12", 1},
  };
  PruefeVergleiche(faelle);
  // The last case left 12abc = 12 in place, which has just held, so the 0 is due to the kind
  // alone. The same operands then serve to show that nothing is met while no script waits.
  q.Stopart = 3;
  EXPECT_EQ(PruefeStopbedingung(), 0);
  q.Fortsetzen = 0;
  q.Stopart = 1;
  EXPECT_EQ(PruefeStopbedingung(), 0);
}

TEST_F(Ausloeser, AClickStopOnOneAreaOrAList) {
  QuestZustandSatz& q = QuestZustand;
  q.Fortsetzen = 1;
  q.Stopart = 2;
  KlickAuf(2, KlickTaverne);
  Mauszustand.knoepfe = MausRechts;  // either button
  std::strcpy(q.Klickflaeche, "TAVERNE");
  EXPECT_EQ(PruefeStopbedingung(), 1);
  // Blanks after a comma do not count as part of the name. The position found is stored counting
  // from 1, so TAVERNE as third entry gives 3.
  std::strcpy(q.Klickflaeche, "(KIRCHE, WERFT,TAVERNE)");
  EXPECT_EQ(PruefeStopbedingung(), 1);
  EXPECT_EQ(+q.KLICKFLAECHE, 3);
  std::strcpy(q.Klickflaeche, "(KIRCHE,WERFT)");
  EXPECT_EQ(PruefeStopbedingung(), 0);
  // A miss overwrites the 3 of the list before, so a script cannot read a stale position.
  EXPECT_EQ(+q.KLICKFLAECHE, -1);
  // The position depends on the pointer alone and the stop on the button as well: with no button
  // down the check fails and yet stores 2.
  Mauszustand.knoepfe = 0;
  std::strcpy(q.Klickflaeche, "(KIRCHE,TAVERNE)");
  EXPECT_EQ(PruefeStopbedingung(), 0);
  EXPECT_EQ(+q.KLICKFLAECHE, 2);
  // The pointer still rests on the tavern. Doubled brackets and small letters are accepted, while
  // an empty entry or an empty list matches nothing and gives -1.
  EXPECT_EQ(PruefeKlickflaechenListe("((taverne)"), 1);
  EXPECT_EQ(PruefeKlickflaechenListe("(A,)"), -1);
  EXPECT_EQ(PruefeKlickflaechenListe(""), -1);
}

// Flags is called only after a successful start. The table of failing conditions passes nullptr
// there, so a loop over that table must not call it, since an empty std::function throws.
struct Episode {
  int Quest;
  int Stadt;
  int Tag, Monat, Jahr;
  std::function<void()> Lage;
  std::function<bool()> Flags;
};

// Many rows need the way cleared for them. Episode 119 has day flag 15 set because the tribunal,
// episode 140, would otherwise fit the same situation. Some dates hang on the place: 155 starts in
// London from 16 May 1568 but at sea only from 1 June. Several locks are read in the row of a
// player other than 0, which shows that these events are settled for more than the player who met
// them.
TEST_F(Ausloeser, TheEpisodesSetTheirFlagsAndWriteTheSnapshot) {
  const Episode faelle[] = {
      {140, 2, 1, 6, 1565, [] { Spieler[0].Reisetage = 0; Stadt[2].Bekanntheit[0] = 51; },
       [] { return Spieler[0].Verurteilt == 1 && QuestZustand.Tagesflags[0][15] == 1 && TribunalGestartet == 1; }},
      {111, 2, 1, 6, 1565, [] { Ort(3); std::strcpy(AktuellerBildschirm.Bildname, "HAENDLE0.PIZ");
                                Mauszustand.x = 450; Mauszustand.y = 200; Mauszustand.knoepfe = MausLinks; },
       [] { return true; }},
      {119, 2, 1, 6, 1565, [] { Spieler[0].Reisetage = 0; Stadt[2].Bekanntheit[0] = 81; QuestZustand.Tagesflags[0][15] = 1; },
       [] { return QuestZustand.Tagesflags[0][0] == 1; }},
      {120, 15, 1, 6, 1565, [] { Spieler[0].Fahrtzaehler = 10; }, [] { return true; }},
      {125, 2, 1, 6, 1565, [] { Ort(6); TavernenKlickflaechen[0][7].Aktiv = 1;
                                std::strcpy(AktuellerBildschirm.Bildname, "TAVERNE.PIZ");
                                Mauszustand.x = 650; Mauszustand.y = 100; Mauszustand.knoepfe = MausLinks; },
       [] { TavernenKlickflaechen[0][7].Aktiv = 0; return QuestZustand.Tagesflags[0][4] == 1; }},
      {128, 11, 1, 6, 1565, [] { Piratenwirt(2); }, [] { return QuestZustand.Tagesflags[0][4] == 1; }},
      {136, 2, 1, 6, 1565, [] { Rumpf(25); }, [] { return QuestZustand.Tagesflags[0][12] == 1 && QuestZustand.Tagesflags[0][13] == 0; }},
      {137, 2, 1, 6, 1565, [] { Rumpf(29); QuestZustand.Tagesflags[0][12] = 1; },
       [] { return QuestZustand.Tagesflags[0][13] == 1; }},
      {138, 2, 1, 6, 1565, [] { Ort(16); Mauszustand.x = 30; Mauszustand.y = 300; Mauszustand.knoepfe = MausLinks; },
       [] { return true; }},
      {139, 2, 29, 8, 1565, [] { Ort(10); },
       [] { return QuestZustand.Jahresflags[0][0] == 1; }},
      {141, 2, 1, 6, 1565, [] { Spieler[0].Verurteilt = 1; Spieler[0].Reisetage = 0; Begnadigung[0] = 1; },
       [] { return Begnadigung[0] == 0; }},
      {142, 2, 1, 6, 1565, [] { Spieler[0].Zustand = 1; },
       [] { return QuestZustand.Questsperren[3][0] == 1; }},
      {143, 2, 1, 6, 1565, [] { Spieler[0].AktiveSchiffe = 0; KlickAuf(2, KlickGesandtschaft); },
       [] { return QuestZustand.Tagesflags[0][16] == 1 && QuestZustand.Questsperren[0][12] == 1; }},
      {151, 15, 15, 3, 1559, [] {}, [] { return QuestZustand.Questsperren[2][1] == 1; }},
      {152, 2, 15, 4, 1560, [] { QuestZustand.Questsperren[0][2] = 0; },
       [] { return QuestZustand.Questsperren[0][2] == 1; }},
      {155, 15, 1, 6, 1568, [] {}, [] { return QuestZustand.Questsperren[1][3] == 1; }},
      {155, 2, 16, 5, 1568, [] {}, [] { return true; }},
      {157, 2, 1, 1, 1577, [] { England(301); Spieler[0].Zustand = 2; QuestZustand.Questsperren[0][0] = 1; },
       [] { return QuestZustand.Questsperren[0][11] == 1; }},
      {158, 4, 1, 8, 1570, [] {}, [] { return QuestZustand.Questsperren[0][4] == 1; }},
      {159, 7, 1, 7, 1573, [] {}, [] { return QuestZustand.Questsperren[0][5] == 1; }},
      {160, 2, 1, 1, 1569, [] { England(49); }, [] { return QuestZustand.Questsperren[0][9] == 1; }},
      {161, 15, 1, 12, 1575, [] {}, [] { return QuestZustand.Questsperren[3][6] == 1; }},
      {162, 2, 26, 11, 1586, [] { Erledigt(); Spieler[0].Titel = 2; }, [] { return QuestZustand.Questsperren[0][7] == 1; }},
      {163, 2, 1, 1, 1587, [] { Erledigt(); Spieler[0].Titel = 3; Spieler[0].PolPunkte = 601; England(401); },
       [] { return QuestZustand.Questsperren[0][8] == 1 && QuestZustand.Questsperren[3][8] == 1; }},
  };
  for (const Episode& f : faelle) {
    SetUp();
    Datum(f.Tag, f.Monat, f.Jahr);
    f.Lage();
    const int r = Pruefe(f.Stadt);
    const std::string name = std::to_string(f.Quest);
    EXPECT_EQ(r, 1) << name;
    EXPECT_EQ(+QuestZustand.Questnummer, f.Quest) << name;
    EXPECT_EQ(+QuestZustand.Queststatus, 2) << name;
    // Unlike a story quest, an episode keeps its table entry. What stops a repeat is a flag or
    // lock of its own, where it has one.
    EXPECT_NE(+Questtabelle[f.Quest].Nummer, -1) << name;
    EXPECT_TRUE(Snapshot()) << name;
    // Has to run before TearDown, and after the start, because the function reads the globals as
    // the start left them. For episode 125 it also switches the tavern area off again.
    EXPECT_TRUE(f.Flags()) << name;
    TearDown();
  }
}

TEST_F(Ausloeser, NoEpisodesWhereTheirConditionsFail) {
  const Episode faelle[] = {
      {111, 2, 1, 6, 1565, [] { Ort(3); std::strcpy(AktuellerBildschirm.Bildname, "HAENDLE0.PIZ");
                                Mauszustand.x = 450; Mauszustand.y = 200; Mauszustand.knoepfe = MausLinks;
                                // The click is the same one that starts 111 in the table above;
                                // what differs is player 1's script waiting for a click on a list
                                // of areas.
                                QuestZustand.Fortsetzen = 1; QuestZustand.Questspieler = 1; QuestZustand.Stopart = 2;
                                std::strcpy(QuestZustand.Klickflaeche, "(HAENDLER,TUER)"); },
       nullptr},
      {140, 15, 1, 6, 1565, [] { Spieler[0].Reisetage = 0; }, nullptr},  // no town at sea
      {119, 2, 1, 6, 1565, [] { Spieler[0].Reisetage = 0; Stadt[2].Bekanntheit[0] = 100; QuestZustand.Tagesflags[0][15] = 1; },
       nullptr},
      {120, 15, 1, 6, 1565, [] { Spieler[0].Fahrtzaehler = 9; }, nullptr},
      {125, 2, 1, 6, 1565, [] { Ort(6); TavernenKlickflaechen[0][7].Aktiv = 1;
                                std::strcpy(AktuellerBildschirm.Bildname, "TAVERNE.PIZ");
                                Mauszustand.x = 650; Mauszustand.y = 100; Mauszustand.knoepfe = MausLinks;
                                // The only difference from the starting row: the day flag is
                                // already used up.
                                QuestZustand.Tagesflags[0][4] = 1; },
       nullptr},
      {128, 11, 1, 6, 1565, [] { Piratenwirt(1); }, nullptr},
      {136, 2, 1, 6, 1565, [] { Rumpf(40); }, nullptr},
      {137, 2, 1, 6, 1565, [] { Rumpf(30); QuestZustand.Tagesflags[0][12] = 1; }, nullptr},
      {138, 2, 1, 6, 1565, [] { Ort(16); Mauszustand.x = 10; Mauszustand.y = 300; Mauszustand.knoepfe = MausLinks; },
       nullptr},
      {139, 2, 5, 9, 1565, [] { Ort(10); }, nullptr},
      {141, 2, 1, 6, 1565, [] { Spieler[0].Verurteilt = 1; Spieler[0].Reisetage = 0; }, nullptr},
      {142, 2, 1, 6, 1565, [] {}, nullptr},
      {143, 2, 1, 6, 1565, [] { Spieler[0].AktiveSchiffe = 0; KlickAuf(2, KlickGesandtschaft);
                                // The lock that the episode sets itself; with it the same click in
                                // the embassy starts nothing.
                                QuestZustand.Questsperren[0][12] = 1; },
       nullptr},
      {151, 15, 14, 3, 1559, [] {}, nullptr},
      {155, 15, 31, 5, 1568, [] {}, nullptr},
      {155, 2, 15, 5, 1568, [] {}, nullptr},
      {157, 2, 1, 1, 1577, [] { England(300); Spieler[0].Zustand = 2; QuestZustand.Questsperren[0][0] = 1; }, nullptr},
      {158, 4, 31, 7, 1570, [] {}, nullptr},
      {159, 7, 30, 6, 1573, [] {}, nullptr},
      {160, 2, 1, 1, 1569, [] { England(50); }, nullptr},
      {161, 15, 30, 11, 1575, [] {}, nullptr},
      {152, 2, 14, 4, 1560, [] { QuestZustand.Questsperren[0][2] = 0; }, nullptr},
      {162, 2, 20, 11, 1586, [] { Erledigt(); Spieler[0].Titel = 2; }, nullptr},
      {163, 2, 1, 1, 1587, [] { Erledigt(); Spieler[0].Titel = 3; Spieler[0].PolPunkte = 600; England(401); }, nullptr},
  };
  for (const Episode& f : faelle) {
    SetUp();
    Datum(f.Tag, f.Monat, f.Jahr);
    f.Lage();
    // Stricter than the story table: nothing at all may start here, so each row has to rule out
    // other quests too. The message names the one that did.
    EXPECT_EQ(Pruefe(f.Stadt), 0) << f.Quest << " started " << QuestZustand.Questnummer;
    EXPECT_FALSE(Snapshot()) << f.Quest;
    TearDown();
  }
}

// The kind of the chosen task picks the files, with kind 7 giving gd_107. TAGEWERT is the days
// left: due on the 11th, today the 1st, hence 10. Two entries have kind 7, so VORGEGEBEN is 2, and
// of their states 1 and 2 just one counts for ERFOLGREICH.
TEST_F(Ausloeser, TheTaskEpisodeTakesItsScriptFromTheTask) {
  Datum(1, 6, 1565);
  QuestZustand.Aufgabenwahl = 1;
  QuestZustand.Aufgabenindex = 3;
  Aufgabe& a = Aufgabenplan[0].Eintrag[3];
  a.Art = 7;
  a.Tag = 11;
  // Counted from 0 like the game date, so 5 is the same month as the 6 passed to Datum.
  a.Monat = 5;
  a.Jahr = 1565;
  a.Zustand = 1;
  Aufgabenplan[0].Eintrag[9].Art = 7;
  Aufgabenplan[0].Eintrag[9].Zustand = 2;
  EXPECT_EQ(Pruefe(2), 1);
  EXPECT_EQ(+QuestZustand.Questnummer, 134);
  EXPECT_STREQ(Questtabelle[134].Logikdatei, "gd_107.lgk");
  EXPECT_STREQ(Questtabelle[134].Textdatei, "gd_107.asc");
  // The choice is used up by the start, so the next check does not begin the task again.
  EXPECT_EQ(+QuestZustand.Aufgabenwahl, 0);
  EXPECT_EQ(+QuestZustand.TAGEWERT, 10);
  EXPECT_EQ(+QuestZustand.GD_ERGEBNIS, 1);
  EXPECT_EQ(+QuestZustand.VORGEGEBEN, 2);
  EXPECT_EQ(+QuestZustand.ERFOLGREICH, 1);
}

TEST_F(Ausloeser, AWaitingScriptSurvivesAnEpisode) {
  // Player 1's script waits; player 0 meets an episode (quest 151).
  QuestZustandSatz& q = QuestZustand;
  // The script belongs to player 1, so the check for player 0 passes over it and is free to start
  // the episode.
  q.Fortsetzen = 1;
  q.Stopart = 1;
  q.Questspieler = 1;
  q.Questnummer = 9;
  q.PositionLogikfile = 321;
  std::strcpy(q.LinkerOperand, "GELD");
  std::strcpy(q.RechterOperand, "1");
  q.Operator = '<';
  std::strcpy(QuestGegenstand[5].Name, "SCHATZ");
  QuestGegenstand[5].Getragen = 1;
  SetzeVar("MERKER4", 44);
  std::strcpy(Texttabelle.Logikpuffer, "#10 MERKER4 +1");
  QuestBilanz.Geld = 250;
  Datum(20, 5, 1559);
  EXPECT_EQ(Pruefe(3), 1);
  EXPECT_EQ(+q.Questnummer, 151);
  // While the episode runs, the waiting script exists only in the snapshot; the live state no
  // longer shows it.
  EXPECT_EQ(+q.Fortsetzen, 0);
  // The episode runs and changes the quest state.
  std::memset(Texttabelle.Logikpuffer, 0, 100);
  // Together with the lines around it this spoils the values the snapshot should hold, so that the
  // checks below cannot pass on leftovers.
  SetzeVar("MERKER4", 0);
  QuestGegenstand[5].Getragen = 0;
  QuestBilanz.Geld = 0;
  // Marks the episode as finished; a status of 1 would also make the last check return 0 for the
  // wrong reason.
  q.Status = 0;
  // The game loop reads the snapshot back.
  ASSERT_TRUE(LiesQuestzwischenstand("quest").geladen);
  EXPECT_EQ(+q.Fortsetzen, 1);
  EXPECT_EQ(+q.Questnummer, 9);
  EXPECT_EQ(+q.Questspieler, 1);
  EXPECT_EQ(+q.PositionLogikfile, 321);
  // Reading the snapshot brings back the older script but must not undo this lock, or the episode
  // would start again at the next check.
  EXPECT_EQ(+q.Questsperren[2][1], 1);  // the episode's own flags stay
  EXPECT_EQ(+QuestGegenstand[5].Getragen, 1);
  EXPECT_EQ(Var("MERKER4"), 44);
  EXPECT_STREQ(Texttabelle.Logikpuffer, "#10 MERKER4 +1");
  EXPECT_EQ(+QuestBilanz.Geld, 250);
  EXPECT_EQ(Pruefe(3), 0);  // it does not fire again
}

TEST_F(Ausloeser, NoEpisodeWithoutItsSnapshot) {
  std::filesystem::create_directories(Pfad("QUEST.TMP"));  // cannot be written over
  // The date and town at which episode 151 starts in the test before, so the blocked file is what
  // holds it back.
  Datum(20, 5, 1559);
  Spieler[0].Verurteilt = 0;
  const QuestZustandSatz vorher = QuestZustand;
  EXPECT_EQ(Pruefe(3), 0);
  // Compares the whole state byte by byte, so a field changed by the failed start shows up without
  // being named here.
  EXPECT_EQ(std::memcmp(&vorher, &QuestZustand, sizeof vorher), 0);
  Spieler[0].Reisetage = 0;
  // With 0 travel days, 51 is enough for the tribunal, so 60 would start it. The conviction and
  // the tribunal mark must not outlast a start that failed.
  Stadt[3].Bekanntheit[0] = 60;  // the tribunal would mark the player
  EXPECT_EQ(Pruefe(3), 0);
  EXPECT_EQ(+Spieler[0].Verurteilt, 0);
  EXPECT_EQ(TribunalGestartet, 0);
}

// Spain's bankruptcy (161) whose snapshot cannot be written does not start
// and leaves the bond holdings in Spain's towns; with its snapshot it clears
// them.
using Schnappschussfehler = Ausloeser;

// The alias gives the test a suite name of its own with the same fixture. One call fails and an
// identical one succeeds, so the missing snapshot is the only thing that can account for the
// difference.
TEST_F(Schnappschussfehler, SpainsBondsStayWhenTheBankruptcyCannotStart) {
  Datum(1, 12, 1575);
  std::vector<int> spanien;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Land == 6) spanien.push_back(t);
  }
  // With an empty list the loops below would check nothing and still pass.
  ASSERT_FALSE(spanien.empty());
  // Two players hold bonds, though the check runs for player 0 only; the second column later shows
  // that the other player loses his as well.
  for (int t : spanien) Stadt[t].AnleiheGuthaben[0] = Stadt[t].AnleiheGuthaben[1] = 500;
  std::filesystem::create_directories(Pfad("QUEST.TMP"));  // cannot be written over
  EXPECT_EQ(Pruefe(OffeneSee), 0);
  for (int t : spanien) {
    EXPECT_EQ(+Stadt[t].AnleiheGuthaben[0], 500) << t;
    EXPECT_EQ(+Stadt[t].AnleiheGuthaben[1], 500) << t;
  }
  // Had the failed start set this lock, the bankruptcy could not come at the second attempt.
  EXPECT_EQ(+QuestZustand.Questsperren[1][6], 0);
  // Works because the directory is empty, and frees the name for the real file.
  std::filesystem::remove(Pfad("QUEST.TMP"));
  EXPECT_EQ(Pruefe(OffeneSee), 1);
  EXPECT_EQ(+QuestZustand.Questnummer, 161);
  for (int t : spanien) EXPECT_EQ(+Stadt[t].AnleiheGuthaben[1], 0) << t;
}

TEST_F(Ausloeser, TheQuestTable) {
  EXPECT_EQ(+Questtabelle[0].Nummer, 0);
  EXPECT_STREQ(Questtabelle[0].Logikdatei, "quest059.lgk");
  EXPECT_STREQ(Questtabelle[7].Textdatei, "quest801.asc");
  EXPECT_STREQ(Questtabelle[118].Logikdatei, "kirche.lgk");
  EXPECT_STREQ(Questtabelle[163].Logikdatei, "sekrtx15.lgk");
  EXPECT_EQ(+Questtabelle[149].Nummer, 149);
  EXPECT_EQ(+Questtabelle[150].Nummer, 0);
  EXPECT_STREQ(Questtabelle[50].Logikdatei, "");
  // Clearing the balance is no plain wipe of the whole structure: Reserve8 keeps its 9 while the
  // country values go to 0.
  QuestBilanz.Reserve8 = 9;
  QuestBilanz.Land[5] = 3;
  LoescheQuestBilanz();
  EXPECT_EQ(+QuestBilanz.Land[5], 0);
  EXPECT_EQ(+QuestBilanz.Reserve8, 9);
}

// Stop operands past the 32-bit range stay at its ends.
using AusloeserZahlen = Ausloeser;

// Wrapping instead of clamping would show: 4294967296 would become 0 and make 5 > 0 true, and
// 2147483648 would turn negative and no longer equal 2147483647.
TEST_F(AusloeserZahlen, StopOperandsPastTheRangeStayAtItsEnds) {
  QuestZustandSatz& q = QuestZustand;
  q.Fortsetzen = 1;
  q.Stopart = 1;
  const Vergleich faelle[] = {
      {"5", '>', "4294967296", 0},
      {"5", '>', "9999999999999999999999", 0},
      {"-4294967296", '<', "5", 1},
      {"2147483647", '=', "2147483648", 1},
  };
  PruefeVergleiche(faelle);
}

}  // namespace
