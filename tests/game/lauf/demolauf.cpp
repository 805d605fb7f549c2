/*
 * Plays one input script per run of a built program, each in its own copy of the demo
 * installation. NeueInstallation makes the copy, and Spiele writes the script into it, starts the
 * program through the shell from inside it and gathers the files left there into an Ergebnis.
 * Callers read further files with Text and may keep the pictures with BewahreBilder before they
 * delete the directory.
 */
#include "demolauf.h"

#include "dateispur.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace demolauf {

namespace {

std::string Pfad(const std::string& programm) { return std::string(TARQ_BINARY_DIR) + "/" + programm; }

}  // namespace

bool KopiereDemo(const fs::path& ziel) {
  std::error_code fehler;
  // A target that does not exist yet is no error here, and the copy sets fehler anew, so the
  // result speaks for the copy alone.
  fs::remove_all(ziel, fehler);
  fs::copy(TARQ_LAUF_DEMO, ziel, fs::copy_options::recursive, fehler);
  return !fehler;
}

fs::path NeueInstallation(const std::string& name) {
  const fs::path demo = fs::temp_directory_path() / ("tarq-" + name + "-" + std::to_string(std::random_device{}()));
  return KopiereDemo(demo) ? demo : fs::path();
}

Ergebnis Spiele(const fs::path& demo, const std::string& programm, const std::string& skript,
                const std::string& argumente, bool fenster, int seed, int hoechstens, bool echteUhr) {
  std::ofstream(demo / "eingabe.txt") << skript;
  // The X libraries' own blocks would count as leaks and change the code.
  const std::string lecks = fenster ? " ASAN_OPTIONS=detect_leaks=0" : "";
  // The cd comes first because the trace, the input and both redirected outputs are relative names
  // that must land in the installation.
  const std::string befehl = "cd " + demo.string() + " &&" + lecks + " TARQ_HOST=" + (fenster ? "window" : "headless") +
                             (echteUhr ? " TARQ_CLOCK=real" : " TARQ_CLOCK=virtual") + " TARQ_SEED=" + std::to_string(seed) +
                             " TARQ_MAX_TIME=" + std::to_string(hoechstens) + " TARQ_TRACE=dateien.txt TARQ_INPUT=eingabe.txt " + Pfad(programm) + " " + argumente +
                             " > ausgabe.txt 2> fehler.txt";
  const int s = std::system(befehl.c_str());
  Ergebnis e;
  e.Code = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  e.Ausgabe = Text(demo / "ausgabe.txt");
  e.Fehler = Text(demo / "fehler.txt");
  // The check of what every run asked for gets the whole trace; the run's
  // own checks only the files that opened.
  const std::string spur = Text(demo / "dateien.txt");
  std::ofstream(dateispur::NeueSpur(programm), std::ios::binary) << spur;
  std::istringstream zeilen(spur);
  for (std::string zeile; std::getline(zeilen, zeile);) {
    // The mark "! " drops a line wherever it stands in it; "rb ANIM/sturm.anm" stays.
    if (zeile.find("! ") == std::string::npos) e.Dateien += zeile + "\n";
  }
  return e;
}

std::string Text(const fs::path& datei) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream f(datei, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void BewahreBilder(const fs::path& demo, const std::string& bereich) {
  const fs::path bilder = fs::path(TARQ_BINARY_DIR) / "tests" / bereich / "bilder";
  fs::create_directories(bilder);
  // Only the top directory is searched, and a picture of the same name from an earlier run is
  // overwritten.
  for (const auto& e : fs::directory_iterator(demo)) {
    if (e.path().extension() == ".png") {
      fs::copy_file(e.path(), bilder / e.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
}

}  // namespace demolauf
