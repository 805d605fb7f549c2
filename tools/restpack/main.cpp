// restpack: the packer tool for the engine's containers.
//   restpack archiv ZIEL.OVX QUELLE   every file of QUELLE and of its
//                                     sub-directories (one level) as members
//   restpack einz ZIEL DATEI          a compressed single file
//   restpack liste ARCHIV.OVX         the members with length, date, time
//   restpack aus ARCHIV.OVX ZIEL      every member into ZIEL/DIR/NAME
// It reads archives with the engine's own reader, so what it lists is what
// the engine finds.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/archiv.h"
#include "engine/platform/archivdatei.h"
#include "tools/formats/archivpacker.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged on hosts that translate line ends. A file that cannot be
// opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> LiesDatei(const fs::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Creates missing parent directories first, which lets Aus write DIR/NAME without preparing DIR. A
// bare file name has no parent, so that step is skipped for it. The result is the stream's state,
// so a failed open also comes back as false.
bool SchreibeDatei(const fs::path& pfad, const std::vector<uint8_t>& daten) {
  if (pfad.has_parent_path()) fs::create_directories(pfad.parent_path());
  std::ofstream f(pfad, std::ios::binary);
  f.write(reinterpret_cast<const char*>(daten.data()), static_cast<std::streamsize>(daten.size()));
  return static_cast<bool>(f);
}

std::string Gross(std::string s) {
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII letters,
  // hence the cast.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The file's modification time in DOS packing.
void DosZeitVon(const fs::path& pfad, uint16_t& datum, uint16_t& zeit) {
  auto t = fs::last_write_time(pfad);
  // The file clock may count from another epoch than the system clock, so the file's distance from
  // now is carried over to the system clock's now.
  auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
      t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm tm{};
  localtime_r(&tt, &tm);
  int jahr = tm.tm_year + 1900;
  // The DOS year field counts from 1980, so anything earlier is clamped to 1980-01-01 00:00:00.
  if (jahr < 1980) {
    datum = DosDatum(1980, 1, 1);
    zeit = 0;
    return;
  }
  // tm_mon runs from 0 to 11, while the DOS month starts at 1.
  datum = DosDatum(jahr, tm.tm_mon + 1, tm.tm_mday);
  zeit = DosZeit(tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void Mitglied(std::vector<ArchivMitglied>& mitglieder, const fs::path& datei, const std::string& verz) {
  ArchivMitglied m;
  // Directory "sub" and file "a.txt" give "SUB\A.TXT"; an empty verz means the root and gives just
  // "A.TXT".
  m.pfad = (verz.empty() ? "" : Gross(verz) + "\\") + Gross(datei.filename().string());
  m.daten = LiesDatei(datei);
  DosZeitVon(datei, m.datum, m.zeit);
  mitglieder.push_back(std::move(m));
}

int Archiv(const fs::path& ziel, const fs::path& quelle) {
  std::vector<ArchivMitglied> mitglieder;
  // The iteration order is unspecified, so members reach BaueArchiv in no fixed order.
  for (const auto& e : fs::directory_iterator(quelle)) {
    if (e.is_regular_file()) Mitglied(mitglieder, e.path(), "");
    if (!e.is_directory()) continue;
    // Only regular files are taken here, so directories below this level are skipped.
    for (const auto& u : fs::directory_iterator(e.path())) {
      if (u.is_regular_file()) Mitglied(mitglieder, u.path(), e.path().filename().string());
    }
  }
  std::vector<uint8_t> bytes;
  std::string fehler;
  // On failure the reason is in fehler and the target file is not touched.
  if (!BaueArchiv(mitglieder, bytes, fehler)) {
    std::cerr << "restpack: " << fehler << "\n";
    return 1;
  }
  return SchreibeDatei(ziel, bytes) ? 0 : 1;
}

int Einz(const fs::path& ziel, const fs::path& quelle) {
  uint16_t datum, zeit;
  // Fills both values on every path that returns. It throws when the source does not exist, before
  // the target is created.
  DosZeitVon(quelle, datum, zeit);
  return SchreibeDatei(ziel, BaueEinzeldatei(LiesDatei(quelle), datum, zeit)) ? 0 : 1;
}

// The members of an archive as the engine reads them; false when it is not one.
bool Mitglieder(const std::string& archiv, std::vector<Archiveintrag>& eintraege, std::vector<std::string>& pfade) {
  int verz = 0;
  // The first call passes no buffers and only yields the member count, negative on failure. The
  // second fills the arrays sized from it and returns 0 on success.
  int n = LiesArchivVerzeichnis(archiv.c_str(), nullptr, nullptr, verz);
  if (n < 0) return false;
  eintraege.resize(static_cast<size_t>(n));
  PackVerz tabelle[kArchivVerzMax];
  if (LiesArchivVerzeichnis(archiv.c_str(), eintraege.data(), tabelle, verz) != 0) return false;
  for (const Archiveintrag& e : eintraege) {
    std::string v, d;
    EntpackeVerz(tabelle[e.verz], v);
    EntpackeName(e.name, d);
    // Root members get no directory prefix, matching the paths Mitglied builds. pfade is appended
    // to, so it must come in empty to stay index-aligned with eintraege.
    pfade.push_back(v == kWurzelVerz ? d : v + "\\" + d);
  }
  return true;
}

int Liste(const std::string& archiv) {
  std::vector<Archiveintrag> e;
  std::vector<std::string> pfade;
  if (!Mitglieder(archiv, e, pfade)) {
    std::cerr << "restpack: not an archive: " << archiv << "\n";
    return 1;
  }
  for (size_t i = 0; i < e.size(); ++i) {
    // The date holds year, month and day in 7, 4 and 5 bits: 23143 gives 45, 3, 7, so 2025-03-07.
    // The time holds seconds in steps of two: 28079 gives 13, 45, 15, so 13:45:30.
    std::printf("%-21s %10u  %04d-%02d-%02d %02d:%02d:%02d\n", pfade[i].c_str(), e[i].laenge,
                1980 + (e[i].datum >> 9), (e[i].datum >> 5) & 15, e[i].datum & 31, e[i].zeit >> 11,
                (e[i].zeit >> 5) & 63, (e[i].zeit & 31) * 2);
  }
  return 0;
}

int Aus(const std::string& archiv, const fs::path& ziel) {
  std::vector<Archiveintrag> e;
  std::vector<std::string> pfade;
  if (!Mitglieder(archiv, e, pfade)) {
    std::cerr << "restpack: not an archive: " << archiv << "\n";
    return 1;
  }
  // Stops at the first member that fails; files already written stay in place.
  for (const std::string& pfad : pfade) {
    Archivdatei* d = OeffneArchivMitglied(archiv.c_str(), pfad.c_str(), "rb");
    if (!d) {
      std::cerr << "restpack: cannot open member " << pfad << "\n";
      return 1;
    }
    std::vector<uint8_t> daten(static_cast<size_t>(d->laenge));
    // Cuts the buffer to the count actually read, so a short read leaves no zero padding in the
    // output.
    daten.resize(static_cast<size_t>(LiesArchivDatei(daten.data(), 1, d->laenge, d)));
    SchliesseArchivDatei(d);
    std::string datei = pfad;
    for (char& c : datei) {
      // Member paths use the DOS separator; the host path needs a slash for SchreibeDatei to see
      // DIR as a parent.
      if (c == '\\') c = '/';
    }
    if (!SchreibeDatei(ziel / datei, daten)) return 1;
  }
  return 0;
}

// Passes the name to fopen unchanged; main installs it as a hook before any command runs.
FILE* OeffneHier(const char* name, const char* modus) { return std::fopen(name, modus); }

}  // namespace

int main(int argc, char** argv) {
  // Paths here are the host's own, not DOS paths inside an installation.
  SetzeArchivRoutinen(nullptr, nullptr, OeffneHier, nullptr, nullptr);
  // Without arguments the command is empty, matches nothing and ends at the usage text with code
  // 2. Failing commands return 1.
  std::string befehl = argc > 1 ? argv[1] : "";
  if (befehl == "archiv" && argc == 4) return Archiv(argv[2], argv[3]);
  if (befehl == "einz" && argc == 4) return Einz(argv[2], argv[3]);
  if (befehl == "liste" && argc == 3) return Liste(argv[2]);
  if (befehl == "aus" && argc == 4) return Aus(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: restpack archiv ZIEL.OVX QUELLE | einz ZIEL DATEI | liste ARCHIV.OVX | aus ARCHIV.OVX ZIEL\n");
  return 2;
}
