// Closing the window anywhere in a game and answering yes, played headless
// by scripts on a new game's world in London. The merchant hires eight
// sailors in the tavern, then closes in the trader's bargain, a few days out
// at sea, in a sea battle, at the news of his arrival, in days he chose to
// wait in port, or at the news of the next merchant's turn: the autosave
// loads and holds the hire, the port turn before the quest, the voyage or
// the waiting. A game loaded in the options or the start menu (also with a
// close as the options' load ends) and a flag hoisted in the cabin are kept
// as well, and so are a trade, a hire and a repair finished in a place
// before a close there, in a quest it starts or in the next place (also a
// place a hot key opens, or the voyage from its chart), a gift, a deposit,
// a warehouse transfer, a stake on the office's page, and a hire whose click
// meets a waiting story (also in a turn that began in the tavern, its
// autosave the last save point); a close at the crew's question of a
// repair keeps the world before the repair, a close in the episode that the company's
// join click begins the world before the click. A close with the trading or
// the warehouse book open keeps each trade, booking, repair and hire of
// workers confirmed there, and not an amount still being set. A game loaded in the start
// menu is kept by a close while its title shows. With a story's end in the world, a close ends the
// program without the final battle, and a close in the final battle the
// game's end starts ends it there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "quest/logik.h"
#include "regeln/buchhaltung.h"
#include "regeln/matrosen.h"
#include "regeln/spielstand.h"
#include "spiellauf.h"
#include "welt/questzustand.h"
#include "welt/stadtflaechen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

namespace fs = std::filesystem;
using namespace spiellauf;

constexpr int Cadiz = 9;
constexpr int Gehuert = 8;  // the hire slider at x 700 of the tavern
constexpr int LagerBeschaedigt = 35;  // a notice of the rules: his warehouse damaged

std::string Mitte(const Klickflaeche& f, int warten) { return Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten); }

// In London's tavern (its first room, scrolled to 443): the sailors' table,
// "Sailors", "Hire", the slider; he stays in the tavern.
std::string HeuerAmTisch() {
  return Klick(855, 250, 800) + Klick(621, 393, 800) + Klick(901, 393, 800) + "move 700 300\n" + Warte(300) +
         "click left\n" + Warte(800) + "click left\n" + Warte(800);
}
std::string HeuerInDerTaverne() { return Mitte(Stadtklickflaechen[London][KlickTaverne], 3000) + HeuerAmTisch(); }

// The hire, and back to the town view.
std::string Heuer() { return HeuerInDerTaverne() + RechtsKlick(1000); }

// On the chart a click on the town's marker; through F3 from the town view,
// the close soon after.
std::string Kurs(int stadt, int warten) {
  const Klickflaeche& f = KartenKlickflaechen[stadt];
  return Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, warten);
}
std::string Ablegen(int stadt, int warten) { return Taste("F3", 1500) + Kurs(stadt, warten); }

std::string Schliessen(const std::string& foto) {
  return "close\n" + Warte(1500) + Foto(foto) + Taste("Enter", 5000);
}

int32_t Matrosen(int p) {
  int32_t n = 0;
  for (const SchiffsDaten& s : Spieler[p].Schiffe) n += s.Typ != KeinSchiff ? s.Matrosen : 0;
  return n;
}

// The files the run read between its last two writes of the autosave (the
// turn's and the close's); empty when it wrote fewer.
std::string VorDemSchliessen(const std::string& dateien) {
  const std::string schreiben = "wb SAVE/DEU/SAVE000.NEU\n";
  const size_t letzte = dateien.rfind(schreiben);
  if (letzte == std::string::npos || letzte == 0) return "";
  const size_t davor = dateien.rfind(schreiben, letzte - 1);
  return davor == std::string::npos ? "" : dateien.substr(davor, letzte - davor);
}

std::string Tasten(const std::string& name, int mal) {
  std::string s;
  for (int i = 0; i < mal; ++i) s += Taste(name, 200);
  return s;
}

// The trading book through F2, left after the trades by the key given (Esc
// for the trader's shop): all the wool (row 9) sold, sailcloth (row 8)
// bought for half the cash.
std::string Buch(const std::string& handel, const std::string& ende = "Esc") {
  return Taste("F2", 4000) + handel + Taste(ende, 4000);
}
std::string WolleVerkauft() {
  return Tasten("Down", 9) + Taste("Enter", 300) + Tasten("Right", 8) + Taste("Enter", 1000);
}
std::string SegeltuchGekauft() {
  return Taste("Space", 1000) + Taste("Up", 500) + Taste("Enter", 300) + Taste("Enter", 1000);
}
std::string WolleUndSegeltuch(const std::string& ende) { return Buch(WolleVerkauft() + SegeltuchGekauft(), ende); }

// In London's warehouse room, its book; on a goods page (into the
// warehouse) the row at y, the slider to x, and a click there takes it.
std::string InsLagerbuch() {
  return Mitte(Stadtklickflaechen[London][KlickLager], 3000) + Mitte(LagerKlickflaechen[0], 2000);
}
std::string Schieber(int zeileY, int x) {
  return Klick(150, zeileY, 500) + "move " + std::to_string(x) + " 300\n" + Warte(300);
}
std::string Einlagern(int zeileY) { return Schieber(zeileY, 630) + "click left\n" + Warte(1000); }
// All the wool (the first page's last row) into the warehouse.
std::string WolleEingelagert() { return Einlagern(280); }
// The next page (the forward button) and all its first good, hemp.
std::string HanfEingelagert() { return Klick(555, 425, 1000) + Einlagern(128); }
// The book left by the key given, or the right button when none.
std::string Umlagern(const std::string& taste = "") {
  return InsLagerbuch() + WolleEingelagert() + (taste.empty() ? RechtsKlick(1500) : Taste(taste, 4000));
}

// At London's church the alms box and its left button, the slider at the
// right edge: the whole cash given.
std::string Spenden() {
  return Mitte(Stadtklickflaechen[London][KlickKirche], 3000) + Mitte(KirchenKlickflaechen[0][1], 1500) +
         Klick(400, 190, 300) + "move 639 300\n" + Warte(300) + "click left\n" + Warte(3000);
}

// At London's town hall the loans' board, its deposit button and the slider
// at half.
std::string Einzahlen() {
  return Mitte(Stadtklickflaechen[London][KlickRathaus], 3000) + Mitte(RathausKlickflaechen[0][5], 1500) +
         Klick(170, 362, 300) + "move 320 200\n" + Warte(300) + "click left\n" + Warte(1500);
}

// In London's office (the town's special spot): the route page and the
// stake's slider near its right end, then back to the office.
std::string Kontor() { return Mitte(Stadtklickflaechen[London][KlickSonderklickflaeche], 3000); }
std::string Beteiligen() {
  return Kontor() + Mitte(Kontorklickflaechen[2], 1500) + Klick(55, 340, 300) + "move 600 420\n" + Warte(300) +
         "click left\n" + Warte(500) + RechtsKlick(1500);
}

// At the shipyard (F5 from any place): the hull's panel, its order button
// and the slider at its right end; the crew's question follows.
std::string Rumpfauftrag() {
  return Taste("F5", 4000) + Mitte(WerftKlickflaechen[0][4], 2000) + Klick(355, 167, 1500) + "move 620 300\n" +
         Warte(300) + "click left\n" + Warte(1500);
}

void Schreibe(const fs::path& datei) {
  const std::vector<uint8_t> bytes = SpielstandBytes();
  std::ofstream(datei, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The worlds of the new games: one merchant (Clara), and two (Clara, then
// Bert), each at the end of the first turn in London, quit in the options.
class Spielwelten : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = NeueInstallation("schliessen_im_spiel");
    if (demo.empty()) return;
    // An area of the tavern story (quest 0) over London's sailors' table,
    // where a world may let the story wait for a click.
    std::ofstream(demo / "QUEST/DEU/maus.kor", std::ios::binary | std::ios::app)
        << "0;LONDON;TAVERNE.PIZ;HEUERTISCH;\"Der Heuertisch\";410;94;35;21\r\n";
    NeuesSpiel n = EineKauffrau(3);
    Spiele(demo, "game/game", ErsterZugBeendet(n));
    fs::copy_file(demo / Spielstand(0), demo / "EINER.SAV");
    n.Namen.push_back("Bert");
    n.Schiffe.push_back("Kormoran");
    n.Wappen.push_back(0);
    n.Kapital = {0, 0};
    n.Schiffstyp = {0, 0};
    Spiele(demo, "game/game", ErsterZugBeendet(n));
    fs::copy_file(demo / Spielstand(0), demo / "ZWEI.SAV");
  }
  static void TearDownTestSuite() {
    demolauf::BewahreBilder(demo, "game");
    fs::remove_all(demo);
  }
  void SetUp() override {
    ASSERT_FALSE(demo.empty());
    ASSERT_TRUE(fs::exists(demo / "EINER.SAV"));
    ASSERT_TRUE(fs::exists(demo / "ZWEI.SAV"));
  }

  // The world of the base changed as the case asks, as the autosave to
  // continue; the first merchant's sailors in it.
  template <typename Aenderung>
  static int32_t Stufe(const char* basis, Aenderung aendere) {
    EXPECT_EQ(LadeWelt(demo / basis), "");
    aendere();
    Schreibe(demo / Spielstand(0));
    return Matrosen(0);
  }

  // A run of the game continued from the autosave, its file trace its own.
  static Ergebnis Weiter(const std::string& skript, int saat = 1) {
    fs::remove(demo / "dateien.txt");
    return Spiele(demo, "game/game", Warte(6000) + Fortsetzen() + Warte(6000) + skript, "", false, saat, 120000);
  }

  static inline fs::path demo;

 public:
  static const fs::path& Demo() { return demo; }
};

// Where the close lands after the hire: the world it needs, the script
// there, a file the run read there after the turn's autosave, and the seed
// that brings the voyage's event.
struct Ort {
  const char* Name;
  const char* Basis;
  void (*Stufe)();
  std::string (*Weg)();
  const char* Merkmal;
  int Saat = 1;
};

void PrintTo(const Ort& o, std::ostream* os) { *os << o.Name; }

void Nichts() {}

// Under the pirate flag (his episode about the privateer met before), long
// at sea before: the town he leaves attacks on one of his first days out
// (seed 2), in real time.
void Gejagt() {
  Spieler[0].Zustand = 2;
  Spieler[0].Fahrtzaehler = 31;
  Spieler[0].Mannschaftsfrist = 100;
  QuestZustand.Schlachtschalter = 1;
  QuestZustand.Questsperren[0][0] = 1;
}

void NachrichtInHamburg() { MerkeNachricht(0, Hamburg, LagerBeschaedigt); }
void NachrichtFuerBert() { MerkeNachricht(1, London, LagerBeschaedigt); }

const Ort Orte[] = {
    // The trader's bargain: his greeting shows.
    {"handel", "EINER.SAV", Nichts,
     [] { return Mitte(Stadtklickflaechen[London][KlickLaden], 4000) + Mitte(HaendlerKlickflaechen[1][1], 3000); },
     "haendl01.lgk"},
    {"see", "EINER.SAV", Nichts, [] { return Ablegen(Cadiz, 300); }, "schiff1.piz"},
    // The attack's notice clicked away, the battle on.
    {"schlacht", "EINER.SAV", Gejagt, [] { return Ablegen(Cadiz, 2000) + "click left\n" + Warte(3000); },
     "SCHLACHT.MID", 2},
    // The notice in Hamburg's cabin as his turn there begins.
    {"ankunft", "EINER.SAV", NachrichtInHamburg, [] { return Ablegen(Hamburg, 3000); }, "KAJHAMBG.BRU"},
    // Days of waiting chosen at the cabin's notice (62 with the slider at
    // x 400): the first day's auction of a warehouse in London shows.
    {"warten", "EINER.SAV", Nichts,
     [] {
       return Mitte(Stadtklickflaechen[London][KlickKajuete], 3000) + Mitte(KajuetenKlickflaechen[5], 1500) +
              Klick(400, 300, 1500);
     },
     "versteig.piz"},
    // He sails; Bert's notice in London's cabin as Bert's turn begins.
    {"wechsel", "ZWEI.SAV", NachrichtFuerBert, [] { return Ablegen(Hamburg, 3000); }, "KAJLONDN.BRU"},
};

class SchliessenImSpiel : public Spielwelten, public ::testing::WithParamInterface<Ort> {};

TEST_P(SchliessenImSpiel, TheAutosaveLoadsAndHoldsTheHireOfThePortTurn) {
  const Ort& o = GetParam();
  const int32_t vorher = Stufe(o.Basis, o.Stufe);
  const std::string name = std::string("ueberall_") + o.Name;
  const Ergebnis lauf =
      Weiter(Heuer() + o.Weg() + Foto(name + "_dort.png") + Schliessen(name + "_frage.png"), o.Saat);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(VorDemSchliessen(lauf.Dateien).find(o.Merkmal), std::string::npos) << lauf.Dateien;
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+AktuellerSpieler, 0);
  EXPECT_EQ(+Spieler[0].Ort, London);
  EXPECT_EQ(+Spieler[0].Reedezeit[London], 0);
  EXPECT_EQ(Matrosen(0), vorher + Gehuert);
}

INSTANTIATE_TEST_SUITE_P(Orte, SchliessenImSpiel, ::testing::ValuesIn(Orte),
                         [](const ::testing::TestParamInfo<Ort>& i) { return std::string(i.param.Name); });

// After the hire he loads the game in slot 1 (the new game's world with
// money of its own and a notice in London, in a state of its own): its
// turn begins with the notice, where he closes. The autosave holds the game
// loaded, not the one he left.
struct Geladen {
  const char* Name;
  void (*Stufe)();
};

void PrintTo(const Geladen& g, std::ostream* os) { *os << g.Name; }

const Geladen Ladestaende[] = {
    {"spielstand", Nichts},
    // A turn's autosave after a quest that ended in the tavern: the tavern
    // is to open.
    {"erzwungen",
     [] {
       QuestZustand.Ortscode = OrtTaverne;
       QuestZustand.Ortswechsel = 1;
     }},
    // Days in London's prison, which the turn's loop lets pass.
    {"kerker", [] { Spieler[0].Kerker[London] = 5; }},
};

class SchliessenNachDemLaden : public Spielwelten, public ::testing::WithParamInterface<Geladen> {};

TEST_P(SchliessenNachDemLaden, TheAutosaveHoldsTheGameLoaded) {
  constexpr int32_t Geld = 12345;
  const Geladen& g = GetParam();
  ASSERT_EQ(LadeWelt(demo / "EINER.SAV"), "");
  Spieler[0].Geld = Geld;
  MerkeNachricht(0, London, LagerBeschaedigt);
  g.Stufe();
  Schreibe(demo / Spielstand(1));
  const std::vector<unsigned char> slot = Bytes(demo / Spielstand(1));
  const int32_t vorher = Stufe("EINER.SAV", Nichts);
  std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary | std::ios::app)
      << ">1 ,#" << Spielstandbeschreibung() << "#,\r\n";
  const std::string name = std::string("ueberall_laden_") + g.Name;
  const Ergebnis lauf = Weiter(Heuer() + Optionen() + OptionLaden(1) + Foto(name + "_dort.png") +
                               Schliessen(name + "_frage.png"));
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(VorDemSchliessen(lauf.Dateien).find("SAVE001.SAV"), std::string::npos) << lauf.Dateien;
  EXPECT_EQ(Bytes(demo / Spielstand(0)), slot);
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Geld, Geld);
  EXPECT_EQ(Matrosen(0), vorher);
}

INSTANTIATE_TEST_SUITE_P(Ladestaende, SchliessenNachDemLaden, ::testing::ValuesIn(Ladestaende),
                         [](const ::testing::TestParamInfo<Geladen>& i) { return std::string(i.param.Name); });

// A close in a place after a transaction finished there, or inside the
// next one: the world the case starts from, the script, a file the run read
// after the transaction, and what the autosave holds of the world before.
struct Geschaeft {
  const char* Name;
  void (*Stufe)();
  std::string (*Weg)();
  const char* Merkmal;
  void (*Pruefe)(const std::vector<uint8_t>& vorher);
};

void PrintTo(const Geschaeft& g, std::ostream* os) { *os << g.Name; }

constexpr int Bauholz = 7, Segeltuch = 8, Wolle = 9, Hanf = 10;

// A second ship, its hull at 40 %, beside her own, and the money for its
// repair; the turn reckons the free room.
void ZweitesSchiff() {
  SpielerSatz& s = Spieler[0];
  s.Geld += 20000;
  s.Schiffe[1] = s.Schiffe[0];
  std::snprintf(s.Schiffe[1].Name, sizeof s.Schiffe[1].Name, "Kormoran");
  s.Schiffe[1].RZ = 40;
  s.Schiffe[1].Fla = 0;
  s.AktiveSchiffe = 2;
  s.Gkap += s.Schiffe[1].Tonnage;
  s.GRaum += s.Schiffe[1].Tonnage;
}

// London's free manufactory is offered now.
void ZunftmeisterDa() {
  for (ManufakturSatz& m : Manufaktur) {
    if (m.Stadt == London && m.Besitzer == Niemand) m.AnzahlTage = 0;
  }
}

// London's bonds wanted for 200,000 pounds in every quarter, and 20,000
// pounds to deposit.
void Anleihen() {
  Spieler[0].Geld += 20000;
  for (int q = 0; q < 4; ++q) Stadt[London].AnleiheBedarf[q] = 200000;
}

// The tavern story waits for a click on London's sailors' table, its
// script at the visit to the trader (the letter's reader without the
// letter): his picture and his word.
void StoryWartet() {
  std::ifstream datei(Spielwelten::Demo() / "QUEST/DEU/quest059.lgk", std::ios::binary);
  const std::vector<char> skript((std::istreambuf_iterator<char>(datei)), {});
  ASSERT_FALSE(skript.empty());
  ASSERT_LE(skript.size(), sizeof Texttabelle.Logikpuffer);
  std::memset(Texttabelle.Logikpuffer, 0, sizeof Texttabelle.Logikpuffer);
  for (size_t i = 0; i < skript.size(); ++i) Texttabelle.Logikpuffer[i] = static_cast<char>(skript[i] ^ LogikXor);
  QuestZustandSatz& q = QuestZustand;
  q.Questnummer = 0;
  q.Questspieler = 0;
  q.Fortsetzen = 1;
  q.Stopart = 2;
  q.PositionLogikfile = FindeMarke("HAENDLERBESUCH");
  std::snprintf(q.Klickflaeche, sizeof q.Klickflaeche, "HEUERTISCH");
}

// The same, the turn beginning in the tavern, as after a script that stopped
// on its picture: the turn's autosave, with the tavern still to open, is
// the last save point before the hire's click.
void StoryWartetInDerTaverne() {
  StoryWartet();
  QuestZustand.Ortswechsel = 1;
  QuestZustand.Ortscode = OrtTaverne;
}

// London's free manufactory is hers, with its ten workers.
void Manufakturbesitz() {
  for (int m = 0; m < AnzahlManufakturen; ++m) {
    if (Manufaktur[m].Stadt == London && Manufaktur[m].Besitzer == Niemand) {
      UebernehmeManufaktur(0, London, m);
      return;
    }
  }
}

// A member of the company, and a venture announced for a stake.
void Mitglied() {
  Spieler[0].MaMitglied = 1;
  Beteiligung[2].Zustand = 4;
}

SpielerSatz Vorher(const std::vector<uint8_t>& bytes) {
  EXPECT_EQ(SpielstandAnwenden(bytes.data(), bytes.size()), "");
  return Spieler[0];
}

// The world of the town view, as a close keeps it from a place or a book.
void ImStadtbild() {
  EXPECT_EQ(+QuestZustand.Ortscode, OrtStadtansicht);
  EXPECT_EQ(+QuestZustand.Ortswechsel, 0);
}

// The autosave's world loaded, its wool sold, in the town view; the
// merchant before in `vorher`.
void OhneWolle(const std::vector<uint8_t>& bytes, SpielerSatz& vorher) {
  vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_GT(+vorher.Ladung[Wolle], 0);
  EXPECT_EQ(+Spieler[0].Ladung[Wolle], 0);
  ImStadtbild();
}

void Gehandelt(const std::vector<uint8_t>& bytes) {
  SpielerSatz vorher;
  ASSERT_NO_FATAL_FAILURE(OhneWolle(bytes, vorher));
  EXPECT_GT(+Spieler[0].Ladung[Segeltuch], +vorher.Ladung[Segeltuch]);
  EXPECT_NE(+Spieler[0].Geld, +vorher.Geld);
}

void Umgelagert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_GT(+Spieler[0].Lagerbestand[London][Wolle], +vorher.Lagerbestand[London][Wolle]);
  EXPECT_EQ(+Spieler[0].Ladung[Wolle], 0);
  EXPECT_EQ(+QuestZustand.Ortswechsel, 0);
}

// The wool sold, nothing bought.
void Verkauft(const std::vector<uint8_t>& bytes) {
  SpielerSatz vorher;
  ASSERT_NO_FATAL_FAILURE(OhneWolle(bytes, vorher));
  EXPECT_EQ(+Spieler[0].Ladung[Segeltuch], +vorher.Ladung[Segeltuch]);
  EXPECT_GT(+Spieler[0].Geld, +vorher.Geld);
}

// Both trades, and none of the timber whose amount was still being set.
void GehandeltOhneDieMenge(const std::vector<uint8_t>& bytes) {
  Gehandelt(bytes);
  const int32_t bauholz = Spieler[0].Ladung[Bauholz];
  EXPECT_EQ(bauholz, +Vorher(bytes).Ladung[Bauholz]);
}

void EinmalUmgelagert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  Umgelagert(bytes);
  EXPECT_EQ(+Spieler[0].Ladung[Hanf], +vorher.Ladung[Hanf]);
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][Hanf], +vorher.Lagerbestand[London][Hanf]);
  ImStadtbild();
}

void ZweimalUmgelagert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  Umgelagert(bytes);
  EXPECT_GT(+vorher.Ladung[Hanf], 0);
  EXPECT_EQ(+Spieler[0].Ladung[Hanf], 0);
  EXPECT_EQ(+Spieler[0].Lagerbestand[London][Hanf], vorher.Lagerbestand[London][Hanf] + vorher.Ladung[Hanf]);
  ImStadtbild();
}

// Her warehouse in London (the list's first) is under repair, paid.
void LagerRepariert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  int tage = 0;
  for (const LagerhausSatz& l : Lagerhaus) tage += l.Besitzer == 0 && l.Stadt == London ? l.Reparaturtage : 0;
  EXPECT_GT(tage, 0);
  EXPECT_LT(+Spieler[0].Geld, +vorher.Geld);
  ImStadtbild();
}

// Her manufactory in London has more workers, who take warehouse room.
void MehrKnechte(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  int32_t knechte = 0;
  for (const ManufakturSatz& m : Manufaktur) knechte += m.Besitzer == 0 && m.Stadt == London ? m.Knechte : 0;
  EXPECT_GT(knechte, 10);
  EXPECT_LT(+Spieler[0].FreieGesLagerkapazitaet[London], +vorher.FreieGesLagerkapazitaet[London]);
  ImStadtbild();
}

// F1 in the book opened from its room left the warehouses' page as it was,
// the book open; the booking before it is kept.
void UmgelagertUndSeiteGeblieben(const std::vector<uint8_t>& bytes) {
  EinmalUmgelagert(bytes);
  const fs::path& demo = Spielwelten::Demo();
  EXPECT_EQ(Unterschied(demo / "lager_f1_vorher.png", demo / "geschaeft_lager_f1_dort.png", 40, 60, 540, 360), 0);
}

void Gespendet(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  const int32_t ansehen = Stadt[London].AnsehenStadt[0];
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_LT(+Spieler[0].Geld, +vorher.Geld);
  EXPECT_GT(+Stadt[London].AnsehenStadt[0], ansehen);
}

int32_t Einlagen() {
  int32_t summe = 0;
  for (int q = 0; q < 4; ++q) summe += Stadt[London].AnleiheEinlage[q][0];
  return summe;
}

void Eingezahlt(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  const int32_t einlagen = Einlagen();
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_LT(+Spieler[0].Geld, +vorher.Geld);
  EXPECT_EQ(Einlagen(), einlagen + vorher.Geld - Spieler[0].Geld);
}

void Beteiligt(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_GT(+Beteiligung[2].Einlage[0], 0);
  EXPECT_EQ(+Spieler[0].Geld, vorher.Geld - Beteiligung[2].Einlage[0]);
}

// The click that joined the company began its episode: the autosave holds
// the world before the click, no script waiting to run in it.
void VorDerEpisode(const std::vector<uint8_t>&) {
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_EQ(+QuestZustand.Status, 0);
  EXPECT_EQ(+QuestZustand.Ortscode, OrtStadtansicht);
  EXPECT_EQ(+Spieler[0].MaMitglied, 0);
}

void Geheuert(const std::vector<uint8_t>& bytes) {
  Vorher(bytes);
  const int32_t vorher = Matrosen(0);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_EQ(Matrosen(0), vorher + Gehuert);
}

// The hire is kept with the cash he had (a hire costs nothing at once), the
// story waits for its click still, and the game loaded begins in the town
// view.
void GeheuertVorDerStory(const std::vector<uint8_t>& bytes) {
  const int32_t geld = Vorher(bytes).Geld;
  Geheuert(bytes);
  EXPECT_EQ(+Spieler[0].Geld, geld);
  EXPECT_EQ(+QuestZustand.Status, 0);
  EXPECT_EQ(+QuestZustand.Fortsetzen, 1);
  EXPECT_EQ(+QuestZustand.Ortscode, OrtStadtansicht);
  EXPECT_EQ(+QuestZustand.Ortswechsel, 0);
}

void Repariert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Schiffe[1].Verw, 3);
  EXPECT_GT(+Spieler[0].Schiffe[1].RZ, 40);
  EXPECT_LT(+Spieler[0].Geld, +vorher.Geld);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 1);
}

// The trade is kept; the repair whose question he closed is not.
void GehandeltNichtRepariert(const std::vector<uint8_t>& bytes) {
  const SpielerSatz vorher = Vorher(bytes);
  ASSERT_EQ(LadeWelt(Spielwelten::Demo() / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Ladung[Wolle], 0);
  EXPECT_GT(+Spieler[0].Geld, +vorher.Geld);
  EXPECT_EQ(+Spieler[0].Schiffe[1].RZ, 40);
  EXPECT_NE(+Spieler[0].Schiffe[1].Verw, 3);
  EXPECT_EQ(+Spieler[0].AktiveSchiffe, 2);
}

const Geschaeft Geschaefte[] = {
    // The book closed, a click on the trader: his greeting shows.
    {"handel", Nichts,
     [] { return Buch(WolleVerkauft() + SegeltuchGekauft()) + Mitte(HaendlerKlickflaechen[1][1], 3000); },
     "haendl01.lgk", Gehandelt},
    // Sailors hired, then a click on the guild master at his table.
    {"heuer", ZunftmeisterDa, [] { return HeuerInDerTaverne() + Mitte(TavernenKlickflaechen[0][0], 3000); },
     "mfm00001.lgk", Geheuert},
    // The hire's click meets the waiting story, which runs after the hire.
    {"heuer_story", StoryWartet, [] { return HeuerInDerTaverne() + Warte(3000); }, "haendle", GeheuertVorDerStory},
    // The same in a turn that began in the tavern.
    {"heuer_story_taverne", StoryWartetInDerTaverne, [] { return Warte(3000) + HeuerAmTisch() + Warte(3000); },
     "haendle", GeheuertVorDerStory},
    // The second ship's hull repaired (the crew ashore), the panel closed by
    // itself; the trading book through F2.
    {"reparatur", ZweitesSchiff,
     [] { return Mitte(Stadtklickflaechen[London][KlickWerft], 3000) + Rumpfauftrag() + Taste("Enter", 2000) +
                 Taste("F2", 4000); },
     "HBSCHK.BRU", Repariert},
    // Wool sold, then at the shipyard the repair's question of the crew.
    {"mannschaftsfrage", ZweitesSchiff, [] { return Buch(WolleVerkauft()) + Rumpfauftrag(); }, "WERFTSCH.BRU",
     GehandeltNichtRepariert},
    // The book left by its hot keys: the shipyard (F5), the warehouse book
    // (F1), the chart (F3), and the chart's voyage.
    {"buch_f5", Nichts, [] { return WolleUndSegeltuch("F5"); }, "WERFT.PIZ", Gehandelt},
    {"buch_f1", Nichts, [] { return WolleUndSegeltuch("F1"); }, "LAGERH.BRU", Gehandelt},
    {"buch_f3", Nichts, [] { return WolleUndSegeltuch("F3"); }, "karte.piz", Gehandelt},
    {"buch_see", Nichts, [] { return WolleUndSegeltuch("F3") + Kurs(Cadiz, 300); },
     "schiff1.piz", Gehandelt},
    // The warehouse book's transfer, the book left by F2 or the right button.
    {"umlagern_f2", Nichts, [] { return Umlagern("F2"); }, "HBSCHK.BRU", Umgelagert},
    {"umlagern", Nichts, [] { return Umlagern(); }, "L_buch.piz", Umgelagert},
    // Closes with the trading book open (through F2) after one trade, after
    // two, and with a third amount set but not confirmed.
    {"buch_offen", Nichts, [] { return Taste("F2", 4000) + WolleVerkauft(); }, "HBSCHK.BRU", Verkauft},
    {"buch_offen_zwei", Nichts, [] { return Taste("F2", 4000) + WolleVerkauft() + SegeltuchGekauft(); },
     "HBSCHK.BRU", Gehandelt},
    {"buch_menge", Nichts,
     [] {
       return Taste("F2", 4000) + WolleVerkauft() + SegeltuchGekauft() + Taste("Up", 500) + Taste("Enter", 300) +
              Tasten("Right", 4);
     },
     "HBSCHK.BRU", GehandeltOhneDieMenge},
    // Closes with the warehouse book open after one booking, after two, and
    // with a second one's slider still moving; and after F1 pressed in it.
    {"lager_offen", Nichts, [] { return InsLagerbuch() + WolleEingelagert(); }, "LAGERH.BRU", EinmalUmgelagert},
    {"lager_offen_zwei", Nichts, [] { return InsLagerbuch() + WolleEingelagert() + HanfEingelagert(); }, "LAGERH.BRU",
     ZweimalUmgelagert},
    {"lager_schieber", Nichts,
     [] { return InsLagerbuch() + WolleEingelagert() + Klick(555, 425, 1000) + Schieber(128, 400) + "move 500 300\n"; },
     "LAGERH.BRU", EinmalUmgelagert},
    // A repair ordered on the warehouses' page (its first row, yes, the
    // largest repair), and workers hired on the manufactory's page.
    {"lager_reparatur", Nichts,
     [] { return InsLagerbuch() + Klick(615, 175, 1500) + Klick(150, 145, 1500) + Taste("Enter", 1500) +
                 "move 600 300\n" + Warte(500) + "click left\n" + Warte(1500); },
     "LAGERH.BRU", LagerRepariert},
    {"lager_knechte", Manufakturbesitz,
     [] { return InsLagerbuch() + Klick(615, 240, 1500) + Klick(150, 225, 1000) + "move 600 300\n" + Warte(500) +
                 "click left\n" + Warte(1500); },
     "LAGERH.BRU", MehrKnechte},
    {"lager_f1", Nichts,
     [] {
       return InsLagerbuch() + WolleEingelagert() + Klick(615, 175, 1500) + Foto("lager_f1_vorher.png") +
              Taste("F1", 4000);
     },
     "LAGERH.BRU", UmgelagertUndSeiteGeblieben},
    // A gift at the church, a deposit at the town hall, a stake in the office.
    {"spende", Nichts, Spenden, "SPENDENJ.AAN", Gespendet},
    {"einlage", Anleihen, Einzahlen, "tafel.piz", Eingezahlt},
    {"kontorseite", Mitglied, Beteiligen, "kartema.piz", Beteiligt},
    // Joining the company begins the guild's episode, where he closes.
    {"gildenklick", Nichts, [] { return Kontor() + Mitte(Kontorklickflaechen[0], 3000); }, "mer_adv", VorDerEpisode},
};

class SchliessenNachDemGeschaeft : public Spielwelten, public ::testing::WithParamInterface<Geschaeft> {};

TEST_P(SchliessenNachDemGeschaeft, TheAutosaveHoldsWhatWasFinishedInThePlace) {
  const Geschaeft& g = GetParam();
  Stufe("EINER.SAV", g.Stufe);
  const std::vector<uint8_t> vorher = SpielstandBytes();
  const std::string name = std::string("geschaeft_") + g.Name;
  const Ergebnis lauf = Weiter(g.Weg() + Foto(name + "_dort.png") + Schliessen(name + "_frage.png"));
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(VorDemSchliessen(lauf.Dateien).find(g.Merkmal), std::string::npos) << lauf.Dateien;
  g.Pruefe(vorher);
}

INSTANTIATE_TEST_SUITE_P(Geschaefte, SchliessenNachDemGeschaeft, ::testing::ValuesIn(Geschaefte),
                         [](const ::testing::TestParamInfo<Geschaeft>& i) { return std::string(i.param.Name); });

// The slot of the one-merchant game with 12345 pounds and five days in
// London's prison, its bytes; the autosave the two merchants' game.
class SchliessenBeimLaden : public Spielwelten {
 protected:
  static constexpr int32_t Geld = 12345;
  static std::vector<unsigned char> Slot() {
    EXPECT_EQ(LadeWelt(demo / "EINER.SAV"), "");
    Spieler[0].Geld = Geld;
    Spieler[0].Kerker[London] = 5;
    Schreibe(demo / Spielstand(1));
    std::ofstream(demo / "SAVE/DEU/save.dat", std::ios::binary | std::ios::app)
        << ">1 ,#" << Spielstandbeschreibung() << "#,\r\n";
    fs::copy_file(demo / "ZWEI.SAV", demo / Spielstand(0), fs::copy_options::overwrite_existing);
    return Bytes(demo / Spielstand(1));
  }
};

// Loaded from the start menu, the game's turn begins in prison, where the
// judge's quest runs; he closes there. The autosave holds the game loaded,
// not the two merchants'.
TEST_F(SchliessenBeimLaden, AGameLoadedInTheStartMenuIsKeptByACloseInItsFirstQuest) {
  const std::vector<unsigned char> slot = Slot();
  fs::remove(demo / "dateien.txt");
  const Ergebnis lauf = Spiele(demo, "game/game",
                               LadeAusStartmenue(1) + Warte(4000) + Foto("startmenue_laden_dort.png") +
                                   Schliessen("startmenue_laden_frage.png"),
                               "", false, 1, 120000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(lauf.Dateien.find("rb SAVE/DEU/SAVE001.SAV"), std::string::npos) << lauf.Dateien;
  EXPECT_EQ(Bytes(demo / Spielstand(0)), slot);
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Geld, Geld);
  EXPECT_NE(+Spieler[1].Spielerart, 0);
}

// Loaded from the start menu, the game shows its title picture and music
// before its loop begins; he closes then, 1 ms to 800 ms after the slot's
// click, and says yes: the program ends as in the game, and the autosave
// holds the game loaded.
class SchliessenGleichNachDemLaden : public SchliessenBeimLaden, public ::testing::WithParamInterface<int> {};

TEST_P(SchliessenGleichNachDemLaden, KeepsTheGameLoaded) {
  const std::vector<unsigned char> slot = Slot();
  const std::string name = "startmenue_titel_" + std::to_string(GetParam());
  const Ergebnis lauf = Spiele(demo, "game/game",
                               LadeAusStartmenue(1, GetParam()) + "close\n" + Warte(1500) + Foto(name + "_frage.png") +
                                   Taste("Enter", 5000),
                               "", false, 1, 120000);
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_TRUE(Bytes(demo / Spielstand(0)) == slot) << "the autosave is not the game loaded";
}

INSTANTIATE_TEST_SUITE_P(Frueh, SchliessenGleichNachDemLaden, ::testing::Values(1, 150, 400, 800));

// He loads slot 1 in the options and closes the window a millisecond after
// the click that chose it, while the menu waits for the button to be up:
// the autosave holds the game loaded.
TEST_F(SchliessenBeimLaden, ACloseAsTheOptionsLoadEndsKeepsTheGameLoaded) {
  const std::vector<unsigned char> slot = Slot();
  fs::copy_file(demo / "EINER.SAV", demo / Spielstand(0), fs::copy_options::overwrite_existing);
  const Ergebnis lauf = Weiter(Heuer() + Optionen() + OptionLadenUndSchliessen(1) + Foto("optionen_laden_frage.png") +
                               Taste("Enter", 5000));
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_NE(VorDemSchliessen(lauf.Dateien).find("SAVE001.SAV"), std::string::npos) << lauf.Dateien;
  EXPECT_EQ(Bytes(demo / Spielstand(0)), slot);
}

// In the cabin he hoists the pirate flag (the chest, then yes); sailors
// desert, and he closes at the notice of their number. The autosave holds
// the new flag and the crew it cost.
class SchliessenNachDerFlagge : public Spielwelten {};

TEST_F(SchliessenNachDerFlagge, TheAutosaveHoldsTheFlagAndTheCrewLeft) {
  const int32_t vorher = Stufe("EINER.SAV", Nichts);
  const Ergebnis lauf =
      Weiter(Mitte(Stadtklickflaechen[London][KlickKajuete], 3000) + Mitte(KajuetenKlickflaechen[4], 1500) +
             Taste("Enter", 3000) + Foto("ueberall_flagge_dort.png") + Schliessen("ueberall_flagge_frage.png"));
  EXPECT_EQ(lauf.Code, 0) << lauf.Ausgabe << lauf.Fehler;
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_EQ(+Spieler[0].Zustand, 2);
  EXPECT_LT(Matrosen(0), vorher);
}

// The game's end with a story ended: after the turn's start, the script,
// the program's exit code, and how often the run began the final battle
// and wrote the autosave (the turn's own with them).
struct Schluss {
  const char* Name;
  std::string (*Weg)();
  int Code;
  int Schlachten;
  int Autosaves;
};

void PrintTo(const Schluss& s, std::ostream* os) { *os << s.Name; }

const Schluss Schluesse[] = {
    // Closes in port, each answered yes: the first ends the program with
    // the autosave of the town view.
    {"hafen",
     [] {
       std::string s;
       for (int i = 0; i < 4; ++i) s += Schliessen("ende_hafen" + std::to_string(i) + ".png");
       return s;
     },
     0, 0, 2},
    // The options' quit ends the game: its autosave, then the final battle,
    // in which a close ends the program at once.
    {"endschlacht",
     [] {
       return Optionen() + OptionBeenden() + Warte(3000) + Foto("ende_schlacht.png") +
              Schliessen("ende_schlacht_frage.png");
     },
     1, 1, 2},
};

class SchliessenAmEnde : public Spielwelten, public ::testing::WithParamInterface<Schluss> {};

int Zaehle(const std::string& text, const std::string& zeile) {
  int n = 0;
  for (size_t i = text.find(zeile); i != std::string::npos; i = text.find(zeile, i + 1)) ++n;
  return n;
}

TEST_P(SchliessenAmEnde, EndsTheProgramWithOneAutosaveAndNoBattleOfItsOwn) {
  const Schluss& s = GetParam();
  Stufe("EINER.SAV", [] { QuestZustand.Questsperren[0][FlagStoryende] = StoryendeWert; });
  const Ergebnis lauf = Weiter(s.Weg());
  EXPECT_EQ(lauf.Code, s.Code) << lauf.Ausgabe << lauf.Fehler;
  EXPECT_EQ(Zaehle(lauf.Dateien, "rb MUSIK/SCHLACHT.MID\n"), s.Schlachten) << lauf.Dateien;
  EXPECT_EQ(lauf.Dateien.find("extro.scr"), std::string::npos) << lauf.Dateien;
  EXPECT_EQ(Zaehle(lauf.Dateien, "wb SAVE/DEU/SAVE000.NEU\n"), s.Autosaves) << lauf.Dateien;
  ASSERT_EQ(LadeWelt(demo / Spielstand(0)), "");
  EXPECT_TRUE(EineStoryZuEnde());
}

INSTANTIATE_TEST_SUITE_P(Schluesse, SchliessenAmEnde, ::testing::ValuesIn(Schluesse),
                         [](const ::testing::TestParamInfo<Schluss>& i) { return std::string(i.param.Name); });

}  // namespace
