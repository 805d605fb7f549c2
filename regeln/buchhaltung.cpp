/*
 * Carries out periodic and event rules on the shared world tables: notices, the towns' chronicle,
 * notoriety and its punishment, confiscation, the loss of worn ships, and the choice of the next
 * player and the winner. It keeps no state of its own and reaches the screen and keyboard only
 * through the hooks in `Anzeige`. Notoriety links several rules: a confiscation raises it,
 * `VerringereBekanntheit` lowers it step by step, and `PruefeFeindschaft` turns a value above 100
 * into prison days, during which `NaechsterSpieler` passes the player over. Functions that take a
 * player or town number check it before indexing; the local helpers rely on that.
 */
#include "regeln/buchhaltung.h"

#include <cstdio>

#include "regeln/anzeige.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/lager.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "regeln/matrosen.h"
#include "welt/tastentabelle.h"

namespace {

constexpr int ChronikFeindschaft = 12;
constexpr int Pufferlaenge = 1000;

// Empties the slot only. The fleet's totals and the number of active ships are the caller's task,
// as in `SinkeMaroedeSchiffe`.
void SchiffGesunken(SchiffsDaten& schiff) {
  LeereSchiffsplatz(schiff);
  schiff.Liegeort = 0;
  SetzeText(schiff.Name, sizeof schiff.Name, " ");
}

// A ship taken from a repair dock. The rule clears only the first two
// equipment counts; the load computation that ends the confiscation clears
// the others of every empty slot.
void SchiffBeschlagnahmt(SchiffsDaten& schiff) {
  LeereSchiffsplatz(schiff);
  schiff.Gefechtswert = 0;
  schiff.Liegeort = 0;
}

// Takes everything the player has in one town: building sites, ships in dock, warehouses and the
// goods in them. The fleet's load is not recomputed here; `BeschlagnahmeBesitz` does that once
// after the last town.
void Beschlagnahme(int t, int p) {
  StadtSatz& stadt = Stadt[t];
  SpielerSatz& s = Spieler[p];
  // Grows by half of itself plus 50: 40 becomes 110 and costs 100 points of standing, while 20
  // becomes 80 and costs none.
  stadt.Bekanntheit[p] = Begrenzt(stadt.Bekanntheit[p] + static_cast<int64_t>(stadt.Bekanntheit[p] / 2) + 50);
  if (stadt.Bekanntheit[p] > 100) {
    stadt.AnsehenStadt[p] -= 100;
  }
  for (SchiffsbauplatzSatz& platz : Schiffsbauplatz[t]) {
    if (platz.Besitzer == p) {
      LeereBauplatz(platz);
    }
  }
  for (WerftdockSatz& dock : Werftdock[t]) {
    if (dock.Besitzer != p || dock.Belegung == KeinSchiff) {
      continue;
    }
    // The dock refers to the ship by its slot number in the owner's fleet, so the ship must be
    // emptied before the dock forgets the number.
    if (dock.Schiff >= 0 && dock.Schiff < AnzahlSchiffsplaetze) {
      SchiffBeschlagnahmt(s.Schiffe[dock.Schiff]);
    }
    LeereWerftdock(dock);
    dock.Schiff = 0;
    dock.AlteVerw = 0;
  }
  for (int n = ErstesLagerhaus(t); n < ErstesLagerhaus(t) + LagerhaeuserJeStadt[t]; ++n) {
    LagerhausSatz& lager = Lagerhaus[n];
    if (lager.Besitzer != p) {
      continue;
    }
    WuerfleFreiesLagerhaus(lager);
  }
  // All his warehouses in the town are gone by now, so capacity, free room and stocks must drop to
  // zero together.
  s.GesLagerkapazitaet[t] = 0;
  s.FreieGesLagerkapazitaet[t] = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    s.Lagerbestand[t][g] = 0;
  }
}

// Clears the figures inside the player's record only; his warehouses stand in their own table and
// are released by `SetzeSpielerZurueck`. `Ziel` is kept and becomes his place.
void SpielerZurueckSetzen(SpielerSatz& s) {
  s.TarqPunkte = s.Handel = s.Reservepunkte = s.PolPunkte = 0;
  for (int l = 0; l < AnzahlLaender; ++l) {
    s.Landespunkte[l] = 0;
    s.LandErholung[l] = 0;
  }
  s.AktiveSchiffe = 0;
  for (SchiffsDaten& schiff : s.Schiffe) {
    LeereSchiffsplatzGanz(schiff);
    schiff.SZ = 100;
    schiff.RZ = 100;
    schiff.Liegeort = London;
  }
  s.Kapitaene = 0;
  s.Geld = 0;
  for (int g = 0; g < AnzahlWaren; ++g) {
    s.Ladung[g] = 0;
  }
  s.MaMitglied = 0;
  s.FKap = s.Gkap = s.FRaum = s.GRaum = s.Qkap = s.QRaum = 0;
  s.Zustand = 0;
  s.Reisetage = 0;
  s.Reserve592 = 0;
  s.Ort = s.Ziel;
  for (int t = 0; t < AnzahlStaedte; ++t) {
    s.GesLagerkapazitaet[t] = 0;
    s.FreieGesLagerkapazitaet[t] = 0;
    s.StadtErholung[t] = 0;
    s.Reedezeit[t] = 0;
    s.Kerker[t] = 0;
    for (int g = 0; g < AnzahlWaren; ++g) {
      s.Lagerbestand[t][g] = 0;
    }
  }
}

}  // namespace

void LoescheNachrichten() {
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    for (int t = 0; t < AnzahlStaedte; ++t) {
      for (int i = 0; i < NachrichtenJeStadt; ++i) {
        Spieler[p].Nachrichten[t][i] = -1;
      }
    }
  }
}

void MerkeNachricht(int p, int t, int n) {
  // Departs: a notice for no town (a player bound for the open sea) is dropped, as it would be written past his notice table.
  if (!IstSpieler(p) || !IstStadt(t)) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  // The whole list is searched for the same notice before a place is chosen, so a number stands at
  // most once per town.
  for (int i = 0; i < NachrichtenJeStadt; ++i) {
    if (s.Nachrichten[t][i] == n) {
      return;
    }
  }
  for (int i = 0; i < NachrichtenJeStadt; ++i) {
    const int32_t alt = s.Nachrichten[t][i];
    // Notice 11 may take the place of a 12, whichever comes first, that or a free place. When
    // neither is found the new notice is dropped.
    if (alt == -1 || (n == 11 && alt == 12)) {
      s.Nachrichten[t][i] = n;
      return;
    }
  }
}

void ZeigeNachrichten(int p, int t) {
  if (!IstSpieler(p) || !IstStadt(t)) {
    return;
  }
  for (int i = 0; i < NachrichtenJeStadt; ++i) {
    const int32_t n = Spieler[p].Nachrichten[t][i];
    if (n == -1) {
      continue;
    }
    // Departs: a number without a notice text (a damaged save) is cleared unseen, as its text would be read past the table.
    if (n >= ErsteNachricht && n <= LetzteNachricht) {
      Anzeige.LadeKajueteSzene(OrtKajuetenbild, t);
      // The placeholders are expanded in place, so the text is copied into a larger buffer of its
      // own and the table stays unchanged.
      char text[Pufferlaenge];
      SetzeText(text, sizeof text, Nachricht[n - ErsteNachricht]);
      Anzeige.ErsetzePlatzhalter(text);
      Anzeige.ZeigeMeldung(text);
    }
    Spieler[p].Nachrichten[t][i] = -1;
  }
}

// Enters the event in the chronicle of every town; `ort` only records where it happened.
void FuegeChronikHinzu(const char* text, int32_t art, int32_t ort) {
  for (StadtSatz& stadt : Stadt) {
    // Moves from the oldest place down, so no entry is overwritten before it has been copied; the
    // one in place 5 falls out.
    for (int e = 5; e > 0; --e) {
      stadt.Chronik[e] = stadt.Chronik[e - 1];
    }
    Chronikeintrag& neu = stadt.Chronik[0];
    SetzeText(neu.Text, sizeof neu.Text, text);
    neu.Datumszahl = SpielDatum.Datumszahl;
    neu.Art = art;
    neu.Ort = ort;
    neu.Tag = SpielDatum.Tag;
    neu.Monat = SpielDatum.Monat;
  }
}

void VerringereBekanntheit() {
  for (StadtSatz& stadt : Stadt) {
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      if (stadt.Bekanntheit[p] > 0) {
        --stadt.Bekanntheit[p];
      }
    }
  }
}

// Nothing happens up to 100. Above it, half the notoriety becomes prison days in this town, so 150
// gives 75, and the notoriety is wiped in all towns of the same country.
void PruefeFeindschaft(int p, int t) {
  if (!IstMensch(p) || !IstStadt(t) || Stadt[t].Bekanntheit[p] <= 100) {
    return;
  }
  // Must come before the loop, which also clears this town's notoriety.
  Spieler[p].Kerker[t] = Stadt[t].Bekanntheit[p] / 2;
  const int32_t land = Stadt[t].Land;
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Land == land) {
      stadt.Bekanntheit[p] = 0;
    }
  }
  // Sized like the chronicle's text field, so a long line is cut here and fits the entry.
  char zeile[sizeof(Chronikeintrag::Text)];
  std::snprintf(zeile, sizeof zeile, "%d. %s %s : %s", SpielDatum.Tag, Monatsname[SpielDatum.Monat], Stadt[t].Name,
                WG(77));
  FuegeChronikHinzu(zeile, ChronikFeindschaft, t);
}

void BeschlagnahmeBesitz(int l, int p) {
  if (!IstMensch(p)) {
    return;
  }
  for (int t = 0; t < AnzahlStaedte; ++t) {
    if (t < AnzahlHaefen && Stadt[t].Land == l) {
      Beschlagnahme(t, p);
    }
    // Caps the notoriety in every town, not just those of country `l`. From 200
    // `PruefeFeindschaft` gives 100 prison days.
    if (Stadt[t].Bekanntheit[p] > 200) {
      Stadt[t].Bekanntheit[p] = 200;
    }
  }
  // Ships may have been taken from the docks, so the fleet's load is worked out anew once all
  // towns are done.
  BerechneLadung(p);
}

void VergibFreiesLagerhaus(int p) {
  if (!IstSpieler(p)) {
    return;
  }
  // Searches from the nest's first warehouse to the end of the table and gives away the first free
  // one; with none free nothing changes.
  for (int n = ErstesLagerhaus(Piratennest); n < AnzahlLagerhaeuser; ++n) {
    if (Lagerhaus[n].Besitzer == Niemand) {
      Lagerhaus[n].Besitzer = static_cast<int8_t>(p);
      // Departs: the hut's room is added to what the player owns in the nest, as setting it lost the room of his own warehouses there and, with goods stored, the autosave.
      Spieler[p].GesLagerkapazitaet[Piratennest] += Lagerhaus[n].Nutzraum;
      Spieler[p].FreieGesLagerkapazitaet[Piratennest] += Lagerhaus[n].Nutzraum;
      return;
    }
  }
}

void PruefeSpielertaste() {
  const int taste = Anzeige.HoleTastenCode();
  // F1 stands for player 0 and the following key codes for the next seats; any other key gives a
  // number that `IstMensch` turns away.
  const int p = taste - Tastentabelle.F1;
  if (!IstMensch(p)) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  // Only shortens a wait whose place and destination are the same: 7 days become 2, and 2 stay 2.
  if ((s.Zustand == 1 || s.Zustand == 2) && s.Reisetage > 1 && s.Ort == s.Ziel) {
    s.Reisetage = 2;
  }
}

void SinkeMaroedeSchiffe(int p) {
  if (!IstSpieler(p)) {
    return;
  }
  SpielerSatz& s = Spieler[p];
  for (SchiffsDaten& schiff : s.Schiffe) {
    // The dice are thrown last, so only a ship below 20 that is not in use 3 takes the 70 in 100
    // chance of sinking.
    if (schiff.SZ >= 20 || schiff.Typ == KeinSchiff || schiff.Verw == 3 || Zufall(100) >= 70) {
      continue;
    }
    Anzeige.ZeigeMeldung(WG(329));
    s.Gkap -= schiff.Tonnage;
    s.GRaum -= schiff.Tonnage;
    // Kept before the slot is emptied. The crew goes to the first ship left and is then spread
    // over the fleet; without another ship it is lost.
    const int32_t matrosen = schiff.Matrosen;
    SchiffGesunken(schiff);
    --s.AktiveSchiffe;
    for (SchiffsDaten& anderes : s.Schiffe) {
      if (anderes.Typ != KeinSchiff) {
        anderes.Matrosen += matrosen;
        break;
      }
    }
    VerteileMatrosen(p);
    if (s.AktiveSchiffe <= 0) {
      s.Ziel = London;
    }
    BerechneLadung(p);
  }
}

// States 1 and 2 stay as they are; just the higher ones are ended.
void BeendeSonderzustand(int p) {
  if (IstSpieler(p) && Spieler[p].Zustand > 2) {
    Spieler[p].Zustand = 0;
  }
}

int NaechsterSpieler() {
  // Departs: a player bound for no town (the open sea) is not in port, as his waiting and prison days there would be read past their tables.
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    const SpielerSatz& s = Spieler[p];
    // The lowest seat that is ready wins. The town check must stand before the two day counts,
    // which are indexed by the destination.
    if (s.Spielerart == 0 && s.Reisetage <= 0 && IstStadt(s.Ziel) && s.Reedezeit[s.Ziel] <= 0 &&
        s.Kerker[s.Ziel] <= 0) {
      return p;
    }
  }
  return -1;
}

int ErmittleSieger() {
  if (Spielziel.Zieltyp != 3) {
    return Niemand;
  }
  int sieger = Niemand;
  for (int p = 0; p < AnzahlMenschensitze; ++p) {
    const SpielerSatz& s = Spieler[p];
    // On equal money the lower seat stays the winner, as a later one must have strictly more. The
    // test above 0 keeps a penniless player from winning when the target is 0 or less.
    if (s.Spielerart == 0 && s.Geld >= Spielziel.Zielbetrag && s.Geld > 0 &&
        (sieger == Niemand || s.Geld > Spieler[sieger].Geld)) {
      sieger = p;
    }
  }
  return sieger;
}

void GleicheStadtansehenAn() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Land < 0 || stadt.Land >= AnzahlLaender) {
      continue;
    }
    for (int p = 0; p < AnzahlMenschensitze; ++p) {
      const int32_t a = Spieler[p].Landespunkte[stadt.Land];
      // Only a positive standing with the country pulls its towns up, and never down. The step is
      // random and not cut at `a`, so a town just below can end a few points above it.
      if (a > 0 && stadt.AnsehenStadt[p] < a) {
        stadt.AnsehenStadt[p] += Zufall(10);
      }
    }
  }
}

// Takes a human player out of the game. With `Spielerart` 1 he is passed over by
// `NaechsterSpieler` and `ErmittleSieger`, which accept only 0.
void SetzeSpielerZurueck(int p) {
  if (!IstMensch(p)) {
    return;
  }
  LadeSpielerNamen(p);
  SpielerSatz& s = Spieler[p];
  SpielerZurueckSetzen(s);
  for (LagerhausSatz& lager : Lagerhaus) {
    if (lager.Besitzer != p) {
      continue;
    }
    GibLagerhausFrei(lager, Zufall(80) + 20);
    lager.Vorbesitzer = Niemand;
    lager.Sperre = 1;
  }
  s.Spielerart = 1;
  s.Verurteilt = 0;
  s.Titel = 0;
  s.Reserve2962 = 0;
  s.Beutewert = 0;
  s.Mannschaftsfrist = 0;
  s.Seetage = 0;
  s.Reserve8196 = 0;
  s.Fahrtzaehler = 0;
  // Has to follow `SpielerZurueckSetzen`, which sets `Ort` to the destination first.
  s.Reserve2283 = s.Ort;
}

// Clears the loan credit of every human seat in the towns of country 6, without asking whether the
// seat is in play.
void SetzeLand6Stadtwerte() {
  for (StadtSatz& stadt : Stadt) {
    if (stadt.Land == 6) {
      for (int p = 0; p < AnzahlMenschensitze; ++p) {
        stadt.AnleiheGuthaben[p] = 0;
      }
    }
  }
}
