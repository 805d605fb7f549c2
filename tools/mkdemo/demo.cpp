/*
 * Gathers the demo's ini sections and archive members in memory until SchreibeDemo writes them,
 * while Demo::Schreibe puts a file on disk at once. Schreibe spares files the player's programs
 * have changed: it compares checksums with frueher, the list of the previous run, and notes the
 * new ones in bestand. LiesBestand must therefore run before the first Schreibe, and SchreibeDemo
 * last, as it also writes the list for the next run.
 */
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "tools/mkdemo/mkdemo.h"

namespace {

std::string MitSchraegstrich(std::string pfad) {
  for (char& c : pfad) {
    if (c == '\\') c = '/';
  }
  return pfad;
}

std::filesystem::path Ziel(const Demo& demo, const std::string& pfad) {
  return std::filesystem::path(demo.wurzel) / MitSchraegstrich(pfad);
}

// FNV-1a: enough to tell a changed file from the one written.
uint64_t Pruefsumme(const std::vector<uint8_t>& daten) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : daten) h = (h ^ b) * 1099511628211ull;
  return h;
}

// The saves and what the setup program writes.
bool Spielerdatei(const std::string& pfad) {
  // Upper case makes the test blind to case, but the path must already have forward slashes for
  // SAVE/ to match.
  std::string gross = pfad;
  for (char& c : gross) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return gross == "TARQ.INI" || gross == "QXSOUND.CFG" || gross.starts_with("SAVE/");
}

// A player's file that is there with other bytes than mkdemo would write
// stays when mkdemo did not write it so last time, or keeps no list of it.
bool BleibtStehen(const Demo& demo, const std::string& pfad, uint64_t neu) {
  std::ifstream f(Ziel(demo, pfad), std::ios::binary);
  if (!f) return false;
  const std::vector<uint8_t> da{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  const uint64_t jetzt = Pruefsumme(da);
  // Equal bytes can be written again without loss, and doing so gets the file into the new list.
  if (jetzt == neu) return false;
  const auto alt = demo.frueher.find(pfad);
  // A sum listed last time that still fits the file means mkdemo's own earlier output, which may
  // be replaced.
  return alt == demo.frueher.end() || alt->second != jetzt;
}

void SchreibeIni(const Demo& demo, const std::string& name,
                 const std::vector<std::pair<std::string, std::vector<std::string>>>& sektionen) {
  std::string text;
  for (const auto& [kopf, zeilen] : sektionen) {
    text += kopf + "\r\n";
    for (const auto& z : zeilen) text += z + "\r\n";
    text += "\r\n";
  }
  demo.Schreibe(name, text);
}

}  // namespace

void Demo::Schreibe(const std::string& name, const std::vector<uint8_t>& daten) const {
  const std::string pfad = MitSchraegstrich(name);
  if (Spielerdatei(pfad)) {
    const uint64_t neu = Pruefsumme(daten);
    if (BleibtStehen(*this, pfad, neu)) {
      // The old sum is carried over, not that of the player's bytes: with the latter in the list,
      // the next run would take the file for its own and replace it.
      if (const auto alt = frueher.find(pfad); alt != frueher.end()) bestand[pfad] = alt->second;
      std::cout << "mkdemo: " << pfad << " stays as the player's programs left it\n";
      return;
    }
    bestand[pfad] = neu;
  }
  std::filesystem::path ziel = Ziel(*this, pfad);
  std::filesystem::create_directories(ziel.parent_path());
  std::ofstream f(ziel, std::ios::binary);
  f.write(reinterpret_cast<const char*>(daten.data()), static_cast<std::streamsize>(daten.size()));
  if (!f) std::cerr << "mkdemo: cannot write " << ziel << "\n";
}

void Demo::Schreibe(const std::string& pfad, const std::string& text) const {
  Schreibe(pfad, std::vector<uint8_t>(text.begin(), text.end()));
}

// Members keep the order of the calls within their archive.
void Demo::Packe(const std::string& archiv, const std::string& pfad, const std::vector<uint8_t>& daten,
                 uint16_t datum, uint16_t zeit) {
  archive[archiv].push_back({pfad, daten, datum, zeit});
}

void Demo::IniSektion(const std::string& kopf, const std::vector<std::string>& zeilen, bool auchVelkoran) {
  tarqIni.emplace_back(kopf, zeilen);
  if (auchVelkoran) velkoranIni.emplace_back(kopf, zeilen);
}

std::string InDemosprache(const Demo& demo, const std::string& de, const std::string& en, const std::string& fuge) {
  switch (demo.sprache) {
    case Demosprache::Deutsch: return de;
    case Demosprache::Englisch: return en;
    default: return de + fuge + en;
  }
}

void LiesBestand(Demo& demo) {
  // Without a list the loop does not run and frueher stays empty, so a player's file with other
  // bytes is kept.
  std::ifstream f(Ziel(demo, kDemoBestand));
  std::string zeile;
  while (std::getline(f, zeile)) {
    std::istringstream felder(zeile);
    uint64_t h = 0;
    std::string pfad;
    // A line is the sum in hex, a blank and the path; getline takes the rest of the line, so a
    // path may contain blanks.
    if (felder >> std::hex >> h >> std::ws && std::getline(felder, pfad) && Spielerdatei(pfad)) demo.frueher[pfad] = h;
  }
}

bool SchreibeDemo(const Demo& demo) {
  SchreibeIni(demo, "tarq.ini", demo.tarqIni);
  SchreibeIni(demo, "Velkoran.ini", demo.velkoranIni);
  for (const auto& [name, mitglieder] : demo.archive) {
    std::vector<uint8_t> bytes;
    std::string fehler;
    if (!BaueArchiv(mitglieder, bytes, fehler)) {
      std::cerr << "mkdemo: archive " << name << ": " << fehler << "\n";
      return false;
    }
    demo.Schreibe(name, bytes);
  }
  // The list follows the other writes because they fill bestand; a failed archive returns before
  // it and leaves the previous list in place.
  std::ostringstream liste;
  for (const auto& [pfad, h] : demo.bestand) liste << std::hex << h << ' ' << pfad << '\n';
  demo.Schreibe(kDemoBestand, liste.str());
  return true;
}
