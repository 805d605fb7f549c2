/*
 * Runs one named scene of the harness: a table maps each name to a preparation of the world and a
 * list of screens to open. SpieleSzene looks the name up, puts player 0 in London, runs the
 * preparation, and opens the screens in order, writing the world out before the first and after
 * each. Everything passes through the game's global tables, so changes made in one screen are
 * still there when the next opens. Each preparation therefore sets only what its screens need on
 * top of a game that is already set up.
 */
#include "szenen.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "welt/datendateien.h"
#include "regeln/handel.h"
#include "regeln/schiffe.h"
#include "regeln/tageslauf.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "town/orte.h"
#include "quest/inventar.h"
#include "oberflaeche/ortstabelle.h"
#include "town/kontor.h"
#include "town/panels/einlage.h"
#include "oberflaeche/schiffsuebergabe.h"
#include "town/umladen.h"
#include "town/versteigerung.h"

namespace {

// The screens without a place code of their own.
constexpr int Auktion = 99;
// These numbers share one switch with the Ort codes in Oeffne, so they must differ from the codes
// used there. They also name sections in the state file: the umladen scene writes [vorher] and
// then [98].
constexpr int Umladen = 98;
constexpr int Schiffsabgabe = 97;
constexpr int Inventarfeld = 96;

// The town comes from AktuelleStadt at the moment of writing, so if a screen changes it, the
// section describes the new town. The player is fixed at 0.
void Schreibe(FILE* f, const char* abschnitt) {
  const int t = AktuelleStadt;
  const SpielerSatz& s = Spieler[0];
  const StadtSatz& st = Stadt[t];
  const int q = Quartal(SpielDatum.Monat);
  std::fprintf(f, "[%s]\nStadt %d\nGeld %d\nFKap %d\nFRaum %d\nKapitaene %d\nMannschaftsfrist %d\n", abschnitt, t,
               s.Geld, s.FKap, s.FRaum, s.Kapitaene, s.Mannschaftsfrist);
  std::fprintf(f, "Reedezeit %d\nLagerkapazitaet %d\nFreieLagerkapazitaet %d\nAnsehen %d\n", s.Reedezeit[t],
               s.GesLagerkapazitaet[t], s.FreieGesLagerkapazitaet[t], st.AnsehenStadt[0]);
  std::fprintf(f, "Versteigerungsfrist %d\nEinlage %d\nOrtscode %d\nOrtswechsel %d\nGeld1 %d\n", st.Versteigerungsfrist,
               st.AnleiheEinlage[q][0], QuestZustand.Ortscode, QuestZustand.Ortswechsel, Spieler[1].Geld);
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& x = s.Schiffe[k];
    std::fprintf(f, "Schiff %d %d %d %d %d %d %d %d %d\n", k, x.Typ, x.Tonnage, x.SZ, x.RZ, x.Matrosen, x.Verw, x.Fla,
                 x.Flo);
  }
  for (int k = 0; k < BauplaetzeJeStadt; ++k) {
    const SchiffsbauplatzSatz& p = Schiffsbauplatz[t][k];
    std::fprintf(f, "Bauplatz %d %d %d %d %d %d\n", k, p.Besitzer, p.Typ, p.Tonnage, p.Bauzeit, p.Restschuld);
  }
  for (int d = 0; d < DocksJeStadt; ++d) {
    const WerftdockSatz& w = Werftdock[t][d];
    std::fprintf(f, "Dock %d %d %d %d %d %d\n", d, w.Besitzer, w.Belegung, w.Schiff, w.RumpfTage, w.SegelTage);
  }
  // Warehouses of all towns lie in one flat table. The number printed is the index in that table,
  // not a count within the town, and a record appears here only if its Stadt field is set, as
  // Lagerhausplatz does.
  for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
    const LagerhausSatz& l = Lagerhaus[n];
    if (l.Stadt != t) continue;
    std::fprintf(f, "Lagerhaus %d %d %d %d %d\n", n, l.Besitzer, l.Vorbesitzer, l.Sperre, l.Nutzraum);
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    std::fprintf(f, "Gut %d %d %d\n", g, s.Ladung[g], s.Lagerbestand[t][g]);
  }
  for (int u = 0; u < AnzahlStaedte; ++u) std::fprintf(f, "Stadtansehen %d %d\n", u, Stadt[u].AnsehenStadt[0]);
  std::fprintf(f, "Mitglied %d\nAktiveSchiffe %d\n", s.MaMitglied, s.AktiveSchiffe);
  std::fprintf(f, "Wartend %d %d %d\n", WartendesSchiff[0].Typ, WartendesSchiff[0].Tonnage, Wartefrist[0]);
  std::fprintf(f, "Quest %d %d\n", QuestZustand.Status, QuestZustand.Questnummer);
  for (int b = 0; b < AnzahlBeteiligungen; ++b) {
    std::fprintf(f, "Beteiligung %d %d %d\n", b, Beteiligung[b].Zustand, Beteiligung[b].Einlage[0]);
  }
  // Flushed after each section, so that earlier snapshots are on disk even if a later screen ends
  // the program.
  std::fflush(f);
}

// Both place fields are reset before each screen, so the second screen of a scene does not start
// with what the first left, and the values written afterwards stem from the screen just opened.
void Oeffne(int ort) {
  const int t = AktuelleStadt;
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Ortscode = OrtStadtansicht;
  switch (ort) {
    case OrtWerft:
      ZeigeWerft(t);
      break;
    case OrtLager:
      ZeigeLager(t);
      break;
    case OrtTaverne:
      ZeigeTaverne(t);
      break;
    case OrtRathaus:
      ZeigeRathaus(t);
      break;
    case OrtKirche:
      ZeigeKirche(t);
      break;
    // The cabin gets pointers to local copies; whatever it writes through them is dropped when the
    // case ends.
    case OrtKajuete: {
      int8_t stadt = static_cast<int8_t>(t);
      uint8_t ergebnis = 0;
      ZeigeKajuete(&stadt, &ergebnis);
      break;
    }
    case OrtKontor:
      ZeigeKontor(t, 0);
      break;
    case Auktion:
      Lagerversteigerung();
      break;
    case Umladen:
      VerteileLadungNeu(0);
      break;
    case Schiffsabgabe:
      WaehleSchiff(0);
      break;
    case Inventarfeld:
      LadeSzene(OrtPapier);
      ZeigeInventar();
      break;
    default:
      break;
  }
}

SpielerSatz& Ich() { return Spieler[0]; }

// Zero is a valid player number and ship slot, so clearing a record is not enough to free it:
// owner, ship and type must be set to their empty values afterwards.
void LeereWerft(int t) {
  for (SchiffsbauplatzSatz& p : Schiffsbauplatz[t]) {
    p = {};
    p.Besitzer = Niemand;
    p.Typ = KeinSchiff;
  }
  for (WerftdockSatz& d : Werftdock[t]) {
    d = {};
    d.Besitzer = Niemand;
    d.Schiff = -1;
    d.Belegung = KeinSchiff;
    d.AlteVerw = -1;
  }
}

// A warehouse record of the town as the scene needs it.
int Lagerhausplatz(int t, int besitzer, int vorbesitzer, int sperre, int32_t nutzraum) {
  // The town's records form one run starting at ErstesLagerhaus. All are first reset to unowned
  // ones, so that the first is the only one that differs. The initialiser is positional and
  // depends on the field order of LagerhausSatz.
  const int n = ErstesLagerhaus(t);
  for (int i = n; i < n + LagerhaeuserJeStadt[t]; ++i) {
    Lagerhaus[i] = {Niemand, Niemand, 20000, 20000, 100, 0, 0, 0, static_cast<int8_t>(t)};
  }
  LagerhausSatz& l = Lagerhaus[n];
  l.Besitzer = static_cast<int8_t>(besitzer);
  l.Vorbesitzer = static_cast<int8_t>(vorbesitzer);
  l.Sperre = static_cast<int8_t>(sperre);
  // Usable room is capacity times condition in percent, so at condition 100 both take the same
  // value: 40000 * 100 / 100 = 40000.
  l.Kapazitaet = nutzraum;
  l.Zustand = 100;
  l.Nutzraum = nutzraum;
  l.Reparatur = l.Reparaturtage = 0;
  return n;
}

// A second ship beside the first, and an empty hold.
void ZweitesSchiff() {
  // The copy takes over crew, type and condition, so the name and Fla are then changed to tell the
  // two apart. The fleet totals grow by the copied tonnage before BerechneLadung runs.
  SchiffsDaten& zweites = Ich().Schiffe[1];
  zweites = Ich().Schiffe[0];
  std::snprintf(zweites.Name, sizeof zweites.Name, "Zweite");
  Ich().Schiffe[0].Fla = 0;
  zweites.Fla = 1;
  Ich().AktiveSchiffe = 2;
  Ich().Kapitaene = 1;
  Ich().Gkap = Ich().Gkap + zweites.Tonnage;
  Ich().GRaum = Ich().GRaum + zweites.Tonnage;
  BerechneLadung(0);
}

// A new game gives the player 2000 of room in his starting town. Total and free room are cleared
// together so that they stay consistent.
void OhneLager(int t) {
  Ich().GesLagerkapazitaet[t] = 0;
  Ich().FreieGesLagerkapazitaet[t] = 0;
}

struct Szene {
  const char* Name;
  std::function<void()> Bereite;
  std::vector<int> Orte;
};

// Built on the first call, and the preparations run only for the scene that is chosen.
const std::vector<Szene>& Szenen() {
  static const std::vector<Szene> szenen = {
      {"werft",
       [] {
         Ich().Geld = 300000;
         for (int g : {7, 8, 10, 12, 20}) Stadt[London].Bestand[g] = 20000000;
         Stadt[London].Werftpause = 0;
         LeereWerft(London);
         // An empty hold: the only ship may go into a dock.
         for (int g = 0; g < AnzahlWaren; ++g) Ich().Ladung[g] = 0;
         Ich().Schiffe[0].RZ = 60;
         BerechneLadung(0);
       },
       {OrtWerft}},
      // Five months of the demo's economy (to the end of October, before the
      // winter's quest): the harness starts without the goods file that the
      // game reads at start-up, so the scene reads it and the start stocks.
      // The yard's materials are what its market holds then; only the money
      // is given.
      {"neubau",
       [] {
         LiesWarenjahr();
         LiesWarenbestand("anz_ware.txt");
         for (int tag = 0; tag < 150; ++tag) NaechsterTag();
         // Set after the 150 days, so that nothing in them can alter the sum the yard screen
         // starts with.
         Ich().Geld = 300000;
       },
       {OrtWerft}},
      {"lager",
       [] {
         Ich().Geld = 200000;
         OhneLager(London);
         Lagerhausplatz(London, Niemand, Niemand, 1, 40000);
         // Ladung counts in weight, so a number of units is multiplied by the ware's Gewicht.
         Ich().Ladung[1] = 20 * Ware[1].Gewicht;
         BerechneLadung(0);
       },
       {OrtRathaus, OrtLager}},
      {"rathaus",
       [] {
         Ich().Geld = 100000;
         // The bond tables are indexed by quarter; Schreibe derives the same index from the date,
         // so its Einlage line shows this bond.
         const int q = Quartal(SpielDatum.Monat);
         Stadt[London].AnleiheBedarf[q] = 200000;
         Stadt[London].AnleiheZins[q] = 12;
         for (int p = 0; p < AnzahlMenschensitze; ++p) Stadt[London].AnleiheEinlage[q][p] = 0;
       },
       {OrtRathaus}},
      {"taverne",
       [] {
         OhneLager(London);
         SchiffsDaten& s = Ich().Schiffe[0];
         s.Matrosen = Schiffstyp[s.Typ].Mindestmannschaft;
         BerechneLadung(0);
       },
       {OrtTaverne}},
      {"kajuete",
       ZweitesSchiff,
       {OrtKajuete}},
      // A quest script's hand-over of a ship: an empty hold, so that the
      // rest of the fleet can carry the cargo.
      {"schiffsabgabe",
       [] {
         // Cleared before ZweitesSchiff, whose closing BerechneLadung then works on the empty
         // hold.
         for (int g = 0; g < AnzahlWaren; ++g) Ich().Ladung[g] = 0;
         ZweitesSchiff();
       },
       {Schiffsabgabe}},
      // The inventory of a quest dialog with the demo's sealed letter.
      {"inventar",
       [] {
         QuestGegenstandSatz& brief = QuestGegenstand[0];
         brief = {};
         std::snprintf(brief.Name, sizeof brief.Name, "BRIEF");
         std::snprintf(brief.Beschreibung, sizeof brief.Beschreibung, "Versiegelter Brief");
         std::snprintf(brief.Symbolschluessel, sizeof brief.Symbolschluessel, "BRIEFSIEGEL");
         std::snprintf(brief.Brushdatei, sizeof brief.Brushdatei, "briefsym.bru");
         brief.Getragen = 1;
       },
       {Inventarfeld}},
      {"kirche",
       [] { Ich().Geld = 64000; },
       {OrtKirche}},
      {"armekirche",
       [] { Ich().Geld = 500; },
       {OrtKirche}},
      {"umladen",
       [] {
         for (int g = 0; g < AnzahlWaren; ++g) Ich().Ladung[g] = 0;
         Ich().Ladung[0] = 40 * Ware[0].Gewicht;
         // Five more than an exact multiple: with a Gewicht of 100 the load would be 1005, which
         // does not divide into whole units.
         Ich().Ladung[1] = 10 * Ware[1].Gewicht + 5;
         BerechneLadung(0);
       },
       {Umladen}},
      {"kontor",
       [] {
         Ich().MaMitglied = 0;
         Ich().Geld = 5000;
       },
       {OrtKontor}},
      {"einlage",
       [] {
         Ich().MaMitglied = 1;
         Ich().Geld = 5000;
         ErzeugeAngebote();
         // Set after ErzeugeAngebote, so that the venture is in this state whatever the call
         // leaves there.
         Beteiligung[2].Zustand = 4;
       },
       {OrtKontor}},
      {"versteigerung",
       [] {
         // Every other town's deadline is switched off, leaving London's as the one that is due.
         for (StadtSatz& s : Stadt) s.Versteigerungsfrist = -1;
         Stadt[London].Versteigerungsfrist = 0;
         Ich().Geld = 1000000;
         Spieler[1].Spielerart = 1;
         // Player 1 is the warehouse's previous owner and starts with nothing, so any Geld1 after
         // the auction arose during it.
         Spieler[1].Geld = 0;
         Lagerhausplatz(London, Niemand, 1, 0, 60000);
       },
       {Auktion}},
  };
  return szenen;
}

}  // namespace

// Names must match exactly. For an unknown one nothing is changed or written, and the caller turns
// false into exit code 3.
bool SpieleSzene(const char* name, FILE* zustand) {
  for (const Szene& s : Szenen()) {
    if (std::strcmp(s.Name, name) != 0) continue;
    // Set before the preparation and the first snapshot, since the scenes fill London's tables by
    // name while Schreibe and Oeffne follow AktuelleStadt.
    AktuelleStadt = London;
    Ich().Ort = Ich().Ziel = London;
    s.Bereite();
    Schreibe(zustand, "vorher");
    for (int ort : s.Orte) {
      Oeffne(ort);
      Schreibe(zustand, std::to_string(ort).c_str());
    }
    return true;
  }
  return false;
}
