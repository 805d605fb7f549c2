// The launcher's scrolling and page display: scrolling a wide virtual
// screen (by the display start when it lies in video memory, else by
// copying a window of the first page buffer) and showing a page.
#pragma once

#include <cstdint>

// The edge value ScrollAnAlt was last given; the shared edge scrolling
// keeps its own edges.
inline int32_t ScrollRandAlt = 4;

// Scroll position (x, -1 keeps it), the edge value (-1 keeps it) and edge
// scrolling on.
void ScrollAnAlt(int x, int rand);
// Scroll position := x rounded down to a multiple of 4.
void ScrolleNachAlt(int x);
// Shows page 0 or 1 (a higher page does nothing).
void SetzeAnzeigeseite(int seite);
