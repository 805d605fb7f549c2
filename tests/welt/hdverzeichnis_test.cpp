// Saves when the game's hard-disk directory is not the working directory:
// the engine's access layer writes below the HD directory of the ini, and
// the save's rename of its new file must find it there, for a name the
// index cannot hold (two directory levels) as for one it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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

}  // namespace
