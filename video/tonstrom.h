// The streamed sound of an animation file: the SAMP chunks' samples go into
// a sound ring, and from there, converted to the audio library's output
// form, into a looping voice of 12 blocks, each filled in its place as its
// sound comes, behind the voice's mixing; the voice fades in at the first
// frame, and the sound fades out near the end.
#pragma once

#include <cstdint>

#include "video/animdatei.h"

struct Tonstrom {
  uint32_t gesamtLaenge = 0;
  uint16_t rate = 0;
  uint16_t formatTag = 1;
  uint16_t blockAlign = 1;
  uint8_t kanaele = 0;
  uint8_t bits = 0;
  uint8_t pan = 64;
  int32_t offen = 0;
};
extern Tonstrom AnimTon;

constexpr int kTonBloecke = 12;
constexpr int32_t kTonringGroesse = 196608;

int OeffneTonstrom();
void StarteTonstrom();
// The last voice status, or -1 when the voice has ended.
int PumpeTonstrom();
// The fade-out as it falls due: the voice's volume from full to silence
// over the settings' time, where the sound does not carry it; where it
// does, the volume held full.
void BlendeTonstromAus();
// The fade-out, laid into the sound by its place in the track: from full
// at `von` to silence at `bis` (hundredths of a millisecond of the track),
// what is placed already included.
void LegeAusblendungFest(int64_t von, int64_t bis);
void SchliesseTonstrom();
// Stops the stream's voice and every other, and empties the sound ring; the
// stream stays open.
void StoppeTonstrom();
// The sound played so far in 1/256 frames; 0 without sound.
int64_t TonstromUhr(int32_t samplesProBild);
// Where that clock reaches `bilder` frames, in hundredths of a millisecond
// of the track; -1 without sound.
int64_t TonstromZeit(int64_t bilder, int32_t samplesProBild);
// A SAMP chunk whose header has been read; 0 or AnimAbbruch.
int BearbeiteSamp(uint32_t nutzLaenge);
