// The animation and video player's interface: one call plays a list of
// animation or video files full screen, driven by the global list record
// that the caller fills first, and the hook slots through which the player
// reaches files, memory, the clock and the abort check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/platform/dateizugriff.h"

// Settings of the player; every field a caller does not set is zero.
struct AnimZustand {
  int32_t TonAn = 0;
  int32_t Modusauswahl = 0;
  int32_t PaletteIgnorieren = 0;
  int32_t MsProBild = 0;
  int32_t HundertstelProBild = 0;
  int32_t Zoom = 0;
  int32_t BytesProPixelVorgabe = 0;
  int32_t ZeilenBytesVorgabe = 0;
  char Pixelformat[9] = {};
  char* Untertitel = nullptr;
  int32_t Fortschrittsbalken = 0;
  uint8_t DebugStufe = 0;
  char* FontPfad = nullptr;
  uint8_t TonTakt = 0;
  int32_t Beschleuniger = 0;
  uint8_t NieAuslassen = 0;
  uint8_t ModusBehalten = 0;
  void* Arbeitspuffer = nullptr;
  int32_t EinblendMs = 0;
  int32_t AusblendMs = 0;
  int32_t LfbAdresse = 0;
  char Verzeichnis[80] = {};
};

// The list proper, followed by the settings in the same record.
struct AnimListe {
  const char** Namen = nullptr;
  int32_t* Startbilder = nullptr;
  int32_t* Endbilder = nullptr;
  int32_t* Wiederholen = nullptr;
  int32_t Arbeitsgroesse = 0;
  int32_t AktuellesBild = 0;
  int32_t Fehlercode = 0;
  char* Fehlertext = nullptr;
  int32_t Fehlertextlaenge = 0;
  AnimZustand Zustand;
};
extern AnimListe Animliste;

// The hook slots; the callers point the file and memory slots at the
// engine's file callbacks and the clock at HoleZeit.
struct AnimRueckrufe {
  Datei* (*oeffnen)(const char* pfad, const char* modus) = nullptr;
  int (*schliessen)(Datei* datei) = nullptr;
  size_t (*lesen)(void* puffer, size_t groesse, size_t anzahl, Datei* datei) = nullptr;
  int (*position)(Datei* datei, long weite, int herkunft) = nullptr;
  size_t (*schreiben)(const void* puffer, size_t groesse, size_t anzahl, Datei* datei) = nullptr;
  void* (*holen)(unsigned groesse) = nullptr;
  int (*frei)(void* block) = nullptr;
  uint32_t (*uhr)() = nullptr;
  int (*leerlauf)() = nullptr;  // nonzero aborts
  int (*videoModusAn)() = nullptr;
  int (*videoModusAus)() = nullptr;
  void (*frei1)() = nullptr;
  void (*frei2)() = nullptr;
  void (*bank)(int bank) = nullptr;
  int (*glyphe)(int zeichen, int x, int obenY, int mittig) = nullptr;
};
extern AnimRueckrufe Animrueckrufe;

// The work memory the callers give the player: 1920 x 480 bytes.
inline constexpr int32_t AnimArbeitsgroesse = 921600;

// A fresh list record for the named files (the list ends with a null) with
// the caller's error text buffer, the work size above and no forced pixel
// size or line length.
void NeueAnimliste(const char** namen, char* fehlertext, int32_t fehlertextlaenge);

// Points the file and memory slots at the engine's file callbacks, and the
// clock and the idle check at the caller's.
void SetzeAnimZugriff(uint32_t (*uhr)(), int (*leerlauf)());
// The colour mode for tarq.ini's VIDEOMODUS: in 256 colours (1) the player
// keeps the engine's mode and takes the file's palettes, in the hi-colour
// modes (2-4) it skips them and, with RGB_TAUSCH, names the swapped pixel
// format; any other value plays as mode 2 without that format.
void SetzeFarbmodus(AnimZustand& z, int32_t videomodus, bool rgbTausch);

// Failure codes of SpieleAnim.
enum AnimFehler { AnimAbbruch = 1, AnimFopen = 2, AnimFread = 4, AnimMalloc = 8 };

// 0 when every entry was played, else the failure code.
int SpieleAnim(AnimListe* liste);
// The player's video mode: 0, -1 (VESA start failed) or -2 (mode not set);
// and back to the engine's mode: the result of the last step (the mode set,
// else the frame buffer's release, 0 when none was mapped).
int StarteVideoModus();
int BeendeVideoModus();
