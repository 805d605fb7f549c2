// The launcher's mouse: the driver started with fixed ranges (0..2560 x
// 0..2048 driver units for 640 x 480 pixels), its event handler, the
// per-frame poll with one exchangeable poll hook, pointer show and hide and
// the pointer from a one-brush set. The position, buttons, event times and
// pointer image are the engine's mouse state (Mauszustand), so the engine's
// pointer drawing, SetzeMaus and MausImRechteck work on them.
#pragma once

#include <cstdint>

struct Brushsatz;

using MausHookAlt = void (*)();

// 0; -1 no interrupt 33h vector; -2 the vector points at an IRET; -3 no driver.
int InitMausAlt();
// The driver's event handler (interrupt time): position scaled by 639/2559
// and 479/2047, buttons, and the times of the last two events of each kind.
void MausEreignisAlt(uint16_t ereignisse, uint16_t knoepfe, int16_t x, int16_t y);
// The poll: the abort flag ends the program ("ProgrammAbbruch"); a moved
// pointer is redrawn; the hook runs; edge scrolling. Returns the buttons.
int MausAbfrageAlt();
// Installs the hook (null: none); returns the one it replaces.
MausHookAlt TauscheMausHook(MausHookAlt hook);
// Polls; bit 0 left, bit 1 right.
int MausKnoepfe();
void MausAnAlt();
void MausAusAlt();
// Brush 0 of a one-brush plain set as the pointer: its x and y are the hot
// spot; the background goes to the caller's buffer (width x height bytes).
void SetzeMausBrushAlt(Brushsatz* satz, uint8_t* hintergrund);
