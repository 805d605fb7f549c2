#include "regeln/wirtschaft.h"

#include <algorithm>
#include <cstdint>

#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "welt/welt.h"

namespace {

constexpr int Cadiz = 9;
constexpr int Lissabon = 8;
// Goods whose stocks fall faster the more human players are in the game.
constexpr int Spielerwaren[8] = {1, 2, 8, 9, 12, 13, 21, 26};

int32_t Hoechstpreis(int g) { return Warengrundpreis[g] * 135 / 100; }
int32_t Mindestpreis(int g) { return Warengrundpreis[g] * 50 / 100; }

// D: what the town needs of the good.
int64_t Bedarf(const StadtSatz& stadt, int g) {
  return static_cast<int64_t>(Warenbedarf[g]) * stadt.Einwohner / 1000;
}

// F: the monthly scale (the other order of D).
int64_t Monatsmass(const StadtSatz& stadt, int g) {
  return static_cast<int64_t>(stadt.Einwohner / 1000) * Warenbedarf[g];
}

bool IstSpielerware(int g) {
  for (int w : Spielerwaren) {
    if (w == g) {
      return true;
    }
  }
  return false;
}

double Spielerfaktor() {
  int n = 0;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (Spieler[p].Spielerart != 1) {
      ++n;
    }
  }
  constexpr double faktor[5] = {0.0, 1.0, 1.2, 1.3, 1.4};
  return faktor[n];
}

void Ernte(int stadt, int g, int32_t hoechstens) {
  if (Zufall(500) > 250) {
    Stadt[stadt].Bestand[g] = Begrenzt(Stadt[stadt].Bestand[g] + static_cast<int64_t>(Zufall(hoechstens)) * Ware[g].Gewicht);
  }
}

void Versorge(int t, int g, double spielerfaktor) {
  StadtSatz& stadt = Stadt[t];
  const int m = SpielDatum.Monat;
  const int64_t verbrauch = Warenjahr[t][0][g][m];
  const int64_t erzeugung = Warenjahr[t][1][g][m];
  int64_t aenderung = Monatsmass(stadt, g) * (erzeugung - verbrauch) / 3000;
  if (aenderung < 0 && IstSpielerware(g)) {
    aenderung = static_cast<int64_t>(static_cast<double>(aenderung) * spielerfaktor);
  }
  if (erzeugung >= verbrauch && aenderung == 0) {
    aenderung = 1;
  }
  if (aenderung == 0) {
    aenderung = -1;
  }
  int64_t bestand = stadt.Bestand[g] + aenderung;
  if (bestand < 0) {
    bestand = 0;
  }
  // At most about 2.4 times the demand; a base price too small to fall
  // below its top has no cap.
  const int64_t grund = Warengrundpreis[g];
  const int64_t oben = Hoechstpreis(g);
  if (grund != oben) {
    const int64_t obergrenze = (Mindestpreis(g) - oben) * Bedarf(stadt, g) / (grund - oben);
    if (bestand > obergrenze) {
      bestand = obergrenze;
    }
  }
  stadt.Bestand[g] = Begrenzt(bestand < 0 ? 0 : bestand);
  stadt.Erzeugung[g] = Begrenzt(Monatsmass(stadt, g) * erzeugung / 3000);
  stadt.Verbrauch[g] = Begrenzt(Monatsmass(stadt, g) * verbrauch / 3000);
}

// What the players add to a market's supply: their stores in the town and
// the cargo of those in port there or arriving.
int64_t Spielerangebot(int t, int g) {
  int64_t menge = 0;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    menge += Spieler[p].Lagerbestand[t][g];
    if (Spieler[p].Ziel == t && Spieler[p].Reisetage <= 1) {
      menge += Spieler[p].Ladung[g];
    }
  }
  return menge;
}

// The rise limit of a day: a twentieth of the base above the old price (one
// unit for cheap goods).
int64_t Anstiegsgrenze(int64_t preis, int32_t alt, int32_t grund) {
  if (preis > 20 && preis > static_cast<int64_t>(alt) + grund / 20) return static_cast<int64_t>(alt) + grund / 20;
  if (preis <= 20 && preis > static_cast<int64_t>(alt) + 1) return static_cast<int64_t>(alt) + 1;
  return preis;
}

int32_t Marktpreis(int t, int g) {
  const StadtSatz& stadt = Stadt[t];
  const int32_t grund = Warengrundpreis[g];
  const int32_t oben = Hoechstpreis(g);
  const int32_t unten = Mindestpreis(g);
  const int64_t angebot = stadt.Bestand[g] + Spielerangebot(t, g);
  const int32_t alt = stadt.Kaufpreis[g];
  const int64_t bedarf = Bedarf(stadt, g);
  // Departs: a town without demand sits at the formula's limits (the floor with supply, the top without), a choice the rule leaves open.
  int64_t preis = bedarf > 0 ? (static_cast<int64_t>(grund) - oben) * angebot / bedarf + oben
                             : (angebot > 0 ? unten : oben);
  if (preis < unten) {
    preis = unten;
  }
  if (preis > oben) {
    preis = oben;
  }
  preis = Anstiegsgrenze(preis, alt, grund);
  if (t == Piratennest) {
    preis = grund / 2 + Zufall(6);
  }
  if (g == 28 || g == 29) {
    if (preis > grund + 150) {
      preis = grund + 150 - Zufall(10);
    } else if (preis < grund - 150) {
      preis = grund - 150 + Zufall(10);
    }
  }
  if (preis <= 0) {
    preis = grund / 2;
  }
  return Begrenzt(preis);
}

int64_t Eingegrenzt(int64_t wert, int64_t unten, int64_t oben) { return wert < unten ? unten : (wert > oben ? oben : wert); }

// The older price rule: the percentage of the base from the town's own
// share of the supply and its stock against the month's consumption.
int32_t AlterMarktpreis(int t, int g) {
  const StadtSatz& stadt = Stadt[t];
  const int64_t grund = Warengrundpreis[g];
  const int64_t bestand = stadt.Bestand[g];
  const int64_t spieler = Spielerangebot(t, g);
  int64_t anteil = 90;
  if (bestand + spieler < 1) {
    anteil = 100;
  } else if (bestand > 0 && bestand > spieler) {
    anteil = bestand * 100 / (bestand + spieler);
  }
  const int64_t monatsbedarf = Monatsmass(stadt, g) * Warenjahr[t][0][g][SpielDatum.Monat] / 100;
  int64_t quote = 0;
  if (bestand != 0) {
    // Departs: a stock no one consumes this month counts as the ratio 200 (the lowest price), as the rule would divide by 0.
    quote = monatsbedarf > 0 ? bestand * 100 / monatsbedarf : 200;
  }
  quote = quote * 85 / 200;
  const int64_t prozent = Eingegrenzt(135 - quote - static_cast<int64_t>((100 - anteil) / 2.4), 50, 134);
  int64_t preis = grund * prozent / 100;
  if (g == 7 || g == 10 || g == 20 || g == 28) {
    const int64_t jahr = SpielDatum.Jahr <= 1588 ? 100 / (1589 - SpielDatum.Jahr) + 100 : 0;
    preis = grund * prozent * jahr / 10000;
  }
  if (g == 28 || g == 29) preis = Eingegrenzt(preis, grund - 150, grund + 150);
  preis = Anstiegsgrenze(preis, stadt.Kaufpreis[g], static_cast<int32_t>(grund));
  if (t == Piratennest) preis = grund / 2 + Zufall(6);
  const int64_t spanne = g >= 17 && g <= 20 ? 5 : 25;
  preis = Eingegrenzt(preis, grund - spanne, grund + spanne);
  if (preis < 1) preis = grund / 2;
  return Begrenzt(preis);
}

void SetzePreis(int t, int g, int32_t preis) {
  Stadt[t].Kaufpreis[g] = preis;
  const int32_t verkauf = preis * 95 / 100;
  Stadt[t].Verkaufspreis[g] = verkauf <= 0 ? 2 : verkauf;
}

// The computer traders' state that lives across the records of one call.
struct Haendlerrunde {
  int32_t best = 10000;
  int next = 0;
  int pick = 0;
  int ausgenommen = 0;
};

void Handle(int r, Haendlerrunde& runde) {
  SpielerSatz& s = Spieler[r];
  const int d = s.Ziel;
  // Departs: a trader bound for no town (the open sea) does not trade, as the town tables have no entry for it.
  if (!IstStadt(d)) {
    return;
  }
  StadtSatz& markt = Stadt[d];
  for (int g = 0; g < 15; ++g) {
    if (s.Ladung[g] > 0) {
      markt.Bestand[g] = Begrenzt(static_cast<int64_t>(markt.Bestand[g]) + s.Ladung[g]);
      VerkaufEffekt(r, d, g);
      s.Ladung[g] = 0;
      runde.ausgenommen = g;
    }
  }
  int32_t groesster = 0;
  for (int g = 0; g < 15; ++g) {
    if (g != runde.ausgenommen && markt.Bestand[g] > groesster) {
      groesster = markt.Bestand[g];
      runde.pick = g;
    }
  }
  // Departs: a trader without free capacity loads nothing, as a negative amount made goods from nothing.
  const int32_t menge = std::clamp(s.FKap, 0, groesster);
  s.Ladung[runde.pick] = menge;
  markt.Bestand[runde.pick] -= menge;
  KaufEffekt(r, d, runde.pick);
  for (int k = 0; k <= 10; ++k) {
    if (Stadt[k].Bestand[runde.pick] < runde.best) {
      runde.best = Stadt[k].Bestand[runde.pick];
      runde.next = k;
    }
  }
  for (int a = 0; a <= 10; ++a) {
    if (a != r && Spieler[a].Ziel == runde.next) {
      ++runde.next;
    }
  }
  s.Ort = static_cast<int8_t>(d);
  int ziel = runde.next;
  if (ziel == s.Ort) {
    ++ziel;
  }
  if (ziel > 12) {
    ziel = 1;
  }
  if (ziel == s.Ort) {
    ziel = 2;
  }
  s.Ziel = static_cast<int8_t>(ziel);
  int32_t tage = 0;
  Reisedauer(s.Ort, s.Ziel, 5, tage);
  s.Reisetage = tage + 1;
}

}  // namespace

void Warenversorgung() {
  const int m = SpielDatum.Monat;
  if (SpielDatum.Tag == 1 && (m == 6 || m == 7 || m == 8)) {
    Ernte(Cadiz, 14, 83);
    Ernte(Cadiz, 6, 125);
    Ernte(Lissabon, 14, 83);
    Ernte(Lissabon, 6, 125);
  }
  const double faktor = Spielerfaktor();
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int g = 0; g < AnzahlWaren; ++g) {
      Versorge(t, g, faktor);
    }
  }
}

void BerechneMarktpreise() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int g = 0; g < AnzahlWaren; ++g) SetzePreis(t, g, Marktpreis(t, g));
  }
}

void BerechneMarktpreiseAlt() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    for (int g = 0; g < AnzahlWaren; ++g) SetzePreis(t, g, AlterMarktpreis(t, g));
  }
}

void MarkiereStaedteLand5() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Land == 5) stadt.Reserve681 = 1;
  }
}

int32_t DurchschnittsKaufpreis(int g) {
  if (g < 0 || g >= AnzahlWaren) return 0;
  int64_t summe = 0;
  for (const StadtSatz& stadt : Stadt) {
    const int64_t preis = stadt.Kaufpreis[g];
    summe += preis > Warengrundpreis[g] ? preis * 100 / 160 : preis;
  }
  return static_cast<int32_t>(summe / AnzahlStaedte);
}

void HandelComputerhaendler() {
  Haendlerrunde runde;
  for (int r = 0; r < AnzahlSpieler; ++r) {
    if (Spieler[r].Spielerart == 1 && Spieler[r].Reisetage <= 0) {
      Handle(r, runde);
    }
  }
}

void Bevoelkerungswandel() {
  const int m = SpielDatum.Monat;
  const bool winter = m <= 3 || m >= 10;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    const int32_t schritt = stadt.Einwohner / 70 + Zufall(stadt.Einwohner / 120);
    stadt.Einwohner += winter ? -schritt : schritt;
    const int32_t start = Startbevoelkerung[t];
    if (stadt.Einwohner < start - start / 5) {
      stadt.Einwohner = start + Zufall(start / 100);
    }
    if (stadt.Einwohner > start + start / 5) {
      stadt.Einwohner = start - Zufall(start / 100);
    }
  }
}

int BilligsteWare(int t) {
  if (!IstStadt(t)) {
    return -1;
  }
  int beste = -1;
  int64_t besteQuote = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Warengrundpreis[g] <= 0) {
      continue;
    }
    // In 64 bits: a loaded price may be any int32.
    const int64_t quote = int64_t{Stadt[t].Kaufpreis[g]} * 100 / Warengrundpreis[g];
    if (quote < 55 && Einheiten(g, Stadt[t].Bestand[g]) >= 1 && (beste < 0 || quote < besteQuote)) {
      beste = g;
      besteQuote = quote;
    }
  }
  return beste;
}
