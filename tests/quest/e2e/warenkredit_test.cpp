// The trader's goods credit as a player meets it, headless on the demo
// installation (virtual clock, seed 3). In a new game's London a click on
// the trader: his bargain's third answer asks for goods on credit, and he
// names the town's terms; taken, the trading book opens with the credit in
// the purse, wool is bought for more than the purse held, and the book
// closed leaves the cash as it was and the money spent owed to the town
// with the interest of the whole term. The voyage to Hamburg counts the
// term down a day a day. In worlds made from the save after the book the
// trader asks for the debt: paid on request, or taken once the term is
// over, all of it or what the purse holds. A window closed with the
// credit's book open keeps the world before the credit; closed once the
// book is, the goods and the debt.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "haendlerlauf.h"
#include "quest/tour/welten.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"

namespace {

using namespace spiellauf;
using haendlerlauf::Antwort;
using haendlerlauf::ZumHaendler;

constexpr int Wolle = 9;
// The slots: the world before the credit, after its book, in Hamburg; the
// worlds made for the debt and the saves after the trader took it.
constexpr int Vorher = 1, NachDemBuch = 2, InHamburg = 3;
constexpr int ErsteSchuldwelt = 4, ErsteZahlung = 7;

// The credit asked for, its terms photographed, taken; in its book wool
// bought (nine rows down, half of "At most"). Then the book closed with Esc
// and the trader's message about the debt clicked away.
std::string KreditGenommen(const std::string& foto) {
  std::string s = Klick(40, Antwort(2), 4000) + Foto(foto) + Warte(30000) + Klick(40, Antwort(0), 6000);
  for (int i = 0; i < Wolle; ++i) s += Taste("Down", 300);
  return s + Taste("Enter", 500) + Taste("Enter", 1500);
}
std::string BuchZu() { return Taste("Esc", 3000) + "click left\n" + Warte(20000); }

std::string Kreditlauf() {
  return Startmenue(Kauffrau(2)) + Warte(8000) + Speichere(Vorher) + ZumHaendler() + KreditGenommen("kredit_angebot.png") +
         BuchZu() + Speichere(NachDemBuch) + Segle(Hamburg) + Warte(60000) + Speichere(InHamburg) + Optionen() + OptionBeenden();
}

// A world of the debt: its term (days) and the cash it starts with (-1
// for the cash the merchant had), the answer clicked when the trader asks
// (-1 for none), and whether the trader has all of it afterwards.
struct Schuld {
  const char* Name;
  int32_t Dauer;
  int32_t Geld;
  int Antwort;
  bool Beglichen;
};

const Schuld Schulden[] = {
    // Paid on request ("I pay now") before the term is over.
    {"verlangt", 10, 10000, 0, true},
    // The term over: the trader takes it.
    {"faellig", 0, 10000, -1, true},
    // The term over and the purse short of the debt: he takes the purse.
    {"knapp", 0, -1, -1, false},
};

std::string Schuldenlauf() {
  std::string s = LadeAusStartmenue(ErsteSchuldwelt);
  for (int i = 0; i < 3; ++i) {
    if (i > 0) s += Optionen() + OptionLaden(ErsteSchuldwelt + i);
    s += Mitte(Stadtklickflaechen[London][KlickLaden], 20000) + Mitte(HaendlerKlickflaechen[1][1], 0);
    for (int k = 0; k < 8; ++k) s += Warte(2000) + Foto(std::string("schuld_") + Schulden[i].Name + std::to_string(k) + ".png");
    if (Schulden[i].Antwort >= 0) s += Warte(8000) + Klick(40, Antwort(Schulden[i].Antwort), 0);
    s += Warte(20000) + Speichere(ErsteZahlung + i);
  }
  return s + Optionen() + OptionBeenden();
}

// The window closed in the credit's book, or once the book is closed: the
// game of slot 1 continued from the start menu; the close's yes.
std::string Schliessen(bool buchOffen) {
  return LadeAusStartmenue(Vorher) + Warte(6000) + ZumHaendler() +
         KreditGenommen(buchOffen ? "kredit_offen.png" : "kredit_zu.png") + (buchOffen ? "" : BuchZu()) +
         "close\n" + Warte(1500) + Taste("Enter", 5000);
}

struct Kredit {
  static constexpr const char* Name = "warenkredit";
  static std::string Erster() { return Kreditlauf(); }
  static void Welten(const fs::path& demo) {
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(LadeWelt(demo / Spielstand(NachDemBuch)), "");
      Stadt[London].Warenkredit[0].Kreditdauer = Schulden[i].Dauer;
      if (Schulden[i].Geld >= 0) Spieler[0].Geld = Schulden[i].Geld;
      welten::Schreibe(demo, ErsteSchuldwelt + i);
    }
  }
  static std::string Zweiter() { return Schuldenlauf(); }
  static std::vector<std::string> Schliessungen() { return {Schliessen(true), Schliessen(false)}; }
};

class Warenkreditlauf : public haendlerlauf::Haendlerlauf<Kredit> {};

// The world of a slot: the merchant and London's credit for him.
struct Stand {
  SpielerSatz Kaufmann;
  WarenkreditSatz Kredit;
  int32_t Tag = 0;
  int32_t Wollpreis = 0;
};

Stand Lies(const fs::path& datei) {
  Stand s;
  EXPECT_EQ(LadeWelt(datei), "") << datei;
  s.Kaufmann = Spieler[0];
  s.Kredit = Stadt[London].Warenkredit[0];
  s.Tag = SpielDatum.Datumszahl;
  s.Wollpreis = Stadt[London].Kaufpreis[Wolle];
  return s;
}

// The debt of a credit of which `ausgegeben` was spent: that and its
// interest for the whole term, the rate a year.
int32_t Schuldsumme(int32_t ausgegeben, const WarenkreditSatz& k) {
  return ausgegeben + ausgegeben * k.Zinssatz / 100 * k.Kreditdauer / 360;
}

// The units of wool bought between two worlds.
int32_t Einheiten(const Stand& vorher, const Stand& nachher) {
  FuelleWarentabelle();
  return (nachher.Kaufmann.Ladung[Wolle] - vorher.Kaufmann.Ladung[Wolle]) / Ware[Wolle].Gewicht;
}

TEST_F(Warenkreditlauf, TheTraderOffersTheTownsCreditOnItsTerms) {
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  const WarenkreditSatz& k = vorher.Kredit;
  EXPECT_EQ(+k.Aktiv, 0);
  ASSERT_GT(+k.Kreditrahmen, +vorher.Kaufmann.Geld);
  const std::string text = "Ich gebe Euch Waren bis zu " + std::to_string(k.Kreditrahmen) + " Pfund auf Kredit, auf " +
                           std::to_string(k.Kreditdauer) + " Tage zu " + std::to_string(k.Zinssatz) +
                           " Prozent im Jahr. Ihr schuldet der Stadt nur, was Ihr heute im Buch kauft, mit den Zinsen "
                           "der ganzen Frist.";
  EXPECT_TRUE(ZeigtSchrift(demo / "kredit_angebot.png", Schriftbild(Skriptschrift, {text}, 10, 620, 100))) << text;
}

TEST_F(Warenkreditlauf, TheBookSpendsTheCreditAndTheTownIsOwedWhatWasSpentWithItsInterest) {
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  const Stand nachher = Lies(demo / Spielstand(NachDemBuch));
  const int32_t ausgegeben = Einheiten(vorher, nachher) * vorher.Wollpreis;
  // More than the purse held: the credit paid for it, and the purse is
  // as it was.
  EXPECT_GT(ausgegeben, +vorher.Kaufmann.Geld);
  EXPECT_EQ(+nachher.Kaufmann.Geld, +vorher.Kaufmann.Geld);
  EXPECT_EQ(+nachher.Kredit.Aktiv, 1);
  EXPECT_EQ(+nachher.Kredit.Kreditdauer, +vorher.Kredit.Kreditdauer);
  EXPECT_EQ(+nachher.Kredit.Zinssatz, +vorher.Kredit.Zinssatz);
  EXPECT_EQ(+nachher.Kredit.Kreditrahmen, Schuldsumme(ausgegeben, vorher.Kredit));
}

TEST_F(Warenkreditlauf, TheTermCountsDownADayADay) {
  const Stand buch = Lies(demo / Spielstand(NachDemBuch));
  const Stand hamburg = Lies(demo / Spielstand(InHamburg));
  EXPECT_EQ(+AktuelleStadt, Hamburg);
  const int32_t tage = hamburg.Tag - buch.Tag;
  EXPECT_GT(tage, 0);
  EXPECT_EQ(+hamburg.Kredit.Kreditdauer, buch.Kredit.Kreditdauer - tage);
  EXPECT_EQ(+hamburg.Kredit.Kreditrahmen, +buch.Kredit.Kreditrahmen);
  EXPECT_EQ(+hamburg.Kredit.Aktiv, 1);
}

// What the trader took is what the town is owed no more: no pound more or
// less, and the credit ends when he has all of it.
TEST_F(Warenkreditlauf, TheTraderTakesTheDebtAndNoPoundMore) {
  ASSERT_EQ(zweiter.Code, 0) << zweiter.Fehler << zweiter.Ausgabe;
  for (int i = 0; i < 3; ++i) {
    const Schuld& f = Schulden[i];
    SCOPED_TRACE(f.Name);
    const Stand vorher = Lies(demo / Spielstand(ErsteSchuldwelt + i));
    const Stand nachher = Lies(demo / Spielstand(ErsteZahlung + i));
    const int32_t schuld = vorher.Kredit.Kreditrahmen;
    ASSERT_GT(schuld, 0);
    const int32_t gezahlt = vorher.Kaufmann.Geld - nachher.Kaufmann.Geld;
    if (f.Beglichen) {
      EXPECT_EQ(gezahlt, schuld);
      EXPECT_EQ(+nachher.Kredit.Aktiv, 0);
    } else {
      ASSERT_LT(+vorher.Kaufmann.Geld, schuld);
      EXPECT_EQ(+nachher.Kaufmann.Geld, 0);
      EXPECT_EQ(+nachher.Kredit.Aktiv, 1);
      EXPECT_EQ(+nachher.Kredit.Kreditrahmen, schuld - gezahlt);
    }
    for (int g = 0; g < AnzahlWaren; ++g) EXPECT_EQ(+nachher.Kaufmann.Ladung[g], +vorher.Kaufmann.Ladung[g]) << g;
  }
}

// Asked for the debt before its term is over, the merchant reads it and
// the days left.
TEST_F(Warenkreditlauf, TheTraderNamesTheDebtAndItsDaysLeft) {
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  const Stand vorher = Lies(demo / Spielstand(ErsteSchuldwelt));
  const std::string text = "Ihr schuldet der Stadt " + std::to_string(vorher.Kredit.Kreditrahmen) +
                           " Pfund aus meinem Warenkredit, f\x84llig in " + std::to_string(vorher.Kredit.Kreditdauer) +
                           " Tagen.";
  const std::vector<uint8_t> schrift = Schriftbild(Skriptschrift, {text}, 10, 620, 100);
  int gezeigt = 0;
  for (int k = 0; k < 8; ++k) gezeigt += ZeigtSchrift(demo / ("schuld_verlangt" + std::to_string(k) + ".png"), schrift);
  EXPECT_GT(gezeigt, 0) << text;
}

// A close in the credit's book keeps the world before the credit (its
// offer standing, the wool and the purse as they were); a close after the
// book keeps the wool bought and the debt, the purse as it was.
TEST_F(Warenkreditlauf, AClosedWindowKeepsTheCreditsTradesOnlyOnceItsBookIsClosed) {
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  ASSERT_EQ(autosaves.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const bool offen = i == 0;
    SCOPED_TRACE(offen ? "book open" : "book closed");
    EXPECT_EQ(schliessen[i].Code, 0) << schliessen[i].Fehler;
    ASSERT_EQ(SpielstandAnwenden(autosaves[i].data(), autosaves[i].size()), "");
    Stand nachher;
    nachher.Kaufmann = Spieler[0];
    nachher.Kredit = Stadt[London].Warenkredit[0];
    EXPECT_EQ(+nachher.Kaufmann.Geld, +vorher.Kaufmann.Geld);
    if (offen) {
      EXPECT_EQ(+nachher.Kredit.Aktiv, 0);
      EXPECT_EQ(+nachher.Kredit.Kreditrahmen, +vorher.Kredit.Kreditrahmen);
      for (int g = 0; g < AnzahlWaren; ++g) EXPECT_EQ(+nachher.Kaufmann.Ladung[g], +vorher.Kaufmann.Ladung[g]) << g;
    } else {
      const int32_t einheiten = Einheiten(vorher, nachher);
      EXPECT_GT(einheiten, 0);
      EXPECT_EQ(+nachher.Kredit.Aktiv, 1);
      EXPECT_EQ(+nachher.Kredit.Kreditrahmen, Schuldsumme(einheiten * vorher.Wollpreis, nachher.Kredit));
    }
  }
}

}  // namespace
