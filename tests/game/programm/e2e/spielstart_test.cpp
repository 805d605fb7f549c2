// The game program from its start menu on, played headless by input
// scripts on the demo installation: a new game of two players, their turns
// (each saves, then sails), the autosave, a save in slot 3 loaded again in
// the game and from the start menu, the end through the options menu, and
// quitting in the start menu with its exit code and banner. Also the ways
// back to the start menu when the autosave is missing or a save is damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "welt/einstellungen.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "regeln/skriptvariablen.h"
#include "spiellauf.h"
#include "oberflaeche/ortstabelle.h"

namespace {

using namespace spiellauf;

constexpr int Hamburg = 0, Antwerpen = 3;
constexpr char Abbruchzeile[] = "\n\n\n\n ERROR:  Programm normal beendet!  !\n";

NeuesSpiel EinSpielerBeendet() {
  NeuesSpiel n = EineKauffrau(1);
  n.Startmodus = 3;
  return n;
}

class Spielstart : public ::testing::Test {
 protected:
  // One installation for the whole suite: the long game first, then the
  // load of its slot 3 from the start menu.
  static void SetUpTestSuite() {
    demo = NeueInstallation("spielstart");
    if (demo.empty()) return;
    spiel = Spiele(demo, "game/game",
                   Startmenue(ZweiSpieler()) + Warte(8000) +
                       // Anna's first turn in London: slot 1, then to Hamburg.
                       Optionen() + OptionSpeichern(1) + Segle(Hamburg) +
                       // Bert's: a click on the empty slot 5 saves into slot 2.
                       Optionen() + OptionSpeichern(5) + Segle(Antwerpen) + Warte(10000) +
                       // Anna in Hamburg: slot 3, then back to London.
                       Optionen() + OptionSpeichern(3) + Segle(London) + Warte(15000) +
                       // The next turn loads slot 3 and ends the game.
                       Optionen() + OptionLaden(3) + Optionen() + OptionBeenden());
    spielEnde = Bytes(demo / Spielstand(0));
    neuLaden = Spiele(demo, "game/game", LadeAusStartmenue(3) + Warte(3000) + Optionen() + OptionBeenden());
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override { ASSERT_FALSE(demo.empty()); }

  static inline fs::path demo;
  static inline Ergebnis spiel, neuLaden;
  static inline std::vector<unsigned char> spielEnde;
};

TEST_F(Spielstart, NeuesSpielZweierSpielerMitZielUndKapital) {
  ASSERT_EQ(spiel.Code, 0) << spiel.Fehler;
  EXPECT_EQ(spiel.Ausgabe.rfind("Main Ok ......\n.\n.\n.\nPARAM_-1\nEDITOR=ON  \n", 0), 0u) << spiel.Ausgabe;
  EXPECT_EQ(spiel.Ausgabe.find("ERROR"), std::string::npos);

  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  EXPECT_EQ(+AktuellerSpieler, 0);
  EXPECT_EQ(+AktuelleStadt, London);
  EXPECT_EQ(SpielDatum.Tag, 1);
  EXPECT_EQ(SpielDatum.Monat, 5);
  EXPECT_EQ(SpielDatum.Jahr, 1558);
  EXPECT_STREQ(Spieler[0].Name, "Anna");
  EXPECT_STREQ(Spieler[1].Name, "Bert");
  EXPECT_EQ(+Spieler[0].Wappen, 2);
  EXPECT_EQ(+Spieler[1].Wappen, 0);
  EXPECT_EQ(+Spieler[0].Geld, 10000);
  EXPECT_EQ(+Spieler[1].Geld, 25000);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Typ, 2);
  EXPECT_STREQ(Spieler[0].Schiffe[0].Name, "Seeadler");
  EXPECT_EQ(+Spieler[1].Schiffe[0].Typ, 0);
  EXPECT_STREQ(Spieler[1].Schiffe[0].Name, "Kormoran");
  EXPECT_EQ(+Spieler[2].Spielerart, 1);
  EXPECT_EQ(+Spieler[3].Spielerart, 1);
  EXPECT_EQ(+Spielziel.Zieltyp, 3);
  EXPECT_EQ(+Spielziel.Zielbetrag, 270000);
}

TEST_F(Spielstart, JederSpielerSegeltUndDerAutosaveEntsteht) {
  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  EXPECT_EQ(+AktuellerSpieler, 1);
  EXPECT_EQ(+Spieler[0].Ziel, Hamburg);
  EXPECT_GT(+Spieler[0].Reisetage, 0);
  EXPECT_EQ(+Spieler[0].Spielerart, 0);

  ASSERT_EQ(LadeWelt(demo / Spielstand(3)), "");
  EXPECT_EQ(+AktuellerSpieler, 0);
  EXPECT_EQ(+AktuelleStadt, Hamburg);
  EXPECT_EQ(+Spieler[0].Ort, Hamburg);
  EXPECT_EQ(+Spieler[1].Ziel, Antwerpen);
  EXPECT_GT(+SpielDatum.Datumszahl, 0);

  // save.dat: the autosave and the three saves in their slots.
  ASSERT_TRUE(fs::exists(demo / Spielstand(0)));
  const std::string liste = Text(demo / "SAVE/DEU/save.dat");
  ASSERT_GE(ParseSlottabelle(liste.data(), liste.size()), 4) << liste;
  EXPECT_STREQ(Slotbeschreibung[1], "1. Juni 1558; Anna London");
  EXPECT_STREQ(Slotbeschreibung[2], "1. Juni 1558; Bert London");
  EXPECT_NE(std::strstr(Slotbeschreibung[3], "Anna Hamburg"), nullptr) << Slotbeschreibung[3];
}

// The world of an autosave is that of slot 3 with what a new turn in its
// town adds: the offers of credit and delivery there and the script
// variables the turn fetched from the world.
void ErwarteSlot3MitNeuemZug(const fs::path& demo, const fs::path& autosave) {
  ASSERT_EQ(LadeWelt(autosave), "");
  const int p = AktuellerSpieler, t = AktuelleStadt;
  const WarenkreditSatz kredit = Stadt[t].Warenkredit[p];
  const LieferauftragSatz auftrag = Stadt[t].Lieferauftrag[p];
  std::vector<LogikVariable> variablen(Skriptvariablen, Skriptvariablen + AnzahlSkriptvariablen);
  std::vector<TextvariableSatz> texte(Textvariable, Textvariable + AnzahlTextvariablen);
  const std::vector<uint8_t> nachher = SpielstandBytes();
  ASSERT_EQ(LadeWelt(demo / Spielstand(3)), "");
  Stadt[t].Warenkredit[p] = kredit;
  Stadt[t].Lieferauftrag[p] = auftrag;
  std::copy(variablen.begin(), variablen.end(), Skriptvariablen);
  std::copy(texte.begin(), texte.end(), Textvariable);
  EXPECT_TRUE(SpielstandBytes() == nachher);
}

// Slot 3 loaded in a later turn and the game ended at once: the loaded
// player's turn began anew in his town, so the autosave written at the end
// holds the world of slot 3 with that turn's offers. Loaded from the start
// menu, likewise.
TEST_F(Spielstart, LadenStelltDieWeltVonSlot3Wieder) {
  ASSERT_EQ(spiel.Code, 0) << spiel.Fehler;
  const std::vector<unsigned char> slot3 = Bytes(demo / Spielstand(3));
  ASSERT_EQ(slot3.size(), Spielstandgroesse);
  const fs::path ende = demo / "ende.sav";
  std::ofstream(ende, std::ios::binary).write(reinterpret_cast<const char*>(spielEnde.data()),
                                              static_cast<std::streamsize>(spielEnde.size()));
  ErwarteSlot3MitNeuemZug(demo, ende);

  ASSERT_EQ(neuLaden.Code, 0) << neuLaden.Fehler;
  ErwarteSlot3MitNeuemZug(demo, demo / Spielstand(0));
}

class ImStartmenue : public ::testing::Test {
 protected:
  void SetUp() override {
    demo = NeueInstallation("startmenue");
    ASSERT_FALSE(demo.empty());
  }
  void TearDown() override { fs::remove_all(demo); }
  fs::path demo;
};

// Quitting on the start-mode page leaves with exit code 1 and the banner of
// the fatal exit; nothing is saved.
TEST_F(ImStartmenue, BeendenMitCode1UndBanner) {
  const Ergebnis e = Spiele(demo, "game/game", Startmenue(EinSpielerBeendet()) + Warte(3000));
  EXPECT_EQ(e.Code, 1) << e.Fehler;
  ASSERT_GE(e.Ausgabe.size(), sizeof Abbruchzeile - 1);
  EXPECT_EQ(e.Ausgabe.substr(e.Ausgabe.size() - (sizeof Abbruchzeile - 1)), Abbruchzeile) << e.Ausgabe;
  EXPECT_FALSE(fs::exists(demo / Spielstand(0)));
}

// Clicks as short as a tool gives them, the button down and up between two
// of the screen's polls, choose on every page of a new game that polls the
// mouse once a frame: the start menu, the arms, the start mode, the goal,
// the capital and the ship.
TEST_F(ImStartmenue, KurzeKlicksWaehlen) {
  NeuesSpiel n = ZweiSpieler();
  n.Ziel = 2;
  n.KurzeKlicks = true;
  const Ergebnis e = Spiele(demo, "game/game", Startmenue(n) + Warte(8000) + Optionen() + OptionBeenden());
  ASSERT_EQ(e.Code, 0) << e.Fehler;
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Wappen, 2);
  EXPECT_EQ(+Spieler[1].Wappen, 0);
  EXPECT_EQ(+Spielziel.Zieltyp, 2);
  EXPECT_EQ(+Spieler[0].Geld, 10000);
  EXPECT_EQ(+Spieler[1].Geld, 25000);
  EXPECT_EQ(+Spieler[0].Schiffe[0].Typ, 2);
  EXPECT_EQ(+Spieler[1].Schiffe[0].Typ, 0);
}

// Continuing without an autosave shows why and returns to the start menu,
// from which the player can still quit.
TEST_F(ImStartmenue, FortsetzenOhneAutosaveKehrtZurueck) {
  const Ergebnis e = Spiele(demo, "game/game",
                            Warte(6000) + Foto("menue.png") + Fortsetzen() +
                                Foto("meldung.png") + "click left\n" + Warte(1000) +
                                Startmenue(EinSpielerBeendet()) + Warte(3000));
  EXPECT_EQ(e.Code, 1) << e.Fehler;
  EXPECT_NE(e.Ausgabe.find(Abbruchzeile), std::string::npos);
  // The message box over the title picture.
  EXPECT_GT(Unterschied(demo / "menue.png", demo / "meldung.png", 150, 200, 340, 150), 300 * 100);
}

// Continuing shows the title picture again after the start menu, and only
// then reads the autosave.
class Fortsetzen_ : public ImStartmenue {};

TEST_F(Fortsetzen_, DasTitelbildKommtVorDemAutosave) {
  const Ergebnis neu = Spiele(demo, "game/game", ErsterZugBeendet(EineKauffrau(1)));
  ASSERT_EQ(neu.Code, 0) << neu.Fehler;
  fs::remove(demo / "dateien.txt");  // the trace of the second run alone
  const Ergebnis e = Spiele(demo, "game/game", Warte(6000) + Fortsetzen() + Warte(3000) + Optionen() + OptionBeenden());
  ASSERT_EQ(e.Code, 0) << e.Fehler;
  std::string spur = e.Dateien;
  std::transform(spur.begin(), spur.end(), spur.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t menue = spur.find("logb001.piz");
  ASSERT_NE(menue, std::string::npos) << spur;
  const size_t titel = spur.find("tarqfina.piz", menue);
  const size_t autosave = spur.find("save000.sav", menue);
  ASSERT_NE(autosave, std::string::npos) << spur;
  EXPECT_LT(titel, autosave) << spur;
}

// F2 pressed in the start menu, before the game is continued: the key does
// not act in the game, whose first turn shows the town, not the trading
// book (its picture and gauges never read).
class TasteImStartmenue : public ImStartmenue {};

TEST_F(TasteImStartmenue, WirktNichtImFortgesetztenSpiel) {
  const Ergebnis neu = Spiele(demo, "game/game", ErsterZugBeendet(EineKauffrau(1)));
  ASSERT_EQ(neu.Code, 0) << neu.Fehler;
  fs::remove(demo / "dateien.txt");
  const Ergebnis e = Spiele(demo, "game/game",
                            Warte(6000) + Taste("F2", 500) + Fortsetzen() + Warte(8000) + Optionen() + OptionBeenden());
  ASSERT_EQ(e.Code, 0) << e.Fehler;
  std::string spur = e.Dateien;
  std::transform(spur.begin(), spur.end(), spur.begin(), [](unsigned char c) { return std::tolower(c); });
  ASSERT_NE(spur.find("save000.sav"), std::string::npos) << spur;
  EXPECT_EQ(spur.find("h_buch.piz"), std::string::npos) << spur;
  EXPECT_EQ(spur.find("hbschk.bru"), std::string::npos) << spur;
}

// A damaged save in the load menu is refused with its message; the list
// stays open, and the right button goes back to the start menu.
TEST_F(ImStartmenue, BeschaedigterSpielstandWirdAbgelehnt) {
  std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary) << ">0 ,#1. Juni 1558; Anna London#,\r\n"
                                                                  ">1 ,#2. Juni 1558; Anna London#,\r\n";
  std::ofstream(demo / Spielstand(1), std::ios::binary) << std::string(1000, 'x');
  const Ergebnis e = Spiele(demo, "game/game",
                            LadeAusStartmenue(1) + Foto("meldung.png") + "click left\n" + Warte(1000) +
                                Foto("liste.png") + RechtsKlick(3000) + Startmenue(EinSpielerBeendet()) + Warte(3000));
  EXPECT_EQ(e.Code, 1) << e.Fehler;
  EXPECT_NE(e.Ausgabe.find(Abbruchzeile), std::string::npos);
  // The refusal's box over the list, which stays open under it.
  EXPECT_GT(Unterschied(demo / "liste.png", demo / "meldung.png", 150, 200, 340, 150), 300 * 100);
}

// The autosave of a new game, marked as another version, in slots 0 and 1:
// continuing and loading each show the refusal and return to the start
// menu, from which the player quits; no turn began, so no autosave replaced
// the file.
TEST_F(ImStartmenue, SpielstandEinerAnderenVersionWirdAbgelehnt) {
  const Ergebnis neu = Spiele(demo, "game/game", ErsterZugBeendet(EineKauffrau(1)));
  ASSERT_EQ(neu.Code, 0) << neu.Fehler;
  std::vector<unsigned char> fremd = Bytes(demo / Spielstand(0));
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  fremd[16] = '7';
  ASSERT_NE(SpielstandAnwenden(fremd.data(), fremd.size()).find("Incorrect version"), std::string::npos);
  struct Fall {
    const char* name;
    std::string weg, zurueck;
  };
  const Fall faelle[] = {
      {"continue", Warte(6000) + Fortsetzen(), ""},
      {"load", LadeAusStartmenue(1), RechtsKlick(3000)},
  };
  for (const Fall& f : faelle) {
    for (int slot : {0, 1}) {
      std::ofstream(demo / Spielstand(slot), std::ios::binary)
          .write(reinterpret_cast<const char*>(fremd.data()), static_cast<std::streamsize>(fremd.size()));
    }
    std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary) << ">0 ,#1. Juni 1558; Anna London#,\r\n"
                                                                    ">1 ,#1. Juni 1558; Anna London#,\r\n";
    const Ergebnis e = Spiele(demo, "game/game",
                              f.weg + Foto("meldung.png") + "click left\n" + Warte(1000) + Foto("danach.png") + f.zurueck +
                                  Startmenue(EinSpielerBeendet()) + Warte(3000));
    EXPECT_EQ(e.Code, 1) << f.name << e.Fehler;
    EXPECT_NE(e.Ausgabe.find(Abbruchzeile), std::string::npos) << f.name;
    EXPECT_GT(Unterschied(demo / "danach.png", demo / "meldung.png", 150, 200, 340, 150), 300 * 100) << f.name;
    for (int slot : {0, 1}) EXPECT_TRUE(Bytes(demo / Spielstand(slot)) == fremd) << f.name << " slot " << slot;
  }
}

// The installation's start script with the real launcher and game: "1" in
// the launcher starts the game, whose player quits on the start-mode page
// (code 1 and its banner); the script returns to the launcher, and "4" ends
// it. The game's stand-in gives each program its own input script.
TEST_F(ImStartmenue, StartskriptVomLauncherInsSpielUndZurueck) {
  const fs::path bin = demo / "bin";
  fs::create_directories(bin / "launcher");
  fs::create_directories(bin / "game");
  fs::create_symlink(fs::path(TARQ_BINARY_DIR) / "launcher/launcher", bin / "launcher/launcher");
  std::ofstream(demo / "spiel.txt") << Startmenue(EinSpielerBeendet()) + Warte(3000);
  std::ofstream(bin / "game/game") << "#!/usr/bin/env bash\ncp spiel.txt eingabe.txt\n"
                                   << TARQ_BINARY_DIR << "/game/game \"$@\"\necho \"game $* $?\" >> protokoll.txt\n"
                                   << "printf 'wait 300\\nkey 4\\nwait 300\\n' > eingabe.txt\n";
  fs::permissions(bin / "game/game", fs::perms::owner_all, fs::perm_options::add);
  std::ofstream(demo / "eingabe.txt") << "wait 300\nkey 1\nwait 300\n";
  const std::string befehl = "cd " + demo.string() +
                             " && TARQ_HOST=headless TARQ_CLOCK=virtual TARQ_SEED=1 TARQ_MAX_TIME=120000"
                             " TARQ_INPUT=eingabe.txt " TARQ_SOURCE_DIR "/scripts/start.sh . bin ENG > skript.txt 2>&1";
  const int s = std::system(befehl.c_str());
  const std::string ausgabe = Text(demo / "skript.txt");
  ASSERT_TRUE(WIFEXITED(s)) << ausgabe;
  EXPECT_EQ(WEXITSTATUS(s), 0) << ausgabe;
  EXPECT_EQ(Text(demo / "protokoll.txt"), "game ENG 1\n");
  size_t stelle = 0;
  for (const char* zeile : {"1. Start Game !", "Main Ok", Abbruchzeile, "4. Quit !"}) {
    stelle = ausgabe.find(zeile, stelle);
    ASSERT_NE(stelle, std::string::npos) << zeile << "\n" << ausgabe;
  }
}

}  // namespace
