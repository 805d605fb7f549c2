#include "regeln/lager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "regeln/anzeige.h"
#include "regeln/buchhaltung.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "regeln/matrosen.h"

namespace {

constexpr int NachrichtLagerEingestuerzt = 11;
constexpr int NachrichtWareVerloren = 12;
constexpr int HoechsteEntnahmen = 401;

// The confession of the master a town's manufactory offers.
int KonfessionDerStadt(int t) { return t == Hamburg ? 1 : (t == London ? 2 : (t == Algier ? 3 : 0)); }

int32_t Lagersumme(const SpielerSatz& s, int t) {
  int64_t kg = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    kg += s.Lagerbestand[t][g];
  }
  return Begrenzt(kg);
}

// What one lost unit of a good takes from a store.
// Departs: less than a unit left goes whole, not a unit, as a negative stock would sell goods the player lacks.
int32_t NimmEinheit(SpielerSatz& s, int t, int g) {
  const int32_t weg = std::min(+s.Lagerbestand[t][g], +Ware[g].Gewicht);
  s.Lagerbestand[t][g] -= weg;
  return weg;
}

bool HatWare(const SpielerSatz& s, int t) {
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (s.Lagerbestand[t][g] > 0) {
      return true;
    }
  }
  return false;
}

void StimmeFreienRaumAb(SpielerSatz& s, int t) {
  s.FreieGesLagerkapazitaet[t] = Begrenzt(static_cast<int64_t>(s.GesLagerkapazitaet[t]) - Lagersumme(s, t));
}

// Goods lost for a room shrunk beyond the free capacity: passes over the
// goods, each unit going with a chance of 50 %.
void EntferneUeberschuss(int p, int t, int64_t ueberschuss) {
  SpielerSatz& s = Spieler[p];
  while (ueberschuss > 0 && HatWare(s, t)) {
    for (int g = 0; g < AnzahlWaren && ueberschuss > 0; ++g) {
      if (s.Lagerbestand[t][g] > 0 && Zufall(100) < 50) {
        ueberschuss -= NimmEinheit(s, t, g);
        MerkeNachricht(p, t, NachrichtWareVerloren);
      }
    }
  }
}

// The goods that go down with a collapsed warehouse, up to its room.
void RaeumeEingestuerztesLager(SpielerSatz& s, int t, int32_t rest) {
  bool entfernt = true;
  for (int durchgang = 0; entfernt && rest > 0 && durchgang < HoechsteEntnahmen; ++durchgang) {
    entfernt = false;
    for (int g = 0; g < AnzahlWaren; ++g) {
      const int32_t gewicht = Ware[g].Gewicht;
      if (Einheiten(g, s.Lagerbestand[t][g]) >= 1 && Zufall(100) < 50) {
        s.Lagerbestand[t][g] -= gewicht;
        if (rest >= gewicht) {
          rest -= gewicht;
        }
        entfernt = true;
      }
      if (gewicht > rest) {
        break;
      }
    }
  }
}

void VerliereManufaktur(int p, int t) {
  const int m = SucheManufaktur(p, t);
  if (m < 0) {
    return;
  }
  ManufakturSatz& mf = Manufaktur[m];
  Stadt[mf.Stadt].AnsehenStadt[p] -= static_cast<int32_t>(mf.Knechte * 0.25 + 25);
  mf.Besitzer = Niemand;
  mf.Kasse = 0;
  mf.Knechte = 0;
  mf.Produktivitaet = 100;
  mf.Geschlossen = 100;
}

void StuerzeEin(int n) {
  LagerhausSatz& lager = Lagerhaus[n];
  const int p = lager.Besitzer;
  const int t = lager.Stadt;
  SpielerSatz& s = Spieler[p];
  MerkeNachricht(p, t, NachrichtLagerEingestuerzt);
  if (s.GesLagerkapazitaet[t] > s.FreieGesLagerkapazitaet[t] && s.GesLagerkapazitaet[t] > 0) {
    RaeumeEingestuerztesLager(s, t, lager.Nutzraum);
  }
  s.GesLagerkapazitaet[t] -= lager.Nutzraum;
  // Departs: the free room is taken from what is left stored, as subtracting the room too leaves it short by the goods that went down until the next day's recount, and meanwhile the owner's other stores there, ageing in this pass or the year end's second, would throw away goods for losses that room covers.
  StimmeFreienRaumAb(s, t);
  if (s.GesLagerkapazitaet[t] <= 0) {
    VerliereManufaktur(p, t);
  }
  GibLagerhausFrei(lager, Zufall(80) + 20);
}

bool Vorrat(const SpielerSatz& s, int t, int g, int32_t einheiten) {
  return s.Lagerbestand[t][g] >= static_cast<int64_t>(einheiten) * Ware[g].Gewicht;
}

// Batches that x units a batch of good g allow.
int64_t Chargen(const SpielerSatz& s, int t, int g, int64_t x) { return s.Lagerbestand[t][g] / x / Ware[g].Gewicht; }

// One step of a production: n batches take and add units; the free room
// changes by the difference, untested.
struct Posten {
  int ware;
  int64_t einheiten;
};
void Verarbeite(SpielerSatz& s, int t, int64_t n, std::initializer_list<Posten> nimmt, Posten gibt) {
  int64_t differenz = 0;
  for (const Posten& posten : nimmt) {
    const int64_t kg = n * posten.einheiten * Ware[posten.ware].Gewicht;
    s.Lagerbestand[t][posten.ware] = Begrenzt(s.Lagerbestand[t][posten.ware] - kg);
    differenz += kg;
  }
  const int64_t neu = n * gibt.einheiten * Ware[gibt.ware].Gewicht;
  s.Lagerbestand[t][gibt.ware] = Begrenzt(s.Lagerbestand[t][gibt.ware] + neu);
  differenz -= neu;
  s.FreieGesLagerkapazitaet[t] = Begrenzt(s.FreieGesLagerkapazitaet[t] + differenz);
}

int Zunftart(const ManufakturSatz& m) { return std::clamp<int>(m.Zunftart, 0, 5); }

}  // namespace

void InitZunftpause() {
  constexpr int32_t start[6] = {1, 4, 2, 1, 1, 3};
  std::copy(std::begin(start), std::end(start), Zunftpause);
}

int32_t Lagerhauspreis(int n) {
  const LagerhausSatz& lager = Lagerhaus[n];
  const auto v = static_cast<int64_t>(static_cast<double>(lager.Nutzraum) * 100 * lager.Zustand * 1.5);
  const int64_t preis = (v / 1000 / 100 / 100) * 100;
  return preis <= 800 ? 700 + Zufall(200) : Begrenzt(preis);
}

int KaufeLagerhaus(int n, int p) {
  if (n < 0 || n >= AnzahlLagerhaeuser || !IstSpieler(p)) {
    return 0;
  }
  LagerhausSatz& lager = Lagerhaus[n];
  const int32_t preis = Lagerhauspreis(n);
  SpielerSatz& s = Spieler[p];
  if (preis > s.Geld) {
    return 0;
  }
  const int t = lager.Stadt;
  lager.Besitzer = static_cast<int8_t>(p);
  s.GesLagerkapazitaet[t] += lager.Nutzraum;
  s.FreieGesLagerkapazitaet[t] += lager.Nutzraum;
  s.Geld -= preis;
  lager.Sperre = 0;
  if (IstMensch(p)) {
    // Departs: the total is held at the end of 32 bits, as a long game's payments at an installation's highest prices would overflow it.
    QuestZustand.Investitionen[p][t] = Begrenzt(int64_t{QuestZustand.Investitionen[p][t]} + preis);
  }
  return 1;
}

void SummeLagerbestand(int p, int t, int32_t& kg, int32_t& liter) {
  int64_t summeKg = 0;
  int64_t summeLiter = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    summeKg += Spieler[p].Lagerbestand[t][g];
    summeLiter += Liter(g, Spieler[p].Lagerbestand[t][g]);
  }
  kg = Begrenzt(summeKg);
  liter = Begrenzt(summeLiter);
}

int32_t SummeLagereinheiten(int p, int t) {
  int64_t einheiten = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    einheiten += Einheiten(g, Spieler[p].Lagerbestand[t][g]);
  }
  return Begrenzt(einheiten);
}

int32_t SummeNutzraum(int p, int t) {
  int64_t raum = 0;
  for (const LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer == p && lager.Stadt == t) {
      raum += lager.Nutzraum;
    }
  }
  return Begrenzt(raum);
}

namespace {

// The whole rounds of `KuerzeLagerbestaende` that take a full unit of every
// good in stock and still leave more than `ueber` kg too much before the
// next, taken at once: a store far over its room (a loaded save may hold
// any stock) would otherwise take billions of single units. The kg taken.
int64_t GanzeRunden(SpielerSatz& s, int t, int64_t ueber) {
  int64_t runden = INT64_MAX, jeRunde = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (s.Lagerbestand[t][g] > 0) {
      runden = std::min<int64_t>(runden, Ware[g].Gewicht > 0 ? s.Lagerbestand[t][g] / Ware[g].Gewicht : 0);
      jeRunde += Ware[g].Gewicht;
    }
  }
  if (jeRunde <= 0) return 0;
  runden = std::min(runden, (ueber - 1) / jeRunde);
  for (int g = 0; g < AnzahlWaren && runden > 0; ++g) {
    if (s.Lagerbestand[t][g] > 0) s.Lagerbestand[t][g] -= static_cast<int32_t>(runden * Ware[g].Gewicht);
  }
  return runden > 0 ? runden * jeRunde : 0;
}

}  // namespace

void KuerzeLagerbestaende() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      SpielerSatz& s = Spieler[p];
      if (s.GesLagerkapazitaet[t] < 0) {
        s.GesLagerkapazitaet[t] = 0;
      }
      int64_t kg = Lagersumme(s, t);
      for (int k = 0; kg > s.GesLagerkapazitaet[t]; k = (k + 1) % AnzahlWaren) {
        if (k == 0) kg -= GanzeRunden(s, t, kg - s.GesLagerkapazitaet[t]);
        if (s.Lagerbestand[t][k] > 0) {
          kg -= NimmEinheit(s, t, k);
        }
      }
      s.FreieGesLagerkapazitaet[t] = Begrenzt(s.GesLagerkapazitaet[t] - kg);
    }
  }
}

void AktualisiereLagerkapazitaet() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      SpielerSatz& s = Spieler[p];
      if (s.GesLagerkapazitaet[t] <= 0 || SummeLagereinheiten(p, t) > 0) {
        continue;
      }
      const int32_t raum = SummeNutzraum(p, t);
      if (raum != s.GesLagerkapazitaet[t]) {
        s.GesLagerkapazitaet[t] = raum;
        // Departs: part units still stored keep their room, as counting it free makes room from nothing, and a save then holding more of them than a manufactory's need is refused.
        StimmeFreienRaumAb(s, t);
      }
    }
  }
}

void PasseLagerhausAn(int p, int t, int n) {
  if (!IstSpieler(p) || !IstStadt(t) || n < 0 || n >= AnzahlLagerhaeuser) {
    return;
  }
  LagerhausSatz& lager = Lagerhaus[n];
  SpielerSatz& s = Spieler[p];
  const int32_t neu = Begrenzt(static_cast<int64_t>(lager.Kapazitaet) * lager.Zustand / 100);
  if (neu < lager.Nutzraum) {
    const int32_t verlust = lager.Nutzraum - neu;
    lager.Nutzraum = neu;
    if (verlust <= s.FreieGesLagerkapazitaet[t]) {
      s.GesLagerkapazitaet[t] -= verlust;
      s.FreieGesLagerkapazitaet[t] -= verlust;
      return;
    }
    s.GesLagerkapazitaet[t] -= verlust;
    const int64_t ueberschuss = static_cast<int64_t>(verlust) - s.FreieGesLagerkapazitaet[t];
    EntferneUeberschuss(p, t, ueberschuss);
    // Departs: the free room is what is left after the losses, not 0, as whole units may go beyond the excess, and until the next day's recount the owner's other stores there, ageing in this pass or the year end's second, would throw away goods for losses that room covers.
    StimmeFreienRaumAb(s, t);
  } else if (neu > lager.Nutzraum) {
    const int st = lager.Stadt;
    s.GesLagerkapazitaet[st] += neu - lager.Nutzraum;
    s.FreieGesLagerkapazitaet[st] += neu - lager.Nutzraum;
    lager.Nutzraum = neu;
  }
}

void AltereLagerhaeuser() {
  for (int n = 0; n < AnzahlLagerhaeuser; ++n) {
    LagerhausSatz& lager = Lagerhaus[n];
    if (lager.Reparaturtage != 0 || !IstSpieler(lager.Besitzer) ||
        (IstMensch(lager.Besitzer) && lager.Stadt == Piratennest) || !IstStadt(lager.Stadt)) {
      continue;
    }
    lager.Zustand -= Zufall(100) < 25 ? 3 : 1;
    if (lager.Zustand < 25 && Zufall(100) > 50) {
      StuerzeEin(n);
    } else {
      PasseLagerhausAn(lager.Besitzer, lager.Stadt, n);
    }
  }
}

void ZahleManufakturloehne() {
  for (ManufakturSatz& m : Manufaktur) {
    if (m.Besitzer == Niemand) {
      continue;
    }
    const int64_t loehne = static_cast<int64_t>(m.LohnKnechte) * m.Knechte + m.LohnMfm;
    if (SpielDatum.Tag != 1) {
      if (loehne == 0 || m.Kasse == 0) {
        m.Produktivitaet = 0;
      }
    } else if (m.Kasse < loehne) {
      m.Kasse = 0;
      m.Produktivitaet = 0;
    } else {
      m.Kasse = Begrenzt(m.Kasse - loehne);
    }
  }
}

void ManufakturProduktion() {
  for (int p = 0; p < AnzahlSpieler; ++p) {
    for (int m = 0; m < AnzahlManufakturen; ++m) {
      const ManufakturSatz& mf = Manufaktur[m];
      if (mf.Aktiv > 0 && mf.Besitzer == p && mf.Produktivitaet > 0 && mf.Kasse > 0 &&
          IstStadt(mf.Stadt) && KeinLagerBereit(p, mf.Stadt) == 0) {
        const int bereit = PruefeRohstoffe(p, m);
        if (bereit == 1 || bereit == 2) {
          Produziere(p, m, bereit);
        }
      }
    }
  }
}

int KeinLagerBereit(int p, int t) {
  int eigene = 0;
  int inReparatur = 0;
  for (const LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer == p && lager.Stadt == t) {
      ++eigene;
      inReparatur += lager.Reparaturtage > 0 ? 1 : 0;
    }
  }
  return eigene == inReparatur ? 1 : 0;
}

bool Arbeitswoche(int32_t q) { return q >= 50 || Zufall(100) > q; }

int PruefeRohstoffe(int p, int m) {
  const ManufakturSatz& mf = Manufaktur[m];
  const int art = Zunftart(mf);
  if (!Arbeitswoche(mf.Produktivitaet)) {
    return 0;
  }
  const SpielerSatz& s = Spieler[p];
  const int t = mf.Stadt;
  const int8_t* r = Zunftrezept[art];
  switch (art) {
    case 0:
      return Vorrat(s, t, 9, r[0]) ? 1 : 0;
    case 1:
      return Vorrat(s, t, 23, r[0]) && Vorrat(s, t, 22, r[1]) && Vorrat(s, t, 7, r[2]) ? 1 : 0;
    case 2:
      if (Vorrat(s, t, 7, r[0]) && Vorrat(s, t, 20, r[1])) {
        return 2;
      }
      return Vorrat(s, t, 20, r[2]) ? 1 : 0;
    case 3:
      return Vorrat(s, t, 10, r[0]) ? 1 : 0;
    case 4:
      return Vorrat(s, t, 4, r[0]) ? 1 : 0;
    default: {
      int bereit = Vorrat(s, t, 7, r[0]) && Vorrat(s, t, 20, r[1]) && Vorrat(s, t, 18, r[2]) ? 1 : 0;
      if (Vorrat(s, t, 20, r[2])) {
        bereit = 2;
      }
      return bereit;
    }
  }
}

void Produziere(int p, int m, int bereit) {
  for (int32_t& pause : Zunftpause) {
    --pause;
  }
  const ManufakturSatz& mf = Manufaktur[m];
  const int art = Zunftart(mf);
  if (Zunftpause[art] > 0) {
    return;
  }
  Zunftpause[art] = 1;
  SpielerSatz& s = Spieler[p];
  const int t = mf.Stadt;
  const int64_t w = mf.Knechte / 10;
  const int8_t* r = Zunftrezept[art];
  const int8_t* e = Zunftertrag[art];
  switch (art) {
    case 0:
      Verarbeite(s, t, std::min(Chargen(s, t, 9, r[0]), w), {{9, r[0]}}, {10, e[0]});
      break;
    case 1:
      Verarbeite(s, t, std::min({Chargen(s, t, 23, r[0]), Chargen(s, t, 22, r[1]), w}), {{23, r[0]}, {22, r[1]}},
                 {21, e[0]});
      break;
    case 2:
      if (bereit == 2) {
        Verarbeite(s, t, std::min({Chargen(s, t, 7, r[0]), Chargen(s, t, 20, r[1]), w}), {{7, r[0]}, {20, r[1]}},
                   {28, e[0]});
        Verarbeite(s, t, std::min(Chargen(s, t, 20, r[1]), w), {{20, r[2]}}, {24, e[1]});
      } else {
        Verarbeite(s, t, std::min(Chargen(s, t, 20, r[2]), w), {{20, r[2]}}, {24, e[1]});
      }
      break;
    case 3:
      Verarbeite(s, t, std::min(Chargen(s, t, 10, r[0]), w), {{10, r[0]}}, {11, e[0]});
      break;
    case 4:
      Verarbeite(s, t, std::min(Chargen(s, t, 4, r[0]), w), {{4, r[0]}}, {5, e[0]});
      break;
    default:
      if (bereit == 2) {
        Verarbeite(s, t, std::min({Chargen(s, t, 7, r[0]), Chargen(s, t, 20, r[1]), Chargen(s, t, 18, r[2]), w}),
                   {{7, r[0]}, {20, r[1]}, {18, r[2]}}, {29, e[0]});
        Verarbeite(s, t, std::min(Chargen(s, t, 20, r[2]), w), {{20, r[2]}}, {24, e[1]});
      }
      break;
  }
}

int GibManufakturAuf(int p, int m) {
  if (!IstSpieler(p) || m < 0 || m >= AnzahlManufakturen) {
    return 0;
  }
  uint8_t antwort = 0;
  if (Anzeige.FrageJaNeinWert(WG(331), &antwort) == 0) {
    return 0;
  }
  ManufakturSatz& mf = Manufaktur[m];
  mf.Besitzer = Niemand;
  mf.Knechte = 0;
  mf.Produktivitaet = 100;
  mf.Geschlossen = 100;
  char text[300];
  std::snprintf(text, sizeof text, "%s %d %s", WG(332), mf.Preis / 2, Texttabelle.Lauf.Pfund);
  Anzeige.ZeigeMeldung(text);
  Spieler[p].Geld = Begrenzt(static_cast<int64_t>(Spieler[p].Geld) + mf.Preis / 2 + mf.Kasse);
  mf.Kasse = 0;
  return 1;
}

int32_t NeueLagerkapazitaet() { return Zufall(270000) / 5000 * 5000 + 30000; }

void GibLagerhausFrei(LagerhausSatz& lager, int32_t zustand) {
  lager.Besitzer = Niemand;
  lager.Zustand = zustand;
  lager.Kapazitaet = NeueLagerkapazitaet();
  lager.Reparaturtage = 0;
  lager.Reparatur = 0;
  lager.Nutzraum = lager.Kapazitaet * lager.Zustand / 100;
}

void WuerfleFreiesLagerhaus(LagerhausSatz& lager) {
  lager.Besitzer = Niemand;
  lager.Vorbesitzer = Niemand;
  lager.Kapazitaet = NeueLagerkapazitaet();
  lager.Sperre = Zufall(100) < 51 ? 1 : 0;
  lager.Zustand = Zufall(58) + 40;
  lager.Reparatur = 0;
  lager.Reparaturtage = 0;
  lager.Nutzraum = lager.Kapazitaet * lager.Zustand / 100;
}

void WuerfleManufakturangebot(ManufakturSatz& m) {
  m.AlterMfm = Zufall(20) + 25;
  // Departs: the kind is at most 5, as a draw of 6 would index past the six kinds' tables.
  m.Zunftart = static_cast<int8_t>(std::min(Zufall(6), 5));
  m.Knechte = 0;
  m.Preis = Manufakturpreis;
  m.Lagerbedarf = Zunftlagerbedarf[m.Zunftart];
  m.KonfessionMfm = static_cast<int8_t>(KonfessionDerStadt(m.Stadt));
  m.Produktivitaet = Konfessionsleistung[m.KonfessionMfm];
  m.PreisMfm = m.Preis / 50;
  m.LohnMfm = 20;
  m.LohnKnechte = 3;
}
