/*
 * Writes save games and quest snapshots into a scratch installation, reads them back and compares
 * the serialised world byte for byte. SpielstandBytes serves as the yardstick: it turns the global
 * tables into the bytes a save would hold, so equal bytes mean an equal saved world. The tests
 * usually save, change the globals or the file, load, and then compare; without the change in
 * between, a load that did nothing would pass. Further tests cover the slot table in save.dat, the
 * autosave that updates both files, and the refusal of damaged or foreign files.
 */
#include "regeln/spielstand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include "welt/einstellungen.h"
#include "regeln/schiffe.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "installation.h"
#include "neues_spiel.h"
#include "welt/questzustand.h"
#include "regeln/skriptvariablen.h"

namespace {

class Spielstand : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    std::strcpy(Einstellungen.Savepfad, "SAVE\\");
    // Saving does not create missing folders, so this one has to exist first.
    std::filesystem::create_directories(Pfad("SAVE"));
    std::strcpy(Texttabelle.Lauf.Leer, "- leer -");
    std::strcpy(Monatsname[1], "Februar");
    // The player and town names are set before the new game and survive it; the autosave line
    // "Hanse Kontor London" is built from them, with town 2 as the current one.
    std::strcpy(Spieler[0].Name, "Hanse Kontor");
    std::strcpy(Stadt[2].Name, "London");
    RichteNeuesSpielEin(2);
    FuelleReserven();
    AktuellerSpieler = 0;
    AktuelleStadt = 2;
  }

  // The saved world of the file written from the current world.
  std::vector<uint8_t> Gespeichert() {
    // Written in lower case with a backslash and read back in upper case with a slash, so both
    // spellings must reach the same file. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(SpeichereSpielstand("save\\save001.sav"));
    return Lies("SAVE/SAVE001.SAV");
  }
};

TEST_F(Spielstand, SaveLoadSaveGivesTheSameBytes) {
  const std::vector<uint8_t> vorher = SpielstandBytes();
  const std::vector<uint8_t> datei = Gespeichert();
  ASSERT_EQ(datei.size(), Spielstandgroesse);
  EXPECT_EQ(datei, vorher);
  // The version text has 17 characters; comparing 19 bytes includes two of the zeros behind it.
  EXPECT_EQ(std::memcmp(datei.data(), "Version V 0.3 066\0\0", 19), 0);

  RichteNeuesSpielEin(4);  // a different world in memory
  // The new-game call alone might leave the text area standing, so it is cleared by hand; the 73
  // checked below can then come from nowhere but the file.
  std::memset(&Texttabelle, 0, TexttabelleGespeichert);
  const Ladeergebnis e = LadeSpielstand("SAVE\\SAVE001.SAV");
  ASSERT_TRUE(e.geladen) << e.meldung;
  EXPECT_EQ(SpielstandBytes(), vorher);
  EXPECT_EQ(Texttabelle.Logikpuffer[10], static_cast<char>(73));
  EXPECT_EQ(Einkaufspreise[2][5], 12.75f);
  EXPECT_EQ(Gespeichert(), datei);
}

// The name given to a new build sits 18 bytes into its build slot, as the
// files of the original game hold it, and comes back from a load.
TEST_F(Spielstand, ABuildSlotKeepsItsNameAtItsPlaceInTheFile) {
  std::snprintf(Schiffsbauplatz[3][1].Name, sizeof Schiffsbauplatz[3][1].Name, "%s", "Zwanzig Zeichen lang");
  const std::vector<uint8_t> datei = Gespeichert();
  // Build slots follow the players and towns directly, 39 bytes each and grouped by town, so slot
  // 1 of town 3 is number 3 * BauplaetzeJeStadt + 1.
  const size_t platz = 100 + sizeof Spieler + sizeof Stadt + (3 * BauplaetzeJeStadt + 1) * 39;
  ASSERT_LT(platz + 39, datei.size());
  // The 20 characters are compared together with their zero byte, hence 21.
  EXPECT_EQ(std::memcmp(datei.data() + platz + 18, "Zwanzig Zeichen lang\0", 21), 0);

  std::memset(Schiffsbauplatz, 0, sizeof Schiffsbauplatz);
  ASSERT_TRUE(LadeSpielstand("SAVE\\SAVE001.SAV").geladen);
  EXPECT_STREQ(Schiffsbauplatz[3][1].Name, "Zwanzig Zeichen lang");
  EXPECT_EQ(Gespeichert(), datei);
}

// The save game has no room for a ship a script took: a load empties the
// record, so that it does not rejoin a fleet of another game.
TEST_F(Spielstand, ALoadEmptiesTheShipsWaitingForAQuest) {
  Gespeichert();
  // Set after the save, so the file knows nothing of this ship and the load has to clear it by
  // itself.
  WartendesSchiff[0].Typ = 1;
  WartendesSchiff[0].Tonnage = 90;
  Wartefrist[0] = 3;
  ASSERT_TRUE(LadeSpielstand("SAVE\\SAVE001.SAV").geladen);
  // The unary plus passes a temporary int, since EXPECT_EQ would otherwise bind a reference to the
  // record's field.
  EXPECT_EQ(+WartendesSchiff[0].Typ, KeinSchiff);
  EXPECT_EQ(+WartendesSchiff[0].Tonnage, 0);
  EXPECT_EQ(Wartefrist[0], 0);
}

// The start-up empties only the human players' notice slots; a game saved
// with the computer traders' slots as they started loads.
TEST_F(Spielstand, NoticeSlotsOfComputerTradersAsTheStartLeavesThem) {
  for (int s = AnzahlMenschensitze; s < AnzahlSpieler; ++s) {
    // Zero is a value the load must accept here, although it refuses others, such as the 40 in the
    // damaged cases below.
    std::memset(Spieler[s].Nachrichten, 0, sizeof Spieler[s].Nachrichten);
  }
  const std::vector<uint8_t> datei = Gespeichert();
  const Ladeergebnis e = LadeSpielstand("SAVE\\SAVE001.SAV");
  EXPECT_TRUE(e.geladen) << e.meldung;
}

TEST_F(Spielstand, TheTextAreaIsScrambledInTheFileOnly) {
  const std::vector<uint8_t> datei = Gespeichert();
  // Counts back from the end of the file over the blocks behind the text area, then over the area
  // itself, to reach its first byte. The lengths are literals: if a later block changes its size,
  // this sum has to change with it.
  const size_t block33 = datei.size() - 360 - 12 - 36 - 600 - 48 - 48 - 3604 - 3900 - 4000 - 20 -
                         12 - 552 - 84 - TexttabelleGespeichert;
  for (size_t i : {size_t{0}, size_t{10}, size_t{40400}, size_t{79999}}) {
    // XOR with the same constant undoes itself, so a file byte combined with it must give the byte
    // in memory.
    EXPECT_EQ(datei[block33 + i] ^ SpielstandXor,
              reinterpret_cast<const uint8_t*>(&Texttabelle)[i]) << i;
  }
  // Saving must scramble a copy; if it worked in place, the running game would lose its texts
  // after the first save.
  EXPECT_EQ(Texttabelle.Logikpuffer[10], static_cast<char>(73));
}

TEST_F(Spielstand, AFileWithoutTheGoalBlockLoadsWithoutAGoal) {
  std::vector<uint8_t> datei = Gespeichert();
  datei.resize(SpielstandgroesseOhneZiel);
  Schreibe("SAVE/KURZ.SAV", datei);
  // A goal left over in memory, set after the save, that the load must remove rather than carry
  // into the loaded game.
  Spielziel.Zieltyp = 3;
  Spielziel.Zielbetrag = 50000;
  Spielziel.Reserve20[0] = 5;
  ASSERT_TRUE(LadeSpielstand("SAVE\\KURZ.SAV").geladen);
  EXPECT_EQ(+Spielziel.Zieltyp, 0);
  EXPECT_EQ(+Spielziel.Zielbetrag, 0);
  // The load resets the type and amount of the goal but leaves the reserve bytes as they were in
  // memory.
  EXPECT_EQ(+Spielziel.Reserve20[0], 5);
}

// A file that ends inside the goal block loads as far as it goes, without a
// goal; bytes after the last block are not read.
class Spielstandlaenge : public Spielstand {};

TEST_F(Spielstandlaenge, AFileCutInsideTheGoalBlockLoadsWithoutAGoal) {
  Spielziel.Zieltyp = 3;
  Spielziel.Zielbetrag = 50000;
  std::vector<uint8_t> datei = Gespeichert();
  // One byte short is enough: the goal of type 3 with 50000 is dropped as a whole instead of being
  // half taken over.
  datei.resize(Spielstandgroesse - 1);
  Schreibe("SAVE/KURZ.SAV", datei);
  // Differs from both the file's 3 and the expected 0, so neither a kept nor a loaded goal can
  // pass.
  Spielziel.Zieltyp = 2;
  const Ladeergebnis e = LadeSpielstand("SAVE\\KURZ.SAV");
  ASSERT_TRUE(e.geladen) << e.meldung;
  EXPECT_EQ(+Spielziel.Zieltyp, 0);
  EXPECT_EQ(+Spielziel.Zielbetrag, 0);
}

TEST_F(Spielstandlaenge, BytesAfterTheLastBlockAreNotRead) {
  const std::vector<uint8_t> vorher = SpielstandBytes();
  std::vector<uint8_t> datei = Gespeichert();
  // The 0xFF bytes would show up in the comparison if the load took them for data.
  datei.insert(datei.end(), 5000, 0xFF);
  Schreibe("SAVE/LANG.SAV", datei);
  RichteNeuesSpielEin(3);
  const Ladeergebnis e = LadeSpielstand("SAVE\\LANG.SAV");
  ASSERT_TRUE(e.geladen) << e.meldung;
  EXPECT_EQ(SpielstandBytes(), vorher);
}

TEST_F(Spielstandlaenge, BytesAfterTheQuestSnapshotAreNotRead) {
  Skriptvariablen[3].Wert = 41;
  ASSERT_TRUE(SchreibeQuestzwischenstand("quest"));
  std::vector<uint8_t> datei = Lies("QUEST.TMP");
  datei.push_back(0xFF);
  Schreibe("QUEST.TMP", datei);
  // Wipes the variable between writing and reading, so the 41 has to come from the snapshot.
  Skriptvariablen[3].Wert = 0;
  const Ladeergebnis e = LiesQuestzwischenstand("quest");
  ASSERT_TRUE(e.geladen) << e.meldung;
  EXPECT_EQ(Skriptvariablen[3].Wert, 41);
}

// A damaged file is refused with a message and the world stays as it was.
struct Schaden {
  const char* Name;
  // Alters the bytes of a good save in place; Meldung is the part of the refusal that must appear
  // in the message.
  std::function<void(std::vector<uint8_t>&)> Aendere;
  const char* Meldung;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const Schaden& s, std::ostream* os) { *os << s.Name; }

class Beschaedigt : public Spielstand, public testing::WithParamInterface<Schaden> {};

constexpr size_t SpielerBlock = 100;
const std::string HundertVText = "'" + std::string(100, 'V') + "'";
// Points into the string above, which lives as long as the program; a temporary here would leave
// the case with a dangling pointer.
const char* const HundertV = HundertVText.c_str();
// Twelve player records of 8204 bytes make 98448.
constexpr size_t StadtBlock = SpielerBlock + 98448;
// Behind thirteen town records of 2559 bytes (33267) and two further blocks.
constexpr size_t LagerBlock = StadtBlock + 33267 + 2535 + 2301;

TEST_P(Beschaedigt, IsRefusedAndTheWorldIsUnchanged) {
  std::vector<uint8_t> datei = Gespeichert();
  GetParam().Aendere(datei);
  Schreibe("SAVE/KAPUTT.SAV", datei);
  // Another world than the saved one, so a load that copies some blocks before it finds the damage
  // changes the bytes compared at the end.
  RichteNeuesSpielEin(3);
  // A refused load must not reset the goal either, unlike an accepted one without a goal block.
  Spielziel.Zieltyp = 2;
  const std::vector<uint8_t> vorher = SpielstandBytes();
  const Ladeergebnis e = LadeSpielstand("SAVE\\KAPUTT.SAV");
  EXPECT_FALSE(e.geladen);
  EXPECT_NE(e.meldung.find(GetParam().Meldung), std::string::npos) << e.meldung;
  EXPECT_EQ(SpielstandBytes(), vorher);
}

// Each case damages one thing in an otherwise good file. Offsets are block start + record number *
// record size + field: StadtBlock + 2559 + 605 is the Land of town 1. A save without the goal
// block has 263252 bytes, so 263251 is the largest size refused. Byte 16 is the last digit of the
// version and byte 17 its closing zero; overwriting that zero lengthens the text to 066b. With 100
// times 'V' the version has no end, and the message must stop at the header's 100 bytes.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Beschaedigt,
    testing::Values(
        Schaden{"truncated", [](auto& d) { d.resize(200000); }, "200000 bytes"},
        Schaden{"cut_before_the_goal_block", [](auto& d) { d.resize(SpielstandgroesseOhneZiel - 1); },
                "263251 bytes"},
        Schaden{"tiny", [](auto& d) { d.resize(20); }, "20 bytes"},
        Schaden{"other_version", [](auto& d) { d[16] = '7'; },
                "Incorrect version of Tarq-savefile detected! Save version is 'Version V 0.3 067' "
                ", program version is 'Version V 0.3 066'."},
        Schaden{"longer_version", [](auto& d) { d[17] = 'b'; }, "'Version V 0.3 066b'"},
        Schaden{"version_without_end",
                [](auto& d) { std::memset(d.data(), 'V', 100); }, HundertV},
        Schaden{"coat_of_arms", [](auto& d) { d[SpielerBlock + 3 * 8204 + 429] = 7; },
                "Spieler[3].Wappen = 7"},
        Schaden{"human_in_a_trader_record", [](auto& d) { d[SpielerBlock + 5 * 8204 + 2284] = 0; },
                "Spieler[5].Spielerart = 0"},
        Schaden{"ship_type", [](auto& d) { d[SpielerBlock + 45 + 76] = 9; },
                "Spieler[0].Schiffe[1].Typ = 9"},
        Schaden{"player_name", [](auto& d) { std::memset(&d[SpielerBlock + 2262], 'x', 21); },
                "Spieler[0].Name has no end"},
        Schaden{"notice",
                [](auto& d) { const int32_t n = 40; std::memcpy(&d[SpielerBlock + 2963], &n, 4); },
                "Spieler[0].Nachrichten[0][0] = 40"},
        Schaden{"town_land", [](auto& d) { d[StadtBlock + 2559 + 605] = 9; }, "Stadt[1].Land = 9"},
        Schaden{"warehouse_owner", [](auto& d) { d[LagerBlock + 5 * 24] = 50; },
                "Lagerhaus[5].Besitzer = 50"},
        Schaden{"day", [](auto& d) { d[SpielerBlock + 98448 + 33267 + 2535 + 2301 + 2976 + 2064 + 72 + 6] = 31; },
                "SpielDatum.Tag = 31"}));

TEST_F(Spielstand, AFailedWriteKeepsTheOldFile) {
  const std::vector<uint8_t> alt = Gespeichert();
  // Makes the new save differ from the old one, so an overwritten file would be noticed.
  Spieler[0].Geld = 777;
  // A directory takes the name of the .NEU file the save goes through, so the write fails before
  // the old save is touched.
  std::filesystem::create_directories(Pfad("SAVE/SAVE001.NEU"));
  EXPECT_FALSE(SpeichereSpielstand("SAVE\\SAVE001.SAV"));
  EXPECT_EQ(Lies("SAVE/SAVE001.SAV"), alt);
  EXPECT_FALSE(SpeichereSpielstand("KEIN\\ORDNER\\SAVE002.SAV"));
  EXPECT_FALSE(Existiert("KEIN"));
}

TEST_F(Spielstand, SlotNamesCountFromZero) {
  EXPECT_EQ(Spielstandname(0), "SAVE\\save000.sav");
  EXPECT_EQ(Spielstandname(7), "SAVE\\save007.sav");
  // The two zeros are a fixed prefix, not padding to three digits: slot 12 gives 0012.
  EXPECT_EQ(Spielstandname(12), "SAVE\\save0012.sav");
}

TEST_F(Spielstand, SlotTableTakesLinesInOrderAndCuts) {
  // The number in front is not used as an index: the line marked 5 lands in entry 1. Its 120
  // characters are cut to 90.
  const std::string text = ">0 ,#1. Januar 1560; A London#,\r\n>5 ,#" + std::string(120, 'x') + "#,\r\n";
  EXPECT_EQ(ParseSlottabelle(text.data(), text.size()), 2);
  EXPECT_STREQ(Slotbeschreibung[0], "1. Januar 1560; A London");
  EXPECT_EQ(std::string(Slotbeschreibung[1]), std::string(90, 'x'));
  EXPECT_STREQ(Slotbeschreibung[2], "- leer -");
  // Entries without a line are reset to the empty text, up to the last one.
  EXPECT_STREQ(Slotbeschreibung[59], "- leer -");
  // Neither a number nor a closing # is needed; the description then runs to the end of the text.
  EXPECT_EQ(ParseSlottabelle(">#offen", 7), 1);
  EXPECT_STREQ(Slotbeschreibung[0], "offen");
}

TEST_F(Spielstand, SlotTableHoldsSixtyLinesAtMost) {
  std::string text;
  for (int i = 0; i < 70; ++i) {
    text += ">" + std::to_string(i) + " ,#S" + std::to_string(i) + "#,\r\n";
  }
  EXPECT_EQ(ParseSlottabelle(text.data(), text.size()), AnzahlSlots);
  EXPECT_STREQ(Slotbeschreibung[59], "S59");
  for (int i = 0; i < AnzahlSlots; ++i) {
    std::memset(Slotbeschreibung[i], 'y', 90);
    Slotbeschreibung[i][90] = '\0';
  }
  const std::string text2 = SlottabellenText();
  // A full line has 5 characters before the description, 90 in it and 4 behind, so 99 for the
  // numbers 0 to 9 and 100 for 10 to 59.
  EXPECT_EQ(text2.size(), 10u * 99u + 50u * 100u);
  EXPECT_EQ(text2.substr(text2.size() - 100), ">59 ,#" + std::string(90, 'y') + "#,\r\n");
}

TEST_F(Spielstand, AutosaveWritesSlotZeroAndKeepsTheOthers) {
  Schreibe("SAVE/save.dat", std::string(">0 ,#alt#,\r\n>1 ,#Mein Spiel#,\r\n"));
  SpielDatum.Tag = 15;
  // Months count from zero, so 1 picks Monatsname[1], "Februar".
  SpielDatum.Monat = 1;
  EXPECT_EQ(SpeichereAutosave(), "");
  EXPECT_EQ(Lies("SAVE/SAVE000.SAV").size(), Spielstandgroesse);
  const std::vector<uint8_t> dat = Lies("SAVE/save.dat");
  // "Mein Spiel" stood in the file alone, so the autosave must have read save.dat before rewriting
  // it.
  EXPECT_EQ(std::string(dat.begin(), dat.end()),
            ">0 ,#15. Februar 1558; Hanse Kontor London#,\r\n>1 ,#Mein Spiel#,\r\n");
}

TEST_F(Spielstand, AutosaveWithoutSaveDatWritesSlotZero) {
  EXPECT_EQ(SpeichereAutosave(), "");
  const std::vector<uint8_t> dat = Lies("SAVE/save.dat");
  EXPECT_EQ(std::string(dat.begin(), dat.begin() + 4), ">0 ,");
  EXPECT_EQ(LiesSlottabelle(), 1);
}

TEST_F(Spielstand, AFailedAutosaveLeavesSaveDatAlone) {
  Schreibe("SAVE/save.dat", std::string(">0 ,#alt#,\r\n"));
  // Blocks the game file, not save.dat: the slot line may change only once the game itself is on
  // disk, or it would describe a save that does not exist.
  std::filesystem::create_directories(Pfad("SAVE/SAVE000.NEU"));
  EXPECT_NE(SpeichereAutosave(), "");
  const std::vector<uint8_t> dat = Lies("SAVE/save.dat");
  EXPECT_EQ(std::string(dat.begin(), dat.end()), ">0 ,#alt#,\r\n");
}

TEST_F(Spielstand, QuestSnapshotRoundTrip) {
  EXPECT_EQ(Questzwischenstandname("quest"), "QUEST.TMP");
  // Names are put in upper case and cut to nine characters; an extension already given is not
  // doubled.
  EXPECT_EQ(Questzwischenstandname("abcdefghijkl"), "ABCDEFGHI.TMP");
  EXPECT_EQ(Questzwischenstandname("x.tmp"), "X.TMP");

  QuestZustand.Fortsetzen = 1;
  std::strcpy(QuestZustand.LinkerOperand, "STADT");
  Skriptvariablen[0].Wert = 17;
  ASSERT_TRUE(SchreibeQuestzwischenstand("quest"));
  const std::vector<uint8_t> datei = Lies("QUEST.TMP");
  EXPECT_EQ(datei.size(), Questzwischenstandgroesse);
  EXPECT_EQ(datei, QuestzwischenstandBytes());

  // Taken after the snapshot and before the changes below, so it is the state that reading the
  // snapshot has to bring back.
  const std::vector<uint8_t> spielstand = SpielstandBytes();
  QuestZustand.Fortsetzen = 0;
  QuestZustand.Queststatus = 2;
  Skriptvariablen[0].Wert = 0;
  Texttabelle.Logikpuffer[5] = 0;
  ASSERT_TRUE(LiesQuestzwischenstand("quest").geladen);
  EXPECT_EQ(SpielstandBytes(), spielstand);
}

TEST_F(Spielstand, QuestSnapshotOfAnotherVersionIsRefused) {
  ASSERT_TRUE(SchreibeQuestzwischenstand("quest"));
  std::vector<uint8_t> datei = Lies("QUEST.TMP");
  // Byte 8 is the V between "Version" and the number.
  datei[8] = '1';
  Schreibe("QUEST.TMP", datei);
  const Ladeergebnis e = LiesQuestzwischenstand("quest");
  EXPECT_FALSE(e.geladen);
  EXPECT_EQ(e.meldung,
            "Incorrect version of Tarq-tempfile detected! Save version is 'Version 1 0.3 066' , "
            "programm version is 'Version V 0.3 066'.");
  Schreibe("QUEST.TMP", std::vector<uint8_t>(datei.begin(), datei.begin() + 5000));
  EXPECT_FALSE(LiesQuestzwischenstand("quest").geladen);
  // A snapshot that does not exist gives an empty message, unlike one that is refused.
  EXPECT_EQ(LiesQuestzwischenstand("fehlt").meldung, "");
}

}  // namespace
