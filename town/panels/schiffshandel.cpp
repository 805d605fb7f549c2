#include "town/panels/schiffshandel.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/platform/maus.h"
#include "regeln/handel.h"
#include "welt/rechnen.h"
#include "regeln/schiffe.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/panels/werftpanel.h"
#include "oberflaeche/seitenschrift.h"
#include "town/stadtansicht.h"

namespace {

constexpr int Angebote = AnzahlMenschensitze;  // offer records per town
constexpr int HoechsteUmlaeufe = 10;

bool Frei(const SchiffsverkaufSatz& a) { return a.Typ == KeinSchiff; }

void GibFrei(SchiffsverkaufSatz& a) {
  std::memset(&a, 0, sizeof a);
  a.Typ = KeinSchiff;
  a.Besitzer = Niemand;
}

int ErstesFreies(int stadt) {
  for (int i = 0; i < Angebote; ++i) {
    if (Frei(Stadt[stadt].Schiffsverkauf[i])) return i;
  }
  return -1;
}

int ZaehleAngebote(int stadt) {
  int n = 0;
  for (const SchiffsverkaufSatz& a : Stadt[stadt].Schiffsverkauf) n += Frei(a) ? 0 : 1;
  return n;
}

// Lines 3 to 7 of a ship offered or for sale.
void Schiffsdaten(int32_t tonnage, int32_t preis, int32_t sz, int32_t rz) {
  const auto& t = Texttabelle.Lauf;
  char text[120];
  std::snprintf(text, sizeof text, "%s: %d %s", t.Groesse, tonnage / 1000, t.Tonnen);
  SchreibeWerftZeileTief(3, WerftLinks, 320, text);
  std::snprintf(text, sizeof text, "%s :", t.Kanonen);
  SchreibeWerftZeileTief(4, WerftLinks, 320, text);
  std::snprintf(text, sizeof text, "%s: %d %s", t.Preis, preis, t.Pfund);
  SchreibeWerftZeileTief(5, WerftLinks, 320, text);
  std::snprintf(text, sizeof text, "%s: %d %%", t.Segel, sz);
  SchreibeWerftZeileTief(6, WerftLinks, 320, text);
  std::snprintf(text, sizeof text, "%s: %d %%", t.Rumpf, rz);
  SchreibeWerftZeileTief(7, WerftLinks, 320, text);
}

// The ship searches of the sale and the renaming: from slot `ab` on, ships
// that are there and not in a dock; wraps beyond slot 4 count towards the
// end of the panel.
struct Schiffswahl {
  int Spieler = 0;
  int Gezeigt = -1;
  int Umlaeufe = 0;
  bool Ende = false;
};

bool Waehlbar(const Schiffswahl& w, int k) { return Nutzbar(Spieler[w.Spieler].Schiffe[k]); }

void SucheAb(Schiffswahl& w, int ab) {
  int k = ab;
  while (!Waehlbar(w, k)) {
    if (++k >= AnzahlSchiffsplaetze) {
      k = 0;
      if (++w.Umlaeufe > HoechsteUmlaeufe) {
        w.Ende = true;
        return;
      }
    }
  }
  w.Gezeigt = k;
}

void NaechstesSchiff(Schiffswahl& w) {
  const int ab = w.Gezeigt + 1;
  SucheAb(w, ab >= AnzahlSchiffsplaetze ? 0 : ab);
}

// The ship button shows the next ship; true when none is left to show.
bool BlaettereWeiter(Schiffswahl& w, int tasten) {
  if (!WerftKnopf(Werftschiffsknopf, tasten)) return false;
  WarteMausLos();
  NaechstesSchiff(w);
  return w.Ende;
}

bool HatSchiff(int spieler) {
  for (int k = 0; k < AnzahlSchiffsplaetze; ++k) {
    if (Nutzbar(Spieler[spieler].Schiffe[k])) return true;
  }
  return false;
}

void ZeichneVerkauf(int stadt, const Schiffswahl& w) {
  const SchiffsDaten& s = Spieler[w.Spieler].Schiffe[w.Gezeigt];
  NeuesWerftPanel();
  SchreibeWerftZeileTief(8, WerftLinks, 320, " ");
  SchreibeWerftGeld(w.Spieler);
  char text[120];
  std::snprintf(text, sizeof text, "%s: %.20s", Texttabelle.Lauf.Name, s.Name);
  SchreibeWerftZeileTief(2, WerftLinks, 480, text);
  Schiffsdaten(s.Tonnage, Angebotspreis(stadt, w.Spieler, w.Gezeigt), s.SZ, s.RZ);
  ZeichneWerftSchiff(s.Typ);
}

void Verkaufe(int stadt, int spieler) {
  if (Spieler[spieler].AktiveSchiffe <= 1 && PruefeWerftdock(spieler, stadt) == 0) return;
  Schiffswahl w;
  w.Spieler = spieler;
  if (!HatSchiff(spieler)) return;
  SucheAb(w, 0);
  LadeSzene(OrtWerftpanel);
  SetzeHauptschrift(0);
  int gezeichnet = -1;
  Werfttipp tipp;
  while (!w.Ende) {
    const int tasten = MausAbfrage();
    if (BlaettereWeiter(w, tasten)) break;
    if (w.Gezeigt != gezeichnet) {
      ZeichneVerkauf(stadt, w);
      gezeichnet = w.Gezeigt;
    }
    PruefeWerfttipp(tipp, Texttabelle.Lauf.FASS[0]);
    if (WerftKnopf(Werftauftragsknopf, tasten) && Spieler[spieler].AktiveSchiffe > 0) {
      LoescheWerfttipp(tipp);
      WarteMausLos();
      uint8_t antwort = 0;
      FrageJaNein(WG(19), &antwort);
      if (!FlotteTraegtOhne(spieler, w.Gezeigt)) {
        ZeigeMeldung(WG(104));
        antwort = 0;
      }
      if (antwort == 1 && BieteSchiffAn(stadt, spieler, w.Gezeigt) >= 0) {
        ZeigeMeldung(WG(327));
        // Departs: a sale into the town's last free offer record ends the panel with WG0103, as a further sale would go past the four records.
        if (ErstesFreies(stadt) < 0) {
          ZeigeMeldung(WG(103));
          w.Ende = true;
        }
        SchreibeWerftGeld(spieler);
        if (HatSchiff(spieler)) {
          NaechstesSchiff(w);
        } else {
          w.Ende = true;
        }
        gezeichnet = -1;
      }
      WarteMausLos();
    }
    BerechneLadung(spieler);
    if (Spieler[spieler].AktiveSchiffe <= 0) {
      Stadtklickflaechen[stadt][KlickKajuete].Aktiv = 0;
      w.Ende = true;
    }
    if ((tasten & 2) != 0) w.Ende = true;
    ZeigeStatusLeiste();
  }
}

int NaechstesAngebot(int stadt, int nach) {
  for (int i = nach + 1; i < Angebote; ++i) {
    if (!Frei(Stadt[stadt].Schiffsverkauf[i])) return i;
  }
  return -1;
}

void ZeichneAngebot(const SchiffsverkaufSatz& a, int spieler) {
  NeuesWerftPanel();
  SchreibeWerftZeileTief(8, WerftLinks, 320, " ");
  ZeichneWerftSchiff(a.Typ);
  SchreibeWerftGeld(spieler);
  char text[120];
  const char* typ = IstSchiffstyp(a.Typ) ? Schiffstypname[a.Typ] : "";
  std::snprintf(text, sizeof text, "%s: %s", Texttabelle.Lauf.Name, typ);
  SchreibeWerftZeileTief(2, WerftLinks, 480, text);
  Schiffsdaten(a.Tonnage, a.Preis, a.SZ, a.RZ);
}

void Kaufe(int stadt, int spieler, int anzahl) {
  WarteMausLos();
  LadeSzene(OrtWerftpanel);
  int gezeigt = NaechstesAngebot(stadt, -1);
  int gezeichnet = -1;
  bool ende = false;
  Werfttipp tipp;
  while (!ende) {
    const int tasten = MausAbfrage();
    if (WerftKnopf(Werftschiffsknopf, tasten)) {
      WarteMausLos();
      gezeigt = NaechstesAngebot(stadt, gezeigt >= Angebote - 1 ? -1 : gezeigt);
    }
    if (gezeigt >= 0 && gezeigt != gezeichnet) {
      ZeichneAngebot(Stadt[stadt].Schiffsverkauf[gezeigt], spieler);
      gezeichnet = gezeigt;
    }
    PruefeWerfttipp(tipp, Texttabelle.Lauf.FASS[0]);
    if (gezeigt >= 0 && WerftKnopf(Werftauftragsknopf, tasten) && Spieler[spieler].AktiveSchiffe <= 5) {
      LoescheWerfttipp(tipp);
      WarteMausLos();
      uint8_t antwort = 0;
      FrageJaNein(WG(68), &antwort);
      if (Spieler[spieler].Geld < Stadt[stadt].Schiffsverkauf[gezeigt].Preis) {
        ZeigeMeldung(WG(105));
        antwort = 0;
      }
      if (antwort == 1 && KaufeAngebot(stadt, spieler, gezeigt)) {
        SchreibeWerftGeld(spieler);
        if (--anzahl <= 0) ende = true;
      }
      WarteMausLos();
    }
    if ((tasten & 2) != 0) ende = true;
    ZeigeStatusLeiste();
  }
}

}  // namespace

int32_t Angebotspreis(int stadt, int spieler, int k) {
  const SchiffsDaten& s = Spieler[spieler].Schiffe[k];
  if (!IstSchiffstyp(s.Typ)) return 0;
  return Begrenzt(static_cast<int64_t>(SchiffsbauPreis(stadt, s.Typ) * 0.8 * s.RZ / 100));
}

bool FlotteTraegtOhne(int spieler, int k) {
  const SpielerSatz& p = Spieler[spieler];
  const SchiffsDaten& s = p.Schiffe[k];
  int64_t kg = int64_t{p.FKap} + 200 * int64_t{s.Matrosen};
  int64_t liter = int64_t{p.FRaum} + 500 * int64_t{s.Matrosen};
  for (int i = 0; i < 6; ++i) {
    kg += int64_t{s.Ausruestung[i]} * Ware[Ausruestungsware[i]].Gewicht;
    liter += int64_t{s.Ausruestung[i]} * Ware[Ausruestungsware[i]].Volumen;
  }
  return kg >= s.Tonnage && liter >= s.Tonnage;
}

int BieteSchiffAn(int stadt, int spieler, int k) {
  const int frei = ErstesFreies(stadt);
  if (frei < 0) return -1;
  SpielerSatz& p = Spieler[spieler];
  SchiffsDaten& s = p.Schiffe[k];
  SchiffsverkaufSatz& a = Stadt[stadt].Schiffsverkauf[frei];
  a.Tonnage = s.Tonnage;
  a.SZ = s.SZ;
  a.RZ = s.RZ;
  a.Typ = s.Typ;
  a.Preis = Angebotspreis(stadt, spieler, k);
  a.Besitzer = spieler;
  a.Tage = Zufall(9) + 21;
  a.Verw = s.Verw;
  // Departs: only a human seat's renown rises, as a town keeps renown for the four seats alone and a trader's index would write past it.
  if (s.Kampfmarke == 2 && s.Heimatland == Stadt[stadt].Land && spieler < AnzahlMenschensitze) {
    // Departs: the renown is held at the top of 32 bits, as a save's renown near it would overflow and turn to the lowest.
    Stadt[stadt].Bekanntheit[spieler] = Begrenzt(int64_t{Stadt[stadt].Bekanntheit[spieler]} + 101);
  }
  // Departs: the free weight and volume are held at the bottom of 32 bits, as a fleet loaded far past its room would overflow and its save after would not load.
  p.FKap = Begrenzt(int64_t{p.FKap} - s.Tonnage);
  p.FRaum = Begrenzt(int64_t{p.FRaum} - s.Tonnage);
  p.Gkap = p.Gkap - s.Tonnage;
  p.GRaum = p.GRaum - s.Tonnage;
  // Departs: its distance, sails and hull, use state and name go too, which the rule leaves, as a slot left half-full is corrupted data and hands distance and name to a ship bought into it.
  LeereSchiffsplatz(s);
  p.AktiveSchiffe = static_cast<int8_t>(p.AktiveSchiffe - 1);
  return frei;
}

bool KaufeAngebot(int stadt, int spieler, int i) {
  SchiffsverkaufSatz& a = Stadt[stadt].Schiffsverkauf[i];
  SpielerSatz& p = Spieler[spieler];
  if (Frei(a) || p.Geld < a.Preis) return false;
  int leer = -1;
  for (int k = AnzahlSchiffsplaetze - 1; k >= 0; --k) {
    if (p.Schiffe[k].Typ == KeinSchiff) leer = k;
  }
  if (leer < 0) return false;
  SchiffsDaten& s = p.Schiffe[leer];
  s.Typ = static_cast<int8_t>(a.Typ);
  s.Tonnage = a.Tonnage;
  s.SZ = a.SZ;
  s.RZ = a.RZ;
  s.Verw = a.Verw;
  // Departs: the bought ship lies in this town, or the yard would not repair it before the next arrival.
  s.Liegeort = static_cast<int8_t>(stadt);
  // Departs: it was not taken in battle, or the prize mark of a ship the slot held before would raise the renown again when it is sold.
  s.Kampfmarke = 0;
  // Departs: it sails in the fleet, or the departure check and the voyage's speed would leave it out.
  s.Flo = 1;
  // Departs: the buyer's and the seller's cash are held at the ends of 32 bits, as a save's cash near them would overflow on the price and turn a debt into a fortune or a fortune into a debt.
  p.Geld = Begrenzt(int64_t{p.Geld} - a.Preis);
  if (IstSpieler(a.Besitzer)) Spieler[a.Besitzer].Geld = Begrenzt(int64_t{Spieler[a.Besitzer].Geld} + a.Preis);
  p.FKap = p.FKap + a.Tonnage;
  p.Gkap = p.Gkap + a.Tonnage;
  p.FRaum = p.FRaum + a.Tonnage;
  p.GRaum = p.GRaum + a.Tonnage;
  GibFrei(a);
  p.AktiveSchiffe = static_cast<int8_t>(p.AktiveSchiffe + 1);
  return true;
}

void RechneAngeboteAb(int stadt) {
  for (SchiffsverkaufSatz& a : Stadt[stadt].Schiffsverkauf) {
    if (Frei(a)) continue;
    if (IstSpieler(a.Besitzer)) Spieler[a.Besitzer].Geld = Begrenzt(int64_t{Spieler[a.Besitzer].Geld} + a.Preis);
    GibFrei(a);
  }
}

void ZeigeSchiffsliste(int stadt, int spieler) {
  if (!IstStadt(stadt) || !IstSpieler(spieler)) return;
  if (Spieler[spieler].AktiveSchiffe >= 5) RechneAngeboteAb(stadt);
  const int anzahl = ZaehleAngebote(stadt);
  uint8_t wahl = 3;
  FrageAuswahl(WG(101), Texttabelle.Lauf.Kaufen, Texttabelle.Lauf.Verkaufen, &wahl);
  if (wahl == 1 && anzahl == 0) {
    ZeigeMeldung(WG(102));
  } else if (wahl == 0 && anzahl >= Angebote) {
    ZeigeMeldung(WG(103));
  } else if (wahl == 0) {
    Verkaufe(stadt, spieler);
  } else if (wahl == 1) {
    Kaufe(stadt, spieler, anzahl);
  } else {
    return;
  }
  WarteMausLos();
  LadeWerftSzene(stadt);
  SetzeHauptschrift(5);
}

void ZeigeWerftPanel(int stadt, int spieler) {
  if (!IstStadt(stadt) || !IstSpieler(spieler) || !HatSchiff(spieler)) return;
  const auto& t = Texttabelle.Lauf;
  LadeSzene(OrtWerftpanel);
  SetzeHauptschrift(0);
  Schiffswahl w;
  w.Spieler = spieler;
  SucheAb(w, 0);
  int gezeichnet = -1;
  Werfttipp tipp;
  char text[120];
  while (!w.Ende) {
    const int tasten = MausAbfrage();
    if (BlaettereWeiter(w, tasten)) break;
    SchiffsDaten& s = Spieler[spieler].Schiffe[w.Gezeigt];
    if (w.Gezeigt != gezeichnet) {
      NeuesWerftPanel();
      SchreibeWerftZeile(WerftZeile(8), WerftLinks, 320, " ");
      ZeichneWerftSchiff(s.Typ);
      std::snprintf(text, sizeof text, "%s: %s", WG(20), IstSchiffstyp(s.Typ) ? Schiffstypname[s.Typ] : "");
      SchreibeWerftZeileTief(1, WerftLinks, 480, text);
      std::snprintf(text, sizeof text, "%s: %.20s", WG(21), s.Name);
      SchreibeWerftZeileTief(2, WerftLinks, 480, text);
      std::snprintf(text, sizeof text, "%s: ", WG(22));
      SchreibeWerftZeileTief(3, WerftLinks, 320, text);
      gezeichnet = w.Gezeigt;
    }
    PruefeWerfttipp(tipp, t.FASS[1]);
    if (WerftKnopf(Werftauftragsknopf, tasten)) {
      LoescheWerfttipp(tipp);
      WarteMausLos();
      SetzeFarbe(0);
      const char* name = EingabeZeileXY(WerftLinks + 140, WerftZeileTief(3), 150, 15, 1, 0);
      if (name != nullptr) SetzeText(s.Name, sizeof s.Name, name);
      w.Ende = true;
    }
    if ((tasten & 2) != 0) w.Ende = true;
    ZeigeStatusLeiste();
  }
  WarteMausLos();
  SetzeHauptschrift(5);
}
