// Runs of a program of the build tree on a demo installation of its own,
// played by an input script: the installation, the run, the texts a run
// leaves, and its screenshots kept in the build tree for review.
#pragma once

#include <filesystem>
#include <string>

namespace demolauf {

namespace fs = std::filesystem;

// A fresh demo installation in a directory of its own (the test suite
// removes it when it ends), copied from the one the build made; empty when
// the copy failed.
fs::path NeueInstallation(const std::string& name);
// The same at ziel, which is emptied first; false when the copy failed.
bool KopiereDemo(const fs::path& ziel);

struct Ergebnis {
  int Code = -1;        // exit code, -1 after a signal
  std::string Ausgabe;  // standard output
  std::string Fehler;   // standard error
  std::string Dateien;  // the files it opened, a line each ("rb ANIM/sturm.anm"); not the failed opens
};
// Runs a program of the build tree in the installation with the input
// script, the virtual clock (the real one with echteUhr) and the seed,
// tracing the files it opens; fenster runs it in the SDL window.
// A run still going after `hoechstens` ms of its clock ends with code 124.
Ergebnis Spiele(const fs::path& demo, const std::string& programm, const std::string& skript,
                const std::string& argumente = "", bool fenster = false, int seed = 1,
                int hoechstens = 300000, bool echteUhr = false);

std::string Text(const fs::path& datei);

// The screenshots of the installation into tests/<bereich>/bilder of the
// build tree.
void BewahreBilder(const fs::path& demo, const std::string& bereich);

}  // namespace demolauf
