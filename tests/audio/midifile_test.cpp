// The MIDI file reader: the merged stream's bytes for small files, the
// order of the events of one tick, running status across tracks, the
// patch-use marks, the name rules and the files it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/music/midifile.h"
#include "audiotest.h"
#include "engine/sound/sound.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MidiFileTest : public Audio {
 protected:
  void SetUp() override {
    Audio::SetUp();
    std::fill(std::begin(used), std::end(used), uint8_t(0));
    PatchUseTable = used;
  }
  void TearDown() override {
    PatchUseTable = nullptr;
    Audio::TearDown();
  }

  // The stream of a file written as "song.mid", or empty when it fails.
  Bytes Load(const Bytes& file, int32_t* lastTick = nullptr) {
    Write("song.mid", file);
    uint8_t* stream = nullptr;
    int32_t length = 0, division = 0, last = -1;
    if (!LoadSongFile("song", &stream, &length, &division, &last)) {
      EXPECT_EQ(stream, nullptr);
      return {};
    }
    Bytes out(stream, stream + length);
    UnlockMemory(stream, uint32_t(length));
    SoundFree(stream);
    if (lastTick) *lastTick = last;
    return out;
  }

  uint8_t used[256] = {};
};

// Controllers, programs, tempos and note-offs (a note-on of velocity 0
// among them) of every track first, then the melodic notes, then the drums;
// the file's format does not matter.
TEST_F(MidiFileTest, OneTickIsWrittenInThreeGroupsWhateverTheFormat) {
  const Bytes a = {0x00, 0x90, 0x3C, 0x40, 0x00, 0x99, 0x24, 0x50, 0x00, 0xB0, 0x07, 0x64, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes b = {0x00, 0x90, 0x3E, 0x00, 0x00, 0xC1, 0x05, 0x00, 0xFF, 0x51, 0x03,
                   0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes expected = {0x00, 0xB0, 0x07, 0x64, 0x00, 0x90, 0x3E, 0x00, 0x00, 0xC1, 0x05, 0x00, 0xFF,
                          0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x40, 0x00, 0x99, 0x24, 0x50,
                          0x00, 0xFF, 0x2F, 0x00};
  for (uint16_t format : {0, 1, 2}) {
    int32_t last = -1;
    EXPECT_EQ(Load(MidiFile(format, 96, {a, b}), &last), expected) << "format " << format;
    EXPECT_EQ(last, 0);
  }
  EXPECT_EQ(used[5], 1);           // program 5
  EXPECT_EQ(used[128 + 0x24], 1);  // drum note 36
  EXPECT_EQ(used[0x3C], 0);
  EXPECT_EQ(used[128 + 0x3C], 0);  // a melodic note is no drum
}

TEST_F(MidiFileTest, RunningStatusRunsAcrossTracksUntilATempo) {
  const Bytes a = {0x00, 0x90, 0x3C, 0x40, 0x0A, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes b = {0x00, 0x90, 0x40, 0x40, 0x0A, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes expected = {0x00, 0x90, 0x3C, 0x40, 0x00, 0x40, 0x40, 0x0A, 0xFF, 0x51, 0x03,
                          0x0F, 0x42, 0x40, 0x00, 0x90, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  int32_t last = -1;
  EXPECT_EQ(Load(MidiFile(1, 96, {a, b}), &last), expected);
  EXPECT_EQ(last, 10);
}

TEST_F(MidiFileTest, SysExIsCopiedAndOtherMetaAndSystemBytesDropped) {
  const Bytes a = {0x00, 0xFF, 0x03, 0x02, 'H', 'i', 0x00, 0xF0, 0x03, 0x41, 0x10, 0xF7,
                   0x05, 0xF2, 0x01, 0x02, 0x00, 0xC0, 0x07, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes expected = {0x00, 0xF0, 0x03, 0x41, 0x10, 0xF7, 0x05, 0xC0, 0x07, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(Load(MidiFile(0, 96, {a})), expected);
}

TEST_F(MidiFileTest, TracksOfOnlyTheirEndGiveTheEndAlone) {
  const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
  int32_t last = -1;
  EXPECT_EQ(Load(MidiFile(1, 96, {end, end}), &last), (Bytes{0x00, 0xFF, 0x2F, 0x00}));
  EXPECT_EQ(last, 0);
}

// The rest after the last note is part of the song: the end waits for the
// track that ends last, however long its end lies behind its last event.
TEST_F(MidiFileTest, TheEndWaitsForTheLastTracksEnd) {
  const Bytes note = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00};
  auto ending = [&](Bytes delta) {
    Bytes t = note;
    t.insert(t.end(), delta.begin(), delta.end());
    t.insert(t.end(), {0xFF, 0x2F, 0x00});
    return t;
  };
  const struct {
    const char* what;
    std::vector<Bytes> tracks;
    Bytes end;  // the stream's end event
  } cases[] = {
      {"a rest of 200 ticks", {ending({0x81, 0x48})}, {0x81, 0x48, 0xFF, 0x2F, 0x00}},
      {"the longer of two tracks", {ending({0x10}), {0x83, 0x00, 0xFF, 0x2F, 0x00}}, {0x82, 0x20, 0xFF, 0x2F, 0x00}},
      {"an end at the last note", {ending({0x00})}, {0x00, 0xFF, 0x2F, 0x00}},
      {"an end before another track's note", {{0x10, 0xFF, 0x2F, 0x00}, ending({0x00})}, {0x00, 0xFF, 0x2F, 0x00}},
  };
  for (const auto& c : cases) {
    int32_t last = -1;
    const Bytes stream = Load(MidiFile(1, 96, c.tracks), &last);
    ASSERT_GE(stream.size(), c.end.size()) << c.what;
    EXPECT_EQ(Bytes(stream.end() - long(c.end.size()), stream.end()), c.end) << c.what;
    EXPECT_EQ(last, 0x60) << c.what;  // the last event written before the end
  }
}

// A length that runs past its chunk, is cut off by the chunk's end or is
// missing altogether ends the track there: what came before stays, nothing
// is read beyond the chunk.
TEST_F(MidiFileTest, ABadLengthEndsTheTrack) {
  const std::vector<Bytes> lengths = {{0x8F, 0xFF, 0xFF, 0x7F, 0x01, 0x02}, {0x81}, {}};
  for (uint8_t kind : {0xF0, 0xFF}) {
    for (const Bytes& length : lengths) {
      Bytes a = {0x00, 0xC0, 0x01, 0x00, kind};
      if (kind == 0xFF) a.push_back(0x01);
      a.insert(a.end(), length.begin(), length.end());
      const Bytes b = {0x05, 0xC1, 0x02, 0x00, 0xFF, 0x2F, 0x00};
      EXPECT_EQ(Load(MidiFile(1, 96, {a, b})), (Bytes{0x00, 0xC0, 0x01, 0x05, 0xC1, 0x02, 0x00, 0xFF, 0x2F, 0x00}))
          << int(kind) << " with " << length.size() << " length bytes";
    }
  }
}

TEST_F(MidiFileTest, BrokenFilesAreRefused) {
  const Bytes track = {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  Bytes shortHeader = MidiFile(1, 96, {track});
  shortHeader[7] = 5;
  Bytes otherChunk = MidiFile(1, 96, {track, track});
  otherChunk[14 + 8 + track.size()] = 'X';
  Bytes emptyChunk = MidiFile(1, 96, {track});
  emptyChunk[21] = 0;
  Bytes longChunk = MidiFile(1, 96, {track});
  longChunk[20] = 0x10;
  Bytes notMidi = MidiFile(1, 96, {track});
  notMidi[0] = 'R';
  Bytes missingTrack = MidiFile(1, 96, {track});
  missingTrack[11] = 2;
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"header body under six bytes", shortHeader},
      {"a chunk other than MTrk", otherChunk},
      {"a track of length 0", emptyChunk},
      {"a track longer than the file", longChunk},
      {"no MThd", notMidi},
      {"a track announced but missing", missingTrack},
      {"more than 258 tracks", MidiFile(1, 96, std::vector<Bytes>(259, track))},
      {"shorter than its header", Bytes{'M', 'T', 'h', 'd', 0, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Load(c.file).empty()) << c.what;
  EXPECT_FALSE(Load(MidiFile(1, 96, std::vector<Bytes>(258, track))).empty());
}

// A tempo meta event of any length is copied whole, as a system-exclusive
// block is; a division of 0 ticks a quarter loads as the file gives it.
class MidiTempoAndDivision : public MidiFileTest {};

TEST_F(MidiTempoAndDivision, TempoEventsOfAnyLengthAndADivisionOfZeroAreRead) {
  const Bytes track = {0x00, 0xFF, 0x51, 0x04, 0x0F, 0x42, 0x40, 0x09, 0x00, 0xFF, 0x51, 0x02,
                       0x07, 0xA1, 0x00, 0xFF, 0x51, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes stream = {0x00, 0xFF, 0x51, 0x04, 0x0F, 0x42, 0x40, 0x09, 0x00, 0xFF, 0x51, 0x02,
                        0x07, 0xA1, 0x00, 0xFF, 0x51, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(Load(MidiFile(0, 96, {track})), stream);
  Write("zero.mid", MidiFile(0, 0, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00}}));
  uint8_t* s = nullptr;
  int32_t length = 0, division = -1, last = 0;
  ASSERT_EQ(LoadSongFile("zero.mid", &s, &length, &division, &last), 1);
  EXPECT_EQ(division, 0);
  UnlockMemory(s, uint32_t(length));
  SoundFree(s);
}

TEST_F(MidiFileTest, ANameWithoutExtensionGetsMid) {
  const Bytes file = MidiFile(0, 96, {{0x00, 0xFF, 0x2F, 0x00}});
  const struct {
    const char* asked;
    const char* onDisk;
  } cases[] = {
      {"song", "song.mid"},
      {"dir.d\\song", "dir.d/song.mid"},
      {"song.x", "song.x"},
      {"dir.d\\song.mid", "dir.d/song.mid"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(root);
    Write(c.onDisk, file);
    uint8_t* stream = nullptr;
    int32_t length = 0, division = 0, last = 0;
    ASSERT_EQ(LoadSongFile(c.asked, &stream, &length, &division, &last), 1) << c.asked;
    EXPECT_EQ(length, 4);
    EXPECT_EQ(division, 96);
    UnlockMemory(stream, uint32_t(length));
    SoundFree(stream);
  }
  EXPECT_EQ(LoadSongFile(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  uint8_t* stream = reinterpret_cast<uint8_t*>(1);
  int32_t length = 0, division = 0, last = 0;
  EXPECT_EQ(LoadSongFile("missing", &stream, &length, &division, &last), 0);
  EXPECT_EQ(stream, nullptr);
}

}  // namespace
