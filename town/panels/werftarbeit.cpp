/*
 * Runs the shipyard's three job pages: sail repair, hull repair and a dock conversion. Each entry
 * function checks town and player, picks the first ship that qualifies and hands over to one
 * shared loop, which is given the ship test, the drawing and the order as callables. An
 * Arbeitspanel carries the state of one visit between them, so an order asks for the next ship
 * just by setting a flag. Repairs go through a percentage slider, whose limit must have been
 * worked out for the ship shown before the slider opens. An order that leaves the player without
 * an active ship sets his waiting time in the town and closes the page.
 */
#include "town/panels/werftarbeit.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/schieberegler.h"
#include "town/panels/werftpanel.h"
#include "oberflaeche/seitenschrift.h"

namespace {

constexpr int HoechsteUmlaeufe = 10;
// The slider's band; it starts as if shown at its left end.
constexpr int SchiebeLinks = 24, Bandbreite = 592;

// One visit of a job panel: the ship shown and the requests of its passes.
struct Arbeitspanel {
  int Stadt = 0;
  int Spieler = 0;
  int Gezeigt = -1;     // the ship the panel shows
  // Differs from Gezeigt at the start, so the first pass draws the panel.
  int Gezeichnet = -1;  // the ship the panel was drawn for
  bool Ende = false;
  // Set by a finished order; the next pass of the loop then searches as if the ship button had
  // been pressed.
  bool Naechstes = false;
  int Umlaeufe = 0;     // wraps of the ship searches since the panel opened
  // The top of the repair slider in percent, valid only for the ship shown.
  int32_t Maximum = 0;
  Werfttipp Tipp;
};

SchiffsDaten& Schiff(const Arbeitspanel& a, int k) { return Spieler[a.Spieler].Schiffe[k]; }

// The next ship after the shown one that passes the test, wrapping from
// slot 4 to slot 0; ten wraps in the visit end the panel.
template <typename Test>
void SucheSchiff(Arbeitspanel& a, Test passt) {
  // The shown ship is tried last, after a wrap. With a single fitting ship in slot 2 each search
  // finds it again at the cost of one wrap, so the tenth search ends the panel.
  int k = a.Gezeigt;
  while (true) {
    if (++k >= AnzahlSchiffsplaetze) {
      k = 0;
      if (++a.Umlaeufe >= HoechsteUmlaeufe) {
        a.Ende = true;
        return;
      }
    }
    if (passt(k)) {
      a.Gezeigt = k;
      return;
    }
  }
}

void Kopfzeilen(const Arbeitspanel& a) {
  const auto& t = Texttabelle.Lauf;
  const SchiffsDaten& s = Schiff(a, a.Gezeigt);
  SchreibeWerftGeld(a.Spieler);
  char text[160];
  const char* typ = IstSchiffstyp(s.Typ) ? Schiffstypname[s.Typ] : "";
  std::snprintf(text, sizeof text, "%.20s  %s: %s", s.Name, t.Typ, typ);
  SchreibeWerftZeileTief(2, WerftLinks, 480, text);
}

// Modus 0 means the sails, any other value the hull.
int32_t Zustand(const SchiffsDaten& s, int modus) { return modus == 0 ? s.SZ : s.RZ; }

void SchreibeMaximum(Arbeitspanel& a, int modus) {
  a.Maximum = MaxReparatur(a.Stadt, a.Spieler, a.Gezeigt, modus);
  SetzeFarbe(0);
  char text[160];
  std::snprintf(text, sizeof text, "%s %d %s", WG(15), a.Maximum, Texttabelle.Lauf.Prozent);
  SchreibeWerftZeileTief(6, WerftLinks, 320, text);
}

void ZeichneReparatur(Arbeitspanel& a, int modus) {
  const auto& t = Texttabelle.Lauf;
  const SchiffsDaten& s = Schiff(a, a.Gezeigt);
  NeuesWerftPanel();
  Kopfzeilen(a);
  char text[160];
  std::snprintf(text, sizeof text, "%s:", WG(modus == 0 ? 13 : 17));
  SchreibeWerftZeileTief(3, WerftLinks, 320, text);
  std::snprintf(text, sizeof text, "%d %s", Zustand(s, modus), t.Prozent);
  SchreibeWerftZeileTief(4, WerftLinks + 200, 120, text);
  SchreibeWerftZeileTief(5, WerftLinks, 320, WG(14));
  ZeichneWerftSchiff(s.Typ);
  SchreibeMaximum(a, modus);
  a.Gezeichnet = a.Gezeigt;
}

void ZeichneUmbau(Arbeitspanel& a) {
  const auto& t = Texttabelle.Lauf;
  const SchiffsDaten& s = Schiff(a, a.Gezeigt);
  NeuesWerftPanel();
  SchreibeWerftZeileTief(8, WerftLinks, 320, " ");
  Kopfzeilen(a);
  char text[160];
  std::snprintf(text, sizeof text, "%s :", WG(326));
  SchreibeWerftZeileTief(5, WerftLinks, 320, text);
  // A fifth of the new-build price, multiplied in 64 bits: a price of 200,000,000 times 20 would
  // not fit in 32.
  const int32_t preis = static_cast<int32_t>(int64_t{SchiffsbauPreis(a.Stadt, s.Typ)} * 20 / 100);
  std::snprintf(text, sizeof text, "  %d %s", preis, t.Pfund);
  SchreibeWerftZeileTief(6, WerftLinks, 320, text);
  ZeichneWerftSchiff(s.Typ);
  a.Gezeichnet = a.Gezeigt;
}

// The player's last ship went into a dock: he waits in port.
void WarteImHafen(Arbeitspanel& a, int32_t tage) {
  // The order click must be released first, or it would count at once as the press that ends the
  // wait and the line with the days would vanish unread.
  WarteMausLos();
  while (MausAbfrage() == 0) {
  }
  Spieler[a.Spieler].Reedezeit[a.Stadt] = tage;
  a.Ende = true;
}

void Repariere(Arbeitspanel& a, int modus) {
  const auto& t = Texttabelle.Lauf;
  WarteMausLos();
  const SchiffsDaten& s = Schiff(a, a.Gezeigt);
  int32_t p = 0;
  WaehleReparaturProzent(&p, a.Maximum, s.Typ, a.Stadt, a.Spieler, a.Gezeigt, modus, WerftLinks,
                         WerftZeileTief(7));
  if (p > 0) {
    // The rules take the percentage as 100 less the chosen share: 30 % of repair is passed as 70,
    // just as for the costs the slider shows.
    const int32_t tage = RepariereSchiff(a.Stadt, a.Spieler, 100 - p, a.Gezeigt, modus);
    char text[160];
    std::snprintf(text, sizeof text, "%s %d %s", WG(16), tage, t.Tage);
    SetzeHauptschrift(0);
    SchreibeWerftZeileTief(8, WerftLinks, 320, text);
    SchreibeWerftGeld(a.Spieler);
    // Departs: the maximum is taken anew after an order, as the panel stays drawn for a ship found again and its old maximum would repair it past 100 % and charge for it.
    SchreibeMaximum(a, modus);
    a.Naechstes = true;
    BerechneLadung(a.Spieler);
    if (Spieler[a.Spieler].AktiveSchiffe <= 0) WarteImHafen(a, RestlicheDocktage(a.Spieler, a.Stadt));
  }
  WarteMausLos();
}

void BaueUm(Arbeitspanel& a) {
  const auto& t = Texttabelle.Lauf;
  WarteMausLos();
  uint8_t antwort = 0;
  FrageJaNein(WG(173), &antwort);
  // The check runs whatever the answer was, but its refusal is reported only to a player who said
  // yes.
  const int r = PruefeDockauftrag(a.Stadt, a.Spieler, a.Gezeigt);
  if (antwort == 1 && r == 1) {
    const int32_t tage = StarteDockauftrag(a.Stadt, a.Spieler, a.Gezeigt);
    char text[300];
    std::snprintf(text, sizeof text, "%s %d %s", WG(174), tage, t.Tage);
    ZeigeMeldung(text);
    a.Naechstes = true;
    if (Spieler[a.Spieler].AktiveSchiffe <= 0) {
      Spieler[a.Spieler].Reedezeit[a.Stadt] = tage;
      a.Ende = true;
    }
  } else if (antwort == 1) {
    ZeigeMeldung(WG(305));
  }
  WarteMausLos();
}

// The panel's passes: the next ship on request, the panel drawn for a new
// ship, the order button; the right button ends it.
template <typename Test, typename Zeichne, typename Auftrag>
void Panelschleife(Arbeitspanel& a, Test passt, Zeichne zeichne, Auftrag auftrag, int sperrtext) {
  LadeSzene(OrtWerftpanel);
  while (!a.Ende) {
    ZeigeStatusLeiste();
    const int tasten = MausAbfrage();
    if ((tasten & 2) != 0) a.Ende = true;
    // The search comes before drawing and ordering, so both work on the ship it found.
    if (WerftKnopf(Werftschiffsknopf, tasten) || a.Naechstes) {
      a.Naechstes = false;
      SucheSchiff(a, passt);
      WarteMausLos();
    }
    // Leaves before anything is drawn or ordered, both after a right click and when the search has
    // used up its wraps.
    if (a.Ende) break;
    if (a.Gezeigt != a.Gezeichnet) zeichne(a);
    PruefeWerfttipp(a.Tipp, Texttabelle.Lauf.FASS[0]);
    if (WerftKnopf(Werftauftragsknopf, tasten)) {
      LoescheWerfttipp(a.Tipp);
      // Checked at each order click and not on opening, as the number of active ships can fall
      // during the visit.
      if (WerftGesperrt(a.Spieler)) {
        ZeigeMeldung(WG(sperrtext));
      } else {
        auftrag(a);
      }
    }
  }
  WarteMausLos();
  LadeWerftSzene(a.Stadt);
  SetzeHauptschrift(5);
}

void Reparaturpanel(int stadt, int spieler, int modus) {
  if (!IstStadt(stadt) || !IstSpieler(spieler)) return;
  Arbeitspanel a;
  a.Stadt = stadt;
  a.Spieler = spieler;
  // Reads the ship afresh at every search, so a ship that has reached 100 % drops out.
  auto passt = [&](int k) {
    const SchiffsDaten& s = Schiff(a, k);
    return s.Typ != KeinSchiff && s.Liegeort == stadt && Zustand(s, modus) < 100;
  };
  for (int k = 0; k < AnzahlSchiffsplaetze && a.Gezeigt < 0; ++k) {
    if (passt(k)) a.Gezeigt = k;
  }
  // Without a ship to repair the page never opens and the yard's scene stays as it is.
  if (a.Gezeigt < 0) return;
  Panelschleife(
      a, passt, [modus](Arbeitspanel& x) { ZeichneReparatur(x, modus); },
      [modus](Arbeitspanel& x) { Repariere(x, modus); }, 403);
}

void Zeilen(int x, int y, const char* erste, const char* zweite) {
  MausAus();
  SchreibeZeile(y, x, 400, erste, 0, 1);
  SchreibeZeile(y + FontHoehe() + 2, x, 400, zweite, 0, 1);
  MausAn();
}

}  // namespace

// The warehouse sliders' band, but a negative maximum stays negative inside it.
int32_t ReparaturProzentBeiMaus(int32_t maximum, int mausX) {
  // Right of x 616 the full maximum is given, and a negative one becomes 0.
  if (mausX > SchiebeLinks + Bandbreite) return std::max(maximum, 0);
  return Schieberwert(maximum, mausX, SchiebeLinks, Bandbreite);
}

// Tonnage 120000 at 30 % gives 36 days; 20000 at 3 % comes to 0 and is raised to 1. No repair
// takes no days.
int32_t Reparaturtage(int32_t tonnage, int32_t prozent) {
  const int32_t tage = static_cast<int32_t>(int64_t{tonnage} * prozent / 100 / 1000);
  return tage < 1 && prozent > 0 ? 1 : tage;
}

// Keeps the quest's player from putting his last active ship into a dock while the quest state is
// set to continue.
bool WerftGesperrt(int spieler) {
  return Spieler[spieler].AktiveSchiffe < 2 && QuestZustand.Fortsetzen == 1 && QuestZustand.Questspieler == spieler;
}

int32_t RestlicheDocktage(int spieler, int stadt) {
  if (!IstSpieler(spieler) || !IstStadt(stadt)) return 0;
  // The starting values also cap the result at 100 days. One dock with 12 hull days and 5 sail
  // days gives 12, as the longer job decides.
  int32_t rumpf = 100, segel = 100;
  bool gefunden = false;
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    if (Spieler[spieler].Schiffe[k].Verw != 3) continue;
    for (const WerftdockSatz& d : Werftdock[stadt]) {
      if (d.Besitzer != spieler || d.Schiff != k || d.Abholfrist <= 0) continue;
      gefunden = true;
      // The unary plus yields a plain int, as std::min needs two arguments of the same type.
      rumpf = std::min(rumpf, +d.RumpfTage);
      segel = std::min(segel, +d.SegelTage);
    }
  }
  if (!gefunden) return 0;
  return std::max(rumpf, segel);
}

void WaehleReparaturProzent(int32_t* prozent, int32_t maximum, int typ, int stadt, int spieler, int schiff,
                            int modus, int x, int y) {
  const auto& t = Texttabelle.Lauf;
  const int32_t tonnage = Spieler[spieler].Schiffe[schiff].Tonnage;
  int32_t p = 0;
  char erste[160], zweite[80];
  // The lambda keeps the last percentage shown in p. A mouse resting at x 24 from the start
  // triggers no drawing, so a click there takes 0.
  const int tasten = FolgeMausX([&](int mx) {
    p = ReparaturProzentBeiMaus(maximum, mx);
    const int32_t kosten =
        modus == 0 ? ReparaturkostenSegel(stadt, 100 - p, typ) : ReparaturkostenRumpf(stadt, 100 - p, typ);
    std::snprintf(erste, sizeof erste, "%d %s %d %s ", p, WG(1), kosten, t.Pfund);
    std::snprintf(zweite, sizeof zweite, "   %d %s ", Reparaturtage(tonnage, p), t.Tage);
    SetzeFarbe(0);
    Zeilen(x, y, erste, zweite);
  }, SchiebeLinks);
  *prozent = tasten == 1 ? p : 0;
  Zeilen(x, y, " ", " ");
  // Otherwise the click that took the value could reach the panel's buttons.
  WarteMausLos();
}

void ZeigeWerftArbeit1(int stadt, int spieler) { Reparaturpanel(stadt, spieler, 0); }
void ZeigeWerftArbeit2(int stadt, int spieler) { Reparaturpanel(stadt, spieler, 1); }

void ZeigeWerftArbeit3(int stadt, int spieler) {
  if (!IstStadt(stadt) || !IstSpieler(spieler)) return;
  Arbeitspanel a;
  a.Stadt = stadt;
  a.Spieler = spieler;
  for (int k = 0; k < AnzahlSchiffsplaetze && a.Gezeigt < 0; ++k) {
    const SchiffsDaten& s = Schiff(a, k);
    if (s.Typ != KeinSchiff && s.Liegeort == stadt && s.Verw != 1 && s.Verw != 3) a.Gezeigt = k;
  }
  if (a.Gezeigt < 0) return;
  // Excludes the shown ship, unlike the repair test: if no other ship qualifies, the search runs
  // through its remaining wraps and the panel closes.
  auto passt = [&](int k) {
    const SchiffsDaten& s = Schiff(a, k);
    return k != a.Gezeigt && s.Typ != KeinSchiff && s.Flo != 0 && s.Verw != 1 && s.Verw != 3;
  };
  Panelschleife(a, passt, ZeichneUmbau, BaueUm, 405);
}
