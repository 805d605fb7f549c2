#include "regeln/matrosen.h"

#include <algorithm>
#include <cstdint>

#include <cstdio>

#include "regeln/anzeige.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"

namespace {

int32_t Mindestmannschaft(const SchiffsDaten& s) {
  return IstSchiffstyp(s.Typ) ? Schiffstyp[s.Typ].Mindestmannschaft : 0;
}

// The most a ship takes: its type's limit while idle, a higher one in use.
int32_t Hoechstmannschaft(const SchiffsDaten& s) {
  if (!IstSchiffstyp(s.Typ)) return 0;
  return s.Verw == 1 ? Schiffstyp[s.Typ].Crew3 : Schiffstyp[s.Typ].Crew2;
}

bool GueltigerSpieler(int spieler) { return spieler >= 0 && spieler < AnzahlSpieler; }

}  // namespace

void VerteileMatrosen(int spieler) {
  if (!GueltigerSpieler(spieler)) return;
  SchiffsDaten* schiffe = Spieler[spieler].Schiffe;
  // Fifty crews of any size: their sum needs more than 32 bits.
  int64_t pool = 0;
  for (int i = 0; i < AnzahlSchiffsplaetze; ++i) {
    if (Nutzbar(schiffe[i])) {
      pool += schiffe[i].Matrosen;
      schiffe[i].Matrosen = 0;
    }
  }
  for (int i = 0; i < AnzahlSchiffsplaetze && pool > 0; ++i) {
    if (Nutzbar(schiffe[i])) {
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(pool, Mindestmannschaft(schiffe[i])));
      schiffe[i].Matrosen = n;
      pool -= n;
    }
  }
  bool genommen = true;
  while (pool > 0 && genommen) {
    genommen = false;
    for (int i = 0; i < AnzahlSchiffsplaetze && pool > 0; ++i) {
      if (Nutzbar(schiffe[i]) && schiffe[i].Matrosen < Hoechstmannschaft(schiffe[i])) {
        schiffe[i].Matrosen = schiffe[i].Matrosen + 1;
        --pool;
        genommen = true;
      }
    }
  }
}

int PruefeAbfahrt(int spieler) {
  if (!GueltigerSpieler(spieler)) return 1;
  const SpielerSatz& p = Spieler[spieler];
  int32_t mannschaft = 0, bedarf = 0;
  for (const SchiffsDaten& s : p.Schiffe) {
    if (Nutzbar(s) && s.Flo == 1) {
      mannschaft += s.Matrosen;
      bedarf += Mindestmannschaft(s);
    }
  }
  if (p.Reisetage <= 0 && mannschaft > p.Geld) {
    Anzeige.ZeigeMeldung(WG(56));
    return 1;
  }
  if (mannschaft >= bedarf) return 0;
  char text[300];
  std::snprintf(text, sizeof text, "%s %d %s.", WG(57), bedarf - mannschaft, Texttabelle.Lauf.Matrosen);
  Anzeige.ZeigeMeldung(text);
  return 2;
}

int MatrosenMangel(int spieler) {
  if (!GueltigerSpieler(spieler)) return 0;
  // Docked ships keep the crews a save gave them, unpooled: summed wide.
  int64_t matrosen = 0, mindestens = 0;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) {
    if (s.Typ != KeinSchiff) {
      matrosen += s.Matrosen;
      mindestens += Mindestmannschaft(s);
    }
  }
  return matrosen < mindestens ? 1 : 0;
}

int32_t SummeMatrosenKapazitaet(int spieler) {
  if (!GueltigerSpieler(spieler)) return 0;
  int32_t summe = 0;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) {
    if (Nutzbar(s)) summe += Mindestmannschaft(s);
  }
  return summe;
}

int32_t SummeMatrosen(int spieler) {
  if (!GueltigerSpieler(spieler)) return 0;
  int32_t summe = 0;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) {
    if (Nutzbar(s)) summe += s.Matrosen;
  }
  return summe;
}

int SucheManufaktur(int spieler, int stadt) {
  for (int i = 0; i < AnzahlManufakturen; ++i) {
    if (Manufaktur[i].Besitzer == spieler && Manufaktur[i].Stadt == stadt) return i;
  }
  return -1;
}

void UebernehmeManufaktur(int spieler, int stadt, int manufaktur) {
  if (!GueltigerSpieler(spieler) || stadt < 0 || stadt >= AnzahlStaedte || manufaktur < 0 ||
      manufaktur >= AnzahlManufakturen) {
    return;
  }
  ManufakturSatz& m = Manufaktur[manufaktur];
  SpielerSatz& p = Spieler[spieler];
  m.Besitzer = static_cast<int8_t>(spieler);
  // Departs: the cash is held at the bottom of 32 bits, as a save's cash near it would overflow on the price and turn a debt into a fortune.
  p.Geld = Begrenzt(int64_t{p.Geld} - m.Preis);
  m.Knechte = 10;
  m.Aktiv = 1;
  p.GesLagerkapazitaet[stadt] = p.GesLagerkapazitaet[stadt] - m.Lagerbedarf;
  const double ansehen = m.Knechte * 0.25 + 25 + Stadt[stadt].AnsehenStadt[spieler];
  Stadt[stadt].AnsehenStadt[spieler] = static_cast<int32_t>(ansehen);
}

int ZustandsStufe(int32_t prozent) {
  if (prozent < 0 || prozent > 100) return 0;
  if (prozent <= 25) return 0;
  if (prozent <= 40) return 1;
  if (prozent <= 55) return 2;
  if (prozent <= 75) return 3;
  if (prozent <= 90) return 4;
  return 5;
}

int32_t Liegegebuehr(int stadt, int spieler) {
  if (!GueltigerSpieler(spieler) || stadt < 0 || stadt >= AnzahlStaedte) return 0;
  const StadtSatz& s = Stadt[stadt];
  // Each later match overrides an earlier one.
  int32_t faktor = 1;
  if (s.Land == 6) faktor = 10;
  if (s.Land == 4) faktor = 8;
  if (stadt == Algier) faktor = 6;
  if (s.Land == 3) faktor = 4;
  if (s.Land == 5) faktor = 8;
  if (s.Land == 1) faktor = 0;
  if (stadt == London || stadt == Piratennest) return 0;
  if (s.Titelmarke != 0 && s.Titelspieler == spieler) return 0;
  // Departs: reckoned in 64 bits and held to 32, as a standing a script set near its limit wrapped the fee.
  const int64_t gebuehr =
      int64_t{Spieler[spieler].AktiveSchiffe} * 100 - int64_t{s.AnsehenStadt[spieler] / 2} * faktor;
  return static_cast<int32_t>(std::clamp<int64_t>(gebuehr, 20, INT32_MAX));
}

int32_t BezahlbareLiegetage(int32_t geld, int32_t gebuehr) {
  if (gebuehr == 0) return 100;
  if (gebuehr < 1) return 0;
  // Departs: a debt pays for 0 days, as negative days would pay the player their fee.
  return std::max<int32_t>(geld / gebuehr, 0);
}

// Departs: mapped as the other sliders, (x - 10) over 620, as x over 640 never reaches the most days (a player who can pay one day could book none).
int32_t LiegetageBeiMaus(int32_t hoechstens, int mausX) {
  return Schieberwert(std::clamp<int32_t>(hoechstens, 0, 100), mausX, 10, 620);
}

int32_t WartetageBeiMaus(int mausX) { return std::clamp(mausX, 0, 639) * 14 / 640; }
