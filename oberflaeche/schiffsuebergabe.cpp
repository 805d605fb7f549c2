#include "oberflaeche/schiffsuebergabe.h"

#include <cstdio>

#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

namespace {

constexpr int Rueckkehrfrist = 10;

bool IstGueltig(int spieler) { return spieler >= 0 && spieler < AnzahlMenschensitze; }

int LeererPlatz(const SpielerSatz& s) {
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    if (s.Schiffe[k].Typ == KeinSchiff) return k;
  }
  return -1;
}

void VerliereKapitaen(SpielerSatz& s) {
  if (s.Kapitaene > 1) s.Kapitaene = s.Kapitaene - 1;
}

// The rows of the sheet: the bottom row of slot k's line.
int Zeile(int k) { return 100 + (k + 2) * (FontHoehe() + 3); }

void ZeichneSchiffszeile(int spieler, int k) {
  const SchiffsDaten& s = Spieler[spieler].Schiffe[k];
  const int y = Zeile(k);
  if (!Nutzbar(s)) {
    SetzeFarbe(0);
    SchreibeZeile(y, 100, 500, "...", 0, 1);
    return;
  }
  SetzeFarbe(KannSchiffAbgeben(spieler, k) ? 3 : 0);
  char text[80];
  SchreibeZeileUmrandet(y, 100, 500, s.Name, 0, 1, 0);
  std::snprintf(text, sizeof text, "%d %s %d%% %d%%", s.Tonnage, Texttabelle.Lauf.Tonnen, s.SZ, s.RZ);
  SchreibeZeileUmrandet(y, 300, 300, text, 0, 1, 0);
}

}  // namespace

bool KannSchiffAbgeben(int spieler, int k) {
  if (!IstGueltig(spieler) || k < 0 || k >= AnzahlSchiffsplaetze) return false;
  // Departs: no ship goes while another waits, as it would overwrite the waiting one and the ship would be lost.
  if (WartendesSchiff[spieler].Typ != KeinSchiff) return false;
  const SpielerSatz& p = Spieler[spieler];
  const SchiffsDaten& s = p.Schiffe[k];
  return Nutzbar(s) && p.FKap > s.Tonnage && p.FRaum > s.Tonnage;
}

void GibSchiffAb(int spieler, int k) {
  SpielerSatz& p = Spieler[spieler];
  SchiffsDaten& s = p.Schiffe[k];
  p.Gkap = p.Gkap - s.Tonnage;
  p.GRaum = p.GRaum - s.Tonnage;
  WartendesSchiff[spieler] = s;
  // Departs: the distance goes with the rest of the slot, which the rule leaves out, as a ship bought into the slot would sail on with the old one's.
  LeereSchiffsplatz(s);
  s.SZ = 100;
  s.RZ = 100;
  p.AktiveSchiffe = static_cast<int8_t>(p.AktiveSchiffe - 1);
  VerliereKapitaen(p);
  QuestZustand.KAPERABGABE = 1;
  BerechneLadung(spieler);
  Wartefrist[spieler] = Rueckkehrfrist;
}

void WaehleSchiff(int spieler) {
  if (!IstGueltig(spieler)) return;
  WarteMausLos();
  SetzeFarbe(0);
  QuestZustand.Status = 0;
  LadeSzene(OrtPapier);
  QuestZustand.Status = 1;
  char titel[120];
  std::snprintf(titel, sizeof titel, "- %s -", WG(172));
  SchreibeZeile(100, 10, 620, titel, 1, 1);
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) ZeichneSchiffszeile(spieler, k);
  QuestZustand.KAPERABGABE = 0;
  while (true) {
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) break;
    if (tasten != 1) continue;
    int gewaehlt = -1;
    for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
      if (KannSchiffAbgeben(spieler, k) && MausImRechteck(70, Zeile(k) - FontHoehe(), 370, 15) == 1) gewaehlt = k;
    }
    if (gewaehlt < 0) continue;
    if (Spieler[spieler].AktiveSchiffe <= 1) {
      ZeigeMeldung(WG(304));
      continue;
    }
    GibSchiffAb(spieler, gewaehlt);
    break;
  }
  WarteMausLos();
}

int SchiffUebernahmeTag(int spieler) {
  if (!IstGueltig(spieler)) return 0;
  SpielerSatz& p = Spieler[spieler];
  SchiffsDaten& w = WartendesSchiff[spieler];
  int ergebnis = 0;
  if (p.Ziel == London && p.Reisetage <= 1 && w.Typ != KeinSchiff && Wartefrist[spieler] <= 1) {
    w.SZ = w.SZ - Zufall(50);
    w.RZ = w.RZ - Zufall(50);
    const int frei = LeererPlatz(p);
    // Departs: it returns only into an empty slot, as docked ships do not count as active and it would overwrite one of them.
    if (p.AktiveSchiffe < AnzahlSchiffsplaetze && frei >= 0 && w.SZ > 0 && w.RZ > 0) {
      SchiffsDaten& ziel = p.Schiffe[frei];
      ziel = w;
      ziel.Fla = 0;
      p.Gkap = p.Gkap + ziel.Tonnage;
      p.GRaum = p.GRaum + ziel.Tonnage;
      LeereSchiffsplatzGanz(w);
      p.AktiveSchiffe = static_cast<int8_t>(p.AktiveSchiffe + 1);
      VerliereKapitaen(p);
      BerechneLadung(spieler);
      Stadt[London].AnsehenStadt[spieler] = Stadt[London].AnsehenStadt[spieler] + 20;
      ergebnis = 1;
    } else if (w.SZ <= 0 || w.RZ <= 0) {
      // Departs: a ship with sails or hull at or below 0 is lost, whatever the fleet, where the rules leave open what becomes of it.
      LeereSchiffsplatzGanz(w);
      Stadt[London].AnsehenStadt[spieler] = Stadt[London].AnsehenStadt[spieler] + 40;
      ergebnis = 2;
    }
  }
  if (w.Typ != KeinSchiff && Wartefrist[spieler] > 0) Wartefrist[spieler] = Wartefrist[spieler] - 1;
  return ergebnis;
}

void UebernehmeSchiff(int spieler) {
  const int ergebnis = SchiffUebernahmeTag(spieler);
  if (ergebnis == 1) ZeigeMeldung(WG(400));
  if (ergebnis == 2) ZeigeMeldung(WG(401));
}

bool FuelleMannschaftAufRegel(int spieler) {
  if (!IstSpieler(spieler)) return false;
  SpielerSatz& p = Spieler[spieler];
  BerechneLadung(spieler);
  bool geaendert = false;
  if (p.AktiveSchiffe - 1 > p.Kapitaene) {
    p.Kapitaene = p.AktiveSchiffe - 1;
    geaendert = true;
  }
  int32_t kapazitaet = 0, mannschaft = 0;
  int erstes = -1;
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    const SchiffsDaten& s = p.Schiffe[k];
    if (!Nutzbar(s) || !IstSchiffstyp(s.Typ)) continue;
    if (erstes < 0) erstes = k;
    kapazitaet += Schiffstyp[s.Typ].Mindestmannschaft;
    mannschaft += s.Matrosen;
  }
  if (kapazitaet > mannschaft && erstes >= 0) {
    p.Schiffe[erstes].Matrosen = p.Schiffe[erstes].Matrosen + kapazitaet - mannschaft;
    geaendert = true;
  }
  BerechneLadung(spieler);
  return geaendert;
}

void FuelleMannschaftAuf(int spieler) {
  if (FuelleMannschaftAufRegel(spieler)) ZeigeMeldung(WG(402));
}
