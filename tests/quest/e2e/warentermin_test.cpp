// The trader's delivery contract as a player meets it, headless on the demo
// installation (virtual clock, seed 3). In a new game's London a click on
// the trader: his bargain's third answer asks for goods on credit, the
// credit's third for a delivery contract, and he names the town's order;
// taken, the contract holds the terms he named, the captain's book lists
// it, and the voyage to Hamburg leaves it as it was. In worlds made from
// the save after it, moved on to its due day with the goods in the
// warehouse or one unit short, the days in the roads settle it: paid for
// the goods, or the goods in store forfeit and the town angry. A window
// closed in the shop the contract opens, or in the captain's book, keeps
// the contract.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "haendlerlauf.h"
#include "oberflaeche/dialog.h"
#include "quest/tour/welten.h"
#include "regeln/spielstand.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace warentermin {
namespace {

using namespace spiellauf;
using haendlerlauf::Antwort;
using haendlerlauf::ZumHaendler;

// The slots: the world before the contract, after it, in Hamburg; the
// worlds made for its due day and the saves after the days in the roads.
constexpr int Vorher = 1, NachDemVertrag = 2, InHamburg = 3;
constexpr int ErsteLieferwelt = 4, ErsteAbrechnung = 6;

// Goods on credit asked for and its terms read; in their place the
// delivery contract, its terms photographed, taken; the shop it opens.
std::string VertragGenommen(const std::string& foto) {
  return Klick(40, Antwort(2), 34000) + Klick(40, Antwort(2), 4000) + Foto(foto + "_angebot.png") + Warte(30000) +
         Klick(40, Antwort(0), 8000) + Foto(foto + "_laden.png");
}

// The captain's book in the cabin (the right button from the town or the
// options), turned to its goods futures (the register's seventh spread),
// photographed.
std::string Terminbuch(const std::string& foto) {
  return RechtsKlick(3000) + Mitte(KajuetenKlickflaechen[3], 3000) + Klick(605, 310, 2000) + Foto(foto);
}

std::string Vertragslauf() {
  return Startmenue(Kauffrau(2)) + Warte(8000) + Speichere(Vorher) + ZumHaendler() + VertragGenommen("termin") +
         RechtsKlick(3000) + Speichere(NachDemVertrag) + Terminbuch("termin_buch.png") + RechtsKlick(3000) +
         Segle(Hamburg) + Warte(60000) + Speichere(InHamburg) + Optionen() + OptionBeenden();
}

// A world of the due day, the merchant of good standing in London (100):
// the contract's good in his warehouse there, as many units as due or
// fewer.
struct Lieferung {
  const char* Name;
  int32_t Fehlend;  // units short of the amount due
};

const Lieferung Lieferungen[] = {
    {"voll", 0},
    {"knapp", 1},
};

// Each world loaded from the options: the trader names the contract and
// the goods in store, and his bargain is declined; then three days in the
// roads at the cabin's notice (the pointer's x sets them, 100 across x 10
// to 630; the warehouse auction of the first day passes with Esc), and the
// turn after them photographed, the notice of a failed contract clicked
// away; the captain's book then.
std::string Lieferlauf() {
  std::string s = LadeAusStartmenue(ErsteLieferwelt);
  for (int i = 0; i < 2; ++i) {
    const std::string name = std::string("lieferung_") + Lieferungen[i].Name;
    if (i > 0) s += Optionen() + OptionLaden(ErsteLieferwelt + i);
    s += Mitte(Stadtklickflaechen[London][KlickLaden], 20000) + Mitte(HaendlerKlickflaechen[1][1], 16000) +
         Foto(name + "_vertrag.png") + Warte(40000) + Klick(40, Antwort(1), 8000) + RechtsKlick(3000) +
         RechtsKlick(3000) + Mitte(KajuetenKlickflaechen[5], 1500) + Klick(10 + (3 * 620 + 99) / 100, 300, 4000) +
         Taste("Esc", 15000) + Foto(name + "_danach.png") + (Lieferungen[i].Fehlend > 0 ? "click left\n" : "") +
         Warte(3000) + Speichere(ErsteAbrechnung + i) + Terminbuch(name + "_buch.png") + RechtsKlick(3000) +
         RechtsKlick(3000);
  }
  return s + Optionen() + OptionBeenden();
}

// The window closed in the shop the contract opens, or in the captain's
// book at its goods futures: the game of slot 1 continued from the start
// menu; the close's yes.
std::string Schliessen(const std::string& name, bool imBuch) {
  return LadeAusStartmenue(Vorher) + Warte(6000) + ZumHaendler() + VertragGenommen(name) +
         (imBuch ? RechtsKlick(3000) + Terminbuch(name + "_buch.png") : "") + "close\n" + Warte(1500) +
         Taste("Enter", 5000);
}

const char* const Schliessorte[] = {"termin_zu_laden", "termin_zu_buch"};

struct Termin {
  static constexpr const char* Name = "warentermin";
  static std::string Erster() { return Vertragslauf(); }
  static void Welten(const fs::path& demo) {
    FuelleWarentabelle();
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(LadeWelt(demo / Spielstand(NachDemVertrag)), "");
      const LieferauftragSatz l = Stadt[London].Lieferauftrag[0];
      welten::Datum(l.Termin[2], l.Termin[1] + 1, l.Termin[0]);
      const int32_t kg = l.Menge - Lieferungen[i].Fehlend * Ware[l.Warenart].Gewicht;
      Spieler[0].Lagerbestand[London][l.Warenart] += kg;
      Spieler[0].FreieGesLagerkapazitaet[London] -= kg;
      Stadt[London].AnsehenStadt[0] = 100;
      welten::Schreibe(demo, ErsteLieferwelt + i);
    }
  }
  static std::string Zweiter() { return Lieferlauf(); }
  static std::vector<std::string> Schliessungen() {
    return {Schliessen(Schliessorte[0], false), Schliessen(Schliessorte[1], true)};
  }
};

class Warenterminlauf : public haendlerlauf::Haendlerlauf<Termin> {};

// The world of a slot: the merchant, London's contract for him and his
// standing there, the day and the town he is in.
struct Stand {
  SpielerSatz Kaufmann;
  LieferauftragSatz Auftrag;
  int32_t Ansehen = 0;
  SpielDatumSatz Datum{};
  int Ort = -1;
};

Stand Lies(const fs::path& datei) {
  Stand s;
  EXPECT_EQ(LadeWelt(datei), "") << datei;
  s.Kaufmann = Spieler[0];
  s.Auftrag = Stadt[London].Lieferauftrag[0];
  s.Ansehen = Stadt[London].AnsehenStadt[0];
  s.Datum = SpielDatum;
  s.Ort = AktuelleStadt;
  return s;
}

::testing::AssertionResult GleicheBedingungen(const LieferauftragSatz& a, const LieferauftragSatz& b) {
  if (a.Warenart == b.Warenart && a.Menge == b.Menge && a.Preis == b.Preis && a.Termin[0] == b.Termin[0] &&
      a.Termin[1] == b.Termin[1] && a.Termin[2] == b.Termin[2]) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "good " << a.Warenart << " / " << b.Warenart << ", kg " << a.Menge << " / "
                                       << b.Menge << ", price " << a.Preis << " / " << b.Preis << ", due "
                                       << a.Termin[0] << "." << a.Termin[1] + 1 << "." << a.Termin[2] << " / "
                                       << b.Termin[0] << "." << b.Termin[1] + 1 << "." << b.Termin[2];
}

// The ink an r loses under the outline of the letter after it, in the
// texts of the contract.
constexpr int Verdeckt = 8;

// The units of the contract's good due, in store, and the good's unit and
// name, as the demo's tables (Demoschriften) have them.
int32_t Faellig(const LieferauftragSatz& l) { return l.Menge / Ware[l.Warenart].Gewicht; }
std::string Einheit(int g) {
  return std::string(Ware[g].Masseeinheit, strnlen(Ware[g].Masseeinheit, sizeof Ware[g].Masseeinheit));
}
std::string Name(int g) { return std::string(Warenname[g], strnlen(Warenname[g], sizeof Warenname[g])); }

// "<units> <unit> <good> zu <price> Pfund, bis zum <day>. <month> <year> in
// Euer Lagerhaus hier", as the trader's offer and his reminder name it.
std::string Bedingungen(const LieferauftragSatz& l) {
  return std::to_string(Faellig(l)) + " " + Einheit(l.Warenart) + " " + Name(l.Warenart) + " zu " +
         std::to_string(l.Preis) + " Pfund, bis zum " + std::to_string(l.Termin[0]) + ". " + Monatsname[l.Termin[1]] +
         " " + std::to_string(l.Termin[2]) + " in Euer Lagerhaus hier";
}

std::vector<uint8_t> Angebot(const LieferauftragSatz& l) {
  return Schriftbild(Skriptschrift,
                     {"Die Stadt bestellt " + Bedingungen(l) +
                      ". Am Tag danach nehme ich sie und zahle; fehlen welche, verf\x84llt, was dort davon liegt, "
                      "und das Wohlwollen der Stadt mit."},
                     10, 620, 100);
}

// The notice of a failed contract as the message box writes it: centred in
// the box's inner width (whole tiles of the frame's middle brush) less 20,
// from its left edge + 10; its first line's bottom row 1.5 font heights
// and a line below the box's top.
std::vector<uint8_t> Vertragsbruchmeldung() {
  SetzeFont(Hauptschrift);
  Brushsatz* rahmen = LoadBrush("stdmenu.bru");
  int32_t info[4] = {0, 0, 0, 0};
  GetBrushInfo(rahmen, 4, info);
  FreeBrush(rahmen);
  const int kachel = info[0] & 0x7FFF;
  if (kachel <= 0) return {};
  const int f = FontHoehe();
  return Schriftbild(Hauptschrift, {"Ihr habt den Liefervertrag nicht erf\x81llt. Die Stadt ist erz\x81rnt."},
                     320 - BoxBreite / 2 + 10, kachel * (BoxBreite / kachel) - 20, BoxOben + f + f / 2 + f + 1, 1);
}

// The ink of the first row under the captain's book's goods futures.
int Buchzeile(const fs::path& bild) {
  return Punkte(bild, 60, 95, 520, 20, [](uint32_t f) { return (f & 0xFF) < 0x80 && (f >> 16) < 0x80; });
}

TEST_F(Warenterminlauf, TheTraderNamesTheTownsOrderOnItsTerms) {
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  EXPECT_EQ(+vorher.Auftrag.Aktiv, 0);
  ASSERT_GT(Faellig(vorher.Auftrag), 0);
  EXPECT_TRUE(ZeigtSchrift(demo / "termin_angebot.png", Angebot(vorher.Auftrag), Verdeckt))
      << Bedingungen(vorher.Auftrag);
}

// Taken, the contract is the one he named (the turn draws no new one in
// its place), the purse untouched; the captain's book lists it.
TEST_F(Warenterminlauf, TheContractTakenHoldsTheTermsHeNamed) {
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  const Stand nachher = Lies(demo / Spielstand(NachDemVertrag));
  EXPECT_EQ(+nachher.Auftrag.Aktiv, 1);
  EXPECT_EQ(+nachher.Auftrag.LieferungAktiv, 0);
  EXPECT_TRUE(GleicheBedingungen(nachher.Auftrag, vorher.Auftrag));
  EXPECT_EQ(+nachher.Kaufmann.Geld, +vorher.Kaufmann.Geld);
  EXPECT_GT(Buchzeile(demo / "termin_buch.png"), 100);
}

TEST_F(Warenterminlauf, TheVoyageLeavesTheContractAsItWas) {
  const Stand vertrag = Lies(demo / Spielstand(NachDemVertrag));
  const Stand hamburg = Lies(demo / Spielstand(InHamburg));
  EXPECT_EQ(hamburg.Ort, Hamburg);
  EXPECT_GT(hamburg.Datum.Datumszahl, vertrag.Datum.Datumszahl);
  EXPECT_EQ(+hamburg.Auftrag.Aktiv, 1);
  EXPECT_EQ(+hamburg.Auftrag.LieferungAktiv, 0);
  EXPECT_TRUE(GleicheBedingungen(hamburg.Auftrag, vertrag.Auftrag));
}

// The day after the due day: with the goods in store the trader takes them
// and pays their price; one unit short, what is in store is forfeit, the
// standing falls (100 to -50) and a notice tells it. Either way the
// contract ends and the captain's book lists none.
TEST_F(Warenterminlauf, TheDayAfterTheDueDaySettlesTheContract) {
  ASSERT_EQ(zweiter.Code, 0) << zweiter.Fehler << zweiter.Ausgabe;
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  const std::vector<uint8_t> meldung = Vertragsbruchmeldung();
  Stand danach[2];
  for (int i = 0; i < 2; ++i) {
    const Lieferung& f = Lieferungen[i];
    SCOPED_TRACE(f.Name);
    const std::string name = std::string("lieferung_") + f.Name;
    const Stand vorher = Lies(demo / Spielstand(ErsteLieferwelt + i));
    danach[i] = Lies(demo / Spielstand(ErsteAbrechnung + i));
    const LieferauftragSatz& l = vorher.Auftrag;
    const int g = l.Warenart;
    const int32_t gelagert = vorher.Kaufmann.Lagerbestand[London][g] / Ware[g].Gewicht;
    ASSERT_EQ(gelagert, Faellig(l) - f.Fehlend);
    EXPECT_TRUE(ZeigtSchrift(demo / (name + "_vertrag.png"),
                             Schriftbild(Skriptschrift,
                                         {"Ihr liefert der Stadt " + Bedingungen(l) + "; dort liegen jetzt " +
                                          std::to_string(gelagert) + "."},
                                         10, 620, 100),
                             Verdeckt));
    EXPECT_EQ(+danach[i].Datum.Monat, l.Termin[1]);
    EXPECT_GT(+danach[i].Datum.Tag, l.Termin[0]);
    EXPECT_EQ(+danach[i].Auftrag.Aktiv, 0);
    EXPECT_EQ(+danach[i].Auftrag.LieferungAktiv, 0);
    EXPECT_EQ(+danach[i].Kaufmann.Lagerbestand[London][g], 0);
    EXPECT_EQ(danach[i].Ansehen, f.Fehlend == 0 ? 100 : -50);
    if (f.Fehlend > 0) {
      EXPECT_TRUE(ZeigtSchrift(demo / (name + "_danach.png"), meldung, Verdeckt));
    } else {
      EXPECT_FALSE(ZeigtSchrift(demo / (name + "_danach.png"), meldung, Verdeckt));
    }
    EXPECT_EQ(Buchzeile(demo / (name + "_buch.png")), 0);
  }
  // The two worlds differ in the goods alone: the one delivered was paid
  // the price of each unit due.
  const Stand voll = Lies(demo / Spielstand(ErsteLieferwelt));
  EXPECT_EQ(danach[0].Kaufmann.Geld - danach[1].Kaufmann.Geld, voll.Auftrag.Preis * Faellig(voll.Auftrag));
}

// A close in the shop the contract opens, or in the captain's book, keeps
// the contract he named in that run, the purse as it was.
TEST_F(Warenterminlauf, AClosedWindowKeepsTheContractTaken) {
  const Demoschriften schriften(demo);
  ASSERT_TRUE(schriften.Bereit());
  const Stand vorher = Lies(demo / Spielstand(Vorher));
  ASSERT_EQ(autosaves.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(Schliessorte[i]);
    EXPECT_EQ(schliessen[i].Code, 0) << schliessen[i].Fehler;
    ASSERT_EQ(SpielstandAnwenden(autosaves[i].data(), autosaves[i].size()), "");
    const LieferauftragSatz l = Stadt[London].Lieferauftrag[0];
    EXPECT_EQ(+l.Aktiv, 1);
    EXPECT_EQ(+Spieler[0].Geld, +vorher.Kaufmann.Geld);
    const std::string name = Schliessorte[i];
    EXPECT_TRUE(ZeigtSchrift(demo / (name + "_angebot.png"), Angebot(l), Verdeckt)) << Bedingungen(l);
    if (i == 1) {
      EXPECT_GT(Buchzeile(demo / (name + "_buch.png")), 100);
    }
  }
}

}  // namespace
}  // namespace warentermin
