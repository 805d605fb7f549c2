/*
 * Runs the game world day by day without screens and collects every broken rule as a dated line of
 * text. StarteWeltlauf clears and seeds the world; Welttag then moves the calendar, counts down
 * voyages, holds court, plays the human seats and checks the tables. The turns act on the same
 * global tables as the game rules and compare purse and stock before and after each trade. The
 * checks only append to the caller's list, so it is up to the caller to stop. Weltpruefsumme
 * condenses the resulting state into one number for comparing runs.
 */
#include "tools/weltlauf/weltlauf.h"

#include <algorithm>
#include <cstring>

#include "regeln/aufstieg.h"
#include "regeln/buchhaltung.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "regeln/lager.h"
#include "regeln/neuesspiel.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "regeln/tageslauf.h"
#include "regeln/titel.h"
#include "welt/welt.h"
#include "regeln/wirtschaft.h"
#include "host/host.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"

namespace {

// Monat counts from zero, so a stored 10 is printed as 11.
std::string Datum() {
  return std::to_string(SpielDatum.Tag) + "." + std::to_string(SpielDatum.Monat + 1) + "." +
         std::to_string(SpielDatum.Jahr) + ": ";
}

// Stamps the date at the moment of the call, so a break found after the daily tick carries the new
// day.
void Melde(Verstoesse& v, const std::string& text) { v.push_back(Datum() + text); }

// ------------------------------------------------------------ the day loop

// The counters the day loop counts down for every record.
void ZaehleReisenHerunter() {
  for (int r = 0; r < AnzahlSpieler; ++r) {
    SpielerSatz& s = Spieler[r];
    if (s.Reisetage > 0) {
      --s.Reisetage;
    }
    // Only the waiting time of the town in Ort runs down; IstStadt guards the index, as Ort need
    // not be a town.
    if (IstStadt(s.Ort) && s.Reedezeit[s.Ort] > 0) {
      --s.Reedezeit[s.Ort];
    }
    if (IstMensch(r) && IstStadt(s.Ort) && s.Kerker[s.Ort] > 0) {
      --s.Kerker[s.Ort];
    }
  }
}

// The queen's court on 15 November: every human at court who is due a title
// accepts it; one no longer worthy loses his.
void Hoftag() {
  // Monat 10 is November, because months count from zero.
  if (SpielDatum.Tag != 15 || SpielDatum.Monat != 10) {
    return;
  }
  AktualisiereRangfolge();
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (!AmHof(p)) {
      continue;
    }
    // Starts afresh for each seat, so one human's result cannot carry over to the next.
    int8_t ziel = KeinAufstieg;
    PruefeAufstieg(p, ziel);
    if (TitelVergebbar(p, ziel)) {
      VerleiheTitel(p, ziel);
    } else if (TitelEntzogen(p, ziel)) {
      EntzieheTitel(p);
    }
  }
}

// ------------------------------------------------------ the humans' turns

// A purchase or sale moves money for the goods that moved, and the goods
// go from one side to the other.
void Kaufe(int p, int t, int g, int32_t kg, Verstoesse& v) {
  // The old values are copied before the call, because KaufeWareSchiff changes the tables behind s
  // and Stadt. The checks use the weight that really moved, not the weight asked for, so a
  // purchase cut short or refused passes if money and stock agree. Two units at a price of 30 must
  // cost exactly 60.
  SpielerSatz& s = Spieler[p];
  const int64_t geld = s.Geld;
  const int32_t ladung = s.Ladung[g];
  const int32_t bestand = Stadt[t].Bestand[g];
  const int64_t preis = Stadt[t].Kaufpreis[g];
  KaufeWareSchiff(p, t, 0, kg, g);
  const int32_t bewegt = s.Ladung[g] - ladung;
  if (Stadt[t].Bestand[g] != bestand - bewegt) {
    Melde(v, "purchase lost or made goods");
  }
  if (geld - s.Geld != Einheiten(g, bewegt) * preis) {
    Melde(v, "purchase paid " + std::to_string(geld - s.Geld) + " for " + std::to_string(bewegt) + " kg");
  }
}

void Verkaufe(int p, int t, int g, Verstoesse& v) {
  SpielerSatz& s = Spieler[p];
  const int64_t geld = s.Geld;
  const int32_t ladung = s.Ladung[g];
  const int32_t bestand = Stadt[t].Bestand[g];
  const int64_t preis = Stadt[t].Verkaufspreis[g];
  // Asks for one unit's weight more than is aboard, so the rule has to cope with a request beyond
  // the cargo. With 200 kg aboard and a unit of 100 kg the request is 300; if 200 kg are sold, the
  // town must gain 200.
  VerkaufeWareSchiff(p, t, 0, ladung + Ware[g].Gewicht, g);
  const int32_t bewegt = ladung - s.Ladung[g];
  if (Stadt[t].Bestand[g] != bestand + bewegt) {
    Melde(v, "sale lost or made goods");
  }
  if (s.Geld - geld != Einheiten(g, bewegt) * preis) {
    Melde(v, "sale paid " + std::to_string(s.Geld - geld) + " for " + std::to_string(bewegt) + " kg");
  }
}

void Lagergeschaefte(int p, int t, Verstoesse& v) {
  SpielerSatz& s = Spieler[p];
  if (s.GesLagerkapazitaet[t] <= 0) {
    return;
  }
  const int g = Zufall(14);
  const int64_t geld = s.Geld;
  const int32_t vorrat = s.Lagerbestand[t][g];
  // At most one store deal is made per turn: a good in stock is sold off whole, and only a good
  // with no stock is considered for buying.
  if (vorrat > 0) {
    const int64_t preis = Stadt[t].Verkaufspreis[g];
    VerkaufeWareLager(p, t, 0, vorrat, g);
    if (s.Geld - geld != Einheiten(g, vorrat - s.Lagerbestand[t][g]) * preis) {
      Melde(v, "store sale paid wrongly");
    }
    return;
  }
  const int64_t preis = Stadt[t].Kaufpreis[g];
  const int32_t kg = Ware[g].Gewicht * (5 + Zufall(20));
  // Keeps a purchase below a quarter of the purse: with 8000 in hand, a cost of 1999 passes and
  // 2000 does not.
  if (preis * Einheiten(g, kg) < s.Geld / 4) {
    KaufeWareLager(p, t, 0, kg, g);
    // The store held none of this good before, so its whole stock now is what was bought.
    if (geld - s.Geld != Einheiten(g, s.Lagerbestand[t][g]) * preis) {
      Melde(v, "store purchase paid wrongly");
    }
  }
}

void Werftgeschaefte(int p, int t) {
  SpielerSatz& s = Spieler[p];
  for (int d = 0; d < DocksJeStadt; ++d) {
    const WerftdockSatz& dock = Werftdock[t][d];
    // A ship is fetched only when both the sail and the hull days have run out.
    if (dock.Besitzer == p && dock.Belegung != KeinSchiff && dock.SegelTage <= 0 && dock.RumpfTage <= 0) {
      HoleSchiffAusDock(p, t, d);
    }
  }
  int platz = 0;
  // HatBauauftrag must stay on the left: it supplies platz, which then indexes the building site.
  if (HatBauauftrag(p, t, platz) && Schiffsbauplatz[t][platz].Bauzeit == 0) {
    UebernehmeNeubau(p, t, platz);
  }
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& schiff = s.Schiffe[k];
    if (!Nutzbar(schiff)) {
      continue;
    }
    // Picks the worse of the two conditions, with a tie going to RZ. SZ 40 and RZ 55 give art 0
    // and zustand 40, and the repair goes ahead only if MaxReparatur offers the full 60 up to 100.
    const int art = schiff.SZ < schiff.RZ ? 0 : 1;
    const int32_t zustand = art == 0 ? schiff.SZ : schiff.RZ;
    if (zustand < 60 && MaxReparatur(t, p, k, art) == 100 - zustand) {
      RepariereSchiff(t, p, zustand, k, art);
    }
  }
  const int typ = Zufall(6);
  // Orders a ship only if the purse exceeds four times its price, so at a price of 5000 more than
  // 20000 is needed. The cast widens the price before multiplying, which keeps the product from
  // overflowing 32 bits.
  if (s.Geld > 4 * static_cast<int64_t>(SchiffsbauPreis(t, typ)) && PruefeBaubedingungen(t, p, typ) == 1) {
    ErteileBauauftrag(p, t, typ);
  }
}

void Vertraege(int p, int t) {
  ErzeugeKreditangebot(p, t);
  LieferauftragSatz& auftrag = Stadt[t].Lieferauftrag[p];
  // A running contract is left alone; otherwise a new one is drawn up and, on a draw below 20,
  // taken on at once.
  if (auftrag.Aktiv == 0) {
    ErzeugeLieferauftrag(p, t);
    if (Zufall(100) < 20) {
      auftrag.Aktiv = 1;
    }
  }
}

void Segle(int p, int t) {
  SpielerSatz& s = Spieler[p];
  int ziel = Zufall(11);
  // A voyage must lead elsewhere: if town 3 draws 3, it sails for 4, and the modulus wraps the
  // last port to 0.
  if (ziel == t) {
    ziel = (ziel + 1) % AnzahlHaefen;
  }
  // Ort keeps the port of departure during the voyage; Zug sets it to the destination on arrival.
  s.Ort = static_cast<int8_t>(t);
  s.Ziel = static_cast<int8_t>(ziel);
  int32_t tage = 0;
  Reisedauer(t, ziel, LangsamstesSchiff(p), tage);
  s.Reisetage = tage;
}

// Tells Zug whether a player without active ships still has one worth waiting for.
bool HatSchiffImDock(int p) {
  for (const SchiffsDaten& schiff : Spieler[p].Schiffe) {
    if (schiff.Typ != KeinSchiff && schiff.Verw == 3) {
      return true;
    }
  }
  return false;
}

void Zug(int p, Verstoesse& v) {
  SpielerSatz& s = Spieler[p];
  // The destination becomes the present town. It indexes the town tables below, so the caller must
  // have checked that Ziel is a town.
  const int t = s.Ziel;
  s.Ort = static_cast<int8_t>(t);
  s.Fahrtzaehler = -1;
  AktuellerSpieler = static_cast<int8_t>(p);
  AktuelleStadt = static_cast<int8_t>(t);
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (Nutzbar(schiff)) {
      schiff.Liegeort = static_cast<int8_t>(t);
    }
  }
  BerechneLadung(p);
  Vertraege(p, t);
  Werftgeschaefte(p, t);
  // Run again, because the yard business may have changed which ships are usable. Selling then
  // comes before buying, so the proceeds and the emptied hold can serve the purchase.
  BerechneLadung(p);
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Einheiten(g, s.Ladung[g]) >= 1) {
      Verkaufe(p, t, g, v);
    }
  }
  Lagergeschaefte(p, t, v);
  const int g = Zufall(100) < 50 && BilligsteWare(t) >= 0 ? BilligsteWare(t) : Zufall(29);
  const int64_t preis = Stadt[t].Kaufpreis[g];
  if (preis > 0 && s.FKap > 0) {
    // Spends at most half the purse and fills at most the free hold, in whole units. With 10000 in
    // hand, a price of 30, 4000 kg free and 100 kg a unit, the limits are 166 and 40, so 4000 kg
    // are bought. The test on preis above guards the division.
    const int64_t einheiten = std::min<int64_t>(s.Geld / 2 / preis, s.FKap / Ware[g].Gewicht);
    if (einheiten > 0) {
      Kaufe(p, t, g, Begrenzt(einheiten * Ware[g].Gewicht), v);
    }
  }
  if (s.AktiveSchiffe > 0) {
    Segle(p, t);
  } else if (HatSchiffImDock(p)) {
    // Ziel stays as it is, so the counter reaches zero the next day and the turn is tried again in
    // the same town.
    s.Reisetage = 1;
  } else {
    SetzeSpielerZurueck(p);
  }
}

void Zuege(Verstoesse& v) {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    if (s.Spielerart != 0) {
      continue;
    }
    // A voyage set to 3 reads 2, 1 and 0 on the following days: ships may sink on the first, not
    // on the second, and the turn falls due on the third.
    if (s.Reisetage > 1) {
      SinkeMaroedeSchiffe(p);
    }
    // IstStadt has to precede the two lookups that use Ziel as an index.
    if (s.Reisetage <= 0 && IstStadt(s.Ziel) && s.Reedezeit[s.Ziel] <= 0 && s.Kerker[s.Ziel] <= 0) {
      Zug(p, v);
    }
  }
}

// ---------------------------------------------------------------- checks

void PruefeWare(Verstoesse& v, int32_t kg, const char* was, int a, int b) {
  // Zero is allowed. The numbers a and b serve only as a label, as in "market stock 3/7 is -20".
  if (kg < 0) {
    Melde(v, std::string(was) + " " + std::to_string(a) + "/" + std::to_string(b) + " is " + std::to_string(kg));
  }
}

void PruefeFlotte(Verstoesse& v, int r) {
  const SpielerSatz& s = Spieler[r];
  // Recounts the usable ships and compares the stored totals with the result; Gkap and GRaum must
  // both equal the usable tonnage.
  const NutzbareSchiffe n = ZaehleNutzbare(s);
  if (s.Gkap != n.tonnage || s.GRaum != n.tonnage || s.AktiveSchiffe != n.anzahl) {
    Melde(v, "fleet of " + std::to_string(r) + ": Gkap " + std::to_string(s.Gkap) + " for " + std::to_string(n.tonnage) +
                 ", " + std::to_string(s.AktiveSchiffe) + " ships for " + std::to_string(n.anzahl));
  }
}

void PruefeLager(Verstoesse& v, int p, int t) {
  const SpielerSatz& s = Spieler[p];
  int64_t kg = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    kg += s.Lagerbestand[t][g];
  }
  // Free space must be capacity less the stock of all goods: 10000 with 2500 and 1500 stored
  // leaves 6000. The sum is 64 bits wide, so many large stocks cannot overflow it.
  if (s.FreieGesLagerkapazitaet[t] != s.GesLagerkapazitaet[t] - kg) {
    Melde(v, "store of " + std::to_string(p) + " in " + std::to_string(t) + ": free " +
                 std::to_string(s.FreieGesLagerkapazitaet[t]) + " of " + std::to_string(s.GesLagerkapazitaet[t]) +
                 " with " + std::to_string(kg) + " kg");
  }
}

void Pruefe(Verstoesse& v, int32_t wert, const std::string& was) {
  // Both limits are allowed: 1000 passes, 1001 is reported.
  if (wert < -1000 || wert > 1000) {
    Melde(v, was + " is " + std::to_string(wert));
  }
}

// Hashes the raw memory of the object, so padding and byte order count as well. Pass the table
// itself; a pointer would hash the address instead of the contents.
template <typename T>
void Mische(uint64_t& h, const T& tabelle) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&tabelle);
  for (size_t i = 0; i < sizeof tabelle; ++i) {
    h = (h ^ bytes[i]) * 1099511628211ull;
  }
}

}  // namespace

// Zeroing whole tables also clears the padding bytes that Weltpruefsumme reads. The sizeof
// expressions need the real arrays, not pointers to them.
void LeereWelttabellen() {
  std::memset(Spieler, 0, sizeof Spieler);
  std::memset(Stadt, 0, sizeof Stadt);
  std::memset(Lagerhaus, 0, sizeof Lagerhaus);
  std::memset(Manufaktur, 0, sizeof Manufaktur);
  std::memset(Schiffsbauplatz, 0, sizeof Schiffsbauplatz);
  std::memset(Werftdock, 0, sizeof Werftdock);
  std::memset(Beteiligung, 0, sizeof Beteiligung);
  std::memset(Beteiligungsguthaben, 0, sizeof Beteiligungsguthaben);
  std::memset(Aufgabenplan, 0, sizeof Aufgabenplan);
  std::memset(Aufgabenart, 0, sizeof Aufgabenart);
  std::memset(&QuestZustand, 0, sizeof QuestZustand);
  std::memset(Questtabelle, 0, sizeof Questtabelle);
  std::memset(&Flaschenpost, 0, sizeof Flaschenpost);
  std::memset(Titelstand, 0, sizeof Titelstand);
  std::memset(Rangfolge, 0, sizeof Rangfolge);
  std::memset(NeueRangfolge, 0, sizeof NeueRangfolge);
  std::memset(Rangnamen, 0, sizeof Rangnamen);
  std::memset(Handelsstatistik, 0, sizeof Handelsstatistik);
  std::memset(Einkaufspreise, 0, sizeof Einkaufspreise);
  std::memset(Gewinnspannen, 0, sizeof Gewinnspannen);
  std::memset(Warenjahr, 0, sizeof Warenjahr);
  std::memset(Aufstiegswerte, 0, sizeof Aufstiegswerte);
  // Only these three parts of Einstellungen are cleared; its other settings survive from run to
  // run.
  std::memset(Einstellungen.Startkapital, 0, sizeof Einstellungen.Startkapital);
  std::memset(Einstellungen.Startschiff, 0, sizeof Einstellungen.Startschiff);
  std::memset(&Einstellungen.Spielziel, 0, sizeof Einstellungen.Spielziel);
  // Starts at -1, which a zero fill would not give.
  FreieManufaktur = -1;
}

void StarteWeltlauf(int menschen, unsigned saat) {
  LeereWelttabellen();
  // Seeded ahead of the setup calls, so that draws made during setup repeat with the same seed
  // too.
  host::srand(saat);
  InitSpieldaten();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    InitStadt(t);
  }
  LiesWarenjahr();
  LoescheNachrichten();
  LiesAufstiegswerte("aufab.txt");
  RichteNeuesSpielEin(menschen, true);
  InitTitel();
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    // Zuege plays only seats whose Spielerart is 0, so a seat left at 2 would never take a turn.
    if (Spieler[p].Spielerart == 2) {
      Spieler[p].Spielerart = 0;
    }
  }
}

void Welttag(Verstoesse& v) {
  // A human before his first turn stops the calendar, and the tick's hold
  // on the standings with it.
  if (PruefeSpielerZustand() == 0) {
    NaechsterTag();
    PruefeAnsehen(v);
  }
  // Counting down before the turns lets a human whose voyage ends today act today; the court sits
  // in between, on the new date.
  ZaehleReisenHerunter();
  Hoftag();
  Zuege(v);
  PruefeWelt(v);
}

void SegleInsJahresende(Verstoesse& v) {
  // Tests before playing, so a world already at 28 December plays no day. Breaks are collected but
  // do not end the loop; it relies on the calendar moving.
  while (SpielDatum.Monat != 11 || SpielDatum.Tag != 28) {
    Welttag(v);
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    s.Ort = s.Ziel;
    s.Ziel = static_cast<int8_t>((s.Ort + 6) % AnzahlHaefen);
    // From 28 December, seat 0 is due on the 31st, while the other seats are still at sea when the
    // year turns.
    s.Reisetage = p == 0 ? 3 : 9;
  }
  Spieler[1].Zustand = 2;
  Spieler[1].Fahrtzaehler = 0;
  Spieler[1].Mannschaftsfrist = 25;
  // Zug leaves these two at whoever played last; they now name seat 0 and the port it has just
  // left.
  AktuellerSpieler = 0;
  AktuelleStadt = Spieler[0].Ort;
}

void SpieleSeetage(int tage, Verstoesse& v) {
  // The turn a loaded game begins with ends as every turn: a human seat
  // before its first turn is in the game, and the calendar runs.
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Spieler[p].Spielerart == 2) Spieler[p].Spielerart = 0;
  }
  // The invariants the random player asks; not the run's account of its
  // own trades, which a purse loaded at the end of its range saturates.
  for (int tag = 0; tag < tage && v.empty(); ++tag) {
    // Receives all that Welttag reports, including its trade and standing checks, and is dropped
    // each day. The separate PruefeWelt call puts the table checks into v, and the loop ends after
    // the first day that adds one.
    Verstoesse zuege;
    Welttag(zuege);
    PruefeWelt(v);
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    BerechneGesamtvermoegen(p);
  }
  for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
    Lagerhauspreis(n);
  }
}

void PruefeWelt(Verstoesse& v) {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      PruefeWare(v, Stadt[t].Bestand[g], "market stock", t, g);
      if (Stadt[t].Kaufpreis[g] < 1 || Stadt[t].Verkaufspreis[g] < 1) {
        Melde(v, "price below 1 in " + std::to_string(t));
      }
    }
  }
  for (int r = 0; r < AnzahlSpieler; ++r) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      PruefeWare(v, Spieler[r].Ladung[g], "cargo", r, g);
      for (int t = 0; t < AnzahlStaedte; ++t) {
        // The label names the record and the town, not the good.
        PruefeWare(v, Spieler[r].Lagerbestand[t][g], "store", r, t);
      }
    }
    PruefeFlotte(v, r);
  }
  // Store totals are checked for the human seats only, whereas stock below zero is checked above
  // for every record.
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    for (int t = 0; t < AnzahlStaedte; ++t) {
      PruefeLager(v, p, t);
    }
  }
  for (const LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer != Niemand && !IstSpieler(lager.Besitzer)) {
      Melde(v, "warehouse owned by " + std::to_string(lager.Besitzer));
    }
  }
  const SpielDatumSatz& d = SpielDatum;
  // The tests on Monat must come before Monatslaenge is indexed: a Monat of 12 ends the condition
  // before the lookup.
  if (d.Monat < 0 || d.Monat > 11 || d.Tag < 1 || d.Tag > Monatslaenge[d.Monat] || d.Wochentag < 0 ||
      d.Wochentag > 6) {
    Melde(v, "date out of range");
  }
}

void PruefeAnsehen(Verstoesse& v) {
  for (int r = 0; r < AnzahlSpieler; ++r) {
    const SpielerSatz& s = Spieler[r];
    const std::string wer = "standing of " + std::to_string(r) + " ";
    Pruefe(v, s.TarqPunkte, wer + "with the queen");
    Pruefe(v, s.Handel, wer + "in trade");
    Pruefe(v, s.Reservepunkte, wer + "in reserve");
    Pruefe(v, s.PolPunkte, wer + "in politics");
    for (int l = 0; l < AnzahlLaender; ++l) {
      Pruefe(v, s.Landespunkte[l], wer + "with land " + std::to_string(l));
    }
    for (int t = 0; t < AnzahlStaedte; ++t) {
      // Standing in a town is kept in the town's record, indexed by player, unlike the values
      // above.
      Pruefe(v, Stadt[t].AnsehenStadt[r], wer + "in town " + std::to_string(t));
    }
  }
}

uint64_t Weltpruefsumme() {
  // The FNV-1a starting value. Each call continues from the last hash, so adding, removing or
  // reordering calls changes the sum even for an unchanged world.
  uint64_t h = 14695981039346656037ull;
  Mische(h, Spieler);
  Mische(h, Stadt);
  Mische(h, Lagerhaus);
  Mische(h, Manufaktur);
  Mische(h, Schiffsbauplatz);
  Mische(h, Werftdock);
  Mische(h, Beteiligung);
  Mische(h, Beteiligungsguthaben);
  // The date goes in field by field, so only these five values count.
  Mische(h, SpielDatum.Jahr);
  Mische(h, SpielDatum.Wochentag);
  Mische(h, SpielDatum.Monat);
  Mische(h, SpielDatum.Tag);
  Mische(h, SpielDatum.Datumszahl);
  Mische(h, Aufgabenplan);
  Mische(h, Titelstand);
  Mische(h, Rangfolge);
  Mische(h, Flaschenpost);
  Mische(h, QuestZustand);
  Mische(h, Handelsstatistik);
  Mische(h, Einkaufspreise);
  return h;
}
