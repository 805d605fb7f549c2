// Closing the window in the middle of a turn in port and answering yes:
// the autosave it writes loads and holds the world of the last point where
// the player could save. Played headless by a script (the hull repair's
// question about the crew) and by the random player, which closes the
// window at random moments of all three programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "oberflaeche/ortstabelle.h"
#include "regeln/spielstand.h"
#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/welt.h"

namespace {

namespace fs = std::filesystem;
using namespace spiellauf;

// Sailcloth, the ninth good.
constexpr int Tuchware = 8;

// The battle switch, the fifth line of the options menu.
constexpr int Schlachtschalter = 168 + 4 * 20 - 6;

const std::string Startdateien = std::string(TARQ_SOURCE_DIR) + "/tools/zufallsspieler/start/";

// A merchant of a new game flips the battle switch and saves in slot 1,
// then sends his only ship to London's yard for its hull; the yard asks
// whether the crew goes ashore, and he closes the window there.
class SchliessenImHafen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = NeueInstallation("schliessen_werft");
    if (demo.empty()) return;
    Spiele(demo, "game/game", ErsterZugBeendet(EineKauffrau(3)));
    Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "", "werft " + Spielstand(0) + " " + Spielstand(0));
    const std::string skript = Warte(6000) + Fortsetzen() + Warte(8000) + Optionen() +
                               Klick(320, Schlachtschalter, 1000) + OptionSpeichern(1) + RechtsKlick(2000) +
                               Taste("F5", 3000) + Klick(334, 217, 1500) + Klick(355, 150, 500) + "move 630 300\n" +
                               Warte(500) + "click left\n" + Warte(1500) + Foto("mannschaft.png") + "close\n" +
                               Warte(1500) + Foto("frage.png") + Taste("Enter", 5000);
    lauf = Spiele(demo, "game/game", skript);
    demolauf::BewahreBilder(demo, "game");
  }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override { ASSERT_FALSE(demo.empty()); }

  static inline fs::path demo;
  static inline Ergebnis lauf;
};

// Yes ends the game with the world of the cabin he left for the yard: the
// ship not in a dock, its hull not mended, nothing paid; that world is the
// one he saved in the options but for the place he stood in.
TEST_F(SchliessenImHafen, TheAutosaveOfACloseAtTheCrewQuestionHoldsTheWorldBeforeTheRepair) {
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "") << lauf.Ausgabe;
  const std::vector<uint8_t> gespeichert = SpielstandBytes();
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  // By value: the records are packed.
  const int32_t schiffe = Spieler[0].AktiveSchiffe, rumpf = Spieler[0].Schiffe[0].RZ, ort = QuestZustand.Ortscode;
  EXPECT_EQ(schiffe, 1);
  EXPECT_EQ(rumpf, 40);
  EXPECT_EQ(ort, OrtKajuete);
  QuestZustand.Ortscode = OrtOptionen;
  EXPECT_EQ(SpielstandBytes(), gespeichert);
}

// The random player closes the window now and then and answers yes.
class ZufallsspielerSchliesst : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo = NeueInstallation("zufall_schliessen"); }
  static void TearDownTestSuite() { fs::remove_all(demo); }
  void SetUp() override { ASSERT_FALSE(demo.empty()); }

  // The player's report of a run that closes one step in `schliessen`, and
  // one in `inDenBuechern` while a book is open, after the start script
  // given.
  static Ergebnis Schliesst(const std::string& programm, unsigned saat, unsigned schliessen,
                            const std::string& start = "", unsigned inDenBuechern = 0) {
    const std::string argumente = "--saat " + std::to_string(saat) + " --minuten 3 --schliessen " +
                                  std::to_string(schliessen) + " --schliessstelle " + std::to_string(inDenBuechern) +
                                  (start.empty() ? "" : " --start " + start);
    const Ergebnis e = Spiele(demo, "tools/zufallsspieler/" + programm, "", argumente, false, 1, 0);
    EXPECT_EQ(e.Ausgabe.find("FAULT"), std::string::npos) << e.Ausgabe;
    EXPECT_NE(e.Ausgabe.find("\nclose: step "), std::string::npos) << e.Ausgabe;
    EXPECT_NE(e.Ausgabe.find("the program's own end"), std::string::npos) << e.Ausgabe << e.Fehler;
    for (const char* bericht : {"Sanitizer", "runtime error"}) EXPECT_EQ(e.Fehler.find(bericht), std::string::npos) << e.Fehler;
    return e;
  }

  // Whether the report says the close wrote the autosave, which loads and
  // holds the newest world where the player could save.
  static bool Geschrieben(const Ergebnis& e) {
    return e.Ausgabe.find("\nclose: autosave written, loads, holds the newest world where the player could save\n") !=
           std::string::npos;
  }

  // A new game's turn staged in London with an empty hold, kept as
  // HANDEL.SAV.
  static void StelleHandelBereit() {
    Spiele(demo, "tools/zufallsspieler/zufallsspieler_spiel", "",
           "--saat 5 --minuten 1 --start " + Startdateien + "neu1.txt", false, 1, 0);
    const Ergebnis stufe =
        Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "", "werft " + Spielstand(0) + " HANDEL.SAV");
    ASSERT_EQ(stufe.Code, 0) << stufe.Fehler;
  }

  // The start script that buys sailcloth in the trading book (F2, the
  // ninth row, half the most he can buy) and leaves the book by `ende`.
  static fs::path Tuchkauf(const char* datei, const std::string& ende) {
    std::string skript = Warte(6000) + Fortsetzen() + Warte(8000) + Taste("F2", 4000);
    for (int i = 0; i < Tuchware; ++i) skript += Taste("Down", 200);
    const fs::path start = demo / datei;
    std::ofstream(start) << skript << Taste("Enter", 500) << Taste("Enter", 1500) << ende;
    return start;
  }

  static inline fs::path demo;
};

// Turns in port staged from a new game's autosave, his ship's hull and
// sails to mend, money to spend: each seed closes the window in London's
// yard (seed 76 a second time, its first close having played on, at the
// question about the crew of a hull repair), and the autosave written
// holds the newest world where he could save: the town view's world as he
// left it for the yard, not the turn's first autosave.
TEST_F(ZufallsspielerSchliesst, TheAutosaveOfEveryCloseInPortHoldsTheNewestWorldWhereThePlayerCouldSave) {
  const fs::path autosave = demo / Spielstand(0), werft = demo / "WERFT.SAV";
  Spiele(demo, "tools/zufallsspieler/zufallsspieler_spiel", "", "--saat 5 --minuten 1 --start " + Startdateien + "neu1.txt",
         false, 1, 0);
  ASSERT_TRUE(fs::exists(autosave));
  const Ergebnis stufe = Spiele(demo, "tools/zufallsspieler/zufallsspieler_stufe", "", "werft " + Spielstand(0) + " WERFT.SAV");
  ASSERT_EQ(stufe.Code, 0) << stufe.Fehler;
  for (const unsigned saat : {13u, 25u, 76u}) {
    fs::copy_file(werft, autosave, fs::copy_options::overwrite_existing);
    const Ergebnis e = Schliesst("zufallsspieler_spiel", saat, 20, Startdateien + "weiter.txt");
    EXPECT_NE(e.Ausgabe.find(" on 2:WERFT"), std::string::npos) << saat << "\n" << e.Ausgabe;
    EXPECT_TRUE(Geschrieben(e)) << saat << "\n" << e.Ausgabe;
  }
}

// He continues a new game and loads in the options the game in slot 1: the
// same world, but with forty days to serve in London's prison, which pass
// before his next turn. A close soon after (in those days, or in a quest
// they bring) writes the game he loaded, the newest world where he could
// save, not the turn he left.
TEST_F(ZufallsspielerSchliesst, TheAutosaveOfACloseAfterALoadInTheOptionsHoldsTheGameLoaded) {
  const fs::path autosave = demo / Spielstand(0), neu = demo / "NEU.SAV";
  Spiele(demo, "tools/zufallsspieler/zufallsspieler_spiel", "",
         "--saat 5 --minuten 1 --start " + Startdateien + "neu1.txt", false, 1, 0);
  ASSERT_EQ(LadeWelt(autosave), "");
  fs::copy_file(autosave, neu, fs::copy_options::overwrite_existing);
  Spieler[AktuellerSpieler].Kerker[AktuelleStadt] = 40;
  const std::vector<uint8_t> kerker = SpielstandBytes();
  std::ofstream(demo / Spielstand(1), std::ios::binary)
      .write(reinterpret_cast<const char*>(kerker.data()), static_cast<std::streamsize>(kerker.size()));
  std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary | std::ios::app)
      << ">1 ,#" << Spielstandbeschreibung() << "#,\r\n";
  const fs::path start = demo / "laden.txt";
  std::ofstream(start) << Warte(6000) << Fortsetzen() << Warte(8000) << Optionen() << OptionLaden(1);
  for (const unsigned saat : {1u, 2u, 3u}) {
    fs::copy_file(neu, autosave, fs::copy_options::overwrite_existing);
    const Ergebnis e = Schliesst("zufallsspieler_spiel", saat, 3, start.string());
    EXPECT_TRUE(Geschrieben(e)) << saat << "\n" << e.Ausgabe;
    EXPECT_EQ(Bytes(autosave), std::vector<unsigned char>(kerker.begin(), kerker.end())) << saat;
  }
}

// In a staged turn in London with an empty hold he buys sailcloth in the
// trading book (F2, the ninth row, half the most he can buy) and leaves the
// book for the trader's shop; the random player then closes the window
// within a few steps (seed 1 in the shop, seed 3 in the trader's quest).
// The trade is the newest world where he could save: the autosave written
// holds it.
TEST_F(ZufallsspielerSchliesst, TheAutosaveOfACloseAfterATradeHoldsTheTrade) {
  const fs::path autosave = demo / Spielstand(0), werft = demo / "HANDEL.SAV";
  ASSERT_NO_FATAL_FAILURE(StelleHandelBereit());
  const fs::path start = Tuchkauf("handel.txt", Taste("Esc", 3000));
  for (const unsigned saat : {1u, 3u}) {
    fs::copy_file(werft, autosave, fs::copy_options::overwrite_existing);
    const Ergebnis e = Schliesst("zufallsspieler_spiel", saat, 2, start.string());
    EXPECT_TRUE(Geschrieben(e)) << saat << "\n" << e.Ausgabe;
    ASSERT_EQ(LadeWelt(autosave), "") << saat;
    EXPECT_GT(+Spieler[AktuellerSpieler].Ladung[Tuchware], 0) << saat << "\n" << e.Ausgabe;
  }
}

// The same trade with the book left by F5 for the shipyard: the trade is
// a save point of the random player's too, one left by a hot key, and the
// autosave a close writes there (seeds 1 and 2) holds it.
TEST_F(ZufallsspielerSchliesst, TheAutosaveOfACloseAfterABookLeftByAHotKeyHoldsTheTrade) {
  const fs::path autosave = demo / Spielstand(0), werft = demo / "HANDEL.SAV";
  ASSERT_NO_FATAL_FAILURE(StelleHandelBereit());
  const fs::path start = Tuchkauf("handel_f5.txt", Taste("F5", 4000));
  for (const unsigned saat : {1u, 2u}) {
    fs::copy_file(werft, autosave, fs::copy_options::overwrite_existing);
    const Ergebnis e = Schliesst("zufallsspieler_spiel", saat, 2, start.string());
    EXPECT_NE(e.Ausgabe.find("of them left by a hot key"), std::string::npos) << e.Ausgabe;
    EXPECT_EQ(e.Ausgabe.find(" 0 of them left by a hot key"), std::string::npos) << e.Ausgabe;
    EXPECT_TRUE(Geschrieben(e)) << saat << "\n" << e.Ausgabe;
    ASSERT_EQ(LadeWelt(autosave), "") << saat;
    EXPECT_GT(+Spieler[AktuellerSpieler].Ladung[Tuchware], 0) << saat << "\n" << e.Ausgabe;
  }
}

// The same trade, the book left open: the books are close points of the
// player's own, and his first step closes there. The autosave written holds
// the trade made in the book.
TEST_F(ZufallsspielerSchliesst, TheAutosaveOfACloseInTheTradingBookHoldsTheTradeMadeThere) {
  const fs::path autosave = demo / Spielstand(0), werft = demo / "HANDEL.SAV";
  ASSERT_NO_FATAL_FAILURE(StelleHandelBereit());
  fs::copy_file(werft, autosave, fs::copy_options::overwrite_existing);
  const Ergebnis e = Schliesst("zufallsspieler_spiel", 1, 0, Tuchkauf("handel_offen.txt", "").string(), 1);
  EXPECT_NE(e.Ausgabe.find("\nclose: in the trading book\n"), std::string::npos) << e.Ausgabe;
  EXPECT_TRUE(Geschrieben(e)) << e.Ausgabe;
  ASSERT_EQ(LadeWelt(autosave), "");
  EXPECT_GT(+Spieler[AktuellerSpieler].Ladung[Tuchware], 0) << e.Ausgabe;
}

// The setup program and the launcher end at a close as their own quit does.
TEST_F(ZufallsspielerSchliesst, TheSetupAndTheLauncherEndAtACloseAsTheirQuitDoes) {
  Schliesst("zufallsspieler_setup", 1, 20);
  Schliesst("zufallsspieler_launcher", 1, 5);
}

}  // namespace
