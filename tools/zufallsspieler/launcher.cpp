// zufallsspieler_launcher: the random player on the launcher, in the
// installation of the working directory (or TARQ_ROOT).
//
//   zufallsspieler_launcher [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png]
//
// Clicks lean toward the menu's four entries; its screens are counted by
// their look. For its first steps the player only points at the entries,
// so that the menu is played; then the run ends with the launcher's
// choice. Exit code 3 on a fault.
#include "host/host.h"
#include "launcher/startmenue.h"
#include "tools/zufallsspieler/zufallsspieler.h"

namespace {

std::vector<Heissstelle> Eintraege() {
  std::vector<Heissstelle> h;
  for (const Menueintrag& e : Menue) h.push_back({10, e.oben, 600, e.zeile - e.oben + 1});
  return h;
}

// The launcher ends with the code of the entry chosen.
bool Gewaehlt(int code) {
  for (const Menueintrag& e : Menue) {
    if (e.code == code) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Laufoptionen o;
  std::vector<char*> programm;
  if (!LiesLaufoptionen(argc, argv, o, programm)) return 2;
  Programmkenntnis k;
  k.Heissstellen = Eintraege;
  k.Bildschirm = Bildsignatur;
  k.Tasten = {"1", "2", "3", "4", "Esc", "Enter", "Up", "Down"};
  // Each entry's first character, Esc and the right button choose.
  k.Endtasten = {"1", "2", "3", "4", "Esc"};
  k.RechtsEndet = true;
  k.Endstellen = Eintraege;
  k.Vorlauf = 30;
  k.EigenesEnde = Gewaehlt;
  Mausmassstab = 1;
  StarteZufallsspieler(argc, argv, o, k);
  RunStartMenu();
}
