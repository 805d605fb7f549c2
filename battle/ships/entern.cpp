// Ship boarding: two ships of different fleets that touch board each
// other, the stronger one boarding in 90 % of the cases; both gather their
// sails and drift. When the boarder's time has come its dialogue settles
// the boarded ship's fate: a computer boarder decides at random and reports
// it, a human boarder chooses between seizing, sinking and releasing.
#include <string>

#include "battle/module/schlachtmodul.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/uebergabe.h"
#include "battle/objects/schlachttastatur.h"
#include "battle/ships/schiff.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

namespace {

constexpr int kDialogX = 120, kDialogY = 140, kDialogGroesse = 300;
constexpr int kTextX = 135, kTextBreite = 200, kTextBreit = 350;

enum Wahl : int { WahlKapern = 0, WahlVersenken = 1, WahlFreilassen = 2 };

void Zeile(int y, const std::string& text, int breite = kTextBreite) {
  SchreibeZeile(y, kTextX, breite, text.c_str(), 0, 0);
}

std::string Seitenname(const char* name) { return name ? name : ""; }

std::string TypUndName(const Schiff& s) { return std::string(s.GetTypName()) + " " + s.GetName(); }

// Until Enter, five frames between the keys.
void WarteAufEnter() {
  for (;;) {
    const int taste = HoleTaste();
    LeereTastaturpuffer();
    if (taste == kEnter) return;
    WarteBild(5);
    MausAbfrage();
  }
}

// Until a left click inside the box that follows a moment with the button
// up.
void WarteAufKlick(int x, int y, int w, int h) {
  bool losgelassen = false;
  for (;;) {
    const int knoepfe = MausAbfrage();
    if (knoepfe == 0) losgelassen = true;
    if (losgelassen && knoepfe == MausLinks && MausImRechteck(x, y, w, h)) return;
  }
}

void ZeichneWahl(int wahl) {
  for (int i = 0; i < 3; ++i) {
    SetzeFarbe(i == wahl ? 1 : 0);
    Zeile(250 + 15 * i, SchlachtTexte[12 + i]);
  }
}

// Keys '8' and '2' move the choice; the seize line needs a spare captain.
int WaehleMitTasten(int wahl, bool kapitaen) {
  for (;;) {
    const int taste = HoleTaste();
    LeereTastaturpuffer();
    if (taste == kEnter) return wahl;
    if (taste == '8') wahl = (wahl + 2) % 3;
    if (taste == '2') wahl = (wahl + 1) % 3;
    if (!kapitaen && wahl == WahlKapern) wahl = WahlVersenken;
    ZeichneWahl(wahl);
    WarteBild(5);
    MausAbfrage();
  }
}

// A left click on a line selects it; the choice is made when the button is
// released after a valid selection.
int WaehleMitMaus(int wahl, bool kapitaen) {
  bool losgelassen = false, gewaehlt = false;
  for (;;) {
    const int knoepfe = MausAbfrage();
    if (knoepfe == 0) {
      if (gewaehlt) return wahl;
      losgelassen = true;
    } else if (knoepfe == MausLinks && losgelassen) {
      for (int i = kapitaen ? 0 : 1; i < 3; ++i) {
        if (MausImRechteck(130, 238 + 15 * i, 200, 14)) {
          wahl = i;
          gewaehlt = true;
          ZeichneWahl(wahl);
        }
      }
    }
  }
}

}  // namespace

int Schiff::StarteEntern(Schiff* partner, int rolle, int32_t zeit) {
  const int vorher = entern_;
  entern_ = 1;
  enterRolle_ = rolle;
  enterPartner_ = partner;
  enterZeit_ = zeit;
  return vorher;
}

void Schiff::BeendeEntern() {
  entern_ = 0;
  enterRolle_ = 0;
  enterPartner_ = nullptr;
  enterZeit_ = 1000;
  schicksal_ = KeinSchicksal;
}

void Schiff::SetSchicksal(int f) {
  schicksal_ = static_cast<uint8_t>(f);
  if (f == Versenkt) {
    StarteSinken();
  } else if (f == Freigelassen) {
    freigegeben_ = 1;
    segel_ = 0;
    SetTempo(SchiffTempoTabelle[typ_][0], 1);
  }
}

// A seized ship stays where it is until it gets new orders.
uint8_t Schiff::GetSchicksal() {
  switch (schicksal_) {
    case Gekapert:
      befehl_ = BefehlFahrtziel;
      SetFahrtziel(x_, y_);
      return 1;
    case Freigelassen:
      return 2;
    case EnternBeendet:
      return 3;
    default:
      return 0;
  }
}

// The first touching ship of another fleet that can act is boarded; a ship
// that touches one already boarding joins it.
int Schiff::CheckEntern(const Objektliste& objekte) {
  const int32_t jetzt = SchlachtZeit();
  const double kraft = GetKampfkraftSchiff();
  if (entern_ || !IsEinsatzbereit() || freigegeben_) return 0;
  for (SchlachtObjekt* objekt : objekte) {
    if (objekt == this) continue;
    Schiff* o = objekt->IsSchiff() ? static_cast<Schiff*>(objekt) : nullptr;
    if (o && (o->freigegeben_ || !o->IsEinsatzbereit())) continue;
    if (!PruefeKollision(objekt) || o == nullptr || o->flotte_ == flotte_) continue;
    if (!o->entern_) {
      if (kraft >= o->GetKampfkraftSchiff() && host::rand() % 100 < 90) {
        enterRolle_ = 1;
        o->StarteEntern(this, 0, jetzt + 100);
      } else {
        enterRolle_ = 0;
        o->StarteEntern(this, 1, jetzt + 1000);
      }
      o->SetNaechsterSchritt(jetzt);
    }
    o->segel_ = 0;
    o->SetTempo(SchiffTempoTabelle[o->typ_][0], 1);
    SetNaechsterSchritt(jetzt);
    enterPartner_ = o;
    segel_ = 0;
    SetTempo(SchiffTempoTabelle[typ_][0], 1);
    entern_ = 1;
    enterZeit_ = jetzt + 100;
    return 1;
  }
  entern_ = 0;
  enterPartner_ = nullptr;
  return 0;
}

// Only the boarder acts, once its time has come, on an odd draw.
void Schiff::ShowEnterDialog(int flotte2, const char* name2, int, const char* name1, Brushsatz* satz,
                             int nummer) {
  if (entern_ != 1 || enterRolle_ != 1 || SchlachtZeit() < enterZeit_ || enterPartner_ == nullptr) return;
  if (host::rand() % 2 == 0) return;
  Schiff& opfer = *enterPartner_;
  const int opferFlotte = opfer.flotte_;
  // Departs: the dialogue pauses the battle clock, a choice left open, so that the time spent choosing does not count in the battle.
  if (AktuelleSchlachtUhr) AktuelleSchlachtUhr->PauseUhr();
  const int zeichenSeite = HoleZeichenSeite();
  SetzeZeichenSeite(HoleSichtSeite());
  Brushsatz* hintergrund = GrabBrush(kDialogX, kDialogY, kDialogGroesse, kDialogGroesse);
  const std::string anrede = SchlachtTexte[0];
  if (flotte_ == FlotteComputer) {
    DrawBrush(satz, nummer, kDialogX, kDialogY);
    ZeichneRahmen(122, 142, 216, 146, 3, opferFlotte != 0 ? 3 : 2);
    SetzeFarbe(0);
    Zeile(156, anrede + Seitenname(opferFlotte == flotte2 ? name2 : name1));
    Zeile(172, std::string(SchlachtTexte[1]) + TypUndName(opfer));
    Zeile(188, std::string(SchlachtTexte[2]) + TypUndName(*this));
    Zeile(204, SchlachtTexte[3]);
    Zeile(230, std::string(SchlachtTexte[1]) + opfer.GetName(), kTextBreit);
    int text = 6;
    if (host::rand() % 2 == 0) {
      opfer.SetSchicksal(Freigelassen);
    } else if (host::rand() % 2 == 1 && ersatzkapitaene_ > 0) {
      text = 4;
      opfer.SetSchicksal(Gekapert);
      opfer.SetFlotte(flotte_);
      --ersatzkapitaene_;
    } else {
      text = 5;
      opfer.SetSchicksal(Versenkt);
    }
    Zeile(254, SchlachtTexte[text], kTextBreit);
    SchreibeZeile(280, 218, kTextBreite, SchlachtTexte[7], 0, 0);
    ZeichneRahmen(130, 268, 200, 14, 2, 0);
    if (opferFlotte == flotte2) {
      WarteAufEnter();
    } else {
      WarteAufKlick(130, 268, 200, 14);
    }
  } else {
    MausAus();
    DrawBrush(satz, nummer, kDialogX, kDialogY);
    ZeichneRahmen(122, 142, 216, 146, 2, flotte_ == 0 ? 2 : 3);
    SetzeFarbe(0);
    Zeile(156, anrede + Seitenname(flotte_ == flotte2 ? name2 : name1));
    Zeile(172, std::string(SchlachtTexte[8]) + " " + TypUndName(opfer));
    Zeile(188, SchlachtTexte[9]);
    Zeile(204, SchlachtTexte[10]);
    Zeile(220, SchlachtTexte[11]);
    Zeile(236, std::string(SchlachtTexte[1]) + opfer.GetName() + ":");
    const bool kapitaen = ersatzkapitaene_ > 0;
    int wahl = kapitaen ? WahlKapern : WahlVersenken;
    ZeichneWahl(wahl);
    // Departs: the pointer is shown for the choice, as the mouse player must click a line he could not see it on.
    MausAn();
    wahl = flotte_ == flotte2 ? WaehleMitTasten(wahl, kapitaen) : WaehleMitMaus(wahl, kapitaen);
    if (wahl == WahlKapern) {
      opfer.SetSchicksal(Gekapert);
      opfer.SetFlotte(flotte_);
      if (ersatzkapitaene_ > 0) --ersatzkapitaene_;
    } else {
      opfer.SetSchicksal(wahl == WahlVersenken ? Versenkt : Freigelassen);
    }
  }
  schicksal_ = EnternBeendet;
  MausAus();
  DrawBrush(hintergrund, 0, kDialogX, kDialogY);
  SetzeZeichenSeite(zeichenSeite);
  FreeBrush(hintergrund);
  if (AktuelleSchlachtUhr) AktuelleSchlachtUhr->ResumeUhr();
}
