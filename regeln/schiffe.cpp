/*
 * Runs the players' ships through the yards: new ships are ordered, built and taken over, and
 * existing ones go into a dock for repair or refitting and are fetched again. A docked ship keeps
 * its slot in the fleet with Verw 3, while the dock record points back to it by owner and slot and
 * holds the crew, name and earlier use to be restored. Checks come first, then the order, which
 * takes money and market goods; the daily countdowns shorten the work and afterwards the time left
 * for collection. Ships entering or leaving a dock also change the fleet's totals in the player
 * record, which must stay in step with them.
 */
#include "regeln/schiffe.h"

#include <cstring>

#include "regeln/anzeige.h"
#include "regeln/handel.h"
#include "welt/datendateien.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/questzustand.h"

namespace {

constexpr int Kriegsholz = 7;   // the main building material
// The number of the question's text, not a count of sailors.
constexpr int MannschaftAnLand = 66;

// Turns a tonnage into the measure from which prices and building material are reckoned. An
// unknown type gives 0, and with it a value and a price of 0.
double Typfaktor(int typ) {
  if (typ == 0 || typ == 1) {
    return 2.5;
  }
  if (typ >= 2 && typ <= 4) {
    return 3.0;
  }
  if (typ == 5 || typ == 6) {
    return 3.5;
  }
  return 0.0;
}

bool IstSchiffsplatz(int k) { return k >= 0 && k < AnzahlSchiffsplaetze; }

bool SchiffDa(int p, int k) {
  return IstSpieler(p) && IstSchiffsplatz(k) && IstSchiffstyp(Spieler[p].Schiffe[k].Typ);
}

int32_t Reparaturkosten(int art, int t, int32_t prozent, int typ) {
  return art == 0 ? ReparaturkostenSegel(t, prozent, typ) : ReparaturkostenRumpf(t, prozent, typ);
}

int32_t Zustandswert(const SchiffsDaten& schiff, int art) { return art == 0 ? schiff.SZ : schiff.RZ; }

// Belegung holds the type of the docked ship, and a value below KeinSchiff means occupied. One
// free dock is enough for the answer false.
bool DocksBelegt(int t) {
  for (const WerftdockSatz& dock : Werftdock[t]) {
    if (dock.Belegung >= KeinSchiff) {
      return false;
    }
  }
  return true;
}

int FreiesDock(int t) {
  for (int d = 0; d < DocksJeStadt; ++d) {
    if (Werftdock[t][d].Belegung == KeinSchiff) {
      return d;
    }
  }
  return -1;
}

int DockDesSchiffs(int t, int p, int k) {
  for (int d = 0; d < DocksJeStadt; ++d) {
    const WerftdockSatz& dock = Werftdock[t][d];
    // Belegung has to be tested as well: when a ship is lost for not being collected,
    // ZaehleWerftdocksHerunter frees the dock but leaves owner and slot standing.
    if (dock.Belegung != KeinSchiff && dock.Besitzer == p && dock.Schiff == k) {
      return d;
    }
  }
  return -1;
}

// What the rest of the fleet must take over when the ship leaves it: its
// tonnage less the equipment of all usable ships and 200 kg a sailor.
bool FlotteNimmtLastNicht(int p, int k) {
  const SpielerSatz& s = Spieler[p];
  const SchiffsDaten& schiff = s.Schiffe[k];
  int64_t last = schiff.Tonnage;
  for (const SchiffsDaten& anderes : s.Schiffe) {
    if (!Nutzbar(anderes)) {
      continue;
    }
    for (int i = 0; i < 6; ++i) {
      last -= static_cast<int64_t>(anderes.Ausruestung[i]) * Ware[Ausruestungsware[i]].Gewicht;
    }
  }
  last -= 200 * static_cast<int64_t>(schiff.Matrosen);
  // A ship of 30000 with 20 sailors and no equipment in the fleet leaves 30000 - 4000 = 26000.
  // With 25000 kg free the answer is true and the ship may not leave; exactly 26000 is enough.
  return last > s.FKap;
}

// Takes kg of a good from the town's market.
// Departs: the stock stops at 0, as repairs and yard jobs take more than it holds and a negative stock sells goods the market lacks.
void NimmVomMarkt(int t, int g, int64_t kg) {
  const int64_t rest = Stadt[t].Bestand[g] - kg;
  Stadt[t].Bestand[g] = Begrenzt(rest < 0 ? 0 : rest);
}

// The question whether the crew goes ashore while the ship lies in dock.
void FrageMannschaft(WerftdockSatz& dock, SpielerSatz& s, SchiffsDaten& schiff, bool freiMachen) {
  uint8_t antwort = 0;
  // On 0 the crew stays with the ship and the dock notes its size, for which ZahleWochenkosten
  // takes wages. Otherwise the sailors are gone for good, and HoleSchiffAusDock returns the ship
  // with a crew of 0.
  if (Anzeige.FrageJaNeinWert(WG(MannschaftAnLand), &antwort) == 0) {
    dock.Mannschaft = schiff.Matrosen;
    return;
  }
  // Dismissed sailors give back the 200 kg and the 500 of room each of them took from the fleet.
  if (freiMachen) {
    s.FKap = Begrenzt(s.FKap + 200 * static_cast<int64_t>(schiff.Matrosen));
    s.FRaum = Begrenzt(s.FRaum + 500 * static_cast<int64_t>(schiff.Matrosen));
  }
  dock.Mannschaft = 0;
  schiff.Matrosen = 0;
}

// Also runs for a ship already in its dock that gets a further repair, which sets the time for
// collection back to 100 days.
void LegeInsDock(WerftdockSatz& dock, int p, int k) {
  const SchiffsDaten& schiff = Spieler[p].Schiffe[k];
  dock.Schiff = k;
  dock.Besitzer = static_cast<int8_t>(p);
  dock.Belegung = schiff.Typ;
  dock.Abholfrist = 100;
}

void SchiffLiegtImDock(SchiffsDaten& schiff, WerftdockSatz& dock, int t) {
  std::memcpy(dock.Schiffsname, schiff.Name, sizeof dock.Schiffsname);
  schiff.Liegeort = static_cast<int8_t>(t);
  // Overwrites the ship's use, so the caller must have stored AlteVerw beforehand.
  schiff.Verw = 3;
}

// The first of the default ship names that none of the player's ships bears.
void NeuerSchiffsname(int p, char* name) {
  for (const char* vorschlag : Schiffsnamen) {
    bool vergeben = false;
    for (const SchiffsDaten& schiff : Spieler[p].Schiffe) {
      // Empty slots are passed over, so a name left in one does not block it. When all suggestions
      // are taken the first is used again; the name buffer needs 21 bytes.
      vergeben = vergeben || (schiff.Typ != KeinSchiff && std::strncmp(schiff.Name, vorschlag, 20) == 0);
    }
    if (!vergeben) {
      SetzeText(name, 21, vorschlag);
      return;
    }
  }
  SetzeText(name, 21, Schiffsnamen[0]);
}

// The owner and slot are checked before they serve as indices, as an empty dock holds Niemand and
// -1.
bool DockschiffNochDa(const WerftdockSatz& dock) {
  return IstSpieler(dock.Besitzer) && IstSchiffsplatz(dock.Schiff) &&
         Spieler[dock.Besitzer].Schiffe[dock.Schiff].Verw == 3;
}

}  // namespace

void LeereWartendeSchiffe() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    WartendesSchiff[p] = KeinWartendesSchiff();
    Wartefrist[p] = 0;
  }
}

int32_t TonnageImJahr(int typ) {
  if (!IstSchiffstyp(typ)) {
    return 0;
  }
  return static_cast<int32_t>(Jahrestonnage(typ, SpielDatum.Jahr));
}

// For example, a type 2 ship of 10000 is worth 30000.
int32_t Schiffstypwert(int typ) { return Begrenzt(static_cast<int64_t>(TonnageImJahr(typ) * Typfaktor(typ))); }

// Larger ships take longer, and more inhabitants shorten the work within a size class. With 30000
// inhabitants and a type 0 ship of 20000: mass 25 * 20000 / 10000 = 50, divisor 30000 / 15 / 50 =
// 40, 365 / 40 = 9, class 1, so 9 + 75 = 84 days. The divisions drop their remainders, so changing
// their order changes the result.
int32_t BerechneBauzeit(int t, int typ) {
  const int32_t b = (typ == 0 || typ == 1) ? 25 : (typ <= 4 ? 30 : 35);
  const int32_t p = Stadt[t].Einwohner;
  const int32_t klasse = p < 35000 ? 1 : (p < 60000 ? 2 : 3);
  // Departs: both divisors are at least 1, as a small town or a ship without tonnage would divide by 0.
  int64_t mass = static_cast<int64_t>(b) * TonnageImJahr(typ) / 10000;
  if (mass < 1) {
    mass = 1;
  }
  int64_t teiler = p / 15 / mass;
  if (teiler < 1) {
    teiler = 1;
  }
  return Begrenzt(365 / teiler * klasse + 75);
}

int32_t SchiffsbauPreis(int t, int typ) {
  const StadtSatz& s = Stadt[t];
  // With all prices at 100 the material comes to 80 + 20 = 100. A type 0 ship of 20000 has the
  // value 50000 and costs 50000 * 100 * 1.5 / 1000 = 7500. The cast makes the sum a double before
  // the prices could overflow as integers.
  const double material = 0.8 * s.Kaufpreis[5] +
                          0.05 * (s.Kaufpreis[6] + static_cast<double>(s.Kaufpreis[10]) + s.Kaufpreis[7] + s.Kaufpreis[9]);
  return Begrenzt(static_cast<int64_t>(TonnageImJahr(typ) * Typfaktor(typ) * material * 1.5 / 1000));
}

// Returns 1 when the order may be placed, else 2 after showing one message. The reasons are tested
// in rising priority and a later one overwrites an earlier: a player with too little cash and an
// order of his own here sees the message for cash, reason 5.
int PruefeBaubedingungen(int t, int p, int typ) {
  const StadtSatz& stadt = Stadt[t];
  const SpielerSatz& s = Spieler[p];
  const int32_t m = Schiffstypwert(typ);
  const int32_t bedarf = static_cast<int32_t>(m * 0.8);
  const int32_t klein = static_cast<int32_t>(m * 0.05);
  const double anzahlung = SchiffsbauPreis(t, typ) * 0.25;
  int grund = 0;
  if (stadt.Bestand[Kriegsholz] < bedarf || stadt.Bestand[12] < klein || stadt.Bestand[20] < klein ||
      stadt.Bestand[10] < klein || stadt.Bestand[8] < klein || anzahlung >= s.Geld) {
    grund = 1;
  }
  // Docking takes a ship out of AktiveSchiffe, so ships in docks and on building slots of all
  // towns are added without counting any twice. Five in total is the limit.
  int schiffe = s.AktiveSchiffe;
  bool alleBelegt = true;
  bool eigenerAuftrag = false;
  for (int stadtIndex = 0; stadtIndex < AnzahlStaedte; ++stadtIndex) {
    for (const WerftdockSatz& dock : Werftdock[stadtIndex]) {
      schiffe += (dock.Besitzer == p && dock.Belegung < KeinSchiff) ? 1 : 0;
    }
    for (const SchiffsbauplatzSatz& platz : Schiffsbauplatz[stadtIndex]) {
      schiffe += (platz.Besitzer == p && platz.Typ < KeinSchiff) ? 1 : 0;
    }
  }
  // Free slots and an own order matter in this town only; an order elsewhere merely counts towards
  // the five ships.
  for (const SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
    alleBelegt = alleBelegt && platz.Tonnage > 0;
    eigenerAuftrag = eigenerAuftrag || (platz.Tonnage > 0 && platz.Besitzer == p);
  }
  if (s.AktiveSchiffe >= 5 || schiffe >= 5) {
    grund = 2;
  }
  if (alleBelegt) {
    grund = 3;
  }
  if (eigenerAuftrag) {
    grund = 4;
  }
  if (anzahlung > s.Geld) {
    grund = 5;
  }
  switch (grund) {
    case 0:
      return 1;
    case 1:
      // A good the town has enough of gives a difference of 0 or below, and so does cash that
      // covers the deposit.
      Anzeige.ZeigeBaumaterialFehlt(bedarf - stadt.Bestand[Kriegsholz], klein - stadt.Bestand[12], klein - stadt.Bestand[20],
                            klein - stadt.Bestand[10], klein - stadt.Bestand[8],
                            Begrenzt(static_cast<int64_t>(anzahlung) - s.Geld));
      break;
    case 2:
    case 3:
      Anzeige.ZeigeWerftMeldungWG0003();
      break;
    case 4:
      Anzeige.ZeigeWerftAuftrag(p);
      break;
    default:
      Anzeige.ZeigeWerftMeldungWG0005();
      break;
  }
  return 2;
}

// Does not test cash or material, so PruefeBaubedingungen has to have agreed before. Only the
// number of slots in use is checked, against a limit by population: one up to 35000 inhabitants,
// two up to 60000, three above.
void ErteileBauauftrag(int p, int t, int typ) {
  if (!IstSpieler(p) || !IstStadt(t) || !IstSchiffstyp(typ)) {
    return;
  }
  int belegt = 0;
  for (const SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
    belegt += platz.Tonnage > 0 ? 1 : 0;
  }
  const int32_t einwohner = Stadt[t].Einwohner;
  const int grenze = einwohner <= 35000 ? 1 : (einwohner <= 60000 ? 2 : 3);
  if (belegt >= grenze) {
    Anzeige.ZeigeWerftMeldungWG0008();
    return;
  }
  for (SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
    if (platz.Tonnage != 0 || platz.Typ != KeinSchiff) {
      continue;
    }
    SpielerSatz& s = Spieler[p];
    // The finished ship waits for collection as long as it took to build.
    platz.Bauzeit = platz.Abholfrist = BerechneBauzeit(t, typ);
    platz.Besitzer = static_cast<int8_t>(p);
    platz.Typ = static_cast<int8_t>(typ);
    // Holds the full price at first, because the deposit is taken from it, and only afterwards the
    // rest. A price of 7500 gives a deposit of 1875 and a remaining debt of 5625, which adds 5625
    // / 500 = 11 to trade and to the standing in the town.
    platz.Restschuld = SchiffsbauPreis(t, typ);
    platz.Tonnage = TonnageImJahr(typ);
    const int32_t anzahlung = static_cast<int32_t>(platz.Restschuld * 0.25);
    s.Geld -= anzahlung;
    if (IstMensch(p)) {
      // Departs: the total is held at the end of 32 bits, as a long game's payments at an installation's highest prices would overflow it.
      QuestZustand.Investitionen[p][t] = Begrenzt(int64_t{QuestZustand.Investitionen[p][t]} + anzahlung);
    }
    platz.Restschuld = static_cast<int32_t>(platz.Restschuld * 0.75);
    s.Handel += platz.Restschuld / 500;
    Stadt[t].AnsehenStadt[p] += platz.Restschuld / 500;
    // An order in a town of country 2 raises these points, one elsewhere lowers them; a debt below
    // 10000 changes nothing.
    s.TarqPunkte += (Landestabelle[t] == 2 ? 1 : -1) * (platz.Restschuld / 10000);
    return;
  }
}

int HatBauauftrag(int p, int t, int& platzIndex) {
  for (int k = 0; k < BauplaetzeJeStadt; ++k) {
    const SchiffsbauplatzSatz& platz = Schiffsbauplatz[t][k];
    // Finished ships waiting for collection do not count, since their building time is 0. Without
    // a match platzIndex keeps its value.
    if (platz.Tonnage > 0 && platz.Besitzer == p && platz.Bauzeit > 0) {
      platzIndex = k;
      return 1;
    }
  }
  return 0;
}

void UebernehmeNeubau(int p, int t, int k) {
  if (!IstSpieler(p) || !IstStadt(t) || k < 0 || k >= BauplaetzeJeStadt) {
    return;
  }
  SchiffsbauplatzSatz& platz = Schiffsbauplatz[t][k];
  SpielerSatz& s = Spieler[p];
  if (s.Geld < platz.Restschuld) {
    Anzeige.ZeigeWerftMeldungWG0010();
    return;
  }
  // Departs: a slot without an order hands nothing over, as an empty type would count as a ship of the fleet.
  if (!IstSchiffstyp(platz.Typ)) {
    return;
  }
  // When all ship slots are taken the loop ends without a purchase: nothing is paid and the order
  // stays on its slot.
  for (SchiffsDaten& schiff : s.Schiffe) {
    if (schiff.Typ != KeinSchiff) {
      continue;
    }
    LeereSchiffsplatz(schiff);
    schiff.Kampfmarke = 0;
    schiff.Flo = 1;
    schiff.Typ = platz.Typ;
    schiff.Tonnage = platz.Tonnage;
    schiff.Heimatland = static_cast<int8_t>(Stadt[t].Land);
    // Departs: the new ship lies in the yard's town, as an emptied slot keeps another town and the yard's panels would not list the ship there.
    schiff.Liegeort = static_cast<int8_t>(t);
    schiff.SZ = 100;
    schiff.RZ = 100;
    NeuerSchiffsname(p, schiff.Name);
    s.Geld -= platz.Restschuld;
    ++s.AktiveSchiffe;
    s.FKap += platz.Tonnage;
    s.FRaum += platz.Tonnage;
    s.Gkap += platz.Tonnage;
    s.GRaum += platz.Tonnage;
    // Type and tonnage must both be cleared, as ErteileBauauftrag takes a slot only if both are
    // empty. The old owner may remain, since he is read only together with one of them.
    platz.Typ = KeinSchiff;
    platz.Tonnage = 0;
    return;
  }
}

// prozent is the condition the repair starts from, not the part to be repaired. With a ship value
// of 50000, condition 80 and all prices at 100, the material is 9500 and the cost 50000 * 20 /
// 1000 * 9500 / 10000 = 950. Below condition 100 the cost is at least 1.
int32_t ReparaturkostenRumpf(int t, int32_t prozent, int typ) {
  const StadtSatz& s = Stadt[t];
  const double material = 80.0 * s.Kaufpreis[7] + 5.0 * s.Kaufpreis[20] + 5.0 * s.Kaufpreis[12] + 5.0 * s.Kaufpreis[8];
  const int32_t kosten =
      Begrenzt(static_cast<int64_t>(Schiffstypwert(typ) * (100.0 - prozent) / 1000.0 * material / 10000.0));
  return (kosten <= 0 && prozent < 100) ? 1 : kosten;
}

// The same reckoning with good 10 alone: value 50000, condition 80 and price 100 give 200.
int32_t ReparaturkostenSegel(int t, int32_t prozent, int typ) {
  const double segeltuch = Stadt[t].Kaufpreis[10];
  const int32_t kosten = Begrenzt(
      static_cast<int64_t>(Schiffstypwert(typ) * (100.0 - prozent) / 1000.0 * 5.0 * segeltuch * 4.0 / 10000.0));
  return (kosten <= 0 && prozent < 100) ? 1 : kosten;
}

// Returns the percentage points the player can pay for, 0 when the repair is refused. The assumed
// start condition rises until the cost fits his cash: sails at 80 whose full repair costs 200 give
// 85 for a cash of 150, so 15 points. A ship already docked skips the checks for a free dock and
// for the load, as it has passed them on entry.
int32_t MaxReparatur(int t, int p, int k, int art) {
  if ((art != 0 && art != 1) || !SchiffDa(p, k) || !IstStadt(t)) {
    return 0;
  }
  const SchiffsDaten& schiff = Spieler[p].Schiffe[k];
  const bool imDock = schiff.Verw == 3;
  int32_t b = Zustandswert(schiff, art);
  if (DocksBelegt(t) && !imDock) {
    Anzeige.ZeigeWerftMeldungWG0008();
    b = 100;
  }
  if (FlotteNimmtLastNicht(p, k) && !imDock) {
    Anzeige.ZeigeWerftMeldungWG0009();
    b = 100;
  }
  if (imDock) {
    b = Zustandswert(schiff, art);
  }
  while (b < 100 && Reparaturkosten(art, t, b, schiff.Typ) > Spieler[p].Geld) {
    ++b;
  }
  return 100 - b;
}

void NimmReparaturmaterial(int art, int t, int p, int k, int32_t prozent) {
  if (!SchiffDa(p, k) || !IstStadt(t)) {
    return;
  }
  const int64_t x = static_cast<int64_t>(Spieler[p].Schiffe[k].Tonnage) * (100 - prozent) / 100;
  auto menge = [&](double anteil) {
    const int64_t kg = static_cast<int64_t>(x * anteil);
    // Small shares are raised to 1 kg, so a slight repair still uses some of each good. A ship of
    // 20000 repaired by 15 points has x = 3000, which takes 150 kg for the sails, or 2400 kg and
    // three times 150 kg for the hull.
    return (kg < 1 && prozent >= 1) ? int64_t{1} : kg;
  };
  if (art == 0) {
    NimmVomMarkt(t, 10, menge(0.05));
  } else if (art == 1) {
    NimmVomMarkt(t, Kriegsholz, menge(0.8));
    NimmVomMarkt(t, 20, menge(0.05));
    NimmVomMarkt(t, 12, menge(0.05));
    NimmVomMarkt(t, 8, menge(0.05));
  }
}

// prozent is 100 less the points to repair, so the 15 points from MaxReparatur are ordered as 85
// whatever the ship's real condition. Returns the days of work, or 0 when nothing was ordered.
int32_t RepariereSchiff(int t, int p, int32_t prozent, int k, int art) {
  if (prozent < 0 || (art != 0 && art != 1) || !SchiffDa(p, k) || !IstStadt(t)) {
    return 0;
  }
  SpielerSatz& s = Spieler[p];
  SchiffsDaten& schiff = s.Schiffe[k];
  const bool warImDock = schiff.Verw == 3;
  // A docked ship stays in its own dock, which is looked for in this town only. Without a dock the
  // method ends before goods or money are taken.
  const int d = warImDock ? DockDesSchiffs(t, p, k) : FreiesDock(t);
  if (d < 0) {
    return 0;
  }
  WerftdockSatz& dock = Werftdock[t][d];
  NimmReparaturmaterial(art, t, p, k, prozent);
  s.Geld -= Reparaturkosten(art, t, prozent, schiff.Typ);
  // Fifteen points on a ship of 20000 take 15 * 20000 / 100 / 1000 = 3 days; shorter work is
  // raised to one day.
  int32_t tage = Begrenzt(static_cast<int64_t>(100 - prozent) * schiff.Tonnage / 100 / 1000);
  if (tage < 1 && prozent > 0) {
    tage = 1;
  }
  schiff.Flo = 0;
  schiff.Fla = 0;
  if (!warImDock) {
    // Departs: the ship's tonnage leaves Gkap and GRaum too, as fetching it from the dock adds it back and the fleet would grow with every repair.
    --s.AktiveSchiffe;
    s.FKap -= schiff.Tonnage;
    s.FRaum -= schiff.Tonnage;
    s.Gkap -= schiff.Tonnage;
    s.GRaum -= schiff.Tonnage;
    if (art == 0) {
      dock.SegelTage = 0;
    } else {
      dock.RumpfTage = 0;
    }
    // Has to be saved before SchiffLiegtImDock sets the use to 3, or the ship could not get its
    // earlier use back.
    dock.AlteVerw = schiff.Verw;
  }
  LegeInsDock(dock, p, k);
  if (art == 0) {
    dock.SegelTage += tage;
    // The condition rises at once, while the days only keep the ship in the dock. They are added
    // up, so a further repair of the same kind prolongs the stay.
    schiff.SZ += 100 - prozent;
  } else {
    dock.RumpfTage += tage;
    schiff.RZ += 100 - prozent;
  }
  // On entry only: a second repair must not ask about the crew again or free its load twice.
  if (!warImDock) {
    FrageMannschaft(dock, s, schiff, true);
    SchiffLiegtImDock(schiff, dock, t);
  }
  return tage;
}

int PruefeDockauftrag(int t, int p, int k) {
  if (!SchiffDa(p, k) || !IstStadt(t)) {
    return 0;
  }
  const StadtSatz& stadt = Stadt[t];
  const SchiffsDaten& schiff = Spieler[p].Schiffe[k];
  // At least one whole unit of each of these goods has to be in stock, even where the share of a
  // small ship rounds down to 0.
  for (int g : {10, 7, 20, 12, 8}) {
    if (Einheiten(g, stadt.Bestand[g]) < 1) {
      return 0;
    }
  }
  const int64_t tonnage = schiff.Tonnage;
  if (Einheiten(7, stadt.Bestand[7]) < tonnage * 6 / 100 || Einheiten(20, stadt.Bestand[20]) < tonnage * 2 / 100 ||
      Einheiten(12, stadt.Bestand[12]) < tonnage / 100 || Einheiten(8, stadt.Bestand[8]) < tonnage / 100) {
    return 0;
  }
  const bool imDock = schiff.Verw == 3;
  if (DocksBelegt(t)) {
    if (!imDock) {
      Anzeige.ZeigeWerftMeldungWG0008();
    }
    return 0;
  }
  // As the repair's check: a docked ship's load is no longer the fleet's to take.
  if (!imDock && FlotteNimmtLastNicht(p, k)) {
    Anzeige.ZeigeWerftMeldungWG0009();
    return 0;
  }
  // A ship in a dock cannot be refitted. The cash must reach 23 percent of a new ship's price,
  // although StarteDockauftrag takes 20: at a price of 7500, 1725 are needed and 1500 paid.
  if (imDock || Spieler[p].Geld < SchiffsbauPreis(t, schiff.Typ) * 0.23) {
    return 0;
  }
  return 1;
}

// Tests only the ship, the town and a free dock; stock, cash and load are left to
// PruefeDockauftrag, which has to be called first. Returns the days of work, 0 on refusal.
int32_t StarteDockauftrag(int t, int p, int k) {
  if (!SchiffDa(p, k) || !IstStadt(t)) {
    return 0;
  }
  const int d = FreiesDock(t);
  if (d < 0) {
    return 0;
  }
  SpielerSatz& s = Spieler[p];
  SchiffsDaten& schiff = s.Schiffe[k];
  WerftdockSatz& dock = Werftdock[t][d];
  const int64_t kosten = static_cast<int64_t>(SchiffsbauPreis(t, schiff.Typ)) * 20 / 100;
  const int64_t tonnage = schiff.Tonnage;
  NimmVomMarkt(t, 7, tonnage * 6 / 100);
  NimmVomMarkt(t, 12, tonnage * 2 / 100);
  NimmVomMarkt(t, 20, tonnage / 100);
  NimmVomMarkt(t, 8, tonnage / 100);
  s.Geld = Begrenzt(s.Geld - kosten);
  // The ship comes back with use 1 whatever it had before, and with it the higher crew limit that
  // VerteileMatrosen allows such ships.
  dock.AlteVerw = 1;
  LegeInsDock(dock, p, k);
  // From 7 days for type 0 up to 13 for type 6.
  dock.RumpfTage += schiff.Typ + 7;
  schiff.Flo = 0;
  schiff.Fla = 0;
  if (schiff.Matrosen > 0) {
    FrageMannschaft(dock, s, schiff, false);
  }
  s.Gkap -= schiff.Tonnage;
  s.GRaum -= schiff.Tonnage;
  SchiffLiegtImDock(schiff, dock, t);
  --s.AktiveSchiffe;
  return dock.RumpfTage;
}

// Reverses the docking: the ship gets its crew, name and earlier use back and its tonnage returns
// to the fleet's totals. The remaining days of work are not tested, so the caller has to wait for
// them. A ship that no longer lies in a dock is left alone.
void HoleSchiffAusDock(int p, int t, int d) {
  if (!IstSpieler(p) || !IstStadt(t) || d < 0 || d >= DocksJeStadt) {
    return;
  }
  WerftdockSatz& dock = Werftdock[t][d];
  // Departs: only a dock the player holds, as another's would give his ship that dock's crew and name and empty it under its owner's ship.
  if (dock.Besitzer != p || !IstSchiffsplatz(dock.Schiff)) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  SchiffsDaten& schiff = s.Schiffe[dock.Schiff];
  if (schiff.Verw != 3) {
    return;
  }
  // Shown before the record is emptied, while the dock still holds its ship.
  Anzeige.ZeigeDockMeldung(t, 0, d);
  schiff.Seemeilen = 0;
  schiff.Flo = 1;
  schiff.Fla = 0;
  schiff.Matrosen = dock.Mannschaft;
  schiff.Verw = static_cast<int8_t>(dock.AlteVerw < 0 ? 0 : dock.AlteVerw);
  std::memcpy(schiff.Name, dock.Schiffsname, sizeof schiff.Name);
  ++s.AktiveSchiffe;
  s.FKap += schiff.Tonnage;
  s.FRaum += schiff.Tonnage;
  s.Gkap += schiff.Tonnage;
  s.GRaum += schiff.Tonnage;
  dock.Belegung = KeinSchiff;
  dock.Mannschaft = 0;
  dock.RumpfTage = 0;
  dock.SegelTage = 0;
  dock.Abholfrist = 0;
  dock.Schiff = -1;
  dock.Besitzer = Niemand;
  dock.AlteVerw = -1;
}

int32_t SchiffsVerkaufswert(int t, int p, int k) {
  if (!SchiffDa(p, k) || !IstStadt(t)) {
    return 0;
  }
  const StadtSatz& s = Stadt[t];
  const SchiffsDaten& schiff = Spieler[p].Schiffe[k];
  // With all prices at 100 the material is 10000. Sails at 90 and hull at 70 average 80, which for
  // a ship value of 50000 gives a share of 4000, so the ship sells for 10000 * 4000 / 50000 = 800.
  const int64_t material = 80 * static_cast<int64_t>(s.Kaufpreis[7]) + 5 * s.Kaufpreis[12] + 5 * s.Kaufpreis[20] +
                           5 * s.Kaufpreis[8] + 5 * s.Kaufpreis[10];
  const int64_t anteil = static_cast<int64_t>((schiff.SZ + schiff.RZ) / 2) * Schiffstypwert(schiff.Typ) / 1000;
  return Begrenzt(material * anteil / 50000);
}

int PruefeWerftdock(int p, int t) {
  for (const WerftdockSatz& dock : Werftdock[t]) {
    if ((dock.Besitzer == p && dock.Belegung != KeinSchiff && dock.RumpfTage > 0) || dock.SegelTage > 0) {
      return 1;
    }
  }
  return 0;
}

void PruefeWartendeDockschiffe(int p, int t) {
  if (!IstSpieler(p) || !IstStadt(t) || Spieler[p].AktiveSchiffe > 0) {
    return;
  }
  const int a = AktuellerSpieler;
  if (!IstSpieler(a)) {
    return;
  }
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& schiff = Spieler[a].Schiffe[k];
    if (schiff.Verw != 3) {
      continue;
    }
    // Any docked ship sets the place code; the change of place follows only when one lies in this
    // town with the work on sails and hull done.
    QuestZustand.Ortscode = 2;
    for (const WerftdockSatz& dock : Werftdock[t]) {
      if (dock.Besitzer == a && dock.Schiff == k && dock.Belegung != KeinSchiff && dock.SegelTage <= 0 &&
          dock.RumpfTage <= 0 && schiff.Liegeort == t) {
        QuestZustand.Ortswechsel = 1;
      }
    }
  }
}

// Gives the hull condition of the first ship with Fla 1 and its slot in k. A 0 may mean that there
// is none, in which case k is unchanged, or that the hull really is at 0.
int32_t HoleFlaSchiffszustand(int p, int& k) {
  if (!IstSpieler(p) || Spieler[p].AktiveSchiffe <= 0) {
    return 0;
  }
  for (int i = 0; i < AnzahlSchiffsplaetze; ++i) {
    if (Spieler[p].Schiffe[i].Fla == 1) {
      k = i;
      return Spieler[p].Schiffe[i].RZ;
    }
  }
  return 0;
}

int ZaehleSchiffe(int p) {
  if (!IstSpieler(p)) {
    return 0;
  }
  const SpielerSatz& s = Spieler[p];
  int anzahl = 0;
  for (const SchiffsDaten& schiff : s.Schiffe) {
    // Ships with use 0 are not counted, and those with use 1 only while the player has active
    // ships.
    if (schiff.Typ != KeinSchiff && ((schiff.Verw == 1 && s.AktiveSchiffe > 0) || schiff.Verw == 3)) {
      ++anzahl;
    }
  }
  return anzahl;
}

void ZaehleBauplaetzeHerunter() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    // A pause of the yard stops both the work and the time for collection, so nobody loses a ship
    // through it.
    if (Stadt[t].Werftpause >= 1) {
      continue;
    }
    for (SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
      if (platz.Bauzeit > 0) {
        --platz.Bauzeit;
      }
      // Starts on the very day the building ends. An order of 84 days is finished on day 84 with
      // 83 left, and on day 167 the slot is cleared and the deposit lost.
      if (platz.Bauzeit == 0 && platz.Abholfrist > 0) {
        --platz.Abholfrist;
      }
      if (platz.Bauzeit == 0 && platz.Abholfrist == 0) {
        platz.Typ = KeinSchiff;
        platz.Tonnage = 0;
      }
    }
  }
}

void ZaehleWerftdocksHerunter() {
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (Stadt[t].Werftpause >= 1) {
      continue;
    }
    for (WerftdockSatz& dock : Werftdock[t]) {
      if (dock.SegelTage > 0) {
        --dock.SegelTage;
      }
      if (dock.RumpfTage > 0) {
        --dock.RumpfTage;
      }
      // The time runs only once sails and hull are both done. After 3 days of work with a limit of
      // 100, day 3 leaves 99 and the ship is lost on day 102.
      if (dock.Abholfrist > 0 && dock.SegelTage == 0 && dock.RumpfTage == 0) {
        --dock.Abholfrist;
      }
      // Empty docks have all counters at 0 too, so the occupation and the ship's own state must be
      // tested before its slot is wiped; otherwise a stale record could erase another ship.
      if (dock.SegelTage == 0 && dock.RumpfTage == 0 && dock.Abholfrist == 0 && dock.Belegung != KeinSchiff &&
          DockschiffNochDa(dock)) {
        LeereSchiffsplatzGanz(Spieler[dock.Besitzer].Schiffe[dock.Schiff]);
        dock.Belegung = KeinSchiff;
        dock.Mannschaft = 0;
      }
    }
  }
}

void RaeumeWerftdocksAuf() {
  for (auto& docks : Werftdock) {
    for (WerftdockSatz& dock : docks) {
      if (dock.Schiff != -1 && !DockschiffNochDa(dock)) {
        LeereWerftdock(dock);
        // Has no effect on the empty dock, as the countdown ends no stay without an occupant and
        // LegeInsDock sets the time anew.
        dock.Abholfrist = 100;
      }
    }
  }
}

void ZahleWochenkosten() {
  for (auto& docks : Werftdock) {
    for (const WerftdockSatz& dock : docks) {
      // Each sailor costs 1 a week. A crew is paid in full or not at all, so wages never push the
      // cash below 0.
      if (IstMensch(dock.Besitzer) && dock.Belegung != KeinSchiff && dock.Mannschaft > 0 &&
          Spieler[dock.Besitzer].Geld >= dock.Mannschaft) {
        Spieler[dock.Besitzer].Geld -= dock.Mannschaft;
      }
    }
  }
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    SpielerSatz& s = Spieler[p];
    // Paid in slot order: with a cash of 15 and crews of 10, 8 and 5, the first leaves 5, the
    // second is passed over and the third is paid.
    for (const SchiffsDaten& schiff : s.Schiffe) {
      if (schiff.Typ != KeinSchiff && s.Geld >= schiff.Matrosen) {
        s.Geld -= schiff.Matrosen;
      }
    }
  }
}

void LeereWerftdock(WerftdockSatz& dock) {
  // Zero is a valid player, ship slot and ship type, so these fields need their own empty values
  // after the clearing; left at 0 the dock would seem to hold the first player's first ship.
  std::memset(&dock, 0, sizeof dock);
  dock.Besitzer = Niemand;
  dock.Schiff = -1;
  dock.Belegung = KeinSchiff;
  dock.AlteVerw = -1;
}

void LeereBauplatz(SchiffsbauplatzSatz& platz) {
  // As with the dock, owner and type would otherwise name player 0 and ship type 0.
  std::memset(&platz, 0, sizeof platz);
  platz.Besitzer = Niemand;
  platz.Typ = KeinSchiff;
}
