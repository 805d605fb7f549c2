// The loop every place screen runs: it takes its place code, asks the quest
// triggers whether a script takes over, shows its background, and then
// polls: coordinate overlay and status panel, a tool-tip over the hot spot
// under the mouse, a left click on a hot spot whose tip is shown acts, the
// hot keys may force another place, and a right click, a script or a forced
// place ends it. Each screen fills in its own steps.
#pragma once

#include <cstdint>

#include "basis/haken.h"
#include "welt/klickflaeche.h"

inline constexpr int MaxOrtsflaechen = 16;
inline constexpr int Tipplaenge = 40;

// The tool-tips of a screen: one shown flag per hot spot and the tip on
// the screen (at most one).
struct Tipzustand {
  int8_t Gezeigt[MaxOrtsflaechen] = {};
  bool Sichtbar = false;
  bool Textfeld = false;  // the tip on the screen is an engine text field
  int X = 0;
  int Y = 0;
  int Textbreite = 0;
  const char* Text = nullptr;
};

// How a screen shows its tips: as engine text fields while the scene's
// ornaments run and drawn into the page otherwise, or always one way.
enum class Tippart : int8_t { NachSchmuck, Direkt, Textfeld };

struct Ortsbildschirm {
  int32_t Ortscode = 0;  // the screen's own place code
  int Stadt = 0;
  int Anzahl = 0;        // hot spots of the table the screen uses
  char Tipps[MaxOrtsflaechen][Tipplaenge] = {};
  Klickflaeche* Flaechen = nullptr;  // the table of the picture variant shown
  int Variante = 0;
  bool Ende = false;
  Tipzustand Tipp;
  Tippart Tippweise = Tippart::NachSchmuck;
  bool Tastenkuerzel = true;  // the hot keys act in this screen
  bool TastenNochmals = false;  // a second key is read for them at the end of each pass
  bool Ereignisse = true;     // the screen asks the quest triggers
  bool ZweiteFrage = false;   // asks them again after its tool-tip texts
  bool JederDurchgang = true;  // asks them on every pass of its loop
  bool FrageBeimGehen = false;  // the right button asks them once more
  bool DurchgangNachEnde = false;  // an entry that ends the screen still runs one pass, without the picture
  bool HaltenNachLaden = false;  // after the picture, polls triggers and hot keys while a button is held
  // The screen's own steps; any may be null.
  void (*Vorbereiten)(Ortsbildschirm&) = nullptr;
  void (*Tipptexte)(Ortsbildschirm&) = nullptr;
  int (*Laden)(int stadt) = nullptr;            // shows the background, gives the variant
  Klickflaeche* (*Tabelle)(int variante) = nullptr;
  void (*Klick)(Ortsbildschirm&, int eintrag) = nullptr;
  void (*Durchgang)(Ortsbildschirm&) = nullptr;  // after the clicks of each pass
  // Where the tip of a spot stands (x of its left edge, y of its bottom
  // row); null: `OrtsTipX` and the spot's y.
  void (*TippOrt)(const Klickflaeche& f, int textbreite, int* x, int* y) = nullptr;
  // Whether the right button leaves; null: it always does.
  bool (*Rechtsklick)(Ortsbildschirm&) = nullptr;
};

// The place screen whose loop runs now (null outside one), for the tools
// that look at the screen.
inline Ortsbildschirm* LaufenderOrt = nullptr;

// The quest triggers the screens ask, set by the quests at start (a test
// counts the questions).
inline Haken<int(int stadt, int spieler)> Ortsereignisse;

// Runs the screen until the player leaves it, a quest script takes over or
// a place change is pending.
void Ortsschleife(Ortsbildschirm& o);
// Asks the quest triggers for the screen's town; a script that is to run
// ends the screen.
void PruefeOrtsende(Ortsbildschirm& o);
// Shows and removes the tool-tips of the screen's hot spots; the entry
// whose tip is shown, or -1.
int PruefeOrtstipps(Ortsbildschirm& o);
// Removes the tool-tip on the screen, if any.
void EntferneOrtstipp(Ortsbildschirm& o);
// Takes the screen's place code: a pending change to it is consumed, and
// without a pending change the code becomes the screen's own.
void NimmOrtscode(int32_t ortscode);
// Waits until no mouse button is held.
void WarteMausLos();

// Where a tip of a 640-wide place screen starts: at the spot's x, but at
// least 10 and so that it ends 10 pixels before x 640.
int OrtsTipX(int x, int textbreite);
// The same for a picture of the width, and the bottom row of a tip at the
// spot's y: the font height + 2 when the line would start above the screen.
int TipXBis(int x, int textbreite, int bildbreite);
int TipYUnterRand(int y, int fonthoehe);

// The coordinate overlay of the place screens (switched on by KOORDS);
// returns its argument.
int ZeigeMauskoordinaten(int taste);
