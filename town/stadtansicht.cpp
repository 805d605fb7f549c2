/*
 * Spends a turn in port in one loop: each pass shows the tool-tips, lets a waiting quest go on,
 * opens the place that was clicked or forced, and tests whether the turn is over. Ansicht holds
 * the state of one call, and a non-zero Ergebnis ends the loop. Places are forced through
 * QuestZustand, where Ortswechsel marks a request and Ortscode names the place. The hot-spot
 * tables are shared, so Stadtansicht sets the warehouse and cabin entries for the current player
 * and puts them back when it leaves.
 */
#include "town/stadtansicht.h"

#include <cstdio>
#include <string>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/datendateien.h"
#include "welt/einstellungen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "welt/welt.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "oberflaeche/dialog.h"
#include "town/haendler.h"
#include "regeln/matrosen.h"
#include "welt/namen.h"
#include "town/orte.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/raumflaechen.h"
#include "town/seekarte.h"
#include "town/speicherpunkt.h"
#include "oberflaeche/tastenkuerzel.h"
#include "oberflaeche/textbox.h"
namespace {

constexpr int TippFarbe = 5;

// One call of the town view.
struct Ansicht {
  int Stadt = 0;
  char Tipps[StadtKlickflaechenJeStadt][40] = {};
  int8_t Gezeigt[StadtKlickflaechenJeStadt] = {};
  bool TippSichtbar = false;
  bool Verlassen = false;
  // A game loaded in the options menu: the turn starts over in its town.
  bool Geladen = false;
  int Ergebnis = 0;
};

// Both parts are needed, as Ortscode also holds the current screen when nothing is forced.
bool Erzwungen(int32_t ort) { return QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == ort; }

SpielerSatz& Aktueller() { return Spieler[AktuellerSpieler]; }

void KopiereTipps(Ansicht& a) {
  const char* texte[StadtKlickflaechenJeStadt] = {
      M_Kajuete, M_Werft,   M_Kerker,         M_Lager,  M_Haendler,    M_Thronsaal,
      M_Taverne, M_Rathaus, M_Gesandtschaft, M_Kirche, M_Schiessplatz};
  if (a.Stadt == London) {
    texte[KlickGesandtschaft] = WG(220);
    texte[KlickSonderklickflaeche] = WG(221);
  }
  for (int k = 0; k < StadtKlickflaechenJeStadt; ++k) {
    std::snprintf(a.Tipps[k], sizeof a.Tipps[k], "%s", texte[k]);
  }
}

// The notice board of the embassy is open to the player holding the town's
// appointment, and in London.
void StelleGesandtschaftEin(int stadt) {
  const StadtSatz& s = Stadt[stadt];
  const bool offen = (s.Titelmarke == 1 && s.Titelspieler == AktuellerSpieler) || stadt == London;
  GesandtschaftKlickflaechen[0].Aktiv = 0;
  GesandtschaftKlickflaechen[6].Aktiv = 0;
  GesandtschaftKlickflaechen[1].Aktiv = offen ? 1 : 0;
  GesandtschaftKlickflaechen[7].Aktiv = offen ? 1 : 0;
}

bool MausAufFlaeche(const Klickflaeche& f) { return PunktInFlaecheMitRand(f, MausX(), MausY()); }

void Tipp(Ansicht& a, int k, bool zeigen) {
  const char* text = a.Tipps[k];
  const int breite = TextBreite(text);
  int x = 0, y = 0;
  StadtTipPosition(a.Stadt, k, breite, &x, &y);
  MausAus();
  if (zeigen) {
    SetzeFarbe(0);
    SchreibeZeile(y, x, breite + 2, text, 0, 1);
    SetzeFarbe(TippFarbe);
    SchreibeZeile(y + 1, x + 1, breite + 2, text, 0, 0);
  } else {
    SetzeFarbe(0);
    // The tip is wiped with blanks that start 5 pixels further left and are wider than the text: a
    // tip at 100 with a width of 60 is covered from 95 for 70 pixels.
    SchreibeZeile(y, x - 5, breite + 10, " ", 0, 1);
    SetzeFarbe(1);
    SchreibeZeile(y + 3, x - 4, breite + 10, " ", 0, 1);
  }
  MausAn();
}

// The hot keys, polled with every hot spot; the screenshot key goes to the
// status panel.
void Tastenpruefung() {
  const int taste = HoleTastenCode();
  PruefeTastenkuerzel(taste);
  // Departs: the screenshot key read here takes its screenshot, as eleven polls a pass would otherwise swallow it before the pass's status panel looks.
  if (taste == Tastentabelle.B) ZeigeStatusLeiste(taste);
}

void Tipps(Ansicht& a) {
  for (int k = 0; k < StadtKlickflaechenJeStadt; ++k) {
    Tastenpruefung();
    const Klickflaeche& f = Stadtklickflaechen[a.Stadt][k];
    const bool drin = MausAufFlaeche(f);
    if (drin && f.Aktiv == 1 && a.Gezeigt[k] == 0 && !a.TippSichtbar) {
      a.Gezeigt[k] = 1;
      Tipp(a, k, true);
      a.TippSichtbar = true;
    } else if (!drin && a.Gezeigt[k] == 1) {
      // Aktiv is not asked here, so a tip whose spot was switched off meanwhile still goes away
      // when the pointer leaves.
      Tipp(a, k, false);
      a.Gezeigt[k] = 0;
      a.TippSichtbar = false;
    }
  }
}

// Where the mouse and the view stood before a place opened.
struct Blick {
  int X, Y, Scroll;
};

Blick MerkeBlick() { return {MausX(), MausY(), HoleScrollX()}; }

void LadeStadtbild(int stadt, const Blick& b) {
  QuestZustand.Ortscode = OrtStadtansicht;
  BildschirmAus();
  BildschirmAusHalten = 1;
  if (stadt == Piratennest) {
    LadeSzeneMittel(stadt, b.Scroll);
  } else {
    LadeSzeneBreit(stadt, b.Scroll);
  }
  BildschirmAusHalten = 0;
  SetzeMaus(b.X, b.Y);
  // Departs: the view is scrolled back once the mouse is back, as the loader's poll has edge-scrolled it to where the place left the pointer.
  ScrollAn(b.Scroll, 4);
  MausAbfrage();
  BildschirmAn();
}

void PruefeFlaschenpost(Ansicht& a, int tasten) {
  const int spot = a.Stadt == London ? 0 : (a.Stadt == 6 ? 1 : -1);
  if (spot < 0 || (tasten & 1) == 0) return;
  const Klickflaeche& f = Flaschenklickflaechen[spot];
  if (f.Aktiv != 1 || ::Flaschenpost.Stelle != a.Stadt || !MausAufFlaeche(f)) return;
  const Blick b = MerkeBlick();
  ZeigeFlaschenpost();
  QuestZustand.Ortscode = OrtStadtansicht;
  LadeStadtbild(a.Stadt, b);
}

// The stop area of a waiting script that the places themselves watch.
bool OrtsStopflaeche() {
  // While a script waits for one of these names, the loop in Stadtansicht does not ask the
  // triggers itself.
  for (const char* name : {"WERFT", "TAVERNE", "RATHAUS", "GESANDTSCHAFT", "LADEN"}) {
    if (GleicherName(QuestZustand.Klickflaeche, name)) return true;
  }
  return false;
}

void Geschlossen(int klick, int mausX) {
  const char* text = nullptr;
  // The tests are not exclusive and the last match sets the text: a click on the shipyard while
  // the tavern is forced reports the tavern.
  if (klick == KlickWerft || Erzwungen(OrtWerft)) text = WG(150);
  if (klick == KlickLaden || Erzwungen(OrtHandelsbuch)) text = WG(151);
  if (klick == KlickTaverne || Erzwungen(OrtTaverne)) text = WG(152);
  if (text == nullptr) return;
  SetzeMaus(mausX, 240);
  ZeigeMeldung(text);
}

void Kajuete(Ansicht& a) {
  int8_t ziel = static_cast<int8_t>(a.Stadt);
  uint8_t geladen = 0;
  ZeigeKajuete(&ziel, &geladen);
  // A changed target means departure. After loading, the target belongs to the old game, so
  // AktuelleStadt is left alone.
  if (ziel != a.Stadt && geladen == 0) {
    AktuelleStadt = ziel;
    a.Verlassen = true;
  }
  // The loaded world has its own player and town; this view belongs to
  // neither any more.
  if (geladen == 1) {
    a.Verlassen = true;
    a.Geladen = true;
  }
  // AktuelleStadt and Aktueller() are read again here, as a departure or a loaded game may have
  // changed them; the range is checked before the index is used.
  const int stadt = AktuelleStadt;
  const bool reede = stadt >= 0 && stadt < AnzahlStaedte && Aktueller().Reedezeit[stadt] > 0;
  if (Aktueller().Reisetage > 0 || reede) a.Verlassen = true;
}

// Opens the place of the click or of the forced place code; each test sees
// the place code as the places before it left it.
void OeffneOrte(Ansicht& a, int klick) {
  const int stadt = a.Stadt;
  // These tests run on in sequence: a tavern visit that forces the church opens it in the same
  // pass, while one that forces the shipyard leaves the request for the next pass.
  if (klick == KlickLaden || Erzwungen(OrtHandelsbuch) || Erzwungen(OrtHaendler)) ZeigeHaendler(stadt);
  if (klick == KlickKajuete || Erzwungen(OrtKajuete) || Erzwungen(OrtSeekarte) || Erzwungen(OrtOptionen)) {
    Kajuete(a);
  }
  if (klick == KlickWerft || Erzwungen(OrtWerft)) ZeigeWerft(stadt);
  if (klick == KlickKerker || Erzwungen(OrtKerker)) ZeigeKerker(stadt);
  const bool lager = Aktueller().GesLagerkapazitaet[stadt] > 0;
  if (klick == KlickLager || (lager && (Erzwungen(OrtLagerbuch) || Erzwungen(OrtLager)))) ZeigeLager(stadt);
  if (klick == KlickThronsaal || Erzwungen(OrtVorraum)) ZeigeVorraum(stadt);
  if (klick == KlickTaverne || Erzwungen(OrtTaverne)) ZeigeTaverne(stadt);
  if (klick == KlickRathaus || Erzwungen(OrtRathaus)) ZeigeRathaus(stadt);
  if (klick == KlickGesandtschaft || Erzwungen(OrtGesandtschaft)) ZeigeGesandtschaft(stadt);
  if (klick == KlickKirche || Erzwungen(OrtKirche)) ZeigeKirche(stadt);
  if (klick == KlickSonderklickflaeche) ZeigeKontor(AktuelleStadt, AktuellerSpieler);
}

void Klicks(Ansicht& a, int tasten) {
  if ((tasten == 0 && QuestZustand.Ortswechsel == 0) || a.Verlassen) return;
  // -1 means no hot spot, as PruefeStadtKlick leaves klick alone when it finds none; a forced
  // place then goes on with it.
  int klick = -1;
  PruefeStadtKlick(a.Stadt, &klick);
  const int mausX = MausX();
  if (Stadt[a.Stadt].Werftpause > 0) {
    const bool zu = klick == KlickWerft || klick == KlickLaden || klick == KlickTaverne ||
                    Erzwungen(OrtWerft) || Erzwungen(OrtHandelsbuch) || Erzwungen(OrtTaverne);
    if (zu) {
      // Geschlossen must come before the request is cleared, as it finds the forced place through
      // Erzwungen. Clearing klick and Ortswechsel then makes the next test return.
      Geschlossen(klick, mausX);
      klick = -1;
      QuestZustand.Ortswechsel = 0;
      QuestZustand.Ortscode = OrtStadtansicht;
    }
  }
  if (klick == -1 && QuestZustand.Ortswechsel == 0) return;
  // The triggers are asked before the place opens, so a quest that begins here ends the view and
  // the place stays shut.
  if (PruefeOrtsereignisse(a.Stadt, AktuellerSpieler) == 1 || QuestZustand.Status == 1) {
    a.Verlassen = true;
    return;
  }
  const Blick b = MerkeBlick();
  OeffneOrte(a, klick);
  // The town picture is loaded again just when the stay goes on. With a further place forced it is
  // skipped, as the next pass opens that place; Angriffswahl then keeps its value too.
  if (QuestZustand.Status == 0 && Aktueller().Reisetage <= 0 && !a.Verlassen &&
      QuestZustand.Ortswechsel == 0 && Einstellungen.SpielVerlassen == 0) {
    LadeStadtbild(a.Stadt, b);
    Angriffswahl = 0;
  }
}

void Endpruefung(Ansicht& a, int tasten) {
  SpielerSatz& p = Aktueller();
  const int ort = p.Ort;
  if (a.Verlassen) a.Ergebnis = 1;
  if (Einstellungen.SpielVerlassen == 1) {
    WarteMausLos();
    a.Ergebnis = 2;
  }
  if (QuestZustand.Status == 1) a.Ergebnis = 1;
  if (ort >= 0 && ort < AnzahlStaedte && p.Reedezeit[ort] > 0) a.Ergebnis = 1;
  const int32_t land = Stadt[a.Stadt].Land;
  // The limit is exclusive: -100 points still let the stay go on, -101 ends it. The same holds for
  // the standing in the town below.
  if (land >= 0 && land < AnzahlLaender && p.Landespunkte[land] < -100) a.Ergebnis = 1;
  if (ort >= 0 && ort < AnzahlStaedte && Stadt[ort].AnsehenStadt[AktuellerSpieler] < -100) a.Ergebnis = 1;
  // Without an active ship the right button ends the turn and sets Reedezeit to 10; with one,
  // PruefeStadtKlick turns the same button into index 0, the cabin.
  if ((tasten & 2) != 0 && p.AktiveSchiffe <= 0) {
    p.Reedezeit[a.Stadt] = 10;
    a.Ergebnis = 1;
  }
}

}  // namespace

void PruefeStadtKlick(int stadt, int* klick) {
  StadtKlickBei(stadt, MausX(), MausY(), MausAbfrage(), Spieler[AktuellerSpieler].AktiveSchiffe, klick);
}

void ZeigeFlaschenpost() {
  ::Flaschenpost.Frist = 2;
  if (::Flaschenpost.Nummer == 0) ::Flaschenpost.Nummer = 1;
  WarteMausLos();
  char name[16];
  std::snprintf(name, sizeof name, "%d", ::Flaschenpost.Nummer);
  std::string text;
  LiesFlaschenpost("flasche.txt", name, text);
  SetzeFont(Zweitschrift);
  LadeSzene(OrtPapier);
  MausAus();
  SchreibeTextBox(100, 100, 440, 280, text.c_str(), 0, -1);
  MausAn();
  SetzeFont(Grundschrift);
  do {
    ZeigeStatusLeiste();
  } while (MausAbfrage() == 0);
}

int Stadtansicht(int stadt) {
  if (stadt < 0 || stadt >= AnzahlStaedte) return 1;
  Ansicht a;
  a.Stadt = stadt;
  SetzeFont(Grundschrift);
  KopiereTipps(a);
  // A code forced before the view opened must survive, or Erzwungen would not find the place in
  // the first pass.
  if (QuestZustand.Ortswechsel == 0) QuestZustand.Ortscode = OrtStadtansicht;
  Klickflaeche* spots = Stadtklickflaechen[stadt];
  if (Aktueller().GesLagerkapazitaet[stadt] > 0) spots[KlickLager].Aktiv = 1;
  if (Aktueller().AktiveSchiffe <= 0) spots[KlickKajuete].Aktiv = 0;
  StelleGesandtschaftEin(stadt);
  WarteMausLos();
  while (a.Ergebnis == 0) {
    Speicherpunkt();
    ZeigeMauskoordinaten(0);
    ZeigeStatusLeiste();
    PruefeFlaschenpost(a, MausAbfrage());
    // A ship gained during the stay opens the cabin spot again, which was shut on entry for a
    // player without one.
    if (Aktueller().AktiveSchiffe > 0) spots[KlickKajuete].Aktiv = 1;
    if (QuestZustand.Ortswechsel == 0) Tipps(a);
    if (QuestZustand.Status == 0 && QuestZustand.Fortsetzen == 1 && !OrtsStopflaeche() &&
        (PruefeOrtsereignisse(stadt, AktuellerSpieler) == 1 || QuestZustand.Status == 1)) {
      a.Verlassen = true;
    }
    const int tasten = MausAbfrage();
    Klicks(a, tasten);
    Endpruefung(a, MausAbfrage());
  }
  WarteMausLos();
  SetzeFont(Grundschrift);
  // A request for the town view itself is met by now and is dropped; one for another place stays
  // set for the caller.
  if (QuestZustand.Ortswechsel == 1 && QuestZustand.Ortscode == OrtStadtansicht) QuestZustand.Ortswechsel = 0;
  // The entry code switches the warehouse spot on but not off, so without this the next player
  // would find this one's warehouse open.
  spots[KlickLager].Aktiv = 0;
  spots[KlickKajuete].Aktiv = 1;
  if (a.Ergebnis == 2) return 2;
  // Departs: a game loaded in the options menu gives 3, as the loop must start the loaded player's turn anew, not carry on in the old town.
  return a.Geladen ? AnsichtGeladen : 1;
}
