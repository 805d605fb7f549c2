// The launcher's brushes: the loader that reads only the set's own bytes
// (its size from the offset table) and checks the set whole, grabbing a
// screen rectangle, and drawing a brush masked, opaque or run-length. Sets
// are the engine's (`Brushsatz`).
#pragma once

struct Brushsatz;

// From the brush directory ("Brush.cfg" when the ini gave none); null for a
// missing, short or malformed set.
Brushsatz* LoadBrushAlt(const char* name);
// The rectangle of the drawing page as an opaque one-brush set.
Brushsatz* GrabBrushAlt(int x, int y, int breite, int hoehe);
// Brush n at (x, y): an opaque plain brush at its stored place for
// (32767, 32767); a run-length brush's stored place becomes (0, 0).
void DrawBrushAlt(Brushsatz* satz, int n, int x, int y);
// Brush n of a plain set copied opaquely; (x, y) becomes its stored place.
void DrawBrushAlt2(Brushsatz* satz, int n, int x, int y);
