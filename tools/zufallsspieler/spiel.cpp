// zufallsspieler_spiel: the random player on the game program, in the
// installation of the working directory (or TARQ_ROOT).
//
//   zufallsspieler_spiel [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png] [ENG ...]
//
// Its clicks lean toward the hot spots of the town view, the place screens,
// the sea chart and the options menu. After each game day (once the day's
// steps are over) it checks the world's invariants as tools/weltlauf does;
// a broken one that is still broken a few virtual seconds later is a fault.
// Every save it sees written must load back and save again byte for byte
// (checked at the end of the run). Exit code 3 on a fault.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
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
  int32_t Erster = -1, Letzter = -1;
  uint64_t GeprueftNach = 0;  // the day's check falls due at this clock time
  uint64_t Wiederholung = 0;  // a broken check is asked again at this time
} T;

constexpr uint64_t Sekunde = 1000000;

// The standings are held to -1000..1000 by the tick only: a turn may pass
// them until the next day, so they are not asked here.
std::string Welt() {
  Verstoesse v;
  PruefeWelt(v);
  return v.empty() ? "" : v.front();
}

// After a new day, the world once the day loop has let go of it: a check
// that fails is asked again later, since a screen may have paused the rules
// half way through a change.
std::string PruefeTag() {
  const uint64_t jetzt = host::now_us();
  const int32_t tag = SpielDatum.Datumszahl;
  if (T.Erster < 0) T.Erster = T.Letzter = tag;
  if (tag != T.Letzter) {
    T.Letzter = tag;
    T.GeprueftNach = jetzt + 2 * Sekunde;
  }
  if (T.GeprueftNach == 0 || jetzt < T.GeprueftNach) return "";
  const std::string was = Welt();
  if (was.empty()) {
    T.GeprueftNach = T.Wiederholung = 0;
    return "";
  }
  if (T.Wiederholung == 0) {
    T.Wiederholung = jetzt + 10 * Sekunde;
    return "";
  }
  return jetzt < T.Wiederholung ? "" : "world invariant broken after a day: " + was;
}

// ----------------------------------------------------------- the saves

struct Spielstaende {
  std::map<std::string, fs::file_time_type> Gesehen;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Dateien;
  int Anzahl = 0;
} S;

constexpr size_t HoechstensBehalten = 400;

void SucheSpielstaende() {
  const std::string ordner = host::resolve(Einstellungen.Savepfad[0] != 0 ? Einstellungen.Savepfad : ".");
  std::error_code fehler;
  if (ordner.empty() || !fs::is_directory(ordner, fehler)) return;
  for (const fs::directory_entry& e : fs::directory_iterator(ordner, fehler)) {
    const std::string name = e.path().filename().string();
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".SAV") != 0) continue;
    const fs::file_time_type zeit = e.last_write_time(fehler);
    auto [stelle, neu] = S.Gesehen.emplace(name, zeit);
    if (!neu && stelle->second == zeit) continue;
    stelle->second = zeit;
    std::ifstream f(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    ++S.Anzahl;
    if (S.Dateien.size() < HoechstensBehalten) S.Dateien.emplace_back(name, std::move(bytes));
  }
}

std::string Pruefe() {
  SucheSpielstaende();
  return PruefeTag();
}

std::string Schluss() {
  SucheSpielstaende();
  for (const auto& [name, bytes] : S.Dateien) {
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
  return std::to_string(T.Erster < 0 ? 0 : T.Letzter - T.Erster) + " days, " + std::to_string(S.Anzahl) +
         " saves written, " + std::to_string(S.Dateien.size()) + " checked";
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
  k.Schluss = Schluss;
  k.Zahlen = Zahlen;
  k.Vorbereiten = Vorbereiten;
  k.Tasten = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  StarteZufallsspieler(argc, argv, o, k);
  host::exit(Spielprogramm(static_cast<int>(programm.size()) - 1, programm.data()));
}
