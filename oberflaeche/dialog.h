// The dialog toolkit: the window frame of the menu brush set, the modal
// message and question boxes that every screen and rule uses to tell the
// player something or to ask him, the text block over the bottom of the
// screen, and the status panel that drops down when the mouse touches the
// bottom edge of a place screen.
//
// Every box saves the screen under it, pauses the scene's ornaments and edge
// scrolling while it is open and leaves the scene as it was.
#pragma once

#include <cstdint>
#include <vector>

struct Brushsatz;

// Requested size of the message and question boxes; their top edge.
inline constexpr int BoxBreite = 370;
inline constexpr int BoxHoehe = 240;
inline constexpr int BoxOben = 480 - BoxHoehe - BoxHoehe / 4;  // 180

// Draws the window frame of stdmenu.bru at (x, y) for the requested size and
// stores the drawn size through breiteAus and hoeheAus (either may be null).
void ZeichneFensterRahmen(int x, int y, int breite, int hoehe, int* breiteAus, int* hoeheAus);
// Draws brush n of a set at the position stored in it; nothing for a null
// set or a brush the set does not hold.
void ZeichneAmOrt(Brushsatz* satz, int n);
// Keeps the screen under a frame of the requested size at (x, y), including
// the right corners standing out beyond it, as a brush to draw back.
Brushsatz* SichereUnterRahmen(int x, int y, int breite, int hoehe);

// A message box that closes on a click or a key.
void ZeigeMeldung(const char* text);
// A message box that closes by itself after 70 frames.
void ZeigeMeldungKurz(const char* text);
// `ZeigeMeldung` of message n of the message table (0 is Meldung001), then
// `Hauptschrift` is current.
void ZeigeMeldungNr(int n);

// Yes/no question: the byte gets 1 (yes: button, Enter, keypad Enter) or 0
// (no: button, Esc); closing the box with the right button leaves it as it
// was, so every caller sets it first.
void FrageJaNein(const char* text, uint8_t* antwort);
// As `FrageJaNein` with a byte that is 0 beforehand, so that the right
// button answers no; also returns the answer.
uint8_t FrageJaNeinWert(const char* text, uint8_t* antwort);
// `FrageJaNein` with the text starting one line lower and wider.
void FrageJaNeinEingerueckt(const char* text, uint8_t* antwort);
// Two labelled buttons: 1 for the first (or Enter), 0 for the second (or
// Esc), 3 when closed with the right button.
void FrageAuswahl(const char* text, const char* erstesLabel, const char* zweitesLabel,
                  uint8_t* auswahl);

// A heading and up to six wrapped lines over the bottom of the screen; no
// box, nothing saved, no waiting.
void ZeigeTextBlock(const char* ueberschrift, const char* text);

// Polled once per pass by every place screen. taste is the scan code the
// caller has already taken from the keyboard (0 when none): the B key writes
// a screenshot. Without one the panel takes a waiting "b" or "B" itself and
// leaves every other key for the screen's hot keys. With the mouse at the
// bottom edge (y 470 or below) the status panel opens until the mouse leaves.
void ZeigeStatusLeiste(int taste = 0);

// ------------------------------------------------------ rules of the panel

// The standing word of the status panel (Ansehen_Stadt00 .. 09) for a
// standing in a town.
int AnsehensStufe(int32_t ansehen);

// One brush of the window frame: brush number and its top-left corner.
struct RahmenTeil {
  int Brush;
  int X;
  int Y;
};
// The brushes of the frame at (x, y) for the requested size, in drawing
// order, from the widths and heights of brushes 0-6 of the menu set; the
// drawn size goes into breiteAus and hoeheAus. A fill tile of width or
// height 0 gives no frame.
std::vector<RahmenTeil> PlaneFensterRahmen(int x, int y, int breite, int hoehe, const int w[7],
                                           const int h[7], int& breiteAus, int& hoeheAus);
