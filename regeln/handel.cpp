#include "regeln/handel.h"

#include <algorithm>
#include <cstdint>

#include "regeln/anzeige.h"
#include "welt/rechnen.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regeln/matrosen.h"

namespace {

constexpr int MeldungKeinGeld = 3;      // Meldung004
constexpr int MeldungKeinPlatz = 5;     // Meldung006
constexpr int MeldungKeineWare = 6;     // Meldung007

void SummeLadung(const SpielerSatz& s, int64_t& kg, int64_t& liter) {
  kg = 0;
  liter = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    kg += s.Ladung[g];
    liter += Liter(g, s.Ladung[g]);
  }
}

// The whole passes of `EntferneUeberladung` that leave every good of the
// pass a unit and the cargo still too big, taken at once: a loaded save may
// hold any cargo, and billions of passes would stall the day.
void GanzeDurchgaenge(SpielerSatz& s, int64_t kg, int64_t liter) {
  int64_t einheiten = INT64_MAX, jeKg = 0, jeLiter = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Einheiten(g, s.Ladung[g]) >= 1) {
      einheiten = std::min<int64_t>(einheiten, Einheiten(g, s.Ladung[g]));
      jeKg += Ware[g].Gewicht;
      jeLiter += Ware[g].Volumen;
    }
  }
  if (jeKg <= 0) return;
  int64_t noetig = kg > s.Gkap ? (kg - s.Gkap + jeKg - 1) / jeKg : 0;
  if (liter > s.GRaum) noetig = jeLiter > 0 ? std::max(noetig, (liter - s.GRaum + jeLiter - 1) / jeLiter) : INT64_MAX;
  const int64_t durchgaenge = std::min(einheiten, noetig - 1);
  for (int g = 0; g < AnzahlWaren && durchgaenge > 0; ++g) {
    if (Einheiten(g, s.Ladung[g]) >= 1) s.Ladung[g] -= static_cast<int32_t>(durchgaenge * Ware[g].Gewicht);
  }
}

// Whole units of every good go overboard, one per good and pass, until the
// cargo fits.
void EntferneUeberladung(SpielerSatz& s) {
  int64_t kg = 0;
  int64_t liter = 0;
  SummeLadung(s, kg, liter);
  while (kg > s.Gkap || liter > s.GRaum) {
    GanzeDurchgaenge(s, kg, liter);
    bool entfernt = false;
    for (int g = 0; g < AnzahlWaren; ++g) {
      if (Einheiten(g, s.Ladung[g]) >= 1) {
        s.Ladung[g] -= Ware[g].Gewicht;
        entfernt = true;
      }
    }
    if (!entfernt) {
      // Departs: when no good holds a whole unit the remainders go too, as the cargo would stay too big and the loop never end.
      for (int g = 0; g < AnzahlWaren; ++g) {
        s.Ladung[g] = 0;
      }
      return;
    }
    SummeLadung(s, kg, liter);
  }
}

bool QuestDesSpielersAktiv(int p) {
  return QuestZustand.Questspieler == p && (QuestZustand.Status != 0 || QuestZustand.Fortsetzen != 0);
}

// The price of the whole units in kg of a good at a unit price.
int64_t Warenwert(int g, int32_t kg, int32_t preis) {
  return static_cast<int64_t>(Einheiten(g, kg)) * preis;
}

void ZaehleVerkauf(int p, int t, int g, int32_t kg) {
  if (IstMensch(p)) {
    int32_t& summe = Handelsstatistik[g <= 15 ? 0 : 1][p][t];
    summe = Begrenzt(static_cast<int64_t>(summe) + kg);
  }
}

void NachVerkaufEffekt(int p, int t, int g, int32_t kg) {
  if (g <= 15) {
    VerkaufEffekt(p, t, g);
  }
  ZaehleVerkauf(p, t, g, kg);
}

// The six lines of the standing effect; vorzeichen -1 reverses them for a sale.
void Handelseffekt(int p, int t, int g, int vorzeichen) {
  SpielerSatz& s = Spieler[p];
  StadtSatz& stadt = Stadt[t];
  const int klasse = Warenklasse[g];
  if (klasse == 1 || klasse == 2) {
    stadt.AnsehenStadt[p] += vorzeichen * (Zufall(2) + 2);
  }
  if (klasse == 3) {
    stadt.AnsehenStadt[p] -= vorzeichen * (Zufall(5) + 5);
    s.Handel += vorzeichen * (Zufall(2) + 5);
  }
  if (klasse == 1 || klasse == 2) {
    s.Handel += vorzeichen * (Zufall(3) + 3);
  }
  if (klasse == 3) {
    const int32_t aenderung = Zufall(3) + 5;
    s.Landespunkte[England] += (t == London ? -vorzeichen : vorzeichen) * aenderung;
  }
}

// Departs: a trade of no goods does nothing and reports none of the good, as it would change the standing and divide the average by 0 kg.
bool HandelMoeglich(int p, int t, int g, int32_t kg) {
  return IstSpieler(p) && IstStadt(t) && g >= 0 && g < AnzahlWaren && kg > 0;
}

// The checks of every trade: the purse after geld (a message when it would
// fall below zero), then the goods at hand in vorrat, to which kg is cut.
// Only the ship's trades report missing goods.
// Departs: goods at hand below 0 count as none, as trading from them would make goods or money from nothing.
int PruefeHandel(const SpielerSatz& s, int64_t geld, int32_t vorrat, bool meldeKeineWare, int32_t& kg) {
  if (s.Geld + geld < 0) {
    Anzeige.ZeigeMeldungNr(MeldungKeinGeld);
    return HandelKeinGeld;
  }
  if (vorrat <= 0) {
    if (meldeKeineWare) {
      Anzeige.ZeigeMeldungNr(MeldungKeineWare);
    }
    return HandelKeineWare;
  }
  if (vorrat < kg) {
    kg = vorrat;
  }
  return HandelOk;
}

// kg of g bought from the town: paid for, out of its stock, and the
// standing it brings.
// Departs: the price is that of the kg moved, not of the kg asked for, as goods cut by stock or room would be paid for without coming.
void Kauf(int p, int t, int g, int32_t kg) {
  StadtSatz& stadt = Stadt[t];
  Spieler[p].Geld = Begrenzt(Spieler[p].Geld - Warenwert(g, kg, stadt.Kaufpreis[g]));
  stadt.Bestand[g] -= kg;
  KaufEffekt(p, t, g);
}

// kg of g sold to the town: its standing and count, the money, the town's
// stock and the margins shown.
// Departs: the proceeds are those of the kg moved, not of the kg asked for, as goods the player lacks would bring money from nothing.
void Verkauf(int p, int t, int g, int32_t kg) {
  StadtSatz& stadt = Stadt[t];
  NachVerkaufEffekt(p, t, g, kg);
  Spieler[p].Geld = Begrenzt(Spieler[p].Geld + Warenwert(g, kg, stadt.Verkaufspreis[g]));
  stadt.Bestand[g] += kg;
  BerechneGewinnspannen();
}

// The ship's free and quest weight and room after kg of g came aboard
// (richtung 1) or went ashore (-1).
void Umladen(SpielerSatz& s, int g, int32_t kg, int richtung) {
  s.FKap -= richtung * kg;
  s.Qkap -= richtung * kg;
  const int32_t liter = Begrenzt(Liter(g, kg));
  s.FRaum -= richtung * liter;
  s.QRaum -= richtung * liter;
}

}  // namespace

void BerechneLadung(int p) {
  if (!IstSpieler(p)) {
    return;
  }
  VerteileMatrosen(p);
  SpielerSatz& s = Spieler[p];
  int64_t mannschaft = 0;
  int64_t ausruestungKg = 0;
  int64_t ausruestungLiter = 0;
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (!Nutzbar(schiff)) {
      continue;
    }
    mannschaft += schiff.Matrosen;
    for (int i = 0; i < 6; ++i) {
      const int g = Ausruestungsware[i];
      ausruestungKg += static_cast<int64_t>(schiff.Ausruestung[i]) * Ware[g].Gewicht;
      ausruestungLiter += static_cast<int64_t>(schiff.Ausruestung[i]) * Ware[g].Volumen;
    }
  }
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (schiff.Typ == KeinSchiff) {
      schiff.Matrosen = 0;
      schiff.Flo = 0;
      schiff.Fla = 0;
      for (int i = 0; i < 6; ++i) {
        schiff.Ausruestung[i] = 0;
      }
    }
  }
  EntferneUeberladung(s);
  if (!QuestDesSpielersAktiv(p)) {
    int64_t kg = 0;
    int64_t liter = 0;
    SummeLadung(s, kg, liter);
    s.FKap = Begrenzt(s.Gkap - kg - 200 * mannschaft - ausruestungKg);
    s.FRaum = Begrenzt(s.GRaum - liter - 500 * mannschaft - ausruestungLiter);
    s.Qkap = s.FKap;
    s.QRaum = s.FRaum;
  }
  if (QuestZustand.Status == 0 && QuestZustand.Fortsetzen == 1 && QuestZustand.Questspieler == p) {
    const int64_t dW = static_cast<int64_t>(s.FKap) - s.Qkap;
    const int64_t dV = static_cast<int64_t>(s.FRaum) - s.QRaum;
    if ((dW > 0 && dV > 0) || (dW < 0 && dV < 0)) {
      s.FKap = s.Qkap;
      s.FRaum = s.QRaum;
    }
    s.Qkap = s.FKap;
    s.QRaum = s.FRaum;
  }
  if (s.Kapitaene < 0) {
    s.Kapitaene = 0;
  }
}

int LangsamstesSchiff(int p) {
  int typ = KeinSchiff;
  int32_t langsamste = 1000;
  if (!IstSpieler(p)) {
    return typ;
  }
  for (const SchiffsDaten& schiff : Spieler[p].Schiffe) {
    if (schiff.Flo == 1 && IstSchiffstyp(schiff.Typ) && Schiffstyp[schiff.Typ].Geschwindigkeit < langsamste) {
      langsamste = Schiffstyp[schiff.Typ].Geschwindigkeit;
      typ = schiff.Typ;
    }
  }
  return typ;
}

// Departs: a voyage from or to no town takes the open sea's 2 days, as the distances have no row for it; a fleet without a sailing ship (type 8) sails at type 0's speed, a choice the rule leaves open.
void Reisedauer(int von, int nach, int typ, int32_t& tage) {
  if (nach == OffeneSee || !IstStadt(von) || !IstStadt(nach)) {
    tage = 2;
    return;
  }
  tage = Seedistanz[von][nach] / Tagesstrecke(IstSchiffstyp(typ) ? typ : 0);
  if (tage <= 2) {
    tage = 2;
  }
  if (von == nach) {
    tage = 0;
  }
}

int SucheFreieManufaktur(int t, int p) {
  FreieManufaktur = -1;
  for (const ManufakturSatz& m : Manufaktur) {
    if (m.Stadt == t && m.Besitzer == p) {
      return 0;
    }
  }
  for (int i = 0; i < AnzahlManufakturen; ++i) {
    if (Manufaktur[i].Stadt == t && Manufaktur[i].Besitzer == Niemand) {
      FreieManufaktur = i;
      return 1;
    }
  }
  return 0;
}

int KaufeWareSchiff(int p, int t, int8_t, int32_t kg, int g) {
  if (!HandelMoeglich(p, t, g, kg)) {
    return HandelKeineWare;
  }
  SpielerSatz& s = Spieler[p];
  StadtSatz& stadt = Stadt[t];
  const int status = PruefeHandel(s, -Warenwert(g, kg, stadt.Kaufpreis[g]), stadt.Bestand[g], true, kg);
  if (status != HandelOk) {
    return status;
  }
  if (s.FKap > 0) {
    if (kg > s.FKap) {
      kg = s.FKap;
    }
    if (IstMensch(p)) {
      float& mittel = Einkaufspreise[p][g];
      mittel = static_cast<float>((static_cast<double>(s.Ladung[g]) * mittel +
                                   static_cast<double>(kg) * stadt.Kaufpreis[g]) /
                                  (static_cast<double>(s.Ladung[g]) + kg));
    }
    s.Ladung[g] += kg;
    Umladen(s, g, kg, 1);
    Kauf(p, t, g, kg);
  }
  if (s.FKap <= 0) {
    Anzeige.ZeigeMeldungNr(MeldungKeinPlatz);
  }
  return HandelOk;
}

int KaufeWareLager(int p, int t, int8_t, int32_t kg, int g) {
  if (!HandelMoeglich(p, t, g, kg)) {
    return HandelKeineWare;
  }
  SpielerSatz& s = Spieler[p];
  StadtSatz& stadt = Stadt[t];
  const int status = PruefeHandel(s, -Warenwert(g, kg, stadt.Kaufpreis[g]), stadt.Bestand[g], false, kg);
  if (status != HandelOk) {
    return status;
  }
  if (s.FreieGesLagerkapazitaet[t] > 0) {
    if (kg > s.FreieGesLagerkapazitaet[t]) {
      kg = s.FreieGesLagerkapazitaet[t];
    }
    s.Lagerbestand[t][g] += kg;
    s.FreieGesLagerkapazitaet[t] -= kg;
    Kauf(p, t, g, kg);
  }
  return HandelOk;
}

int VerkaufeWareSchiff(int p, int t, int8_t, int32_t kg, int g) {
  if (!HandelMoeglich(p, t, g, kg)) {
    return HandelKeineWare;
  }
  SpielerSatz& s = Spieler[p];
  StadtSatz& stadt = Stadt[t];
  const int status = PruefeHandel(s, Warenwert(g, kg, stadt.Verkaufspreis[g]), s.Ladung[g], true, kg);
  if (status != HandelOk) {
    return status;
  }
  s.Ladung[g] -= kg;
  Umladen(s, g, kg, -1);
  Verkauf(p, t, g, kg);
  return HandelOk;
}

int VerkaufeWareLager(int p, int t, int8_t, int32_t kg, int g) {
  if (!HandelMoeglich(p, t, g, kg)) {
    return HandelKeineWare;
  }
  SpielerSatz& s = Spieler[p];
  StadtSatz& stadt = Stadt[t];
  const int status = PruefeHandel(s, Warenwert(g, kg, stadt.Verkaufspreis[g]), s.Lagerbestand[t][g], false, kg);
  if (status != HandelOk) {
    return status;
  }
  s.Lagerbestand[t][g] -= kg;
  s.FreieGesLagerkapazitaet[t] += kg;
  Verkauf(p, t, g, kg);
  return HandelOk;
}

void KaufEffekt(int p, int t, int g) { Handelseffekt(p, t, g, 1); }

void VerkaufEffekt(int p, int t, int g) { Handelseffekt(p, t, g, -1); }

void BerechneGewinnspannen() {
  const int p = AktuellerSpieler;
  const int t = AktuelleStadt;
  if (!IstMensch(p) || !IstStadt(t)) {
    return;
  }
  for (int g = 0; g < AnzahlWaren; ++g) {
    const double einkauf = Einkaufspreise[p][g];
    if (einkauf <= 0) {
      Gewinnspannen[g] = 0;
      continue;
    }
    const double ladung = Spieler[p].Ladung[g];
    const double gewicht = Ware[g].Gewicht;
    const double spanne = Stadt[t].Verkaufspreis[g] * ladung / gewicht - einkauf * ladung / gewicht;
    Gewinnspannen[g] = Begrenzt(static_cast<int64_t>(spanne));
  }
}

int32_t SummeAusruestung(int p, int art) {
  if (!IstSpieler(p) || (art != Ausruestungsware[0] && art != Ausruestungsware[1])) {
    return 0;
  }
  const int i = art == Ausruestungsware[0] ? 0 : 1;
  int64_t summe = 0;
  for (const SchiffsDaten& schiff : Spieler[p].Schiffe) {
    summe += schiff.Ausruestung[i];
  }
  return Begrenzt(summe);
}

void Ladungsverlust(int p, int, int32_t& verloren) {
  verloren = 0;
  if (!IstSpieler(p) || Zufall(100) >= 30) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (s.Ladung[g] <= 0) {
      continue;
    }
    const double c = s.Ladung[g];
    verloren = static_cast<int32_t>(c - c * 0.9 + verloren);
    s.Ladung[g] = static_cast<int32_t>(c * 0.9);
  }
  s.FKap = Begrenzt(int64_t{s.FKap} + verloren);
}
