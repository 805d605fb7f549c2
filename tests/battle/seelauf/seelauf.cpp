// seelauf: a voyage under the pirate flag on the demo installation, played
// by the input script: the game program's base, a new game whose player
// sails with some cargo; the days at sea pass until pirates attack by the
// rules of the sea events. The first argument picks the voyage:
//   (none)    1565, three poorly manned Holks, battles calculated;
//   sieg      1561 (one pirate ship), a Pinasse and a strong Galeone as
//             flagship, fought in real time; afterwards the game is saved
//             and loaded back;
//   verlust   1584 (two or more pirate ships), two unarmed Pinassen with
//             their minimum crews, fought in real time;
//   rechnung  1565, three armed and well manned Holks, battles calculated.
// With the armed Holks of "rechnung" and no cargo, one other sea event
// instead of the pirates:
//   kajuete   the last day of the voyage to La Rochelle in the cabin, with a
//             warehouse of goods there: the chart offers the attack;
//   fernrohr  a sighting through the spyglass;
//   angriff   an attack on the fleet off the town it sailed from;
//   matrosen  the crew event.
// With two merchants, the second of whom stands higher with England and
// sails the armed Holks, calculated:
//   endschlacht  the final battle, which the leader fights; the first
//                merchant's world goes to the section "andere";
//   endverlust   the same with two unarmed Pinassen at their minimum crews.
// The fleet before and after (and after the load), the outcome and the
// fight log go to zustand.txt for the tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "welt/kampfberichte.h"
#include "battle/seeereignisse.h"
#include "battle/uebergabe.h"
#include "engine/graphics/brush.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/start/start.h"
#include "regeln/handel.h"
#include "regeln/neuesspiel.h"
#include "regeln/spielstand.h"
#include "welt/schriften.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "spielgrundlage.h"

namespace {

FILE* Zustand = nullptr;
// La Rochelle: the destination of the voyage that ends in the cabin.
constexpr int kZielstadt = 5;
// The merchant who leads with England in the final battle's game.
constexpr int Fuehrender = 1;

struct Schiffsplan {
  int typ, zusatzmannschaft, kanonen, kugeln;
  bool flaggschiff;
  const char* name;
};

void RuesteAus(const Schiffsplan* plan, int anzahl, int kapitaene, int spieler = 0) {
  SpielerSatz& s = Spieler[spieler];
  for (int k = 0; k < anzahl; ++k) {
    const Schiffsplan& p = plan[k];
    SchiffsDaten& schiff = s.Schiffe[k];
    schiff = SchiffsDaten{};
    schiff.Typ = static_cast<int8_t>(p.typ);
    schiff.Tonnage = Schiffstyp[p.typ].Tonnage1558;
    schiff.Matrosen = Schiffstyp[p.typ].Mindestmannschaft + p.zusatzmannschaft;
    schiff.SZ = schiff.RZ = 100;
    schiff.Flo = 1;
    schiff.Fla = p.flaggschiff ? 1 : 0;
    schiff.Verw = 1;
    schiff.Ausruestung[0] = p.kanonen;  // guns B
    schiff.Ausruestung[1] = p.kanonen;  // guns A
    schiff.Ausruestung[2] = p.kugeln;
    std::snprintf(schiff.Name, sizeof schiff.Name, "%s", p.name);
  }
  s.AktiveSchiffe = static_cast<int8_t>(anzahl);
  s.Kapitaene = kapitaene;
}

// Three Holks with exactly their minimum crew and no arms: each is lost in
// a calculated battle with 80 % chance, at most two of them.
constexpr Schiffsplan kHolks[] = {
    {1, 0, 0, 0, true, "Holk 1"}, {1, 0, 0, 0, false, "Holk 2"}, {1, 0, 0, 0, false, "Holk 3"}};
// The Karavelle leads from slot 0, so the free captains sail with her and
// she can seize a ship; the pirates make for the Pinasse, the last ship.
constexpr Schiffsplan kSiegflotte[] = {{5, 150, 12, 60, true, "Drache"}, {0, 4, 0, 0, false, "Moewe"}};
// Three armed Holks with more than their minimum crew and more balls than
// guns: a calculated battle may capture ships.
constexpr Schiffsplan kBewaffneteHolks[] = {
    {1, 10, 3, 30, true, "Holk 1"}, {1, 10, 3, 30, false, "Holk 2"}, {1, 10, 3, 30, false, "Holk 3"}};
constexpr Schiffsplan kSchwacheFlotte[] = {{0, 0, 0, 0, true, "Maus"}, {0, 0, 0, 0, false, "Floh"}};

// The second merchant leads with England and fights the final battle.
void Endschlachtflotte(bool schwach) {
  SpielerSatz& s = Spieler[Fuehrender];
  s.Spielerart = 0;
  if (schwach) {
    RuesteAus(kSchwacheFlotte, 2, 1, Fuehrender);
  } else {
    RuesteAus(kBewaffneteHolks, 3, 2, Fuehrender);
  }
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Zustand = 1;
  s.Reisetage = 30;
  s.Ziel = 0;
  s.Landespunkte[1] = 500;
  Spieler[0].Landespunkte[1] = 100;
  BerechneLadung(Fuehrender);
}

void SticheInSee(const std::string& fahrt, bool endschlacht) {
  RichteNeuesSpielEin(endschlacht ? 2 : 1, true);
  SpielerSatz& s = Spieler[0];
  s.Spielerart = 0;
  s.Wappen = 0;
  SpielDatum.Jahr = 1565;
  QuestZustand.Schlachtschalter = 0;
  if (fahrt == "sieg") {
    RuesteAus(kSiegflotte, 2, 4);
    SpielDatum.Jahr = 1561;
    QuestZustand.Schlachtschalter = 1;
  } else if (fahrt == "verlust") {
    RuesteAus(kSchwacheFlotte, 2, 1);
    SpielDatum.Jahr = 1584;
    QuestZustand.Schlachtschalter = 1;
  } else if (fahrt == "rechnung") {
    RuesteAus(kBewaffneteHolks, 3, 2);
  } else {
    RuesteAus(kHolks, 3, 2);
  }
  for (int g = 0; g < AnzahlWaren; ++g) s.Ladung[g] = 0;
  s.Ladung[2] = 40 * Ware[2].Gewicht;
  s.Zustand = 2;
  s.Reisetage = 30;
  s.Ort = 2;
  s.Ziel = 0;
  s.Fahrtzaehler = 0;
  if (fahrt == "kajuete" || fahrt == "fernrohr" || fahrt == "angriff" || fahrt == "matrosen") {
    RuesteAus(kBewaffneteHolks, 3, 2);
    s.Ladung[2] = 0;
  }
  if (fahrt == "kajuete") {
    s.Reisetage = 1;
    s.Ziel = kZielstadt;
    Lagerhaus[ErstesLagerhaus(kZielstadt)].Besitzer = 0;
    s.GesLagerkapazitaet[kZielstadt] = s.FreieGesLagerkapazitaet[kZielstadt] = 2000;
    s.Lagerbestand[kZielstadt][2] = 1000;
  }
  if (endschlacht) Endschlachtflotte(fahrt == "endverlust");
  QuestZustand.Animationsschalter = 0;
  QuestZustand.Status = 0;
  QuestZustand.Fortsetzen = 0;
  AktuellerSpieler = 0;
  BerechneLadung(0);
}

void Schreibe(const char* abschnitt, int p = 0) {
  const SpielerSatz& s = Spieler[p];
  std::fprintf(Zustand, "[%s]\nAktiveSchiffe %d\nKapitaene %d\nZustand %d\nReisetage %d\nZiel %d\nGkap %d\n",
               abschnitt, s.AktiveSchiffe, s.Kapitaene, s.Zustand, s.Reisetage, s.Ziel, s.Gkap);
  int ladung = 0;
  for (int g = 0; g < AnzahlWaren; ++g) ladung += s.Ladung[g];
  std::fprintf(Zustand, "Ladung2 %d\nLadung %d\nAusgang %d\nTag %d\n", s.Ladung[2], ladung, SchlachtAusgang.Ausgang,
               SpielDatum.Datumszahl);
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& schiff = s.Schiffe[k];
    std::fprintf(Zustand, "Schiff%d %d %d %d %d %s\n", k, schiff.Typ, schiff.Fla, schiff.Kampfmarke, schiff.Matrosen,
                 schiff.Name[0] != '\0' ? schiff.Name : "-");
  }
  std::fprintf(Zustand, "Kampfbuch %s\n", Kampfbuch[p][0][0] != '\0' ? Kampfbuch[p][0] : "-");
  std::fprintf(Zustand, "Ort %d\nFahrtzaehler %d\nMannschaftsfrist %d\n", s.Ort, s.Fahrtzaehler, s.Mannschaftsfrist);
  std::fprintf(Zustand, "Standardzeiger %d\n", Mauszustand.standard);
  std::fprintf(Zustand, "Lagerbestand %d\nLagerbesitzer %d\nBekanntheit %d\n", s.Lagerbestand[kZielstadt][2],
               Lagerhaus[ErstesLagerhaus(kZielstadt)].Besitzer, Stadt[kZielstadt].Bekanntheit[p]);
  std::fflush(Zustand);
}

// The game saved and loaded back over a wiped fleet and fight log.
void SpeichereUndLade() {
  if (!SpeichereSpielstand("tour.sav")) return;
  std::memset(Kampfberichte, 0, sizeof Kampfberichte);
  for (SchiffsDaten& schiff : Spieler[0].Schiffe) schiff = SchiffsDaten{};
  if (LadeSpielstand("tour.sav").geladen) Schreibe("geladen");
}

}  // namespace

int main(int argc, char** argv) {
  host::start(argc, argv);
  host::set_title("Tarq: at sea");
  const std::string fahrt = argc > 1 ? argv[1] : "";
  Zustand = std::fopen("zustand.txt", "w");
  StarteSpielgrundlage();
  Mauszeiger[0] = LoadBrush("maus1w.bru");  // the first merchant's own cursor, as the game loads it
  const bool endschlacht = fahrt.rfind("end", 0) == 0;
  SticheInSee(fahrt, endschlacht);
  Schreibe("vorher", endschlacht ? Fuehrender : 0);
  if (endschlacht) {
    Endschlacht();
  } else if (fahrt == "kajuete") {
    Seereise(kZielstadt, 0);
  } else if (fahrt == "fernrohr") {
    Fernrohrsicht(0);
  } else if (fahrt == "matrosen") {
    MatrosenEreignis(0);
  } else if (fahrt == "angriff") {
    // Past the thirtieth day one day in five brings the attack.
    for (int tag = 0; tag < 100 && Kampfbuch[0][0][0] == '\0'; ++tag) {
      Spieler[0].Fahrtzaehler = 31 + tag;
      AngriffAufSee(0);
    }
  } else {
    for (int tag = 0; tag < 3000 && Kampfbuch[0][0][0] == '\0'; ++tag) {
      SpielDatum.Datumszahl = tag;
      PiratenAngriff(0);
    }
  }
  Schreibe("nachher", endschlacht ? Fuehrender : 0);
  if (endschlacht) Schreibe("andere");
  if (fahrt == "sieg") SpeichereUndLade();
  std::fclose(Zustand);
  ExitModul();
  host::exit(0);
}
