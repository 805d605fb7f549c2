/*
 * Runs the daily chance events of towns and human fleets. Stadtereignisse first rolls for the
 * start of each lasting event; a start stamps the date and a number of days into the town's
 * record. On weekday 6 it also runs that event's weekly step, which cuts stocks and counts the
 * days down. The follow-ups form a chain: a summer event can lead to the first, that to the second
 * and that to the third, each clearing the start date it grew from. Storms and the one-day
 * disasters come last and leave no counter behind.
 */
#include "regeln/ereignisse.h"

#include <cstdio>

#include "regeln/anzeige.h"
#include "regeln/buchhaltung.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"

namespace {

// Indexes of the event counters.
constexpr int LandBeginn = 0;
constexpr int SommerBeginn = 1;
constexpr int HerbstBeginn = 2;
constexpr int Folge1Beginn = 3;
constexpr int Folge2Beginn = 4;
constexpr int Folge3Beginn = 5;
// The slots from here on hold days left, while those above hold the Datumszahl of the start. The
// third follow-up has no slot here, as Werftpause counts its days.
constexpr int LandDauer = 6;
constexpr int SommerDauer = 7;
constexpr int HerbstDauer = 8;
constexpr int Folge1Dauer = 9;
constexpr int Folge2Dauer = 10;

constexpr int NachrichtLagerBeschaedigt = 35;
constexpr int NachrichtWareZerstoert = 36;

void Nachricht(const char* name, int wg, int32_t art, int32_t stadt) {
  // The buffer has the size of the chronicle's text field, so snprintf cuts a long line to what an
  // entry can hold.
  char zeile[sizeof(Chronikeintrag::Text)];
  std::snprintf(zeile, sizeof zeile, "%d. %s %d %s: %s", SpielDatum.Tag, Monatsname[SpielDatum.Monat],
                SpielDatum.Jahr, name, WG(wg));
  FuegeChronikHinzu(zeile, art, stadt);
}

const char* Landesname(int32_t land) { return (land >= 0 && land < 9) ? Landname[land] : ""; }

// Stock of a good times zaehler / nenner.
void Kuerze(StadtSatz& stadt, int g, int32_t zaehler, int32_t nenner) {
  // The product is taken in 64 bits, as a large stock times 80 would overflow 32. Division rounds
  // down and weekly cuts compound: at 70 / 100, a stock of 1000 goes to 700, 490 and 343.
  stadt.Bestand[g] = Begrenzt(static_cast<int64_t>(stadt.Bestand[g]) * zaehler / nenner);
}

// Seven days less, not below 0.
int32_t EineWocheWeniger(int32_t tage) { return tage > 7 ? tage - 7 : 0; }

int32_t Seit(int32_t beginn) { return SpielDatum.Datumszahl - beginn; }

void Landereignis(int32_t d) {
  if (SpielDatum.Monat != 11 || d != 5 || Zufall(100) >= 65) {
    return;
  }
  const int32_t l = Zufall(10);
  if (l < 1 || l > 6) {
    return;
  }
  // Remembers the last town hit, so the land gets a single news line however many towns are
  // struck, and none when all its towns already have the event running.
  int getroffen = -1;
  for (int t = 0; t <= 10; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Land == l && stadt.Ereignisdauer[LandDauer] <= 0) {
      stadt.Ereignisdauer[LandBeginn] = SpielDatum.Datumszahl;
      stadt.Ereignisdauer[LandDauer] = Zufall(75) + 45;
      getroffen = t;
    }
  }
  if (getroffen >= 0) {
    Nachricht(Landname[l], 45, 5, getroffen);
  }
}

void Herbstereignis(int T) {
  StadtSatz& stadt = Stadt[T];
  const int m = SpielDatum.Monat;
  // The draws sit between the other tests, and && stops at the first that fails. Reordering the
  // conditions would change how often Zufall is called.
  if ((m == 9 || m == 10) && Zufall(100) < 55 && T > 3 && T != 11 && stadt.Ereignisdauer[HerbstDauer] <= 0 &&
      Zufall(100) < 5) {
    stadt.Ereignisdauer[HerbstBeginn] = SpielDatum.Datumszahl;
    stadt.Ereignisdauer[HerbstDauer] = Zufall(20) + 60;
    Nachricht(stadt.Name, 47, 7, T);
  }
}

void Sommerereignis(int T) {
  StadtSatz& stadt = Stadt[T];
  const int m = SpielDatum.Monat;
  if (m >= 5 && m <= 8 && Zufall(100) < 40 && stadt.Ereignisdauer[SommerDauer] <= 0 && Zufall(100) < 10) {
    stadt.Ereignisdauer[SommerBeginn] = SpielDatum.Datumszahl;
    stadt.Ereignisdauer[SommerDauer] = Zufall(20) + 60;
    Nachricht(stadt.Name, 48, 6, T);
  }
}

void ErsteFolge() {
  for (int t = 0; t < AnzahlHaefen; ++t) {
    StadtSatz& stadt = Stadt[t];
    // A start date of 0 means that no event is waiting for its follow-up.
    if (stadt.Ereignisdauer[SommerBeginn] == 0) {
      continue;
    }
    const int32_t seit = Seit(stadt.Ereignisdauer[SommerBeginn]);
    // The follow-up can only start 211 to 239 days after the summer event. If that window passes,
    // the old date stays without effect until a new summer event overwrites it.
    if (Zufall(100) < 50 && seit > 210 && seit < 240 && Zufall(100) < 10) {
      stadt.Ereignisdauer[Folge1Beginn] = SpielDatum.Datumszahl;
      // Clearing the date makes the follow-up happen once at most for each summer event.
      stadt.Ereignisdauer[SommerBeginn] = 0;
      stadt.Ereignisdauer[Folge1Dauer] = 30;
      Nachricht(stadt.Name, 49, 8, t);
    }
  }
}

void ZweiteFolge() {
  for (int t = 0; t < AnzahlHaefen; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Ereignisdauer[Folge1Beginn] == 0) {
      continue;
    }
    const int32_t seit = Seit(stadt.Ereignisdauer[Folge1Beginn]);
    if (Zufall(100) < 10 && seit > 30 && seit < 60 && Zufall(100) < 40) {
      stadt.Ereignisdauer[Folge2Beginn] = SpielDatum.Datumszahl;
      stadt.Ereignisdauer[Folge1Beginn] = 0;
      stadt.Ereignisdauer[Folge2Dauer] = 30;
      Nachricht(stadt.Name, 50, 9, t);
    }
  }
}

void DritteFolge() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Ereignisdauer[Folge2Beginn] == 0) {
      continue;
    }
    const int32_t seit = Seit(stadt.Ereignisdauer[Folge2Beginn]);
    // Starts only while Fortsetzen is 0; DritteFolgeWoche ends the pause early once it is 1.
    if (Zufall(100) < 5 && QuestZustand.Fortsetzen == 0 && seit > 30 && seit < 60 && Zufall(100) <= 20) {
      stadt.Ereignisdauer[Folge2Beginn] = 0;
      stadt.Ereignisdauer[Folge3Beginn] = SpielDatum.Datumszahl;
      stadt.Werftpause = Zufall(50) + 80;
      Nachricht(stadt.Name, 51, 10, t);
    }
  }
}

// Steps 2, 4, 6, 8, 10 and 12 of the events: the weekly damage.
void LandWoche() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Ereignisdauer[LandDauer] > 0) {
      Kuerze(stadt, 7, 70, 100);
      Kuerze(stadt, 0, 80, 100);
      // This counter may fall below 0, for example from 45 down to 3 and then to -4, which is why
      // the tests for a running event compare with 0 and not for equality.
      stadt.Ereignisdauer[LandDauer] -= 7;
    }
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Ereignisdauer[LandDauer] == 1) {
      Nachricht(Landesname(Stadt[t].Land), 46, 5, t);
    }
  }
}

void HerbstWoche() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Ereignisdauer[HerbstDauer] > 0) {
      Kuerze(stadt, 4, 70, 100);
      stadt.Ereignisdauer[HerbstDauer] = EineWocheWeniger(stadt.Ereignisdauer[HerbstDauer]);
    }
  }
}

void SommerWoche() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Ereignisdauer[SommerDauer] > 0) {
      Kuerze(stadt, 2, 70, 100);
      Kuerze(stadt, 0, 80, 100);
      stadt.Ereignisdauer[SommerDauer] = EineWocheWeniger(stadt.Ereignisdauer[SommerDauer]);
    }
  }
}

void ErsteFolgeWoche() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Ereignisdauer[Folge1Dauer] > 0) {
      for (int g : {0, 2, 3}) {
        Kuerze(stadt, g, 40, 100);
      }
      Kuerze(stadt, 7, 20, 100);
      Kuerze(stadt, 4, 10, 100);
      Kuerze(stadt, 10, 40, 100);
      // The 30 days set at the start give five weekly cuts, as the counter runs 30, 23, 16, 9, 2,
      // 0.
      stadt.Ereignisdauer[Folge1Dauer] = EineWocheWeniger(stadt.Ereignisdauer[Folge1Dauer]);
    }
  }
}

void ZweiteFolgeWoche() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Ereignisdauer[Folge2Dauer] <= 0) {
      continue;
    }
    for (LagerhausSatz& lager : Lagerhaus) {
      if (lager.Stadt == t && IstMensch(lager.Besitzer)) {
        // Integer division rounds down each week, so a condition of 100 goes to 95, 90, 85, 80 and
        // 76 over the five weeks.
        lager.Zustand = lager.Zustand * 95 / 100;
      }
    }
    Kuerze(stadt, 0, 40, 100);
    stadt.Ereignisdauer[Folge2Dauer] = EineWocheWeniger(stadt.Ereignisdauer[Folge2Dauer]);
  }
}

void DritteFolgeWoche() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    StadtSatz& stadt = Stadt[t];
    if (stadt.Werftpause <= 0) {
      continue;
    }
    // A tenth of the current population is lost each week, so the loss shrinks as the town does:
    // 1000 becomes 900, then 810.
    stadt.Einwohner -= Begrenzt(static_cast<int64_t>(stadt.Einwohner) * 100 / 1000);
    for (int g : {0, 2, 4, 9}) {
      Kuerze(stadt, g, 10, 100);
    }
    Kuerze(stadt, 7, 20, 100);
    stadt.Werftpause -= 7;
    // The window is six days wide and the counter moves by seven, so the workers are cut once at
    // most in a pause. A start of 80 reaches it at 45, where 23 workers become 20.
    if (stadt.Werftpause >= 44 && stadt.Werftpause <= 49) {
      for (ManufakturSatz& m : Manufaktur) {
        if (m.Stadt == t && IstMensch(m.Besitzer)) {
          m.Knechte = m.Knechte * 100 / 115;
        }
      }
    }
    // Setting the counter to 0 here lets the test below write the closing news in the same step.
    if (QuestZustand.Fortsetzen == 1) {
      stadt.Werftpause = 0;
    }
    if (stadt.Werftpause <= 0) {
      Nachricht(stadt.Name, 52, 10, t);
      stadt.Werftpause = 0;
    }
  }
}

// Goods 4, 3 and 5 go overboard in a strong storm: 30 % of the whole units.
void WirfUeberBord(SpielerSatz& s) {
  for (int g : {4, 3, 5}) {
    const int32_t einheiten = Einheiten(g, s.Ladung[g]);
    if (einheiten <= 0) {
      continue;
    }
    // Rounded down, so 10 units lose 3 and fewer than 4 lose none.
    const int32_t weg = einheiten * 30 / 100;
    const int32_t kg = weg * Ware[g].Gewicht;
    s.Ladung[g] = s.Ladung[g] > kg ? s.Ladung[g] - kg : 0;
    // The weight and room of the lost goods go back to the ship's free values, which must stay in
    // step with the cargo.
    s.FKap += kg;
    s.FRaum += weg * Ware[g].Volumen;
  }
}

void Sturm(int p) {
  SpielerSatz& s = Spieler[p];
  int32_t staerke = Zufall(90);
  if (staerke == 0) {
    staerke = 1;
  }
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (!Nutzbar(schiff)) {
      continue;
    }
    // Both losses are whole percentages: strength 90 leaves 82 % of SZ and 91 % of RZ, while
    // strength 4 takes nothing. The floor of 1 below keeps a storm from bringing either value to
    // 0.
    const int32_t sz = schiff.SZ * (100 - staerke / 5) / 100;
    const int32_t rz = schiff.RZ * (100 - staerke / 10) / 100;
    schiff.SZ = sz < 1 ? 1 : sz;
    schiff.RZ = rz < 1 ? 1 : rz;
  }
  // Cargo is lost from strength 41, the same point at which SturmNachricht moves from notice 26 to
  // 27.
  if (staerke > 40) {
    WirfUeberBord(s);
  }
  Anzeige.ZeigeSturm(p, staerke);
}

void Stuerme() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    const SpielerSatz& s = Spieler[p];
    if (s.Reisetage <= 1 || s.Spielerart != 0 || s.AktiveSchiffe <= 0) {
      continue;
    }
    // Both draws must succeed; a destination numbered 8 or higher lowers the second limit from 15
    // to 8.
    if (Zufall(100) < 5 && Zufall(100) < (s.Ziel >= 8 ? 8 : 15)) {
      Sturm(p);
    }
  }
}

bool BesitztLagerIn(int p, int t) {
  for (const LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer == p && lager.Stadt == t) {
      return true;
    }
  }
  return false;
}

void WareZerstoert(int32_t d, int T) {
  if (d != 10 || Zufall(100) >= 35) {
    return;
  }
  // The town's news appears even if no player has a warehouse there; the personal notice below
  // goes only to players who lost goods.
  Nachricht(Stadt[T].Name, 54, 3, T);
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    if (!BesitztLagerIn(p, T)) {
      continue;
    }
    SpielerSatz& s = Spieler[p];
    bool zerstoert = false;
    for (int g : {0, 4, 10, 14}) {
      if (s.Lagerbestand[T][g] > 0) {
        // The freed space must be added before the stock is set to 0, or the warehouse would lose
        // that capacity.
        s.FreieGesLagerkapazitaet[T] += s.Lagerbestand[T][g];
        s.Lagerbestand[T][g] = 0;
        zerstoert = true;
      }
    }
    if (zerstoert) {
      MerkeNachricht(p, T, NachrichtWareZerstoert);
    }
  }
}

void Stadtunglueck(int32_t d, int T) {
  if (d != 5 || Zufall(100) >= 10) {
    return;
  }
  StadtSatz& stadt = Stadt[T];
  stadt.Einwohner -= Zufall(stadt.Einwohner / 100);
  Nachricht(stadt.Name, 53, 2, T);
  // Good 7 is wiped out entirely, and the general cut to three quarters below leaves it at 0.
  stadt.Bestand[7] = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    stadt.Bestand[g] = static_cast<int32_t>(stadt.Bestand[g] * 0.75);
  }
  // The factor is a single-precision constant used at double precision, so
  // 100 becomes 69 and 50 becomes 34.
  for (LagerhausSatz& lager : Lagerhaus) {
    if (lager.Stadt == T && IstMensch(lager.Besitzer)) {
      lager.Zustand = static_cast<int32_t>(static_cast<double>(lager.Zustand) * static_cast<double>(0.7f));
      MerkeNachricht(lager.Besitzer, T, NachrichtLagerBeschaedigt);
    }
  }
}

}  // namespace

void Stadtereignisse() {
  // One draw serves three events: 5 opens both the land-wide event and the town disaster, 10 the
  // loss of warehouse goods. The loss of goods therefore never falls on the same day as either of
  // the others.
  const int32_t d = Zufall(60);
  const int T = Zufall(11);
  const bool woche = SpielDatum.Wochentag == 6;
  Landereignis(d);
  // The weekly step follows the start, so an event that begins on weekday 6 does its first damage
  // and loses its first seven days at once.
  if (woche) {
    LandWoche();
  }
  Herbstereignis(T);
  if (woche) {
    HerbstWoche();
  }
  Sommerereignis(T);
  if (woche) {
    SommerWoche();
  }
  ErsteFolge();
  if (woche) {
    ErsteFolgeWoche();
  }
  ZweiteFolge();
  if (woche) {
    ZweiteFolgeWoche();
  }
  DritteFolge();
  if (woche) {
    DritteFolgeWoche();
  }
  Stuerme();
  WareZerstoert(d, T);
  Stadtunglueck(d, T);
}

// Departs: a storm of strength 25 reports as one of 26-40, a choice the rule leaves open.
int SturmNachricht(int32_t staerke) {
  // The limits are tested in rising order, so each step needs only its upper bound: 60 gives 27
  // and 61 gives 28.
  if (staerke < 25) {
    return 25;
  }
  if (staerke <= 40) {
    return 26;
  }
  return staerke <= 60 ? 27 : 28;
}
