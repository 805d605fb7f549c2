#include "setup/videosetup.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/videokonfig.h"
#include "setup/dialogs.h"
#include "setup/textsearch.h"

namespace {

constexpr char kIniName[] = "tarq.ini";
constexpr int kNoX = 229, kYesX = 261, kButtonSize = 8;
constexpr size_t kOldLineLength = 49;  // of a line's old text, at most

const char* const kHelp[] = {
    "For more information about individual items just take the mouse to the item in question.",
    "You can only use Hardware scrolling option if your graphic card supports it.This will enable you to scroll "
    "accross the pictures built out of 3 640x480 wide screens.",
    "Select how many colours the video should be played in. Note: Not all videocards support all these colour "
    "modes.",
    "Some graphic cards require you to change the red.green and blue values (RGB) arround, for playing videos.",
    "Some Graphic cards displace lines at regular intervals when playing on broadscreen TV's. If you experience "
    "this problem whilst setting the game up, please select 'Yes' here.",
};

// One option button: where it stands, the field it sets and the help
// group it belongs to. Colour buttons are selected by value, the others by
// "No is 0, Yes is anything else".
struct OptionButton {
  int x, row;
  int32_t VideoKonfigSatz::*field;
  int32_t value;
  int group;
  bool colour;
};

// In the order the clicks are tested.
const OptionButton kButtons[] = {
    {kNoX, 0, &VideoKonfigSatz::Breitbildschirm, 0, 1, false},
    {kYesX, 0, &VideoKonfigSatz::Breitbildschirm, 1, 1, false},
    {kNoX, 8, &VideoKonfigSatz::RGB_Tausch, 0, 3, false},
    {kYesX, 8, &VideoKonfigSatz::RGB_Tausch, 1, 3, false},
    {kNoX, 6, &VideoKonfigSatz::Flicker, 0, 4, false},
    {kYesX, 6, &VideoKonfigSatz::Flicker, 1, 4, false},
    {kYesX, 1, &VideoKonfigSatz::Farbtiefe, 8, 2, true},
    {kYesX, 2, &VideoKonfigSatz::Farbtiefe, 32, 2, true},
    {kYesX, 3, &VideoKonfigSatz::Farbtiefe, 64, 2, true},
    {kYesX, 4, &VideoKonfigSatz::Farbtiefe, 16, 2, true},
};

const struct {
  int row;
  const char* text;
} kLabels[] = {
    {0, "Hardware scrolling"},
    {1, "Video 640x480 256 colour"},
    {2, "Video 640x480 32k colour"},
    {3, "Video 640x480 64k colour"},
    {4, "Video 640x480 16M colour"},
    {6, "Flicker on Widescreen TV scrolling"},
    {8, "Swap RGB values on video."},
};

int RowTop(int row) { return 35 + row * (FontHoehe() + 4); }

bool Selected(const OptionButton& b) {
  const int32_t value = VideoKonfig.*b.field;
  if (b.colour) return VideoKonfig.Resolution == 1 && value == b.value;
  return (value != 0) == (b.value != 0);
}

bool MouseOn(const OptionButton& b) { return MausImRechteck(b.x, RowTop(b.row), kButtonSize, kButtonSize) != 0; }

void DrawButtons() {
  for (const OptionButton& b : kButtons) DrawButton(b.x, RowTop(b.row), kButtonSize, kButtonSize, Selected(b) ? 1 : 0);
}

void WriteLeft(int x, int bottom, const char* text) { SchreibeZeile(bottom, x, TextBreite(text), text, 0, 0); }

void DrawDialog() {
  const int fh = FontHoehe();
  DrawTitledBox(10, 0, 300, 10, "Video Setup ", kSetupFill, kSetupText);
  DrawTitledBox(35, 15, 250, 170, " ", kSetupFill, kSetupFill);
  DrawTitledBox(150, 185 - 3 * fh, 20, 2 * fh, "Ok", kSetupFill, kSetupText);
  DrawTitledBox(190, 185 - 3 * fh, 80, 2 * fh, "Preset values", kSetupFill, kSetupText);
  DrawTextPanel(45, 165 - 8 * fh, 230, 8 * fh, kHelp[0], kSetupFill, kSetupText);
  SetzeFarbe(0);
  for (const auto& label : kLabels) WriteLeft(55, RowTop(label.row) + fh, label.text);
  for (int row : {0, 6, 8}) {
    WriteLeft(233 - TextBreite("No") / 2, RowTop(row) - fh, "No");
    WriteLeft(265 - TextBreite("Yes") / 2, RowTop(row) - fh, "Yes");
  }
}

// Whether a button took the click; it then waited for the release, and
// the click is used up for the buttons after it too.
bool HandleClicks(int buttons) {
  if (buttons != MausLinks) return false;
  for (const OptionButton& b : kButtons) {
    if (MouseOn(b)) {
      MausAus();
      VideoKonfig.*b.field = b.value;
      DrawButtons();
      MausAn();
      WaitForRelease();
      return true;
    }
  }
  return false;
}

// Draws a group's text once when the mouse enters it.
void ShowHelp(bool shown[5]) {
  for (int group = 1; group <= 4; ++group) {
    bool on = false;
    for (const OptionButton& b : kButtons) on = on || (b.group == group && MouseOn(b));
    if (on && !shown[group]) {
      const int fh = FontHoehe();
      DrawTextPanel(45, 165 - 8 * fh, 230, 8 * fh, kHelp[group], kSetupFill, kSetupText);
    }
    shown[group] = on;
  }
}

void SetPresets() {
  VideoKonfig.Resolution = 1;
  VideoKonfig.Farbtiefe = 8;
  VideoKonfig.RGB_Tausch = 0;
  VideoKonfig.Breitbildschirm = 1;
  VideoKonfig.Flicker = 0;
}

// The first five lines of the [VIDEO.CFG] section as the writer puts them.
std::vector<std::string> SectionLines() {
  const struct {
    const char* format;
    int32_t value;
  } lines[] = {{"Resolution =  %d", VideoKonfig.Resolution},
               {"Farbtiefe  =  %d", VideoKonfig.Farbtiefe},
               {"RGB_Tausch =  %d", VideoKonfig.RGB_Tausch},
               {"Breitbildschirm =  %d", VideoKonfig.Breitbildschirm},
               {"Flicker    =  %d", VideoKonfig.Flicker}};
  std::vector<std::string> result;
  for (const auto& line : lines) {
    char text[48];
    std::snprintf(text, sizeof text, line.format, static_cast<int>(line.value));
    result.emplace_back(text);
  }
  return result;
}

// Where the line after the [VIDEO.CFG] header starts; npos without one.
// A header is any "[" whose name up to "]" or the line end reads
// VIDEO.CFG in any case; a name that does not is passed over whole.
size_t FindSectionBody(const std::string& text) {
  for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
    // Departs: a name also ends at a line feed, as in a file of bare line feeds an unclosed '[' would swallow the next header and the choice would go to a second section the game never reads.
    size_t end = text.find_first_of("]\r\n", open + 1);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(open + 1, end - open - 1);
    for (char& c : name) c = UpperLetter(c);
    if (name == "VIDEO.CFG") {
      size_t lineEnd = text.find('\n', end);
      return lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
    open = end;
  }
  return std::string::npos;
}

// Puts the line over the old one at pos, whose first 49 characters are its
// old text: an empty line keeps, the rest of a longer one stays behind the
// new text. Returns where the next line starts.
size_t PutLine(std::string& text, size_t pos, const std::string& line) {
  size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string::npos) end = text.size();
  const size_t old = std::min(end - pos, kOldLineLength);
  if (old > 0) {
    text.replace(pos, old, line);
    end += line.size() - old;
  }
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') ++end;
  return end;
}

bool Write(const char* name, std::string& text) {
  return SchreibeDatei(name, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
}

}  // namespace

void LoadVideoSetupValues() {
  LeseVideoKonfig();
  // Only the resolution-1 settings are offered; others start at the presets.
  static const int32_t kDepthOfMode[] = {0, 8, 32, 64, 16};
  const int32_t mode = VideoKonfig.Videomodus;
  const bool offered = mode >= 1 && mode <= 4;
  VideoKonfig.Resolution = 1;
  VideoKonfig.Farbtiefe = offered ? kDepthOfMode[mode] : 8;
  if (!offered) VideoKonfig.RGB_Tausch = 0;
}

bool WriteVideoConfig(const char* iniName) {
  std::string text;
  if (DateiLaenge(iniName) >= 0 && !ReadWholeText(iniName, text)) return false;
  size_t pos = FindSectionBody(text);
  // Departs: a missing file or section gets the section with its five lines (the choice is left open), so that what the dialog chose is kept.
  if (pos == std::string::npos) {
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += "[VIDEO.CFG]\r\n";
    for (const std::string& line : SectionLines()) text += line + "\r\n";
    return Write(iniName, text);
  }
  // Departs: the five lines after the header are replaced where they stand (a line ends at CR or LF, a section header ends them), as replacing their texts throughout the file changes other lines and sections too.
  for (const std::string& line : SectionLines()) {
    if (pos >= text.size() || text[pos] == '[') break;
    pos = PutLine(text, pos, line);
  }
  return Write(iniName, text);
}

void RunVideoSetup() {
  WaitForRelease();
  MausAus();
  Brushsatz* saved = GrabBrush(35, 15, 252, 172);
  MausAn();
  DrawDialog();
  LoadVideoSetupValues();
  DrawButtons();
  const int fh = FontHoehe();
  bool shown[5] = {};
  for (bool done = false; !done;) {
    // Departs: one poll a pass, where each button, Ok and the presets asked their own; a poll lets time pass, and a short click released between two was lost.
    int buttons = MausAbfrage();
    // A button's click ends with its release, wherever the mouse is then:
    // it is not Ok's or the presets' as well.
    if (HandleClicks(buttons)) buttons = 0;
    ShowHelp(shown);
    done = MausImRechteck(150, 185 - 3 * fh, 20, 2 * fh) && buttons == MausLinks;
    if (MausImRechteck(190, 185 - 3 * fh, 80, 2 * fh) && buttons == MausLinks) {
      SetPresets();
      DrawButtons();
      WaitForRelease();
    }
  }
  MausAus();
  DrawBrush(saved, 0, 35, 15);
  MausAn();
  FreeBrush(saved);
  WriteVideoConfig(kIniName);
}
