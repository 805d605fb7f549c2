/*
 * Draws framed boxes, buttons and shadowed text through the engine and runs the modal ones until
 * the user answers. A modal box hides the pointer, saves the screen beneath it, draws, shows the
 * pointer again and waits; afterwards the screen and the text colour are put back and leftover
 * keys and clicks are drained. The caption boxes and the panel save nothing but the colour, so
 * what they cover is overwritten. Text rows and box buttons are placed by the height of the
 * current font, so a font must be set first.
 */
#include "setup/dialogs.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/bild.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/widgets.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "host/host.h"

namespace {

// The toolkit's fixed colours.
enum ToolkitColour {
  kShadow = 0,        // shadow of body texts
  kOutline = 1,       // outer outline; fill of an option button
  kSelected = 2,      // inner fill of a selected option button
  kDarkEdge = 6,      // lower and right edge of an option button
  kLight = 7,         // second outline; shadow of captions and labels
};

// The frame of the modal boxes and the panel; caption boxes draw their
// first outline one row taller.
void DrawFrame(int x, int y, int w, int h, int fill, int outlineExtra) {
  ZeichneRahmen(x, y, w, h + outlineExtra, 1, kOutline);
  ZeichneRahmen(x + 1, y + 1, w - 1, h, 1, kLight);
  FuelleRechteck(x + 1, y + 1, w - 2, h - 1, fill);
}

// Writes the text line by line, centred, each line first as a shadow one
// pixel right and down. A word wider than the line ends the text there.
void WriteBody(const char* text, int x, int firstBottom, int width, int step, int textColour) {
  // Only the second write moves rest on, so shadow and text cover the same words. Null or empty
  // text writes nothing, and no lower limit is checked: the caller must choose a box tall enough.
  const char* rest = text;
  for (int y = firstBottom; rest != nullptr && *rest != '\0'; y += step) {
    SetzeFarbe(kShadow);
    SchreibeZeile(y + 1, x + 1, width, rest, 1, 0);
    SetzeFarbe(textColour);
    rest = SchreibeZeile(y, x, width, rest, 1, 0);
  }
}

// Keeps a margin of one font height at both sides. With a font 8 high and a box 200 wide, lines
// are 184 wide, the first has its bottom at y + 20 and the others follow 10 rows apart.
void WriteMessageBody(int x, int y, int w, const char* text, int textColour) {
  const int fh = FontHoehe();
  WriteBody(text, x + fh, y + 2 * fh + 4, w - 2 * fh, fh + 2, textColour);
}

// Top row of the buttons of a message or question.
int ButtonTop(int y, int h) { return y + h - 3 * FontHoehe(); }

void DrawBoxButton(int centre, int top, int width, const char* label, int labelWidth, int fill, int textColour) {
  const int fh = FontHoehe();
  ZeichneRahmen(centre - width / 2, top, width, fh + 5, 1, kOutline);
  ZeichneRahmen(centre + 1 - width / 2, top + 1, width - 1, fh + 4, 1, kLight);
  FuelleRechteck(centre + 1 - width / 2, top + 1, width - 2, fh + 3, fill);
  const int textWidth = TextBreite(label);
  // With a font 8 high this gives top + 6 + 4 = top + 10, inside a button 13 rows tall.
  const int bottom = top + (fh + 4) / 2 + fh / 2;
  SetzeFarbe(kLight);
  SchreibeZeile(bottom + 1, centre + 2 - textWidth / 2, labelWidth, label, 0, 0);
  SetzeFarbe(textColour);
  SchreibeZeile(bottom, centre + 1 - textWidth / 2, labelWidth, label, 0, 0);
}

bool MouseIn(int x, int y, int w, int h) { return MausImRechteck(x, y, w, h) != 0; }

// Drops keys until no mouse button is down and no key is waiting.
void Drain() {
  while (MausAbfrage() != 0 || host::bios_key_waiting()) {
    while (host::bios_key_waiting()) host::bios_read_key();
  }
}

// The screen under a modal box, saved while it is open.
struct SavedScreen {
  // Owned by this record until RestoreUnder frees it and sets it to null.
  Brushsatz* copy = nullptr;
  int x = 0, y = 0;
  int textColour = 0;
};

// Takes one row more than h because the second outline starts at y + 1 and is h tall, so it
// reaches row y + h. Callers hide the pointer first, or it would be saved with the picture.
SavedScreen SaveUnder(int x, int y, int w, int h) {
  SavedScreen s;
  s.x = x;
  s.y = y;
  s.textColour = HoleFarbe();
  s.copy = GrabBrush(x, y, w, h + 1);
  return s;
}

// Works once per save, as the copy is freed here; the pointer is left switched on.
void RestoreUnder(SavedScreen& s) {
  SetzeFarbe(s.textColour);
  MausAus();
  DrawBrush(s.copy, 0, s.x, s.y);
  MausAn();
  FreeBrush(s.copy);
  s.copy = nullptr;
}

void WriteCaption(int x, int shadowBottom, int w, const char* caption, int textColour) {
  SetzeFarbe(kLight);
  SchreibeZeile(shadowBottom, x + 5, w - 10, caption, 1, 0);
  SetzeFarbe(textColour);
  SchreibeZeile(shadowBottom - 1, x + 4, w - 10, caption, 1, 0);
}

}  // namespace

void ShowMessage(int x, int y, int w, int h, const char* text, int fill, int textColour) {
  MausAus();
  SavedScreen saved = SaveUnder(x, y, w, h);
  DrawFrame(x, y, w, h, fill, 0);
  WriteMessageBody(x, y, w, text, textColour);
  const int centre = x + w / 2, top = ButtonTop(y, h), fh = FontHoehe();
  DrawBoxButton(centre, top, 30, "Ok", 30, fill, textColour);
  MausAn();
  while (!host::bios_key_waiting()) {
    if (MausAbfrage() != 0 && MouseIn(centre - 14, top + 1, 28, fh + 4)) break;
  }
  // Without this, the key or click that closed the box could also answer the next one.
  Drain();
  RestoreUnder(saved);
}

int AskYesNo(int x, int y, int w, int h, const char* text, int fill, int textColour) {
  const int width = 2 * TextBreite("No"), fh = FontHoehe();
  // A button still held from an earlier click must not answer this question.
  WaitForRelease();
  MausAus();
  SavedScreen saved = SaveUnder(x, y, w, h);
  DrawFrame(x, y, w, h, fill, 0);
  WriteMessageBody(x, y, w, text, textColour);
  // The buttons are centred a quarter of the width from either side: a box at x 170 that is 300
  // wide has them at 245 and 395.
  const int top = ButtonTop(y, h), yes = x + w / 2 - w / 4, no = x + w / 2 + w / 4;
  DrawBoxButton(yes, top, width, "Yes", TextBreite("Yes"), fill, textColour);
  DrawBoxButton(no, top, width, "No", TextBreite("No"), fill, textColour);
  MausAn();
  auto inButton = [&](int centre) { return MouseIn(centre + 1 - width / 2, top + 1, width - 2, fh + 3); };
  int result = -1;
  while (result == -1) {
    if (MausAbfrage() == MausRechts) result = AnswerRightButton;
    if (MausAbfrage() == MausLinks && inButton(no)) result = AnswerNo;
    if (MausAbfrage() == MausLinks && inButton(yes)) result = AnswerYes;
  }
  Drain();
  RestoreUnder(saved);
  return result;
}

int AskText(int x, int y, int w, int h, char* text, size_t capacity, int fill, int textColour) {
  MausAus();
  SavedScreen saved = SaveUnder(x, y, w, h);
  DrawFrame(x, y, w, h, fill, 0);
  SichereBild();
  SetzeFarbe(textColour);
  MausAn();
  const int fh = FontHoehe();
  // The test for 0 keeps capacity - 1 from wrapping round to a huge number. A buffer of 20 bytes
  // allows 19 characters, one of 200 allows 50.
  const int maximum = static_cast<int>(std::min<size_t>(50, capacity > 0 ? capacity - 1 : 0));
  const char* entry = EingabeZeile(text, x + 5, y + h / 2 - fh / 2 + fh, w - 10, maximum, 0, 0, 0);
  if (capacity > 0) {
    std::strncpy(text, entry, capacity - 1);
    text[capacity - 1] = '\0';
  }
  RestoreUnder(saved);
  SichereBild();
  Drain();
  return 0;
}

void DrawTitledBox(int x, int y, int w, int h, const char* caption, int fill, int textColour) {
  const int colour = HoleFarbe(), fh = FontHoehe();
  DrawFrame(x, y, w, h, fill, 1);
  // With h 20 and a font 8 high the shadow's bottom is y + 10 - 4 + 8 = y + 14, and the caption's
  // is y + 13.
  WriteCaption(x, y + h / 2 - fh / 2 + fh, w, caption, textColour);
  SetzeFarbe(colour);
}

void DrawCaptionBox(int x, int y, int w, int h, const char* caption, int fill, int textColour) {
  const int colour = HoleFarbe();
  DrawFrame(x, y, w, h, fill, 1);
  WriteCaption(x, y + 2 * FontHoehe(), w, caption, textColour);
  SetzeFarbe(colour);
}

void DrawTextPanel(int x, int y, int w, int h, const char* text, int fill, int textColour) {
  MausAus();
  const int colour = HoleFarbe(), fh = FontHoehe();
  DrawFrame(x, y, w, h, fill, 0);
  WriteBody(text, x + 5, y + fh + 2, w - 10, fh + 2, textColour);
  MausAn();
  SetzeFarbe(colour);
  MausAus();
  MausAn();
}

void DrawButton(int x, int y, int w, int h, int selected) {
  ZeichneRahmen(x, y, w, h, 1, kLight);
  ZeichneRahmen(x + 1, y + 1, w - 1, h - 1, 1, kDarkEdge);
  FuelleRechteck(x + 1, y + 1, w - 2, h - 2, kOutline);
  // Stays one pixel inside the first fill, which remains visible as a ring.
  if (selected == 1) FuelleRechteck(x + 2, y + 2, w - 4, h - 4, kSelected);
}

int WaitOrClick(int count) {
  WaitForRelease();
  for (int i = 0; i < count; ++i) {
    if (int buttons = MausAbfrage(); buttons != 0) return buttons;
    WarteBild(5);
    // Asked again after the pause, so a button pressed during the last one still counts.
    if (int buttons = MausAbfrage(); buttons != 0) return buttons;
  }
  return 0;
}

void WaitForRelease() {
  while (MausAbfrage() != 0) {
  }
}
