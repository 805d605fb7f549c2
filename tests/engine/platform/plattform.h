// Shared fixture of the platform tests: a fresh virtual PC, an empty
// installation directory as the DOS root, and the engine's module state
// back to program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Sets every module of the engine's platform back to its state at program start.
void EngineZuruecksetzen();

class Plattform : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Path inside the installation ('/' separated).
  std::filesystem::path Pfad(const std::string& rel) const;
  void Schreibe(const std::string& rel, const std::string& inhalt) const;
  void Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const;
  std::string Lies(const std::string& rel) const;
  bool Existiert(const std::string& rel) const;

  std::filesystem::path wurzel;
};

// A started engine (InitModul with startflags on the installation as the
// test has written it before SetUp runs); the start log is kept.
class Gestartet : public Plattform {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Files the installation needs before the start.
  virtual void Installation() {}

  int startflags = 0;
  const char* ini = nullptr;
  int qxRet = 0;
  std::string startlog;
};

// Host fault settings (as TARQ_FAULT names them) taken over by the mouse
// driver and the video card as if the machine had just been switched on.
void Fehler(const char* text);

// Sends stdout to stderr, so that a death test sees what FehlerAbbruch prints.
void StdoutNachStderr();

std::vector<uint8_t> Bytes(const std::string& text);
// Pseudo-random bytes and a text with repeats, for round trips.
std::vector<uint8_t> Zufallsbytes(size_t n, uint32_t saat);
std::vector<uint8_t> Wiederholtext(size_t n);
