// The episodes the demo's dates start, met by their triggers in a headless
// game on the demo installation (virtual clock, fixed seed): a new game on
// 28 August 1559 in London. The coronation news (episode 151) comes at once
// and plays its storm film, whose sound is taken from the game's audio
// output just before and after it; the first visit of the cabin brings the
// court's summons (152: London, from 15 April 1559, once for the player),
// the second the guild's news (139: the cabin at the end of August, once a
// year, after the summons). A save after each; then the save made between
// the two episodes is loaded and the second episode comes again from there.
//
// The script lines each check stands for are named in the failure texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
#include "welt/welt.h"
#include "host/pitch.h"
#include "quest/questlauf.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "spiellauf.h"
#include "tests/hoeren/hoeren.h"
#include "town/stadtansicht.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;

constexpr double Glocke = 660;  // the storm film's bell

std::string Ton(const std::string& datei) { return "sound " + datei + "\n"; }

std::string Kajuete(const std::string& foto) {
  return Mitte(Stadtklickflaechen[London][KlickKajuete], 4000) + Foto(foto) + Warte(45000);
}

struct Episoden : Questspiel<Episoden> {
  static constexpr const char* Name = "episoden";
  static constexpr int Jahr = 1559, Monat = 8, Tag = 28, Hoechstens = 1200000;
  static std::string Skript();
};

std::string Episoden::Skript() {
  // The coronation news shows its picture and words for about 12 seconds,
  // then the film, which sounds until about 25 seconds into the game.
  return Startmenue(Kauffrau(2)) + Warte(11000) + Ton("e00_vor.wav") + Warte(4000) + Foto("e00_film.png") +
         Warte(11000) + Ton("e00_nach.wav") + Warte(5000) + Kajuete("e01_hof.png") + Speichere(1) +
         Kajuete("e02_gilde.png") + Speichere(2) + Optionen() + OptionLaden(1) + Warte(8000) +
         Kajuete("e03_gilde.png") + Speichere(3) + Optionen() + OptionBeenden();
}

TEST_F(Episoden, EachByItsTriggerWhatItsCommandsDidAndTheStormFilmsBell) {
  EXPECT_TRUE(LasNacheinander(lauf.Dateien, {"kroenx02.lgk", "sturm.anm", "aufnax03.lgk", "london.piz", "nachr.lgk"}));
  {
    SCOPED_TRACE("kroenx02.lgk: #4 ANIM VOLL(Bote:[STURM.ANM]), the film's sound in the game's output");
    const std::vector<int16_t> vor = hoeren::Wav(demo / "e00_vor.wav", hoeren::kRate),
                               nach = hoeren::Wav(demo / "e00_nach.wav", hoeren::kRate);
    ASSERT_GT(vor.size(), 22050u * 10);
    ASSERT_GT(nach.size(), vor.size() + 22050 * 10);
    // While the film plays its bell stands out; in the ten seconds before,
    // with the episode's words and the town's music, it does not.
    ExpectPitch(nach, vor.size(), nach.size(), Glocke);
    const size_t davor = vor.size() - 22050 * 10;
    EXPECT_LT(PowerAt(vor, davor, vor.size(), Glocke), 10 * PowerAt(vor, davor, vor.size(), Glocke * std::pow(2.0, 1.0 / 12)));
  }
  EXPECT_GT(Dialogtinte(demo / "e01_hof.png"), 500) << "aufnax03.lgk: #6 Hofmann :1 on the town's picture";
  EXPECT_GT(Dialogtinte(demo / "e02_gilde.png"), 500) << "nachr.lgk: #6 Gilde :1";

  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  const int32_t ansehenVorher = Stadt[London].AnsehenStadt[0];
  {
    SCOPED_TRACE("court's summons, aufnax03.lgk (episode 152), after the coronation news (151)");
    EXPECT_EQ(+QuestZustand.Questsperren[0][1], 1);
    EXPECT_EQ(+QuestZustand.Questsperren[0][2], 1);  // its flag, for this player only
    EXPECT_EQ(+QuestZustand.Questsperren[1][2], 0);
    EXPECT_EQ(+QuestZustand.Jahresflags[0][0], 0);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);  // the snapshot was read back
    EXPECT_EQ(+QuestZustand.Status, 0);
    EXPECT_EQ(+QuestZustand.Fortsetzen, 0);
    EXPECT_EQ(+QuestBilanz.Geld, 0);  // the episode's balance went with it
    // 151 leaves 750 pounds, 3 points and England at 1000; #10 GELD +200,
    // TARQPUNKTE +20, ANSEHENLAND(ENGLAND) +30; #3 ... > 999 took the first
    // branch.
    EXPECT_EQ(+Spieler[0].Geld, 950);
    EXPECT_EQ(+Spieler[0].TarqPunkte, 23);
    EXPECT_EQ(+Spieler[0].Landespunkte[England], 1030);
  }
  for (const int stand : {2, 3}) {
    ASSERT_EQ(LadeWelt(demo / Spielstand(stand)), "");
    SCOPED_TRACE("guild's news, nachr.lgk (episode 139): #10 GELD +150, ANSEHENSTADT +7, TARQPUNKTE +3; save " +
                 std::to_string(stand) + (stand == 3 ? ", after the load of the save before it" : ""));
    EXPECT_EQ(+QuestZustand.Jahresflags[0][0], 1);
    EXPECT_EQ(+QuestZustand.Questsperren[0][2], 1);
    EXPECT_EQ(+QuestZustand.Queststatus, 0);
    EXPECT_EQ(+Spieler[0].Geld, 950 + 150);
    EXPECT_EQ(+Spieler[0].TarqPunkte, 23 + 3);  // neither 151 nor 152 came again
    EXPECT_EQ(+Stadt[London].AnsehenStadt[0], ansehenVorher + 7);
    EXPECT_EQ(+AktuelleStadt, London);
  }
}

}  // namespace
