/*
 * Sets the global world tables to the state of a new game with a given number of human players.
 * RichteNeuesSpielEin clears the tables, then fills the general data, the towns and last the
 * players, who take over warehouses that the towns' step has drawn. Stocks, warehouses and
 * manufactories are partly random through Zufall, so a test can rely only on the fixed values.
 * FuelleReserven is a separate step for afterwards: it plants recognisable values in reserve
 * fields and buffers, many of which the clearing would wipe.
 */
#include "neues_spiel.h"

#include <algorithm>
#include <cstring>

#include "welt/kampfberichte.h"
#include "welt/einstellungen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "regeln/skriptvariablen.h"

namespace {

// Clears the saved tables but keeps the names the text loader put into them.
void Leere() {
  // The names lie inside the records that are zeroed below, so they are copied out first and put
  // back after.
  char spielernamen[AnzahlSpieler][21];
  char stadtnamen[AnzahlStaedte][21];
  for (int r = 0; r < AnzahlSpieler; ++r) {
    std::memcpy(spielernamen[r], Spieler[r].Name, 21);
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    std::memcpy(stadtnamen[t], Stadt[t].Name, 21);
  }
  std::memset(Spieler, 0, sizeof Spieler);
  std::memset(Stadt, 0, sizeof Stadt);
  for (int r = 0; r < AnzahlSpieler; ++r) {
    std::memcpy(Spieler[r].Name, spielernamen[r], 21);
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    std::memcpy(Stadt[t].Name, stadtnamen[t], 21);
  }
  std::memset(Lagerhaus, 0, sizeof Lagerhaus);
  std::memset(Manufaktur, 0, sizeof Manufaktur);
  std::memset(Schiffsbauplatz, 0, sizeof Schiffsbauplatz);
  std::memset(Werftdock, 0, sizeof Werftdock);
  std::memset(Beteiligung, 0, sizeof Beteiligung);
  std::memset(Aufgabenplan, 0, sizeof Aufgabenplan);
  std::memset(&QuestZustand, 0, sizeof QuestZustand);
  std::memset(QuestGegenstand, 0, sizeof QuestGegenstand);
  std::memset(Skriptvariablen, 0, sizeof Skriptvariablen);
  std::memset(Textvariable, 0, sizeof Textvariable);
  std::memset(Questtabelle, 0, sizeof Questtabelle);
  std::memset(Kampfberichte, 0, sizeof Kampfberichte);
  std::memset(&Flaschenpost, 0, sizeof Flaschenpost);
  std::memset(&Spielziel, 0, sizeof Spielziel);
}

void Spieldaten() {
  FuelleWarentabelle();
  Einstellungen.Geraeuschschalter = 0;
  Einstellungen.Musikschalter = 0;
  // Zero would be a valid number or position, so -1 marks that no quest is running. This has to
  // follow Leere, which zeroes the whole record.
  QuestZustand.Questnummer = -1;
  QuestZustand.PositionLogikfile = -1;
  QuestZustand.Stopart = -1;
  QuestZustand.NaechstesZiel = -1;
  QuestZustand.Schlachtschalter = 1;
  for (int m = 0; m < AnzahlManufakturen; ++m) {
    ManufakturSatz& x = Manufaktur[m];
    // Two manufactories to a town: numbers 4 and 5 belong to town 2 and get confession 2, numbers
    // 22 and 23 to town 11 and get confession 3.
    const int t = m / 2;
    const int konfession = t == 0 ? 1 : t == 2 ? 2 : t == 11 ? 3 : 0;
    x.Besitzer = Niemand;
    x.Stadt = static_cast<int8_t>(t);
    x.AlterMfm = Zufall(20) + 25;
    // The cap at 5 keeps the value a valid index into the six entries of bedarf below.
    x.Zunftart = static_cast<int8_t>(std::min(Zufall(6), 5));
    x.AnzahlTage = Zufall(60);
    std::strcpy(x.NameMfm, "Meister Hinrich");
    static const int32_t bedarf[6] = {50, 10, 50, 25, 25, 50};
    x.Lagerbedarf = bedarf[x.Zunftart];
    x.Preis = 15000;
    x.KonfessionMfm = static_cast<int8_t>(konfession);
    x.Produktivitaet = Konfessionsleistung[konfession];
    x.LohnKnechte = 3;
    x.LohnMfm = 20;
    // 15000 / 50 = 300.
    x.PreisMfm = x.Preis / 50;
  }
  SpielDatum = {Startjahr, 3, 1, 15, 0};
  for (int i = 0; i < 12; ++i) {
    Datumsliste[i] = {1550, DatumslisteWerte[i][0], DatumslisteWerte[i][1]};
  }
  Festwert3 = 1;
  for (int b = 0; b < AnzahlBeteiligungen; ++b) {
    // The names come from the text table, so the texts must be loaded before the new game if they
    // are to be filled.
    std::strcpy(Beteiligung[b].Name, Texttabelle.Lauf.MA_Schiff[b]);
    Beteiligung[b].Zustand = 4;
  }
}

void StadtEinrichten(int c) {
  StadtSatz& s = Stadt[c];
  for (int p = 0; p < AnzahlSpieler; ++p) {
    s.AnsehenStadt[p] = 1;
  }
  s.Restmonate = 1;
  s.Reserve683 = 1;
  s.Versteigerungsfrist = -1;
  s.Wohlstand = Zufall(40) + 50;
  s.Titelklasse = StartTitelklasse[c];
  s.Titelspieler = -1;
  s.Land = StartLand[c];
  s.Einwohner = Startbevoelkerung[c];
  std::memcpy(s.Konfession, StartKonfession[c], 3);
  // Ship type 0 and player 0 both exist, so a zeroed record would offer a ship of player 0; an
  // empty slot needs the explicit markers.
  for (SchiffsverkaufSatz& v : s.Schiffsverkauf) {
    v.Typ = KeinSchiff;
    v.Besitzer = Niemand;
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    s.Bestand[g] = g < 15 ? Zufall(500) + 100 : Zufall(50) * Ware[g].Gewicht;
    // At the base price, as the warm-up days leave every market priced.
    s.Kaufpreis[g] = Warengrundpreis[g];
    s.Verkaufspreis[g] = Warengrundpreis[g] * 95 / 100;
  }
  for (int k = 0; k < DocksJeStadt; ++k) {
    Werftdock[c][k] = {};
    Werftdock[c][k].Besitzer = Niemand;
    Werftdock[c][k].Schiff = -1;
    Werftdock[c][k].Belegung = KeinSchiff;
    Werftdock[c][k].AlteVerw = -1;
  }
  for (int k = 0; k < BauplaetzeJeStadt; ++k) {
    Schiffsbauplatz[c][k] = {};
    Schiffsbauplatz[c][k].Besitzer = Niemand;
    Schiffsbauplatz[c][k].Typ = KeinSchiff;
  }
  // The warehouses of all towns are drawn anew on each call, not just those of town c, so the
  // values of the last call stand. An owner entered before that call would be lost. The index i
  // runs on across the towns.
  int i = 0;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int k = 0; k < LagerhaeuserJeStadt[t]; ++k, ++i) {
      LagerhausSatz& l = Lagerhaus[i];
      l = {};
      l.Besitzer = l.Vorbesitzer = Niemand;
      // The integer division rounds down to steps of 5000: a draw of 123456 gives 24 * 5000 +
      // 30000 = 150000. At a condition of 70 the usable room is then 105000.
      l.Kapazitaet = Zufall(270000) / 5000 * 5000 + 30000;
      // The first warehouse of a town is never blocked. The draw stands first, so it is made for
      // that one too.
      l.Sperre = Zufall(100) < 51 && k > 0;
      l.Zustand = Zufall(58) + 40;
      l.Nutzraum = l.Kapazitaet * l.Zustand / 100;
      l.Stadt = static_cast<int8_t>(t);
    }
  }
  // The first four warehouses of Piratennest go to players 0 to 3, whether human or not. It must
  // follow the loop above, which has just made them ownerless.
  for (int p = 0; p < 4; ++p) {
    LagerhausSatz& l = Lagerhaus[ErstesLagerhaus(Piratennest) + p];
    l.Kapazitaet = l.Nutzraum = 20000;
    l.Zustand = 100;
    l.Besitzer = static_cast<int8_t>(p);
    Spieler[p].GesLagerkapazitaet[Piratennest] = Spieler[p].FreieGesLagerkapazitaet[Piratennest] = 20000;
  }
}

// Player r of a game with n human players. The record is not cleared here: it relies on Leere, and
// the capacity at Piratennest entered by StadtEinrichten has to survive.
void SpielerEinrichten(int r, int n) {
  SpielerSatz& s = Spieler[r];
  s.Spielerart = r < n ? 2 : 1;
  s.PolPunkte = 100;
  s.Ort = s.Ziel = s.Reserve2283 = 2;
  s.AktiveSchiffe = 1;
  s.Mannschaftsfrist = 75;
  s.Fahrtzaehler = -1;
  s.Geld = 1000;
  s.Wappen = r < n ? static_cast<int8_t>(r) : Niemand;
  std::memset(s.Nachrichten, 0xFF, sizeof s.Nachrichten);  // every slot -1
  // The chosen starting ships are read for human players only; the others sail type 0.
  const int typ = r < n ? Einstellungen.Startschiff[r] : 0;
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    SchiffsDaten& f = s.Schiffe[k];
    f = {};
    f.Typ = k == 0 ? static_cast<int8_t>(typ) : KeinSchiff;
    f.Liegeort = 2;
  }
  SchiffsDaten& f = s.Schiffe[0];
  f.Tonnage = Schiffstyp[typ].Tonnage1558;
  f.Matrosen = Schiffstyp[typ].Mindestmannschaft;
  f.Flo = f.Fla = 1;
  f.SZ = f.RZ = 100;
  // The first computer player, r == n, still gets a ship's name; the names of those after him stay
  // empty.
  if (r <= n) {
    std::strcpy(f.Name, Schiffsnamen[r]);
  }
  s.FKap = s.Gkap = s.FRaum = s.GRaum = f.Tonnage;
  if (r < AnzahlMenschensitze) {
    for (int g : {9, 10, 11}) {
      s.Ladung[g] = 20 * Ware[g].Gewicht;
    }
  }
  if (r < n) {
    // Takes the first ownerless warehouse of town 2. As the players are set up in order, player 0
    // gets the first and player 1 the next; if none is free, the player goes without and his
    // capacity there stays 0.
    for (int i = ErstesLagerhaus(2); i < ErstesLagerhaus(3); ++i) {
      if (Lagerhaus[i].Besitzer == Niemand) {
        Lagerhaus[i].Besitzer = Lagerhaus[i].Vorbesitzer = static_cast<int8_t>(r);
        Lagerhaus[i].Kapazitaet = Lagerhaus[i].Nutzraum = 100000;
        Lagerhaus[i].Zustand = 100;
        Lagerhaus[i].Sperre = 0;
        s.GesLagerkapazitaet[2] = s.FreieGesLagerkapazitaet[2] = 100000;
        break;
      }
    }
  }
}

}  // namespace

void RichteNeuesSpielEin(int menschen) {
  Leere();
  Spieldaten();
  for (int c = 0; c < AnzahlStaedte; ++c) {
    StadtEinrichten(c);
  }
  for (int r = 0; r < AnzahlSpieler; ++r) {
    SpielerEinrichten(r, menschen);
  }
  // Leere does not touch the rankings and the title standings, so they are reset here.
  for (int i = 0; i < 12; ++i) {
    Rangfolge[i] = NeueRangfolge[i] = Niemand;
  }
  for (TitelstandSatz& t : Titelstand) {
    t = {0, 0, -1};
  }
}

// Call it after RichteNeuesSpielEin. The values differ by player and by town, so a field that is
// lost or lands in the wrong record on its way through a save shows up.
void FuelleReserven() {
  for (int r = 0; r < AnzahlSpieler; ++r) {
    std::memset(Spieler[r].Reserve2805, 0x30 + r, sizeof Spieler[r].Reserve2805);
    Spieler[r].Reserve2545[r][1] = 0x12345678;
    Spieler[r].Reserve8183 = 0xEE;
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    std::memset(Stadt[t].Reserve688, 0xA0 + t, sizeof Stadt[t].Reserve688);
  }
  for (size_t i = 0; i < sizeof Texttabelle.Logikpuffer; ++i) {
    // The pattern runs through all 256 byte values before it repeats: 3, 10, 17 and so on,
    // wrapping from 255 at index 36 to 6 at index 37.
    Texttabelle.Logikpuffer[i] = static_cast<char>(i * 7 + 3);
  }
  std::strcpy(Texttabelle.Questtextpuffer, "#6 Ein Text mit > und \"");
  // 12.75 has an exact binary form, so it can be compared without rounding.
  Einkaufspreise[2][5] = 12.75f;
  Festbyte1 = 1;
  Festwert4 = -7;
  BeteiligungReserve[1] = 0x55;
  Spielziel.Reserve20[339] = 0x99;
  Einstellungen.Reserve28 = 42;
  std::strcpy(Kampfberichte[1][3], " 5. 3. 1561  Pirat  Kaperbrief gewonnen");
  std::strcpy(Rangnamen[4], "Haus Oldenburg");
  std::strcpy(QuestZustand.Klickflaeche, "(KAPITAINE,PKAPITAINE)");
  std::strcpy(Skriptvariablen[40].Name, "DATUMSZAHL");
  Skriptvariablen[40].Wert = 121;
  Flaschenpost = {3, 2, 6, {1, 2, 3}};
}
