// The patch list with generated WAV samples on a running Sound Blaster 16:
// its options, which lines load, the maps, the patch-use marks, a failing
// file, FM bank lines, and sampled notes in place of the music device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/core/interrupttime.h"
#include "audio/core/voices.h"
#include "audio/music/fmsynth.h"
#include "audio/music/patchlist.h"
#include "audio/music/sequencer.h"
#include "host/host.h"
#include "musictest.h"

namespace {

const char* kFmConfig = "midi=blaster\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nawe=0\r\n";
const char* kMpuConfig = "midi=mpu401\r\nwave=blaster\r\nblaster=A220 I5 D1 H5 T6\r\nawe=0\r\n";

// A test runs its card configuration through Start first, then loads a list written into the test
// folder. The samples are 2000 bytes of C0h, 8-bit mono at 22050 Hz.
class PatchList : public Music {
 protected:
  void SetUp() override {
    Music::SetUp();
    for (const char* name : {"a.wav", "b.wav", "c.wav", "sub/d.wav"})
      Write(name, WavFile(1, 1, 22050, 8, 1, std::vector<uint8_t>(2000, 0xC0)));
  }
  int Load(const std::string& list) {
    Write("list.txt", list);
    return LoadPatchList("list.txt", "other\\MURVAN");
  }
  const Voice& VoiceOf(uint16_t handle) {
    EXPECT_NE(handle, kNoHandle);
    // The high byte of a handle is the voice's index.
    return Voices[handle >> 8];
  }
};

TEST_F(PatchList, TwoProgramsShareASampleWithItsRootAndVolume) {
  ASSERT_EQ(Start(kFmConfig), 1);
  EXPECT_EQ(Load("i40 i41 o72 v100 a.wav\r\n"), 1);
  EXPECT_EQ(ProgramMap[40], 1);
  EXPECT_EQ(ProgramMap[41], 1);
  EXPECT_EQ(PatchCount, 1);
  Channels[2].a[kProgram] = 41;
  const Voice& v = VoiceOf(PlaySampledNote(72, 2, 127, 128));
  EXPECT_EQ(v.pitch, 64);  // the recorded pitch at note 72
  // v100 scales by 100/128: 255 * 100 / 128 is 199, halved to 99 before the curve.
  EXPECT_EQ(v.volume, VolumeCurve(255 * 100 / 128 / 2));
  // A semitone moves the pitch by one: 64 + (60 - 72) = 52.
  EXPECT_EQ(VoiceOf(PlaySampledNote(60, 2, 127, 128)).pitch, 52);
  Channels[3].a[kProgram] = 42;
  EXPECT_EQ(PlaySampledNote(60, 3, 127, 128), kNoHandle);
}

// A note queued behind a playing voice takes its sample, level and pitch as
// a played note would and waits for the voice ahead.
TEST_F(PatchList, AQueuedNoteWaitsBehindThePlayingVoice) {
  ASSERT_EQ(Start(kFmConfig), 1);
  EXPECT_EQ(Load("i40 o72 a.wav\r\n"), 1);
  Channels[2].a[kProgram] = 40;
  uint16_t ahead = PlaySampledNote(72, 2, 127, 128);
  const Voice& v = VoiceOf(QueueSampledNote(ahead, 60, 2, 127, 128));
  EXPECT_EQ(v.pitch, 52);
  EXPECT_EQ(v.volume, VolumeCurve(255 / 2));
  EXPECT_LT(v.playPos, -1900) << "output reaches it after the 2000 bytes ahead";
  Channels[3].a[kProgram] = 41;
  EXPECT_EQ(QueueSampledNote(ahead, 60, 3, 127, 128), kNoHandle);
}

TEST_F(PatchList, ADrumSampleAlwaysSoundsAtItsRecordedPitch) {
  ASSERT_EQ(Start(kFmConfig), 1);
  EXPECT_EQ(Load("d36 p10 b.wav\r\n"), 1);
  const Voice& v = VoiceOf(PlaySampledNote(36, kDrumChannel, 100, 128));
  EXPECT_EQ(v.pitch, 64);
  EXPECT_EQ(v.pan, 10);
  EXPECT_EQ(PlaySampledNote(37, kDrumChannel, 100, 128), kNoHandle);
}

TEST_F(PatchList, WithAnMpuOnlyLinesMarkedXLoadAndTheirNotesSkipTheMpu) {
  ASSERT_EQ(Start(kMpuConfig), 1);
  EXPECT_EQ(Load("i5 a.wav\r\nx i6 b.wav\r\n"), 1);
  // The unmarked line is skipped without failing the load, and b.wav becomes patch 1.
  EXPECT_EQ(ProgramMap[5], 0);
  EXPECT_EQ(ProgramMap[6], 1);
  EXPECT_EQ(PatchCount, 1);
  host::clear_mpu_log();
  // Channel 0 takes program 6 and plays 3Ch; channel 1 takes program 5 and plays 3Eh. The deltas
  // are all zero, so a single tick plays the whole song.
  const std::vector<uint8_t> song = {0x00, 0xC0, 0x06, 0x00, 0x90, 0x3C, 0x40, 0x00, 0xC1, 0x05,
                                     0x00, 0x91, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  ASSERT_NE(PlaySong(song.data(), int32_t(song.size()), 0, 96), kNoHandle);
  RunTo(MusicTimer.globalTicks + 1);
  // Both program changes still go out; just 90 3C 40 is missing, as the sample replaces that note.
  EXPECT_EQ(host::mpu_log(), (std::vector<uint8_t>{0xC0, 0x06, 0xC1, 0x05, 0x91, 0x3E, 0x40}));
}

TEST_F(PatchList, OptionSLoadsOnlyWhatASongUsedAndTheMarksOfLoadedSamplesAreCleared) {
  uint8_t used[256] = {};
  // The table lies on this test's stack, so the pointer is cleared again at the end.
  PatchUseTable = used;
  ASSERT_EQ(Start(kFmConfig), 1);
  EXPECT_EQ(Load("s i5 a.wav\r\ns d40 b.wav\r\n"), 1);
  EXPECT_EQ(PatchCount, 0);
  used[5] = 1;
  // Programs use entries 0 to 127, drum keys follow from 128.
  used[128 + 40] = 1;
  used[7] = 1;
  EXPECT_EQ(Load("s i5 a.wav\r\ns d40 b.wav\r\n"), 1);
  EXPECT_EQ(PatchCount, 2);
  EXPECT_EQ(used[5], 0);
  EXPECT_EQ(used[128 + 40], 0);
  EXPECT_EQ(used[7], 1);
  PatchUseTable = nullptr;
}

TEST_F(PatchList, LinesThatLoadNothingTakeNoPatchNumber) {
  ASSERT_EQ(Start(kFmConfig), 1);
  // Four lines load nothing: one without a program or drum, one starting with a semicolon, a t
  // line and an empty one. The i7 line after them still gets number 1.
  EXPECT_EQ(Load("a.wav\r\n; i3 b.wav\r\nt i4 description b.wav\r\n\r\ni7 c.wav\r\n"), 1);
  EXPECT_EQ(PatchCount, 1);
  EXPECT_EQ(ProgramMap[7], 1);
  EXPECT_EQ(ProgramMap[3], 0);
  EXPECT_EQ(ProgramMap[4], 0);
}

TEST_F(PatchList, AFailingFileMakesTwoAndTheRestStillLoads) {
  ASSERT_EQ(Start(kFmConfig), 1);
  EXPECT_EQ(Load("i1 missing.wav\r\ni2 a.wav\r\nf0 missing.fm\r\n"), 2);
  EXPECT_EQ(ProgramMap[1], 0);
  EXPECT_EQ(ProgramMap[2], 1);
  // The maps hold patch numbers from 1, with 0 for none, so number 1 is Patches[0].
  EXPECT_EQ(Patches[0].length, 2000);
}

TEST_F(PatchList, ProgramsAndDrumsOutsideTheMapsAreIgnored) {
  ASSERT_EQ(Start(kFmConfig), 1);
  // 200 and 128 lie above the range 0 to 127 and -1 below it; the i3 on the same line still
  // counts.
  EXPECT_EQ(Load("i200 d-1 i128 i3 a.wav\r\n"), 1);
  EXPECT_EQ(ProgramMap[3], 1);
  // Counting over the whole map would also show a number wrapped into range, such as 200 taken as
  // 72.
  EXPECT_EQ(std::count(std::begin(ProgramMap), std::end(ProgramMap), 1), 1);
  EXPECT_EQ(std::count(std::begin(DrumMap), std::end(DrumMap), 1), 0);
}

TEST_F(PatchList, FilesLieBesideTheFirstListOrTheSecondAndBanksGoToTheirSlot) {
  ASSERT_EQ(Start(kFmConfig), 1);
  std::vector<uint8_t> bank(40 + 24, 0);
  bank[32] = 1;
  Write("sub/bank.fm", bank);
  // d.wav and bank.fm lie in sub beside the list; the l line takes a.wav from the folder of the
  // second path.
  Write("sub/list.txt", "i1 d.wav\r\nl i2 a.wav\r\nf2 bank.fm\r\n");
  EXPECT_EQ(LoadPatchList("sub\\list.txt", "MURVAN"), 1);
  EXPECT_EQ(ProgramMap[1], 1);
  EXPECT_EQ(ProgramMap[2], 2);
  EXPECT_NE(FmBanks[2].buffer, nullptr);
  EXPECT_EQ(LoadPatchList("nothere.txt", nullptr), 0);
  // A null list counts as success, and after it the patches, maps and banks are empty.
  EXPECT_EQ(LoadPatchList(nullptr, nullptr), 1);
  EXPECT_EQ(PatchCount, 0);
  EXPECT_EQ(ProgramMap[1], 0);
  EXPECT_EQ(FmBanks[2].buffer, nullptr);
}

}  // namespace
