/*
 * Checks how names and command strings become file names for music, animations and rectangle data,
 * and how a mouse poll leaves an abort mark. The name rules and the command parser are judged by
 * what they return. The rectangle loader and the mouse check also leave results in globals, so
 * their cases read those after each call and depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include "engine/graphics/installation.h"
#include "engine/platform/maus.h"
#include "oberflaeche/klang.h"

namespace {

using Liste = std::vector<std::string>;

TEST(Musikliste, FmPlaysTheNameAndOtherDevicesTheirOwnFiles) {
  EXPECT_EQ(Musikliste("x.mid", true), Liste{"x.mid"});
  EXPECT_EQ(Musikliste("x.mid", false), Liste{"x.mpu"});
  // The battle piece is the one name here that yields two files. The second, "schlach2", gives up
  // its last letter for the digit and so keeps eight characters before the dot.
  EXPECT_EQ(Musikliste("schlacht.mid", false), (Liste{"schlacht.mpu", "schlach2.mpu"}));
  EXPECT_EQ(Musikliste("SCHLACHT.MID", true), Liste{"SCHLACHT.MID"});
  EXPECT_EQ(Musikliste("a.m", false), Liste{"a.mpu"});
  EXPECT_EQ(Musikliste("lied", false), Liste{"lied.mpu"});
  EXPECT_EQ(Stadtmusikliste(true).size(), 4u);
  // The whole list is compared, so the order counts too: th6 stands before th5.
  EXPECT_EQ(Stadtmusikliste(false), (Liste{"th1.mpu", "th2.mpu", "th3.mpu", "th4.mpu", "th6.mpu", "th5.mpu"}));
}

// Another device's file replaces the three characters behind the first dot
// and keeps what follows them.
TEST(Musikendung, ThreeCharactersBehindTheFirstDotBecomeMpu) {
  EXPECT_EQ(Musikliste("x.midi", false), Liste{"x.mpui"});
  // The three characters behind the first dot are "b.m"; they become "mpu" and the "id" left over
  // stays, giving "a.mpuid".
  EXPECT_EQ(Musikliste("a.b.mid", false), Liste{"a.mpuid"});
  EXPECT_EQ(Musikliste("a.m", false), Liste{"a.mpu"});
}

TEST(Animationsbefehl, ModePersonsAndFile) {
  struct Fall {
    const char* befehl;
    int modus;
    const char* personen;
    const char* datei;
  };
  // Persons and file come back in upper case. A file counts only inside square brackets, so the
  // bare see.anm leaves it empty while the persons are still read. An unknown word such as TANZ,
  // or an empty command, falls to AnimKlang.
  const Fall faelle[] = {
      {"CUT(ADJUTANT: [see.anm])", AnimSchnitt, "ADJUTANT", "SEE.ANM"},
      {"  voll(a,b:[x.anm])", AnimVoll, "A,B", "X.ANM"},
      {"CUT(ADJUTANT: see.anm)", AnimSchnitt, "ADJUTANT", ""},
      {"SOUND(X: [a.wav])", AnimKlang, "X", "A.WAV"},
      {"TANZ(X: [a.anm])", AnimKlang, "X", "A.ANM"},
      {"window(KOENIGIN:)", AnimFenster, "KOENIGIN", ""},
      {"LOOP", AnimSchleife, "", ""},
      {"", AnimKlang, "", ""},
  };
  for (const Fall& f : faelle) {
    const Animationsbefehl a = ZerlegeAnimationsbefehl(f.befehl);
    EXPECT_EQ(a.Modus, f.modus) << f.befehl;
    EXPECT_EQ(a.Personen, f.personen) << f.befehl;
    EXPECT_EQ(a.Datei, f.datei) << f.befehl;
  }
}

TEST(Animationsbefehl, LongPartsAreCut) {
  // Both parts are longer than their limits: 150 persons' characters are cut to 99 and 200 file
  // characters to 129.
  const std::string datei(200, 'd');
  const Animationsbefehl a = ZerlegeAnimationsbefehl(("CUT(" + std::string(150, 'p') + ": [" + datei + "])").c_str());
  EXPECT_EQ(a.Personen.size(), 99u);
  EXPECT_EQ(a.Datei.size(), 129u);
}

TEST(AncDatei, NamedAfterTheLogicFile) {
  EXPECT_EQ(AncDateiname("quest1.lgk"), "QUEST1.ANC");
  EXPECT_EQ(AncDateiname("Q.Lgk"), "Q.ANC");
  EXPECT_EQ(AncDateiname("ohne"), "OHNE");
}

using AncLaden = Installation;

TEST_F(AncLaden, TellsWhetherTheRectangleFileWasRead) {
  Lege("QUEST1.ANC", "4;LONDON");
  EXPECT_EQ(LadeAncDatei("quest1.lgk"), 1);
  EXPECT_EQ(Ancpuffer[0], '4');
  EXPECT_EQ(Ancname, "QUEST1.ANC");
  // A failed load must also clear the name left by the successful one before it, or the old file
  // would still seem loaded. An empty file counts as not read.
  EXPECT_EQ(LadeAncDatei("fehlt.lgk"), 0);
  EXPECT_TRUE(Ancname.empty());
  Lege("LEER.ANC", "");
  EXPECT_EQ(LadeAncDatei("leer.lgk"), 0);
}

TEST(Mausabbruch, TheSecondPollsButtonSetsTheMark) {
  Mauszustand = MausDaten{};
  Mauszustand.gestartet = 1;
  Mausabbruch = 0;
  EXPECT_EQ(PruefeMausAbbruch(), 0);
  EXPECT_EQ(Mausabbruch, 0);
  Mauszustand.knoepfe = 2;
  EXPECT_EQ(PruefeMausAbbruch(), 2);
  EXPECT_EQ(Mausabbruch, 1);
  Mauszustand.knoepfe = 0;
  EXPECT_EQ(PruefeMausAbbruch(), 0);
  EXPECT_EQ(Mausabbruch, 1);  // the mark stays
  // The mouse state is global, so it goes back to its defaults for the tests that follow.
  Mauszustand = MausDaten{};
}

}  // namespace
