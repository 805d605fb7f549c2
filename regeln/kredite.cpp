#include "regeln/kredite.h"

#include <algorithm>

#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

// Days from a fixed origin; dates differ by the difference of these.
int64_t Tageszahl(int32_t tag, int32_t monat, int32_t jahr) {
  int64_t tage = static_cast<int64_t>(jahr) * 365 + tag;
  for (int m = 0; m < monat && m < 12; ++m) {
    tage += Monatslaenge[m];
  }
  return tage;
}

// The goods a town's delivery contract is drawn from: a draw Zufall(n)
// picks the position; towns without n have one good.
struct Lieferliste {
  int n;
  int waren[6];
};
constexpr Lieferliste Lieferwaren[AnzahlStaedte] = {
    {0, {14}},          {0, {14}},          {2, {0, 8, 14}},        {3, {0, 2, 9, 14}},
    {2, {9, 13, 14}},   {2, {0, 13, 14}},   {3, {8, 9, 13, 14}},    {3, {8, 9, 13, 14}},
    {3, {0, 9, 13, 14}}, {3, {1, 4, 9, 10}}, {4, {0, 1, 9, 10, 13}}, {4, {0, 1, 3, 4, 9}},
    {0, {0}}};

int Lieferware(int stadt) {
  const Lieferliste& liste = Lieferwaren[IstStadt(stadt) ? stadt : Piratennest];
  return liste.n == 0 ? liste.waren[0] : liste.waren[Zufall(liste.n)];
}

// A draw that picks an entry of a table of n entries.
// Departs: the draw's maximum n (once in 32768) stays on the last entry, for the kind as the record's range 0..6 and the saves hold it, for risk and duration as the tables end there.
int32_t Tabellenzug(int32_t n) { return std::min(Zufall(n), n - 1); }

void KuendigeBeteiligungAn(int i) {
  BeteiligungSatz& b = Beteiligung[i];
  SetzeText(b.Name, sizeof b.Name, Texttabelle.Lauf.MA_Schiff[i]);
  b.Art = static_cast<int8_t>(Tabellenzug(7));
  int32_t tag = SpielDatum.Tag + 20;
  int32_t monat = SpielDatum.Monat;
  int32_t jahr = SpielDatum.Jahr;
  if (tag > Monatslaenge[monat]) {
    tag -= Monatslaenge[monat];
    ++monat;
    if (monat > 11) {
      monat -= 11;
      ++jahr;
    }
  }
  b.Beginn[0] = tag;
  b.Beginn[1] = monat;
  b.Beginn[2] = jahr;
  b.Dauerklasse = Tabellenzug(10);
  const int32_t d = Beteiligungsdauer[b.Dauerklasse];
  b.Restlaufzeit = d - Zufall(d) / 10;
  b.Laufzeit = d;
  b.Risiko = Tabellenzug(5);
  b.Zustand = 4;
}

void AktualisiereBeteiligung(int i) {
  BeteiligungSatz& b = Beteiligung[i];
  // The announced days are a script's to set: at the bottom of the range
  // they stay there.
  if (b.Zustand == 3 && b.Laufzeit > -20) {
    b.Laufzeit -= 4;
    if (b.Laufzeit > 0) {
      b.Restlaufzeit = Begrenzt(int64_t{b.Restlaufzeit} - 4);
    }
  }
  if (b.Zustand == 1 && b.Laufzeit > -20) {
    b.Laufzeit -= 1;
    if (b.Laufzeit > 0) {
      b.Restlaufzeit = Begrenzt(int64_t{b.Restlaufzeit} - 1);
    }
    if (Zufall(1000) < b.Risiko) {
      b.Zustand = 3;
      for (int k = 0; k < AnzahlMenschensitze; ++k) {
        b.Einlage[k] = 0;
      }
    }
  }
  if (b.Laufzeit <= 0 && b.Zustand != 3) {
    const int32_t faktor = Beteiligungsfaktor[std::clamp(+b.Risiko, 0, 4)];
    for (int k = 0; k < AnzahlMenschensitze; ++k) {
      Beteiligungsguthaben[k] = Begrenzt(Beteiligungsguthaben[k] + static_cast<int64_t>(b.Einlage[k]) * faktor);
      b.Einlage[k] = 0;
    }
    b.Zustand = 0;
  }
  if (b.Laufzeit <= 0 && (b.Zustand == 0 || b.Zustand == 3)) {
    KuendigeBeteiligungAn(i);
  }
  if (SpielDatum.Tag == b.Beginn[0] && SpielDatum.Monat == b.Beginn[1] && SpielDatum.Jahr == b.Beginn[2]) {
    b.Zustand = 1;
  }
}

// One day on in the schedule's own steps: day 0 of the next month after the
// last day, and from 30 December straight to day 0 of January.
void Tagesschritt(int32_t& tag, int32_t& monat, int32_t& jahr) {
  ++tag;
  if (monat < 11 && tag > Monatslaenge[monat]) {
    tag = 0;
    ++monat;
  }
  if (tag == 30 && monat == 11) {
    tag = 0;
    monat = 0;
    ++jahr;
  }
}

int32_t Anzahl(const AufgabenartSatz& art) {
  if (art.Mindestvorkommenszahl == 0) {
    return 0;
  }
  const int64_t spanne = int64_t{art.Hoechstvorkommenszahl} - art.Mindestvorkommenszahl;
  const int64_t zahl = art.Mindestvorkommenszahl + Zufall(Begrenzt(spanne));
  // Departs: the count is held to the plan's 50 entries, as the signed byte that holds it would wrap a larger one to few or none.
  return static_cast<int32_t>(std::clamp<int64_t>(zahl, 0, AufgabenJePlan));
}

void PlaneFuer(int p) {
  AufgabenplanSatz& plan = Aufgabenplan[p];
  int32_t anzahl[AnzahlGeplanterArten];
  for (int i = 0; i < AnzahlGeplanterArten; ++i) {
    anzahl[i] = Anzahl(Aufgabenart[i]);
  }
  const int64_t ende = Tageszahl(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr + 1);
  int e = 0;
  for (int i = 0; i < AnzahlGeplanterArten; ++i) {
    const AufgabenartSatz& art = Aufgabenart[i];
    int32_t vTag = 1, vMonat = 11, vJahr = SpielDatum.Jahr;
    int32_t tag = 1, monat = 11, jahr = SpielDatum.Jahr;
    while (anzahl[i] > 0 && e < AufgabenJePlan) {
      const int64_t abstand = int64_t{art.MinLeerraumAnkuendigungen} + Zufall(art.MaxAnkuendigungsraum);
      // Departs: a candidate that steps over the date a year ahead ends there too, as 30 and 31 December are skipped and that date would never be met.
      while (TageZwischen(vTag, vMonat, vJahr, tag, monat, jahr) < abstand &&
             Tageszahl(tag, monat, jahr) < ende) {
        Tagesschritt(tag, monat, jahr);
      }
      Aufgabe& a = plan.Eintrag[e++];
      a.Art = static_cast<int8_t>(i);
      a.Tag = tag == 0 ? 1 : tag;
      a.Monat = monat;
      a.Jahr = jahr;
      a.Ankuendigungsraum = Begrenzt(
          art.MinAnkuendigungsraum +
          int64_t{Zufall(Begrenzt(int64_t{art.MaxAnkuendigungsraum} - art.MinAnkuendigungsraum))});
      a.Zustand = 0;
      vTag = tag;
      vMonat = monat;
      vJahr = jahr;
      --anzahl[i];
      if (Tageszahl(tag, monat, jahr) >= ende) {
        break;
      }
    }
  }
}

}  // namespace

void ErzeugeKreditangebot(int p, int t) {
  if (!IstMensch(p) || !IstStadt(t)) {
    return;
  }
  const int64_t w = Stadt[t].Wohlstand;
  const int64_t a = Stadt[t].AnsehenStadt[p];
  int64_t betrag = 0;
  int32_t zins = 0;
  int32_t dauer = 0;
  if (w > 15 && a > 25) {
    betrag = ((w * 50 / 100) * (a + 1000) / 1000) * 1000;
    zins = Begrenzt((100 - w) * 10 / 100 + (a - 1000) * (-20) / 1000 + 10);
    dauer = Zufall(120) + 60;
  } else {
    betrag = Zufall(1000) + 4000;
    zins = Zufall(20) + 20;
    dauer = Zufall(30) + 30;
  }
  WarenkreditSatz& kredit = Stadt[t].Warenkredit[p];
  if (betrag > 0 && kredit.Aktiv == 0) {
    kredit.Kreditrahmen = Begrenzt(betrag);
    kredit.Zinssatz = zins;
    kredit.Kreditdauer = dauer;
  }
}

void ErzeugeLieferauftrag(int p, int t) {
  if (!IstMensch(p) || !IstStadt(t)) {
    return;
  }
  const int g = Lieferware(AktuelleStadt);
  LieferauftragSatz& auftrag = Stadt[t].Lieferauftrag[p];
  auftrag.Warenart = g;
  int32_t menge = Begrenzt(int64_t{Stadt[t].Einwohner / 1000} * Warenbedarf[g] / 30);
  if (Einheiten(g, menge) < 10) {
    menge = (Zufall(10) + 10) * Ware[g].Gewicht;
  }
  auftrag.Menge = menge;
  int32_t monat = SpielDatum.Monat + 5;
  int32_t jahr = SpielDatum.Jahr;
  if (monat > 11) {
    monat = SpielDatum.Monat - 6;
    ++jahr;
  }
  auftrag.Termin[0] = 15;
  auftrag.Termin[1] = monat;
  auftrag.Termin[2] = jahr;
  auftrag.Preis = Begrenzt(static_cast<int64_t>(Zufall(30) + 120) * Warengrundpreis[g] / 100);
}

void AktualisiereBeteiligungen() {
  for (int i = 0; i < AnzahlBeteiligungen; ++i) {
    AktualisiereBeteiligung(i);
  }
}

void VerzinseKredite() {
  for (StadtSatz& stadt : Stadt) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      for (int q = 0; q < 4; ++q) {
        const int64_t einlage = stadt.AnleiheEinlage[q][p];
        stadt.AnleiheRueckzahlung[q][p] = Begrenzt(einlage * stadt.AnleiheZins[p] / 100 + einlage);
        stadt.AnleiheEinlage[q][p] = 0;
      }
    }
    for (int q = 0; q < 4; ++q) {
      const int64_t a = static_cast<int64_t>(stadt.Einwohner) * 50 / 100000;
      const int64_t bedarf = a >= 40 ? 4000000 : a * 100000;
      stadt.AnleiheBedarf[q] = Begrenzt(bedarf / 4);
      stadt.AnleiheZins[q] = 12;
    }
  }
}

void Quartalsabrechnung() {
  const int m = SpielDatum.Monat;
  if (SpielDatum.Wochentag != 1 || m % 3 != 0) {
    return;
  }
  const int q = m / 3;
  for (StadtSatz& stadt : Stadt) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      stadt.AnleiheGuthaben[p] =
          Begrenzt(static_cast<int64_t>(stadt.AnleiheGuthaben[p]) + stadt.AnleiheRueckzahlung[q][p]);
      stadt.AnleiheRueckzahlung[q][p] = 0;
    }
  }
}

int32_t TageZwischen(int32_t tag1, int32_t monat1, int32_t jahr1, int32_t tag2, int32_t monat2,
                     int32_t jahr2) {
  return Begrenzt(Tageszahl(tag2, monat2, jahr2) - Tageszahl(tag1, monat1, jahr1));
}

void ZaehleAufgaben(int p, int e, int32_t& anzahl, int32_t& markiert, int32_t& erledigt) {
  anzahl = markiert = erledigt = 0;
  if (!IstMensch(p) || e < 0 || e >= AufgabenJePlan) {
    return;
  }
  const AufgabenplanSatz& plan = Aufgabenplan[p];
  for (const Aufgabe& a : plan.Eintrag) {
    if (a.Art != plan.Eintrag[e].Art) {
      continue;
    }
    ++anzahl;
    markiert += a.Zustand != 0 ? 1 : 0;
    erledigt += a.Zustand == 1 ? 1 : 0;
  }
}

void PlaneAufgaben() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    PlaneFuer(p);
  }
}

void PruefeAufgabenfristen() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    if (s.Titel < 1 || s.Titel > 3) {
      continue;
    }
    AufgabenplanSatz& plan = Aufgabenplan[p];
    const int t = plan.Stadt;
    // Departs: a plan whose town lies outside the town tables (a damaged save) is passed over, as the standing and land there would be read outside them.
    if (!IstStadt(t)) {
      continue;
    }
    for (Aufgabe& a : plan.Eintrag) {
      // Departs: an entry whose kind lies outside the kinds' table (a damaged save) is passed over, as its period would be read outside it.
      if (a.Zustand != 0 || a.Art < 0 || a.Art >= AnzahlAufgabenarten) {
        continue;
      }
      const int32_t ueber = TageZwischen(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr, a.Tag, a.Monat, a.Jahr);
      if (ueber < -int64_t{Aufgabenart[a.Art].Belassenszeitraum}) {
        a.Zustand = 2;
        Stadt[t].AnsehenStadt[p] -= 1;
        s.PolPunkte -= 1;
        const int land = Stadt[t].Land;
        // Departs: a town whose land lies outside the lands (a damaged save) costs no land points, as they would be read outside the table.
        if (land >= 0 && land < AnzahlLaender) {
          s.Landespunkte[land] -= Zufall(10);
        }
      }
    }
  }
}
