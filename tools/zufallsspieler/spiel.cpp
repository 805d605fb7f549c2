// zufallsspieler_spiel: the random player on the game program, in the
// installation of the working directory (or TARQ_ROOT).
//
//   zufallsspieler_spiel [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png] [ENG ...]
//
// Its clicks lean toward the hot spots of the town view, the place screens,
// the sea chart and the options menu. After each game day, also each day
// of a voyage, it checks the world's invariants as tools/weltlauf does; a
// broken one that is still broken the next day or a few virtual seconds
// later is a fault.
// Every save it sees written must load back and save again byte for byte
// (checked at the end of the run). Exit code 3 on a fault.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
#include "welt/kampfberichte.h"
#include "game/programm.h"
#include "regeln/spielstand.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "tools/weltlauf/weltlauf.h"
#include "tools/zufallsspieler/zufallsspieler.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "town/seekarte.h"
#include "town/stadtansicht.h"

namespace fs = std::filesystem;

namespace {

// Rows of the options menu and of the slot list (the menus' fonts).
constexpr int Optionszeilen = 11, Slotzeilen = 16;

void Fuege(std::vector<Heissstelle>& h, const Klickflaeche& f) {
  if (f.Aktiv != 0 && f.Breite > 0 && f.Hoehe > 0) h.push_back({f.X, f.Y, f.Breite, f.Hoehe});
}

std::vector<Heissstelle> Heissstellen() {
  std::vector<Heissstelle> h;
  const int ort = QuestZustand.Ortscode;
  if (LaufenderOrt != nullptr && LaufenderOrt->Flaechen != nullptr) {
    for (int k = 0; k < LaufenderOrt->Anzahl && k < MaxOrtsflaechen; ++k) Fuege(h, LaufenderOrt->Flaechen[k]);
  } else if (ort == OrtStadtansicht && AktuelleStadt >= 0 && AktuelleStadt < AnzahlStaedte) {
    for (const Klickflaeche& f : Stadtklickflaechen[AktuelleStadt]) Fuege(h, f);
  } else if (ort == OrtSeekarte) {
    for (const Klickflaeche& f : KartenKlickflaechen) Fuege(h, {f.X, f.Y, f.Breite, f.Hoehe, 1});
  } else if (ort == OrtOptionen) {
    for (int k = 0; k < Optionszeilen; ++k) h.push_back({120, 150 + k * 20, 400, 16});
    for (int k = 0; k < Slotzeilen; ++k) h.push_back({40, 146 + k * 15, 400, 14});
  }
  return h;
}

std::string Bildschirm() {
  return std::to_string(QuestZustand.Ortscode) + ":" + AktuellerBildschirm.Bildname;
}

// ------------------------------------------------------------ the days

struct Tage {
  int32_t Letzter = -1;       // the date at the last look; -1 before the first
  int Gespielt = 0;           // days that followed the one before (not loads or new games)
  uint64_t Wiederholung = 0;  // a broken check is asked again at this time
} Tageszaehlung;

constexpr uint64_t Sekunde = 1000000;

// The standings are held to -1000..1000 by the tick only: a turn may pass
// them until the next day, so they are not asked here.
std::string Welt() {
  Verstoesse v;
  PruefeWelt(v);
  return v.empty() ? "" : v.front();
}

// At the first host call after the date moved on, the day's tick has run:
// a voyage's days are checked one by one, not only where they stop. A
// screen may have paused the rules half way through a change, so a check
// that fails is a fault only when it fails again at the next day or a few
// virtual seconds later.
std::string PruefeTag() {
  const int32_t tag = SpielDatum.Datumszahl;
  const uint64_t jetzt = host::now_us();
  const bool neu = tag != Tageszaehlung.Letzter && Tageszaehlung.Letzter >= 0;
  if (neu && tag == Tageszaehlung.Letzter + 1) ++Tageszaehlung.Gespielt;
  Tageszaehlung.Letzter = tag;
  if (!neu && (Tageszaehlung.Wiederholung == 0 || jetzt < Tageszaehlung.Wiederholung)) return "";
  const std::string was = Welt();
  if (was.empty()) {
    Tageszaehlung.Wiederholung = 0;
    return "";
  }
  if (Tageszaehlung.Wiederholung == 0) {
    Tageszaehlung.Wiederholung = jetzt + 10 * Sekunde;
    return "";
  }
  return "world invariant broken after a day: " + was;
}

// A sea battle writes a new first line into its side's fight log and moves
// the others down; a load changes the log otherwise.
struct Gefechte {
  char Log[std::size(Kampfberichte)][Kampfberichtszeilen][100] = {};
  int Anzahl = 0;
} Gefechtszaehlung;

void ZaehleGefechte() {
  if (std::memcmp(Gefechtszaehlung.Log, Kampfberichte, sizeof Gefechtszaehlung.Log) == 0) return;
  for (size_t p = 0; p < std::size(Kampfberichte); ++p) {
    const bool neu = std::strncmp(Kampfberichte[p][0], Gefechtszaehlung.Log[p][0], 100) != 0 &&
                     std::strncmp(Kampfberichte[p][1], Gefechtszaehlung.Log[p][0], 100) == 0;
    if (neu) ++Gefechtszaehlung.Anzahl;
  }
  std::memcpy(Gefechtszaehlung.Log, Kampfberichte, sizeof Gefechtszaehlung.Log);
}

// Scripts begun: the quest state going from idle to a script that runs.
struct Skripte {
  int32_t Status = 0;
  int Anzahl = 0;
} Skriptzaehlung;

void ZaehleSkripte() {
  if (QuestZustand.Status == 1 && Skriptzaehlung.Status != 1) ++Skriptzaehlung.Anzahl;
  Skriptzaehlung.Status = QuestZustand.Status;
}

std::string Beobachte() {
  ZaehleGefechte();
  ZaehleSkripte();
  return PruefeTag();
}

// ----------------------------------------------------------- the saves

struct Spielstaende {
  std::map<std::string, fs::file_time_type> Gesehen;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Dateien;
  int Anzahl = 0;
} Spielstandsammlung;

constexpr size_t HoechstensBehalten = 400;

void SucheSpielstaende() {
  const std::string ordner = host::resolve(Einstellungen.Savepfad[0] != 0 ? Einstellungen.Savepfad : ".");
  std::error_code fehler;
  if (ordner.empty() || !fs::is_directory(ordner, fehler)) return;
  for (const fs::directory_entry& e : fs::directory_iterator(ordner, fehler)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".SAV") != 0) continue;
    const fs::file_time_type zeit = e.last_write_time(fehler);
    auto [stelle, neu] = Spielstandsammlung.Gesehen.emplace(name, zeit);
    if (!neu && stelle->second == zeit) continue;
    stelle->second = zeit;
    std::ifstream f(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    ++Spielstandsammlung.Anzahl;
    if (Spielstandsammlung.Dateien.size() < HoechstensBehalten)
      Spielstandsammlung.Dateien.emplace_back(name, std::move(bytes));
  }
}

std::string Pruefe() {
  SucheSpielstaende();
  return "";
}

std::string Schluss() {
  SucheSpielstaende();
  for (const auto& [name, bytes] : Spielstandsammlung.Dateien) {
    const std::string meldung = SpielstandAnwenden(bytes.data(), bytes.size());
    if (!meldung.empty()) return "the save " + name + " does not load back: " + meldung;
    const std::vector<uint8_t> wieder = SpielstandBytes();
    if (wieder != bytes) return "the save " + name + " saves back differently";
  }
  return "";
}

// The loader keeps its copy of the world in a static, made at the first
// load: a load of the world as it is makes it now.
void Vorbereiten() {
  const std::vector<uint8_t> welt = SpielstandBytes();
  SpielstandAnwenden(welt.data(), welt.size());
}

std::string Zahlen() {
  return std::to_string(Tageszaehlung.Gespielt) + " days, " + std::to_string(Gefechtszaehlung.Anzahl) +
         " sea battles, " + std::to_string(Skriptzaehlung.Anzahl) + " quest scripts, " +
         std::to_string(Spielstandsammlung.Anzahl) + " saves written, " +
         std::to_string(Spielstandsammlung.Dateien.size()) + " checked";
}

}  // namespace

int main(int argc, char** argv) {
  Laufoptionen o;
  std::vector<char*> programm;
  if (!LiesLaufoptionen(argc, argv, o, programm)) return 2;
  Programmkenntnis k;
  k.Heissstellen = Heissstellen;
  k.Bildschirm = Bildschirm;
  k.Pruefe = Pruefe;
  k.Beobachte = Beobachte;
  k.Schluss = Schluss;
  k.Zahlen = Zahlen;
  k.Vorbereiten = Vorbereiten;
  k.Tasten = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  StarteZufallsspieler(argc, argv, o, k);
  host::exit(Spielprogramm(static_cast<int>(programm.size()) - 1, programm.data()));
}
