// The sound and music front-end against the recording double: start and
// stop, effect handles and their voices, parameters, ramps, songs and the
// music list.
#include "engine/sound/sound.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "audio_doppel.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/zeit.h"
#include "host/host.h"

namespace {

// Runs the front-end against the global recorder Audio and a hand-set clock. Each test gets its
// own root directory, and SetUp clears the globals that outlive a test. Tests call Starte when
// they need the sound running; the rest try single starts or the file loader. TearDown runs in
// either case, so the exits it calls must also cope with a sound that never started or has already
// stopped.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset();
    // A directory of its own: other checkouts may run the same test at once.
    std::string vorlage = (std::filesystem::temp_directory_path() /
                           ("tarq-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                            "-XXXXXX"))
                              .string();
    // mkdtemp writes the unique ending over the XXXXXX in place, so it needs the string's own
    // buffer, and the path may be taken over only afterwards.
    ASSERT_NE(mkdtemp(vorlage.data()), nullptr);
    wurzel_ = vorlage;
    host::set_root(wurzel_.string());
    for (auto& p : Pfadtabelle) p.clear();
    Modulzustand = ModulDaten{};
    Audio.Zuruecksetzen();
    Zeitslot.uhr = 1000;
    // InitSound looks beside the program it is given, C:\GAME.EXE, and the drive's root is
    // wurzel_. Without this file a start answers -2.
    std::ofstream(wurzel_ / "qxsound.cfg") << "WAVE=SB16\n";
  }
  void TearDown() override {
    ExitMusik();
    ExitSound("C:\\GAME.EXE");
    SpeicherAllesFrei();
    std::filesystem::remove_all(wurzel_);
  }
  // The effects and the music are set up after the library has started. A failed ASSERT leaves
  // only this helper: the test is marked as failed, but its body still runs on.
  void Starte() {
    ASSERT_EQ(InitSound("C:\\GAME.EXE", "wav.txt", "MURVAN"), 0);
    InitSoundEffekte(0, 0, 0, 0);
    InitMusik();
  }
  // Moves the clock and nothing else. A test has to call BearbeiteLautRampen or MusikListeTakt
  // itself before the elapsed time has an effect.
  void Warte(int ms) { Zeitslot.uhr = Zeitslot.uhr + uint32_t(ms); }

  std::filesystem::path wurzel_;
};

// Separates two failures: -2 when no configuration can be had, -3 when the library does not start.
// With keineKartenmenues set, the setup menus are not even tried.
TEST_F(Sound, StartFindsItsConfigurationBesideTheProgram) {
  std::filesystem::remove(wurzel_ / "qxsound.cfg");
  Modulzustand.keineKartenmenues = 1;
  EXPECT_EQ(InitSound("C:\\GAME.EXE", "a", "b"), -2);
  EXPECT_EQ(Audio.Zaehle("RunSoundSetup"), 0);
  Modulzustand.keineKartenmenues = 0;
  EXPECT_EQ(InitSound("C:\\GAME.EXE", "a", "b"), -2);  // the menus wrote nothing
  EXPECT_TRUE(Audio.Enthaelt("RunSoundSetup C:\\qxsound.cfg 24"));
  // Now the recorder's setup leaves a configuration behind, so the start gets past -2 and fails at
  // the drivers instead.
  Audio.konfigurationSchreiben = true;
  Audio.startGeht = false;
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitSound("C:\\GAME.EXE", "a", "b"), -3);
  std::string text = testing::internal::GetCapturedStdout();
  // rfind with position 0 can match only at the very beginning, so this checks a prefix without
  // comparing the whole text.
  EXPECT_EQ(text.rfind("Could not start Murvane.\nIf you haven't done so already", 0), 0u);
  EXPECT_NE(text.find("any auxillary files required by Murvane will be available.\n"), std::string::npos);
}

// ExitModul does not call ExitSound after a failed start, so the start
// itself stops the drivers it began.
TEST_F(Sound, UnreadablePatchesStopTheStartedDrivers) {
  // The answer is -3, the same as for drivers that do not start, so only the printed line tells
  // the two apart. The ramp handler must not stay among the mouse hooks, where SucheMausHook
  // answers -1 for one it does not find.
  Audio.patchesGehen = false;
  testing::internal::CaptureStdout();
  EXPECT_EQ(InitSound("C:\\GAME.EXE", "a", "b"), -3);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Cannot read patches\n", 0), 0u);
  EXPECT_EQ(Audio.Zaehle("StopAudioDrivers"), 1);
  EXPECT_EQ(Audio.Zaehle("FreeSoundMemory"), 1);
  EXPECT_EQ(SucheMausHook(BearbeiteLautRampen), -1);
}

// The library's three regions stay locked while it runs; a lock that fails
// undoes the start.
TEST_F(Sound, TheLibrarysMemoryIsLockedWhileItRuns) {
  Starte();
  EXPECT_EQ(host::open_locks(), 3);
  ExitSound("C:\\GAME.EXE");
  EXPECT_EQ(host::open_locks(), 0);
  ExitSound("C:\\GAME.EXE");  // a second exit unlocks nothing more
  EXPECT_EQ(host::open_locks(), 0);
  host::faults().lock_fails = true;
  // Empties the log, so that the StopAudioDrivers counted below comes from the failed start and
  // not from the exits above.
  Audio.Zuruecksetzen();
  EXPECT_EQ(InitSound("C:\\GAME.EXE", "a", "b"), -100);
  host::faults().lock_fails = false;
  EXPECT_EQ(Audio.Zaehle("StopAudioDrivers"), 1);
  EXPECT_EQ(SucheMausHook(BearbeiteLautRampen), -1);
  EXPECT_EQ(host::open_locks(), 0);
  int erledigt = -1;
  // The first argument locks with 1 and unlocks with 0, and the second picks the regions by bit. 4
  // | 1 asks for two of the three, and erledigt reports the bits that were locked, 5. Handing that
  // back releases exactly these two.
  EXPECT_EQ(SperreSoundSpeicher(1, 4 | 1, &erledigt), 0);
  EXPECT_EQ(erledigt, 5);
  EXPECT_EQ(host::open_locks(), 2);
  EXPECT_EQ(SperreSoundSpeicher(0, erledigt, nullptr), 0);
  EXPECT_EQ(host::open_locks(), 0);
}

// The level expected at the exit, 90, differs from the 127 set at the start, so an exit that left
// the mixer alone would be noticed. The ramp handler is hooked in for the same span.
TEST_F(Sound, StartSetsDigitalAudioAndExitRestoresIt) {
  Starte();
  EXPECT_TRUE(Audio.Enthaelt("SetMixerVolume 1 127"));
  EXPECT_EQ(BehalteHoehen, 1);
  EXPECT_NE(SucheMausHook(BearbeiteLautRampen), -1);
  ExitSound("C:\\GAME.EXE");
  EXPECT_TRUE(Audio.Enthaelt("SetMixerVolume 1 90"));
  EXPECT_EQ(SucheMausHook(BearbeiteLautRampen), -1);
}

// A handle is 0x8000 plus the slot number, so the first is 0x8000 and the last of 64 is 0x803F.
// That leaves 0 to mean "no effect", the answer when sound is off or the slots are full.
TEST_F(Sound, EffectHandles) {
  Starte();
  SoundAus();
  EXPECT_EQ(LadeSound("a.wav"), 0);
  SoundAn();
  int32_t erster = LadeSound("a.wav");
  EXPECT_EQ(erster, 0x8000);
  EXPECT_TRUE(Audio.Enthaelt("LoadSampleFile a.wav"));
  for (int i = 1; i < kSoundslots; ++i) EXPECT_EQ(LadeSound("b.wav"), 0x8000 + i);
  EXPECT_EQ(LadeSound("c.wav"), 0);  // the 65th
  // Switching the sound off stops new loads, not the playing of effects already held.
  SoundAus();
  EXPECT_EQ(SpieleSound(erster), 0);  // loaded before: still plays
  EXPECT_EQ(SpieleSound(0), -1);
  EXPECT_EQ(StoppeSound(0), -1);
  int a, b, c;
  EXPECT_EQ(SoundInfo(0, &a, &b, &c), -1);
  // For handle 0 a ramp counts as finished and a voice as silent, so a caller that waits for
  // either after a failed load does not wait forever. Playing, stopping and asking for parameters
  // answer -1.
  EXPECT_EQ(PruefeSoundRampe(0), 1);
  EXPECT_EQ(SoundSpieltNoch(0), 0);
}

// One effect may sound on several voices at once, so freeing it has to end both before its sample
// memory goes. The old handle can still be asked about and reads as silent.
TEST_F(Sound, FreeingStopsEveryVoiceOfTheEffect) {
  Starte();
  int32_t h = LadeSound("a.wav");
  SpieleSound(h);
  SpieleSound(h);
  EXPECT_EQ(Audio.laufendeStimmen.size(), 2u);
  SoundFrei(h);
  EXPECT_TRUE(Audio.laufendeStimmen.empty());
  EXPECT_TRUE(Audio.Enthaelt("UnlockMemory"));
  EXPECT_EQ(SoundSpieltNoch(h), 0);
}

TEST_F(Sound, ParametersAreKeptAndSentToThePlayingVoice) {
  Starte();
  int32_t h = LadeSound("a.wav");
  SpieleSound(h);
  SetzeSoundParameter(h, -1, -1, -1);
  int schleife, pan, laut;
  SoundInfo(h, &schleife, &pan, &laut);
  EXPECT_EQ(schleife, 1);
  EXPECT_EQ(pan, 64);
  EXPECT_EQ(laut, 127);
  // Values are brought into range before they are kept: loop 5 becomes 1 and pan 200 becomes 127,
  // while volume 30 stays. The playing voice 1 gets the new pan and volume at once.
  SetzeSoundParameter(h, 5, 200, 30);
  SoundInfo(h, &schleife, &pan, &laut);
  EXPECT_EQ(schleife, 1);
  EXPECT_EQ(pan, 127);
  EXPECT_TRUE(Audio.Enthaelt("SetVoicePan 1 127"));
  EXPECT_TRUE(Audio.Enthaelt("SetVoiceVolume 1 30"));
  // A second voice of the same effect starts with the kept values, not with the defaults.
  SpieleSound(h);
  EXPECT_TRUE(Audio.Enthaelt("StartVoice 2 vol=30 pan=127 loop=1"));
}

TEST_F(Sound, RampsRunOnTheClock) {
  Starte();
  int32_t h = LadeSound("a.wav");
  SpieleSound(h);
  ASSERT_EQ(StarteSoundRampe(h, -1, -1, 0, 100, -1, 1000), 0);
  // After 250 of 1000 ms the volume is 0 + 100 * 250 / 1000 = 25. The value goes out when
  // BearbeiteLautRampen runs, not when the clock moves.
  Warte(250);
  BearbeiteLautRampen();
  EXPECT_TRUE(Audio.Enthaelt("SetVoiceVolume 1 25"));
  EXPECT_EQ(PruefeSoundRampe(h), 0);
  // This brings the ramp to exactly 1000 ms, which already counts as its end: the full target is
  // sent and the ramp reads as finished.
  Warte(750);
  BearbeiteLautRampen();
  EXPECT_EQ(PruefeSoundRampe(h), 1);
  EXPECT_TRUE(Audio.Enthaelt("SetVoiceVolume 1 100"));
  // Here the pair 0 to 127 drives the pan of voice 77, while the last pair in the StarteSoundRampe
  // call above drove the volume. The two functions take their pairs in a different order.
  StarteLautRampe(-2, 77, -1, -1, 0, 127, -1, 0);  // duration 0: the target at once
  BearbeiteLautRampen();
  EXPECT_TRUE(Audio.Enthaelt("SetVoicePan 77 127"));
  EXPECT_EQ(PruefeLautRampe(-1), 1);
  EXPECT_EQ(PruefeLautRampe(12), 0);  // no ramp holds the key
}

// The answers as the front-end gives them to its callers.
class SoundAntworten : public Sound {};

// A start answers 0, whichever of the eight ramps it took; with all eight
// busy a new key gets -1 and a key that holds one restarts it.
TEST_F(SoundAntworten, ARampStartAnswersZero) {
  Starte();
  // Keys 20 to 27 take all the ramps. The clock stands still, so none of them ends and frees its
  // place before key 99 asks; key 23 gets its own place again.
  for (int i = 0; i < kLautRampen; ++i) EXPECT_EQ(StarteLautRampe(20 + i, 0, 0, 1, 0, 1, 100, 100), 0) << i;
  EXPECT_EQ(StarteLautRampe(99, 0, 0, 1, 0, 1, 100, 100), -1);
  EXPECT_EQ(StarteLautRampe(23, 0, 0, 1, 0, 1, 100, 100), 0);
}

TEST_F(Sound, SongsAndTheirVolume) {
  Starte();
  ASSERT_EQ(SpieleMusik("eins"), 0);
  ASSERT_EQ(SpieleMusik("zwei"), 0);
  EXPECT_EQ(Audio.laufendeLieder.size(), 1u);  // the first was stopped and freed
  EXPECT_TRUE(Audio.Enthaelt("StopSong 1"));
  // The scale is (v + 1) / 16 in whole numbers: 255 gives 16, 127 gives 8 and 0 gives 0. Each
  // check reads another channel, since the volume has to reach all sixteen.
  SetzeMusikLautstaerke(255);
  EXPECT_EQ(Audio.mixerSkala[0], 16);
  SetzeMusikLautstaerke(127);
  EXPECT_EQ(Audio.mixerSkala[15], 8);
  SetzeMusikLautstaerke(0);
  EXPECT_EQ(Audio.mixerSkala[3], 0);
  // A single song counts as a list of one, at index 0. Once the music is stopped the index is -1,
  // and setting the volume is refused with -1.
  EXPECT_EQ(MusikListenIndex(), 0);
  StoppeMusik();
  EXPECT_EQ(MusikListenIndex(), -1);
  EXPECT_EQ(SetzeMusikLautstaerke(100), -1);
}

// The music volume's scale is (v + 1) / 16 whatever v: past 255 it goes
// past the 16 sixteenths that leave the song as it is.
TEST_F(SoundAntworten, TheVolumeScaleIsTakenAsItComes) {
  Starte();
  ASSERT_EQ(SpieleMusik("eins"), 0);
  // 301 / 16 is 18 and 17 / 16 is 1, both rounded down; the value is not cut to 255 first.
  for (auto [wert, skala] : {std::pair{255, 16}, std::pair{300, 18}, std::pair{16, 1}}) {
    SetzeMusikLautstaerke(wert);
    EXPECT_EQ(Audio.mixerSkala[7], skala) << wert;
  }
}

// Freeing a song stops it first when it was started, and touches the MIDI
// channels only then.
TEST_F(Sound, FreeingASongStopsOnlyOneThatWasStarted) {
  Starte();
  const struct {
    bool gespielt;
    int stopps;
  } faelle[] = {{true, 1}, {false, 0}};
  for (const auto& f : faelle) {
    // Entry numbers start at 0, so only a negative answer means that loading failed.
    const int lied = LadeLied("lied.mid");
    ASSERT_GE(lied, 0);
    if (f.gespielt) {
      ASSERT_EQ(SpieleLied(lied, 0), 0);
    }
    // Drops the entries from loading and playing, so that the counts below show what GibLiedFrei
    // itself did.
    Audio.aufrufe.clear();
    EXPECT_EQ(GibLiedFrei(lied), 0);
    EXPECT_EQ(Audio.Zaehle("StopSong"), f.stopps) << f.gespielt;
    EXPECT_EQ(Audio.Zaehle("ResetMidiChannels"), f.stopps) << f.gespielt;
    EXPECT_EQ(LiedSpielt(lied), 0);
    EXPECT_EQ(GibLiedFrei(lied), -1);  // the entry is free
  }
}

TEST_F(Sound, MusicListPlaysItsPassesWithPauses) {
  Starte();
  const char* namen[] = {"A", "B", "C", nullptr};
  // The 1 asks for one repeat, so the three names are loaded twice. The first song loads at once
  // and five steps load the rest; the remaining steps of the twelve show that the list has really
  // ended.
  SpieleMusikListe(namen, 1);
  for (int schritt = 0; schritt < 12; ++schritt) {
    // Emptying the recorder's set makes the song look finished without a StopSong call.
    Audio.laufendeLieder.clear();  // the song ends
    MusikListeTakt();              // too soon after the last step: nothing
    Warte(500);
    MusikListeTakt();
  }
  std::vector<std::string> geladen;
  for (const std::string& a : Audio.aufrufe)
    if (a.rfind("LoadSongFile ", 0) == 0) geladen.push_back(a.substr(13));
  EXPECT_EQ(geladen, (std::vector<std::string>{"A", "B", "C", "A", "B", "C"}));
  SpieleMusikListe(namen, -1);
  for (int schritt = 0; schritt < 10; ++schritt) {
    Audio.laufendeLieder.clear();
    Warte(500);
    MusikListeTakt();
  }
  // The log still holds the 6 loads of the first list. The endless one adds 11: one at its start
  // and one for each of ten steps, which leaves it at index 10 % 3 = 1, song B.
  EXPECT_EQ(Audio.Zaehle("LoadSongFile"), 6 + 11);
  EXPECT_EQ(MusikListenIndex(), 10 % 3);
  // A list without names leaves no music running, so the index is -1.
  const char* leer[] = {nullptr};
  SpieleMusikListe(leer, 0);
  EXPECT_EQ(MusikListenIndex(), -1);
}

// Builds a mono 8-bit PCM file whose header promises datenLaenge bytes while wirklich bytes
// follow, so a cut-off file can be made. Numbers go in with the low byte first: 22050, or 0x5622,
// becomes 22 56 00 00. The RIFF size leaves out its own first 8 bytes, hence 36 plus the data.
std::string Wav(uint32_t datenLaenge, size_t wirklich) {
  auto le = [](uint32_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += char(v >> (8 * i));
    return b;
  };
  return "RIFF" + le(36 + datenLaenge, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) +
         le(22050, 4) + le(1, 2) + le(8, 2) + "data" + le(datenLaenge, 4) + std::string(wirklich, '\x80');
}

// Needs no started sound. KURZ.WAV promises 100 bytes and holds 60. KEIN.WAV is as long as a whole
// header, 44 bytes, so it fails on its first letters and not for being short.
TEST_F(Sound, WaveFilesAreCheckedAgainstTheirLength) {
  std::ofstream(wurzel_ / "GUT.WAV", std::ios::binary) << Wav(100, 100);
  std::ofstream(wurzel_ / "KURZ.WAV", std::ios::binary) << Wav(100, 60);
  std::ofstream(wurzel_ / "KEIN.WAV", std::ios::binary) << "RIFX and more bytes than a header needs.....";
  uint8_t* daten = nullptr;
  int32_t laenge = 0, rate = 0, kanaele = 0, bits = 0;
  ASSERT_EQ(LadeWavSample("GUT.WAV", &daten, &laenge, &rate, &kanaele, &bits), 1);
  EXPECT_EQ(laenge, 100);
  EXPECT_EQ(rate, 22050);
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(daten[99], 0x80);
  // The samples belong to the caller, who has to give them back to the memory manager.
  SpeicherFreiStill(daten);
  EXPECT_EQ(LadeWavSample("KURZ.WAV", &daten, &laenge, &rate, &kanaele, &bits), 0);
  EXPECT_EQ(LadeWavSample("KEIN.WAV", &daten, &laenge, &rate, &kanaele, &bits), 0);
  EXPECT_EQ(LadeWavSample("FEHLT.WAV", &daten, &laenge, &rate, &kanaele, &bits), 0);
}

TEST_F(Sound, LibraryBlocksGoBackWithTheManagersAnswer) {
  Starte();
  int fremd = 0;
  void* block = SoundAlloc(16);
  EXPECT_EQ(SoundFree(nullptr), 0);
  // An address the manager did not hand out gets -2, while null counts as done. The real block can
  // still be freed after the refusal.
  EXPECT_EQ(SoundFree(&fremd), -2);  // refused, nothing freed
  EXPECT_EQ(SoundFree(block), 0);
}

}  // namespace
