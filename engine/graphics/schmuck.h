// Ornament scripts and text fields. An ornament script is a small text file
// that belongs to a background picture: brush animations along paths
// (objects, optionally started by a click area and playing a sound), palette
// animations and colour cycles. One script is loaded at a time, stepped from
// the mouse poll and freed when the scene changes. The same poll redraws the
// text fields: up to 100 strings that screens place once and that are drawn
// again on every poll, over the animations, until they are removed.
//
// A text field keeps the caller's string pointer, not a copy: the pointer is
// the field's identity and its contents are read at every redraw, so the
// string must live until the field is removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Brushsatz;
struct Font;

// One frame of an object's path.
struct SchmuBild {
  int16_t brush = -1;  // -1: nothing drawn
  int16_t x = 0, y = 0;
};

enum Schmumodus : uint8_t { SchmuBrush = 0, SchmuBrblk = 1, SchmuBlock = 2 };

struct Schmuobjekt {
  int32_t startVerzoegerung = 0;  // ms until an untriggered object first plays
  uint8_t gezeichnet = 0;
  int32_t letztesBild = -1;
  int32_t naechstesBild = 0;
  int64_t zeitstempel = 0;        // wide: a script's frame time may be any int
  int32_t bildZeit = 0;           // ms between frames
  int32_t pfadLaenge = 0;         // frames of one run
  std::vector<SchmuBild> bilder;  // as many as the script's frame count
  Brushsatz* satz = nullptr;      // shared by objects naming the same file
  uint8_t modus = SchmuBrush;
  int32_t schleifen = 0;          // -1 endless, n: n + 1 runs
  int32_t schleifenRest = 0;
  int32_t pauseMin = 0, pauseMax = 0, pause = 0;
  uint8_t zustand = 4;            // 1 waiting, 2 playing, 3 pausing, 4 finished
  int16_t ausloeser[4] = {-1, -1, -1, -1};  // left, top, right, bottom; left -1: none
  int16_t ausloeserTasten = 0;
  int32_t sound = 0;
  int16_t rueckspung = -1;        // path entry a further run starts at; -1 = 0
  int16_t soundBild = 0;          // path entry whose drawing starts the sound
};

// A palette animation: frames of colours written to their DAC entries.
struct Palettenanimation {
  int bilder = 0, farben = 0;
  int32_t verzoegerung = 100;
  int32_t letzteAenderung = 0;
  int aktuell = 0;
  struct Zelle {
    uint8_t r = 0, g = 0, b = 0, index = 0;
  };
  std::vector<Zelle> zellen;  // bilder x farben
};

// A colour cycle: K key colours with D ramp steps between two of them.
struct Farbzyklus {
  int erster = 0, k = 0, d = 0;
  uint8_t schluessel[16][3] = {};
  std::vector<uint8_t> verlauf;  // K x D colours of 6-bit red, green, blue
  uint8_t fenster[16][3] = {};
  int64_t position = 0;
};

struct Textfeld {
  int32_t breite = 0, x = 0, y = 0;
  const char* text = nullptr;  // the caller's string; null = removed
  Font* font = nullptr;
  int16_t farbe = 0, umrandung = -1;
  uint8_t aktiv = 0;
};

constexpr int kTextfelderMax = 100;
constexpr int kPalettenanimationenMax = 17;
constexpr int kFarbzyklenMax = 16;

struct SchmuZustand {
  std::vector<Schmuobjekt> objekte;
  std::vector<Palettenanimation> animationen;
  std::vector<Farbzyklus> zyklen;
  std::vector<std::pair<std::string, Brushsatz*>> brushdateien;
  bool geladen = false, gestoppt = false, pausiert = false, ausloeserHalt = false;
  Textfeld textfelder[kTextfelderMax];
  int textfeldAnzahl = 0;
};
extern SchmuZustand Schmu;

// 0 (also when the file ends early), -1 when the file cannot be opened or
// holds a colour cycle the engine cannot (nothing loaded then).
int LadeSchmu(const char* name);
void SchmuFrei();
void SchmuStart();
void SchmuStop();
void SchmuAnhalten();
void SchmuPause();
void SchmuAbfrage();
void SchmuSchritt(int neustart);
void ZeichneSchmu();
void SchmuTreffer(int* objekt, int* bild);
void SchalteFarbzyklenWeiter();
// Colour cycles one line at a time, for scripts read elsewhere: the header
// ("PAL" line) opens a cycle (a non-zero flag first drops the cycles read so
// far), the next line's colours complete it; the ramps are built for all.
// The colours give -1 and leave the cycle out when it is a 17th, has no or
// more than 16 key colours, no or more than 4096 steps, or a window outside
// the palette.
void LiesFarbzyklusKopf(const char* zeile, int neu);
int LiesFarbzyklusFarben(const char* zeile);
void BereiteFarbzyklenVor();
void LoescheFarbzyklen();

const char* SetzeTextfeld(int y, int x, int breite, const char* text, int entfernen, int umrandung);
void ZeichneTextfelder();
void LoescheTextfelder();
void SetzeTextfeldDirekt(int index, int, int, int breite, int, int x, int y, const char* text,
                         Font* font, int farbe, int umrandung);
void HoleTextfeldZustaende(uint8_t* puffer, int laenge);
