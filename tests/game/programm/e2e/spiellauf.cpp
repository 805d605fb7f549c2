#include "spiellauf.h"

#include <cstdlib>
#include <fstream>

#include "regeln/spielstand.h"
#include "host/png_read.h"
#include "game/startmenue.h"
#include "town/seekarte.h"

namespace spiellauf {

namespace {

// Row heights of the demo's fonts: fonttarq (menus), fonttar2 (slot list).
constexpr int Haupthoehe = 16;
constexpr int Listenhoehe = 14;

// The bottom row of line m of the options menu and of the slot list.
int Optionszeile(int k) { return 168 + k * (Haupthoehe + 4); }
int Slotzeile(int m) { return 160 + m * (Listenhoehe + 1); }

}  // namespace

std::string Warte(int ms) { return "wait " + std::to_string(ms) + "\n"; }
std::string Taste(const std::string& name, int warten) { return "key " + name + "\n" + Warte(warten); }
std::string Klick(int x, int y, int warten) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Warte(300) + "click left\n" + Warte(warten);
}
std::string KurzKlick(int x, int y, int warten) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\n" + Warte(300) + "down left\nup left\n" + Warte(warten);
}
std::string RechtsKlick(int warten) { return "click right\n" + Warte(warten); }
std::string Foto(const std::string& datei) { return "shot " + datei + "\n"; }

std::string Eingabe(const std::string& text) {
  std::string s;
  for (int i = 0; i < 22; ++i) s += Taste("Backspace", 60);
  return s + "type " + text + "\n" + Warte(300) + Taste("Enter", 800);
}

int StartmodusZeile(int k) { return 200 + k * 2 * (Haupthoehe + 3) - 5; }
int ZielZeile(int k) { return 150 + k * (Haupthoehe + 5) - 5; }

std::string Startmenue(const NeuesSpiel& n) {
  const auto klick = n.KurzeKlicks ? KurzKlick : Klick;
  std::string s = Warte(6000) + "move 300 200\n" + Warte(300);
  if (!n.FotoStartmenue.empty()) s += Foto(n.FotoStartmenue);
  s += klick(300, 170, 5000);
  s += "type " + std::to_string(n.Namen.size()) + "\n" + Warte(300) + Taste("Enter", 1000);
  for (const std::string& name : n.Namen) s += Eingabe(name);
  s += Warte(4000);
  for (const std::string& schiff : n.Schiffe) s += Eingabe(schiff);
  s += Warte(1500);
  for (size_t k = 0; k < n.Wappen.size(); ++k) {
    const int a = n.Wappen[k];
    if (k == 0 && !n.FotoWappen.empty()) s += Foto(n.FotoWappen);
    s += klick(WappenX[a] + 50, WappenY[a] + 50, k + 1 < n.Wappen.size() ? 1000 : 2000);
  }
  s += n.StartmodusWahl.empty() ? klick(320, StartmodusZeile(n.Startmodus - 1), 2000) : n.StartmodusWahl;
  if (n.Namen.size() < 2) return s;
  if (!n.FotoZiel.empty()) s += Foto(n.FotoZiel);
  s += n.ZielWahl.empty() ? klick(80, ZielZeile(n.Ziel - 1), 1500) : n.ZielWahl;
  if (n.Ziel >= 3) {
    s += "move " + std::to_string(n.ZielX - 1) + " 300\n" + Warte(300) + "move " + std::to_string(n.ZielX) +
         " 300\n" + Warte(300) + "click left\n" + Warte(1000) + Taste("Enter", 1500);
  }
  for (size_t k = 0; k < n.Namen.size(); ++k) {
    const int zeile = Haupthoehe + 4;
    s += klick(100, 195 + n.Kapital[k] * zeile, 500) + klick(350, 195 + n.Schiffstyp[k] * zeile, 500);
    s += klick(80, 395, 1500);
  }
  return s;
}

NeuesSpiel EineKauffrau(int wappen) {
  NeuesSpiel n;
  n.Namen = {"Clara"};
  n.Schiffe = {"Moewe"};
  n.Wappen = {wappen};
  return n;
}

NeuesSpiel ZweiSpieler() {
  NeuesSpiel n;
  n.Namen = {"Anna", "Bert"};
  n.Schiffe = {"Seeadler", "Kormoran"};
  n.Wappen = {2, 0};
  n.Ziel = 3;
  n.ZielX = 320;
  n.Kapital = {1, 2};
  n.Schiffstyp = {2, 0};
  return n;
}

std::string ErsterZugBeendet(const NeuesSpiel& s) {
  return Startmenue(s) + Warte(8000) + Optionen() + OptionBeenden();
}

std::string Fortsetzen() { return Klick(300, 180 + 2 * (Haupthoehe + 3) - 10, 2000); }

std::string LadeAusStartmenue(int slot, int warten) {
  return Warte(6000) + Klick(300, 180 + 4 * (Haupthoehe + 3) - 10, 2000) + Klick(100, Slotzeile(slot) - 6, warten);
}

std::string Segle(int stadt) {
  const Klickflaeche& f = KartenKlickflaechen[stadt];
  return Taste("F3", 1500) + Klick(f.X + f.Breite / 2, f.Y + f.Hoehe / 2, 4000);
}

std::string Optionen(const std::string& foto) {
  return Taste("F4", 2000) + (foto.empty() ? "" : Foto(foto));
}

std::string OptionSpeichern(int slot) {
  return Klick(320, Optionszeile(7) - 6, 2000) + Klick(100, Slotzeile(slot) - 6, 1500) + "click left\n" +
         Warte(1000) + RechtsKlick(1500);
}

std::string OptionLaden(int slot) {
  return Klick(320, Optionszeile(6) - 6, 2000) + Klick(100, Slotzeile(slot) - 6, 3000);
}

std::string OptionLadenUndSchliessen(int slot) {
  return Klick(320, Optionszeile(6) - 6, 2000) + Klick(100, Slotzeile(slot) - 6, 1) + "close\n" + Warte(1500);
}

std::string Speichere(int slot) { return Taste("F4", 8000) + OptionSpeichern(slot); }

std::string OptionBeenden() { return Klick(320, Optionszeile(10) - 6, 1000) + Taste("Enter", 3000); }

std::string Spielstand(int slot) { return "SAVE/DEU/SAVE00" + std::to_string(slot) + ".SAV"; }

std::string LadeWelt(const fs::path& datei) {
  const std::vector<unsigned char> daten = Bytes(datei);
  if (daten.empty()) return "no file " + datei.string();
  return SpielstandAnwenden(daten.data(), daten.size());
}

std::vector<unsigned char> Bytes(const fs::path& datei) {
  std::ifstream f(datei, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

int Unterschied(const fs::path& a, const fs::path& b, int x, int y, int breite, int hoehe) {
  host::Frame fa, fb;
  if (!test_png::read_png(a.string(), fa).empty() || !test_png::read_png(b.string(), fb).empty()) return -1;
  if (fa.width != fb.width || fa.height != fb.height || x + breite > fa.width || y + hoehe > fa.height) return -1;
  int anders = 0;
  for (int j = y; j < y + hoehe; ++j) {
    for (int i = x; i < x + breite; ++i) anders += fa.pixels[size_t(j) * fa.width + i] != fb.pixels[size_t(j) * fb.width + i];
  }
  return anders;
}

int Punkte(const fs::path& bild, int x, int y, int breite, int hoehe, const std::function<bool(uint32_t)>& passt) {
  host::Frame f;
  if (!test_png::read_png(bild.string(), f).empty() || x + breite > f.width || y + hoehe > f.height) return -1;
  int n = 0;
  for (int j = y; j < y + hoehe; ++j)
    for (int i = x; i < x + breite; ++i) n += passt(f.pixels[size_t(j) * f.width + i] & 0xFFFFFF);
  return n;
}

bool MitFenster() {
  const char* anzeige = std::getenv("DISPLAY");
  const char* host = std::getenv("TARQ_HOST");
  return anzeige != nullptr && *anzeige != '\0' && (host == nullptr || std::string(host) != "headless");
}

}  // namespace spiellauf
