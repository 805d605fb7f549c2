// The programs ended from outside while they run, as a logout, a shutdown,
// kill or a lost display end them. The game, in a window on a display of
// its own, in the first turn of a new game: the merchant sells all his wool
// and buys sailcloth in the trading book, which stays open; then SIGTERM or
// SIGHUP comes (also while the window's close has its quit question up),
// or the X server is killed, or another client destroys the window (also
// one it took off the screen before, as a minimized one is). Each
// ends the game as a close answered yes: code 0, and the autosave, loaded
// as "Continue the last game" loads it, holds the trades. Before a game,
// and in the launcher and the setup program (headless), an end from
// outside is their close: the start menu's quit (code 1), the launcher's
// "4. Quit" (code 10), the setup's end (code 0).
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>

#include "aussen.h"
#include "spiellauf.h"
#include "welt/welt.h"

namespace von_aussen {

namespace {

using namespace spiellauf;

constexpr int Segeltuch = 8, Wolle = 9;
// Real time for a step of a run under the sanitizers on a busy machine.
constexpr int Geduld = 120000;

std::string Mal(const std::string& zeile, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += zeile;
  return s;
}

// In the trading book (F2) the wool (row 9) sold to the last, then
// sailcloth (row 8) bought for half the cash; the book stays open.
std::string HandelImBuch() {
  return Taste("F2", 4000) + Mal(Taste("Down", 200), 9) + Taste("Enter", 300) + Mal(Taste("Right", 200), 8) +
         Taste("Enter", 1000) + Taste("Space", 1000) + Taste("Up", 500) + Taste("Enter", 300) + Taste("Enter", 1000);
}

struct Lauf {
  fs::path demo;
  aussen::Anzeige anzeige;
  pid_t pid = -1;
};

bool Sigterm(Lauf& l) { return kill(l.pid, SIGTERM) == 0; }
bool Sighup(Lauf& l) { return kill(l.pid, SIGHUP) == 0; }
bool ServerWeg(Lauf& l) {
  aussen::Beende(l.anzeige.Pid);
  return true;
}
bool FensterWeg(Lauf& l) { return aussen::ZerstoereFenster(l.anzeige.Name, l.pid, false); }
bool VerstecktesFensterWeg(Lauf& l) { return aussen::ZerstoereFenster(l.anzeige.Name, l.pid, true); }
// The game's save folder turned into a file, its autosave moved away with
// it, then SIGTERM: the close's autosave cannot be written.
bool OhneSpeicherordner(Lauf& l) {
  std::error_code fehler;
  fs::rename(l.demo / "SAVE/DEU", l.demo / "DEU.ALT", fehler);
  std::ofstream(l.demo / "SAVE/DEU") << "kein Ordner";
  return !fehler && Sigterm(l);
}

// The game in the window on a display of its own, played to the trades in
// the book and then `danach`, ended by `beende` once there.
class ImFenster : public ::testing::Test {
 protected:
  void SetUp() override {
    lauf.anzeige = aussen::StarteAnzeige();
    if (lauf.anzeige.Pid < 0) {
      GTEST_SKIP() << "no Xvfb";
    }
    ASSERT_FALSE(lauf.anzeige.Name.empty());
  }
  void TearDown() override {
    aussen::Beende(lauf.anzeige.Pid);
    if (!lauf.demo.empty()) fs::remove_all(lauf.demo);
  }
  void Spiele(const std::string& name, const std::string& danach, bool (*beende)(Lauf&)) {
    lauf.demo = NeueInstallation("aussen_" + name);
    ASSERT_FALSE(lauf.demo.empty());
    const std::string foto = "aussen_" + name + ".png";
    const std::string skript = Startmenue(EineKauffrau(3)) + Warte(8000) + HandelImBuch() + danach + Foto(foto);
    lauf.pid = aussen::Starte(lauf.demo, "game/game", skript, lauf.anzeige.Name, false, 600000);
    ASSERT_GT(lauf.pid, 0);
    const bool dort = aussen::WarteAuf(lauf.demo / foto, lauf.pid, Geduld);
    const bool beendet = dort && beende(lauf);
    code = aussen::Ende(lauf.pid, Geduld);
    ausgabe = Text(lauf.demo / "ausgabe.txt");
    fehler = Text(lauf.demo / "fehler.txt");
    demolauf::BewahreBilder(lauf.demo, "game");
    ASSERT_TRUE(dort) << ausgabe << fehler;
    ASSERT_TRUE(beendet);
  }

  Lauf lauf;
  int code = -1;
  std::string ausgabe, fehler;
};

// What comes after the trades, and the end from outside.
struct Ende {
  const char* Name;
  const char* Danach;
  bool (*Beende)(Lauf&);
};

void PrintTo(const Ende& e, std::ostream* os) { *os << e.Name; }

const Ende Enden[] = {
    {"sigterm", "", Sigterm},
    {"sighup", "", Sighup},
    // The window closed: the quit question stands when the signal comes.
    {"sigterm_bei_der_frage", "close\nwait 1500\n", Sigterm},
    {"server_weg", "", ServerWeg},
    {"fenster_zerstoert", "", FensterWeg},
    // Off the screen the window asks nothing of the display that would
    // fail: only the news of its end tells.
    {"verstecktes_fenster_zerstoert", "", VerstecktesFensterWeg},
};

class VonAussenBeendet : public ImFenster, public ::testing::WithParamInterface<Ende> {};

TEST_P(VonAussenBeendet, EndsAsACloseAnsweredYesWithTheTradesInTheAutosave) {
  const Ende& e = GetParam();
  ASSERT_NO_FATAL_FAILURE(Spiele(e.Name, e.Danach, e.Beende));
  EXPECT_EQ(code, 0) << ausgabe << fehler;
  EXPECT_EQ(fehler.find("X Error"), std::string::npos) << fehler;
  EXPECT_EQ(fehler.find("XIO"), std::string::npos) << fehler;
  ASSERT_EQ(LadeWelt(lauf.demo / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Ladung[Wolle], 0);
  EXPECT_GT(+Spieler[0].Ladung[Segeltuch], 0);
}

class VonAussenOhneSpeicherordner : public ImFenster {};

// No box waits for a click no one gives: the line goes to the console and
// the game ends; the autosave before stays as it was.
TEST_F(VonAussenOhneSpeicherordner, TheFailedAutosaveIsToldAndTheGameEnds) {
  ASSERT_NO_FATAL_FAILURE(Spiele("speichern_scheitert", "", OhneSpeicherordner));
  EXPECT_EQ(code, 0) << ausgabe << fehler;
  EXPECT_NE(ausgabe.find("Der automatische Spielstand konnte nicht geschrieben werden"), std::string::npos) << ausgabe;
  ASSERT_EQ(LadeWelt(lauf.demo / "DEU.ALT/SAVE000.SAV"), "");
  EXPECT_GT(+Spieler[0].Ladung[Wolle], 0);
}

INSTANTIATE_TEST_SUITE_P(Enden, VonAussenBeendet, ::testing::ValuesIn(Enden),
                         [](const ::testing::TestParamInfo<Ende>& i) { return std::string(i.param.Name); });

// A program headless on the real clock, ended by the signal once it has run
// so long: its close's code.
struct Programm {
  const char* Name;
  const char* Datei;
  int Warten;
  int Signal;
  int Code;
};

void PrintTo(const Programm& p, std::ostream* os) { *os << p.Name; }

const Programm Programme[] = {
    // Before its console lines are out and it takes Ctrl-Break.
    {"spiel_beim_start", "game/game", 0, SIGTERM, 1},
    {"spiel_im_startmenue", "game/game", 6000, SIGTERM, 1},
    {"launcher", "launcher/launcher", 1500, SIGTERM, 10},
    {"setup", "setup/setup", 1500, SIGHUP, 0},
};

class ProgrammeVonAussenBeendet : public ::testing::TestWithParam<Programm> {};

TEST_P(ProgrammeVonAussenBeendet, EndAsTheirClose) {
  const Programm& p = GetParam();
  const fs::path demo = NeueInstallation(std::string("aussen_") + p.Name);
  ASSERT_FALSE(demo.empty());
  const std::string skript = Warte(p.Warten) + Foto("da.png") + Warte(600000);
  const pid_t pid = aussen::Starte(demo, p.Datei, skript, "", true, 620000);
  ASSERT_GT(pid, 0);
  const bool da = aussen::WarteAuf(demo / "da.png", pid, Geduld) && kill(pid, p.Signal) == 0;
  const int code = aussen::Ende(pid, Geduld);
  const std::string ausgabe = Text(demo / "ausgabe.txt"), fehler = Text(demo / "fehler.txt");
  fs::remove_all(demo);
  ASSERT_TRUE(da) << ausgabe << fehler;
  EXPECT_EQ(code, p.Code) << ausgabe << fehler;
}

INSTANTIATE_TEST_SUITE_P(Programme, ProgrammeVonAussenBeendet, ::testing::ValuesIn(Programme),
                         [](const ::testing::TestParamInfo<Programm>& i) { return std::string(i.param.Name); });

}  // namespace

}  // namespace von_aussen
