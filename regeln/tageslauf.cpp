/*
 * Moves the world on by one day: NaechsterTag runs a fixed chain of steps that work directly on
 * the global tables of players, towns, warehouses and manufactories. The local helpers each settle
 * one matter, such as ship wear, sales, repairs or contracts. The date moves near the end, so the
 * steps before it still see the day that is ending. Weekly steps hang on the weekday counter,
 * monthly and yearly ones on the date.
 */
#include "regeln/tageslauf.h"

#include <algorithm>

#include "regeln/anzeige.h"
#include "regeln/buchhaltung.h"
#include "regeln/ereignisse.h"
#include "regeln/kredite.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "welt/welt.h"
#include "regeln/wirtschaft.h"
#include "welt/questzustand.h"
#include "welt/stadtflaechen.h"

namespace {

constexpr int LetzteFlaschenpost = 17;
constexpr int NachrichtSchiffVerkauft = 14;
constexpr int NachrichtLieferungGescheitert = 13;

// A standing held to its range, -1000 to 1000.
int32_t AnsehenImRahmen(int32_t wert) { return std::clamp(wert, -1000, 1000); }

// One roll for each human seat sets flags 5 and 6, so the two are set or clear together.
void Flaggen() {
  for (auto& flaggen : QuestZustand.Tagesflags) {
    std::fill(std::begin(flaggen), std::end(flaggen), 0);
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Zufall(100) >= 10) {
      QuestZustand.Tagesflags[p][5] = 1;
      QuestZustand.Tagesflags[p][6] = 1;
    }
  }
}

// A standing below -100 climbs by its own daily amount, which is cleared once the standing has
// passed -100: -130 with an amount of 20 goes to -110, then to -90.
void Erholung() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    for (int l = 0; l < AnzahlLaender; ++l) {
      if (s.Landespunkte[l] < -100) {
        s.Landespunkte[l] += s.LandErholung[l];
        if (s.Landespunkte[l] > -100) {
          s.LandErholung[l] = 0;
        }
      }
    }
    for (int t = 0; t < AnzahlStaedte; ++t) {
      if (Stadt[t].AnsehenStadt[p] < -100) {
        Stadt[t].AnsehenStadt[p] += s.StadtErholung[t];
        if (Stadt[t].AnsehenStadt[p] > -100) {
          s.StadtErholung[t] = 0;
        }
      }
    }
  }
}

void Seezaehler() {
  for (int p = 0; p <= 4; ++p) {
    SpielerSatz& s = Spieler[p];
    if (s.Zustand != 2) {
      continue;
    }
    ++s.Seetage;
    if (s.Fahrtzaehler >= 0) {
      ++s.Fahrtzaehler;
    }
    if (s.Mannschaftsfrist > 0) {
      --s.Mannschaftsfrist;
    }
  }
}

// Distance is added before the wear is worked out, so a ship that passes 800 today wears today.
// From 780 with a day's distance of 60 it reaches 840, loses 2 of SZ and 1 of RZ, and starts again
// at 0.
void Schiffsverschleiss() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    for (SchiffsDaten& schiff : s.Schiffe) {
      // Departs: a slot without a ship type sails no distance, as its speed would be read past the type table.
      if (schiff.Seemeilen < 800 && schiff.Flo == 1 && s.Reisetage > 0 && IstSchiffstyp(schiff.Typ)) {
        schiff.Seemeilen += Tagesstrecke(schiff.Typ);
      }
    }
    for (SchiffsDaten& schiff : s.Schiffe) {
      if (schiff.Seemeilen > 800) {
        schiff.SZ = std::max(schiff.SZ - 2, 0);
        schiff.RZ = std::max(schiff.RZ - 1, 0);
        schiff.Seemeilen = 0;
      }
    }
  }
}

// A sale with one day left drops to 0 and is paid in the same tick. KeinSchiff marks the emptied
// slot, so later ticks pass over it.
void Schiffsverkaeufe() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (SchiffsverkaufSatz& verkauf : Stadt[t].Schiffsverkauf) {
      if (verkauf.Typ == KeinSchiff) {
        continue;
      }
      if (verkauf.Tage > 0) {
        --verkauf.Tage;
      }
      if (verkauf.Tage > 0) {
        continue;
      }
      // Departs: a sale without a seller (a damaged save) pays nobody, as his record would be read past the table.
      if (IstSpieler(verkauf.Besitzer)) {
        SpielerSatz& s = Spieler[verkauf.Besitzer];
        s.Geld = Begrenzt(static_cast<int64_t>(s.Geld) + verkauf.Preis);
        MerkeNachricht(verkauf.Besitzer, s.Ziel, NachrichtSchiffVerkauft);
      }
      verkauf.Besitzer = Niemand;
      verkauf.Preis = 0;
      verkauf.Tage = 0;
      verkauf.Verw = 0;
      verkauf.Typ = KeinSchiff;
      verkauf.SZ = 0;
      verkauf.RZ = 0;
      verkauf.Tonnage = 0;
    }
  }
}

// Only a deadline of -1 admits a new auction; one that has come down to 0 still blocks it.
// NaechsterTag counts deadlines down before the weekly steps, so the first of the 50 days comes
// off on the next tick.
void Versteigerungsplanung() {
  for (int t = 0; t < AnzahlHaefen; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Versteigerungsfrist != -1 || Zufall(100) <= 50) {
      continue;
    }
    for (int n = ErstesLagerhaus(t); n < ErstesLagerhaus(t) + LagerhaeuserJeStadt[t]; ++n) {
      const LagerhausSatz& lager = Lagerhaus[n];
      if (lager.Sperre == 0 && lager.Besitzer == Niemand && lager.Nutzraum > 1000) {
        stadt.Versteigerungsfrist = 50;
      }
    }
  }
}

// What runs once a week, on the day the week turns.
void Wochenschritte() {
  ManufakturProduktion();
  Bevoelkerungswandel();
  ZahleWochenkosten();
  VerringereBekanntheit();
  Versteigerungsplanung();
}

void FreieManufakturen() {
  for (ManufakturSatz& m : Manufaktur) {
    if (m.AnzahlTage > 0) {
      --m.AnzahlTage;
    }
    // The roll comes before the owner test, so an owned manufactory whose days are out also calls
    // Zufall; another order would change the random numbers later steps get.
    if (m.AnzahlTage <= 0 && Zufall(100) < 10 && m.Besitzer == Niemand) {
      m.AnzahlTage = Zufall(5) + 10;
      WuerfleManufakturangebot(m);
    }
  }
}

void Lagerreparaturen() {
  for (LagerhausSatz& lager : Lagerhaus) {
    if (lager.Reparaturtage > 0) {
      --lager.Reparaturtage;
    }
    // Days at 0 may also mean that no repair was ordered, so Reparatur decides; it is cleared
    // below, or the gain would be added again each day.
    if (lager.Reparaturtage != 0 || lager.Reparatur <= 0 || !IstStadt(lager.Stadt)) {
      continue;
    }
    const bool spieler = IstMensch(lager.Besitzer) && Spieler[lager.Besitzer].Spielerart == 0;
    const int t = lager.Stadt;
    // In 64 bits, held to int32: a loaded save may hold any room and repair.
    SpielerSatz* s = spieler ? &Spieler[lager.Besitzer] : nullptr;
    // The old room leaves the owner's totals before the condition changes, and the new room enters
    // after. With capacity 2000, condition 60 and repair 20, 1200 goes out and 1600 comes in, a
    // gain of 400.
    if (s != nullptr) {
      s->GesLagerkapazitaet[t] = Begrenzt(int64_t{s->GesLagerkapazitaet[t]} - lager.Nutzraum);
      s->FreieGesLagerkapazitaet[t] = Begrenzt(int64_t{s->FreieGesLagerkapazitaet[t]} - lager.Nutzraum);
    }
    lager.Zustand = Begrenzt(int64_t{lager.Zustand} + lager.Reparatur);
    lager.Nutzraum = Begrenzt(static_cast<int64_t>(lager.Kapazitaet) * lager.Zustand / 100);
    lager.Reparatur = 0;
    if (s != nullptr) {
      s->GesLagerkapazitaet[t] = Begrenzt(int64_t{s->GesLagerkapazitaet[t]} + lager.Nutzraum);
      s->FreieGesLagerkapazitaet[t] = Begrenzt(int64_t{s->FreieGesLagerkapazitaet[t]} + lager.Nutzraum);
    }
    AktualisiereLagerkapazitaet();
  }
}

void Warenkredite() {
  for (StadtSatz& stadt : Stadt) {
    for (WarenkreditSatz& kredit : stadt.Warenkredit) {
      // A script may set the days to any value: at the bottom they stay.
      if (kredit.Aktiv == 1) {
        kredit.Kreditdauer = Begrenzt(int64_t{kredit.Kreditdauer} - 1);
      }
    }
  }
}

// A failed contract costs standing in three steps, each on the result of
// the one before.
int32_t Vertragsbruch(int32_t ansehen) {
  // 60 becomes 30 - 50 = -20, which the next step takes to -20 - 10 - 50 = -80; 200 ends at 50, as
  // no later step applies.
  if (ansehen > 0) {
    ansehen = ansehen / 2 - 50;
  }
  if (ansehen < 0) {
    ansehen = ansehen + ansehen / 2 - 50;
  }
  // Met by 0 itself, and by 100 or 101, which the first step brings to 0.
  if (ansehen == 0) {
    ansehen = -50;
  }
  return ansehen;
}

void Lieferung(int t, int p) {
  LieferauftragSatz& auftrag = Stadt[t].Lieferauftrag[p];
  const SpielDatumSatz& heute = SpielDatum;
  const bool dieserMonat = auftrag.Termin[2] == heute.Jahr && auftrag.Termin[1] == heute.Monat;
  // For a term on the 20th, delivery opens on the 6th and is settled from the 21st. The month must
  // match, so the window does not reach back into the month before.
  if (auftrag.Aktiv == 1 && dieserMonat && heute.Tag >= auftrag.Termin[0] - 14 && heute.Tag <= auftrag.Termin[0]) {
    auftrag.LieferungAktiv = 1;
  }
  if (auftrag.Aktiv != 1 || auftrag.LieferungAktiv != 1 || !dieserMonat || heute.Tag <= auftrag.Termin[0]) {
    return;
  }
  const int g = auftrag.Warenart;
  // Departs: a contract whose good lies outside the goods (a damaged save) is not settled, as its stock and weight would be read outside the tables.
  if (g < 0 || g >= AnzahlWaren) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  const int32_t vorrat = Einheiten(g, s.Lagerbestand[t][g]);
  const int32_t faellig = Einheiten(g, auftrag.Menge);
  // Cleared before the outcome is known, so the contract is settled once, kept or broken.
  auftrag.Aktiv = 0;
  auftrag.LieferungAktiv = 0;
  // Departs: delivered or forfeited goods give their room back at once, as the rule leaves the free room short by them until the next day's recount and the turn between is refused room the store has.
  if (vorrat >= faellig && s.GesLagerkapazitaet[t] > 0) {
    const int32_t kg = faellig * Ware[g].Gewicht;
    s.Lagerbestand[t][g] -= kg;
    s.FreieGesLagerkapazitaet[t] += kg;
    s.Geld = Begrenzt(s.Geld + static_cast<int64_t>(auftrag.Preis) * faellig);
    return;
  }
  // Too little stock is no part delivery: all of this good in the town's store is forfeited
  // without pay. Without storage there the stock is left, but the standing falls all the same.
  if (s.GesLagerkapazitaet[t] > 0) {
    s.FreieGesLagerkapazitaet[t] += s.Lagerbestand[t][g];
    s.Lagerbestand[t][g] = 0;
  }
  Stadt[t].AnsehenStadt[p] = Vertragsbruch(Stadt[t].AnsehenStadt[p]);
  MerkeNachricht(p, t, NachrichtLieferungGescheitert);
}

// Months run from 0 to 11, days from 1. The year's turn comes on top of the month's steps, so
// AltereLagerhaeuser is called twice on that day.
void Datum() {
  SpielDatumSatz& d = SpielDatum;
  ++d.Tag;
  if (d.Tag <= Monatslaenge[std::clamp<int>(d.Monat, 0, 11)]) {
    return;
  }
  d.Tag = 1;
  GleicheStadtansehenAn();
  AltereLagerhaeuser();
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Restmonate > 1) {
      --stadt.Restmonate;
    }
  }
  ++d.Monat;
  if (d.Monat <= 11) {
    return;
  }
  d.Monat = 0;
  ++d.Jahr;
  for (auto& flaggen : QuestZustand.Jahresflags) {
    std::fill(std::begin(flaggen), std::end(flaggen), 0);
  }
  for (auto& tabelle : Handelsstatistik) {
    for (auto& zeile : tabelle) {
      std::fill(std::begin(zeile), std::end(zeile), 0);
    }
  }
  AltereLagerhaeuser();
  VerzinseKredite();
}

}  // namespace

void NaechsterTag() {
  PruefeAufgabenfristen();
  BegrenzeAnsehen();
  LoescheLadungsreste();
  ZaehleBauplaetzeHerunter();
  ZaehleWerftdocksHerunter();
  KuerzeLagerbestaende();
  AktualisiereBeteiligungen();
  Stadtereignisse();
  ZahleManufakturloehne();
  Quartalsabrechnung();
  AktualisiereWeltzaehler();
  Flaggen();
  Erholung();
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Versteigerungsfrist > 0) {
      --stadt.Versteigerungsfrist;
    }
  }
  Seezaehler();
  Schiffsverschleiss();
  Schiffsverkaeufe();
  // Months count from 0, so this is 14 November.
  if (SpielDatum.Tag == 14 && SpielDatum.Monat == 10) {
    PlaneAufgaben();
  }
  RaeumeWerftdocksAuf();
  ++SpielDatum.Wochentag;
  ++SpielDatum.Datumszahl;
  if (SpielDatum.Wochentag > 6) {
    SpielDatum.Wochentag = 0;
    Wochenschritte();
  }
  HandelComputerhaendler();
  Warenversorgung();
  BerechneMarktpreise();
  FreieManufakturen();
  Lagerreparaturen();
  Warenkredite();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      Lieferung(t, p);
    }
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    Anzeige.UebernehmeSchiff(p);
  }
  Datum();
  // Departs: the standings are clamped again at the day's end, as the later steps push them past the range that holds after each tick.
  BegrenzeAnsehen();
}

// Between two clamps a rule may overshoot: a broken contract takes -900 to -900 - 450 - 50 =
// -1400, which ends here as -1000.
void BegrenzeAnsehen() {
  for (SpielerSatz& s : Spieler) {
    s.TarqPunkte = AnsehenImRahmen(s.TarqPunkte);
    s.Handel = AnsehenImRahmen(s.Handel);
    s.Reservepunkte = AnsehenImRahmen(s.Reservepunkte);
    s.PolPunkte = AnsehenImRahmen(s.PolPunkte);
    for (int l = 0; l < AnzahlLaender; ++l) {
      s.Landespunkte[l] = AnsehenImRahmen(s.Landespunkte[l]);
    }
  }
  for (StadtSatz& stadt : Stadt) {
    for (int p = 0; p < AnzahlSpieler; ++p) {
      stadt.AnsehenStadt[p] = AnsehenImRahmen(stadt.AnsehenStadt[p]);
    }
  }
}

void LoescheLadungsreste() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      if (Einheiten(g, Spieler[p].Ladung[g]) < 1) {
        Spieler[p].Ladung[g] = 0;
      }
    }
  }
}

void AktualisiereWeltzaehler() {
  FlaschenpostSatz& f = Flaschenpost;
  f.Stelle = Zufall(100) < 50 ? 6 : 2;
  // The number moves on as the deadline goes from 2 to 1, one tick before the bottle can lie
  // there. At 0 the deadline rests, and the bottle stays until a new one is set.
  if (f.Frist == 2 && f.Nummer < LetzteFlaschenpost) {
    ++f.Nummer;
  }
  if (f.Frist > 0) {
    --f.Frist;
  }
  const int8_t liegt = f.Frist <= 0 ? 1 : 0;
  Flaschenklickflaechen[0].Aktiv = liegt;
  Flaschenklickflaechen[1].Aktiv = liegt;
}
