// Sound and music front-end over the audio library: starts and stops the
// library, keeps 64 slots of loaded sound effects (played on the library's
// voices) and 8 slots of loaded MIDI songs, plays one current song or a list
// of up to 10 songs in turn, runs up to 8 timed volume and pan ramps from
// the mouse poll, and hands the library the engine's memory manager.
//
// The game names an effect by its handle, slot index + 0x8000; handle 0 is
// "no effect" and every operation ignores it.
#pragma once

#include <cstdint>

#include "audio/core/soundmemory.h"
#include "engine/platform/nahtstelle.h"

constexpr int kSoundslots = 64;
constexpr int kMusikkanaele = 8;
constexpr int kLautRampen = 8;
constexpr int kMusikListeMax = 10;
constexpr int32_t kSoundHandleBasis = 0x8000;

// Start and stop. InitSound: 0; -2 no configuration file (menus not run or
// ended without writing); -3 the library did not start or read no patches.
int InitSound(const char* pfad, const char* liste1, const char* liste2);
int ExitSound(const char* pfad);
int InitSoundEffekte(int, int, int, int);
int SoundDaten(int32_t* format, int32_t* bits, int32_t* rate, int32_t* kanaele);
int InitMusik();
int ExitMusik();
int MusikGeraet();  // 0 none, 1 FM synthesizer, 2 another MIDI device
int MusikIstFM();
int SoundGeraetDa();

// Effects by handle (loading, playing, asking and freeing one are declared
// in nahtstelle.h).
int StoppeSound(int32_t handle);
void SetzeSoundParameter(int32_t handle, int schleife, int pan, int lautstaerke);
int SoundInfo(int32_t handle, int* schleife, int* pan, int* lautstaerke);
void SoundAus();
void SoundAn();
int StarteSoundRampe(int32_t handle, int panVon, int panNach, int lautVon, int lautNach,
                     int panDauer, int lautDauer);
int PruefeSoundRampe(int32_t handle);

// Effect and song slots by index (-1 for an index outside the table, 0 for
// the tests of playing).
int LadeSoundslot(const char* pfad);
int SpieleSoundslot(int index, int schleife, int pan, int lautstaerke);
int SetzeSoundslotParameter(int index, int schleife, int pan, int lautstaerke);
int SoundslotInfo(int index, int* schleife, int* pan, int* lautstaerke);
int SoundslotSpielt(int index);
int StoppeSoundslot(int index);
int GibSoundslotFrei(int index);
int LadeLied(const char* pfad);
int SpieleLied(int index, int32_t start);
int LiedSpielt(int index);
int SetzeLiedLautstaerke(int index, int lautstaerke);
int StoppeLied(int index);
int GibLiedFrei(int index);

// Music.
int SpieleMusik(const char* name);
// names: up to 10, ended by a null pointer; wiederholungen -1 endless.
int SpieleMusikListe(const char* const* namen, int wiederholungen);
int StoppeMusik();
int MusikListenIndex();
int SetzeMusikLautstaerke(int lautstaerke);
void MusikListeTakt();

// Ramps: key -1 free, -2 the handle is a library voice, else a slot index.
// Starting one gives 0, -1 when all are busy.
int StarteLautRampe(int schluessel, int32_t stimme, int lautVon, int lautNach, int panVon,
                    int panNach, int lautDauer, int panDauer);
void BearbeiteLautRampen();
int PruefeLautRampe(int schluessel);
void StoppeLautRampe(int schluessel);

// Memory for the library (SoundAlloc, SoundRealloc, SoundFree in
// audio/core/soundmemory.h come from the engine's table).
void* SoundLeerRueckruf(void* adresse, uint32_t groesse);
// Locks (1) or unlocks (0) the library's regions of the bits (1 code, 2
// interrupt-time data, 4 main data) in that order, each with 1000 bytes
// beyond it: 0, or -1 (-2) at the first that failed; the bits done go to
// *erledigt when given.
int SperreSoundSpeicher(int sperren, int bereiche, int* erledigt);
int SoundLeerSchritt();
int SoundLeerAufruf();

// A RIFF WAVE file read through the file callbacks and converted to the
// library's output format: 1, or 0 when missing, malformed or out of memory.
int LadeWavSample(const char* name, uint8_t** daten, int32_t* laenge, int32_t* rate,
                  int32_t* kanaele, int32_t* bits);
