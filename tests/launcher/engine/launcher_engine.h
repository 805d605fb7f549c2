// Shared fixture of the launcher's engine tests: a fresh virtual PC, an
// empty installation directory as the DOS root, and the launcher's engine
// build back to program start; optionally started (InitModulAlt) on what
// the test has written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Sets every module of the launcher's engine build back to program start.
void LauncherZuruecksetzen();

class LauncherEngine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Pfad(const std::string& rel) const { return wurzel / rel; }
  void Schreibe(const std::string& rel, const std::string& inhalt) const;
  void Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const;
  std::vector<uint8_t> Lies(const std::string& rel) const;

  std::filesystem::path wurzel;
};

class Gestartet : public LauncherEngine {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Files the installation needs before the start.
  virtual void Installation() {}

  int startflags = 0;
  std::string startlog;
};

// Host fault settings (as TARQ_FAULT names them), taken over by the mouse
// driver and the video card as if the machine had just been switched on.
void Fehler(const char* text);

// A font of the given height for codes 20h-7Fh: every glyph a filled box of
// (code mod 5) + 2 columns, advance one more; without width tables when
// `fest` is set.
std::vector<uint8_t> Testfont(int hoehe, bool fest = false);
// A picture file of the virtual screen: pixel (x, y) = (x + y) mod 256,
// palette entry i = (i / 4, i / 4, i / 4).
std::vector<uint8_t> Testbild(bool gepackt, int breite = 640, int hoehe = 480);
