// The location table: every place the player can see is one full-screen
// picture with an ambient sound, named here by its location number. Beside
// it the record of the picture now on the screen, the place codes by which
// screens, hot keys and quest scripts tell each other where the player is or
// is to go (`Ortscode` and `Ortswechsel` of `QuestZustand`), and the scene
// loaders: every screen changes its background through them, and they load
// a picture only when it really changes. Besides the picture they start the
// scene's ornament script and its ambient sound, draw the figures a quest
// script placed, and give each place screen the variant of its hot-spot
// table (the loaders are built in szene.cpp).
#pragma once

#include <cstdint>

#include "welt/welt.h"

inline constexpr int AnzahlOrte = 100;
inline constexpr int Ortsnamenlaenge = 13;  // 8.3 name and the zero

struct OrtstabellenSatz {
  char Bild[AnzahlOrte][Ortsnamenlaenge];
  char Klang[AnzahlOrte][Ortsnamenlaenge];
};
inline OrtstabellenSatz Ortstabelle;

// Location numbers the screens of the game ask for by number (the cabin's,
// which the rules' messages show on, is `OrtKajuetenbild` in welt.h).
inline constexpr int OrtPiratennest = 12;
inline constexpr int OrtBuch = 20;
inline constexpr int OrtKarte = 21;
inline constexpr int OrtKerkergang = 24;
inline constexpr int OrtZelle = 25;
inline constexpr int OrtVorraumbild = 27;
inline constexpr int OrtGesandtschaftsbild = 31;
inline constexpr int OrtWerftpanel = 38;
inline constexpr int OrtPergament = 39;
inline constexpr int OrtTitelbild = 40;
inline constexpr int OrtAushang = 41;
inline constexpr int OrtSchiffAufSee = 43;
inline constexpr int OrtBrief = 44;
inline constexpr int OrtSpielstaende = 45;
inline constexpr int OrtSturm = 46;
inline constexpr int OrtKontorbild = 54;
inline constexpr int OrtWappenwahl = 55;
inline constexpr int OrtPapier = 57;
inline constexpr int OrtKontorbuch = 59;
inline constexpr int OrtKontorkarte = 60;
inline constexpr int OrtPiratenlog = 61;
inline constexpr int OrtTafel = 62;
inline constexpr int OrtHandelsbuchbild = 63;
inline constexpr int OrtLagerbuchbild = 64;
inline constexpr int OrtLogbuch = 65;


// The screen now shown. `Bildname` alone decides whether a picture is
// already loaded; it holds the name in upper case.
struct AktuellerBildschirmSatz {
  char Bildname[25];
  int8_t Breitenmodus;     // 0 = 640, 1 = 1920, 3 = 1088 pixels wide
  char Ortsname[80];       // keyword of the place loader, read by the scripts
  char Ueberlagerung[172]; // "(a.bru,b.bru)": figures a script placed
};
inline AktuellerBildschirmSatz AktuellerBildschirm;

inline constexpr int8_t Breite640 = 0;
inline constexpr int8_t Breite1920 = 1;
inline constexpr int8_t Breite1088 = 3;

// The place codes of `QuestZustand.Ortscode`.
enum Ortscodes : int32_t {
  OrtStadtansicht = 1,
  OrtWerft = 2,
  OrtHaendler = 3,
  OrtKerker = 4,
  OrtLager = 5,
  OrtTaverne = 6,
  OrtRathaus = 7,
  OrtGesandtschaft = 8,
  OrtKirche = 9,
  OrtKajuete = 10,
  OrtSeekarte = 11,
  OrtHandelsbuch = 12,
  OrtLagerbuch = 13,
  OrtOptionen = 14,
  OrtVorraum = 15,
  OrtKontor = 16,
};

// Fills the table; called once at start-up.
void InitOrtstabelle();
// The picture and the sound of a location, or null for a number outside the
// table or an empty entry.
const char* Ortsbild(int bildnummer);
const char* Ortsklang(int bildnummer);
// The first table entry 0-68 whose picture is the name (any case), or -1.
int SucheOrt(const char* bildname);

// Sets `Ortscode` from the picture now shown; the game loop calls it after a
// quest script has shown its own pictures.
void SetzeOrtscodeAusBild();
// The place code that `SetzeOrtscodeAusBild` gives for the picture now shown.
int32_t OrtscodeAusBild();

// The ornament script of a picture: its name upper-cased with the extension
// after the first point replaced by DAT (a name without a point unchanged);
// at most 19 characters of the name are used.
void SchmuDateiname(const char* bildname, char* ziel, int kapazitaet);
// The sound named like a picture: its base name (directories dropped) cut at
// the last point, plus ".WAV"; empty when nothing is left of it.
void BildklangDateiname(const char* bildname, char* ziel, int kapazitaet);

// ------------------------------------------------------- scene loaders

// The ambient sound now looping, compared by name ("DUMMY.WAV" for none).
inline char AktuellerSzenenklang[13];
// 1 while an ornament script of the current scene is loaded.
inline int32_t SzenenSchmuGeladen;
// Set by a caller that switches the display off and on itself around more
// drawing on the new scene; the loaders then leave the display alone.
inline int32_t BildschirmAusHalten;
// The same flag by the name the second share's screens use.
inline int32_t& AnzeigeVomAufrufer = BildschirmAusHalten;

// Table pictures on the 640, 1920 (towns 0-11) and 1088 (pirate nest)
// pixel screens; nothing while a quest script runs.
void LadeSzene(int bildnummer);
void LadeSzeneBreit(int bildnummer, int scrollX);
void LadeSzeneMittel(int bildnummer, int scrollX);
// A picture by file name; nothing while a quest script runs.
void LadeSzeneDatei(const char* name);
// `LadeSzeneDatei` also while a script runs, with the script's figures and
// always blanking the display while it loads.
void LadeSzeneOhneSperre(const char* name);

// The place loaders of a town (0-12): each writes its keyword into
// `Ortsname` first and returns the variant of the place's hot-spot table.
int LadeHaendlerSzene(int stadt);
int LadeKerkerSzene(int stadt);
int LadeWerftSzene(int stadt);
int LadeGesandtschaftSzene(int stadt);
int LadeRathausSzene(int stadt);
int LadeTaverneSzene(int stadt, int scrollX);
int LadeLagerSzene(int stadt, int unbenutzt, int zunftart);
void LadeKirchenbild(int stadt);
// The cabin (picture 22 or another of the table) with the view of the
// town's coast through its window (town 15: the open sea, no view); the
// numbered one does nothing while a quest script runs.
void LadeKajueteSzene(int bildnummer, int stadt);
void LadeKajueteSzeneDatei(const char* name, int stadt);

// Not called by the game, and nothing while a quest script runs: the empty
// 1920-pixel screen with the text fields gone, the mouse in its middle and
// edge scrolling from x 640; and the 640-pixel screen.
void LeererBreitbildschirm();
void SchmalerBildschirm();

// The ambient sound of the picture now shown.
void StarteSzenenklang();
// Loads and starts the ornament script of a picture.
void LadeSzenenSchmu(const char* bildname);
// Before and after a box or page drawn over the scene: remove the text
// fields and pause or restart the ornaments.
void SchmuAus();
void SchmuAn();
// Draws the figures of the overlay list over the fresh place picture while
// a script runs, and empties the list.
void LadeTavernenBild(char* ueberlagerung);
