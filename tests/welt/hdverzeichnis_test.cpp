// Saves when the game's hard-disk directory is not the working directory:
// the engine's access layer writes below the HD directory of the ini, and
// the save's rename of its new file must find it there, for a name the
// index cannot hold (two directory levels) as for one it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/dateizugriff.h"
#include "installation.h"
#include "neues_spiel.h"
#include "regeln/spielstand.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

class SpielstandImHdVerzeichnis : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    std::strcpy(Texttabelle.Lauf.Leer, "- leer -");
    RichteNeuesSpielEin(2);
    FuelleReserven();
    for (const char* v : {"CD/SAVE", "HD/SAVE/DEU"}) std::filesystem::create_directories(Pfad(v));
    // An older save on the CD directory, which the index knows from the start.
    Schreibe("CD/SAVE/SAVE002.SAV", std::string(100, 'x'));
    testing::internal::CaptureStdout();
    ASSERT_EQ(InitZugriff("CD", "HD", nullptr, nullptr), 0);
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    ExitZugriff();
    Installation::TearDown();
  }

  // Saved, loaded into another world, saved again: the same money each time.
  void SpeichernLadenSpeichern(const char* name) {
    Spieler[0].Geld = 4711;
    ASSERT_TRUE(SpeichereSpielstand(name)) << name;
    Spieler[0].Geld = 1;
    const Ladeergebnis e = LadeSpielstand(name);
    ASSERT_TRUE(e.geladen) << name << ": " << e.meldung;
    EXPECT_EQ(+Spieler[0].Geld, 4711) << name;
    Spieler[0].Geld = 815;
    ASSERT_TRUE(SpeichereSpielstand(name)) << name;
    Spieler[0].Geld = 1;
    ASSERT_TRUE(LadeSpielstand(name).geladen) << name;
    EXPECT_EQ(+Spieler[0].Geld, 815) << name;
  }
};

TEST_F(SpielstandImHdVerzeichnis, ZweiEbenenSpeichernLadenSpeichern) {
  SpeichernLadenSpeichern("SAVE\\DEU\\SAVE001.SAV");
  EXPECT_EQ(Lies("HD/SAVE/DEU/SAVE001.SAV").size(), Spielstandgroesse);
  EXPECT_FALSE(Existiert("HD/SAVE/DEU/SAVE001.NEU"));
  EXPECT_FALSE(Existiert("SAVE"));
}

// The index held the CD's older file of that name: a load reads the new one.
TEST_F(SpielstandImHdVerzeichnis, EineEbeneUeberDerAltenDateiDerCd) {
  SpeichernLadenSpeichern("SAVE\\SAVE002.SAV");
  EXPECT_EQ(Lies("HD/SAVE/SAVE002.SAV").size(), Spielstandgroesse);
  EXPECT_EQ(Lies("CD/SAVE/SAVE002.SAV").size(), 100u);
}

// The working directory holds files of the save's names too: the autosave
// and its list replace the older ones in the HD directory and leave those
// alone, and no temporary file stays behind.
TEST_F(SpielstandImHdVerzeichnis, AutosaveUndListeErsetzenDieDateienImHdVerzeichnis) {
  std::strcpy(Einstellungen.Savepfad, "SAVE\\DEU\\");
  std::filesystem::create_directories(Pfad("SAVE/DEU"));
  const std::string text = "im Arbeitsverzeichnis";
  const std::vector<uint8_t> fremd(text.begin(), text.end());
  for (const char* name : {"SAVE/DEU/SAVE000.SAV", "SAVE/DEU/SAVE000.NEU", "SAVE/DEU/save.dat", "SAVE/DEU/save.NEU"}) {
    Schreibe(name, text);
  }
  Schreibe("HD/SAVE/DEU/SAVE000.SAV", "ein alter Spielstand");
  Spieler[0].Geld = 4711;
  ASSERT_EQ(SpeichereAutosave(), "");
  EXPECT_EQ(Lies("HD/SAVE/DEU/SAVE000.SAV").size(), Spielstandgroesse);
  for (const auto& e : std::filesystem::directory_iterator(Pfad("HD/SAVE/DEU"))) {
    EXPECT_NE(e.path().extension(), ".NEU") << e.path();
  }
  for (const char* name : {"SAVE/DEU/SAVE000.SAV", "SAVE/DEU/SAVE000.NEU", "SAVE/DEU/save.dat", "SAVE/DEU/save.NEU"}) {
    EXPECT_EQ(Lies(name), fremd) << name;
  }
  const std::string beschreibung = Spielstandbeschreibung();
  std::strcpy(Slotbeschreibung[0], "-");
  EXPECT_EQ(LiesSlottabelle(), 1);
  EXPECT_EQ(std::string(Slotbeschreibung[0]), beschreibung);
  Spieler[0].Geld = 1;
  ASSERT_TRUE(LadeSpielstand(Spielstandname(0).c_str()).geladen);
  EXPECT_EQ(+Spieler[0].Geld, 4711);
}

// A save whose new file cannot take the old one's place (a directory of
// that name stands there) fails and removes its temporary file from the HD
// directory, not the file of that name in the working directory.
TEST_F(SpielstandImHdVerzeichnis, EinFehlgeschlagenesSpeichernRaeumtImHdVerzeichnisAuf) {
  std::filesystem::create_directories(Pfad("HD/SAVE/DEU/SAVE003.SAV"));
  std::filesystem::create_directories(Pfad("SAVE/DEU"));
  Schreibe("SAVE/DEU/SAVE003.NEU", "im Arbeitsverzeichnis");
  EXPECT_FALSE(SpeichereSpielstand("SAVE\\DEU\\SAVE003.SAV"));
  EXPECT_FALSE(Existiert("HD/SAVE/DEU/SAVE003.NEU"));
  EXPECT_TRUE(Existiert("SAVE/DEU/SAVE003.NEU"));
}

}  // namespace
