// The start menu: the launcher's whole program. It starts its engine, shows
// the menu picture with four entries, lets the user choose one with the
// mouse or a key, shuts the engine down, prints the chosen entry and ends
// with the exit code that the installation's start script reads.
#pragma once

// Exit codes (DOS keeps the low byte of a negative code).
enum LauncherExitCode : int {
  ExitSpielStarten = 16,
  ExitSeeschlachtUeben = 14,
  ExitSetupAendern = 20,
  ExitBeenden = 10,
  ExitDiashow = 18,        // wired in the start script, never offered
  ExitLadefehler = 52,     // menu picture or font missing ('4')
  ExitKeinVesa = 255,
  ExitKeinSeitenpuffer = 252,
  ExitVesaModus = 251,
  ExitKeineMaus = 250,
  ExitFehler = 1,
};

struct Menueintrag {
  int hover;         // code of the entry under the mouse
  const char* text;  // its first character is the key that chooses it
  int zeile;         // bottom row of the text's line box
  int oben;          // top of the hot rectangle
  int code;
};
constexpr int kMenueeintraege = 4;
extern const Menueintrag Menue[kMenueeintraege];

// The program; never returns.
[[noreturn]] void RunStartMenu();
// Shuts the engine down, prints "<text> !" and ends with the code.
[[noreturn]] void ExitWithCode(const char* text, int code);
