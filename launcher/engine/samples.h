// The launcher's sample layer: sample files ("SAMP" "V0.9") played on up to
// four left/right voice pairs of one output device, with a list of the
// loaded samples. The device sits behind SampleGeraet, a table of the audio
// device operations; the launcher's build fills it with its stubs, so the
// output never opens and the layer stays stopped.
#pragma once

#include <cstdint>

// The audio device interface the layer and the mixer levels call.
struct SampleGeraetDaten {
  int32_t (*OeffneAusgabe)(int geraet, int stimmen, int rate, int format, int eins);
  int (*Kartenformat)(uint32_t cardtype);  // 0: the card has no 16-bit format
  int32_t (*SampleAusPuffer)(void* puffer, uint32_t laenge, int art, int null);
  void (*MeldePuffer)(void* puffer, uint32_t laenge);
  void (*SetzeSampleWert)(int32_t sample, int wert);
  int32_t (*HoleStimme)(int32_t ausgabe, int nummer);
  void (*SetzeTonhoehe)(int32_t stimme, int tonhoehe);
  void (*SetzeStimmennummer)(int32_t stimme, int nummer);
  void (*StarteSample)(int32_t stimme, int32_t sample);
  void (*SetzeDaempfung)(int32_t stimme, int daempfung);
  void (*StoppeStimme)(int32_t stimme);
  void (*GibSampleFrei)(int32_t sample);
  void (*SchliesseAusgabe)(int32_t ausgabe);
  uint32_t (*Mixerfaehigkeiten)(uint32_t cardtype);
  int32_t (*OeffneMixer)(int slot, int null);
  void (*SetzePegel)(int32_t mixer, uint32_t kanal, int links, int rechts);
  void (*WendePegelAn)(int32_t mixer);
  void (*SchliesseMixer)(int32_t mixer);
};
// The launcher's build: every operation is a stub (results 0).
extern const SampleGeraetDaten kStubGeraet;
extern SampleGeraetDaten SampleGeraet;

constexpr uint32_t kSampleKennung = 0x504D4153;  // "SAMP" in file order
constexpr int kTonhoeheBleibt = -60876;          // FFFF1234h: keep the pitch

struct SampleRecord {
  uint32_t kennung;
  int32_t sample[2];  // left, right handles of the device
  int32_t stimme[2];  // 0: not on a voice
  int lautstaerke[2];
  int shift[2];
  uint32_t laenge;
  int rate;
  int16_t tonhoehe;
  uint8_t spielt;
  uint8_t* puffer[2];  // the right one is null for a one-channel file
};

struct SampleGeraetZustand {
  int geraet;
  int32_t ausgabe;  // 0: none
  int rate;
  int shift;
  int stimmen;
  int format16;
};
extern SampleGeraetZustand SampleZustand;
extern char SampleVerzeichnis[82];
extern bool SamplesGestartet;

constexpr int kSampleListeMax = 100;
extern SampleRecord** SampleListe;
extern int SampleAnzahl;

// 0 started (also when already started or for device 255), 1 channels
// outside 1-8, 2 no memory for the list, 3 no output handle.
int InitSamples(int geraet, int kanaele, int rate, int formatwunsch);
void ExitSamples();
// Null when the layer is stopped, memory is short, the file is missing or
// its magic or version is wrong. The data length is cut to what the file
// holds.
SampleRecord* LoadSample(const char* name);
// Null and untagged records are ignored by these. FreeSample also takes the
// record off the sample list.
void FreeSample(SampleRecord* sample);
void PlaySampleRecord(SampleRecord* sample, int paar);
void StopSample(SampleRecord* sample);
// A volume of -1 keeps that side; kTonhoeheBleibt keeps the pitch.
void SetSampleVolume(SampleRecord* sample, int tonhoehe, int links, int rechts);
int GetSampleParams(const SampleRecord* sample, int* tonhoehe, int* links, int* rechts);
void SampleListeAdd(SampleRecord* sample);
void SampleListeRemove(SampleRecord* sample);
