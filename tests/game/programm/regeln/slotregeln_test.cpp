/*
 * Checks the rules around the save slots: which slot a save goes to, when the list can page on,
 * which menu entries are active, and what a save writes or leaves alone. The fixtures build on
 * each other: the first fills the global slot descriptions, the second adds a temporary directory,
 * settings and a small world, and the third reuses that for failing saves. The rule tests touch
 * only memory, while the saving tests also read back the files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>

#include "welt/einstellungen.h"
#include "town/menues.h"
#include "regeln/spielstand.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "host/host.h"

namespace {

// Starts each test with the slots empty, which means that they carry the table's empty text.
// Belege marks slots as used by giving them another description; no save file is made for them.
class Slots : public testing::Test {
 protected:
  void SetUp() override {
    // The empty text has to be set first, because the loop copies it into the slots.
    std::snprintf(Texttabelle.Lauf.Leer, sizeof Texttabelle.Lauf.Leer, "- leer -");
    for (auto& s : Slotbeschreibung) std::snprintf(s, sizeof s, "%s", Texttabelle.Lauf.Leer);
  }
  static void Belege(std::initializer_list<int> slots) {
    for (int s : slots) std::snprintf(Slotbeschreibung[s], sizeof Slotbeschreibung[s], "1. Mai 1560; A London");
  }
};

TEST_F(Slots, AnEmptySlotSavesBehindTheUsedRun) {
  Belege({0, 1, 2, 3});
  // From the empty slot 9 the walk goes back to the last used one, 3, and takes the slot behind
  // it.
  EXPECT_EQ(Speicherslot(9), 4);
  EXPECT_EQ(Speicherslot(4), 4);
  Belege({7});
  // With 7 used as well, the walk from 9 ends there and gives 8; the gap at 4 to 6 is not filled.
  EXPECT_EQ(Speicherslot(9), 8);
}

TEST_F(Slots, TheWalkStopsAtTheAutosaveSlot) {
  // With no slot used, the walk from 5 runs down to slot 0 and still gives 1. Picking slot 0
  // itself gives 1 too, so a manual save does not land on the autosave.
  EXPECT_EQ(Speicherslot(5), 1);
  EXPECT_EQ(Speicherslot(0), 1);
}

TEST_F(Slots, ForwardArrowNeedsAFullPageAndAnotherPage) {
  Belege({0, 1, 2});
  EXPECT_FALSE(WeiterBlaetternErlaubt(0));
  // A page holds 15 slots, so 14 is the last of page 0. Its being used is enough here, although 3
  // to 13 are still empty.
  Belege({14});
  EXPECT_TRUE(WeiterBlaetternErlaubt(0));
  Belege({29, 44, 59});
  EXPECT_TRUE(WeiterBlaetternErlaubt(2));
  // Slot 59 fills page 3, but that is the last page, so there is nowhere to go on to.
  EXPECT_FALSE(WeiterBlaetternErlaubt(3));
}

TEST(Optionen, ActiveEntries) {
  // Bits 4 and 5 are set whatever the arguments; the cases below add further bits to them.
  const unsigned schalter = 1u << 4 | 1u << 5;
  EXPECT_EQ(AktiveOptionen(1, 0, false, 4), schalter);
  EXPECT_EQ(AktiveOptionen(0, 1, false, 4), schalter | 0xF);
  EXPECT_EQ(AktiveOptionen(1, 0, true, 1), schalter | 1u << 6 | 1u << 7 | 1u << 10);
  EXPECT_EQ(AktiveOptionen(1, 0, true, 2) & 1u << 8, 1u << 8);
  EXPECT_EQ(AktiveOptionen(0, 1, true, 2) & 1u << 9, 0u);
}

TEST(Beschreibung, SplitAtTheFirstSemicolon) {
  std::string datum, rest;
  TeileBeschreibung("3. Mai 1560; Anna London", datum, rest);
  EXPECT_EQ(datum, "3. Mai 1560");
  EXPECT_EQ(rest, " Anna London");
  TeileBeschreibung("ohne", datum, rest);
  EXPECT_EQ(datum, "ohne");
  // Without a semicolon the whole text becomes the date and the rest is three blanks, not an empty
  // string. With one, the blank behind it stays in the rest.
  EXPECT_EQ(rest, "   ");
  TeileBeschreibung("a;b;c", datum, rest);
  EXPECT_EQ(rest, "b;c");
}


// Saving into a slot: the file, the slot's description and save.dat, and the
// success message; a save that cannot be written says so and leaves the
// slot and save.dat as they were.
class SpeichernInSlot : public Slots {
 protected:
  void SetUp() override {
    // The base set-up comes first, as it would otherwise overwrite the description that Belege
    // gives slot 0 below.
    Slots::SetUp();
    host::reset();
    // The random number keeps test runs that share the temporary directory apart.
    wurzel = std::filesystem::temp_directory_path() / ("tarq-slot-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(wurzel / "SAVE");
    host::set_root(wurzel.string());
    std::snprintf(Einstellungen.Savepfad, sizeof Einstellungen.Savepfad, "SAVE\\");
    std::snprintf(Einstellungen.Version, sizeof Einstellungen.Version, "%s", Programmversion);
    std::snprintf(WG(324), 200, "Gespeichert.");
    std::snprintf(Monatsname[4], sizeof Monatsname[4], "Mai");
    std::snprintf(Spieler[0].Name, sizeof Spieler[0].Name, "Anna");
    std::snprintf(Stadt[2].Name, sizeof Stadt[2].Name, "London");
    // Months count from 0, so 4 picks the "Mai" set above. With day 1, player 0 and town 2 this
    // makes the description "1. Mai 1560; Anna London".
    SpielDatum = {1560, 0, 4, 1, 0};
    AktuellerSpieler = 0;
    AktuelleStadt = 2;
    Belege({0});
  }
  void TearDown() override { std::filesystem::remove_all(wurzel); }
  std::filesystem::path wurzel;
};

TEST_F(SpeichernInSlot, WritesTheFileTheDescriptionAndSaveDat) {
  EXPECT_EQ(SpeichereInSlot(1), "Gespeichert.");
  EXPECT_EQ(std::filesystem::file_size(wurzel / "SAVE" / "SAVE001.SAV"), Spielstandgroesse);
  EXPECT_STREQ(Slotbeschreibung[1], "1. Mai 1560; Anna London");
  std::ifstream liste(wurzel / "SAVE" / "save.dat");
  std::stringstream text;
  text << liste.rdbuf();
  EXPECT_NE(text.str().find(">1 ,#1. Mai 1560; Anna London#,"), std::string::npos) << text.str();
}

TEST_F(SpeichernInSlot, AFailedSaveIsReportedAndChangesNothing) {
  // This directory is never created, so the save file cannot be opened.
  std::snprintf(Einstellungen.Savepfad, sizeof Einstellungen.Savepfad, "NICHTDA\\");
  const std::string meldung = SpeichereInSlot(1);
  EXPECT_NE(meldung, "Gespeichert.");
  EXPECT_NE(meldung.find("could not be saved"), std::string::npos) << meldung;
  EXPECT_STREQ(Slotbeschreibung[1], "- leer -");
  EXPECT_FALSE(std::filesystem::exists(wurzel / "SAVE" / "save.dat"));
}


// A save that fails names the slot as the list shows it: its row counted
// from the autosave's at the top, and its page.
class FehlgeschlagenesSpeichern : public SpeichernInSlot {};

TEST_F(FehlgeschlagenesSpeichern, NenntZeileUndSeiteDerListe) {
  std::snprintf(Einstellungen.Savepfad, sizeof Einstellungen.Savepfad, "NICHTDA\\");
  // The row is slot % 15 + 1 and the page slot / 15 + 1: slot 16 gives row 2 on page 2, slot 59
  // row 15 on page 4.
  const struct {
    int slot;
    const char* englisch;
    const char* deutsch;
  } faelle[] = {{1, "row 2 on page 1", "Zeile 2 auf Seite 1"},
                {14, "row 15 on page 1", "Zeile 15 auf Seite 1"},
                {16, "row 2 on page 2", "Zeile 2 auf Seite 2"},
                {59, "row 15 on page 4", "Zeile 15 auf Seite 4"}};
  for (const auto& f : faelle) {
    std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "ENG");
    // The call behind << runs only when the check fails, to show the message.
    EXPECT_NE(SpeichereInSlot(f.slot).find(f.englisch), std::string::npos) << SpeichereInSlot(f.slot);
    std::snprintf(Einstellungen.Sprache, sizeof Einstellungen.Sprache, "DEU");
    EXPECT_NE(SpeichereInSlot(f.slot).find(f.deutsch), std::string::npos) << SpeichereInSlot(f.slot);
    EXPECT_STREQ(Slotbeschreibung[f.slot], "- leer -");
  }
  // The language is a global setting and would otherwise stay German for later tests.
  Einstellungen.Sprache[0] = '\0';
}

}  // namespace
