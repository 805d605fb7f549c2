/*
 * Feeds made-up argument lists to the command-line parser and compares the start flags and four
 * switches it returns. Further cases check that the parser changes the argument texts in place,
 * and what the console lines and the start flag word make of a parsed or default Kommandozeile. A
 * flag value of -1 stands for "not given" throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/programm.h"
#include "engine/start/start.h"

namespace {

struct Fall {
  std::vector<std::string> argumente;
  int32_t flags;
  bool cdon, koords, englisch, ohneEditor;
};

// Puts a program name in front, so that the first given argument lands at argv[1]. The pointers
// are taken only once all the strings are in place, since growing the vector later could move
// them. The strings are copies because the parser writes upper case into them.
Kommandozeile Lies(std::vector<std::string> argumente) {
  std::vector<std::string> texte = {"GAME"};
  texte.insert(texte.end(), argumente.begin(), argumente.end());
  std::vector<char*> argv;
  for (std::string& t : texte) argv.push_back(t.data());
  return LiesKommandozeile(static_cast<int>(argv.size()), argv.data());
}

TEST(Kommandozeile, WordsCountWhereTheyStand) {
  // Position decides: "-E" counts before PARAM_13 but not behind it, and cdon counts as the third
  // argument but not as the fourth. ENG is found inside the first argument, as in "xENGx", yet not
  // as the third. A number too large for 32 bits gives -1, just like no number, while "PARAM_-3"
  // gives -3.
  const Fall faelle[] = {
      {{}, -1, false, false, false, false},
      {{"param_5eng"}, 5, false, false, true, false},
      {{"-e"}, -1, false, false, false, true},
      {{"-E", "PARAM_13"}, 13, false, false, false, true},
      {{"PARAM_13", "-E"}, -1, false, false, false, false},
      {{"koords"}, -1, false, true, false, false},
      {{"KOORDS", "x"}, -1, false, false, false, false},
      {{"a", "b", "cdon"}, -1, true, false, false, false},
      {{"a", "b", "c", "CDON"}, -1, false, false, false, false},
      {{"a", "b", "eng"}, -1, false, false, false, false},
      {{"xENGx"}, -1, false, false, true, false},
      {{"PARAM_x"}, -1, false, false, false, false},
      {{"PARAM_-3"}, -3, false, false, false, false},
      {{"PARAM_99999999999"}, -1, false, false, false, false},
      {{"A_B_PARAM_7"}, -1, false, false, false, false},
      {{"PARAM_+-5"}, -1, false, false, false, false},
      {{"PARAM_\n\t 8"}, 8, false, false, false, false},
      // The blanks reach 51 characters at most: the number is read from the
      // 52nd on, where the first underscore lies further.
      {{std::string(51, 'X') + "77PARAM_5"}, 77, false, false, false, false},
      {{std::string(48, 'X') + "PARAM_5"}, -1, false, false, false, false},
      {{std::string(45, 'X') + "PARAM_5"}, 5, false, false, false, false},
  };
  for (const Fall& f : faelle) {
    const Kommandozeile k = Lies(f.argumente);
    // back() on an empty vector is undefined, so the case without arguments gets a label of its
    // own.
    const std::string was = f.argumente.empty() ? "(none)" : f.argumente.back();
    EXPECT_EQ(k.Startflags, f.flags) << was;
    EXPECT_EQ(k.Cdon, f.cdon) << was;
    EXPECT_EQ(k.Koords, f.koords) << was;
    EXPECT_EQ(k.Englisch, f.englisch) << was;
    EXPECT_EQ(k.OhneEditor, f.ohneEditor) << was;
  }
}

TEST(Kommandozeile, UpperCasesOnlyLettersInPlace) {
  // The byte \xE4 lies outside ASCII and must stay as it is, while the x behind it still becomes
  // X.
  std::string a = "game", b = "-e", c = "param_5\xE4x";
  char* argv[] = {a.data(), b.data(), c.data()};
  LiesKommandozeile(3, argv);
  EXPECT_EQ(a, "game");
  EXPECT_EQ(b, "-E");
  EXPECT_EQ(c, "PARAM_5\xE4X");
}

TEST(Kommandozeile, ConsoleLines) {
  Kommandozeile k;
  // Without Cdon its line is left out altogether rather than printed as off. The blanks before the
  // line ends belong to the expected text.
  EXPECT_EQ(Konsolenzeilen(k), ".\n.\n.\nPARAM_-1\nEDITOR=ON  \n");
  k.Startflags = 13;
  k.Cdon = true;
  k.OhneEditor = true;
  EXPECT_EQ(Konsolenzeilen(k), ".\n.\n.\nPARAM_13\nCDON  \nEDITOR=OFF \n");
}

TEST(Kommandozeile, StartFlagsFromTheVideoSettingsUnlessGiven) {
  Kommandozeile k;
  // A first setting of exactly 1 gives 5, any other value tried gives 4. The second setting adds
  // 8, making 13, but only together with that 1.
  EXPECT_EQ(Startflagwort(k, 1, 0), 5);
  EXPECT_EQ(Startflagwort(k, 1, 1), 13);
  EXPECT_EQ(Startflagwort(k, 0, 1), 4);
  EXPECT_EQ(Startflagwort(k, 7, 0), 4);
  // Zero is a given value and must win over the settings; only -1 lets them decide.
  k.Startflags = 0;
  EXPECT_EQ(Startflagwort(k, 1, 0), 0);
}

}  // namespace
