// The trigger check: the story and place quests (group A) as a table of
// conditions, the resume test of a stopped script, and the episodes (group
// B) with the flags that limit them, behind the quest snapshot.
//
// The open sea (town 15) has no town record: a player there has no prison
// or roadstead days, and every condition on a town's standing, renown or
// land is not met.
#include "quest/questausloeser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basis/zahltext.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "engine/platform/zeit.h"
#include "regeln/aufstieg.h"
#include "regeln/buchhaltung.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "regeln/kredite.h"
#include "welt/einstellungen.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "regeln/schleifenregeln.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "quest/quest.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "regeln/skriptvariablen.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/raumflaechen.h"

namespace {

// The town and player one check is made for. Stadtnr may be the open sea, so a condition has to
// pass InStadt or IstStadt before it indexes Stadt or a per-town field.
struct Lage {
  int Stadtnr;
  int Spielernr;
};

// Dates as year x 10000 + month (1-12) x 100 + day.
int32_t Heute() { return SpielDatum.Jahr * 10000 + (SpielDatum.Monat + 1) * 100 + SpielDatum.Tag; }
// Both ends count. The packed dates compare as plain numbers even across a new year: 5 January
// 1559 is 15590105 and lies between 15581101 and 15590331.
bool Zwischen(int32_t von, int32_t bis) { return Heute() >= von && Heute() <= bis; }
int Jahr() { return SpielDatum.Jahr; }
int Monat() { return SpielDatum.Monat + 1; }
int Tag() { return SpielDatum.Tag; }

SpielerSatz& Kaufmann(const Lage& l) { return Spieler[l.Spielernr]; }
bool InStadt(const Lage& l) { return IstStadt(l.Stadtnr); }
bool In(const Lage& l, std::initializer_list<int> staedte) {
  for (int t : staedte) {
    if (l.Stadtnr == t) return true;
  }
  return false;
}
bool Landesstadt(const Lage& l, std::initializer_list<int> laender) {
  if (!InStadt(l)) return false;
  for (int land : laender) {
    if (Stadt[l.Stadtnr].Land == land) return true;
  }
  return false;
}
int32_t Land(const Lage& l, int land) { return Kaufmann(l).Landespunkte[land]; }
int32_t Englandpunkte(const Lage& l) { return Land(l, England); }
bool StadtansehenUeber(const Lage& l, int stadt, int32_t wert) { return IstStadt(stadt) && Stadt[stadt].AnsehenStadt[l.Spielernr] > wert; }
bool BekanntheitUeber(const Lage& l, int32_t wert) { return InStadt(l) && Stadt[l.Stadtnr].Bekanntheit[l.Spielernr] > wert; }
int32_t Kerker(const Lage& l) { return InStadt(l) ? +Kaufmann(l).Kerker[l.Stadtnr] : 0; }
int32_t Reede(const Lage& l) { return InStadt(l) ? +Kaufmann(l).Reedezeit[l.Stadtnr] : 0; }
bool Ort(int32_t code) { return QuestZustand.Ortscode == code; }
// Returns a reference, so the same call reads the flag in a condition and sets it in an episode's
// Flags function.
int8_t& Tagesflag(const Lage& l, int n) { return QuestZustand.Tagesflags[l.Spielernr][n]; }
int8_t& Sperre(const Lage& l, int n) { return QuestZustand.Questsperren[l.Spielernr][n]; }
// Bars an episode for all players at once, where setting Sperre bars it for the one player only.
void SperreAlle(int n) {
  for (auto& zeile : QuestZustand.Questsperren) zeile[n] = 1;
}
// The mouse is polled only after the area test succeeds, and the left button must be the only one
// reported. As the area test can show a tool-tip, the place of Klick in a condition decides when
// that tip appears.
bool Klick(const char* flaeche) { return PruefeKlickflaeche(flaeche) == 1 && MausAbfrage() == MausLinks; }
// Asked only for the tool-tips it shows; nothing starts from it.
bool Gefragt(const char* flaeche) {
  PruefeKlickflaeche(flaeche);
  MausAbfrage();
  return false;
}
bool Kapitaenplatz(const Lage& l) { return Kaufmann(l).Kapitaene < 4; }
int Taverne(int t) { return t == 11 ? 1 : t >= 7 && t <= 10 ? 2 : 0; }
bool Tavernenflaeche(const Lage& l, int eintrag) { return InStadt(l) && TavernenKlickflaechen[Taverne(l.Stadtnr)][eintrag].Aktiv == 1; }
int32_t Aufstiegswert(int index) { return Aufstiegswerte[index]; }

// The free manufactory of the town fits into the player's warehouse there.
bool FreieManufakturPasst(const Lage& l) {
  // The search comes first because the lines below and Verfuegbar read the global FreieManufaktur.
  // Verfuegbar has no range check of its own, so a condition must ask FreieManufakturPasst before
  // it, as quests 100 and 101 do.
  if (!InStadt(l) || SucheFreieManufaktur(l.Stadtnr, l.Spielernr) != 1) return false;
  return FreieManufaktur >= 0 && FreieManufaktur < AnzahlManufakturen &&
         Kaufmann(l).FreieGesLagerkapazitaet[l.Stadtnr] >= Manufaktur[FreieManufaktur].Lagerbedarf;
}
bool Verfuegbar() { return Manufaktur[FreieManufaktur].AnzahlTage <= 0; }

// ------------------------------------------------------------- group A

struct GruppeA {
  int Quest;
  bool (*Gilt)(const Lage&);
};

// The order is the priority, as the first entry that applies starts and ends the pass. In January
// 1559, in town 5 at place 6, quests 0 and 12 both apply: quest 0 starts, and 12 has to wait for a
// later check with no script running.
const GruppeA Geschichte[] = {
    {0, [](const Lage& l) { return !In(l, {2, 10}) && Zwischen(15581101, 15590331) && Ort(6); }},
    {1, [](const Lage& l) { return l.Stadtnr == 2 && Zwischen(15601116, 15601231) && Englandpunkte(l) > 25; }},
    {2, [](const Lage& l) { return l.Stadtnr == 10 && (Jahr() == 1561 || Jahr() == 1562) && Land(l, 6) > 25; }},
    {3, [](const Lage& l) { return l.Stadtnr == 0 && Jahr() == 1577; }},
    {4, [](const Lage& l) { return In(l, {0, 1, 3, 4}) && Zwischen(15650501, 15650831); }},
    {5, [](const Lage& l) { return In(l, {6, 7, 8, 9}) && Zwischen(15680901, 15681231); }},
    {6, [](const Lage& l) { return l.Stadtnr == 8 && Jahr() == 1569 && Ort(3); }},
    {7, [](const Lage& l) { return In(l, {6, 7, 8, 9}) && Zwischen(15800601, 15800831); }},
    {8, [](const Lage& l) { return l.Stadtnr == 0 && Zwischen(15820301, 15821130) && Klick("TAVERNE"); }},
    {9, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1579 && Englandpunkte(l) > 50; }},
    {10, [](const Lage& l) { return l.Stadtnr == 2 && Zwischen(15851001, 15851231) && Englandpunkte(l) > 0; }},
    {11, [](const Lage& l) { return In(l, {7, 8, 9, 10}) && Zwischen(15860201, 15860930) && StadtansehenUeber(l, l.Stadtnr, 200); }},
    {12, [](const Lage& l) { return l.Stadtnr != 4 && Zwischen(15581201, 15590331); }},
    {13, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1562 && Englandpunkte(l) > 50 && Land(l, 4) > 25; }},
    {14, [](const Lage& l) { return !In(l, {2, 6, 11}) && Jahr() == 1563 && Englandpunkte(l) > 0 && Klick("TAVERNE"); }},
    {15, [](const Lage& l) { return l.Stadtnr == 7 && Jahr() == 1564 && Land(l, 6) > 50; }},
    {16, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1566 && Englandpunkte(l) > 100; }},
    {17, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1569 && Englandpunkte(l) > 150; }},
    {18, [](const Lage& l) { return Landesstadt(l, {1, 3, 4}) && Zwischen(15700101, 15700831) && Englandpunkte(l) > 50; }},
    {19, [](const Lage& l) { return l.Stadtnr == 11 && Zwischen(15710101, 15710930) && Klick("TAVERNE") && Kaufmann(l).Geld > 250; }},
    {20, [](const Lage& l) { return Landesstadt(l, {4}) && Zwischen(15720701, 15720831); }},
    {21, [](const Lage& l) { return l.Stadtnr != 2 && Zwischen(15720201, 15720229) && StadtansehenUeber(l, 3, 0); }},
    {22, [](const Lage& l) { return l.Stadtnr != 2 && Zwischen(15740101, 15740430) && StadtansehenUeber(l, 3, 50); }},
    {23, [](const Lage& l) { return Landesstadt(l, {1, 3}) && (Jahr() == 1572 || Jahr() == 1573); }},
    {24, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1576 && Englandpunkte(l) > 75; }},
    {25, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1578 && Englandpunkte(l) > 25 && Klick("GESANDTSCHAFT"); }},
    {26, [](const Lage& l) { return l.Stadtnr == 4 && Zwischen(15790701, 15800630) && Englandpunkte(l) > 25 && Klick("TAVERNE"); }},
    {27, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() == 1580; }},
    {28, [](const Lage& l) { return !In(l, {6, 11}) && Zwischen(15830101, 15830531) && Englandpunkte(l) > 100 && Kaufmann(l).Geld > 150; }},
    {29, [](const Lage& l) { return Landesstadt(l, {4}) && Jahr() == 1584 && Englandpunkte(l) > 50; }},
    {30, [](const Lage& l) { return Jahr() >= 1587 && Monat() != 1 && Englandpunkte(l) > 400; }},
    {31, [](const Lage& l) { return In(l, {2, 5, 6}) && Zwischen(15720801, 15730531); }},
    {100, [](const Lage& l) { return Ort(4) && FreieManufakturPasst(l) && Klick("WACHE") && !Verfuegbar(); }},
    {101, [](const Lage& l) { return Klick("GRUPPEAMTISCH") && Ort(6) && FreieManufakturPasst(l) && Verfuegbar(); }},
    {126, [](const Lage& l) { return StadtansehenUeber(l, l.Stadtnr, 25) && Ort(3) && Tagesflag(l, 5) == 0; }},
};

// These three keep their number in Questtabelle when they start; the other stories are struck out
// there and cannot start twice.
bool Wiederholbar(int quest) { return quest == 100 || quest == 101 || quest == 126; }

// Stories need a clear field: no script running or stopped, no place change pending, a player out
// of prison with a ship. A stopped script therefore holds back the stories, but not the episodes,
// which do not ask this.
bool GruppeAOffen(const Lage& l) {
  return QuestZustand.Status == 0 && QuestZustand.Fortsetzen == 0 && Kerker(l) <= 0 && NeuerSpielerWartet == 0 && QuestZustand.Ortswechsel == 0 &&
         Kaufmann(l).AktiveSchiffe >= 1 && l.Stadtnr != Piratennest && l.Stadtnr != OffeneSee;
}

// The developers' line of quest 20, shown before it starts.
void ZeigeLandzeile(const Lage& l) {
  // Stadt is indexed without a test here: the condition of quest 20 has already found a town of
  // land 4, so the line reads "Land= 4".
  char zeile[32];
  std::snprintf(zeile, sizeof zeile, "Land= %d", +Stadt[l.Stadtnr].Land);
  SchreibeZeile(100, 10, 200, zeile, 0, 1);
  const uint32_t start = HoleZeit();
  while (HoleZeit() - start < 1000) MausAbfrage();
}

// Marks the quest as running for this player and clears what the last one left behind. Episodes
// call it only after their snapshot, since it overwrites the number and player of a stopped script
// that the snapshot has to keep.
void Beginne(int quest, const Lage& l) {
  QuestZustand.Questnummer = quest;
  QuestZustand.Status = 1;
  QuestZustand.Questspieler = static_cast<int8_t>(l.Spielernr);
  LoescheGegenstandsFlags();
  LoescheQuestBilanz();
}

bool StarteGeschichte(const Lage& l) {
  for (const GruppeA& a : Geschichte) {
    // The condition is asked last because it can do more than answer: Klick polls the mouse and
    // may show a tool-tip. A struck-out quest thus causes neither.
    if (Questtabelle[a.Quest].Nummer == -1 || QuestZustand.Status != 0 || !a.Gilt(l)) continue;
    if (a.Quest == 126) {
      // The trader's random quest is tried once a day.
      const int32_t r = Zufall(3);
      // Set before the draw is judged, so a failed draw uses up the day as well. Otherwise each
      // further check at the place would draw again until 0 came up.
      Tagesflag(l, 5) = 1;
      if (r != 0) continue;
      SetzeQuestdateien(126, "zufh01");
    }
    if (a.Quest == 20) ZeigeLandzeile(l);
    // The entry is struck out before the script runs, so the quest stays used up however the
    // script ends.
    if (!Wiederholbar(a.Quest)) Questtabelle[a.Quest].Nummer = -1;
    Beginne(a.Quest, l);
    return true;
  }
  return false;
}

// ------------------------------------------------------------- group B

void Keine(const Lage&) {}
void Nichts() {}

// The flags an episode sets before its snapshot, and what it changes only
// once the snapshot is written.
struct GruppeB {
  int Quest;
  bool (*Gilt)(const Lage&);
  void (*Flags)(const Lage&);
  // Entries that change nothing after the snapshot leave this out; the default lets StarteEpisode
  // call it without a null test.
  void (*Danach)() = Nichts;
};

// True from that day to the end of the year, not beyond: for 15 April the limit is 415, so 3 May
// (503) passes and 20 March (320) of the next year does not.
bool Datum(int monat, int tag) { return Monat() * 100 + Tag() >= monat * 100 + tag; }
bool NichtImNovember(int von, int bis) { return !(Monat() == 11 && Tag() >= von && Tag() <= bis); }

// Tried from the top, and the first entry that applies is the only one attempted. An entry that
// can hold for longer than a moment sets a day, year or lasting flag, which its own condition
// tests, so that it does not start again at the next check. Entries that use Gefragt never apply;
// they are asked for their tool-tips, and only when no entry above them applied.
const GruppeB Episoden[] = {
    {140,
     [](const Lage& l) {
       // A player in prison can get here, as only stories and the resume of a script demand
       // freedom. Verurteilt must still be 0; once set to 1 it rules this episode out and is what
       // episode 141 asks for.
       return Kaufmann(l).Reisetage <= 0 && Reede(l) <= 0 && (BekanntheitUeber(l, 50) || Kerker(l) > 0) &&
              Tagesflag(l, 15) == 0 && Kaufmann(l).Verurteilt == 0;
     },
     [](const Lage& l) {
       Kaufmann(l).Verurteilt = 1;
       Tagesflag(l, 15) = 1;
     },
     [] { TribunalGestartet = 1; }},
    {111,
     [](const Lage&) {
       // A click on the trader is left alone while the stop condition is a click (Stopart 2) that
       // names him. The substring search also finds him inside a list such as (HAENDLER,RATHAUS1).
       return Klick("HAENDLER") && Ort(3) && !(std::strstr(QuestZustand.Klickflaeche, "HAENDLER") != nullptr && QuestZustand.Stopart == 2);
     },
     Keine},
    {112, [](const Lage&) { return Ort(6) && Gefragt("GAESTE1"); }, Keine},
    {113, [](const Lage&) { return Ort(6) && Gefragt("GRUPPEAMTISCH"); }, Keine},
    {115, [](const Lage&) { return Gefragt("RATHAUS1"); }, Keine},
    {118, [](const Lage&) { return Gefragt("PFARRER"); }, Keine},
    {119,
     [](const Lage& l) {
       return InStadt(l) && Stadt[l.Stadtnr].Bekanntheit[l.Spielernr] >= 81 && Stadt[l.Stadtnr].Bekanntheit[l.Spielernr] <= 99 &&
              Kaufmann(l).Reisetage == 0 && Tagesflag(l, 0) == 0;
     },
     [](const Lage& l) { Tagesflag(l, 0) = 1; }},
    {120, [](const Lage& l) { return Kaufmann(l).Fahrtzaehler == 10 && Kaufmann(l).AktiveSchiffe >= 1; }, Keine},
    {124, [](const Lage& l) { return l.Stadtnr == 11 && Gefragt("SONDERKLICKFLAECHE"); }, Keine},
    {125,
     [](const Lage& l) {
       // Shares day flag 4 with episode 128 and differs from it in Zustand, so a player gets at
       // most one of the two while the flag stands. The click comes late, after the cheaper tests.
       return Ort(6) && Tagesflag(l, 4) == 0 && Kapitaenplatz(l) && Tavernenflaeche(l, 7) && Klick("KAPITAINE") &&
              Kaufmann(l).Zustand != 2;
     },
     [](const Lage& l) { Tagesflag(l, 4) = 1; }},
    {128,
     [](const Lage& l) {
       return In(l, {11, 12}) && Ort(6) && Tagesflag(l, 4) == 0 && Kapitaenplatz(l) && Tavernenflaeche(l, 6) &&
              Klick("PKAPITAINE") && Kaufmann(l).Zustand == 2;
     },
     [](const Lage& l) { Tagesflag(l, 4) = 1; }},
    {130,
     [](const Lage& l) {
       int platz = 0;
       // platz only receives a result that HatBauauftrag insists on returning; the condition has
       // no use for it.
       return Kaufmann(l).AktiveSchiffe >= 1 && Tag() == 15 && Tagesflag(l, 8) == 0 && StadtansehenUeber(l, l.Stadtnr, 250) &&
              Ort(10) && Kapitaenplatz(l) && HatBauauftrag(l.Spielernr, l.Stadtnr, platz) == 1;
     },
     [](const Lage& l) { Tagesflag(l, 8) = 1; }},
    {134, [](const Lage&) { return QuestZustand.Aufgabenwahl != 0; }, Keine},
    {136,
     [](const Lage& l) {
       // Works in steps with episode 137. A value of 35 starts only this one; 25 starts this one
       // first and, as its flag 12 then bars it, 137 at a later check with flag 13. A value of 0
       // starts neither.
       int schiff = 0;
       const int32_t rumpf = HoleFlaSchiffszustand(l.Spielernr, schiff);
       return Ort(10) && Kaufmann(l).AktiveSchiffe >= 1 && Tagesflag(l, 12) == 0 && rumpf > 0 && rumpf < 40;
     },
     [](const Lage& l) { Tagesflag(l, 12) = 1; }},
    {137,
     [](const Lage& l) {
       int schiff = 0;
       const int32_t rumpf = HoleFlaSchiffszustand(l.Spielernr, schiff);
       return Ort(10) && Kaufmann(l).AktiveSchiffe >= 1 && Tagesflag(l, 13) == 0 && rumpf > 0 && rumpf < 30;
     },
     [](const Lage& l) { Tagesflag(l, 13) = 1; }},
    {138, [](const Lage& l) { return Ort(16) && Kaufmann(l).MaMitglied == 0 && MausAbfrage() == MausLinks && MausImRechteck(20, 220, 140, 190) == 1; },
     Keine},
    {139,
     [](const Lage& l) {
       // The span runs from 28 August to 4 September, across the month's end. Sperre 2 must be
       // set, which episode 152 does, so this one can only follow it; the year flag keeps it from
       // repeating on each day of the span.
       return Ort(10) && ((Monat() == 8 && Tag() >= 28) || (Monat() == 9 && Tag() <= 4)) && QuestZustand.Jahresflags[l.Spielernr][0] == 0 &&
              Sperre(l, 2) == 1;
     },
     [](const Lage& l) { QuestZustand.Jahresflags[l.Spielernr][0] = 1; }},
    {141,
     [](const Lage& l) { return Kaufmann(l).Verurteilt == 1 && Kaufmann(l).Reisetage <= 0 && Reede(l) <= 0 && Begnadigung[l.Spielernr] == 1; },
     [](const Lage& l) { Begnadigung[l.Spielernr] = 0; }},
    {142, [](const Lage& l) { return (Kaufmann(l).Zustand == 1 || Kaufmann(l).Zustand == 2) && ZaehleSchiffe(l.Spielernr) == 0 && Sperre(l, 0) == 0; },
     [](const Lage&) { SperreAlle(0); }},
    {143,
     [](const Lage& l) {
       // Asks for the area alone, without a button, so resting the mouse on it is enough.
       return l.Stadtnr == 2 && Kaufmann(l).AktiveSchiffe < 1 && Tagesflag(l, 16) == 0 && Sperre(l, 12) == 0 &&
              PruefeKlickflaeche("GESANDTSCHAFT") == 1;
     },
     [](const Lage& l) {
       Tagesflag(l, 16) = 1;
       Sperre(l, 12) = 1;
     }},
    {151, [](const Lage& l) { return Jahr() == 1559 && Tag() >= 15 && Sperre(l, 1) == 0; }, [](const Lage&) { SperreAlle(1); }},
    {152, [](const Lage& l) { return l.Stadtnr == 2 && Jahr() >= 1559 && Datum(4, 15) && Sperre(l, 2) == 0; },
     [](const Lage& l) { Sperre(l, 2) = 1; }},
    {154,
     [](const Lage& l) {
       return Heute() >= 15600801 && Kaufmann(l).Titel == 0 && Englandpunkte(l) > Aufstiegswert(0) &&
              BerechneGesamtvermoegen(l.Spielernr) > Aufstiegswert(6) && Jahr() > Aufstiegswert(9) && l.Stadtnr == 2 &&
              Sperre(l, 10) == 0;
     },
     [](const Lage& l) { Sperre(l, 10) = 1; }},
    {155, [](const Lage& l) { return Jahr() == 1568 && Sperre(l, 3) == 0 && ((l.Stadtnr == 2 && Datum(5, 16)) || Monat() >= 6); },
     [](const Lage&) { SperreAlle(3); }},
    {157,
     [](const Lage& l) {
       // Zustand 2 lowers the limit: 350 points are enough with it and too few without.
       return l.Stadtnr == 2 && Jahr() > 1575 && Sperre(l, 11) == 0 &&
              (Englandpunkte(l) > 400 || (Englandpunkte(l) > 300 && Kaufmann(l).Zustand == 2));
     },
     [](const Lage& l) { Sperre(l, 11) = 1; }},
    {158, [](const Lage& l) { return Jahr() == 1570 && Sperre(l, 4) == 0 && ((l.Stadtnr == 2 && Monat() >= 5) || Monat() >= 8); },
     [](const Lage&) { SperreAlle(4); }},
    {159, [](const Lage& l) { return Jahr() == 1573 && Sperre(l, 5) == 0 && ((l.Stadtnr == 2 && Monat() >= 3) || Monat() >= 7); },
     [](const Lage&) { SperreAlle(5); }},
    {160, [](const Lage& l) { return Jahr() > 1568 && Englandpunkte(l) < 50 && l.Stadtnr == 2 && Sperre(l, 9) == 0; },
     [](const Lage& l) { Sperre(l, 9) = 1; }},
    {161,
     [](const Lage& l) {
       // Two ways in, as for episodes 155, 158 and 159: early for a player in the right place,
       // here a town of land 6 from October, and later for a player anywhere, here in December.
       // Whoever meets it first bars it for all, so it is told once in a game.
       return Jahr() == 1575 && Sperre(l, 6) == 0 && ((Landesstadt(l, {6}) && Monat() >= 10) || Monat() == 12);
     },
     [](const Lage&) { SperreAlle(6); },
     // Departs: Spain's bond holdings are cleared once the snapshot is written (it holds no town), as a snapshot that fails starts no episode and would take them unannounced.
     SetzeLand6Stadtwerte},
    {162,
     [](const Lage& l) { return l.Stadtnr == 2 && NichtImNovember(15, 25) && Jahr() > 1585 && Kaufmann(l).Titel == 2 && Sperre(l, 7) == 0; },
     [](const Lage&) { SperreAlle(7); }},
    {163,
     [](const Lage& l) {
       return l.Stadtnr == 2 && NichtImNovember(15, 25) && Jahr() >= 1587 && Sperre(l, 8) == 0 && Kaufmann(l).Titel > 2 &&
              Kaufmann(l).PolPunkte > 600 && Englandpunkte(l) > 400 && IstMensch(l.Spielernr) && Kaufmann(l).Spielerart == 0;
     },
     [](const Lage&) { SperreAlle(8); }},
};

// The task the embassy chose: its script and the figures its variables carry.
void BereiteAufgabeVor() {
  // Cleared before the checks, so an index that fails them does not leave the request standing for
  // the next check. When the snapshot fails, StarteEpisode puts the whole quest state back and the
  // request with it.
  QuestZustand.Aufgabenwahl = 0;
  const int p = AktuellerSpieler;
  const int32_t e = QuestZustand.Aufgabenindex;
  if (!IstMensch(p) || e < 0 || e >= AufgabenJePlan) return;
  const Aufgabe& a = Aufgabenplan[p].Eintrag[e];
  char stamm[16];
  // Art 7 gives gd_107. A value outside 0 to 99 falls back to gd_100, which keeps the name at two
  // digits after the 1.
  std::snprintf(stamm, sizeof stamm, "gd_1%02d", a.Art >= 0 && a.Art < 100 ? +a.Art : 0);
  SetzeQuestdateien(134, stamm);
  int32_t anzahl = 0, markiert = 0, erledigt = 0;
  ZaehleAufgaben(p, e, anzahl, markiert, erledigt);
  QuestZustand.GESAMTVORKOMMEN = anzahl;
  QuestZustand.VORGEGEBEN = markiert;
  QuestZustand.ERFOLGREICH = erledigt;
  QuestZustand.TAGEWERT = TageZwischen(SpielDatum.Tag, SpielDatum.Monat, SpielDatum.Jahr, a.Tag, a.Monat, a.Jahr);
  QuestZustand.GD_ERGEBNIS = a.Zustand;
}

// Everything an episode's flags may change, to put back when its snapshot
// cannot be written.
struct Vorher {
  // Day flags, year flags and bars all lie in QuestZustand and come back with it; the other
  // members cover what lies outside. A Flags function that changes something else needs a member
  // here and a line in the restore, or a failed snapshot leaves that change behind.
  QuestZustandSatz Zustand;
  QuesttabellenEintrag Eintrag134;
  int32_t Verurteilt;
  int32_t Begnadigung;
};

bool StarteEpisode(const GruppeB& b, const Lage& l) {
  // Copied before the task is prepared and the flags are set, as both already change the state.
  const Vorher vorher{QuestZustand, Questtabelle[134], Kaufmann(l).Verurteilt, Begnadigung[l.Spielernr]};
  if (b.Quest == 134) BereiteAufgabeVor();
  b.Flags(l);
  // Departs: without its snapshot the episode does not start and nothing has changed, as it would lose a waiting script.
  if (!SchreibeQuestzwischenstand("quest")) {
    QuestZustand = vorher.Zustand;
    Questtabelle[134] = vorher.Eintrag134;
    Kaufmann(l).Verurteilt = vorher.Verurteilt;
    Begnadigung[l.Spielernr] = vorher.Begnadigung;
    return false;
  }
  b.Danach();
  // The snapshot has been written with the stopped script still waiting, so only now may the live
  // state forget it. Clearing this earlier would write a snapshot without the script.
  QuestZustand.Fortsetzen = 0;
  QuestZustand.Queststatus = 2;
  Beginne(b.Quest, l);
  return true;
}

bool StarteEpisoden(const Lage& l) {
  for (const GruppeB& b : Episoden) {
    if (Questtabelle[b.Quest].Nummer == -1 || !b.Gilt(l)) continue;
    // Returns even when the snapshot failed; the entries below are not tried, and the next check
    // begins at the top again.
    return StarteEpisode(b, l);
  }
  return false;
}

// A stop condition may compare variables with each other or with numbers: "-5" is read as a
// number, while text starting with a letter is looked up as a variable.
int32_t Operandenwert(const char* operand) {
  return IstZahlzeichen(operand) ? Zahl32(operand) : HoleVariablenwert(operand);
}

}  // namespace

// Looks at the first character only, so "12abc" counts as a number, "+5" and an empty text do not.
// The text must not be null.
bool IstZahlzeichen(const char* text) { return text[0] == '-' || (text[0] >= '0' && text[0] <= '9'); }

void LoescheGegenstandsFlags() {
  for (QuestGegenstandSatz& g : QuestGegenstand) g.Getragen = 0;
}

// Gives the position, counted from 1, of the first listed area that is hit, or -1. For
// "(PFARRER,WACHE)" with the mouse on WACHE, the first name misses, the comma is stepped over and
// the second name returns 2.
int PruefeKlickflaechenListe(const char* text) {
  size_t p = 0;
  while (text[p] == '(') ++p;
  for (int stelle = 1;; ++stelle) {
    while (text[p] == ' ') ++p;
    const size_t laenge = std::strcspn(text + p, ",)");
    // Names are compared in capitals and cut to 90 characters; the step below still moves on by
    // the full length, so a long name does not upset the position of the next.
    const std::string name = Gross(std::string(text + p, laenge < 90 ? laenge : 90));
    if (PruefeKlickflaeche(name.c_str()) == 1) return stelle;
    p += laenge;
    // Not past the terminator: the test below must still find it when the list has no closing
    // bracket.
    if (text[p] != 0) ++p;
    if (text[p] == ')' || text[p] == 0 || p > 500) return -1;
  }
}

// Answers 1 when the stopped script may go on. Stopart 1 compares two operands, Stopart 2 waits
// for a mouse button over an area; another kind or an unknown operator answers 0, which leaves the
// script waiting.
int PruefeStopbedingung() {
  if (QuestZustand.Fortsetzen != 1) return 0;
  if (QuestZustand.Stopart == 1) {
    // Variables have to be current here, which is why PruefeOrtsereignisse calls
    // HoleLogikVariablen first.
    const int32_t links = Operandenwert(QuestZustand.LinkerOperand), rechts = Operandenwert(QuestZustand.RechterOperand);
    switch (QuestZustand.Operator) {
      case '>': return links > rechts;
      case '<': return links < rechts;
      case '=': return links == rechts;
      case '!': return links != rechts;
      default: return 0;
    }
  }
  if (QuestZustand.Stopart == 2) {
    // Ends the text within its field, as the string functions below would otherwise read on past a
    // field filled to its last byte.
    QuestZustand.Klickflaeche[sizeof QuestZustand.Klickflaeche - 1] = 0;
    if (QuestZustand.Klickflaeche[0] != '(') return PruefeKlickflaeche(QuestZustand.Klickflaeche) == 1 && MausAbfrage() != 0;
    // Stored before the button is tested, so the position follows the mouse on each check, and -1
    // stands there when no listed area is hit. On success it tells which area was chosen.
    QuestZustand.KLICKFLAECHE = PruefeKlickflaechenListe(QuestZustand.Klickflaeche);
    return QuestZustand.KLICKFLAECHE != -1 && MausAbfrage() != 0;
  }
  return 0;
}

// One check in fixed order: a new story, then the stopped script, then the episodes; 1 means that
// a script now has to run. Computer players are turned away, while the open sea is let through
// although it is no town, as scripts can resume and episodes start there.
int PruefeOrtsereignisse(int stadt, int spieler) {
  if (!IstMensch(spieler) || (!IstStadt(stadt) && stadt != OffeneSee)) return 0;
  const Lage l{stadt, spieler};
  if (GruppeAOffen(l) && StarteGeschichte(l)) return 1;
  // Only the player whose script stopped can resume it, and not from prison. If its condition is
  // not met, the check goes on to the episodes, which may interrupt the wait because their
  // snapshot keeps it.
  if (QuestZustand.Status == 0 && QuestZustand.Fortsetzen == 1 && spieler == QuestZustand.Questspieler && Kerker(l) <= 0) {
    HoleLogikVariablen();
    if (PruefeStopbedingung() == 1) {
      QuestZustand.Status = 1;
      return 1;
    }
  }
  // With a script already running, nothing new may start over it.
  if (QuestZustand.Status != 0) return 0;
  return StarteEpisoden(l) ? 1 : 0;
}
