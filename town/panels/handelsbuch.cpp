#include "town/panels/handelsbuch.h"

#include <algorithm>

#include "game/welt.h"
#include "town/matrosen.h"
#include "town/tastenkuerzel.h"

namespace {

bool GueltigeWare(int ware) { return ware >= 0 && ware < AnzahlWaren; }

bool InHafen(int stadt) { return stadt >= 0 && stadt < AnzahlStaedte; }

// A sailor still to be hired keeps this much room free in the hold.
constexpr int32_t MatrosenGewicht = 200;
constexpr int32_t MatrosenRaum = 500;

// The money limit of a purchase: nothing at a price of 0.
int32_t NachGeld(int32_t menge, int32_t geld, int32_t preis) {
  if (preis == 0) return 0;
  return std::min(menge, geld / preis);
}

// What may be sold of a stock: its whole units, and one unit for a rest.
int32_t Verkaufbar(int ware, int32_t kg) {
  const int32_t menge = BerechneWarenmenge(ware, kg);
  return menge == 0 && kg > 0 ? 1 : menge;
}

}  // namespace

int32_t BerechneWarenmenge(int ware, int32_t kg) {
  if (!GueltigeWare(ware) || Ware[ware].Gewicht <= 0) return 0;
  return kg / Ware[ware].Gewicht;
}

int32_t BerechneMaxKaufmenge(int ware, int32_t freiesGewicht, int32_t freierRaum) {
  if (!GueltigeWare(ware) || Ware[ware].Gewicht <= 0 || Ware[ware].Volumen <= 0) return 0;
  const int32_t nachGewicht = std::max<int32_t>(freiesGewicht / Ware[ware].Gewicht, 0);
  return std::min(nachGewicht, freierRaum / Ware[ware].Volumen);
}

void BerechneMaxMengeSchiff(int32_t* maximum, int ware, int modus) {
  const int spieler = AktuellerSpieler;
  const int stadt = AktuelleStadt;
  *maximum = 0;
  if (!GueltigeWare(ware) || !InHafen(stadt)) return;
  const SpielerSatz& p = Spieler[spieler];
  if (modus == ModusVerkauf) {
    *maximum = Verkaufbar(ware, p.Ladung[ware]);
    return;
  }
  const int32_t fehlend = SummeMatrosenKapazitaet(spieler) - SummeMatrosen(spieler);
  const int32_t vorbehalten = std::max<int32_t>(fehlend, 0);
  int32_t m = BerechneMaxKaufmenge(ware, p.FKap - MatrosenGewicht * vorbehalten,
                                   p.FRaum - MatrosenRaum * vorbehalten);
  m = std::min(m, BerechneWarenmenge(ware, Stadt[stadt].Bestand[ware]));
  m = NachGeld(m, p.Geld, Stadt[stadt].Kaufpreis[ware]);
  if (p.FKap <= 0 || p.FRaum <= 0) m = 0;
  *maximum = m;
}

void BerechneMaxMengeLager(int32_t* maximum, int ware, int modus) {
  const int stadt = AktuelleStadt;
  *maximum = 0;
  if (!GueltigeWare(ware) || !InHafen(stadt) || Ware[ware].Gewicht <= 0 ||
      Ware[ware].Volumen <= 0) {
    return;
  }
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  if (modus == ModusVerkauf) {
    *maximum = Verkaufbar(ware, p.Lagerbestand[stadt][ware]);
    return;
  }
  const int32_t bestand = Stadt[stadt].Bestand[ware];
  const int32_t frei = p.FreieGesLagerkapazitaet[stadt];
  const WareSatz& w = Ware[ware];
  int32_t m = bestand / w.Volumen > frei / w.Volumen ? frei / w.Gewicht : bestand / w.Gewicht;
  m = NachGeld(m, p.Geld, Stadt[stadt].Kaufpreis[ware]);
  *maximum = m;
}

Blaettern BlaettereZurueck(Handelsbuchzustand& z) {
  if (z.Lagerseite && z.Seite == 0) {
    z.Lagerseite = false;
    z.Seite = SeitenJeSeite - 1;
    return Blaettern::Schiffsseite;
  }
  if (z.Seite > 0) {
    --z.Seite;
    return Blaettern::Seite;
  }
  return Blaettern::Nichts;
}

Blaettern BlaettereVor(Handelsbuchzustand& z) {
  if (!z.Lagerseite && z.Seite == SeitenJeSeite - 1 && z.LagerAngeboten) {
    z.Lagerseite = true;
    z.Seite = 0;
    return Blaettern::Lagerseite;
  }
  if (z.Seite < SeitenJeSeite - 1) {
    ++z.Seite;
    return Blaettern::Seite;
  }
  return Blaettern::Nichts;
}

void PfeilSchritt(Handelsbuchzustand& z, int taste) {
  const bool rechts = taste == Tastentabelle.Rechts && z.Menge < z.Maximum;
  const bool links = taste == Tastentabelle.Links && z.Menge > 0;
  if (!rechts && !links) return;
  z.Schritt = taste == z.LetzterPfeil ? z.Schritt + 1 : 1;
  z.LetzterPfeil = taste;
  if (rechts) {
    if (z.Menge + z.Schritt < z.Maximum) z.Menge += z.Schritt;
    if (z.Menge + z.Schritt >= z.Maximum) z.Menge = z.Maximum;
  } else {
    if (z.Menge - z.Schritt >= 0) z.Menge -= z.Schritt;
    if (z.Menge - z.Schritt < 0) z.Menge = 0;
  }
}

int32_t MengeBeiMaus(int32_t maximum, int mausX) {
  const int64_t v = std::clamp(mausX - 10, 0, 620);
  return static_cast<int32_t>(v * maximum / 620);
}

int StartModus(int spieler, bool kreditkauf) {
  bool ladung = false;
  for (int g = 0; g < AnzahlWaren; ++g) {
    if (Spieler[spieler].Ladung[g] > 0) ladung = true;
  }
  return ladung && !kreditkauf ? ModusVerkauf : ModusKauf;
}

int UmgeschalteterModus(int modus, bool kreditkauf) {
  if (modus == ModusVerkauf) return ModusKauf;
  return kreditkauf ? ModusKauf : ModusVerkauf;
}

int Fuellstufe(int32_t gesamt, int32_t frei) {
  if (gesamt <= 0) return -1;
  const int64_t stufe = (int64_t{gesamt} - frei) * 100 / gesamt / 10;
  if (stufe == 10) return 9;
  return stufe >= 0 && stufe <= 9 ? static_cast<int>(stufe) : -1;
}
