/*
 * Leads the user through the whole setup, starting in 320x200 and moving on to the larger screen
 * once the VESA mode has proved to work. Each change of screen or sound shuts the engine down with
 * ExitModul before InitModul starts it again, after which the font and picture are loaded anew.
 * The sound menus and the test video run only on a Yes. A failed VESA test or a missing font ends
 * the program.
 */
#include "setup/flow.h"

#include <cstdio>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/graphics/textfenster.h"
#include "engine/graphics/zeichnen.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/vesa.h"
#include "engine/platform/videokonfig.h"
#include "engine/start/start.h"
#include "host/host.h"
#include "setup/dialogs.h"
#include "setup/soundmenus.h"
#include "setup/testvideo.h"
#include "setup/videosetup.h"

namespace {

constexpr char kIni[] = "tarq.ini";
// Wide virtual screen in video memory, sound and music, and bit 4.
constexpr int kVideoStart = 0x15;

constexpr char kVesaNotice[] =
    "The Setup will now test the Vesa compatibility of your Graphic card. If you do not get a message after a "
    "couple of seconds.Reboot your computer and try again with a diffrent Vesadriver.";
// Only the first half of a sentence; RunSetup appends the rest when it builds the question.
constexpr char kVideoIntro[] =
    "You can now try to play a video. If your computer locks during or after this demonstration, then please "
    "restart it and ";

void DropWaitingKeys() {
  while (host::bios_key_waiting()) host::bios_read_key();
}

// The engine in 320x200 with no sound, the picture buffer allocated and
// "instfont" current.
void StartSmallScreen() {
  // The 320x200 switch comes before InitModul, here and when VesaFailed starts over. The font must
  // be current before a dialog opens, since dialogs lay themselves out by its height.
  Modus320An();
  InitModul(0, kIni);
  LadeBild("");  // only allocates the picture buffer
  Font* font = LadeFont("instfont");
  if (font == nullptr) FehlerAbbruch("LadeFont");
  SetzeFont(font);
}

// Only the low 16 bits of each result count, and 0 there means success. When both calls succeed
// the mode is left set, and the caller restarts the engine.
bool VesaModeWorks() {
  if ((InitVesa(kVesaModus) & 0xFFFF) != 0) return false;
  return (SetzeVesaModus(kVesaModus) & 0xFFFF) == 0;
}

// Goes back to the small screen first, as the explanation needs a mode that can show it.
// FehlerAbbruch must not return, or the noreturn promise would break.
[[noreturn]] void VesaFailed() {
  MausAus();
  FuelleRechteck(0, 0, 320, 200, 0);
  ExitModul();
  StartSmallScreen();
  FuelleRechteck(0, 0, 320, 200, 0);
  ShowMessage(60, 25, 200, 160,
              "The config of your Graphic card is not Vesa compatible. Plaese load another Vesadriver.", kSetupFill,
              kSetupText);
  FehlerAbbruch("Vesamode 640x480 256 Colour is not properly supported.");
}

void SoundSetupWindow(Font* font) {
  MausAus();
  ZeichneRahmen(50, 50, 498, 398, 1, 1);
  ZeichneRahmen(52, 52, 498, 398, 1, 7);
  ZeichneRahmen(51, 51, 498, 398, 1, 6);
  SetzeFont(font);
  const int fh = FontHoehe();
  ZeichneRahmen(53, 53, 493, 2 * fh - 1, 1, 1);
  ZeichneRahmen(54, 54, 493, 2 * fh - 1, 1, 7);
  FuelleRechteck(54, 54, 492, 2 * fh - 2, 6);
  SetzeFarbe(0);
  SchreibeZeile(53 + fh + fh / 2 + 1, 54, 494, "Sound Set-Up", 1, 0);
  SetzeFarbe(1);
  SchreibeZeile(53 + fh + fh / 2, 53, 494, "Sound Set-Up", 1, 0);
  // The window begins right below the title bar, and the font height cancels out of its lower end:
  // 53 + 2 * fh + 394 - 2 * fh = 447.
  OeffneTextfenster(53, 53 + 2 * fh, 494, 394 - 2 * fh, 25, 80, 2, font, 1, 0);
  TextfensterPrintf("\n");
  RunSetupSoundMenus("qxsound.cfg", 24);
  SchliesseTextfenster();
}

void TestVideo() {
  BildschirmAus();
  ExitModul();
  // The setup itself runs with start value 0, without sound, so the video needs this restart. The
  // engine stays in this state until the ExitModul at the end of RunSetup.
  InitModul(kVideoStart, kIni);
  BildschirmAus();
  WaitForRelease();
  BildschirmAn();
  if (LadeFont("element") == nullptr) FehlerAbbruch("LadeFont");
  MausAus();
  LeseVideoKonfig();
  PlayTestVideo("animtarq.z10", 1);
  MausAn();
  BildschirmAn();
  // The restart came after the setup picture was loaded, so it is loaded again for the caller's
  // ZeigeBild.
  LadeBild("setup.piz");
}

}  // namespace

int RunSetup(int, char**) {
  // Closing the window ends the setup as its last message does.
  Modulzustand.schliessen = [] {
    ExitModul();
    host::exit(0);
  };
  StartSmallScreen();
  ShowSetupPicture("install.piz");
  SetzeFarbe(kSetupText);
  ZeigeBild(0);
  RunVideoSetup();
  ShowMessage(60, 25, 200, 150, kVesaNotice, kSetupFill, kSetupText);
  if (!VesaModeWorks()) VesaFailed();

  ExitModul();
  // Has to stand between the shutdown and the new start, so that the engine no longer comes up in
  // 320x200.
  Modus320Aus();
  InitModul(0, kIni);
  Font* element = LadeFont("element");
  if (element == nullptr) FehlerAbbruch("Font");
  LadeBild("setup.piz");  // without it the screen stays black
  ZeigeBild(0);
  ZeigeSeite(0);
  ShowMessage(170, 165, 300, 160, "Your graphic card supports Vesamode 640x480 Pixels", kSetupFill, kSetupText);
  int answer = AskYesNo(170, 165, 300, 150, "Do you want to configure the Sound Card?", kSetupFill, kSetupText);
  DropWaitingKeys();
  // The right button gives AnswerRightButton, which counts as No here and at the video question.
  if (answer == AnswerYes) SoundSetupWindow(element);
  // The sound window saves nothing beneath it, so the picture is shown again to cover it.
  ZeigeBild(0);

  char question[300];
  std::snprintf(question, sizeof question,
                "%s select a different setting. Do you want to play the test video now?", kVideoIntro);
  answer = AskYesNo(170, 165, 300, 250, question, kSetupFill, kSetupText);
  if (answer == AnswerYes) TestVideo();
  ZeigeBild(0);
  ZeigeSeite(0);
  ShowMessage(170, 165, 300, 160,
              "The game is now configured. If you wish to alter any of the settings, then simply go back into the "
              "Setup program.",
              kSetupFill, kSetupText);
  return ExitModul();
}
