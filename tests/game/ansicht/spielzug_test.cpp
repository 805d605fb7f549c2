// The game program as the player sees it from the new game to the turn in
// port: the goal menu's lines stand on the paper, a game loaded in the
// options menu continues in its own town, and the status panel shows the
// coat of arms each player chose.
#include <gtest/gtest.h>

#include "ansichtslauf.h"
#include "bildpruefung.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "spiellauf.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;


// The status panel opens while the pointer stands on the screen's last rows.
std::string Statuspanel(const std::string& foto) {
  return "move 320 476\n" + Warte(600) + Foto(foto) + "move 320 240\n" + Warte(600);
}

class Spielzug : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    NeuesSpiel n;
    n.Namen = {"Anna", "Bert"};
    n.Schiffe = {"Seeadler", "Kormoran"};
    n.Wappen = {2, 0};
    n.Ziel = 1;
    n.Kapital = {1, 1};
    n.Schiffstyp = {2, 2};
    n.FotoWappen = "wappenwahl.png";
    n.FotoZiel = "ziel.png";
    Lauf("spielzug", "game/game",
         Startmenue(n) + Warte(8000) +
         // Anna in London: her panel, a save, then to Hamburg.
         Foto("london.png") + Statuspanel("anna.png") + Optionen() + OptionSpeichern(1) +
         Segle(Hamburg) +
         // Bert in London: his panel, then to Hamburg.
         Statuspanel("bert.png") + Segle(Hamburg) + Warte(15000) +
         // Anna in Hamburg loads her save of London.
         Foto("hamburg.png") + Optionen() + OptionLaden(1) + Warte(3000) + Foto("geladen.png") +
         Optionen() + OptionSpeichern(2) + Optionen() + OptionBeenden());
  }
};

// After the load the screen shows London's town view as Anna left it, not
// Hamburg's, and the turn goes on there: what she saves next is Anna in
// London.
TEST_F(Spielzug, GeladenesSpielGehtInSeinerStadtWeiter) {
  const bildpruefung::Bild london = bildpruefung::Lies(demo / "london.png");
  const bildpruefung::Bild hamburg = bildpruefung::Lies(demo / "hamburg.png");
  const bildpruefung::Bild geladen = bildpruefung::Lies(demo / "geladen.png");
  ASSERT_FALSE(london.leer() || hamburg.leer() || geladen.leer());
  // The sky and roofs above the pointer.
  const bildpruefung::Rechteck oben{0, 0, 640, 200};
  EXPECT_GT(bildpruefung::Unterschiede(london, hamburg, oben), 5000);
  EXPECT_LT(bildpruefung::Unterschiede(london, geladen, oben), 100);

  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  EXPECT_EQ(+AktuellerSpieler, 0);
  EXPECT_EQ(+AktuelleStadt, London);
  EXPECT_EQ(+Spieler[0].Ort, London);
  EXPECT_EQ(+Spieler[0].Reisetage, 0);
}

// Each panel shows the arms its player took on the arms choice: the middle
// of the shield matches the arm on the choice's picture.
TEST_F(Spielzug, StatuspanelZeigtDasGewaehlteWappen) {
  const bildpruefung::Bild wahl = bildpruefung::Lies(demo / "wappenwahl.png");
  ASSERT_FALSE(wahl.leer());
  struct Fall {
    const char* foto;
    int wappen;
  };
  // The arms' places on the choice; the middle of the shield lies 30 .. 70
  // across and 6 .. 36 down.
  const int wx[4] = {112, 231, 345, 463}, wy[4] = {229, 229, 237, 231};
  for (const Fall& f : {Fall{"anna.png", 2}, Fall{"bert.png", 0}}) {
    const bildpruefung::Bild panel = bildpruefung::Lies(demo / f.foto);
    ASSERT_FALSE(panel.leer()) << f.foto;
    const bildpruefung::Rechteck mitte{wx[f.wappen] + 30, wy[f.wappen] + 6, 40, 30};
    EXPECT_TRUE(bildpruefung::FindeAusschnitt(panel, wahl, mitte, {160, 130, 320, 120})) << f.foto;
  }
}

// The goal menu's heading and entries lie on the paper: outside it the
// wood of the picture shows unchanged.
TEST_F(Spielzug, DasSpielzielStehtAufDemPapier) {
  const bildpruefung::Bild ziel = bildpruefung::Lies(demo / "ziel.png");
  ASSERT_FALSE(ziel.leer());
  const uint32_t holz = ziel.at(2, 2);
  int tinte = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool papier = x >= 16 && x < 624 && y >= 16 && y < 464;
      tinte += !papier && ziel.at(x, y) != holz;
    }
  }
  EXPECT_EQ(tinte, 0);
  // The entries are there: ink on the paper from x 50 on.
  const uint32_t papier = ziel.at(30, 30);
  int zeilen = 0;
  for (int y = 130; y < 230; ++y) {
    for (int x = 50; x < 150; ++x) zeilen += ziel.at(x, y) != papier;
  }
  EXPECT_GT(zeilen, 200);
}

}  // namespace
