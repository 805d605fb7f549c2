/*
 * Gives each test a fresh directory under /tmp as the host's root and removes it afterwards; the
 * helpers take paths relative to it.
 */
#include "installation.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "host/host.h"
#include "welt/einstellungen.h"

void Installation::SetUp() {
  host::reset();
  // No language from an earlier test: the messages a test reads are worded by it.
  Einstellungen.Sprache[0] = '\0';
  // mkdtemp writes the unique name over the X's, so this must be a writable array, not a pointer
  // to a literal.
  char vorlage[] = "/tmp/tarq-welt-XXXXXX";
  ASSERT_NE(mkdtemp(vorlage), nullptr);
  wurzel = vorlage;
  host::set_root(wurzel.string());
}

void Installation::TearDown() {
  // With an error code remove_all does not throw on a file system error, so cleaning up cannot
  // break a test.
  std::error_code fehler;
  std::filesystem::remove_all(wurzel, fehler);
}

void Installation::Schreibe(const std::string& rel, const std::string& inhalt, uint8_t xorByte) const {
  std::vector<uint8_t> bytes(inhalt.begin(), inhalt.end());
  for (uint8_t& b : bytes) {
    b ^= xorByte;
  }
  Schreibe(rel, bytes);
}

void Installation::Schreibe(const std::string& rel, const std::vector<uint8_t>& inhalt) const {
  std::filesystem::create_directories(Pfad(rel).parent_path());
  std::ofstream f(Pfad(rel), std::ios::binary);
  f.write(reinterpret_cast<const char*>(inhalt.data()), static_cast<std::streamsize>(inhalt.size()));
}

std::vector<uint8_t> Installation::Lies(const std::string& rel) const {
  std::ifstream f(Pfad(rel), std::ios::binary);
  // A file that cannot be opened reads as an empty vector, the same as an empty file.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
