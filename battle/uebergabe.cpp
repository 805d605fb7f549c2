/*
 * Carries a player's fleet into a sea battle and back. UebertrageFlotte copies the ship slots into
 * Schlachttabelle and takes captains off the player; one entry or a drawn enemy at a time then
 * goes into the shared record SchlachtSchiffDaten. UebernehmeSchiffErgebnis works a result into
 * the table, with loot gathered in SpielerSeite.Beute, and UebernehmeSchlachtErgebnis writes
 * ships, captains and cargo back. The steps share these globals and depend on that order; captains
 * taken at the start return only with the write-back.
 */
#include "battle/seeereignisse.h"
#include "battle/uebergabe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"

namespace {

// The six equipment counts of a ship slot, in the order of `Ausruestung`
// (goods 28, 29, 24, 26, 25, 27), as fields of an entry.
int32_t SchlachtEintrag::* const Ausruestungsfeld[6] = {
    &SchlachtEintrag::KanonenB, &SchlachtEintrag::KanonenA,    &SchlachtEintrag::Kugeln,
    &SchlachtEintrag::Handwaffen2, &SchlachtEintrag::Handwaffen3, &SchlachtEintrag::Handwaffen1};

// Goods of which a taken ship carries at most ten units.
bool Knapp(int g) {
  // Of the equipment goods 24 to 29, only 28 and 29 escape the cap.
  return g == 6 || g == 13 || g == 14 || g == 15 || (g >= 24 && g <= 27);
}

// What the equipment and crew of an entry weigh.
int64_t Ausruestungsgewicht(const SchlachtEintrag& e) {
  int64_t kg = static_cast<int64_t>(e.Mannschaft) * 200;
  for (int i = 0; i < 6; ++i) {
    kg += static_cast<int64_t>(e.*Ausruestungsfeld[i]) * Ware[Ausruestungsware[i]].Gewicht;
  }
  return kg;
}

// One of the pirate names of a family, Piratenname00 .. 19 style.
const char* Piratentext(const char (*familie)[40]) { return familie[Zufall(19)]; }

// Crew value and morale both come from the player's one Mannschaftsfrist, so all ships of a fleet
// start equal in them. Spare captains stay 0 until UebertrageFlotte hands them to the first ship.
void FuelleEintragAusSlot(SchlachtEintrag& e, const SchiffsDaten& slot, int p) {
  const SpielerSatz& s = Spieler[p];
  e.Reisezustand = static_cast<int8_t>(s.Zustand);
  e.Typ = slot.Typ;
  e.Zustand = slot.Verw;
  e.Tonnage = slot.Tonnage;
  e.Flaggschiff = slot.Fla;
  e.Rumpf = slot.RZ;
  e.Takelage = slot.SZ;
  e.Seemeilen = slot.Seemeilen;
  e.Heimatland = slot.Heimatland;
  e.Kampfmarke = slot.Kampfmarke;
  e.Mannschaft = slot.Matrosen;
  e.Ersatzkapitaene = 0;
  e.Mannschaftswert = s.Mannschaftsfrist;
  e.Moral = s.Mannschaftsfrist;
  for (int i = 0; i < 6; ++i) {
    e.*Ausruestungsfeld[i] = slot.Ausruestung[i];
  }
  SetzeText(e.Name, sizeof e.Name, slot.Name);
}

// Slot fields not named here keep what they held before. The entry's crew value, morale and spare
// captains are not written back.
void SchreibeSlot(SchiffsDaten& slot, const SchlachtEintrag& e) {
  slot.Typ = e.Typ;
  slot.Fla = e.Flaggschiff;
  slot.Tonnage = e.Tonnage;
  slot.Gefechtswert = e.Tonnage;
  slot.Seemeilen = e.Seemeilen;
  slot.Heimatland = e.Heimatland;
  slot.Kampfmarke = e.Kampfmarke;
  slot.SZ = e.Takelage;
  slot.RZ = e.Rumpf;
  SetzeText(slot.Name, sizeof slot.Name, e.Name);
  slot.Liegeort = 0;
  slot.Flo = 1;
  slot.Matrosen = e.Mannschaft;
  slot.Verw = e.Zustand;
  for (int i = 0; i < 6; ++i) {
    slot.Ausruestung[i] = e.*Ausruestungsfeld[i];
  }
}

void LeereSlot(SchiffsDaten& slot) {
  LeereSchiffsplatzGanz(slot);
  slot.SZ = 100;
  slot.RZ = 100;
}

bool ImDock(const SchiffsDaten& slot) { return slot.Typ != KeinSchiff && slot.Verw == 3; }

// Slot index past every docked ship from s on.
// Departs: every docked slot in a row is passed, as one slot's step after each entry lets a ship be written over the second of two docked ships, which is then lost.
int UeberspringeDocks(const SpielerSatz& sp, int s) {
  while (s < AnzahlSchiffsplaetze && ImDock(sp.Schiffe[s])) ++s;
  return s;
}

void FuelleSchiffDatenAusEintrag(const SchlachtEintrag& e) {
  SchlachtSchiffDatenSatz& d = SchlachtSchiffDaten;
  SetzeText(d.Name, sizeof d.Name, e.Name);
  d.Rumpf = e.Rumpf;
  d.Takelage = e.Takelage;
  d.Flagge = 0;
  d.Wert2 = 2;
  d.Konstante = 2;
  d.Mannschaft = e.Mannschaft;
  d.Ersatzkapitaene = e.Ersatzkapitaene;
  d.Mannschaftswert = e.Mannschaftswert;
  d.Moral = e.Moral;
  d.Tonnage = e.Tonnage;
  d.KanonenA = e.KanonenA;
  d.KanonenB = e.KanonenB;
  // The game keeps no gun condition: the guns go in worn out.
  d.ZustandA = 0;
  d.ZustandB = 0;
  d.Kugeln = e.Kugeln;
  d.Handwaffen1 = e.Handwaffen1;
  d.Handwaffen2 = e.Handwaffen2;
  d.Handwaffen3 = e.Handwaffen3;
}

}  // namespace

int32_t ZufallUnter(int32_t n) {
  // Zufall(n) can return n itself, which is drawn again. For n of 0 or less the loop is skipped
  // and the first draw is returned as it is.
  int32_t z = Zufall(n);
  while (n > 0 && z >= n) z = Zufall(n);
  return z;
}

bool Kampfbereit(const SchlachtEintrag& e) { return e.Typ != KeinSchiff && e.Zustand != 3; }

void LeereSchlachtEintrag(SchlachtEintrag& e, int8_t zustand) {
  const int8_t heimatland = e.Heimatland;
  const int8_t kampfmarke = e.Kampfmarke;
  e = SchlachtEintrag{};
  e.Typ = KeinSchiff;
  e.Zustand = zustand;
  e.Heimatland = heimatland;
  e.Kampfmarke = kampfmarke;
}

void ZieheBeute(const SchlachtEintrag& e, int32_t teiler) {
  // Weight taken up by crew and equipment is not free for loot; an overloaded ship gets 0 instead
  // of negative room.
  int32_t frei = static_cast<int32_t>(std::max<int64_t>(0, e.Tonnage - Ausruestungsgewicht(e)));
  for (int zug = 0; zug < 10; ++zug) {
    // Departs: the good is drawn below 30, as Zufall(30)'s rare 30 would index past the goods.
    const int g = ZufallUnter(AnzahlWaren);
    const int32_t menge = Zufall(frei / teiler);
    // The room shrinks by the weight drawn, not by the units gained: with 20000 free and a divisor
    // of 1, a draw of 15000 at 400 a unit gives 37 units, or 10 of a scarce good, and leaves 5000
    // either way.
    frei -= menge;
    if (menge <= 0) continue;
    int32_t einheiten = menge / Ware[g].Gewicht;
    if (Knapp(g)) einheiten = std::min(einheiten, 10);
    SpielerSeite.Beute[g] += einheiten;
  }
}

// Each docked ship and each ship still being built holds one captain: of 4, with one ship of
// either kind, 2 are free. The result never falls below 0.
int32_t FreieKapitaene(int p) {
  const SpielerSatz& s = Spieler[p];
  int32_t frei = s.Kapitaene;
  for (const SchiffsDaten& slot : s.Schiffe) {
    if (ImDock(slot)) --frei;
  }
  for (const auto& stadt : Schiffsbauplatz) {
    for (const SchiffsbauplatzSatz& platz : stadt) {
      if (platz.Besitzer == p && platz.Typ != KeinSchiff && platz.Bauzeit > 0) --frei;
    }
  }
  return std::max(frei, 0);
}

void UebertrageFlotte(int p) {
  // Any other value of the switch leaves Schlachtmodus as it was.
  if (QuestZustand.Schlachtschalter == 0) Schlachtmodus = SchlachtBerechnet;
  if (QuestZustand.Schlachtschalter == 1) Schlachtmodus = SchlachtEchtzeit;
  SpielerSatz& s = Spieler[p];
  SpielerSeite.Bekanntheit = 0;
  // Departs: renown is read only for a human bound for a town, as another destination (the open sea) or player would read past the towns' table.
  if ((s.Zustand == 1 || s.Zustand == 2) && IstMensch(p) && IstStadt(s.Ziel)) {
    SpielerSeite.Bekanntheit = Stadt[s.Ziel].Bekanntheit[p];
  }
  SpielerSeite.Geld = s.Geld;
  SpielerSeite.Ziel = s.Ziel;
  SetzeText(SpielerSeite.Name, sizeof SpielerSeite.Name, s.Name);
  for (int g = 0; g < AnzahlWaren; ++g) {
    SpielerSeite.Beute[g] = 0;
    SpielerSeite.Ladung[g] = Einheiten(g, s.Ladung[g]);
  }
  for (int i = 0; i < AnzahlSchlachtEintraege; ++i) {
    SchlachtEintrag& e = Schlachttabelle[i];
    if (i >= AnzahlSchiffsplaetze || !Nutzbar(s.Schiffe[i])) {
      LeereSchlachtEintrag(e, 3);
      continue;
    }
    FuelleEintragAusSlot(e, s.Schiffe[i], p);
    // While one is free, every ship but the flagship takes a captain from the player.
    // FreieKapitaene is asked anew for each ship because the count falls: 3 captains, a flagship
    // and two more ships, none docked or being built, leave 1.
    if (FreieKapitaene(p) > 0 && e.Flaggschiff != 1) --s.Kapitaene;
  }
  if (s.Kapitaene <= 0) return;
  for (SchlachtEintrag& e : Schlachttabelle) {
    if (e.Typ != KeinSchiff) {
      e.Ersatzkapitaene = FreieKapitaene(p);
      return;
    }
  }
}

void LeereFreieSchlachtEintraege() {
  for (SchlachtEintrag& e : Schlachttabelle) {
    if (e.Typ == KeinSchiff) LeereSchlachtEintrag(e, 0);
  }
}

void FuelleSpielerSchiffDaten(int i) {
  const SchlachtEintrag& e = Schlachttabelle[i];
  SchlachtSchiffDatenSatz& d = SchlachtSchiffDaten;
  // The table index travels as the ship's number; the result record returns it, so a result can be
  // matched to its entry.
  d.Nummer = i;
  if (e.Zustand >= 0 && e.Zustand <= 2) d.Kriegsausruestung = e.Zustand;
  if (e.Reisezustand == 0) d.Mannschaftsfaktor = 0;
  if (e.Reisezustand == 1) d.Mannschaftsfaktor = 2;
  if (e.Reisezustand == 2) d.Mannschaftsfaktor = 1;
  FuelleSchiffDatenAusEintrag(e);
  d.Bekanntheit = SpielerSeite.Bekanntheit;
  d.Flotte = FlotteSpieler1;
  d.Besitzer = SpielerSeite.Name;
  d.Geld = SpielerSeite.Geld;
  d.Wert2030 = 20;
}

void ErzeugeFeindSchiff() {
  SetzeText(SchlachtVorgaben.Feindkapitaen, sizeof SchlachtVorgaben.Feindkapitaen,
            Piratentext(Texttabelle.Lauf.Piratenname));
  FeindVorlage.Bekanntheit = 0;
  FeindVorlage.Geld = 10000;
  Piratentext(Texttabelle.Lauf.Piratenname);  // a second captain, never shown
  SchlachtEintrag& e = FeindVorlage.Schiff;
  e = SchlachtEintrag{};
  e.Typ = static_cast<int8_t>(Zufall(AnzahlSchiffstypen - 1));  // the Galeone only once in 32768
  e.Zustand = 1;
  e.Tonnage = Schiffstyp[e.Typ].Tonnage1558;
  e.Rumpf = 100;
  e.Takelage = 100;
  e.Mannschaft = 30;
  e.Mannschaftswert = 90;
  e.Moral = 90;
  e.KanonenA = 2;
  e.KanonenB = 2;
  e.Kugeln = 20;
  SetzeText(e.Name, sizeof e.Name, Piratentext(Texttabelle.Lauf.Piratenschiffsname));
}

void FuelleFeindSchiffDaten(int k) {
  // Every call draws a new enemy into FeindVorlage, so the record has to be filled from it before
  // the next call.
  ErzeugeFeindSchiff();
  SchlachtSchiffDatenSatz& d = SchlachtSchiffDaten;
  d.Nummer = k;
  d.Kriegsausruestung = 0;
  d.Mannschaftsfaktor = 0;
  FuelleSchiffDatenAusEintrag(FeindVorlage.Schiff);
  d.Bekanntheit = FeindVorlage.Bekanntheit;
  d.Flotte = FlotteComputer;
  d.Besitzer = "Feind";
  d.Geld = FeindVorlage.Geld;
  d.Wert2030 = 30;
}

void UebernehmeSchiffErgebnis(int i, int modus) {
  // ErgebnisZaehler limits how many results are worked in: each one taken lowers it, and at 0
  // further calls change nothing.
  if (ErgebnisZaehler <= 0 || i < 0 || i >= AnzahlSchlachtEintraege) return;
  SchlachtEintrag& e = Schlachttabelle[i];
  const SchiffErgebnisSatz& r = SchiffErgebnis;
  if (modus == 0 && e.Typ != KeinSchiff) {
    e.Rumpf = r.Rumpf;
    e.Takelage = r.Takelage;
    --ErgebnisZaehler;
    e.Ersatzkapitaene = r.Ersatzkapitaene;
    if (r.KanonenA >= 0) e.KanonenA = r.KanonenA;
    if (r.KanonenB >= 0) e.KanonenB = r.KanonenB;
    e.Kugeln = r.Kugeln;
    e.Handwaffen1 = r.Handwaffen1;
    e.Handwaffen2 = r.Handwaffen2;
    e.Handwaffen3 = r.Handwaffen3;
    return;
  }
  if (modus != 1 || e.Typ != KeinSchiff) return;
  --ErgebnisZaehler;
  if (IstSchiffstyp(r.Typ)) {
    e.Typ = r.Typ;
    e.Mannschaft = Schiffstyp[r.Typ].Mindestmannschaft;
    // The division comes first and gives whole steps: a draw of 7345 adds 7000, and only a draw of
    // 10000 adds the full 10000.
    e.Tonnage = Schiffstyp[r.Typ].Tonnage1558 + 1000 * (Zufall(10000) / 1000);
  }
  e.Zustand = 0;
  e.Ersatzkapitaene = 1;
  e.Rumpf = r.Rumpf;
  e.Takelage = r.Takelage;
  e.Mannschaftswert = Zufall(80);
  e.Moral = Zufall(80);
  e.KanonenA = Zufall(2);
  e.KanonenB = Zufall(2);
  e.Kugeln = Zufall(10);
  e.Handwaffen1 = Zufall(10);
  e.Handwaffen2 = Zufall(10);
  e.Handwaffen3 = Zufall(10);
  e.Heimatland = static_cast<int8_t>(SchlachtVorgaben.Feindland);
  e.Kampfmarke = 2;
  if (e.Name[0] == '\0') SetzeText(e.Name, sizeof e.Name, Texttabelle.Lauf.Beuteschiff);
  // Has to come last, since the free room depends on the tonnage, crew and equipment set above.
  ZieheBeute(e, 1);
}

bool SchreibeFlotteZurueck(int p) {
  SpielerSatz& s = Spieler[p];
  bool flotteGeaendert = false;
  // Departs: only ships that got a slot count; those left over would add ships and room that do not exist.
  int32_t n = 0;
  int64_t tonnage = 0;
  int slot = UeberspringeDocks(s, 0);
  for (const SchlachtEintrag& e : Schlachttabelle) {
    if (slot >= AnzahlSchiffsplaetze) break;
    if (!Kampfbereit(e)) continue;
    SchiffsDaten& ziel = s.Schiffe[slot];
    // Compared before SchreibeSlot overwrites the name. Ships close up over gaps, so a ship lost
    // from the middle shifts the later names and counts as a change.
    if (std::strncmp(ziel.Name, e.Name, sizeof ziel.Name - 1) != 0) flotteGeaendert = true;
    SchreibeSlot(ziel, e);
    // Gives back the captain that UebertrageFlotte took for a ship of this kind.
    if (e.Flaggschiff != 1) ++s.Kapitaene;
    ++n;
    tonnage += e.Tonnage;
    // With a docked ship in slot 1, three entries land in slots 0, 2 and 3.
    slot = UeberspringeDocks(s, slot + 1);
  }
  for (; slot < AnzahlSchiffsplaetze; ++slot) {
    if (!ImDock(s.Schiffe[slot])) LeereSlot(s.Schiffe[slot]);
  }
  s.Gkap = Begrenzt(tonnage);
  s.GRaum = s.Gkap;
  const int32_t vorher = s.AktiveSchiffe;
  s.AktiveSchiffe = static_cast<int8_t>(n);
  // Captains are cut to 4, then raised to one for each ship but one: 6 ships give 5. The plus sign
  // turns the field into an int value, as std::min needs both arguments of one type.
  s.Kapitaene = std::max(std::min(+s.Kapitaene, 4), n - 1);
  int64_t beute = s.Beutewert;
  bool ladung = false;
  for (int g = 0; g < AnzahlWaren; ++g) {
    beute += static_cast<int64_t>(SpielerSeite.Beute[g]) * Warengrundpreis[g];
    const int32_t einheiten = SpielerSeite.Ladung[g] + SpielerSeite.Beute[g];
    // Units turn back into weight: 30 carried and 5 taken at 400 a unit make 14000.
    s.Ladung[g] = Begrenzt(static_cast<int64_t>(einheiten) * Ware[g].Gewicht);
    if (einheiten > 0) ladung = true;
  }
  // The worth of loot adds up from battle to battle only in state 2; any other state clears it,
  // the earlier sum included.
  s.Beutewert = s.Zustand == 2 ? Begrenzt(beute) : 0;
  return n > 0 && (flotteGeaendert || n != vorher) && ladung;
}

void UebernehmeSchlachtErgebnis(int p) {
  // The cargo is spread anew only when the fleet changed and there are both ships and goods;
  // BerechneLadung follows in either case.
  if (SchreibeFlotteZurueck(p)) Ortshaken.VerteileLadungNeu(p);
  BerechneLadung(p);
}
