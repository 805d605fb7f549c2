// The end of the battle: names the winner and the loser, writes the result
// bytes and, unless the computer has won, shows the end screen with the
// fleets' statistics and a dialogue in which the winner takes over ships of
// the beaten fleet (one spare captain each) or gives up own ships (gaining
// a spare captain each).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachttastatur.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"

namespace {

enum Antwort : int { Ja = 0, Nein = 1, Ende = 2 };

uint8_t Seitencode(int flotte) {
  switch (flotte) {
    case FlotteSpieler1:
      return SeiteSpieler1;
    case FlotteSpieler2:
      return SeiteSpieler2;
    case FlotteComputer:
      return SeiteComputer;
    default:
      return SeiteKeine;
  }
}

// The text with its lone % replaced by the argument; such texts are never
// a format.
std::string Einsetzen(const char* text, const std::string& wert) {
  std::string s = text;
  if (const size_t p = s.find('%'); p != std::string::npos) s.replace(p, 1, wert);
  return s;
}

void Mitte(int y, const std::string& text) { SchreibeZeile(y, 0, 640, text.c_str(), 1, 0); }

}  // namespace

// The statistics panel: the two names and the ships of both fleets by kind.
void Seeschlacht::ZeigeFlottenBilanz(int gewinner, const char* gewinnerName, int verlierer,
                                     const char* verliererName) {
  Font* alt = HoleFont();
  SetzeFarbe(0);
  SetzeFont(Font14B);
  SchreibeZeile(20, 0, 320, SchlachtTexte[91], 1, 0);
  SchreibeZeile(20, 320, 320, SchlachtTexte[92], 1, 0);
  SetzeFont(Font20);
  SchreibeZeile(40, 0, 320, gewinnerName ? gewinnerName : "", 1, 0);
  SchreibeZeile(40, 320, 320, verliererName ? verliererName : "", 1, 0);
  SetzeFont(Font14);
  const auto anzahl = [this](int flotte, int art) {
    return flotte >= 0 && flotte < kFlotten ? Typzaehler[flotte][art] : 0;
  };
  for (int art = 0; art < 7; ++art) {
    const int y = 80 + 20 * art;
    SchreibeZeile(y, 80, 320, SchlachtTexte[32 + art], 0, 0);
    SchreibeZeile(y, 200, 30, std::to_string(anzahl(gewinner, art + 3)).c_str(), 1, 0);
    SchreibeZeile(y, 400, 240, SchlachtTexte[32 + art], 0, 0);
    SchreibeZeile(y, 520, 30, std::to_string(anzahl(verlierer, art + 3)).c_str(), 1, 0);
  }
  SetzeFont(alt);
}

void Seeschlacht::ShowSchlachtEnde(int fluechtling) {
  const Schlachtseite* s1 = Spieler1.flotte >= 0 ? &Spieler1 : nullptr;
  const Schlachtseite* s2 = Spieler2.flotte >= 0 ? &Spieler2 : nullptr;
  const Schlachtseite* gewinner = nullptr;
  const Schlachtseite* verlierer = nullptr;
  // The human side against its opponent: the computer while only one human
  // side is set, else the other human side. The human side is player 1
  // (set or not) unless player 2 alone is set.
  const Schlachtseite* mensch = !s1 && s2 ? s2 : &Spieler1;
  const Schlachtseite* gegner = s1 && s2 ? s2 : &Computer;
  if (fluechtling < 0) {
    int erste = -1;
    for (int f = 0; f < kFlotten && erste < 0; ++f) {
      const Schiff* fs = Flaggschiffe[f];
      if (fs && !(fs->IsWrack() && fs->GetAnimationsstufe() >= 7)) erste = f;
    }
    // Departs: with no fighting flagship the rule's first fleet does not exist, a case left open, so nobody has won rather than the human side.
    if (erste < 0) return;
    gewinner = erste == gegner->flotte ? gegner : mensch;
  } else {
    gewinner = fluechtling == mensch->flotte ? gegner : mensch;
  }
  verlierer = gewinner == mensch ? gegner : mensch;
  if (const uint8_t c = Seitencode(gewinner->flotte); c != SeiteKeine) Ergebnis.Sieger = c;
  if (const uint8_t c = Seitencode(verlierer->flotte); c != SeiteKeine) Ergebnis.Verlierer = c;
  const int wf = gewinner->flotte, vf = verlierer->flotte;

  FreieSchiffe.clear();
  int kapitaene = 0;
  const auto kandidat = [&](Schiff* s, bool eigen) {
    if ((eigen && s->IsFreigegeben()) || !s->IsEinsatzbereit() || (s->IsWrack() && s->GetAnimationsstufe() > 7)) {
      return false;
    }
    FreieSchiffe.push_back(s);
    kapitaene += s->GetErsatzkapitaene();
    return true;
  };
  if (wf >= 0 && wf < kFlotten) {
    for (Schiff* s : Flotten[wf]) kandidat(s, true);
  }
  // Departs: the beaten fleet has ships left only while one of them is fit for action, as its sunk ships never leave its list, and the rule's own case of a fleet all sunk skips the dialogue (which would offer the winner's own ships alone).
  bool verliererHatteSchiffe = false;
  if (vf >= 0 && vf < kFlotten) {
    for (Schiff* s : Flotten[vf]) verliererHatteSchiffe |= kandidat(s, false);
  }
  if (wf == FlotteComputer) return;

  if (LadeBild("endschla.piz") != 0) FehlerAbbruch("LoadScreen");
  SetzeZeichenSeite(SchlachtZeichenseite);
  ZeigeBild(SchlachtZeichenseite);
  ZeigeSeite(SchlachtSichtseite);
  SetzeFont(Font14);
  ZeigeBild(SchlachtZeichenseite);
  ZeigeSeite(SchlachtZeichenseite);
  for (int i = 0; i < 20 && MausAbfrage() == 0; ++i) {
    AnimiereFarben();
    WarteBild(8);
  }
  const bool tastatur = s2 && gewinner == s2;
  const auto zeichneSieg = [&] {
    SetzeZeichenSeite(SchlachtZeichenseite);
    KopiereSeite(2, SchlachtZeichenseite);
    ZeigeFlottenBilanz(wf, gewinner->Name(), vf, verlierer->Name());
    for (int y : {216, 296, 376}) DrawBrush(Game, 15, 83, y);
    ZeichneRahmen(83, 216, 473, 240, 1, wf == 0 ? 2 : 3);
    SetzeFarbe(0);
    Mitte(235, std::string(SchlachtTexte[0]) + (gewinner->Name() ? gewinner->Name() : ""));
    if (fluechtling >= 0) {
      Mitte(255, std::string(SchlachtTexte[47]) + ",");
      Mitte(270, Einsetzen(SchlachtTexte[48], verlierer->Name() ? verlierer->Name() : ""));
    } else {
      Mitte(255, SchlachtTexte[47]);
    }
  };

  int index = 0, auswahl = Ja;
  bool losgelassen = false, wartend = false, ende = false;
  char zeile[160];
  while (!FreieSchiffe.empty() && !ende && verliererHatteSchiffe) {
    index = std::min(index, static_cast<int>(FreieSchiffe.size()) - 1);
    Schiff* schiff = FreieSchiffe[static_cast<size_t>(index)];
    const bool eigen = schiff->GetFlotte() == wf;
    zeichneSieg();
    Mitte(290, kapitaene == 1 ? SchlachtTexte[49] : Einsetzen(SchlachtTexte[50], std::to_string(kapitaene)));
    if (FreieSchiffe.size() == 1) {
      Mitte(305, SchlachtTexte[51]);
    } else {
      std::snprintf(zeile, sizeof zeile, SchlachtTexte[52], static_cast<int>(FreieSchiffe.size()));
      Mitte(305, zeile);
    }
    std::snprintf(zeile, sizeof zeile, SchlachtTexte[eigen ? 55 : 53], schiff->GetTypName(), schiff->GetName());
    Mitte(325, zeile);
    int rumpf = 0, takelage = 0;
    schiff->GetZustand(rumpf, takelage);
    std::snprintf(zeile, sizeof zeile, SchlachtTexte[eigen ? 56 : 54], rumpf / 10, takelage / 10);
    Mitte(345, zeile);
    for (int i = 0; i < 3; ++i) Mitte(380 + 15 * i, SchlachtTexte[93 + i]);
    if (Endwahl(auswahl, tastatur, losgelassen, wartend)) {
      if (auswahl == Ende) {
        ende = true;
      } else if (auswahl == Nein) {
        index = (index + 1) % static_cast<int>(FreieSchiffe.size());
      } else if (!eigen && kapitaene > 0) {
        WechsleFlotte(schiff, wf);
        FreieSchiffe.erase(FreieSchiffe.begin() + index);
        --kapitaene;
      } else if (eigen) {
        for (int art = 0; art < 7; ++art) {
          if (std::strcmp(schiff->GetTypName(), SchlachtTexte[40 + art]) == 0) {
            Typzaehler[wf][art + 3] = std::max(Typzaehler[wf][art + 3] - 1, 0);
          }
        }
        schiff->GibAuf();
        FreieSchiffe.erase(FreieSchiffe.begin() + index);
        ++kapitaene;
      }
    }
    WechsleSeite(SchlachtZeichenseite);
    TauscheSeiten();
  }

  zeichneSieg();
  Mitte(360, SchlachtTexte[7]);
  ZeichneRahmen(250, 348, 140, 14, 2, 0);
  WechsleSeite(SchlachtZeichenseite);
  TauscheSeiten();
  if (tastatur) {
    for (;;) {
      const int taste = HoleTaste();
      LeereTastaturpuffer();
      if (taste == kEnter) break;
      WarteBild(5);
      MausAbfrage();
    }
  } else {
    bool gedrueckt = false;
    for (;;) {
      const int knoepfe = MausAbfrage();
      const bool drin = MausImRechteck(250, 348, 140, 14) != 0;
      if (knoepfe == MausLinks && drin) gedrueckt = true;
      if (knoepfe == 0 && gedrueckt) break;
    }
  }
}

// One pass of the answer: by keys for a player 2 winner, else by the mouse
// (a press after a release picks the row under the pointer, the release
// carries it out). True when an answer is to be carried out.
bool Seeschlacht::Endwahl(int& auswahl, bool tastatur, bool& losgelassen, bool& wartend) {
  if (tastatur) {
    const int taste = HoleTaste();
    LeereTastaturpuffer();
    ZeichneRahmen(200, 365 + 15 * auswahl, 240, 14, 2, 0);
    if (taste == '8') auswahl = (auswahl + 2) % 3;
    if (taste == '2') auswahl = (auswahl + 1) % 3;
    MausAbfrage();
    AnimiereFarben();
    return taste == kEnter;
  }
  const int knoepfe = MausAbfrage();
  int zeile = -1;
  for (int i = 0; i < 3; ++i) {
    if (MausImRechteck(200, 365 + 15 * i, 240, 14)) zeile = i;
  }
  if (zeile >= 0) auswahl = zeile;
  ZeichneRahmen(200, 365 + 15 * auswahl, 240, 14, 2, 0);
  AnimiereFarben();
  if (knoepfe == MausLinks) {
    if (losgelassen && zeile >= 0) wartend = true;
    losgelassen = false;
    return false;
  }
  losgelassen = true;
  if (!wartend) return false;
  wartend = false;
  return true;
}
