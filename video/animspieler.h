// The player's start, failure and clean-up (SpieleAnim itself is declared
// in video.h), and the state of one play that its units share: the work
// memory areas, the open file, the current entry and its chunk headers.
#pragma once

#include <cstdint>

#include "video/animdatei.h"
#include "video/video.h"

// Sizes of the work memory areas, carved from the top down.
constexpr int32_t kGroessteFlaeche = 640 * 480;
constexpr int32_t kPalettenBytes = 768;
constexpr int32_t kPalettenbereich = kPalettenBytes + 32768;
constexpr int32_t kBildpufferBytes = kGroessteFlaeche * 7 / 8 + (kGroessteFlaeche / 256) * 3;
constexpr int32_t kEbenenBytes = kGroessteFlaeche * 6 / 8;
constexpr int32_t kFarbebenenBytes = kGroessteFlaeche / 16;
constexpr int32_t kZeigertabelleBytes = 40000;
constexpr int32_t kArbeitsbedarf = kPalettenbereich + kBildpufferBytes + 2 * kEbenenBytes +
                                   2 * kFarbebenenBytes + 2 * kZeigertabelleBytes;

struct AnimSpielerZustand {
  AnimListe* liste = nullptr;
  Datei* datei = nullptr;

  uint8_t* arbeit = nullptr;  // the work memory
  bool eigeneArbeit = false;  // allocated by the player
  uint8_t* palette = nullptr;  // 768 palette bytes, then the colour lookup
  uint8_t* bildpuffer = nullptr;
  uint8_t* ebene[2] = {};  // luminance planes; ebene[aktuelleEbene] is current
  int aktuelleEbene = 0;
  uint8_t* cb = nullptr;
  uint8_t* cr = nullptr;
  uint8_t* bptr = nullptr;
  uint8_t* sptr = nullptr;
  uint8_t* ringspeicher = nullptr;

  // The current entry.
  int32_t startBild = 0, endBild = -1;
  bool kopfGelesen = false, ausblendung = false, fertig = false;
  int32_t sampZahl = 0;
  int32_t bildzahl = 0;  // BILD chunks of the file, from its header
  bool paletteGeaendert = false;
  uint32_t nutzLaenge = 0;  // payload bytes of the current chunk
  uint32_t gelesen = 0;     // payload bytes of the current frame in the frame buffer

  uint8_t an15[kAn15Kopf] = {};
  uint8_t bild[kBildKopf] = {};
  uint8_t samp[kSampKopf] = {};
  uint8_t palt[kTabellenKopf] = {}, bptrKopf[kTabellenKopf] = {}, sptrKopf[kTabellenKopf] = {};
  uint8_t ende[kEndeKopf] = {};
  uint32_t an15Laenge = 0;  // header length H of the AN15 chunk
};
extern AnimSpielerZustand Anim;

int InitAnimSpieler();
int SetzeAnimFehler(int code);
int GibAnimSpeicherFrei();

// The settings of the play (always those of the global list record).
inline AnimZustand& Einstellung() { return Animliste.Zustand; }
