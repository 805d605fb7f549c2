/*
 * Plays sound effects and songs through the sound library and keeps the tables of what is loaded.
 * An effect goes from handle to slot to the voices started on its data; music goes through one
 * current song, which a title list can replace when it ends. InitSound must succeed first, and
 * InitSoundEffekte and InitMusik then open the effect and music sides. Two functions hooked into
 * the mouse service do the timed work: one moves the volume and pan ramps, the other advances the
 * title list. Freeing always stops playback before the data goes, as the library reads the samples
 * while they sound.
 */
#include "engine/sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/core/soundmemory.h"
#include "audio/core/soundnotice.h"
#include "basis/bytefolge.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/dpmi.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/pfade.h"
#include "engine/platform/speicher.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

// A loaded effect with its settings, which outlast a single playback and serve the next one. Pan
// and volume run from 0 to 127, with 64 as the middle of pan.
struct Soundslot {
  uint8_t* daten = nullptr;  // null: slot free
  int32_t laenge = 0;
  int32_t stimme = -1;       // newest voice; 0xFFFF when none could start
  // Departs: every voice started on the data is kept and stopped with the effect, not the newest alone, as an older looping voice could never be stopped and would read the freed data.
  std::vector<uint16_t> stimmen;
  int32_t rate = 0;
  uint8_t format1 = 0, format2 = 0;
  uint8_t pan = 64, lautstaerke = 127, schleife = 0;
};

// A loaded song. lied is the library's handle while it is started, -1 otherwise; division is read
// from the file and passed on at play time.
struct Musikkanal {
  uint8_t* daten = nullptr;
  int32_t laenge = 0;
  int32_t lied = -1;
  int32_t division = 0, liedLaenge = 0;
};

// A timed change of volume and pan. Key -1 marks a free entry, -2 uses the voice in stimme, and a
// slot number follows whatever voice that slot has. A duration of -1 leaves volume or pan alone,
// and the Jetzt fields hold the value sent last.
struct LautRampe {
  int schluessel = -1;
  int32_t stimme = 0;
  int lautJetzt = -1, panJetzt = -1;
  int lautVon = 0, lautNach = 0, panVon = 0, panNach = 0;
  int lautDauer = -1, panDauer = -1;
  int32_t start = 0;
};

// The title list. wiederholungen of -1 repeats without end, otherwise rest counts the further
// passes down and the list is over below 0. ausListe is true only while the list itself starts a
// title, so that SpieleMusik and StoppeMusik do not take it for a request to end the list.
struct Musikliste {
  std::string namen[kMusikListeMax];
  int anzahl = 0, index = 0, wiederholungen = 0, rest = 0;
  bool aktiv = false, listenModus = false, ausListe = false;
  int32_t letzterSchritt = 0;
};

// All state of the sound front in one static object; pointers into it, such as the patch table
// handed to the library, stay valid for the whole run.
struct Soundzustand {
  Soundslot slots[kSoundslots];
  Musikkanal lieder[kMusikkanaele];
  LautRampe rampen[kLautRampen];
  Musikliste liste;
  int aktuellesLied = -1;
  bool musikGestartet = false;
  bool effekteBereit = false, effekteAn = false;
  bool waveDa = false;
  int midiArt = 0;
  uint8_t mixerGesichert[5] = {};
  bool mixerGeaendert = false;
  uint8_t patchNutzung[256] = {};
  // Departs: the locked-region bits start at 0, not all set, as an exit without a start (the game makes two) would unlock what was never locked and a later start's lock would then not hold.
  int gesperrt = 0;
} Soundfront;

constexpr int kSoundBereiche = 1 | 2 | 4;  // code, interrupt-time data, main data
constexpr uint32_t kSperrZugabe = 1000;   // locked beyond each region's end

// Tests range and occupancy together, so the public functions can take any index, including the -1
// that stands for nothing loaded.
bool SlotGueltig(int i) { return i >= 0 && i < kSoundslots && Soundfront.slots[i].daten != nullptr; }
bool LiedGueltig(int i) { return i >= 0 && i < kMusikkanaele && Soundfront.lieder[i].daten != nullptr; }
// Only subtracts the base; a handle that was never given out is caught by the range check of the
// slot functions.
int SlotVonHandle(int32_t h) { return h == 0 ? -1 : h - kSoundHandleBasis; }

void DruckeHinweis(const char* erste) {
  std::printf("%s", erste);
  std::printf("If you haven't done so already, please copy this program file\n");
  std::printf("to the Murvane player directory.  This will ensure that\n");
  std::printf("any auxillary files required by Murvane will be available.\n");
}

// The configuration file beside the program path: its directory part (up to
// the last backslash) and "qxsound.cfg".
std::string Konfiguration(const char* pfad) {
  std::string p = pfad ? pfad : "";
  // The backslash stays in the directory part, so C:\SPIEL\A.EXE gives C:\SPIEL\qxsound.cfg.
  size_t strich = p.rfind('\\');
  return (strich == std::string::npos ? p : p.substr(0, strich + 1)) + "qxsound.cfg";
}

bool DateiDa(const std::string& name) {
  Datei* d = Dateizugriff.oeffnen(name.c_str(), "rb");
  if (d) Dateizugriff.schliessen(d);
  return d != nullptr;
}

std::string EffektPfad(const char* name) {
  std::string n = name ? name : "";
  // A name with a backslash is taken as a complete path; a bare name is looked up in the
  // configured sound directory.
  return n.find('\\') != std::string::npos ? n : HolePfad(SoundPfad, "Sound.cfg") + n;
}

int Zwischen(int von, int nach, int dauer, int32_t t) {
  // A duration of 0 jumps to the target and so never reaches the division.
  if (t > dauer || dauer == 0) return nach;
  // The product is formed in 64 bits, as the difference times milliseconds could exceed 32. From
  // 127 to 0 over 1000 ms, t = 250 gives 127 - 31 = 96.
  return von + int(int64_t(nach - von) * t / dauer);
}

}  // namespace

// ---------------------------------------------------------------- start, stop

int InitSound(const char* pfad, const char* liste1, const char* liste2) {
  BehalteHoehen = 1;
  std::string konfiguration = Konfiguration(pfad);
  if (!DateiDa(konfiguration)) {
    // Without a configuration file the setup menu gets a chance to write one, unless menus are
    // switched off; a result of 0 from it ends the start.
    if (Modulzustand.keineKartenmenues || RunSoundSetup(konfiguration.c_str(), 24) == 0) return -2;
  }
  if (!StartSoundFromConfig(konfiguration.c_str(), pfad)) {
    DruckeHinweis("Could not start Murvane.\n");
    return -3;
  }
  // The table is handed over before LoadPatchList runs.
  PatchUseTable = Soundfront.patchNutzung;
  if (LoadPatchList(liste1, liste2) == 0) {
    // Departs: the started drivers are stopped, as ExitModul skips ExitSound after a failed start and they would run on in the interrupts.
    StopAudioDrivers(konfiguration.c_str());
    FreeSoundMemory();
    DruckeHinweis("Cannot read patches\n");
    return -3;
  }
  // The entries are overwritten, not freed, so no slot or song may still own data at this point;
  // ExitSound releases them.
  for (Soundslot& slot : Soundfront.slots) slot = Soundslot{};
  for (Musikkanal& lied : Soundfront.lieder) lied = Musikkanal{};
  // The levels are copied before the volume is raised, since ExitSound writes the saved one back.
  std::copy(MixerLevels, MixerLevels + 5, Soundfront.mixerGesichert);
  Soundfront.mixerGeaendert = MixerMask & 1;
  if (Soundfront.mixerGeaendert) SetMixerVolume(1, 127);
  Soundfront.waveDa = WaveDevice != 0;
  Soundfront.midiArt = MidiDevice;
  for (LautRampe& r : Soundfront.rampen) r = LautRampe{};
  // Hooked only after the ramp table is cleared, so the first call finds no old entries.
  NeuerMausHook(BearbeiteLautRampen);
  // On failure gesperrt names just the regions that were locked, so the ExitSound call below
  // unlocks exactly those.
  if (SperreSoundSpeicher(1, kSoundBereiche, &Soundfront.gesperrt) != 0) {
    ExitSound(pfad);
    return -100;
  }
  return 0;
}

int ExitSound(const char* pfad) {
  // The hook goes first, so that no ramp sets a voice while the drivers are being stopped.
  LoescheMausHook(BearbeiteLautRampen);
  ResetMidiChannels();
  StopAudioDrivers(Konfiguration(pfad).c_str());
  if (Soundfront.mixerGeaendert) SetMixerVolume(1, Soundfront.mixerGesichert[1]);
  Soundfront.mixerGeaendert = false;
  // Data is released only after the drivers have stopped, and before the library's own memory
  // goes.
  for (int i = 0; i < kMusikkanaele; ++i) GibLiedFrei(i);
  for (int i = 0; i < kSoundslots; ++i) GibSoundslotFrei(i);
  FreeSoundMemory();
  SperreSoundSpeicher(0, Soundfront.gesperrt, nullptr);
  Soundfront.gesperrt = 0;
  // Departs: effects are no longer ready and no device is present once stopped, as a later load or query would reach the stopped library.
  Soundfront.effekteBereit = Soundfront.effekteAn = false;
  Soundfront.waveDa = false;
  Soundfront.midiArt = 0;
  return 0;
}

// The four parameters are ignored. Until this has run, LadeSound returns 0 and SoundDaten reports
// failure.
int InitSoundEffekte(int, int, int, int) {
  HolePfad(SoundPfad, "Sound.cfg");
  Soundfront.effekteBereit = Soundfront.effekteAn = true;
  return 0;
}

int SoundDaten(int32_t* format, int32_t* bits, int32_t* rate, int32_t* kanaele) {
  // On failure the four outputs stay unwritten. Otherwise the values are fixed and not asked of
  // the device.
  if (!Soundfront.effekteBereit || !Soundfront.waveDa) return 1;
  *format = 0x12345678;
  *bits = 8;
  *rate = 22050;
  *kanaele = 1;
  return 0;
}

int MusikGeraet() { return Soundfront.midiArt; }
int MusikIstFM() { return Soundfront.midiArt == 1 ? 1 : 0; }
int SoundGeraetDa() { return Soundfront.waveDa ? 1 : 0; }

// ---------------------------------------------------------------- effects

int LadeSoundslot(const char* pfad) {
  // The first entry without data is taken, so numbers of freed slots are used again.
  int i = 0;
  while (i < kSoundslots && Soundfront.slots[i].daten != nullptr) ++i;
  if (i == kSoundslots) return -1;
  // Loading goes into a local slot that is moved into the table only on success; a failed load
  // leaves the entry free.
  Soundslot neu;
  uint8_t* daten = nullptr;
  if (!LoadSampleFile(pfad, &daten, &neu.laenge, &neu.rate, &neu.format1, &neu.format2) || !daten)
    return -2;
  neu.daten = daten;
  Soundfront.slots[i] = std::move(neu);
  return i;
}

int SpieleSoundslot(int i, int schleife, int pan, int lautstaerke) {
  if (!SlotGueltig(i)) return -1;
  // Runs before the new voice starts: negative arguments keep the stored settings, and an earlier
  // voice still noted in the slot gets the new pan and volume as well.
  SetzeSoundslotParameter(i, schleife, pan, lautstaerke);
  Soundslot& slot = Soundfront.slots[i];
  uint16_t stimme = StartVoice(slot.daten, slot.laenge, slot.lautstaerke, 64, slot.pan, slot.format1,
                               slot.format2, slot.schleife);
  slot.stimme = stimme;
  // Older voices keep reading the data: remember every voice still playing.
  std::erase_if(slot.stimmen, [](uint16_t v) { return GetVoiceStatus(v) == -1; });
  // A failed start is noted in stimme but kept out of the list, which holds only voices that can
  // be stopped.
  if (stimme != kNoHandle) slot.stimmen.push_back(stimme);
  return 0;
}

int SetzeSoundslotParameter(int i, int schleife, int pan, int lautstaerke) {
  if (!SlotGueltig(i)) return -1;
  Soundslot& slot = Soundfront.slots[i];
  // Negative arguments mean no change, larger ones are limited to the top of the range: pan 200 is
  // stored as 127.
  if (schleife >= 0) slot.schleife = uint8_t(std::min(schleife, 1));
  if (pan >= 0) slot.pan = uint8_t(std::min(pan, 127));
  if (lautstaerke >= 0) slot.lautstaerke = uint8_t(std::min(lautstaerke, 127));
  // Only the newest voice follows the change; older ones on the same data keep their settings.
  if (slot.stimme != -1) {
    if (pan >= 0) SetVoicePan(uint16_t(slot.stimme), slot.pan);
    if (lautstaerke >= 0) SetVoiceVolume(uint16_t(slot.stimme), slot.lautstaerke);
  }
  return 0;
}

int SoundslotInfo(int i, int* schleife, int* pan, int* lautstaerke) {
  if (!SlotGueltig(i)) return -1;
  *schleife = Soundfront.slots[i].schleife;
  *pan = Soundfront.slots[i].pan;
  *lautstaerke = Soundfront.slots[i].lautstaerke;
  return 0;
}

int SoundslotSpielt(int i) {
  // Only the newest voice is asked, so an older one may still sound when this returns 0.
  if (!SlotGueltig(i) || Soundfront.slots[i].stimme == -1) return 0;
  return GetVoiceStatus(uint16_t(Soundfront.slots[i].stimme)) != -1 ? 1 : 0;
}

int StoppeSoundslot(int i) {
  if (!SlotGueltig(i)) return -1;
  for (uint16_t v : Soundfront.slots[i].stimmen) StopVoice(v);
  Soundfront.slots[i].stimmen.clear();
  // Back to -1, so ramps on this slot skip it and SoundslotSpielt answers 0 without asking the
  // library.
  Soundfront.slots[i].stimme = -1;
  return 0;
}

int GibSoundslotFrei(int i) {
  if (!SlotGueltig(i)) return -1;
  // Order matters: voices stop before their data goes, and unlocking needs the pointer and length
  // that the reset at the end clears.
  StoppeSoundslot(i);
  UnlockMemory(Soundfront.slots[i].daten, uint32_t(Soundfront.slots[i].laenge));
  SpeicherFrei(Soundfront.slots[i].daten);
  Soundfront.slots[i] = Soundslot{};
  return 0;
}

int32_t LadeSound(const char* name) {
  if (!Soundfront.effekteBereit || !Soundfront.effekteAn) return 0;
  int i = LadeSoundslot(EffektPfad(name).c_str());
  // The base added to the slot number keeps handles apart from 0, which means no sound. The handle
  // functions accept 0 and do nothing with it, so a failed load needs no special care by the
  // caller.
  return i < 0 ? 0 : i + kSoundHandleBasis;
}

// Three times -1 keeps the loop, pan and volume the slot already has.
int SpieleSound(int32_t h) { return h == 0 ? -1 : SpieleSoundslot(SlotVonHandle(h), -1, -1, -1); }
int StoppeSound(int32_t h) { return h == 0 ? -1 : StoppeSoundslot(SlotVonHandle(h)); }
void SoundFrei(int32_t h) {
  if (h != 0) GibSoundslotFrei(SlotVonHandle(h));
}
void SetzeSoundParameter(int32_t h, int schleife, int pan, int lautstaerke) {
  // Here -1 for the loop switches it on, unlike in SetzeSoundslotParameter, where a negative value
  // keeps the old setting.
  if (h != 0) SetzeSoundslotParameter(SlotVonHandle(h), schleife == -1 ? 1 : schleife, pan, lautstaerke);
}
int SoundInfo(int32_t h, int* schleife, int* pan, int* lautstaerke) {
  return h == 0 ? -1 : SoundslotInfo(SlotVonHandle(h), schleife, pan, lautstaerke);
}
int SoundSpieltNoch(int32_t h) { return h == 0 ? 0 : SoundslotSpielt(SlotVonHandle(h)); }
// Blocks only new loads through LadeSound; effects already loaded still play and running voices go
// on.
void SoundAus() { Soundfront.effekteAn = false; }
void SoundAn() { Soundfront.effekteAn = true; }

// ---------------------------------------------------------------- songs

int LadeLied(const char* pfad) {
  int i = 0;
  while (i < kMusikkanaele && Soundfront.lieder[i].daten != nullptr) ++i;
  if (i == kMusikkanaele) return -1;
  // As with effects, the entry is filled from a local copy only after a successful load.
  Musikkanal neu;
  if (!LoadSongFile(pfad, &neu.daten, &neu.laenge, &neu.division, &neu.liedLaenge) || !neu.daten)
    return -2;
  Soundfront.lieder[i] = neu;
  return i;
}

int SpieleLied(int i, int32_t start) {
  if (!LiedGueltig(i)) return -1;
  // Comes before PlaySong, so the patches are loaded when the first notes start.
  LoadSongPatches();
  Musikkanal& lied = Soundfront.lieder[i];
  // Departs: the division goes where the song length is named, as the library's play call takes ticks per quarter there and would set every tempo wrong from a length.
  lied.lied = PlaySong(lied.daten, lied.laenge, start, lied.division);
  return 0;
}

int LiedSpielt(int i) {
  // An index of -1 also ends here, so callers may pass aktuellesLied without a check.
  if (!LiedGueltig(i) || Soundfront.lieder[i].lied == -1) return 0;
  return GetSongPosition(uint16_t(Soundfront.lieder[i].lied)) != kSongEnded ? 1 : 0;
}

int SetzeLiedLautstaerke(int i, int lautstaerke) {
  if (!LiedGueltig(i)) return -1;
  // Maps 0 to 127 onto 0 to 8 in steps of 16: 127 gives 8, 63 gives 4, and anything below 15 gives
  // 0.
  int skala = (lautstaerke + 1) / 16;
  // The scale is set on all 16 channels, so it acts on the whole MIDI output; the index only has
  // to name a loaded song.
  for (int kanal = 0; kanal < 16; ++kanal) SetChannelVolumeScale(kanal, skala);
  return 0;
}

int StoppeLied(int i) {
  if (!LiedGueltig(i)) return -1;
  if (Soundfront.lieder[i].lied != -1) StopSong(uint16_t(Soundfront.lieder[i].lied));
  // Cleared here, so a second stop does not hand an old handle to the library.
  Soundfront.lieder[i].lied = -1;
  ResetMidiChannels();
  return 0;
}

int GibLiedFrei(int i) {
  if (!LiedGueltig(i)) return -1;
  if (Soundfront.lieder[i].lied != -1) {
    StoppeLied(i);
    // The data goes only once the song is off, half a second at most.
    const uint32_t anfang = HoleZeit();
    while (LiedSpielt(i) && HoleZeit() - anfang < 500) host::idle();
  }
  // Unlocking needs the address and length, so it comes before the block is freed and the entry
  // reset.
  UnlockMemory(Soundfront.lieder[i].daten, uint32_t(Soundfront.lieder[i].laenge));
  SpeicherFrei(Soundfront.lieder[i].daten);
  Soundfront.lieder[i] = Musikkanal{};
  return 0;
}

// ---------------------------------------------------------------- music

int InitMusik() {
  if (!Soundfront.musikGestartet) {
    HolePfad(MusikPfad, "Musik.cfg");
    // Starts the 500 ms spacing of list steps at this moment.
    Soundfront.liste.letzterSchritt = HoleZeit();
    Soundfront.musikGestartet = true;
    NeuerMausHook(MusikListeTakt);
  }
  // The hook and the started flag stay set even when -1 reports that there is no music device.
  return MusikGeraet() ? 0 : -1;
}

int ExitMusik() {
  if (Soundfront.musikGestartet) {
    StoppeMusik();
    // Removed after the music has stopped; StoppeMusik has already cleared aktiv, so a call in
    // between starts no title.
    LoescheMausHook(MusikListeTakt);
    Soundfront.musikGestartet = false;
  }
  return 0;
}

int SpieleMusik(const char* name) {
  // One song at a time: the old one is released first, which also frees its channel for the load
  // below.
  if (Soundfront.aktuellesLied != -1) StoppeMusik();
  // A title requested from outside ends list mode, so MusikListenIndex reports 0 for it.
  if (!Soundfront.liste.ausListe) Soundfront.liste.listenModus = false;
  std::string pfad = HolePfad(MusikPfad, "Musik.cfg") + (name ? name : "");
  Soundfront.aktuellesLied = LadeLied(pfad.c_str());
  if (Soundfront.aktuellesLied < 0) {
    // LadeLied can also return -2, but the other functions compare with -1 for no song, so both
    // failures become -1.
    Soundfront.aktuellesLied = -1;
    return -1;
  }
  SpieleLied(Soundfront.aktuellesLied, 0);
  return 0;
}

namespace {
// Sets ausListe around the call, so the StoppeMusik inside SpieleMusik leaves the list active.
void SpieleAusListe(const std::string& name) {
  Soundfront.liste.ausListe = true;
  SpieleMusik(name.c_str());
  Soundfront.liste.ausListe = false;
}
}  // namespace

int SpieleMusikListe(const char* const* namen, int wiederholungen) {
  // Departs: an empty list stops the music, as its first name, the one started, would be none.
  if (namen == nullptr || namen[0] == nullptr) return StoppeMusik();
  Musikliste& l = Soundfront.liste;
  l.wiederholungen = wiederholungen;
  // rest counts the passes after the first: 0 plays the list once, 2 plays it three times. A
  // negative count other than -1 also plays it once.
  l.rest = wiederholungen < 0 ? 0 : wiederholungen;
  l.aktiv = true;
  l.index = 0;
  l.anzahl = 0;
  // The names are copied, so the caller's array need not outlive the call. Titles beyond
  // kMusikListeMax are dropped.
  while (l.anzahl < kMusikListeMax && namen[l.anzahl] != nullptr) {
    l.namen[l.anzahl] = namen[l.anzahl];
    ++l.anzahl;
  }
  SpieleAusListe(l.namen[0]);
  l.listenModus = true;
  return 0;
}

int StoppeMusik() {
  // A stop from outside also ends the list; without this, MusikListeTakt would start the next
  // title soon after.
  if (!Soundfront.liste.ausListe) Soundfront.liste.aktiv = false;
  if (Soundfront.aktuellesLied != -1) GibLiedFrei(Soundfront.aktuellesLied);
  Soundfront.aktuellesLied = -1;
  return 0;
}

int MusikListenIndex() {
  if (!LiedSpielt(Soundfront.aktuellesLied)) return -1;
  return Soundfront.liste.listenModus ? Soundfront.liste.index : 0;
}

int SetzeMusikLautstaerke(int lautstaerke) {
  return Soundfront.aktuellesLied == -1 ? -1 : SetzeLiedLautstaerke(Soundfront.aktuellesLied, lautstaerke);
}

void MusikListeTakt() {
  Musikliste& l = Soundfront.liste;
  int32_t jetzt = HoleZeit();
  // Nothing happens while a title plays, after the last pass or within 500 ms of the last step.
  // The spacing also limits the attempts when titles cannot be loaded: each step tries the next
  // one half a second later.
  if (LiedSpielt(Soundfront.aktuellesLied) || !l.aktiv || (l.wiederholungen != -1 && l.rest < 0) ||
      jetzt - l.letzterSchritt < 500)
    return;
  l.letzterSchritt = jetzt;
  // Past the last title the index returns to 0 and one pass is used up, except in an endless list.
  if (++l.index >= l.anzahl) {
    l.index = 0;
    if (l.wiederholungen != -1) --l.rest;
  }
  // The pass just used up may have been the last, so this is tested again before title 0 would
  // start once more.
  if (l.wiederholungen != -1 && l.rest < 0) return;
  SpieleAusListe(l.namen[l.index]);
}

// ---------------------------------------------------------------- ramps

int StarteLautRampe(int schluessel, int32_t stimme, int lautVon, int lautNach, int panVon,
                    int panNach, int lautDauer, int panDauer) {
  LautRampe* r = nullptr;
  // An entry with the same key is reused, so a new ramp replaces the running one; only otherwise
  // does the second loop take a free entry.
  for (LautRampe& kandidat : Soundfront.rampen)
    if (kandidat.schluessel == schluessel) r = &kandidat;
  for (LautRampe& kandidat : Soundfront.rampen)
    if (r == nullptr && kandidat.schluessel == -1) r = &kandidat;
  // All entries are in use. They are not released when a ramp ends, only by StoppeLautRampe or a
  // new InitSound.
  if (r == nullptr) return -1;
  *r = LautRampe{schluessel, stimme, -1, -1, lautVon, lautNach, panVon, panNach, lautDauer, panDauer,
                 int32_t(HoleZeit())};
  return 0;
}

void BearbeiteLautRampen() {
  int32_t jetzt = HoleZeit();
  for (LautRampe& r : Soundfront.rampen) {
    if (r.schluessel == -1) continue;
    // The voice is looked up on every pass, so a ramp on a slot carries over to a newly started
    // voice of that effect.
    int32_t stimme = r.schluessel == -2                                ? r.stimme
                     : r.schluessel >= 0 && r.schluessel < kSoundslots ? Soundfront.slots[r.schluessel].stimme
                                                                       : -1;
    // Without a voice nothing is sent, but time runs on: a voice started later joins the ramp at
    // its current point.
    if (stimme == -1) continue;
    int32_t t = jetzt - r.start;
    if (r.lautDauer != -1) {
      int v = Zwischen(r.lautVon, r.lautNach, r.lautDauer, t);
      // The library is called only when the value has changed. lautJetzt starts at -1, so the
      // first value in range is sent.
      if (v != r.lautJetzt) SetVoiceVolume(uint16_t(stimme), r.lautJetzt = v);
    }
    if (r.panDauer != -1) {
      int p = Zwischen(r.panVon, r.panNach, r.panDauer, t);
      if (p != r.panJetzt) SetVoicePan(uint16_t(stimme), r.panJetzt = p);
    }
  }
}

int PruefeLautRampe(int schluessel) {
  // Key -1 means no ramp and counts as finished, whereas a key not found in the table returns 0. A
  // duration of -1 is passed at once, so a switched-off half does not delay the result.
  if (schluessel == -1) return 1;
  int32_t jetzt = HoleZeit();
  for (const LautRampe& r : Soundfront.rampen)
    if (r.schluessel == schluessel)
      return jetzt - r.start >= r.lautDauer && jetzt - r.start >= r.panDauer ? 1 : 0;
  return 0;
}

void StoppeLautRampe(int schluessel) {
  for (LautRampe& r : Soundfront.rampen)
    if (r.schluessel == schluessel) r = LautRampe{};
}

int StarteSoundRampe(int32_t h, int panVon, int panNach, int lautVon, int lautNach, int panDauer,
                     int lautDauer) {
  int i = SlotVonHandle(h);
  if (i < 0 || i >= kSoundslots) return -1;
  // The two functions order their arguments differently: pan comes first here, volume first in
  // StarteLautRampe.
  return StarteLautRampe(i, 0, lautVon, lautNach, panVon, panNach, lautDauer, panDauer);
}

// Handle 0 counts as finished, so a wait for the ramp of a sound that failed to load ends.
int PruefeSoundRampe(int32_t h) { return h == 0 ? 1 : PruefeLautRampe(SlotVonHandle(h)); }

// ---------------------------------------------------------------- library memory

// The library takes its memory from the engine's table, from the start on;
// why it refuses a sound file goes to standard output.
namespace {
void* SpeicherFuerSound(uint32_t groesse) { return SpeicherHolen(groesse); }
int FreigabeFuerSound(void* block) { return SpeicherFrei(block); }
void DruckeSoundhinweis(const char* zeile) { std::printf("%s\n", zeile); }
// The initialiser of this constant runs with the static objects, so the library has its memory
// functions and message hook before InitSound is called.
const bool soundspeicherGesetzt = [] {
  SoundMemory = {{SpeicherFuerSound}, {SpeicherNeu}, {FreigabeFuerSound}};
  SoundNoticeHook = DruckeSoundhinweis;
  return true;
}();
}  // namespace
void* SoundLeerRueckruf(void* adresse, uint32_t) { return adresse; }
int SperreSoundSpeicher(int sperren, int bereiche, int* erledigt) {
  SoundRegion regionen[3];
  SoundRegions(regionen);
  int fertig = 0, ergebnis = 0;
  // Stops at the first region that fails. The bits in erledigt name the regions done, and
  // ExitSound passes them back as bereiche to undo just those.
  for (int i = 0; i < 3 && ergebnis == 0; ++i) {
    int bit = 1 << i;
    if (!(bereiche & bit)) continue;
    const SoundRegion& r = regionen[i];
    // The same extra length is used for locking and unlocking, so both calls cover the same range.
    if (sperren) ergebnis = SperreSpeicher(r.start, r.size + kSperrZugabe) == 0 ? 0 : -1;
    else ergebnis = EntsperreSpeicher(r.start, r.size + kSperrZugabe) == 0 ? 0 : -2;
    if (ergebnis == 0) fertig |= bit;
  }
  if (erledigt) *erledigt = fertig;
  return ergebnis;
}

int SoundLeerSchritt() { return 0; }
int SoundLeerAufruf() { return 0; }

// ---------------------------------------------------------------- WAV files

namespace {
// The fields of the format chunk with the place and length of the sample data, as read from the
// file.
struct WavKopf {
  uint16_t formatTag = 0, kanaele = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, datenLage = 0, datenLaenge = 0;
};

// The format chunk right after the RIFF header, the data chunk right after
// it, both inside the file.
bool LiesWavKopf(Datei* d, long dateiLaenge, WavKopf& k) {
  uint8_t b[36];
  // The first 20 bytes hold the RIFF header, the name of the format chunk and its length. Reading
  // them all also proves the file has 20 bytes, which the subtraction below relies on.
  if (Dateizugriff.lesen(b, 1, 20, d) != 20 || std::memcmp(b, "RIFF", 4) != 0 ||
      std::memcmp(b + 8, "WAVEfmt ", 8) != 0)
    return false;
  uint32_t fmtLaenge = LiesLe32(b + 16);
  // At least the 16 common bytes must be there, and the chunk must fit in the rest of the file. A
  // longer chunk is accepted and its extra bytes are skipped by the seek.
  if (fmtLaenge < 16 || fmtLaenge > uint32_t(dateiLaenge) - 20 || Dateizugriff.lesen(b, 1, 16, d) != 16)
    return false;
  k.formatTag = LiesLe16(b);
  k.kanaele = LiesLe16(b + 2);
  k.rate = LiesLe32(b + 4);
  k.blockAlign = LiesLe16(b + 12);
  k.bits = LiesLe16(b + 14);
  // Chunks are padded to even length: a format chunk of 17 bytes puts the data header at 20 + 17 +
  // 1 = 38.
  uint32_t datenKopf = 20 + fmtLaenge + (fmtLaenge & 1);
  if (Dateizugriff.position(d, long(datenKopf), SEEK_SET) != 0 || Dateizugriff.lesen(b, 1, 8, d) != 8 ||
      std::memcmp(b, "data", 4) != 0)
    return false;
  k.datenLage = datenKopf + 8;
  k.datenLaenge = LiesLe32(b + 4);
  // The minimum keeps the unsigned difference from wrapping below 0. On success the file stands at
  // the first sample byte, where LadeWavSample reads on.
  return k.datenLaenge <= uint32_t(dateiLaenge) - std::min<uint32_t>(k.datenLage, uint32_t(dateiLaenge));
}
}  // namespace

int LadeWavSample(const char* name, uint8_t** daten, int32_t* laenge, int32_t* rate, int32_t* kanaele,
                  int32_t* bits) {
  Datei* d = Dateizugriff.oeffnen(name, "rb");
  if (d == nullptr) return 0;
  WavKopf k;
  uint32_t endLaenge = 0;
  int endKanaele = 0, endBits = 0;
  uint8_t* puffer = nullptr;
  bool ok = LiesWavKopf(d, Dateizugriff.laenge(d), k);
  // Asks for the size the buffer needs for the conversion; 0 makes the load fail.
  uint32_t groesse = ok ? GetConvertedSize(k.datenLaenge, k.rate, k.kanaele, k.bits, k.formatTag,
                                           k.blockAlign, &endLaenge, &endKanaele, &endBits)
                        : 0;
  // The conversion works in place, so the buffer must hold the raw data too; a size smaller than
  // that is refused.
  if (groesse >= k.datenLaenge && groesse > 0)
    puffer = static_cast<uint8_t*>(SpeicherHolenStill(groesse));
  ok = puffer && Dateizugriff.lesen(puffer, 1, k.datenLaenge, d) == k.datenLaenge;
  // Closed here for success and failure alike, as the conversion needs only the buffer.
  Dateizugriff.schliessen(d);
  uint32_t neu = ok ? ConvertSampleData(puffer, k.datenLaenge, k.rate, k.kanaele, k.bits, k.formatTag,
                                        k.blockAlign, groesse)
                    : 0;
  // Every failure so far ends here with neu at 0; the buffer is given back and the caller's
  // outputs stay unwritten. On success the buffer passes to the caller.
  if (neu == 0) {
    SpeicherFreiStill(puffer);
    return 0;
  }
  *daten = puffer;
  *laenge = int32_t(neu);
  *rate = int32_t(k.rate);
  *kanaele = endKanaele;
  *bits = endBits;
  return 1;
}
