#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/mkdemo/mkdemo.h"

namespace {

std::filesystem::path Ziel(const Demo& demo, std::string pfad) {
  for (char& c : pfad) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(demo.wurzel) / pfad;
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

void Demo::Schreibe(const std::string& pfad, const std::vector<uint8_t>& daten) const {
  std::filesystem::path ziel = Ziel(*this, pfad);
  std::filesystem::create_directories(ziel.parent_path());
  std::ofstream f(ziel, std::ios::binary);
  f.write(reinterpret_cast<const char*>(daten.data()), static_cast<std::streamsize>(daten.size()));
  if (!f) std::cerr << "mkdemo: cannot write " << ziel << "\n";
}

void Demo::Schreibe(const std::string& pfad, const std::string& text) const {
  Schreibe(pfad, std::vector<uint8_t>(text.begin(), text.end()));
}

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
  return true;
}
