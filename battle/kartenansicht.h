// The battle map and its view. The battle area measures 2560 x 1920 map
// units; its background is a run-length coded sea map of half that
// resolution drawn over a fixed sea texture. In the three close views a
// window of the sea map is decoded into the picture buffer and stretched
// onto the drawing page; the whole-map views show an overview picture. The
// view follows the flagship step by step. Here: the sixteen map sets, the
// sea-map format and its decoder, the loading of a map set, the drawing of
// the background, the scroll model, and the two screen changes of the
// battle.
//
// `Kartenansicht` is the map-view part of the battle module: the module
// derives from it and supplies the drawing of its objects and of its status
// display, and the sorting of its object list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int Kartenbreite = 2560;       // map units
inline constexpr int Kartenhoehe = 1920;
inline constexpr int Seekartenbreite = Kartenbreite / 2;  // sea-map pixels, W
inline constexpr int Seekartenhoehe = Kartenhoehe / 2;    // H
inline constexpr int Fensterbreite = 640;
inline constexpr int Fensterhoehe = 480;
inline constexpr int AnzahlKartensaetze = 16;

// The six files of a map set.
struct KartenSatz {
  char Seekarte[13];       // schla<T>.dat
  char Zeilenindex[13];    // schla<T>.idx
  char Uebersicht[13];     // klein<T>.piz
  char Maske[13];          // maske<T>.bmp
  char Layout[13];         // the fleet overview screen
  char Textur[13];         // the close-view texture
};
// Map indices 0..11 the towns, 12..15 the open sea.
extern const KartenSatz KartenTabelle[AnzahlKartensaetze];

// The battle's pair of engine pages: the one the next frame is drawn into
// and the one on screen; every page flip of the battle swaps them.
inline int SchlachtZeichenseite = 0;
inline int SchlachtSichtseite = 1;

class Kartenansicht {
 public:
  virtual ~Kartenansicht() = default;
  // The status display of the frame.
  virtual void DrawAnzeige() = 0;
  // Every object of the list gets the view mode and the scroll position
  // and is drawn onto the drawing page.
  virtual void ZeichneObjekte() = 0;
  virtual int Objektanzahl() const = 0;
  // Sorts the entries erster..letzter of the object list by depth.
  virtual void SortObjekte(int erster, int letzter) = 0;

  uint16_t W = 0;          // sea-map size in pixels
  uint16_t H = 0;
  std::vector<uint32_t> Zeilenindex;  // where line i + 1 begins in `Seekarte`
  std::vector<uint8_t> Seekarte;      // the coded lines
  std::vector<uint8_t> Textur;        // 640 x 480
  char Nahbild[32] = {};   // the close-view picture
  char Uebersichtsbild[36] = {};
  int Ansicht = 0;         // 0, 1, 2 close views; 3 the whole map; 4 the fleet overview
  int Nahansicht = 0;      // 1 while the picture buffer holds the close-view texture
  int NeuZeichnen = 0;     // 1 asks for the sea-map window to be decoded anew
  int ScrollX = 0;         // map units
  int ScrollY = 0;
  int FensterX = 0;        // sea-map pixels
  int FensterY = 0;
};

// Half-width and half-height in map units of the close view of a mode.
int HalbeBreite(int ansicht);
int HalbeHoehe(int ansicht);

// Checks a sea map (its bytes after the 4-byte header) against its line
// index for a map of w x h pixels: every line but the first starts inside
// the data, in order.
bool PruefeSeekarte(int w, int h, const std::vector<uint8_t>& daten, const std::vector<uint32_t>& index);
// Decodes the 480 lines ersteZeile.. of the sea map into rows of 640 bytes
// at ziel, from column x, over the texture where a run is transparent. The
// map must have passed `PruefeSeekarte`.
void DekodiereKartenfenster(const uint8_t* textur, const std::vector<uint8_t>& daten,
                            const std::vector<uint32_t>& index, int x, int ersteZeile, int breite, uint8_t* ziel);
// Reads a sea map and its line index into the view; false when a file is
// missing, short or not a map of the battle area.
bool LiesSeekarte(Kartenansicht& m, const char* seekarte, const char* zeilenindex);

// Loads a map set (the file names without the map path) and shows it with
// every object at the scroll position.
void LadeKarte(Kartenansicht& m, const char* nahbild, const char* uebersicht, const char* maske,
               const char* seekarte, const char* zeilenindex, int scrollX, int scrollY);
void DrawHintergrund(Kartenansicht& m);
void SetzeScrollPosition(Kartenansicht& m, int x, int y);
// Directions 1 up, 2 down, 3 left, 4 right, 5 up-left, 6 up-right,
// 7 down-left, 8 down-right; not 0 when the view moved.
uint8_t ScrollKarte(Kartenansicht& m, int richtung, int schritt);
// The battle screen changed to a picture; the map set is freed until the
// next `LadeKarte`.
void ZeigeSchlachtbild(Kartenansicht& m, const char* bild, int unbenutzt, int zeichnen);
void LadeSchlachtbild(Kartenansicht& m, const char* bild, int unbenutzt, int zeichnen);
void SortiereAlleObjekte(Kartenansicht& m);
