// The trader's bargain in Antwerp as the player meets it: the trader's offer
// stands on the screen, inside its box, for its reading time before the
// answers are offered, and a click beside the answers chooses none of them.
#include <gtest/gtest.h>

#include "ansichtslauf.h"
#include "bildpruefung.h"
#include "quest/questlauf.h"
#include "regeln/wirtschaft.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "spiellauf.h"
#include "regeln/neuesspiel.h"
#include "town/haendler.h"
#include "town/stadtansicht.h"

namespace {

using namespace spiellauf;
using bildpruefung::Bild;
using bildpruefung::Rechteck;

constexpr int Antwerpen = 3;

// One merchant, Anna, on the Seeadler.
NeuesSpiel Anna() {
  NeuesSpiel n;
  n.Namen = {"Anna"};
  n.Schiffe = {"Seeadler"};
  n.Wappen = {1};
  return n;
}

class Handel : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    // Antwerp's trader room is the first of the rooms; the bargain begins
    // with a click on the trader.
    const Klickflaeche& haendler = HaendlerKlickflaechen[0][1];
    Lauf("handel", "game/game",
         Startmenue(Anna()) + Warte(8000) + Segle(Antwerpen) + Warte(15000) +
         Mitte(Stadtklickflaechen[Antwerpen][KlickLaden], 4000) + Foto("laden.png") +
         Mitte(haendler, 800) + Foto("gruss.png") + Warte(12000) + Foto("angebot.png") +
         Warte(20000) + Foto("frage.png") +
         // A click on the empty wall above the answers, then "No, thank you".
         Klick(320, 60, 1500) + Foto("daneben.png") + Klick(40, 428, 8000) +
         Optionen() + OptionSpeichern(1) + Optionen() + OptionBeenden());
  }
};

TEST_F(Handel, DasAngebotStehtVorDenAntworten) {
  const Bild laden = bildpruefung::Lies(demo / "laden.png");
  const Bild angebot = bildpruefung::Lies(demo / "angebot.png");
  const Bild frage = bildpruefung::Lies(demo / "frage.png");
  const Bild daneben = bildpruefung::Lies(demo / "daneben.png");
  ASSERT_FALSE(laden.leer() || angebot.leer() || frage.leer() || daneben.leer());
  // The trader's lines from row 84 down, the answers from row 400: the
  // offer is read first, then the scene is redrawn and the answers come.
  const Rechteck text{0, 84, 640, 60}, antworten{0, 400, 640, 80};
  EXPECT_GT(bildpruefung::Unterschiede(laden, angebot, text), 400);
  EXPECT_LT(bildpruefung::Unterschiede(laden, angebot, antworten), 50);
  EXPECT_GT(bildpruefung::Unterschiede(laden, frage, antworten), 400);
  // The offer keeps to its box, x 10 to 630 (a pixel more for the
  // outline): no new ink left or right of it in the rows of the text.
  int aussen = 0;
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 640; ++x) aussen += (x < 9 || x > 630) && laden.at(x, y) != angebot.at(x, y);
  }
  EXPECT_EQ(aussen, 0);
  // The click beside the answers changed nothing: the menu waits on.
  EXPECT_LT(bildpruefung::Unterschiede(frage, daneben, antworten), 50);
}

// The bargain taken in London (sailcloth there in the demo's first turn),
// the game saved before the click on the trader and after the goods are
// loaded: five units of the good for less than five at the trading book's
// price, as the offer calls them cheap.
class Schnaeppchen : public Ansichtslauf {
 protected:
  static void SetUpTestSuite() {
    const Klickflaeche& haendler = HaendlerKlickflaechen[1][1];
    Lauf("schnaeppchen", "game/game",
         Startmenue(Anna()) + Warte(8000) + Speichere(1) +
             Mitte(Stadtklickflaechen[London][KlickLaden], 4000) + Mitte(haendler, 35000) +
             Foto("schnaeppchen_frage.png") + Klick(40, 410, 15000) + Speichere(2) + Optionen() + OptionBeenden());
  }
};

TEST_F(Schnaeppchen, KostetWenigerAlsImBuch) {
  InitSpieldaten();  // the goods' weights
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  const SpielerSatz vorher = Spieler[0];
  const StadtSatz stadt = Stadt[London];
  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  int ware = -1;
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Spieler[0].Ladung[g] != vorher.Ladung[g]) ware = g;
  }
  ASSERT_GE(ware, 0) << "no goods were loaded";
  EXPECT_EQ(Spieler[0].Ladung[ware] - vorher.Ladung[ware], 5 * Ware[ware].Gewicht);
  const int32_t bezahlt = vorher.Geld - Spieler[0].Geld;
  EXPECT_GT(bezahlt, 0);
  EXPECT_LT(bezahlt, 5 * stadt.Kaufpreis[ware]) << Warenname[ware];
}

// The bargain in a hold without room for it: the ship filled in the trading
// book with all the sailcloth it can take ("Max", the pointer at the amount
// line's right end), the game saved, then the trader's offer of the same
// good taken. The money and the hold stay as they were, and the trader
// says why, in the words and numbers of the world before.
class SchnaeppchenOhneRaum : public Ansichtslauf {
 protected:
  static constexpr int Segeltuch = 8, Antworten = 12;
  static void SetUpTestSuite() {
    std::string antwort;
    for (int i = 0; i < Antworten; ++i) antwort += Warte(1000) + Foto("ohneraum_antwort" + std::to_string(i) + ".png");
    std::string kauf = Taste("F2", 4000) + Taste("Space", 800);
    for (int i = 0; i < Segeltuch; ++i) kauf += Taste("Down", 500);
    kauf += Taste("Enter", 800) + "move 638 200\n" + Warte(300) + "move 639 200\n" + Warte(300) + Taste("Enter", 1500) +
            Taste("Esc", 2000) + RechtsKlick(3000);
    Lauf("ohneraum", "game/game",
         Startmenue(Anna()) + Warte(8000) + kauf + Speichere(1) + Mitte(Stadtklickflaechen[London][KlickLaden], 4000) +
             Mitte(HaendlerKlickflaechen[1][1], 35000) + Klick(40, 410, 0) + antwort + Warte(5000) + Speichere(2) +
             Optionen() + OptionBeenden());
  }
};

TEST_F(SchnaeppchenOhneRaum, BehaeltDasGeldUndSagtWarum) {
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  ASSERT_EQ(LadeWelt(demo / Spielstand(1)), "");
  const SpielerSatz vorher = Spieler[0];
  ASSERT_EQ(BilligsteWare(London), Segeltuch) << "the bargain is no longer sailcloth";
  ASSERT_LT(+vorher.FKap, 5 * Ware[Segeltuch].Gewicht) << "the hold has room for the bargain";
  ASSERT_EQ(LadeWelt(demo / Spielstand(2)), "");
  EXPECT_EQ(+Spieler[0].Geld, +vorher.Geld);
  for (int g = 0; g < AnzahlWaren; ++g) EXPECT_EQ(+Spieler[0].Ladung[g], +vorher.Ladung[g]) << Warenname[g];
  const std::string text = std::string("F\x81nf ") + Ware[Segeltuch].Masseeinheit + " " + Warenname[Segeltuch] +
                           " wiegen " + std::to_string(5 * Ware[Segeltuch].Gewicht) + " kg; Ihr habt nur " +
                           std::to_string(vorher.FKap) + " kg frei.";
  const std::vector<uint8_t> schrift = Schriftbild(Skriptschrift, {text}, 10, 620, 100);
  int gezeigt = 0;
  for (int i = 0; i < Antworten; ++i) {
    gezeigt += ZeigtSchrift(demo / ("ohneraum_antwort" + std::to_string(i) + ".png"), schrift) ? 1 : 0;
  }
  EXPECT_GT(gezeigt, 0) << text;
}

}  // namespace
