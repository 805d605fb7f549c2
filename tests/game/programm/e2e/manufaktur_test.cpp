// The README's way from a new game to a manufactory that produces, word by
// word, in English on the demo installation: two merchants with 25000
// pounds each; the first sets sail for Algiers, after asking the jailer and
// the guild master in vain; the second, in London, buys the town's
// manufactory from the guild master in the tavern or, while he is away,
// from the jailer in the prison, hires workers at the sailors' table, finds
// the manufactory on the third tab of the warehouse book (F1), saves and
// loads the game, moves money into the manufactory's chest, stores the raw
// materials of its kind in the warehouse (bought there in the trading book,
// moved from the ship, or fetched by a voyage) and lets the days pass in
// the roads until its first goods are made. Each world offers another kind
// (the four whose raw materials come in each way, from each seller); a save
// at the second merchant's first turn tells which, and who sells it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "oberflaeche/raumflaechen.h"
#include "regeln/handel.h"
#include "regeln/lager.h"
#include "regeln/neuesspiel.h"
#include "spiellauf.h"
#include "town/stadtansicht.h"
#include "welt/welt.h"
#include "weltnummern.h"

namespace {

using namespace spiellauf;

constexpr int Zweiter = 1;
constexpr int32_t Manufakturkosten = 15000, Startkapital = 25000;
// The slots: the second merchant's first turn, his manufactory staffed,
// its raw materials in store, and its first goods made.
constexpr int ErsterZug = 1, Besetzt = 2, Versorgt = 3, Erzeugt = 4;
// The font's rows on the book's pages, and a page line's bottom row.
constexpr int Zeilenhoehe = 16;
constexpr int Buchzeile(int n) { return 120 + n * Zeilenhoehe; }

std::string Mitte(const Klickflaeche& f, int warten) { return Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten); }

std::string EnglischerSpielstand(int slot) { return "SAVE/ENG/SAVE00" + std::to_string(slot) + ".SAV"; }

// The prison's jailer clicked, and the time an offer would take to come.
std::string BeimWaechterImErstenZug() {
  return Mitte(Stadtklickflaechen[London][KlickKerker], 3000) + Mitte(KerkerKlickflaechen[0][1], 20000) +
         RechtsKlick(3000);
}

// The answer menu's first line, "I buy it.", after the offer's reading
// time: its bottom row, at an x inside the menu wherever the view stands.
std::string Kauf(const std::string& name) { return Warte(20000) + Foto(name + "_angebot.png") + Klick(500, 408, 4000); }

// The tavern, with the guild master's table at its left end in view.
std::string InDieTaverne(const std::string& name) {
  const Klickflaeche& tisch = TavernenKlickflaechen[0][0];
  return Mitte(Stadtklickflaechen[London][KlickTaverne], 3000) + "move " + std::to_string(tisch.X + tisch.Breite / 2) +
         " " + std::to_string(tisch.Y + tisch.Hoehe / 2) + "\n" + Warte(2000) + Foto(name + "_taverne.png");
}

// "Start a new game", 2, names, ships, arms, "Start at once", a goal, then
// 25000 pounds and a ship for each; the first merchant asks the jailer and
// the guild master for nothing and sets sail for Algiers, the farthest
// port; the second saves as his turn begins.
std::string BisZumZweiten(const std::string& name) {
  NeuesSpiel n = ZweiSpieler();
  n.Ziel = 1;
  n.Kapital = {2, 2};
  return Startmenue(n) + Warte(8000) + BeimWaechterImErstenZug() + InDieTaverne(name + "_erster") +
         Mitte(TavernenKlickflaechen[0][0], 20000) + RechtsKlick(3000) + Segle(Algier) + Warte(3000) +
         Speichere(ErsterZug);
}

std::string BeimZunftmeister(const std::string& name) {
  return InDieTaverne(name) + Mitte(TavernenKlickflaechen[0][0], 0) + Kauf(name);
}

std::string BeimWaechter(const std::string& name) {
  return InDieTaverne(name) + RechtsKlick(3000) + Mitte(Stadtklickflaechen[London][KlickKerker], 3000) +
         Mitte(KerkerKlickflaechen[0][1], 0) + Kauf(name);
}

// After the purchase back in the town, and in the tavern the sailors'
// table, "Workers", "Hire", the slider at its right end and its notice.
std::string Heuer() {
  return Warte(10000) + RechtsKlick(3000) + Mitte(Stadtklickflaechen[London][KlickTaverne], 3000) +
         Mitte(TavernenKlickflaechen[0][1], 1500) + Klick(925, 393, 1000) + Klick(925, 393, 1000) + "move 1079 300\n" +
         Warte(300) + "click left\n" + Warte(1000) + "click left\n" + Warte(1000);
}

// The hire, then the town.
std::string Knechte() { return Heuer() + RechtsKlick(3000); }

// The warehouse book from the town, and back: the right button leaves it
// for the warehouse, and again for the town.
std::string Lagerbuch(const std::string& darin) {
  return Taste("F1", 4000) + darin + RechtsKlick(3000) + RechtsKlick(3000);
}

// The third tab.
std::string DritterReiter(const std::string& foto) { return Lagerbuch(Klick(615, 240, 2000) + Foto(foto)); }

// The goods page of the good (» to it).
std::string Warenseite(int ware, const std::string& foto) {
  std::string s;
  for (int i = 0; i < ware / 10; ++i) s += Klick(555, 425, 1000);
  return Lagerbuch(s + Foto(foto));
}

// On the third tab "Ship's chest:", and the amount at the pointer's x (the
// cash across the band from x 24 to 616) into the manufactory's chest.
constexpr int KassenX = 84;
constexpr int32_t Eingezahlt = (Startkapital - Manufakturkosten) * (KassenX - 24) / 592;
std::string InDieKasse() {
  return Lagerbuch(Klick(615, 240, 2000) + Klick(400, Buchzeile(10) - 8, 1000) + Klick(KassenX, 300, 1500));
}

// The goods aboard into the warehouse: the good's page, its row, the
// pointer at the right end, a left click.
std::string InsLager(std::initializer_list<int> waren) {
  std::string s;
  int seite = 0;
  for (int ware : waren) {
    for (; seite < ware / 10; ++seite) s += Klick(555, 425, 1000);
    s += Klick(150, 128 + (Zeilenhoehe + 1) * (ware % 10), 1000) + Klick(639, 300, 1500);
  }
  return Lagerbuch(s);
}

// A purchase in the trading book: buying (Space, as the book opens selling
// what the ship carries), » to the good's page (ship or, past the ship's
// three, warehouse), its row, Enter, the amount at the pointer's x (the
// whole "At most" at the right end), Enter; Esc to the shop, the right
// button to the town.
std::string Kaufe(int ware, bool insLager, int x) {
  std::string s = Taste("F2", 4000) + Taste("Space", 800);
  for (int i = 0; i < ware / 10 + (insLager ? 3 : 0); ++i) s += Taste("Right", 800);
  for (int i = 0; i < ware % 10; ++i) s += Taste("Down", 500);
  s += Taste("Enter", 800) + "move " + std::to_string(x - 1) + " 200\n" + Warte(300) + "move " + std::to_string(x) +
       " 200\n" + Warte(300) + Taste("Enter", 1500);
  return s + Taste("Esc", 2000) + RechtsKlick(3000);
}

// Days in the roads at the cabin's notice: the pointer's x sets them, 100
// (no dues in London) across x 10 to 630. The warehouse auction of the
// first day passes (Esc).
std::string Liegetage(int tage) {
  return RechtsKlick(3000) + Mitte(KajuetenKlickflaechen[5], 1500) + Klick(10 + (tage * 620 + 99) / 100, 300, 4000) +
         Taste("Esc", 1000) + Warte(15000);
}

// The first merchant's turn in Algiers: the longest wait in its roads.
std::string ErsteWartet() {
  return RechtsKlick(3000) + Mitte(KajuetenKlickflaechen[5], 1500) + Klick(639, 300, 1500) + Warte(15000);
}

// The goods of the manufactories' recipes.
namespace gut {
constexpr int Poekelfleisch = 4, Stockfisch = 5, Holz = 7, Blei = 18, Eisen = 20, Zucker = 21, Baumwolle = 22, Leder = 23,
              Pulver = 24, LeichteKanone = 29;
}  // namespace gut

// The raw materials of each kind into the warehouse, as the README has
// them: bought there in London, or aboard on a voyage and then moved from
// the ship (the brewery's to Barcelona, during which the first merchant's
// turn in Algiers comes).
std::string Schmiede() { return Kaufe(gut::Eisen, true, 320); }
std::string Boettcherei() {
  return Kaufe(gut::Holz, true, 60) + Kaufe(gut::Blei, true, 195) + Kaufe(gut::Eisen, true, 530);
}
std::string Gerberei() {
  return Segle(LeHavre) + Warte(8000) + Kaufe(gut::Poekelfleisch, false, 639) + Segle(London) + Warte(8000) +
         InsLager({gut::Poekelfleisch});
}
std::string Brauerei() {
  return Segle(Barcelona) + Warte(8000) + Kaufe(gut::Leder, false, 320) + Kaufe(gut::Baumwolle, false, 320) +
         Segle(London) + Warte(8000) + ErsteWartet() + InsLager({gut::Baumwolle, gut::Leder}) +
         Kaufe(gut::Holz, true, 60);
}

// A world and the way the README gives for the kind its guild offers: who
// sells it, the kind, the raw materials stored, the days until the first
// goods (the smithy's first production after the program starts waits a
// week, the cooperage's two, the brewery's three) and whether the first
// merchant's turn in Algiers comes in them, and the good whose batches the
// test counts with what a batch takes of it and makes.
struct Weg {
  const char* Name;
  int Saat;
  bool Zunftmeister;
  int Art;
  std::string (*Vorrat)();
  int Tage;
  bool ErsteDazwischen;
  int Rohstoff, JeCharge, Ware, Ertrag;
};

void PrintTo(const Weg& w, std::ostream* os) { *os << w.Name; }

const Weg Wege[] = {
    {"schmiede", 1, false, 2, Schmiede, 14, false, gut::Eisen, 40, gut::Pulver, 100},
    {"brauerei", 2, true, 1, Brauerei, 28, false, gut::Baumwolle, 1, gut::Zucker, 2},
    {"gerberei", 13, true, 4, Gerberei, 7, false, gut::Poekelfleisch, 3, gut::Stockfisch, 1},
    {"boettcherei", 18, false, 5, Boettcherei, 21, true, gut::Blei, 40, gut::LeichteKanone, 1},
};

// A good in units in the second merchant's warehouse in London.
int32_t ImLager(int ware) { return Spieler[Zweiter].Lagerbestand[London][ware] / Ware[ware].Gewicht; }

// The first days of the months from the first day to the last (not
// counted), on each of which the daily tick pays the wages.
int Monatsanfaenge(const SpielDatumSatz& von, const SpielDatumSatz& bis) {
  return (bis.Jahr - von.Jahr) * 12 + bis.Monat - von.Monat + (von.Tag == 1) - (bis.Tag == 1);
}

int32_t Tage(const SpielDatumSatz& von, const SpielDatumSatz& bis) { return bis.Datumszahl - von.Datumszahl; }

class Manufakturweg : public ::testing::TestWithParam<Weg> {
 protected:
  void SetUp() override {
    InitSpieldaten();  // the goods' weights
    demo = NeueInstallation(std::string("manufakturweg_") + GetParam().Name);
    ASSERT_FALSE(demo.empty());
  }
  void TearDown() override {
    demolauf::BewahreBilder(demo, "game");
    fs::remove_all(demo);
  }

  fs::path demo;
};

TEST_P(Manufakturweg, TheSecondMerchantsManufactoryMakesItsFirstGoodsWithDiligenceHeld) {
  const Weg& w = GetParam();
  const std::string name = std::string("manufaktur_") + w.Name;
  const Ergebnis lauf =
      Spiele(demo, "game/game",
             BisZumZweiten(name) + (w.Zunftmeister ? BeimZunftmeister(name) : BeimWaechter(name)) + Knechte() +
                 DritterReiter(name + "_buch.png") + Speichere(Besetzt) + Optionen() + OptionLaden(Besetzt) +
                 Warte(5000) + DritterReiter(name + "_geladen.png") + Warenseite(w.Ware, name + "_vorher.png") +
                 InDieKasse() + w.Vorrat() + Speichere(Versorgt) + Liegetage(w.Tage) +
                 (w.ErsteDazwischen ? ErsteWartet() : "") + DritterReiter(name + "_danach.png") +
                 Warenseite(w.Ware, name + "_waren.png") + Speichere(Erzeugt) + Optionen() + OptionBeenden(),
             "ENG", false, w.Saat, 600000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;

  // The second merchant's turn begins with the save; in the first
  // merchant's first turn the jailer makes no offer, nor the guild master,
  // whichever of them the world has.
  const size_t zug = lauf.Dateien.find("SAVE001.SAV");
  ASSERT_NE(zug, std::string::npos) << lauf.Dateien;
  EXPECT_GT(lauf.Dateien.find("mfm0000"), zug) << lauf.Dateien;
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(ErsterZug)), "");
  const SpielDatumSatz erster = SpielDatum;
  // The guild's visits run from before the game: where the guild master is
  // away he comes within two weeks.
  for (const ManufakturSatz& m : Manufaktur) {
    if (m.Besitzer == Niemand) {
      EXPECT_LE(+m.AnzahlTage, 14);
    }
  }
  ASSERT_EQ(SucheFreieManufaktur(London, Zweiter), 1) << "London has no manufactory free for the second merchant";
  const int angebot = FreieManufaktur;
  ASSERT_EQ(Manufaktur[angebot].AnzahlTage <= 0, w.Zunftmeister) << "the seed no longer leads this way";
  ASSERT_EQ(+Manufaktur[angebot].Zunftart, w.Art) << "the seed no longer offers this kind";

  EXPECT_NE(lauf.Dateien.find(w.Zunftmeister ? "mfm00001.lgk" : "mfm00002.lgk"), std::string::npos) << lauf.Dateien;
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Besetzt)), "");
  const ManufakturSatz& m = Manufaktur[angebot];
  EXPECT_EQ(+m.Besitzer, Zweiter);
  EXPECT_EQ(+m.Stadt, London);
  EXPECT_EQ(+Spieler[Zweiter].Geld, Startkapital - Manufakturkosten);
  // Ten came with it; the slider's end hired the rest the warehouse allows.
  EXPECT_GT(+m.Knechte, 10);
  EXPECT_EQ(+m.Knechte, Spieler[Zweiter].GesLagerkapazitaet[London] / 1000);
  const int32_t fleiss = m.Produktivitaet;
  EXPECT_EQ(fleiss, 110);  // London's Anglicans
  // The third tab names its kind in blue on the left page, before the save
  // and in the game loaded alike.
  const auto blau = [](uint32_t f) { return (f & 0xFF) > 0x80 && ((f >> 16) & 0xFF) < 0x60; };
  EXPECT_GT(Punkte(demo / (name + "_buch.png"), 60, 160, 250, 30, blau), 30);
  EXPECT_LT(Unterschied(demo / (name + "_buch.png"), demo / (name + "_geladen.png"), 0, 0, 580, 480), 20);

  // A tenth of the cash went into the chest, which paid the wages of each
  // first of a month since; the raw materials are in store.
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Versorgt)), "");
  const SpielDatumSatz versorgt = SpielDatum;
  const int32_t loehne = m.LohnKnechte * m.Knechte + m.LohnMfm;
  EXPECT_EQ(+m.Kasse, Eingezahlt - loehne * Monatsanfaenge(erster, versorgt));
  const int32_t kasse = m.Kasse, rohstoff = ImLager(w.Rohstoff), ware = ImLager(w.Ware);
  EXPECT_GE(rohstoff, w.JeCharge);

  // The first goods: as many batches as raw materials and workers allow,
  // the diligence as it was, the chest less the wages.
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Erzeugt)), "");
  EXPECT_EQ(+m.Produktivitaet, fleiss);
  EXPECT_EQ(+m.Kasse, kasse - loehne * Monatsanfaenge(versorgt, SpielDatum));
  const int32_t chargen = (rohstoff - ImLager(w.Rohstoff)) / w.JeCharge;
  EXPECT_EQ(Tage(versorgt, SpielDatum), w.Tage);
  EXPECT_GT(chargen, 0) << "no goods made by " << +SpielDatum.Tag << "." << SpielDatum.Monat + 1;
  EXPECT_LE(chargen, m.Knechte / 10);
  EXPECT_EQ(ImLager(w.Ware) - ware, chargen * w.Ertrag);
  // The player sees it: the good's row on its page of the warehouse book
  // shows the goods in the houses' column; the diligence line on the third
  // tab is as it was when the workers came.
  const int zeile = 120 + (Zeilenhoehe + 1) * (w.Ware % 10);
  EXPECT_GT(Unterschied(demo / (name + "_vorher.png"), demo / (name + "_waren.png"), 328, zeile, 70, Zeilenhoehe), 10);
  EXPECT_EQ(Unterschied(demo / (name + "_buch.png"), demo / (name + "_danach.png"), 68, Buchzeile(5), 240, Zeilenhoehe),
            0);
}

INSTANTIATE_TEST_SUITE_P(Readme, Manufakturweg, ::testing::ValuesIn(Wege),
                         [](const ::testing::TestParamInfo<Weg>& i) { return std::string(i.param.Name); });

// The world of the smithy, whose manufactory the jailer sells: the second
// merchant's first turn, his manufactory bought and its workers hired.
constexpr int Schmiedewelt = 1;
std::string GekauftUndGeheuert(const std::string& name) { return BisZumZweiten(name) + BeimWaechter(name) + Heuer(); }

// An installation of a test's own, its screenshots kept and itself removed
// when the test is done with it.
struct Eigene {
  explicit Eigene(const std::string& name) : Pfad(NeueInstallation(name)) {}
  ~Eigene() {
    if (Pfad.empty()) return;
    demolauf::BewahreBilder(Pfad, "game");
    fs::remove_all(Pfad);
  }
  Eigene(const Eigene&) = delete;
  Eigene& operator=(const Eigene&) = delete;
  const fs::path Pfad;
};

// A page line's box in the screenshots: the row of its text.
int Zeilenunterschied(const fs::path& demo, const std::string& a, const std::string& b, int x, int zeile, int breite) {
  return Unterschied(demo / a, demo / b, x, Buchzeile(zeile) - Zeilenhoehe + 1, breite, Zeilenhoehe);
}

// Right after the hire, `zumReiter` (from the tavern to the book's third
// tab), "Ship's chest:", the pointer at x (above the lines, clear of the
// figures) and a click; the book left and the game saved. The chest and the
// cash saved are then the share of the 10000 pounds at x (the cash across
// the band from x 24 to 616). Screenshots: <name>_vorher.png on the tab,
// _regler.png with the pointer at x, _nachher.png after the click.
void KasseAmZeiger(const fs::path& demo, const std::string& name, const std::string& zumReiter, int x) {
  const std::string kasse = zumReiter + Foto(name + "_vorher.png") + Klick(400, Buchzeile(10) - 8, 1000) + "move " +
                            std::to_string(x) + " 200\n" + Warte(500) + Foto(name + "_regler.png") + "click left\n" +
                            Warte(1500) + Foto(name + "_nachher.png") + RechtsKlick(3000) + RechtsKlick(3000);
  const Ergebnis lauf =
      Spiele(demo, "game/game",
             GekauftUndGeheuert(name) + kasse + Speichere(Besetzt) + Optionen() + OptionBeenden(), "ENG", false,
             Schmiedewelt, 600000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Besetzt)), "");
  constexpr int32_t Bargeld = Startkapital - Manufakturkosten;
  const int32_t menge = Bargeld * (x - 24) / 592;
  for (const ManufakturSatz& m : Manufaktur) {
    if (m.Besitzer == Zweiter) {
      EXPECT_EQ(+m.Kasse, menge);
    }
  }
  EXPECT_EQ(+Spieler[Zweiter].Geld, Bargeld - menge);
}

// The chest's slider right after the hire, with the town view where the
// tavern left it, scrolled to either end or to the middle, or with F1 in
// the tavern itself: the third tab, "Ship's chest:", the pointer's x and a
// click move that amount into the chest.
TEST(Manufakturkasse, TheChestTakesTheAmountAtThePointerWhereverTheTownViewStood) {
  InitSpieldaten();
  const struct {
    const char* Name;
    std::string Stadtblick;  // after the tavern, before F1
    int X;
  } faelle[] = {
      {"taverne", "", 616},
      {"stadt", RechtsKlick(3000), 84},
      {"links", RechtsKlick(3000) + "move 0 300\n" + Warte(2000), 200},
      {"mitte", RechtsKlick(3000) + "move 1340 300\n" + Warte(2000), 500},
      {"rechts", RechtsKlick(3000) + "move 1919 300\n" + Warte(2000), 320},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    const Eigene eigene(std::string("manufakturkasse_") + f.Name);
    ASSERT_FALSE(eigene.Pfad.empty());
    const fs::path& demo = eigene.Pfad;
    const std::string name = std::string("kasse_") + f.Name;
    KasseAmZeiger(demo, name, f.Stadtblick + Taste("F1", 4000) + Klick(615, 240, 2000), f.X);
    // The amount stood under "Ship's chest:" while the pointer chose it,
    // and the chest's line shows it after the click.
    EXPECT_GT(Zeilenunterschied(demo, name + "_vorher.png", name + "_regler.png", 472, 12, 100), 20);
    EXPECT_GT(Zeilenunterschied(demo, name + "_vorher.png", name + "_nachher.png", 472, 9, 100), 20);
  }
}

// The third tab, its drawn box 590-639 by 220-259, clicked anywhere in it
// and from any page: it only turns to the manufactory's page, and a click
// on "Ship's chest:" then moves the amount at the pointer's x into the
// chest. The tab's lower left corner lies over the box of the line
// "Manufactory chest:" above it, whose slider runs to the empty chest only.
TEST(Manufakturkasse, TheManufactoryTabOnlyTurnsToItsPageWhereverItIsClicked) {
  InitSpieldaten();
  const std::string mitte = Klick(615, 240, 2000), ecke = Klick(592, 258, 2000), vor = Klick(555, 425, 1000);
  const struct {
    const char* Name;
    std::string Reiter;  // from the book's first page to the third tab
  } faelle[] = {
      {"mitte", mitte},
      {"ecke", ecke},
      {"ecke_nach_lager", Klick(615, 175, 2000) + ecke},
      {"ecke_nach_vor", vor + vor + vor + vor + ecke},
      {"ecke_nochmals", mitte + ecke},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    const Eigene eigene(std::string("manufakturreiter_") + f.Name);
    ASSERT_FALSE(eigene.Pfad.empty());
    const fs::path& demo = eigene.Pfad;
    const std::string name = std::string("reiter_") + f.Name;
    KasseAmZeiger(demo, name, RechtsKlick(3000) + Taste("F1", 4000) + f.Reiter, 320);
    // The page shows no amount below "Ship's chest:" before it is clicked,
    // and the amount at the pointer after.
    const auto dunkel = [](uint32_t f) { return (f & 0xFF) < 0x60 && ((f >> 8) & 0xFF) < 0x60 && (f >> 16) < 0x60; };
    const int zeile = Buchzeile(12) - Zeilenhoehe + 1;
    EXPECT_EQ(Punkte(demo / (name + "_vorher.png"), 328, zeile, 260, Zeilenhoehe, dunkel), 0);
    EXPECT_GT(Punkte(demo / (name + "_regler.png"), 328, zeile, 260, Zeilenhoehe, dunkel), 20);
  }
}

// F1 in the warehouse room after its book, which gives the room back the
// code it was opened with: where a click in the room opened it, F1 opens
// it again; where F1 opened it from the town, the room keeps the book's
// code and F1 does nothing there.
TEST(Lagerraum, F1InTheRoomReopensTheBookOnlyWhereAClickInTheRoomOpenedIt) {
  const struct {
    const char* Name;
    std::string ZumBuch;
    bool Wieder;  // F1 in the room opens the book again
  } faelle[] = {
      {"f1", Taste("F1", 4000), false},
      {"klick", Mitte(Stadtklickflaechen[London][KlickLager], 3000) + Mitte(LagerKlickflaechen[0], 4000), true},
  };
  for (const auto& f : faelle) {
    const std::string name = std::string("lagerraum_") + f.Name;
    SCOPED_TRACE(name);
    const Eigene eigene(name);
    ASSERT_FALSE(eigene.Pfad.empty());
    const Ergebnis lauf =
        Spiele(eigene.Pfad, "game/game",
               BisZumZweiten(name) + f.ZumBuch + Foto(name + "_buch1.png") + RechtsKlick(3000) +
                   Foto(name + "_raum.png") + Taste("F1", 4000) + Foto(name + "_buch2.png") +
                   (f.Wieder ? RechtsKlick(3000) : "") + RechtsKlick(3000) + Optionen() + OptionBeenden(),
               "ENG", false, Schmiedewelt, 600000);
    EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
    const auto bild = [&](const char* was) { return eigene.Pfad / (name + was + ".png"); };
    EXPECT_GT(Unterschied(bild("_buch1"), bild("_raum"), 0, 0, 640, 460), 10000);
    EXPECT_LT(Unterschied(bild(f.Wieder ? "_buch1" : "_raum"), bild("_buch2"), 0, 0, 640, 460), 200);
  }
}

// The warehouse's room as the README has it, on the goods pages under
// "Houses" (in litres, filled by the goods' kilograms): the workers hired
// in the tavern take none of it, and on the day of the purchase it is the
// warehouses' whole room; two days on it is that room less the share the
// manufactory took; the first ship's 20 wool moved in take their 2600 kg
// of it while the ship gains their 2000 l.
TEST(Lagerraum, TheRoomShownKeepsTheWorkersHiredInTheTavernAndFallsByTheGoodsKilograms) {
  InitSpieldaten();
  const Eigene eigene("lagerraum_wolle");
  ASSERT_FALSE(eigene.Pfad.empty());
  const fs::path& demo = eigene.Pfad;
  constexpr int Wolle = 9;
  enum Slot { Geheuert = 2, Spaeter, Eingelagert };
  const Ergebnis lauf =
      Spiele(demo, "game/game",
             GekauftUndGeheuert("raum") + RechtsKlick(3000) + Warenseite(Wolle, "raum_geheuert.png") +
                 Speichere(Geheuert) + Liegetage(2) + Warenseite(Wolle, "raum_spaeter.png") + Speichere(Spaeter) +
                 InsLager({Wolle}) + Warenseite(Wolle, "raum_wolle.png") + Speichere(Eingelagert) + Optionen() +
                 OptionBeenden(),
             "ENG", false, Schmiedewelt, 600000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  const auto nutzraum = [] {
    int32_t n = 0;
    for (const LagerhausSatz& l : Lagerhaus) n += l.Besitzer == Zweiter && l.Stadt == London ? l.Nutzraum : 0;
    return n;
  };
  const auto knechte = [] {
    for (const ManufakturSatz& m : Manufaktur) {
      if (m.Besitzer == Zweiter) return std::pair{+m.Knechte, +m.Lagerbedarf};
    }
    return std::pair{0, 0};
  };
  const SpielerSatz& p = Spieler[Zweiter];
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Geheuert)), "");
  const auto [zahl, anteil] = knechte();
  EXPECT_GT(zahl, 10);
  EXPECT_EQ(+p.FreieGesLagerkapazitaet[London], nutzraum());
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Spaeter)), "");
  EXPECT_EQ(+SpielDatum.Tag, 3);
  const int32_t frei = p.FreieGesLagerkapazitaet[London], raum = p.FRaum, wolle = p.Ladung[Wolle] / 130;
  EXPECT_GT(anteil, 0);
  EXPECT_EQ(frei, nutzraum() - anteil);
  EXPECT_EQ(wolle, 20);
  ASSERT_EQ(LadeWelt(demo / EnglischerSpielstand(Eingelagert)), "");
  EXPECT_EQ(+p.Lagerbestand[London][Wolle], 2600);
  EXPECT_EQ(+p.FreieGesLagerkapazitaet[London], frei - 2600);
  EXPECT_EQ(p.FRaum - raum, 2000);
  // The figure under "Houses" changed with each of them.
  const int zeile = 120 - 14;
  EXPECT_GT(Unterschied(demo / "raum_geheuert.png", demo / "raum_spaeter.png", 328, zeile, 70, 15), 10);
  EXPECT_GT(Unterschied(demo / "raum_spaeter.png", demo / "raum_wolle.png", 328, zeile, 70, 15), 10);
}

// The wages as the README has them, on the third tab: the turn on the
// first comes before the day's wages, and a chest short of them when the
// first ends loses what it held and stops the work (diligence 0 % by the
// next turn); a higher workers' wage raises the diligence by 4 % a pound,
// which a chest empty on another day stops again, and a chest filled on
// another day keeps it and pays nothing before the next first.
TEST(Manufakturlohn, AChestShortOfTheWagesStopsTheWorkAndAHigherWageRestartsIt) {
  InitSpieldaten();
  const Eigene eigene("manufakturlohn");
  ASSERT_FALSE(eigene.Pfad.empty());
  const fs::path& demo = eigene.Pfad;
  // The chest's lines, and "Workers" under "Wages:" whose slider runs from
  // less the wage to a two-hundredth of the price less it (75 in all).
  const auto kasse = [](int x) { return Klick(400, Buchzeile(10) - 8, 1000) + Klick(x, 200, 1500); };
  const auto lohn = [](int x) { return Klick(400, Buchzeile(4) - 8, 1000) + Klick(x, 200, 1500); };
  constexpr int Wenig = 26, Hoch = 90, Hoeher = 130;
  constexpr int Mehr = -3 + 75 * (Hoch - 24) / 592, Nochmehr = -(3 + Mehr) + 75 * (Hoeher - 24) / 592;
  enum Slot { Knapp = 2, Gestoppt, Leer, Erhoeht, Gehalten };
  const Ergebnis lauf =
      Spiele(demo, "game/game",
             GekauftUndGeheuert("lohn") + RechtsKlick(3000) +
                 Lagerbuch(Klick(615, 240, 2000) + Foto("lohn_erster.png") + kasse(Wenig)) + Speichere(Knapp) +
                 Liegetage(2) + DritterReiter("lohn_gestoppt.png") + Speichere(Gestoppt) +
                 Lagerbuch(Klick(615, 240, 2000) + lohn(Hoch)) + Liegetage(2) + Speichere(Leer) +
                 Lagerbuch(Klick(615, 240, 2000) + lohn(Hoeher) + kasse(KassenX)) + Speichere(Erhoeht) +
                 Liegetage(2) + Speichere(Gehalten) + Optionen() + OptionBeenden(),
             "ENG", false, Schmiedewelt, 600000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  struct Stand {
    int32_t Tag, Kasse, Fleiss, Lohn, Geld;
  };
  const auto stand = [&](int slot) {
    Stand s{-1, -1, -1, -1, -1};
    if (LadeWelt(demo / EnglischerSpielstand(slot)) != "") return s;
    for (const ManufakturSatz& m : Manufaktur) {
      if (m.Besitzer == Zweiter) s = {SpielDatum.Tag, m.Kasse, m.Produktivitaet, m.LohnKnechte, Spieler[Zweiter].Geld};
    }
    return s;
  };
  const Stand knapp = stand(Knapp), gestoppt = stand(Gestoppt), leer = stand(Leer), erhoeht = stand(Erhoeht),
              gehalten = stand(Gehalten);
  // On the first, a few pounds in the chest, short of the wages.
  EXPECT_EQ(knapp.Tag, 1);
  EXPECT_EQ(knapp.Kasse, (Startkapital - Manufakturkosten) * (Wenig - 24) / 592);
  EXPECT_GT(knapp.Kasse, 0);
  EXPECT_EQ(knapp.Fleiss, 110);
  // Two days on: the chest lost them and the work stopped.
  EXPECT_EQ(gestoppt.Tag, 3);
  EXPECT_EQ(gestoppt.Kasse, 0);
  EXPECT_EQ(gestoppt.Fleiss, 0);
  // A higher wage, the chest left empty: stopped again two days on.
  EXPECT_EQ(leer.Tag, 5);
  EXPECT_EQ(leer.Lohn, 3 + Mehr);
  EXPECT_EQ(leer.Fleiss, 0);
  // Higher still, and the chest filled: the diligence 4 % a pound of the
  // last raise, held two days on with the chest untouched.
  EXPECT_EQ(erhoeht.Lohn, 3 + Mehr + Nochmehr);
  EXPECT_EQ(erhoeht.Fleiss, 4 * Nochmehr);
  EXPECT_GT(erhoeht.Kasse, 0);
  EXPECT_EQ(erhoeht.Kasse, leer.Geld * (KassenX - 24) / 592);
  EXPECT_EQ(gehalten.Tag, 7);
  EXPECT_EQ(gehalten.Fleiss, erhoeht.Fleiss);
  EXPECT_EQ(gehalten.Kasse, erhoeht.Kasse);
  // The diligence line: 110 % on the first, 0 % after it.
  EXPECT_GT(Zeilenunterschied(demo, "lohn_erster.png", "lohn_gestoppt.png", 68, 6, 240), 10);
}

// The wages on the README's way, word by word up to the game loaded: the
// chest pays them as the first ends. A chest left empty on the first stops
// the work by the next turn, and filling it two days on starts nothing
// again: the week's production makes no goods of the iron in store and the
// chest pays nothing before the next first. A chest filled on the first
// pays them that evening, the diligence holds and the goods come.
TEST(Manufakturlohn, OnTheReadmesWayTheChestOnTheFirstDecidesTheMonthsWork) {
  InitSpieldaten();
  enum Slot { Erster = 3, Zweiter_, Dritter, Woche };
  const struct {
    const char* Name;
    int Fuelltag;
    bool Bezahlt;  // the first's wages paid, the work going on
  } faelle[] = {{"am_ersten", 1, true}, {"am_dritten", 3, false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.Name);
    const Eigene eigene(std::string("manufakturlohn_") + f.Name);
    ASSERT_FALSE(eigene.Pfad.empty());
    const fs::path& demo = eigene.Pfad;
    const std::string name = std::string("lohnweg_") + f.Name;
    const auto kasse = [&](int tag) { return f.Fuelltag == tag ? InDieKasse() : std::string(); };
    const Ergebnis lauf =
        Spiele(demo, "game/game",
               BisZumZweiten(name) + BeimWaechter(name) + Knechte() + DritterReiter(name + "_buch.png") +
                   Speichere(Besetzt) + Optionen() + OptionLaden(Besetzt) + Warte(5000) + Schmiede() + kasse(1) +
                   Speichere(Erster) + Liegetage(1) + DritterReiter(name + "_zweiter.png") + Speichere(Zweiter_) +
                   Liegetage(1) + kasse(3) + Speichere(Dritter) + Liegetage(7) + Speichere(Woche) + Optionen() +
                   OptionBeenden(),
               "ENG", false, Schmiedewelt, 600000);
    EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
    struct Stand {
      int32_t Tag = -1, Kasse = -1, Fleiss = -1, Loehne = -1, Eisen = -1, Pulver = -1;
    };
    const auto stand = [&](int slot) {
      Stand s;
      if (LadeWelt(demo / EnglischerSpielstand(slot)) != "") return s;
      for (const ManufakturSatz& m : Manufaktur) {
        if (m.Besitzer == Zweiter) {
          s = {SpielDatum.Tag, m.Kasse, m.Produktivitaet, m.LohnKnechte * m.Knechte + m.LohnMfm, ImLager(gut::Eisen),
               ImLager(gut::Pulver)};
        }
      }
      return s;
    };
    const Stand erster = stand(Erster), zweiter = stand(Zweiter_), dritter = stand(Dritter), woche = stand(Woche);
    ASSERT_EQ(erster.Tag, 1);
    EXPECT_EQ(zweiter.Tag, 2);
    EXPECT_EQ(dritter.Tag, 3);
    EXPECT_EQ(woche.Tag, 10);
    EXPECT_EQ(erster.Fleiss, 110);
    EXPECT_GE(erster.Eisen, 40);
    // The first's wages: paid from the chest filled that day, or the empty
    // chest stopped the work.
    EXPECT_EQ(erster.Kasse > erster.Loehne, f.Bezahlt);
    EXPECT_EQ(zweiter.Kasse, f.Bezahlt ? erster.Kasse - erster.Loehne : 0);
    EXPECT_EQ(zweiter.Fleiss, f.Bezahlt ? 110 : 0);
    // A week on: the chest, filled by the third either way, paid nothing
    // more; the diligence is what the first left, and only a going work
    // made gunpowder of the iron.
    EXPECT_GT(dritter.Kasse, 0);
    EXPECT_EQ(woche.Kasse, dritter.Kasse);
    EXPECT_EQ(woche.Fleiss, zweiter.Fleiss);
    EXPECT_EQ(woche.Eisen < erster.Eisen, f.Bezahlt);
    EXPECT_EQ(woche.Pulver > 0, f.Bezahlt);
    // The diligence line on the third tab the next day: as on the first
    // where the chest paid, 0 % where it was empty.
    const int unterschied = Zeilenunterschied(demo, name + "_buch.png", name + "_zweiter.png", 68, 6, 240);
    EXPECT_EQ(unterschied > 10, !f.Bezahlt);
    EXPECT_EQ(unterschied == 0, f.Bezahlt);
  }
}

}  // namespace
