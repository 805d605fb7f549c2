// Runs of the game program on a demo installation of their own (the runs
// themselves in demolauf.h): the screen positions the scripts click (the
// demo's fonts: 16 rows for the menus, 14 for the slot list). A saved game
// is read back into the world of the test process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demolauf.h"

namespace spiellauf {

namespace fs = std::filesystem;

using demolauf::Ergebnis;
using demolauf::NeueInstallation;
using demolauf::Spiele;
using demolauf::Text;

// Script lines.
std::string Warte(int ms);
std::string Taste(const std::string& name, int warten = 150);
std::string Klick(int x, int y, int warten = 1500);
// A click as short as a tool gives it: the button down and up at once,
// between two polls of the screen.
std::string KurzKlick(int x, int y, int warten = 1500);
std::string RechtsKlick(int warten = 1500);
std::string Foto(const std::string& datei);
// Clears a text entry of at most 20 characters and types the text.
std::string Eingabe(const std::string& text);

// The new game through the start menu: number and names of the players,
// their ship names, their coats of arms (0-3) and start mode 1-3 (with the
// intro, without, quit). With two or more players the goal (1-4; for 3 and
// 4 the slider's mouse x) and each player's capital (0-2) and ship type.
struct NeuesSpiel {
  std::vector<std::string> Namen;
  std::vector<std::string> Schiffe;
  std::vector<int> Wappen;
  int Startmodus = 2;
  int Ziel = 1;
  int ZielX = 320;
  std::vector<int> Kapital;
  std::vector<int> Schiffstyp;
  // Screenshots on the way: the start menu, the arms choice, the goal menu
  // (each to its name when not empty).
  std::string FotoStartmenue, FotoWappen, FotoZiel;
  // Every click a short one (KurzKlick).
  bool KurzeKlicks = false;
  // In place of the click on the start mode and on the goal, when not
  // empty: the script that chooses there.
  std::string StartmodusWahl, ZielWahl;
};
std::string Startmenue(const NeuesSpiel& s);
// One merchant: Clara, her ship Moewe, the coat of arms (0-3).
NeuesSpiel EineKauffrau(int wappen);
// Two merchants: Anna takes the blue arms, 10000 Pfund and a caravel, Bert
// the white arms, 25000 Pfund and a sloop; the goal is 270000 Pfund.
NeuesSpiel ZweiSpieler();
// The new game, quit in the options of its first turn in London: the
// autosave then holds that turn's world.
std::string ErsterZugBeendet(const NeuesSpiel& s);
// Line k (0-based) of the start mode's menu and of the goal's, where the
// scripts click it.
int StartmodusZeile(int k);
int ZielZeile(int k);
// A click on the start menu's second entry (continue the autosave).
std::string Fortsetzen();
// The start menu's third entry, then the slot of the load menu and the wait
// after its click.
std::string LadeAusStartmenue(int slot, int warten = 3000);

// In port: the sea chart and the destination's marker.
std::string Segle(int stadt);
// In port: the options menu through the cabin (F4), and its entries.
std::string Optionen(const std::string& foto = "");
std::string OptionSpeichern(int slot);
std::string OptionLaden(int slot);
// The same, the window closed a millisecond after the slot's click is let
// go (the question then up).
std::string OptionLadenUndSchliessen(int slot);
std::string OptionBeenden();
// In port: the options once the cabin is there, and a save in the slot.
std::string Speichere(int slot);

// The save file of a slot in the installation.
std::string Spielstand(int slot);
// A save file into the world of the test process; the message when it was
// refused (empty when it loaded).
std::string LadeWelt(const fs::path& datei);
std::vector<unsigned char> Bytes(const fs::path& datei);
// Pixels that differ between two screenshots inside the rectangle; -1 when
// one cannot be read.
int Unterschied(const fs::path& a, const fs::path& b, int x, int y, int breite, int hoehe);
// Pixels of a screenshot inside the rectangle whose colour (0xRRGGBB) the
// test takes; -1 when it cannot be read.
int Punkte(const fs::path& bild, int x, int y, int breite, int hoehe, const std::function<bool(uint32_t)>& passt);

// A display the SDL window can open on, and no headless host asked for.
bool MitFenster();

}  // namespace spiellauf
