#include "town/kajuete.h"

#include <cstdio>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "town/menues.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/stadtschluessel.h"
#include "welt/texte.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "oberflaeche/datum.h"
#include "oberflaeche/dialog.h"
#include "town/kapitaensbuch.h"
#include "regeln/matrosen.h"
#include "town/liegetage.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/piratenlog.h"
#include "town/seekarte.h"
#include "town/speicherpunkt.h"
#include "town/stadtansicht.h"


namespace {

enum Eintrag { Karte, Tuer, Schreibzeug, Buch, Kiste, Anschlag, Lampenflaeche, Logbuch };

constexpr int Dimmtiefe = 180;

// The visit: the town byte and the result byte of the caller, the lamp, and
// a refused action in this pass (state 3 of the visit).
struct Besuch {
  int8_t* Stadt = nullptr;
  uint8_t* Ergebnis = nullptr;
  bool Gedimmt = false;
  bool Abgelehnt = false;
};
Besuch Kajuetenbesuch;

SpielerSatz& Ich() { return Spieler[AktuellerSpieler]; }
bool ImHafen() { return Ich().Reisetage == 0; }
bool Pirat(const SpielerSatz& s) { return s.Zustand == 1 || s.Zustand == 2; }

// Under the pirate flag one day before arrival the player leaves only
// through the chart.
bool KurzVorAnkunft() {
  const SpielerSatz& s = Ich();
  return Pirat(s) && Angriffswahl == 0 && s.Reisetage == 1;
}

bool SkriptDesSpielers(int spieler) {
  return QuestZustand.Fortsetzen == 1 && QuestZustand.Questspieler == spieler;
}

bool Operand(const char* wort) {
  return std::strncmp(QuestZustand.LinkerOperand, wort, sizeof QuestZustand.LinkerOperand) == 0 ||
         std::strncmp(QuestZustand.RechterOperand, wort, sizeof QuestZustand.RechterOperand) == 0;
}

void ZeichneKajuete() {
  if (ImHafen()) {
    LadeKajueteSzene(OrtKajuetenbild, *Kajuetenbesuch.Stadt);
  } else {
    LadeKajueteSzene(OrtKajuetenbild, OffeneSee);
    ZeigeSpielerDatum(AktuellerSpieler, 30, 460);
    SetzeFarbe(5);
  }
}

int LadeKajuete(int) {
  ZeichneKajuete();
  return 0;
}

void Lampe(bool an) {
  if (an == !Kajuetenbesuch.Gedimmt) return;
  if (an) {
    for (int s = -Dimmtiefe; s <= 0; s += 5) {
      DimmePalette(s);
      WarteBild(2);
      MausAbfrage();
    }
  } else {
    for (int s = 0; s >= -Dimmtiefe; s -= 10) {
      DimmePalette(s);
      WarteBild(2);
      MausAbfrage();
    }
  }
  Kajuetenbesuch.Gedimmt = !an;
}

void Ablehnen() { Kajuetenbesuch.Abgelehnt = true; }

void Erzwinge(int32_t ort) {
  QuestZustand.Ortscode = ort;
  QuestZustand.Ortswechsel = 1;
}

bool KeinOrtErzwungen() { return QuestZustand.Ortswechsel == 0; }

// The chart with its refusals; a new destination ends the visit.
void Kartenaktion(Ortsbildschirm& o) {
  const int p = AktuellerSpieler;
  SpielerSatz& s = Ich();
  LoescheTextfelder();
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Ortscode = OrtSeekarte;
  Lampe(true);
  const int abfahrt = PruefeAbfahrt(p);
  if (s.AktiveSchiffe <= 0) {
    ZeigeMeldung(WG(319));
    Ablehnen();
  }
  if (s.AktiveSchiffe > s.Kapitaene + 1) {
    if (s.Kapitaene < 0) s.Kapitaene = 0;
    ZeigeMeldung(WG(140));
    Ablehnen();
    Erzwinge(OrtTaverne);
  }
  bool flaggschiff = false;
  for (const SchiffsDaten& schiff : s.Schiffe) flaggschiff = flaggschiff || (Nutzbar(schiff) && schiff.Fla == 1);
  if (!flaggschiff && s.AktiveSchiffe == 1) {
    for (SchiffsDaten& schiff : s.Schiffe) {
      if (Nutzbar(schiff)) schiff.Fla = 1;
    }
  } else if (!flaggschiff && s.AktiveSchiffe > 1) {
    ZeigeMeldung(WG(114));
    SetzeFarbe(5);
    Ablehnen();
  }
  if (!Kajuetenbesuch.Abgelehnt && ImHafen() && PruefeOrtsereignisse(o.Stadt, p) == 1) o.Ende = true;
  if (!Kajuetenbesuch.Abgelehnt && !o.Ende && KarteErlaubt(p)) {
    SetzeFont(Grundschrift);
    const int8_t vorher = *Kajuetenbesuch.Stadt;
    const int ziel = SkriptZiel(p);
    if (ziel >= 0 && abfahrt == 0) {
      *Kajuetenbesuch.Stadt = static_cast<int8_t>(ziel);
    } else if (abfahrt != 0) {
      Ablehnen();
      if (abfahrt == 2) Erzwinge(OrtTaverne);
    } else {
      Seekarte(Kajuetenbesuch.Stadt);
      if (Pirat(s) && Angriffswahl != 0) o.Ende = true;
    }
    if (*Kajuetenbesuch.Stadt != vorher) {
      o.Ende = true;
    } else if (KeinOrtErzwungen() && !o.Ende) {
      ZeichneKajuete();
    }
    WarteMausLos();
    SetzeFont(Grundschrift);
    SetzeFarbe(5);
  }
  if (!Kajuetenbesuch.Abgelehnt && !o.Ende && SkriptDesSpielers(p) && !Operand("OFFENESEE")) {
    ZeichneKajuete();
    ZeigeMeldung(WG(43));
  }
  if (KeinOrtErzwungen()) QuestZustand.Ortscode = OrtKajuete;
}

void Optionenaktion(Ortsbildschirm& o) {
  LoescheTextfelder();
  QuestZustand.Ortswechsel = 0;
  QuestZustand.Ortscode = OrtOptionen;
  Lampe(true);
  WarteMausLos();
  *Kajuetenbesuch.Ergebnis = static_cast<uint8_t>(Spieloptionen());
  if (Einstellungen.SpielVerlassen == 1) o.Ende = true;
  if (*Kajuetenbesuch.Ergebnis == 1) {
    o.Ende = true;
    *Kajuetenbesuch.Stadt = AktuelleStadt;
  }
  const int t = AktuelleStadt;
  if (t >= 0 && t < AnzahlStaedte) {
    Stadtklickflaechen[t][KlickLager].Aktiv = Ich().GesLagerkapazitaet[t] > 0 ? 1 : 0;
    if (Ich().AktiveSchiffe <= 0) {
      o.Ende = true;
      Stadtklickflaechen[t][KlickKajuete].Aktiv = 0;
    }
  }
}

void Buchaktion(Ortsbildschirm& o) {
  LoescheTextfelder();
  Lampe(true);
  WarteMausLos();
  LadeSzene(OrtLogbuch);
  ZeigeKapitaensbuch(AktuellerSpieler);
  if (!ImHafen() && Ich().Reisetage > 1) {
    o.Ende = true;
  } else {
    ZeichneKajuete();
  }
  WarteMausLos();
}

void Warteaktion(Ortsbildschirm& o) {
  const int p = AktuellerSpieler;
  SpielerSatz& s = Ich();
  LoescheTextfelder();
  SetzeFont(Grundschrift);
  if (SkriptDesSpielers(p) && !Operand("DATUMSZAHL")) {
    ZeichneKajuete();
    ZeigeMeldung(WG(80));
  } else if (!ImHafen() && Pirat(s)) {
    WaehleWartetage(*Kajuetenbesuch.Stadt, p);
    if (s.Reisetage > 1) {
      o.Ende = true;
      if (s.Fahrtzaehler < 0) s.Fahrtzaehler = s.Fahrtzaehler + 1;
    }
  } else {
    WaehleLiegetage(*Kajuetenbesuch.Stadt, p);
  }
  SetzeFarbe(5);
  const int t = *Kajuetenbesuch.Stadt;
  if (t >= 0 && t < AnzahlStaedte && s.Reedezeit[t] > 0) o.Ende = true;
  SetzeFont(Grundschrift);
}

// The door and the right button: leave, unless the pirate must choose on
// the chart first.
bool Tueraktion(Ortsbildschirm& o) {
  LoescheTextfelder();
  WarteMausLos();
  bool gehen = !KurzVorAnkunft();
  if (ImHafen() && PruefeOrtsereignisse(o.Stadt, AktuellerSpieler) == 1) gehen = true;
  return gehen;
}

void KajuetenKlick(Ortsbildschirm& o, int eintrag) {
  const bool erzwungen = !KeinOrtErzwungen();
  switch (eintrag) {
    case Tuer:
      if (Tueraktion(o)) o.Ende = true;
      break;
    case Kiste:
      if (ImHafen() && PruefeOrtsereignisse(o.Stadt, AktuellerSpieler) == 1) o.Ende = true;
      LoescheTextfelder();
      WechsleFlagge(AktuellerSpieler);
      break;
    case Karte:
      Kartenaktion(o);
      break;
    case Schreibzeug:
      Optionenaktion(o);
      break;
    case Buch:
      Buchaktion(o);
      break;
    case Anschlag:
      Warteaktion(o);
      break;
    case Lampenflaeche:
      Lampe(Kajuetenbesuch.Gedimmt);
      WarteMausLos();
      break;
    case Logbuch:
      LoescheTextfelder();
      ZeigePiratenlogbuch(AktuellerSpieler);
      ZeichneKajuete();
      break;
    default:
      break;
  }
  // A place the action forced ends the visit with this pass: the caller
  // opens it, and opens the cabin again for its chart or options.
  if (!erzwungen && !KeinOrtErzwungen()) o.Ende = true;
}

bool KajuetenRechtsklick(Ortsbildschirm& o) { return Tueraktion(o); }

void KajuetenDurchgang(Ortsbildschirm& o) {
  Speicherpunkt();
  const SpielerSatz& s = Ich();
  if (!Kajuetenbesuch.Abgelehnt && Pirat(s) && Angriffswahl != 0 && s.Reisetage > 0) o.Ende = true;
  if (!Kajuetenbesuch.Abgelehnt && !o.Ende && QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == OrtSeekarte) {
    Kartenaktion(o);
  }
  if (!Kajuetenbesuch.Abgelehnt && !o.Ende && QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == OrtOptionen) {
    Optionenaktion(o);
  }
  // The hidden corner gives a stopped script up.
  if (QuestZustand.Fortsetzen == 1 && MausImRechteck(1, 1, 10, 10) == 1 && MausAbfrage() == 1) {
    uint8_t antwort = 0;
    if (FrageJaNeinWert(WG(404), &antwort) == 1) QuestZustand.Fortsetzen = 0;
    SetzeFarbe(5);
  }
  KajuetenKlickflaechen[Logbuch].Aktiv = Pirat(s) ? 1 : 0;
  Kajuetenbesuch.Abgelehnt = false;
  o.Tastenkuerzel = ImHafen();
  o.Ereignisse = ImHafen();
}

// The visit goes on past the first trigger test: its labels, and the
// result 0.
void KajuetenTipps(Ortsbildschirm& o) {
  *Kajuetenbesuch.Ergebnis = 0;
  const auto& t = Texttabelle.Lauf;
  const char* texte[KajuetenFlaechen] = {t.Karte, t.Tuer, t.Schreibzeug, t.Buch,
                                         t.Kiste, t.Anschlag, t.Lampe, t.Piratenlogbuch};
  for (int i = 0; i < KajuetenFlaechen; ++i) KopiereFeld(o.Tipps[i], 30, texte[i]);
}

void KajuetenTippOrt(const Klickflaeche& f, int, int* x, int* y) {
  *x = f.X;
  *y = f.Y + f.Hoehe / 2;
}

Klickflaeche* KajuetenTabelle(int) { return KajuetenKlickflaechen; }

void SetzeAusgaenge(bool aktiv) {
  KajuetenKlickflaechen[Tuer].Aktiv = aktiv ? 1 : 0;
  KajuetenKlickflaechen[Kiste].Aktiv = aktiv ? 1 : 0;
}

}  // namespace

int StadtAusOperand(const char* operand) {
  for (int t = 0; t < AnzahlHaefen; ++t) {
    if (std::strncmp(operand, Stadtschluessel[t], sizeof QuestZustand.LinkerOperand) == 0) return t;
  }
  return -1;
}

bool KarteErlaubt(int spieler) {
  if (QuestZustand.Fortsetzen != 1 || QuestZustand.Questspieler != spieler) return true;
  return Operand("STADT");
}

int SkriptZiel(int spieler) {
  if (QuestZustand.Fortsetzen != 1) return -1;
  char* links = QuestZustand.LinkerOperand;
  char* rechts = QuestZustand.RechterOperand;
  links[sizeof QuestZustand.LinkerOperand - 1] = '\0';
  rechts[sizeof QuestZustand.RechterOperand - 1] = '\0';
  Grossschreiben(links);
  Grossschreiben(rechts);
  if (QuestZustand.Questspieler != spieler) return -1;
  int ziel = -1;
  if (std::strcmp(links, "STADT") == 0) ziel = StadtAusOperand(rechts);
  if (ziel < 0 && std::strcmp(rechts, "STADT") == 0) ziel = StadtAusOperand(links);
  return ziel;
}

int SetzeFlagge(int spieler) {
  SpielerSatz& s = Spieler[spieler];
  if (s.Zustand == 0) {
    s.Zustand = StoryZuEnde(spieler) ? 1 : 2;
    s.Seetage = 0;
    return 1;
  }
  if (s.Beutewert != 0) return 0;
  s.Zustand = 0;
  s.Mannschaftsfrist = 100;
  return 2;
}

void WechsleFlagge(int spieler) {
  if (spieler < 0 || spieler >= AnzahlSpieler) return;
  SpielerSatz& s = Spieler[spieler];
  WarteMausLos();
  LoescheTextfelder();
  WarteMausLos();
  const bool gesperrt = spieler < AnzahlMenschensitze && QuestZustand.Questsperren[spieler][11] == 1;
  const int frage = Pirat(s) ? 79 : (gesperrt ? 317 : 73);
  uint8_t antwort = 0;
  FrageJaNein(WG(frage), &antwort);
  SetzeFarbe(5);
  int ergebnis = -1;
  if (antwort == 1) {
    ergebnis = SetzeFlagge(spieler);
    if (ergebnis == 0) ZeigeMeldung(WG(121));
  }
  const bool piratenflagge = AktuellerSpieler < AnzahlMenschensitze && Pirat(Spieler[AktuellerSpieler]);
  Brushsatz* flagge = LoadBrush(piratenflagge ? "kajflagg.bru" : "kajflag1.bru");
  ZeichneAmOrt(flagge, 0);
  FreeBrush(flagge);
  SchmuAus();
  SichereBild();
  SchmuAn();
  MausAn();
  if (ergebnis == 1) {
    int32_t verluste = 0;
    for (SchiffsDaten& schiff : s.Schiffe) {
      if (!Nutzbar(schiff)) continue;
      const int32_t bleiben = Zufall(schiff.Matrosen);
      verluste += schiff.Matrosen - bleiben;
      schiff.Matrosen = bleiben;
    }
    VerteileMatrosen(spieler);
    BerechneLadung(spieler);
    // The new flag and the crew it cost are his to save, though the notice
    // may send him to the tavern.
    Speicherpunkt();
    if (verluste > 0) {
      char text[300];
      std::snprintf(text, sizeof text, "%s %d.", WG(95), verluste);
      ZeigeMeldung(text);
      if (MatrosenMangel(spieler) == 1) Erzwinge(OrtTaverne);
    }
  }
  SetzeFarbe(5);
}

void ZeigeKajuete(int8_t* stadt, uint8_t* ergebnis) {
  Kajuetenbesuch = Besuch{};
  Kajuetenbesuch.Stadt = stadt;
  Kajuetenbesuch.Ergebnis = ergebnis;
  if (KurzVorAnkunft()) SetzeAusgaenge(false);
  Ortsbildschirm o;
  o.Ortscode = OrtKajuete;
  o.Stadt = *stadt;
  o.Anzahl = KajuetenFlaechen;
  o.Tippweise = Tippart::Textfeld;
  o.TippOrt = KajuetenTippOrt;
  o.Tastenkuerzel = ImHafen();
  o.Ereignisse = ImHafen();
  o.Tipptexte = KajuetenTipps;
  o.Laden = LadeKajuete;
  o.Tabelle = KajuetenTabelle;
  o.Klick = KajuetenKlick;
  o.Durchgang = KajuetenDurchgang;
  o.Rechtsklick = KajuetenRechtsklick;
  o.ZweiteFrage = true;
  KajuetenKlickflaechen[Logbuch].Aktiv = Pirat(Ich()) ? 1 : 0;
  Ortsschleife(o);
  KajuetenKlickflaechen[Logbuch].Aktiv = 0;
  SetzeAusgaenge(true);
}
