// Mouse: the DOS mouse driver reports motion and buttons to the engine's
// event handler, which keeps the position in virtual-screen pixels, the
// buttons and the time of every press, release and move; the engine draws
// the cursor itself, through the hooks the screen model sets
// (engine/graphics/mauszeiger.h). The game polls once per frame
// (MausAbfrage): the poll redraws a moved cursor, runs up to 16 poll hooks
// and ends the program when the abort flag is set.
#pragma once

#include <cstdint>

#include "basis/haken.h"

namespace host {
struct RealRegs;
}

constexpr int kMausHooks = 16;
enum MausKnopf { MausLinks = 1, MausRechts = 2 };

struct MausDaten {
  int32_t bereichX = 0, bereichY = 0;        // driver range: size x MausMul
  int32_t logBreite = 640, logHoehe = 480;
  int32_t virtBreite = 640, virtHoehe = 480;
  volatile int32_t x = 0, y = 0;             // virtual-screen pixels
  volatile int32_t knoepfe = 0;              // bit 0 left, bit 1 right
  int32_t gezeichnetX = 0, gezeichnetY = 0;
  uint8_t gezeichnet = 0, sichtbar = 0, gestartet = 0;
  volatile int belegt = 0;                   // re-entry guard of the event handler
  const uint8_t* bild = nullptr;             // cursor image
  int16_t breite = 0, hoehe = 0, hotX = 0, hotY = 0;
  uint8_t schluessel = 0;
  uint8_t* retten = nullptr;                 // background under the cursor
  uint8_t standard = 0;                      // the built-in arrow is in use
  uint32_t letzteBewegung = 0, vorherigeBewegung = 0;
  uint32_t letzterDruck[2] = {}, vorherigerDruck[2] = {};
  uint32_t letztesLoslassen[2] = {}, vorherigesLoslassen[2] = {};
  int32_t druckZaehler[2] = {};
  int32_t doppelIntervall[2] = {};
  int doppelMaske = 0;
  int32_t haltezeit[2] = {};
  int halteMaske = 0;
  int32_t grenzeLinks = 1000, grenzeOben = 1000, grenzeRechts = 0, grenzeUnten = 0;
  uint8_t version = 0, typ = 0;              // driver function 24h
  uint8_t imTakt = 0;                        // the poll hooks are running
};
extern MausDaten Mauszustand;

// Driver units per pixel (1 to 16, from the engine ini).
extern int MausMulX, MausMulY;
// The poll hooks; edge scrolling (ScrollAmRand) is the first at start.
extern void (*MausHookListe[kMausHooks])();

// The cursor drawn on the page on screen, erased, and the built-in arrow
// made the cursor (the start takes it); the screen model sets them before
// main. Unset, the mouse runs without a cursor.
struct CursorHaken {
  Haken<void()> zeichne;
  Haken<void()> loesche;
  Haken<void()> standard;
};
extern CursorHaken Cursorzeichnung;

// 0, -1 no interrupt 33h vector, -2 the vector points at an IRET, -3 the
// driver finds no mouse.
// A call of the mouse driver (INT 33h) with ax, cx and dx; the registers
// as it left them.
host::RealRegs MausTreiber(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0);
int InitMaus();
void ExitMaus();
void SetzeMausBereich(int breite, int hoehe);
// The buttons (0 while the mouse is not started) after MausTakt.
int MausAbfrage();
int MausTakt();
void MausAn();
void MausAus();
int MausX();
int MausY();
void SetzeMaus(int x, int y);
int MausImRechteck(int x, int y, int breite, int hoehe);
void SetzeMausGrenzen(int links, int oben, int rechts, int unten);
using MausHook = void (*)();
// The hook, or null when all 16 places are taken; a hook is entered once.
MausHook NeuerMausHook(MausHook hook);
void LoescheMausHook(MausHook hook);
int SucheMausHook(MausHook hook);
void SetzeDoppelklick(int intervall, int knoepfe);
int PruefeDoppelklick(int knoepfe);
// The double click under the names the sea battle calls.
void SetzeMausWiederholung(int intervall, int knoepfe);
int PruefeMausWiederholung(int knoepfe);
void SetzeMausHaltezeit(int zeit, int knoepfe);
int PruefeMausHaltezeit(int knoepfe);
void HoleMausKlickZahl(int* links, int* rechts);
// The driver's event handler (interrupt time).
void MausEreignis(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y);
// The body of an event handler, with the position already in pixels: the
// buttons and the times of presses, releases and moves (`zaehlen` also
// counts the presses); a re-entered call does nothing.
void NimmMausEreignis(uint16_t ereignisse, uint16_t knoepfe, int32_t x, int32_t y, bool zaehlen);
// The driver's check and reset: 0, or -1 / -2 / -3 as InitMaus. The event
// handler the start installs is locked with the mouse state (ExitMaus
// unlocks them); the driver's version and type are read.
int StarteMausTreiber(void (*routine)(uint16_t, uint16_t, int16_t, int16_t));
