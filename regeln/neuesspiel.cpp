/*
 * Builds the world a new game starts from, in stages that rest on one another. InitSpieldaten
 * fills the constant tables and draws the manufactories, InitStadt draws one town's market and the
 * warehouses, and RichteNeuesSpielEin sets up the player records, lets the days before the first
 * turn pass and lays the chosen start values on top. The stages share the global tables of towns,
 * players, warehouses and yards. InitStadt has to be done for the towns before InitSpieler,
 * because it redraws the warehouse table from which the human players are given theirs.
 */
#include "regeln/neuesspiel.h"

#include <algorithm>
#include <cstring>

#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "regeln/kredite.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "regeln/tageslauf.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"

namespace {

// Both capacities are written to the warehouse and to its owner's totals alike, as the two have to
// stay equal.
constexpr int Menschenlagerraum = 100000;
constexpr int Piratenlagerraum = 20000;

void InitManufaktur(int i) {
  // Two manufactories stand in each town: numbers 0 and 1 in town 0, number 7 in town 3. The town
  // is entered before the offer is drawn, because some of its terms depend on the town.
  ManufakturSatz& m = Manufaktur[i];
  std::memset(&m, 0, sizeof m);
  m.Besitzer = Niemand;
  m.Stadt = static_cast<int8_t>(i / 2);
  WuerfleManufakturangebot(m);
  m.AnzahlTage = Zufall(60);
  SetzeText(m.NameMfm, sizeof m.NameMfm, Vorgabemeister);
}

void Einstellungsvorgaben() {
  Einstellungen.Geraeuschschalter = 0;
  Einstellungen.Musikschalter = 0;
  QuestZustand.Status = 0;
  QuestZustand.Questnummer = -1;
  QuestZustand.PositionLogikfile = -1;
  QuestZustand.Stopart = -1;
  QuestZustand.Fortsetzen = 0;
  QuestZustand.NaechstesZiel = -1;
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Schlachtschalter = 1;
}

void Festwerte() {
  std::copy(std::begin(WarengrundpreisVorgabe), std::end(WarengrundpreisVorgabe), Warengrundpreis.begin());
  std::copy(std::begin(WarenbedarfVorgabe), std::end(WarenbedarfVorgabe), Warenbedarf.begin());
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    stadt.Einwohner = Startbevoelkerung[t];
    stadt.Land = StartLand[t];
    std::copy(std::begin(StartKonfession[t]), std::end(StartKonfession[t]), stadt.Konfession);
    stadt.Titelklasse = StartTitelklasse[t];
    // With the mark at 0 Liegegebuehr waives no fee for a title; the -1 beside it matches no
    // player number, whereas 0 would name the first player.
    stadt.Titelmarke = 0;
    stadt.Titelspieler = -1;
  }
  SpielDatum = {Startjahr, 3, 1, 15, 0};
  Festbyte1 = 0;
  Festwert1 = 0;
  Handelsmarke = 0;
  Festbyte2 = 0;
  Festwert2 = 0;
  Festwert3 = 1;
  Festwert4 = 0;
  for (int i = 0; i < 12; ++i) {
    Datumsliste[i] = {1550, DatumslisteWerte[i][0], DatumslisteWerte[i][1]};
  }
  std::memset(Beteiligung, 0, sizeof Beteiligung);
  std::memset(Beteiligungsguthaben, 0, sizeof Beteiligungsguthaben);
}

void LeereWerften(int t) {
  for (WerftdockSatz& dock : Werftdock[t]) {
    LeereWerftdock(dock);
  }
  for (SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
    LeereBauplatz(platz);
  }
}

// The whole warehouse table is drawn anew at every town's set-up.
void InitLagerhaeuser() {
  // A single call of InitStadt therefore takes the warehouses of all towns from their owners,
  // while the players' capacity totals outside the Piratennest stay as they were. It fits only a
  // world whose players are set up afterwards.
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int n = ErstesLagerhaus(t); n < ErstesLagerhaus(t) + LagerhaeuserJeStadt[t]; ++n) {
      WuerfleFreiesLagerhaus(Lagerhaus[n]);
      Lagerhaus[n].Stadt = static_cast<int8_t>(t);
    }
  }
  // Comes after the draw, which may have set a lock: the first warehouse of each town starts
  // without one.
  for (int t = 0; t < AnzahlStaedte; ++t) {
    Lagerhaus[ErstesLagerhaus(t)].Sperre = 0;
  }
  // Slot p of the Piratennest goes to human seat p, so that town needs at least
  // AnzahlMenschensitze warehouses. The free capacity equals the whole one, as nothing is stored
  // yet.
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    LagerhausSatz& lager = Lagerhaus[ErstesLagerhaus(Piratennest) + p];
    lager.Kapazitaet = Piratenlagerraum;
    lager.Nutzraum = Piratenlagerraum;
    lager.Zustand = 100;
    lager.Besitzer = static_cast<int8_t>(p);
    Spieler[p].GesLagerkapazitaet[Piratennest] = Piratenlagerraum;
    Spieler[p].FreieGesLagerkapazitaet[Piratennest] = Piratenlagerraum;
  }
}

// r is the player's row and n the number of human players: with n = 2, rows 0 and 1 get the ship
// type chosen in the settings, held to the valid types, and the others get type 0. The unary plus
// turns the setting into an int, as std::clamp needs three arguments of one type.
void ErstesSchiff(SpielerSatz& s, int r, int n) {
  SchiffsDaten& schiff = s.Schiffe[0];
  const int typ = r < n ? std::clamp(+Einstellungen.Startschiff[r], 0, AnzahlSchiffstypen - 1) : 0;
  schiff.Typ = static_cast<int8_t>(typ);
  schiff.Tonnage = Schiffstyp[typ].Tonnage1558;
  schiff.Matrosen = Schiffstyp[typ].Mindestmannschaft;
  schiff.Flo = 1;
  schiff.Fla = 1;
  schiff.Verw = 0;
  schiff.Liegeort = London;
  schiff.SZ = 100;
  schiff.RZ = 100;
  schiff.Seemeilen = 0;
  if (r <= n) {
    SetzeText(schiff.Name, sizeof schiff.Name, Schiffsnamen[r]);
  }
  // One ship makes up the whole fleet, so its tonnage is each of the four totals. This holds
  // because the remaining slots are emptied just below.
  s.FKap = s.Gkap = s.FRaum = s.GRaum = schiff.Tonnage;
  for (int k = 1; k < AnzahlSchiffsplaetze; ++k) {
    LeereSchiffsplatzGanz(s.Schiffe[k]);
    s.Schiffe[k].Liegeort = London;
  }
}

// Gives the player the first London warehouse without an owner. On a freshly drawn table player 0
// gets the first slot and player 1 the second; a second call for the same player would take a
// further one. When none is free, nothing changes and his capacity stays as it was.
void LondonerLagerhaus(int r) {
  for (int n = ErstesLagerhaus(London); n < ErstesLagerhaus(London) + LagerhaeuserJeStadt[London]; ++n) {
    LagerhausSatz& lager = Lagerhaus[n];
    if (lager.Besitzer != Niemand) {
      continue;
    }
    lager.Besitzer = static_cast<int8_t>(r);
    lager.Vorbesitzer = static_cast<int8_t>(r);
    lager.Kapazitaet = Menschenlagerraum;
    lager.Nutzraum = Menschenlagerraum;
    lager.Zustand = 100;
    lager.Sperre = 0;
    Spieler[r].GesLagerkapazitaet[London] = Menschenlagerraum;
    Spieler[r].FreieGesLagerkapazitaet[London] = Menschenlagerraum;
    return;
  }
}

}  // namespace

void InitSpieldaten() {
  FuelleWarentabelle();
  Einstellungsvorgaben();
  for (int i = 0; i < AnzahlManufakturen; ++i) {
    InitManufaktur(i);
  }
  InitZunftpause();
  Festwerte();
  InitQuestTabelle();
}

void InitStadt(int c) {
  if (!IstStadt(c)) {
    return;
  }
  StadtSatz& stadt = Stadt[c];
  for (int p = 0; p < AnzahlSpieler; ++p) {
    stadt.AnsehenStadt[p] = 1;
  }
  stadt.Reserve681 = 0;
  stadt.Restmonate = 1;
  stadt.Reserve683 = 1;
  stadt.Versteigerungsfrist = -1;
  stadt.Wohlstand = Zufall(40) + 50;
  stadt.Titelklasse = StartTitelklasse[c];
  std::memset(stadt.Chronik, 0, sizeof stadt.Chronik);
  // Loans, deliveries and ships for sale are kept per human seat only, so the other players have
  // nothing to clear here.
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    stadt.BeimHaendlerGen[p] = 0;
    stadt.Warenkredit[p].Aktiv = 0;
    stadt.Lieferauftrag[p].Aktiv = 0;
    stadt.Lieferauftrag[p].LieferungAktiv = 0;
    SchiffsverkaufSatz& verkauf = stadt.Schiffsverkauf[p];
    verkauf.Typ = KeinSchiff;
    verkauf.Besitzer = Niemand;
    verkauf.Tage = 0;
    verkauf.Preis = 0;
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    // Goods from 15 on are stocked in whole units, a drawn number times the unit's weight: 12
    // units of 50 kg make 600. Their purchase price is left as it is.
    if (g < 15) {
      stadt.Bestand[g] = Zufall(500) + 100;
      stadt.Kaufpreis[g] = WarengrundpreisVorgabe[g];
    } else {
      stadt.Bestand[g] = Zufall(50) * Ware[g].Gewicht;
    }
  }
  LeereWerften(c);
  InitLagerhaeuser();
}

// The kind of player is 2 for a human who waits for his first turn and 1 for a row not in the
// game; ZaehleAktiveSpieler and PruefeSpielerZustand read it.
void InitSpieler(int r, int n) {
  if (!IstSpieler(r)) {
    return;
  }
  SpielerSatz& s = Spieler[r];
  s.Spielerart = r < n ? 2 : 1;
  s.Titel = 0;
  for (int l = 0; l < AnzahlLaender; ++l) {
    s.Landespunkte[l] = 0;
  }
  s.TarqPunkte = s.Handel = s.Reservepunkte = 0;
  s.PolPunkte = 100;
  s.Ort = s.Ziel = London;
  s.Reserve2283 = London;
  s.Reisetage = 0;
  s.AktiveSchiffe = 1;
  s.Mannschaftsfrist = 75;
  s.Seetage = 0;
  s.Fahrtzaehler = -1;
  // Only a provisional sum: RichteNeuesSpielEin replaces it where the settings name a starting
  // capital above 0.
  s.Geld = 1000;
  for (int g = 0; g < AnzahlWaren; ++g) {
    s.Ladung[g] = 0;
  }
  std::memset(s.Reserve2285, 0, sizeof s.Reserve2285);
  std::memset(s.Reserve2545, 0, sizeof s.Reserve2545);
  ErstesSchiff(s, r, n);
  if (IstMensch(r)) {
    // Twenty units of each, turned into kg by the unit's weight. This has to follow the loop that
    // empties the hold.
    for (int g : {9, 10, 11}) {
      s.Ladung[g] = 20 * Ware[g].Gewicht;
    }
    for (BeteiligungSatz& b : Beteiligung) {
      b.Einlage[r] = 0;
    }
    Beteiligungsguthaben[r] = 0;
  }
  // Empties the docks and building slots of all towns, not just this player's, so setting up one
  // player during a game would wipe everybody's yard orders.
  for (int t = 0; t < AnzahlStaedte; ++t) {
    LeereWerften(t);
  }
  if (IstMensch(r) && s.Spielerart != 1) {
    LondonerLagerhaus(r);
  }
}

int ZaehleAktiveSpieler() {
  int anzahl = 0;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    anzahl += Spieler[p].Spielerart != 1 ? 1 : 0;
  }
  return anzahl;
}

int PruefeSpielerZustand() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Spieler[p].Spielerart == 2) {
      return 1;
    }
  }
  return 0;
}

// The order matters. The stocks are read before the days run, so that these days work on them. The
// start values come after the run, so that it cannot alter them, and the starting capital comes
// last and wins over any cash from editor.txt; a capital of 0 or less keeps the cash the player
// has by then.
void RichteNeuesSpielEin(int anzahlMenschen, bool mitStartwerten) {
  LeereWartendeSchiffe();
  for (int r = 0; r < AnzahlSpieler; ++r) {
    InitSpieler(r, anzahlMenschen);
  }
  LiesWarenbestand("anz_ware.txt");
  for (int tag = 0; tag < Vorlauftage; ++tag) {
    NaechsterTag();
  }
  if (mitStartwerten) {
    LiesStartwerte("editor.txt");
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Einstellungen.Startkapital[p] > 0) {
      Spieler[p].Geld = Einstellungen.Startkapital[p];
    }
  }
  LiesAufgaben("aufgaben.txt");
  PlaneAufgaben();
  VerzinseKredite();
}
