/*
 * Runs the tavern screen and its hiring rules. ZeigeTaverne hands a set of callbacks to
 * Ortsschleife, and a click on the hiring spot goes through TavernenKlick and Heuerbesuch to
 * HeuereMatrosen or HeuereKnechte. These work out a maximum, let Regler pick a count up to it and
 * then change the global player, ship or manufactory records. The rule functions do not check that
 * a count fits, so the maximum has to be computed first, from the same state.
 */
#include "town/taverne.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "town/lagerhaus.h"
#include "regeln/matrosen.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "oberflaeche/zahlfenster.h"
#include "town/speicherpunkt.h"

namespace {

// These values index the rows of TavernenKlickflaechen and are the numbers TavernenKlick receives,
// so their order must match the tables.
enum Eintrag { Gruppe, Heuer, Wirt, Tisch, Ausgang, Hinten, Piratenkapitaene, Kapitaene };

constexpr int Raumbreite = 1088;
constexpr int Kapitaensflag = 4;

// Reads Schiffstyp by the ship's type, so call it only for a ship that has passed Zaehlt.
int32_t Grenze(const SchiffsDaten& s) {
  return s.Verw == 1 ? Schiffstyp[s.Typ].Crew3 : Schiffstyp[s.Typ].Crew2;
}

// Departs: dismissal skips docked ships too, whose crew takes no fleet room: letting it go would make room from nothing.
bool Zaehlt(const SchiffsDaten& s) { return Nutzbar(s) && IstSchiffstyp(s.Typ); }

// Adds up each occupied slot, including ships that Zaehlt rejects. HeuereMatrosen compares this
// total before and after to see whether anything changed.
int32_t Gesamtbesatzung(int spieler) {
  int64_t summe = 0;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) summe += s.Typ != KeinSchiff ? +s.Matrosen : 0;
  return Begrenzt(summe);
}

// Passes over the five slots, one sailor a ship that passes the test each
// time, until the count is reached or a pass moves nobody.
template <typename Passt>
int32_t ProSchiff(int spieler, int32_t anzahl, int32_t schritt, Passt passt) {
  int32_t bewegt = 0;
  bool weiter = true;
  // With room for 2, 0 and 5 on three ships and a count of 5, the passes move 2, 2 and 1 sailors,
  // so the first ship gets 2 and the third 3.
  while (bewegt < anzahl && weiter) {
    weiter = false;
    for (SchiffsDaten& s : Spieler[spieler].Schiffe) {
      // Zaehlt has to come before passt, because the tests passed in look up Schiffstyp by the
      // ship's type.
      if (bewegt >= anzahl || !Zaehlt(s) || !passt(s)) continue;
      s.Matrosen = s.Matrosen + schritt;
      ++bewegt;
      weiter = true;
    }
  }
  return bewegt;
}

void Regler(const char* text, int32_t maximum, const char* einheit, int32_t* anzahl) {
  Zahlfenster f = OeffneZahlfenster(true);
  const int links = f.Scroll + ZahlfensterX;
  ZeichneFensterRahmen(links, ZahlfensterY, ZahlfensterB, ZahlfensterH, nullptr, nullptr);
  const int h = FontHoehe();
  SetzeFarbe(7);
  const char* rest = text;
  // Each call returns the text still to be written. The loop stops when none is left or after six
  // lines, and longer text is cut there.
  for (int i = 1; i <= 6 && rest != nullptr && *rest != '\0'; ++i) {
    rest = SchreibeZeileUmrandet(ZahlfensterY + h + h / 3 + i * (h + 1), links + 5, 310, rest, 1, 0, 8);
  }
  MerkeWertzeile(f, links + 10, ZahlfensterY + ZahlfensterH - 3 * h - 10, 310);
  const int32_t obergrenze = std::max(maximum, 0);
  char zeile[80];
  // The callback both draws the count for the mouse position and returns it. A negative result of
  // the selection is stored as 0, so callers can use the count without a further test.
  const int wert = WaehleZahl(f, [&](int x) {
    const int32_t n = ReglerAnzahl(obergrenze, x);
    std::snprintf(zeile, sizeof zeile, "  %d %s", n, einheit);
    SetzeFarbe(7);
    SchreibeZeileUmrandet(f.WertY, f.WertX, f.WertB, zeile, 1, 0, 8);
    return static_cast<int>(n);
  });
  *anzahl = std::max(wert, 0);
  SchliesseZahlfenster(f);
}

// The message of a text and a number (with a unit).
void Meldung(const char* text, int32_t zahl, const char* einheit = nullptr) {
  char zeile[300];
  if (einheit != nullptr) {
    std::snprintf(zeile, sizeof zeile, "%s %d %s", text, zahl, einheit);
  } else {
    std::snprintf(zeile, sizeof zeile, "%s %d", text, zahl);
  }
  ZeigeMeldung(zeile);
}

// ------------------------------------------------------ the screen

Klickflaeche* TavernenTabelle(int variante) { return TavernenKlickflaechen[std::clamp(variante, 0, 2)]; }

void TavernenTipps(Ortsbildschirm& o) {
  for (int i = 0; i < TavernenFlaechen; ++i) KopiereFeld(o.Tipps[i], Tipplaenge, Texttabelle.Lauf.Taverne_KL[i]);
}

void TavernenTippOrt(const Klickflaeche& f, int breite, int* x, int* y) {
  *x = TipXBis(f.X, breite, Raumbreite);
  *y = TipYUnterRand(f.Y, FontHoehe());
}

int LadeTaverne(int stadt) { return LadeTaverneSzene(stadt, 447); }

// Sets the spot in the tables of all room variants, so it does not matter which one is shown. The
// tables are global and keep the value until it is set again.
void SetzeKapitaene(int eintrag, int8_t aktiv) {
  for (auto& tabelle : TavernenKlickflaechen) tabelle[eintrag].Aktiv = aktiv;
}

// Captains sit at a table half of the time, while the player has fewer
// than four and their quest has not yet started today.
void TaverneVorbereiten(Ortsbildschirm& o) {
  const int p = AktuellerSpieler;
  const SpielerSatz& s = Spieler[p];
  // The seat test comes first, so Tagesflags is read only for a human seat.
  const bool frei = p < AnzahlMenschensitze && s.Kapitaene < 4 && QuestZustand.Tagesflags[p][Kapitaensflag] == 0;
  // A player in state 2 can meet only the pirate captains, and only in these two towns. In other
  // towns he meets none, as the second branch excludes state 2.
  if (s.Zustand == 2 && (o.Stadt == 11 || o.Stadt == Piratennest)) {
    if (Zufall(100) < 50 && frei) SetzeKapitaene(Piratenkapitaene, 1);
  } else if (s.Zustand != 2 && Zufall(100) < 50 && frei) {
    SetzeKapitaene(Kapitaene, 1);
  }
}

void Heuerbesuch(Ortsbildschirm& o) {
  Geschaeftsbeginn();
  PruefeOrtsende(o);
  AusloeserGeprueft();
  LoescheTextfelder();
  EntferneOrtstipp(o);
  const int p = AktuellerSpieler;
  // Without warehouse capacity in the town there is no question and the visit goes straight to the
  // sailors. Otherwise the answer starts at 3, which matches neither branch, so nothing happens
  // unless the dialog sets 1 (sailors) or 0 (workers).
  uint8_t wahl = 1;
  if (Spieler[p].GesLagerkapazitaet[o.Stadt] > 0) {
    wahl = 3;
    FrageAuswahl(WG(143), Texttabelle.Lauf.Matrosen, Texttabelle.Lauf.Knechte, &wahl);
  }
  if (wahl == 1) HeuereMatrosen(o.Stadt, p);
  if (wahl == 0) HeuereKnechte(o.Stadt, p);
  Geschaeftsende();
}

void TavernenKlick(Ortsbildschirm& o, int eintrag) {
  switch (eintrag) {
    case Heuer:
      Heuerbesuch(o);
      break;
    case Ausgang:
      PruefeOrtsende(o);
      o.Ende = true;
      break;
    case Gruppe:
    case Wirt:
    case Tisch:
    case Hinten:
      PruefeOrtsende(o);
      break;
    default:
      break;
  }
}

}  // namespace

// The three sums cover the same ships, so they can be compared with each other. They must not be
// mixed with Gesamtbesatzung, which also counts docked ships.
Mannschaftslage ZaehleMannschaft(int spieler) {
  Mannschaftslage m;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) {
    if (!Zaehlt(s)) continue;
    m.Besatzung += s.Matrosen;
    m.Minimum += Schiffstyp[s.Typ].Mindestmannschaft;
    m.Grenze += Grenze(s);
  }
  return m;
}

int32_t FreieKojen(int spieler) {
  const SpielerSatz& p = Spieler[spieler];
  const Mannschaftslage m = ZaehleMannschaft(spieler);
  int64_t n = std::max(m.Grenze - m.Besatzung, 0);
  // The tightest of the three limits wins. With 20 open berths, 3000 of free weight and 20000 of
  // free volume the result is min(20, 15, 40) = 15. Negative free values count as 0.
  n = std::min({n, std::max<int64_t>(p.FKap / 200, 0), std::max<int64_t>(p.FRaum / 500, 0)});
  return static_cast<int32_t>(n);
}

int32_t Ueberzaehlige(int spieler) {
  int32_t summe = 0;
  for (const SchiffsDaten& s : Spieler[spieler].Schiffe) {
    // The surplus is cut off at 0 for each ship, so an undermanned ship does not hide another's
    // surplus. Crews of 12 and 3 with minimums of 5 give 7, not 5.
    if (Zaehlt(s)) summe += std::max(s.Matrosen - Schiffstyp[s.Typ].Mindestmannschaft, 0);
  }
  return summe;
}

int32_t HeuereAn(int spieler, int32_t anzahl) {
  // Only the crew limit is tested here, not weight or volume, so the count must not exceed
  // FreieKojen.
  const int32_t n = ProSchiff(spieler, anzahl, 1, [](const SchiffsDaten& s) { return s.Matrosen < Grenze(s); });
  SpielerSatz& p = Spieler[spieler];
  // Booked with the number really moved, which may be less than the number asked for.
  p.FKap = p.FKap - 200 * n;
  p.FRaum = p.FRaum - 500 * n;
  return n;
}

int32_t Entlasse(int spieler, int32_t anzahl) {
  // Ships at or below their minimum crew are passed over, so fewer sailors may leave than
  // requested.
  const int32_t n = ProSchiff(spieler, anzahl, -1,
                              [](const SchiffsDaten& s) { return s.Matrosen > Schiffstyp[s.Typ].Mindestmannschaft; });
  SpielerSatz& p = Spieler[spieler];
  p.FKap = p.FKap + 200 * n;
  p.FRaum = p.FRaum + 500 * n;
  return n;
}

int32_t MotivationNachHeuer(int32_t motivation, int32_t anzahl, int32_t zufall4) {
  if (anzahl >= 50) return 100;
  // A motivation of 80 with 10 hired and a random number of 1 gives 90. With 3 it would be 110 and
  // is held at 100.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{motivation} + int64_t{zufall4} * anzahl, 100));
}

int32_t HeuerZufall(int32_t anzahl) { return anzahl < 50 ? Zufall(4) : 0; }

// A capacity of 12000 with 9 workers leaves 3 places. The manufactory index must be valid, which
// HeuereKnechte checks beforehand.
int32_t FreieKnechtsstellen(int spieler, int stadt, int m) {
  const SpielerSatz& p = Spieler[spieler];
  // Departs: past the allowance the slider offers nobody, as its negative maximum would make a hire dismiss workers down to the allowance.
  return std::max(p.GesLagerkapazitaet[stadt] / 1000 - Manufaktur[m].Knechte, 0);
}

int32_t ReglerAnzahl(int32_t maximum, int x) {
  if (x < 0) return 0;
  // With a maximum of 20, x = 320 is halfway along the slider and gives 10.
  return std::min(Schieberwert(maximum, x, 10, 620), maximum);
}

void MatrosenRegler(const char* text, int32_t maximum, int32_t, int32_t* anzahl) {
  Regler(text, maximum, Texttabelle.Lauf.Matrosen, anzahl);
}

// Departs: mapped as the sailors' slider, (x - 10) over 620, as x over 640 never reaches the last worker.
void KnechteRegler(const char* text, int32_t maximum, int32_t, int32_t* anzahl) {
  Regler(text, maximum, Texttabelle.Lauf.Knechte, anzahl);
}

void HeuereMatrosen(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  SpielerSatz& p = Spieler[spieler];
  // The crew is distributed before counting, as the limits below are worked out ship by ship.
  VerteileMatrosen(spieler);
  const Mannschaftslage m = ZaehleMannschaft(spieler);
  const int32_t kojen = FreieKojen(spieler);
  const int32_t vorher = Gesamtbesatzung(spieler);
  uint8_t wahl = 3;
  FrageAuswahl(WG(58), Texttabelle.Lauf.Entlassen, Texttabelle.Lauf.Einstellen, &wahl);
  int32_t anzahl = 0;
  // The answer 1 dismisses and 0 hires; the preset 3 does neither. The slider ends at the surplus
  // summed ship by ship, which is the number Entlasse can really take.
  if (wahl == 1 && m.Minimum < m.Besatzung) {
    MatrosenRegler(WG(65), Ueberzaehlige(spieler), m.Minimum, &anzahl);
    Entlasse(spieler, anzahl);
  } else if (wahl == 1) {
    // Message 59 is for a crew exactly at the minimum, 60 for one below it.
    ZeigeMeldung(WG(m.Minimum == m.Besatzung ? 59 : 60));
  } else if (wahl == 0 && kojen == 0) {
    ZeigeMeldung(WG(61));
  } else if (wahl == 0) {
    MatrosenRegler(WG(64), kojen, m.Minimum, &anzahl);
    // A count of 0 draws no random number and leaves Mannschaftsfrist unchanged.
    if (anzahl > 0) {
      p.Mannschaftsfrist = MotivationNachHeuer(p.Mannschaftsfrist, anzahl, HeuerZufall(anzahl));
      HeuereAn(spieler, anzahl);
    }
  }
  // Hiring and dismissing go round the ships one sailor at a time, so the crew is distributed
  // again before the new total is read.
  VerteileMatrosen(spieler);
  const int32_t nachher = Gesamtbesatzung(spieler);
  if (nachher != vorher && p.Zustand != 2) Meldung(WG(62), nachher, Texttabelle.Lauf.Pfund);
  BerechneLadung(spieler);
}

void HeuereKnechte(int stadt, int spieler) {
  if (stadt < 0 || stadt >= AnzahlStaedte || spieler < 0 || spieler >= AnzahlSpieler) return;
  const int m = SucheManufaktur(spieler, stadt);
  // A negative index means the player has no manufactory here, so it must not reach the array
  // below.
  if (m < 0) {
    ZeigeMeldung(WG(128));
    return;
  }
  ManufakturSatz& mf = Manufaktur[m];
  char frage[300];
  std::snprintf(frage, sizeof frage, "%s %d", WG(125), mf.Knechte);
  uint8_t wahl = 3;
  FrageAuswahl(frage, Texttabelle.Lauf.Entlassen, Texttabelle.Lauf.Einstellen, &wahl);
  int32_t anzahl = 0;
  // Workers hired or dismissed here move no warehouse room: the tavern's
  // allowance counts the whole capacity, not the room free today.
  if (wahl == 1) {
    // The slider ends at the present number of workers, so the subtraction cannot go below 0.
    KnechteRegler(WG(142), mf.Knechte, 0, &anzahl);
    mf.Knechte = mf.Knechte - anzahl;
    Meldung(WG(126), mf.Knechte);
  } else if (wahl == 0) {
    // The maximum is 0 when the allowance is used up. The message with the number of workers still
    // appears.
    KnechteRegler(WG(142), FreieKnechtsstellen(spieler, stadt, m), 0, &anzahl);
    mf.Knechte = mf.Knechte + anzahl;
    Meldung(WG(127), mf.Knechte);
  }
}

void ZeigeTaverne(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return;
  Ortsbildschirm o;
  o.Ortscode = OrtTaverne;
  o.Stadt = stadt;
  o.Anzahl = TavernenFlaechen;
  o.Tippweise = Tippart::Textfeld;
  o.TippOrt = TavernenTippOrt;
  o.Vorbereiten = TaverneVorbereiten;
  o.Tipptexte = TavernenTipps;
  o.Laden = LadeTaverne;
  o.Tabelle = TavernenTabelle;
  o.Klick = TavernenKlick;
  o.FrageBeimGehen = true;
  Ortsschleife(o);
  // The captains' spots are cleared after the visit because the tables outlive the screen and
  // TaverneVorbereiten only switches spots on. Otherwise captains once seated would be there at
  // the next visit too.
  SetzeKapitaene(Piratenkapitaene, 0);
  SetzeKapitaene(Kapitaene, 0);
  LoescheTextfelder();
}
