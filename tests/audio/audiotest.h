// Shared by the audio tests: a fresh virtual PC with an installation folder
// as the DOS root, the library's state back to program start, and a
// started library torn down after each case.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "wav_bytes.h"

// The settings of a Sound Blaster 16 for digital sound only.
inline constexpr char kSb16[] = "midi=none\nwave=blaster\nblaster=A220 I5 D1 H5 T6\n16bit=1\n";

class Audio : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Write(const std::string& name, const std::string& text) const;
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // Writes qxsound.cfg and starts the drivers from it; the result.
  int Start(const std::string& cfg);
  void Stop();
  // A looping square wave started on the running output, then half a second
  // played: the samples the card model gave in that time.
  std::vector<int16_t> HalfSecondOfSquareWave();

  std::filesystem::path root;
  bool started = false;
};

// A variable of the process's own environment set and empty while it
// lives, put back as it was after: the machine's getenv falls back on the
// process's environment for a name it holds none of its own for.
class EmptyVariable {
 public:
  explicit EmptyVariable(const char* name);
  ~EmptyVariable();
  EmptyVariable(const EmptyVariable&) = delete;
  EmptyVariable& operator=(const EmptyVariable&) = delete;

 private:
  std::string name_, kept_;
  bool had_ = false;
};

// The lines the library gives for the files and banks it refuses, from
// CollectNotices() on; the fixture's end unhooks them.
extern std::vector<std::string> Notices;
void CollectNotices();

// The first n characters of a row of the colour text screen.
std::string TextRow(int row, int n = 80);
// Root mean square of samples [from, to).
double Rms(const std::vector<int16_t>& s, size_t from, size_t to);

// A Standard MIDI File: the header, then each track's event bytes (delta
// times included) in an "MTrk" chunk.
std::vector<uint8_t> MidiFile(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks);
