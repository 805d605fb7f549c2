// Shared by the player's tests: a fresh virtual PC with a temporary
// installation folder, the player's list record and hooks back to their
// defaults with a clock on the host's time, counted memory, and small
// animation files built chunk by chunk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "tools/formats/animation.h"
#include "video/video.h"

class Film : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Schreibe(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // Plays the named files (in the list's directory); the result.
  int Spiele(const std::vector<std::string>& namen);
  // Enters the player's mode for a selector.
  int Modus(int auswahl);
  host::Frame Schirm() const;

  std::filesystem::path wurzel;
  char fehlertext[200] = {};
  std::vector<std::string> namen;
  std::vector<const char*> zeiger;
};

// Blocks taken through the allocate hook and not given back.
extern int OffeneBloecke;
// The idle hook: counts its calls; returns 1 from call AbbruchNach on (0 = never).
extern int Leerlaeufe, AbbruchNach;
// Called by the idle hook with the current frame, when set.
extern void (*BeimLeerlauf)(int bild);

// A file of chunks: AN15 (frames, rate), the given middle, ENDE.
std::vector<uint8_t> Filmdatei(int32_t bilder, int32_t rate, const std::vector<uint8_t>& mitte);
// A plain 32 x 32 frame of one colour in codec 2.
std::vector<uint8_t> Einfarbig(uint8_t r, uint8_t g, uint8_t b, int breite = 32, int hoehe = 32);
