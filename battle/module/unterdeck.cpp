// The lower deck: a full-screen panel on which a human side looks through
// the ships of its fleet and sets the fire mode and the aim of its
// broadsides. The battle stands still while it is shown.
#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/kartenansicht.h"
#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachttastatur.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"

namespace {

// From a multiple of 3 within 0 to 45, the tests below 45 and above 2 keep the aim in that range:
// 42 rises to 45 and stops there, 3 falls to 0 and stops.
constexpr int kZielMax = 45, kZielSchritt = 3;

bool ImFlottenbild() { return MausImRechteck(475, 350, 165, 130) != 0; }
bool ImZielbild() { return MausImRechteck(215, 320, 60, 45) != 0; }
bool AufOberdeck() { return MausImRechteck(290, 275, 46, 77) != 0; }

// The neighbour of the ship in its fleet, wrapping; the ship itself when it
// is not in the fleet.
Schiff* Nachbar(const Schiffliste& flotte, Schiff* schiff, int schritt) {
  // A linear search by pointer. An empty fleet also ends in the not-found return, so the modulo
  // below never divides by zero.
  const auto it = std::find(flotte.begin(), flotte.end(), schiff);
  if (it == flotte.end()) return schiff;
  const int n = static_cast<int>(flotte.size());
  const int i = static_cast<int>(it - flotte.begin());
  // Adding n keeps the index from going negative when stepping back: with four ships, index 0 and
  // step -1 give (0 - 1 + 4) % 4 = 3, the last ship.
  return flotte[static_cast<size_t>((i + schritt + n) % n)];
}

void Schreibe(int y, int x, int breite, const std::string& text, int ausrichtung) {
  SchreibeZeile(y, x, breite, text.c_str(), ausrichtung, 0);
}

}  // namespace

// Runs its own frame loop until an input handler returns something other than -1. The side that
// holds Spieler1.flotte is served by the mouse, any other by the keyboard. DrawUnterdeck needs
// Ships, which is loaded only for the duration of this call.
void Seeschlacht::ShowUnterdeck(int flotte, Schiff* flaggschiff) {
  Unterdeckschiff = flaggschiff;
  Ships = LoadBrush("SHIPS.RLE");
  if (Ships == nullptr) FehlerAbbruch("SHIPS.RLE");
  ZeigeSchlachtbild(*this, "UNTRDECK.PIZ", 0, 0);
  for (int ergebnis = -1;;) {
    // The exit test sits behind the page swap at the top of the next round, so the frame in which
    // the player leaves is still finished and swapped.
    TauscheSeiten();
    if (ergebnis != -1) break;
    SetzeZeichenSeite(SchlachtZeichenseite);
    WarteBild(1);
    // Each frame starts from a fresh copy of page 2; otherwise the new numbers would be written
    // over those of the frame before.
    KopiereSeite(2, SchlachtZeichenseite);
    AnimiereFarben();
    // Drawn before the input is read, so a changed ship, mode or aim shows from the next frame on.
    DrawUnterdeck(flotte);
    ergebnis = flotte == Spieler1.flotte ? UnterdeckMaus() : UnterdeckTastatur();
    Font* alt = HoleFont();
    SetzeFont(Font20);
    SetzeFarbe(1);
    if (AufOberdeck()) {
      SchreibeZeileUmrandet(290, 275, 400, SchlachtTexte[31], 0, 0, 0);
    } else if (ImFlottenbild()) {
      SchreibeZeileUmrandet(350, 425, 500, SchlachtTexte[30], 0, 0, 0);
    }
    SetzeFont(alt);
    WechsleSeite(SchlachtZeichenseite);
  }
  // Keys still waiting are dropped, so that they do not act on the battle afterwards.
  LeereTastaturpuffer();
  FreeBrush(Ships);
  Ships = nullptr;
}

// The fleet and aim pictures act once per press.
int Seeschlacht::UnterdeckMaus() {
  // The fleet number is used as an index just below, so a negative one must leave first.
  if (Spieler1.flotte < 0) return -1;
  Steuerung& s = Steuer1;
  const Schiffliste& flotte = Flotten[Spieler1.flotte];
  const int knoepfe = MausAbfrage();
  if (knoepfe & MausLinks) {
    for (int modus = 0; modus < 3; ++modus) {
      // The rows are 16 high: modes 0, 1 and 2 begin at 318, 334 and 350.
      if (MausImRechteck(8, 318 + 16 * modus, 160, 16)) {
        s.feuermodus = static_cast<uint8_t>(modus);
        // UnterdeckSperre is 1 while a press may still act on a picture. Clearing it here keeps a
        // button held down on a mode row from also stepping a picture it is dragged straight onto.
        UnterdeckSperre = 0;
        return -1;
      }
    }
    if (ImFlottenbild()) {
      if (UnterdeckSperre) Unterdeckschiff = Nachbar(flotte, Unterdeckschiff, 1);
      UnterdeckSperre = 0;
    } else if (AufOberdeck()) {
      // This exit does not ask UnterdeckSperre, so a held button dragged onto the area leaves as
      // well.
      return 1;
    } else if (ImZielbild()) {
      if (UnterdeckSperre && s.zielwert < kZielMax) s.zielwert += kZielSchritt;
      UnterdeckSperre = 0;
    } else {
      // Holding the button over a neutral spot arms the pictures again, just as releasing it does.
      UnterdeckSperre = 1;
    }
    return -1;
  }
  if (knoepfe & MausRechts) {
    if (ImFlottenbild()) {
      if (UnterdeckSperre) Unterdeckschiff = Nachbar(flotte, Unterdeckschiff, -1);
      UnterdeckSperre = 0;
    } else if (ImZielbild()) {
      if (UnterdeckSperre && s.zielwert > 2) s.zielwert -= kZielSchritt;
      UnterdeckSperre = 0;
    } else {
      UnterdeckSperre = 1;
    }
    // A right press leaves the deck everywhere except on the two pictures, where it steps
    // backwards.
    return ImFlottenbild() || ImZielbild() ? -1 : 1;
  }
  UnterdeckSperre = 1;
  return -1;
}

int Seeschlacht::UnterdeckTastatur() {
  if (Spieler2.flotte < 0) return -1;
  Steuerung& s = Steuer2;
  const Schiffliste& flotte = Flotten[Spieler2.flotte];
  const int taste = HoleTaste();
  // One key is taken per frame and the rest discarded, so a held key cannot build up a queue of
  // steps.
  LeereTastaturpuffer();
  switch (taste) {
    case '8':
      // Adding 2 modulo 3 is one step back without a negative value: mode 0 becomes 2, where 0 - 1
      // would be stored as 255.
      s.feuermodus = static_cast<uint8_t>((s.feuermodus + 2) % 3);
      break;
    case '2':
      s.feuermodus = static_cast<uint8_t>((s.feuermodus + 1) % 3);
      break;
    case '4':
      Unterdeckschiff = Nachbar(flotte, Unterdeckschiff, -1);
      break;
    case '6':
      Unterdeckschiff = Nachbar(flotte, Unterdeckschiff, 1);
      break;
    case '+':
      if (s.zielwert < kZielMax) s.zielwert += kZielSchritt;
      break;
    case '-':
      if (s.zielwert > 2) s.zielwert -= kZielSchritt;
      break;
    case kEnter:
      return 0;
    default:
      break;
  }
  return -1;
}

// Name, side, type, condition, crew, guns and balls of the ship on view,
// the fire modes with the side's choice, and its aim.
void Seeschlacht::DrawUnterdeck(int flotte) {
  Schiff* s = Unterdeckschiff;
  if (!s) return;
  const Steuerung& st = flotte == Spieler1.flotte ? Steuer1 : Steuer2;
  Font* alt = HoleFont();
  SetzeFarbe(0);
  SetzeFont(Font20);
  Schreibe(130, 4, 210, s->GetName(), 1);
  SetzeFont(Font14);
  const char* seite = flotte == Spieler1.flotte ? Spieler1.Name() : Spieler2.Name();
  // A std::string must not be built from a null pointer, hence the empty text for a missing name.
  Schreibe(92, 4, 210, seite ? seite : "", 1);
  // The range test has to come first, as it guards the index into Flaggschiffe. Only the flagship
  // gets the picture of its fleet.
  if (flotte >= 0 && flotte < kFlotten && s == Flaggschiffe[flotte]) DrawBrush(Game, flotte, 230, 72);
  Schreibe(133, 210, 80, std::string("(") + s->GetTypName() + ")", 1);
  int rumpf = 0, takelage = 0, mannschaft = 0, figur = 0, moral = 0, a = 0, b = 0;
  s->GetZustand(rumpf, takelage);
  s->GetMannschaft(mannschaft, figur, moral);
  s->GetKanonen(a, b);
  const auto wert = [](const char* text, int zahl, const char* einheit) {
    return std::string(text) + " " + std::to_string(zahl) + einheit;
  };
  // Hull and rigging are held in tenths of a percent and cut down, so 879 reads 87%.
  Schreibe(168, 8, 192, wert(SchlachtTexte[23], rumpf / 10, "%"), 0);
  Schreibe(184, 8, 192, wert(SchlachtTexte[24], takelage / 10, "%"), 0);
  Schreibe(168, 140, 140, wert(SchlachtTexte[22], s->GetErsatzkapitaene(), ""), 2);
  Schreibe(184, 140, 140, wert(SchlachtTexte[21], mannschaft, ""), 2);
  Schreibe(259, 8, 200, SchlachtTexte[20], 0);
  SetzeFont(Font20);
  Schreibe(263, 138, 40, std::to_string(a), 1);
  Schreibe(263, 200, 40, std::to_string(b), 1);
  Schreibe(263, 255, 40, std::to_string(s->GetKugeln()), 1);
  SetzeFont(Font14B);
  Schreibe(298, 8, 160, SchlachtTexte[25], 1);
  for (int i = 0; i < 3; ++i) Schreibe(334 + 16 * i, 8, 160, SchlachtTexte[26 + i], 1);
  // The frame lies one pixel outside the clickable row: mode 1 has its row at 334, 16 high, and
  // its frame at 333, 18 high.
  ZeichneRahmen(7, 317 + 16 * st.feuermodus, 162, 18, 1, 5);
  SetzeFont(Font20);
  char ziel[16];
  std::snprintf(ziel, sizeof ziel, "%2d", st.zielwert);
  Schreibe(355, 165, 50, ziel, 1);
  // Maps the aim 0 to 45 onto pictures 0 to 24. Multiplying first keeps the precision: 21 gives
  // 504 / 45 = 11.
  DrawBrush(Winkel, st.zielwert * 24 / 45, 215, 320);
  DrawBrush(Ships, s->GetTyp(), 32767, 32767);
  SetzeFont(alt);
}
