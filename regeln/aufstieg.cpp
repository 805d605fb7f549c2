#include "regeln/aufstieg.h"

#include "welt/rechnen.h"
#include "welt/welt.h"

namespace {

// The places of `Aufstiegswerte`, in the order of the keys of aufab.txt.
enum Wert {
  A1, A2, A3, B1, B2, B3, C1, C2, C3, D1, D2, D3,
  F12, F13, F23, M, MA2, MA3, R1, R2, R3,
};

int64_t W(Wert w) { return Aufstiegswerte[w]; }

// A product of requirement values as the comparisons need it: one beyond
// 64 bits stays at the end of the range on its side, which every compared
// value lies within.
int64_t Mal(int64_t a, int64_t b) {
  int64_t produkt = 0;
  if (__builtin_mul_overflow(a, b, &produkt)) {
    return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  }
  return produkt;
}

// What the rules compare, for one player.
struct Lage {
  int64_t L;   // standing with England
  int64_t P;   // political points
  int64_t V;   // total wealth
  int32_t J;   // year
  int G;       // title held
  int H;       // town of the title held, -1 none
  int p;
  int64_t S(int t) const { return Stadt[t].AnsehenStadt[p]; }
  int64_t K(int t) const { return IstMensch(p) ? Stadt[t].Bekanntheit[p] : 0; }
};

// The town of class k for a title: a free one, later ones replacing earlier
// ones by a coin toss; -1 when every such town's title is held.
int Kandidat(int klasse) {
  int kandidat = -1;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Titelklasse == klasse && Stadt[t].Titelmarke == 0 && (kandidat < 0 || Zufall(100) < 50)) {
      kandidat = t;
    }
  }
  return kandidat;
}

// A first title of class k (codes 1-3), or a higher one with the factor.
bool Verdient(const Lage& x, int t, Wert a, Wert b, Wert c, Wert d, int64_t faktor) {
  return x.L > Mal(W(a), faktor) && x.S(t) > Mal(W(b), faktor) && x.V > Mal(W(c), faktor) && x.K(t) == 0 &&
         x.J > W(d);
}

// Codes 21, 31 and 32: short of the higher grade in town `knapp` (the
// standing there tested), but worth the lower one in town `wert`.
bool Abstieg(const Lage& x, int knapp, int wert, Wert aHoch, Wert bHoch, Wert cHoch, Wert ma, Wert a, Wert b,
             Wert c, Wert r) {
  const int64_t f = Mal(W(F12), W(M));
  const bool kurz = x.L < Mal(W(aHoch), f) || x.S(knapp) < Mal(W(bHoch), f) || x.V < Mal(W(cHoch), f) ||
                    x.P < W(ma) || x.S(knapp) < 0;
  return kurz && x.K(wert) == 0 && x.L > Mal(W(a), W(M)) && x.S(wert) > Mal(W(b), W(M)) &&
         x.V > Mal(W(c), W(M)) && x.P > W(r);
}

// Codes 10, 20 and 30: no longer worth any title.
bool Unwuerdig(const Lage& x) {
  // Departs: a title without its town (a damaged save) counts as lost, as its standing and notoriety would be read outside the town tables.
  if (!IstStadt(x.H)) {
    return true;
  }
  return x.L < Mal(W(A1), W(M)) || x.S(x.H) < Mal(W(B1), W(M)) || x.V < Mal(W(C1), W(M)) || x.K(x.H) > 0 ||
         x.P < W(R1);
}

}  // namespace

void PruefeAufstieg(int p, int8_t& ziel) {
  ziel = KeinAufstieg;
  if (!IstMensch(p)) {
    return;
  }
  const SpielerSatz& s = Spieler[p];
  const Lage x{s.Landespunkte[England], s.PolPunkte, BerechneGesamtvermoegen(p), SpielDatum.Jahr, s.Titel,
               Titelstand[p].Stadt, p};
  const int t1 = Kandidat(1);
  const int t2 = Kandidat(2);
  const int t3 = Kandidat(3);
  int code = 0;
  if (t1 >= 0 && x.G == 0 && Verdient(x, t1, A1, B1, C1, D1, 1)) code = 1;
  if (t2 >= 0 && x.G == 0 && Verdient(x, t2, A2, B2, C2, D2, 1)) code = 2;
  if (t3 >= 0 && x.G == 0 && Verdient(x, t3, A3, B3, C3, D3, 1)) code = 3;
  if (t2 >= 0 && x.G == 1 && Verdient(x, t2, A2, B2, C2, D2, W(F12)) && x.P > W(R2)) code = 12;
  if (t3 >= 0 && x.G == 1 && Verdient(x, t3, A3, B3, C3, D3, W(F13)) && x.P > W(R3)) code = 13;
  if (t3 >= 0 && x.G == 2 && Verdient(x, t3, A3, B3, C3, D3, W(F23)) && x.P > W(R3)) code = 23;
  if (t1 >= 0 && x.G == 2 && Abstieg(x, t1, t1, A2, B2, C2, MA2, A1, B1, C1, R1)) code = 21;
  if (t1 >= 0 && x.G == 3 && Abstieg(x, t1, t1, A2, B2, C2, MA2, A1, B1, C1, R1)) code = 31;
  // Departs: code 32 also needs a T1 town, as its worth is tested on the standing and notoriety there, which without one would be read outside the town tables.
  if (t2 >= 0 && t1 >= 0 && x.G == 3 && Abstieg(x, t2, t1, A3, B3, C3, MA3, A2, B2, C2, R2)) code = 32;
  if (x.G >= 1 && x.G <= 3 && Unwuerdig(x)) code = x.G * 10;
  switch (code) {
    case 10: case 20: case 30:
      ziel = TitelVerloren;
      break;
    case 1: case 21: case 31:
      ziel = static_cast<int8_t>(t1);
      break;
    case 2: case 12: case 32:
      ziel = static_cast<int8_t>(t2);
      break;
    case 3: case 13: case 23:
      ziel = static_cast<int8_t>(t3);
      break;
    default:
      break;
  }
}

int64_t BerechneGesamtvermoegen(int p) {
  if (!IstSpieler(p)) {
    return 0;
  }
  int64_t summe = Spieler[p].Geld;
  for (const LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer == p && IstStadt(lager.Stadt)) {
      const int64_t wohlstand = Stadt[lager.Stadt].Wohlstand;
      summe += (wohlstand + 100) * (static_cast<int64_t>(lager.Kapazitaet) * 100) * lager.Zustand / 100 / 1000 * 1000;
    }
  }
  return summe;
}
