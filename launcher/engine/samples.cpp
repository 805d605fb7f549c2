/*
 * Loads sound files into memory and plays each on a left/right pair of voices, with the device
 * reached through the table SampleGeraet. InitSamples must open an output before LoadSample gives
 * out records; with the stub table the opening yields 0, so InitSamples ends with 3 and LoadSample
 * returns null. A record carries its buffers, device handles and voices from LoadSample through
 * play, volume and stop to FreeSample, and its tag decides whether these calls accept it. Loading
 * does not list a record: ExitSamples frees only those SampleListeAdd entered.
 */
#include "launcher/engine/samples.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "basis/bytefolge.h"
#include "engine/platform/archivdatei.h"
#include "host/host.h"
#include "launcher/engine/cfgzeile.h"
#include "launcher/engine/soundkarten.h"
#include "launcher/engine/soundstub.h"
#include "launcher/engine/speicher.h"

// The entries are matched to SampleGeraetDaten by position alone, so both must keep the same
// order; two swapped entries with the same signature would still compile.
const SampleGeraetDaten kStubGeraet = {
    [](int g, int s, int r, int f, int e) -> int32_t { return SoundStubZero(g, s, r, f, e); },
    [](uint32_t karte) { return SoundStubZero(karte); },
    [](void* p, uint32_t l, int a, int n) -> int32_t { return SoundStubZero(p, l, a, n); },
    [](void* p, uint32_t l) { SoundStubVoid(p, l); },
    [](int32_t s, int w) { SoundStubVoid(s, w); },
    [](int32_t a, int n) -> int32_t { return SoundStubZero(a, n); },
    [](int32_t s, int t) { SoundStubVoid(s, t); },
    [](int32_t s, int n) { SoundStubVoid(s, n); },
    [](int32_t s, int32_t sample) { SoundStubVoid(s, sample); },
    [](int32_t s, int d) { SoundStubVoid(s, d); },
    [](int32_t s) { SoundStubVoid(s); },
    [](int32_t s) { SoundStubVoid(s); },
    [](int32_t a) { SoundStubVoid(a); },
    [](uint32_t karte) { return static_cast<uint32_t>(SoundStubZero(karte)); },
    [](int slot, int n) -> int32_t { return SoundStubZero(slot, n); },
    [](int32_t m, uint32_t k, int l, int r) { SoundStubVoid(m, k, l, r); },
    [](int32_t m) { SoundStubVoid(m); },
    [](int32_t m) { SoundStubVoid(m); },
};
// A changeable copy, so another device table can be put in without touching the calls below.
SampleGeraetDaten SampleGeraet = kStubGeraet;

SampleGeraetZustand SampleZustand;
char SampleVerzeichnis[82];
bool SamplesGestartet = false;
// Not null from a successful InitSamples until ExitSamples; the first SampleAnzahl entries are in
// use.
SampleRecord** SampleListe = nullptr;
int SampleAnzahl = 0;

namespace {

constexpr int kKopf = 64;
constexpr uint32_t kVersion = 0x392E3056;  // "V0.9"

// The base-2 logarithm of n + 1, rounded down: 255 -> 8, 8 -> 3, 0 -> 0.
int Shift(int n) {
  int s = 0;
  for (unsigned v = static_cast<unsigned>(n) + 1; v > 1; v >>= 1) ++s;
  return s;
}

bool Gueltig(const SampleRecord* sample) { return sample && sample->kennung == kSampleKennung; }

// The first line of Sound.cfg, with its backslash, when no directory is set.
void LiesSampleVerzeichnis() {
  // A directory already set wins over the file.
  if (SampleVerzeichnis[0]) return;
  FILE* datei = host::dos_fopen("Sound.cfg", "rt");
  if (!datei) return;
  char zeile[81];
  if (LiesCfgZeileAlt(zeile, sizeof zeile, datei)) {
    std::snprintf(SampleVerzeichnis, sizeof SampleVerzeichnis, "%s", zeile);
    size_t n = std::strlen(SampleVerzeichnis);
    // The line buffer holds at most 80 characters, so the backslash lands at index 80 at the
    // latest and the last byte of the zero-initialised array still ends the string.
    if (SampleVerzeichnis[n - 1] != '\\') SampleVerzeichnis[n] = '\\';
  }
  std::fclose(datei);
}

// Rounds the channel count up to a power of two: 5 goes 1, 2, 4, 8 and gives 8.
int Stimmen(int kanaele) {
  int stimmen = 1;
  while (stimmen < kanaele) stimmen <<= 1;
  return stimmen;
}

// Counts from the current position, so after the header is read it gives the data bytes alone.
long RestDerDatei(FILE* datei) { return StromLaenge(datei) - std::ftell(datei); }

// Cleared so that whatever a short file or a half-filled channel leaves unwritten is 0; null when
// memory is short.
uint8_t* Puffer(uint32_t laenge) {
  auto* p = static_cast<uint8_t*>(SpeicherHolenStillAlt(laenge));
  if (p) std::memset(p, 0, laenge);
  return p;
}

// One channel: both handles share one buffer. Two channels: the bytes go
// alternately left and right; an odd last byte is dropped.
bool LiesDaten(SampleRecord& s, FILE* datei, bool zweiKanaele) {
  s.puffer[0] = Puffer(s.laenge);
  if (zweiKanaele && s.puffer[0]) s.puffer[1] = Puffer(s.laenge);
  // A left buffer already obtained stays in the record, and the caller's FreeSample gives it back.
  if (!s.puffer[0] || (zweiKanaele && !s.puffer[1])) return false;
  if (!zweiKanaele) {
    s.sample[0] = SampleGeraet.SampleAusPuffer(s.puffer[0], s.laenge, 2, 0);
    s.sample[1] = SampleGeraet.SampleAusPuffer(s.puffer[0], s.laenge, 2, 0);
    SampleGeraet.MeldePuffer(s.puffer[0], s.laenge);
    SampleGeraet.MeldePuffer(s.puffer[0], s.laenge);
    // A short read still counts as success.
    return std::fread(s.puffer[0], 1, s.laenge, datei), true;
  }
  for (int seite = 0; seite < 2; ++seite) s.sample[seite] = SampleGeraet.SampleAusPuffer(s.puffer[seite], s.laenge, 2, 0);
  for (int seite = 0; seite < 2; ++seite) SampleGeraet.MeldePuffer(s.puffer[seite], s.laenge);
  // The length covers both channels, yet each buffer has the full length: with 1000 bytes, 500 go
  // to each side and the second half of each buffer stays 0.
  for (uint32_t i = 0; i < s.laenge / 2; ++i) {
    int links = std::fgetc(datei), rechts = std::fgetc(datei);
    if (links == EOF || rechts == EOF) break;
    s.puffer[0][i] = static_cast<uint8_t>(links);
    s.puffer[1][i] = static_cast<uint8_t>(rechts);
  }
  return true;
}

void SendeDaempfung(const SampleRecord& s, int seite) {
  // Halving the volume adds one step, and so does doubling the voices. With eight voices
  // SampleZustand.shift is 3, so volume 255 (shift 8) gives 3 and volume 127 (shift 7) gives 4.
  int daempfung = 8 - s.shift[seite] + SampleZustand.shift;
  if (seite == 0 && daempfung > 7) daempfung = 7;
  SampleGeraet.SetzeTonhoehe(s.stimme[seite], s.tonhoehe);
  SampleGeraet.SetzeDaempfung(s.stimme[seite], daempfung);
  std::printf(seite == 0 ? "ShiftLi:%d\n" : "ShiftRe:%d\n", daempfung);
}

// Takes every listing of the record off the list, so that none outlives it.
void Austragen(const SampleRecord* sample) {
  if (!SampleListe) return;
  int behalten = 0;
  for (int i = 0; i < SampleAnzahl; ++i) {
    // Kept entries move down over the removed ones in one pass, so neighbouring duplicates go too.
    if (SampleListe[i] != sample) SampleListe[behalten++] = SampleListe[i];
  }
  SampleAnzahl = behalten;
}

}  // namespace

int InitSamples(int geraet, int kanaele, int rate, int formatwunsch) {
  if (SamplesGestartet || geraet == 255) return 0;
  if (kanaele < 1 || kanaele > 8) return 1;
  LiesSampleVerzeichnis();
  int stimmen = Stimmen(kanaele);
  SampleListe = static_cast<SampleRecord**>(SpeicherHolenStillAlt(kSampleListeMax * sizeof(SampleRecord*)));
  if (!SampleListe) {
    // ExitSamples also clears up a half-done start, as it tests the list and the output rather
    // than SamplesGestartet.
    ExitSamples();
    return 2;
  }
  SampleAnzahl = 0;
  int format = formatwunsch ? 8 : 7;
  if (formatwunsch) {
    // A device outside the card table counts as card type 0.
    uint32_t karte = geraet >= 0 && geraet < kKartenslots ? SoundCardTable[geraet].cardtype : 0;
    if (SampleGeraet.Kartenformat(karte) == 0) format = 7;
  }
  // The shift is taken from the rounded voice count: 8 voices give 3.
  SampleZustand = {geraet, 0, rate, Shift(stimmen), stimmen, format == 8};
  SampleZustand.ausgabe = SampleGeraet.OeffneAusgabe(geraet, stimmen, rate, format, 1);
  if (SampleZustand.ausgabe == 0) {
    ExitSamples();
    return 3;
  }
  SamplesGestartet = true;
  return 0;
}

// A record listed twice (the list's removal can leave one) is freed once.
void ExitSamples() {
  if (SampleListe) {
    while (SampleAnzahl > 0) {
      SampleRecord* s = SampleListe[SampleAnzahl - 1];
      // Delisting comes first, while the pointer is still good, and it shortens the list even when
      // FreeSample ignores the entry; otherwise the loop would not end.
      Austragen(s);
      FreeSample(s);
    }
    SpeicherFreiStillAlt(SampleListe);
    SampleListe = nullptr;
  }
  // The output closes after the samples, whose voices FreeSample still has to stop.
  if (SampleZustand.ausgabe) SampleGeraet.SchliesseAusgabe(SampleZustand.ausgabe);
  SampleZustand = {};
  SamplesGestartet = false;
}

SampleRecord* LoadSample(const char* name) {
  if (!SamplesGestartet) return nullptr;
  auto* s = static_cast<SampleRecord*>(SpeicherHolenStillAlt(sizeof(SampleRecord)));
  if (!s) return nullptr;
  *s = SampleRecord{};
  // The tag is set before anything can fail, since FreeSample ignores an untagged record and the
  // block would be lost. The zeroed fields tell it that no handle exists yet.
  s->kennung = kSampleKennung;
  FILE* datei = host::dos_fopen((std::string(SampleVerzeichnis) + name).c_str(), "rb");
  uint8_t kopf[kKopf];
  // Tested left to right, so the header is looked at only once all 64 bytes are in.
  if (!datei || std::fread(kopf, 1, kKopf, datei) != kKopf || LiesLe32(kopf) != kSampleKennung ||
      LiesLe32(kopf + 4) != kVersion) {
    if (datei) std::fclose(datei);
    FreeSample(s);
    return nullptr;
  }
  uint32_t laenge = LiesLe32(kopf + 8);
  long rest = RestDerDatei(datei);
  // Departs: the length is cut to what the file holds, as a header's length past it would have gigabytes allocated and cleared for nothing.
  s->laenge = static_cast<long>(laenge) > rest ? static_cast<uint32_t>(rest) : laenge;
  bool gelesen = LiesDaten(*s, datei, LiesLe32(kopf + 24) != 0);
  std::fclose(datei);
  if (!gelesen) {
    FreeSample(s);
    return nullptr;
  }
  for (int seite = 0; seite < 2; ++seite) {
    SampleGeraet.SetzeSampleWert(s->sample[seite], 100);
    s->lautstaerke[seite] = 255;
    s->shift[seite] = 8;
  }
  s->rate = SampleZustand.rate;
  return s;
}

void FreeSample(SampleRecord* sample) {
  if (!Gueltig(sample)) return;
  // Departs: the record leaves the sample list, as ExitSamples would free it a second time.
  Austragen(sample);
  // Voices stop before the handles and buffers they play from are given up.
  StopSample(sample);
  for (int seite = 0; seite < 2; ++seite) {
    if (sample->sample[seite]) SampleGeraet.GibSampleFrei(sample->sample[seite]);
    // A one-channel record has its shared buffer in the left place only, so it is not given back
    // twice.
    SpeicherFreiStillAlt(sample->puffer[seite]);
  }
  sample->kennung = 0;
  SpeicherFreiStillAlt(sample);
}

void PlaySampleRecord(SampleRecord* sample, int paar) {
  if (!Gueltig(sample) || paar == -1 || (paar >= 4 && paar < 128)) return;
  // What is left outside 0 to 3 plays on the first pair, for example -5 or 200.
  if (paar < 0 || paar >= 128) paar = 0;
  for (int seite = 0; seite < 2; ++seite) {
    // Even numbers are left, odd ones right: pair 3 takes voices 6 and 7.
    int nummer = 2 * paar + seite;
    int32_t stimme = SampleGeraet.HoleStimme(SampleZustand.ausgabe, nummer);
    sample->stimme[seite] = stimme;
    SampleGeraet.SetzeTonhoehe(stimme, sample->tonhoehe);
    SampleGeraet.SetzeStimmennummer(stimme, nummer);
    SampleGeraet.StarteSample(stimme, sample->sample[seite]);
  }
  sample->spielt = 1;
}

void StopSample(SampleRecord* sample) {
  if (!Gueltig(sample)) return;
  for (int32_t& stimme : sample->stimme) {
    if (stimme) SampleGeraet.StoppeStimme(stimme);
    // With the handle at 0, a second stop sends nothing to the device.
    stimme = 0;
  }
  sample->spielt = 0;
}

void SetSampleVolume(SampleRecord* sample, int tonhoehe, int links, int rechts) {
  if (!Gueltig(sample)) return;
  // The keep value lies below the 16-bit range, so it cannot be mistaken for a pitch that fits the
  // field.
  if (tonhoehe != kTonhoeheBleibt) sample->tonhoehe = static_cast<int16_t>(tonhoehe);
  const int wert[2] = {links, rechts};
  for (int seite = 0; seite < 2; ++seite) {
    if (wert[seite] == -1) continue;
    sample->lautstaerke[seite] = wert[seite];
    sample->shift[seite] = Shift(wert[seite]);
    // A stopped record has no voices, so its values are only stored.
    if (sample->spielt) SendeDaempfung(*sample, seite);
  }
}

int GetSampleParams(const SampleRecord* sample, int* tonhoehe, int* links, int* rechts) {
  // The result is 0 here as well; the caller's variables keep their old values.
  if (!Gueltig(sample)) return 0;
  *tonhoehe = sample->tonhoehe;
  *links = sample->lautstaerke[0];
  *rechts = sample->lautstaerke[1];
  return 0;
}

void SampleListeAdd(SampleRecord* sample) {
  // With no list or 100 entries the record is left out without notice and stays the caller's to
  // free. Duplicates are not checked.
  if (SampleListe && SampleAnzahl < kSampleListeMax) SampleListe[SampleAnzahl++] = sample;
}

// The entry moved into a freed place is not looked at again in that pass.
void SampleListeRemove(SampleRecord* sample) {
  if (!SampleListe) return;
  for (int i = 0; i < SampleAnzahl; ++i) {
    if (SampleListe[i] != sample) continue;
    // With A, A, B the first A goes, the second moves to index 0 while the loop goes on to index
    // 1, and A, B remains. The record itself is not freed.
    std::memmove(&SampleListe[i], &SampleListe[i + 1], (SampleAnzahl - i - 1) * sizeof(SampleRecord*));
    --SampleAnzahl;
  }
}
