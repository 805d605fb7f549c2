#include "tools/zufallsspieler/zufallsspieler.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "host/host.h"

namespace {

constexpr uint64_t Sekunde = 1000000;

struct Lauf {
  Laufoptionen Optionen;
  Programmkenntnis Kenntnis;
  std::mt19937 Zufall;
  uint64_t Schritt = 0;
  bool Gestartet = false;  // the start script has run
  uint64_t TasteWartetSeit = 0;
  std::set<std::string> Bildschirme;
  std::string LetzteAktion;
  bool Beendet = false;
  int Breite = 640, Hoehe = 480;  // of the screen shown
  uint64_t Bildhash = 0;          // of the last frame looked at while a key waited
  int Schliessungen = 0;          // windows closed
};
Lauf Zufallslauf;

// What the watchdog thread reads of the run.
struct Wache {
  std::atomic<uint64_t> Uhr{0};  // the virtual clock at the last host call
  std::atomic<uint64_t> Schritt{0};
  std::mutex Sperre;             // over the last step's script
} Wachdaten;

int Wuerfel(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(Zufallslauf.Zufall); }
int ImBereich(int von, int bis) { return von + Wuerfel(bis - von + 1); }

std::string Zeile(const std::string& befehl) { return befehl + "\n"; }
std::string Warte(int ms) { return Zeile("wait " + std::to_string(ms)); }
std::string Bewege(int x, int y) {
  return Zeile("scale " + std::to_string(Mausmassstab)) + Zeile("move " + std::to_string(x) + " " + std::to_string(y));
}

// The first steps, in which the player keeps off the inputs that end the
// program.
bool Schonzeit() { return Zufallslauf.Schritt <= Zufallslauf.Kenntnis.Vorlauf; }

// Whether the button pressed at the point would end the program now.
bool Endet(const std::string& knopf, int x, int y) {
  if (!Schonzeit()) return false;
  if (knopf == "right") return Zufallslauf.Kenntnis.RechtsEndet;
  if (Zufallslauf.Kenntnis.Endstellen == nullptr) return false;
  for (const Heissstelle& h : Zufallslauf.Kenntnis.Endstellen()) {
    if (x >= h.X && x < h.X + h.Breite && y >= h.Y && y < h.Y + h.Hoehe) return true;
  }
  return false;
}

bool EndetTaste(const std::string& name) {
  const std::vector<std::string>& e = Zufallslauf.Kenntnis.Endtasten;
  return Schonzeit() && std::find(e.begin(), e.end(), name) != e.end();
}

// A key, or a short wait for one that would end the program now.
std::string Druecke(const std::string& name) { return EndetTaste(name) ? Warte(100) : Zeile("key " + name); }

// A point on the screen, most often on a hot spot.
void Ort(bool heiss, int& x, int& y) {
  std::vector<Heissstelle> stellen;
  if (heiss && Zufallslauf.Kenntnis.Heissstellen != nullptr) stellen = Zufallslauf.Kenntnis.Heissstellen();
  if (!stellen.empty()) {
    const Heissstelle& h = stellen[size_t(Wuerfel(int(stellen.size())))];
    x = h.X + Wuerfel(std::max(h.Breite, 1));
    y = h.Y + Wuerfel(std::max(h.Hoehe, 1));
    return;
  }
  x = Wuerfel(Zufallslauf.Breite);
  y = Wuerfel(Zufallslauf.Hoehe);
}

std::string Klick(const char* knopf, bool heiss) {
  int x, y;
  Ort(heiss, x, y);
  const std::string hin = Bewege(x, y) + Warte(ImBereich(20, 300));
  return Endet(knopf, x, y) ? hin : hin + Zeile(std::string("click ") + knopf);
}

// With the button held over every point of the way: one that would end the
// program makes the drag a move to its end.
std::string Ziehen() {
  int x, y, zx, zy;
  Ort(true, x, y);
  Ort(false, zx, zy);
  std::string s = Bewege(x, y) + Warte(50) + Zeile("down left");
  bool endet = Endet("left", x, y);
  for (int k = 1; k <= 4; ++k) {
    const int px = x + (zx - x) * k / 4, py = y + (zy - y) * k / 4;
    endet = endet || Endet("left", px, py);
    s += Warte(60) + Bewege(px, py);
  }
  return endet ? Bewege(zx, zy) : s + Warte(100) + Zeile("up left");
}

std::string LangerDruck() {
  int x, y;
  Ort(true, x, y);
  const std::string knopf = Wuerfel(3) == 0 ? "right" : "left";
  const int dauer = ImBereich(400, 3000);
  if (Endet(knopf, x, y)) return Bewege(x, y) + Warte(dauer);
  return Bewege(x, y) + Zeile("down " + knopf) + Warte(dauer) + Zeile("up " + knopf);
}

std::string Text() {
  static const char Zeichen[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
  std::string wort;
  const int n = ImBereich(1, 10);
  for (int i = 0; i < n; ++i) {
    const char c = Zeichen[Wuerfel(int(sizeof Zeichen) - 1)];
    wort += EndetTaste(std::string(1, c)) ? 'x' : c;
  }
  if (wort.front() == ' ') wort.front() = 'x';
  return Zeile("type " + wort) + Warte(100) + (Wuerfel(2) == 0 ? Druecke("Enter") : "");
}

std::string Taste() {
  static const char* const Allgemein[] = {"Esc", "Enter", "Space", "Up", "Down", "Left", "Right", "Tab",
                                          "Backspace", "y", "n", "j", "1", "2", "3", "4"};
  const std::vector<std::string>& eigene = Zufallslauf.Kenntnis.Tasten;
  if (!eigene.empty() && Wuerfel(2) == 0) return Druecke(eigene[size_t(Wuerfel(int(eigene.size())))]);
  return Druecke(Allgemein[Wuerfel(int(std::size(Allgemein)))]);
}

// One step: an action by its weight, then a short pause. The script ends
// on a move, so that the next step is loaded as its last line runs.
std::string NaechsterSchritt() {
  struct Gewicht {
    int Anteil;
    std::string (*Aktion)();
  };
  static const Gewicht Aktionen[] = {
      {30, [] { return Klick("left", true); }},
      {8, [] { return Klick("left", false); }},
      {8, [] { return Klick("right", Wuerfel(2) == 0); }},
      {4, Ziehen},
      {4, LangerDruck},
      {6, [] { return Druecke("Esc"); }},
      {7, [] { return Druecke("Enter"); }},
      {10, Taste},
      {4, Text},
      {8, [] { return Warte(ImBereich(200, 4000)); }},
      {2, [] { return Warte(ImBereich(10000, 40000)); }},
      {3, [] {
         int x, y;
         Ort(Wuerfel(2) == 0, x, y);
         return Bewege(x, y);
       }},
  };
  int summe = 0;
  for (const Gewicht& g : Aktionen) summe += g.Anteil;
  int w = Wuerfel(summe);
  for (const Gewicht& g : Aktionen) {
    if (w < g.Anteil) {
      // The draws one by one: the operands of + are evaluated in an order
      // each compiler chooses, and the seed must repeat in every build.
      int x, y;
      Ort(false, x, y);
      const std::string aktion = g.Aktion();
      const int pause = ImBereich(50, 600);
      return aktion + Warte(pause) + Bewege(x, y);
    }
    w -= g.Anteil;
  }
  return Warte(100);
}

// The window closed and the question answered yes: Enter a few times, as
// a key still unread may take the first. The screen it happened on is
// reported at once, as the program may end in the step.
std::string Schliesse() {
  ++Zufallslauf.Schliessungen;
  const std::string bildschirm =
      Zufallslauf.Kenntnis.Bildschirm != nullptr ? Zufallslauf.Kenntnis.Bildschirm() : std::string("?");
  std::printf("close: step %llu at %.3f virtual s on %s\n", static_cast<unsigned long long>(Zufallslauf.Schritt),
              double(host::now_us()) / 1e6, bildschirm.c_str());
  std::fflush(stdout);
  if (Zufallslauf.Kenntnis.Schliesst != nullptr) Zufallslauf.Kenntnis.Schliesst();
  std::string s = Zeile("close");
  for (int k = 0; k < 3; ++k) s += Warte(1500) + Zeile("key Enter");
  return s + Warte(1500);
}

bool EinsIn(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(Zufallslauf.Zufall) == 0; }

// Now and then, once the first steps are played, the step closes the
// window, more often on the program's close points; without the options no
// draw is made, so that a seed repeats the runs it gave before.
bool SchliesstJetzt() {
  const Laufoptionen& o = Zufallslauf.Optionen;
  if (Schonzeit()) return false;
  const bool stelle = o.Schliessstelle > 0 && Zufallslauf.Kenntnis.Schliessstelle != nullptr &&
                      Zufallslauf.Kenntnis.Schliessstelle();
  if (stelle && EinsIn(o.Schliessstelle)) return true;
  return o.Schliessen > 0 && EinsIn(o.Schliessen);
}

void Lade(const std::string& skript) {
  std::string fehler;
  if (!host::load_script(skript, fehler)) MeldeFehler("the player wrote a bad script line: " + fehler + "\n" + skript);
}

std::string Einzeilig(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ';';
  }
  return text;
}

uint64_t Hash(const host::Frame& f, size_t schritt = 1) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < f.pixels.size(); i += schritt) h = (h ^ f.pixels[i]) * 1099511628211ull;
  return h;
}

void Pruefe(uint64_t jetzt) {
  if (Zufallslauf.Kenntnis.Pruefe != nullptr) {
    const std::string was = Zufallslauf.Kenntnis.Pruefe();
    if (!was.empty()) MeldeFehler(was);
  }
  // The screen's size now and then (a whole frame is dear), and at every
  // step while a key waits: a screen that answers only the mouse leaves the
  // key unread, but shows what the clicks did.
  const bool wartet = host::bios_key_waiting();
  if (!wartet && Zufallslauf.Schritt % 16 != 0) {
    Zufallslauf.TasteWartetSeit = jetzt;
    return;
  }
  const host::Frame bild = host::snapshot();
  Zufallslauf.Breite = std::max(bild.width, 1);
  Zufallslauf.Hoehe = std::max(bild.height, 1);
  const uint64_t hash = Hash(bild);
  if (!wartet || hash != Zufallslauf.Bildhash) {
    Zufallslauf.TasteWartetSeit = jetzt;
    Zufallslauf.Bildhash = hash;
  } else if (jetzt - Zufallslauf.TasteWartetSeit > Zufallslauf.Optionen.Haengezeit_s * Sekunde) {
    MeldeFehler("hang: a key has waited unread and the screen stood still for " +
                std::to_string(Zufallslauf.Optionen.Haengezeit_s) + " s of virtual time");
  }
}

void Bericht(bool schluss);

// Feeds the player's steps at the host's polls.
class Zufallseingabe : public host::Device {
 public:
  uint8_t read8(uint16_t) override { return 0xFF; }
  void write8(uint16_t, uint8_t) override {}
  void advance(uint64_t jetzt) override {
    Wachdaten.Uhr.store(jetzt, std::memory_order_relaxed);
    if (Zufallslauf.Beendet) return;
    if (Zufallslauf.Kenntnis.Beobachte != nullptr) {
      const std::string was = Zufallslauf.Kenntnis.Beobachte();
      if (!was.empty()) MeldeFehler(was);
    }
    if (!host::script_done()) return;
    if (jetzt >= Zufallslauf.Optionen.Minuten * 60 * Sekunde) {
      Bericht(true);
      host::exit(0);
    }
    if (!Zufallslauf.Gestartet) {
      Zufallslauf.Gestartet = true;
      Zufallslauf.TasteWartetSeit = jetzt;
    }
    Pruefe(jetzt);
    if (Zufallslauf.Kenntnis.Bildschirm != nullptr) Zufallslauf.Bildschirme.insert(Zufallslauf.Kenntnis.Bildschirm());
    ++Zufallslauf.Schritt;
    std::string schritt = SchliesstJetzt() ? Schliesse() : NaechsterSchritt();
    {
      const std::lock_guard<std::mutex> sperre(Wachdaten.Sperre);
      Zufallslauf.LetzteAktion = std::move(schritt);
    }
    Wachdaten.Schritt.store(Zufallslauf.Schritt, std::memory_order_relaxed);
    Lade(Zufallslauf.LetzteAktion);
  }
};
Zufallseingabe Eingabe;

// An unused port, so that the host counts the player among its devices.
constexpr uint16_t Eingabeport = 0x2E8;

// A program that spins without calling the host moves the virtual clock no
// more; no step comes then, so a thread of its own watches the clock in
// real time. It reports without a screenshot: the frame is the spinning
// thread's.
void Wachhund() {
  using Uhr = std::chrono::steady_clock;
  uint64_t zuletzt = Wachdaten.Uhr.load();
  Uhr::time_point seit = Uhr::now();
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const uint64_t jetzt = Wachdaten.Uhr.load();
    if (jetzt != zuletzt) {
      zuletzt = jetzt;
      seit = Uhr::now();
      continue;
    }
    if (Uhr::now() - seit < std::chrono::seconds(Zufallslauf.Optionen.Stillstand_s)) continue;
    const std::lock_guard<std::mutex> sperre(Wachdaten.Sperre);
    std::printf(
        "FAULT seed %u step %llu at %.3f virtual s: hang: the virtual clock stood still for %llu real s "
        "(the program spins without host calls)\nlast step: %s\n",
        Zufallslauf.Optionen.Saat, static_cast<unsigned long long>(Wachdaten.Schritt.load()), double(jetzt) / 1e6,
        static_cast<unsigned long long>(Zufallslauf.Optionen.Stillstand_s),
        Einzeilig(Zufallslauf.LetzteAktion).c_str());
    std::fflush(stdout);
    std::_Exit(3);
  }
}

// The report; with the program's last checks while its statics live. A
// broken check is a fault.
void Bericht(bool schluss) {
  if (Zufallslauf.Beendet) return;
  Zufallslauf.Beendet = true;
  std::string fehler = schluss && Zufallslauf.Kenntnis.Schluss != nullptr ? Zufallslauf.Kenntnis.Schluss() : "";
  std::printf("\nzufallsspieler: seed %u, %llu steps, %.1f virtual minutes, %zu screens", Zufallslauf.Optionen.Saat,
              static_cast<unsigned long long>(Zufallslauf.Schritt), double(host::now_us()) / 60e6,
              Zufallslauf.Bildschirme.size());
  if (Zufallslauf.Optionen.Schliessen > 0 || Zufallslauf.Optionen.Schliessstelle > 0) {
    std::printf(", %d windows closed", Zufallslauf.Schliessungen);
  }
  if (Zufallslauf.Kenntnis.Zahlen != nullptr) std::printf(", %s", Zufallslauf.Kenntnis.Zahlen().c_str());
  std::printf("\nscreens:");
  for (const std::string& b : Zufallslauf.Bildschirme) std::printf(" %s", b.c_str());
  std::printf("\n");
  if (!schluss && Zufallslauf.Kenntnis.Schluss != nullptr) {
    std::printf("the program ended by itself: its last checks were not made\n");
  }
  std::fflush(stdout);
  if (!fehler.empty()) {
    std::printf("FAULT at the end, seed %u: %s\n", Zufallslauf.Optionen.Saat, fehler.c_str());
    std::fflush(stdout);
    std::_Exit(3);
  }
}

// At the process's exit, with its code: the report if the program ended
// by itself, and whether the code is one of its own ends.
void Ausgang(int code, void*) {
  Bericht(false);
  const bool eigenes = Zufallslauf.Kenntnis.EigenesEnde != nullptr ? Zufallslauf.Kenntnis.EigenesEnde(code) : code == 0;
  if (eigenes) {
    std::printf("end: exit code %d, the program's own end\n", code);
  } else {
    std::printf("FAULT at the end, seed %u: exit code %d is no end of the program's own\n", Zufallslauf.Optionen.Saat,
                code);
  }
  std::fflush(stdout);
}

}  // namespace

bool LiesLaufoptionen(int argc, char** argv, Laufoptionen& o, std::vector<char*>& rest) {
  rest.assign(argv, argv + std::min(argc, 1));
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool wert = i + 1 < argc;
    if (a == "--saat" && wert) {
      o.Saat = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--minuten" && wert) {
      o.Minuten = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--start" && wert) {
      std::ifstream f(argv[++i], std::ios::binary);
      if (!f) {
        std::fprintf(stderr, "zufallsspieler: cannot read %s\n", argv[i]);
        return false;
      }
      std::ostringstream text;
      text << f.rdbuf();
      o.Startskript = text.str();
    } else if (a == "--fehlerbild" && wert) {
      o.Fehlerbild = argv[++i];
    } else if (a == "--stillstand" && wert) {
      o.Stillstand_s = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--schliessen" && wert) {
      o.Schliessen = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--schliessstelle" && wert) {
      o.Schliessstelle = std::strtoull(argv[++i], nullptr, 10);
    } else if (a.rfind("--", 0) == 0 && a != "--") {
      std::fprintf(stderr,
                   "usage: %s [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png] [--stillstand S] "
                   "[--schliessen N] [--schliessstelle N] [program arguments]\n",
                   argv[0]);
      return false;
    } else if (a != "--") {
      rest.push_back(argv[i]);
    }
  }
  rest.push_back(nullptr);
  return o.Minuten > 0;
}

void StarteZufallsspieler(int argc, char** argv, const Laufoptionen& o, const Programmkenntnis& k) {
  Zufallslauf.Optionen = o;
  Zufallslauf.Kenntnis = k;
  Zufallslauf.Zufall.seed(o.Saat);
  setenv("TARQ_HOST", "headless", 1);
  setenv("TARQ_CLOCK", "virtual", 1);
  setenv("TARQ_SEED", std::to_string(o.Saat).c_str(), 1);
  // The player ends the run at a step; the host's limit is the safety net.
  setenv("TARQ_MAX_TIME", std::to_string((o.Minuten + 1) * 60000).c_str(), 1);
  unsetenv("TARQ_INPUT");
  host::start(argc, argv);
  // Its scripts write no sound file: the synths need make none.
  host::keep_no_sound();
  host::map_ports(Eingabeport, Eingabeport, &Eingabe);
  Lade(o.Startskript.empty() ? Warte(1) + Bewege(320, 240) : o.Startskript + Bewege(320, 240));
  // The program may end the run through an exit of its own, after its
  // statics are gone: the handler reports with the player's own state
  // only. (on_exit: it learns the exit code.)
  on_exit(Ausgang, nullptr);
  if (o.Stillstand_s > 0) std::thread(Wachhund).detach();
}

std::string Bildsignatur() {
  const host::Frame f = host::snapshot();
  // Every 997th pixel: a moved pointer or a stepping ornament seldom
  // changes the name.
  const uint64_t h = Hash(f, 997);
  char text[48];
  std::snprintf(text, sizeof text, "%dx%d:%04llx", f.width, f.height, static_cast<unsigned long long>(h & 0xFFFF));
  return text;
}

void MeldeFehler(const std::string& was) {
  const bool bild = host::write_snapshot(Zufallslauf.Optionen.Fehlerbild);
  std::printf("FAULT seed %u step %llu at %.3f virtual s: %s\nlast step: %s\nlast screenshot: %s\n",
              Zufallslauf.Optionen.Saat, static_cast<unsigned long long>(Zufallslauf.Schritt),
              double(host::now_us()) / 1e6, was.c_str(), Einzeilig(Zufallslauf.LetzteAktion).c_str(),
              bild ? Zufallslauf.Optionen.Fehlerbild.c_str() : "(none)");
  std::fflush(stdout);
  Bericht(true);
  std::_Exit(3);
}

void Abschluss() { Bericht(true); }
