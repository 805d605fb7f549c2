// zufallsspieler_spiel: the random player on the game program, in the
// installation of the working directory (or TARQ_ROOT).
//
//   zufallsspieler_spiel [--saat N] [--minuten N] [--start SCRIPT] [--fehlerbild FILE.png]
//                        [--schliessen N] [--schliessstelle N] [ENG ...]
//
// Its clicks lean toward the hot spots of the town view, the place screens,
// the sea chart and the options menu. After each game day the run plays,
// also each day of a voyage, it checks the world's invariants as
// tools/weltlauf does (not after a load, whose world may stand inside a
// turn); a broken one that is still broken the next day or a few virtual
// seconds later is a fault.
// Every save it sees written must load back and save again byte for byte;
// inside a turn in port, right after the world has changed, it saves
// itself and loads that save at once (see below). With --schliessen it
// closes the window now and then and answers yes: the autosave then must
// load and hold the newest world the run passed where the player could
// save; with --schliessstelle it closes more often while the trading book or
// the warehouse book is open. Exit code 3 on a fault.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "welt/einstellungen.h"
#include "welt/kampfberichte.h"
#include "welt/namen.h"
#include "game/programm.h"
#include "game/spielschleife.h"
#include "regeln/neuesspiel.h"
#include "regeln/schiffe.h"
#include "regeln/spielstand.h"
#include "regeln/spielstandbereiche.h"
#include "welt/welt.h"
#include "host/host.h"
#include "welt/questzustand.h"
#include "welt/texte.h"
#include "tools/weltlauf/weltlauf.h"
#include "tools/zufallsspieler/zufallsspieler.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/tastenkuerzel.h"
#include "town/menues.h"
#include "town/seekarte.h"
#include "town/speicherpunkt.h"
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
  uint64_t Wiederholung = 0;  // a broken check is asked again at this time; 0: none
} Tageszaehlung;

constexpr uint64_t Sekunde = 1000000;

// The standings are held to -1000..1000 by the tick only: a turn may pass
// them until the next day, so they are not asked here.
std::string Welt() {
  Verstoesse v;
  PruefeWelt(v);
  return v.empty() ? "" : v.front();
}

// At the first host call after the date moved on by a day outside a turn in
// port, the day's tick has run: a voyage's days are checked one by one, not
// only where they stop. Any other change of the date is a load (the start
// menu's or the options'), whose world may stand inside a turn, where the
// checks of a day's end do not hold yet: it drops a check asked again. A
// screen may have paused the rules half way through a change, so a check
// that fails is a fault only when it fails again at the next day or a few
// virtual seconds later.
std::string PruefeTag() {
  const int32_t tag = SpielDatum.Datumszahl;
  const uint64_t jetzt = host::now_us();
  const bool neu = tag != Tageszaehlung.Letzter && Tageszaehlung.Letzter >= 0;
  const bool gespielt = neu && tag == Tageszaehlung.Letzter + 1 && AktuellePhase() != Spielphase::Hafenzug;
  if (gespielt) ++Tageszaehlung.Gespielt;
  if (neu && !gespielt) Tageszaehlung.Wiederholung = 0;
  Tageszaehlung.Letzter = tag;
  if (!gespielt && (Tageszaehlung.Wiederholung == 0 || jetzt < Tageszaehlung.Wiederholung)) return "";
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

// ------------------------------------------------ the window closed

// What a point where the player could save was: a transaction finished in
// a place, also one he left by a hot key, or another.
enum class Punkt { Sonst, Geschaeft, Taste };

// The worlds the run passed where the player could save (the points in
// port where it waits for his input, the transactions he finished in a
// place, the autosaves the game writes as a turn begins, the games he
// loads): the newest as the save file holds it, those before it by a
// hash of their bytes; what a close is judged by when the game has ended:
// the autosave as it stood and where it lies.
struct Schliessungen {
  bool An = false;  // the player closes the window now and then
  std::vector<uint8_t> Neueste;
  Punkt Art = Punkt::Sonst;  // a transaction finished in a place, also one left by a hot key
  std::vector<uint8_t> Hafen;  // the last pass of the town view noted, as memory holds it; empty after another
  int Geschaefte = 0, Tasten = 0;  // such points noted, and those left by a hot key
  std::set<uint64_t> Fruehere;
  bool Geschlossen = false;
  bool Angemeldet = false;
  std::string Pfad;
  fs::file_time_type Vorher;
} Schliessung;

uint64_t Welthash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

void MerkeWelt(const std::vector<uint8_t>& welt, Punkt art = Punkt::Sonst) {
  if (!Schliessung.An || welt == Schliessung.Neueste) return;
  if (!Schliessung.Neueste.empty()) Schliessung.Fruehere.insert(Welthash(Schliessung.Neueste));
  Schliessung.Neueste = welt;
  Schliessung.Hafen.clear();
  Schliessung.Art = art;
  Schliessung.Geschaefte += art != Punkt::Sonst ? 1 : 0;
  Schliessung.Tasten += art == Punkt::Taste ? 1 : 0;
}

std::vector<uint8_t> Dateibytes(const fs::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

// ----------------------------------------------------------- the saves

// The saves the game writes (its autosaves, the options' slots): each must
// load back and save again byte for byte. They are checked at the next
// point where the player could save, and at the end those written since.
struct Spielstaende {
  std::map<std::string, fs::file_time_type> Gesehen;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> Offen;  // not yet checked
  int Anzahl = 0, Geprueft = 0;
} Spielstandsammlung;

constexpr size_t HoechstensOffen = 400;

// The saves written since the last look; those the player wrote himself
// (`sammeln` false) are only noted as seen.
void SucheSpielstaende(bool sammeln) {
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
    if (!sammeln) continue;
    std::vector<uint8_t> bytes = Dateibytes(e.path());
    if (name == "SAVE000.SAV" && !Schliessung.Geschlossen) MerkeWelt(bytes);
    ++Spielstandsammlung.Anzahl;
    if (Spielstandsammlung.Offen.size() < HoechstensOffen) Spielstandsammlung.Offen.emplace_back(name, std::move(bytes));
  }
}

// A turn in port, free in the town (no days to wait, not in prison), no
// script running and no place about to open but, where `taste` allows it,
// one the player's hot key forced.
bool FreiImHafen(bool taste = false) {
  const int p = AktuellerSpieler, t = AktuelleStadt;
  return AktuellePhase() == Spielphase::Hafenzug && p >= 0 && p < AnzahlMenschensitze && t >= 0 &&
         t < AnzahlStaedte && Spieler[p].Reisetage <= 0 && Spieler[p].Reedezeit[t] <= 0 && Spieler[p].Kerker[t] <= 0 &&
         QuestZustand.Status != 1 && (QuestZustand.Ortswechsel == 0 || (taste && OrtswechselPerTaste()));
}

// Such a turn where the player could save from the cabin's options: the
// town view, the cabin or the options.
bool Speicherpunkt() {
  const int ort = QuestZustand.Ortscode;
  return FreiImHafen() && (ort == OrtStadtansicht || ort == OrtKajuete || ort == OrtOptionen);
}

// A game the player loads in the options or the start menu is the newest
// world where he could save, whatever it holds: the game's own hook runs,
// then the world it loaded is noted, after an autosave the game wrote
// before it. A transaction he finished in a place, its panel closed, is
// one too where he stands free in his turn in port, also when he left the
// place by a hot key: the world as the town view would hold it (its place
// code, no place change pending), noted after such an autosave too. When
// the click that began it began a quest first (the tavern's hire), the
// world the game takes for it, without that quest's start.
// The passes of the town view, the cabin and the options where he stands
// free are noted as the game takes them, also while a step or the start
// script runs on (a turn's first pass, say, that a book opened by the same
// step leaves behind).
// Each hung in front of the game's hook once the game set it.
void (*SpielGeladenImSpiel)() = nullptr;
void (*GeschaeftsendeImSpiel)() = nullptr;
void (*SpeicherpunktImSpiel)() = nullptr;

void Geladen() {
  if (SpielGeladenImSpiel != nullptr) SpielGeladenImSpiel();
  SucheSpielstaende(true);
  MerkeWelt(SpielstandBytes());
}

void ImHafen() {
  if (SpeicherpunktImSpiel != nullptr) SpeicherpunktImSpiel();
  if (!Schliessung.An || !Speicherpunkt()) return;
  // Looked at as memory holds it, into a buffer that stays: the game passes
  // here many times a second.
  static std::vector<uint8_t> jetzt;
  SpielstandImSpeicher(jetzt);
  if (jetzt == Schliessung.Hafen) return;
  SucheSpielstaende(true);
  MerkeWelt(SpielstandAusSpeicher(jetzt));
  Schliessung.Hafen = jetzt;
}

void VorDerQuest() {
  SucheSpielstaende(true);
  MerkeWelt(SpielstandBytes(), Punkt::Geschaeft);
}

void Abgeschlossen() {
  // Asked before the game's hook, which ends the transaction.
  const bool vorDerQuest = MitGeschaeftVorDerQuest(VorDerQuest);
  if (GeschaeftsendeImSpiel != nullptr) GeschaeftsendeImSpiel();
  if (vorDerQuest || !FreiImHafen(true)) return;
  SucheSpielstaende(true);
  const int32_t ort = QuestZustand.Ortscode, wechsel = QuestZustand.Ortswechsel;
  QuestZustand.Ortscode = OrtStadtansicht;
  QuestZustand.Ortswechsel = 0;
  MerkeWelt(SpielstandBytes(), wechsel == 1 ? Punkt::Taste : Punkt::Geschaeft);
  QuestZustand.Ortscode = ort;
  QuestZustand.Ortswechsel = wechsel;
}

void HaengeAn(Haken<void()>& haken, void (*vor)(), void (*&spiel)()) {
  if (haken.ziel == vor) return;
  spiel = haken.ziel;
  haken = vor;
}

std::string Beobachte() {
  HaengeAn(SpielGeladen, Geladen, SpielGeladenImSpiel);
  HaengeAn(Geschaeftsende, Abgeschlossen, GeschaeftsendeImSpiel);
  HaengeAn(::Speicherpunkt, ImHafen, SpeicherpunktImSpiel);
  ZaehleGefechte();
  ZaehleSkripte();
  return PruefeTag();
}

// The saves not yet checked; the world is then the last one loaded.
std::string PruefeOffeneSpielstaende() {
  std::string fehler;
  for (const auto& [name, bytes] : Spielstandsammlung.Offen) {
    const std::string meldung = SpielstandAnwenden(bytes.data(), bytes.size());
    ++Spielstandsammlung.Geprueft;
    if (!meldung.empty()) fehler = "the save " + name + " does not load back: " + meldung;
    else if (SpielstandBytes() != bytes) fehler = "the save " + name + " saves back differently";
    if (!fehler.empty()) break;
  }
  Spielstandsammlung.Offen.clear();
  return fehler;
}

// The field of the save file that holds the byte.
std::string Feld(size_t stelle) {
  for (const Feldbereich& f : Spielstandfelder()) {
    for (int n = 0; n < f.Anzahl[0] * f.Anzahl[1] * f.Anzahl[2]; ++n) {
      const int i[3] = {n / f.Anzahl[2] / f.Anzahl[1], n / f.Anzahl[2] % f.Anzahl[1], n % f.Anzahl[2]};
      const size_t ab = Spielstandstelle(Feldstelle(f, i));
      if (stelle >= ab && stelle < ab + f.Breite) return Feldname(f, i);
    }
  }
  return "byte " + std::to_string(stelle);
}

// The field where two worlds as the save file holds them first differ.
std::string ErstesAnderesFeld(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const auto anders = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first;
  return Feld(static_cast<size_t>(anders - a.begin()));
}

// The saves the player makes inside a turn: each time the world has
// changed since the last point where he could save (a trade, a hire, a
// build, a repair, a loan, a donation, a quest, a battle), he saves there
// through the options' routine into a slot or as the autosave (never while
// he closes the window now and then: the autosave a close is judged by is
// the game's), loads that save at once and compares the world it left with
// the world it loaded.
struct Zwischenspeicherung {
  std::vector<uint8_t> Welt;  // the world at the last save point
  std::mt19937 Wahl;
  int Gemacht = 0, Geladen = 0;
} Zwischenstaende;

// The load that compares empties the ships waiting for a quest, which the
// save does not hold; the game goes on with them.
struct WartendeSchiffe {
  SchiffsDaten Schiff[AnzahlMenschensitze];
  int32_t Frist[AnzahlMenschensitze];
  WartendeSchiffe() {
    std::copy(std::begin(WartendesSchiff), std::end(WartendesSchiff), Schiff);
    std::copy(std::begin(Wartefrist), std::end(Wartefrist), Frist);
  }
  ~WartendeSchiffe() {
    std::copy(std::begin(Schiff), std::end(Schiff), WartendesSchiff);
    std::copy(std::begin(Frist), std::end(Frist), Wartefrist);
  }
};

std::string Zwischenspeichern(const std::vector<uint8_t>& welt) {
  const bool autosave = Zwischenstaende.Wahl() % 2 == 0 && !Schliessung.An;
  const int slot = autosave ? 0 : 1 + static_cast<int>(Zwischenstaende.Wahl() % (AnzahlSlots - 1));
  const std::string wo = autosave ? "the autosave" : "slot " + std::to_string(slot);
  const std::string meldung = autosave ? SpeichereAutosave() : SpeichereInSlot(slot);
  if (meldung != (autosave ? "" : WG(324))) return "a save made in port (" + wo + ") is not written: " + meldung;
  ++Zwischenstaende.Gemacht;
  SucheSpielstaende(false);
  const Ladeergebnis e = LadeSpielstand(Spielstandname(slot).c_str());
  if (!e.geladen) return "a save made in port (" + wo + ") is refused: " + e.meldung;
  ++Zwischenstaende.Geladen;
  const std::vector<uint8_t> geladen = SpielstandBytes();
  if (geladen == welt) return "";
  return "a save made in port (" + wo + ") loads another world: " + ErstesAnderesFeld(welt, geladen);
}

// At a point where the player could save: one of his own if the world has
// changed, then the saves the game wrote since the last such point; the
// game goes on in its world as it was.
std::string PruefeZwischenstand() {
  if (!Speicherpunkt()) return "";
  const std::vector<uint8_t> welt = SpielstandBytes();
  const bool geaendert = welt != Zwischenstaende.Welt;
  if (!geaendert && Spielstandsammlung.Offen.empty()) return "";
  if (geaendert) MerkeWelt(welt);
  Zwischenstaende.Welt = welt;
  const WartendeSchiffe warten;
  std::string fehler = geaendert ? Zwischenspeichern(welt) : "";
  if (fehler.empty()) fehler = PruefeOffeneSpielstaende();
  if (!fehler.empty()) return fehler;
  const std::string zurueck = SpielstandAnwenden(welt.data(), welt.size());
  return zurueck.empty() ? "" : "the world in port does not load: " + zurueck;
}

// A step after a close: the question was answered no (a key left unread
// took it), and the game plays on.
void SpieltWeiter() {
  if (!Schliessung.Geschlossen) return;
  Schliessung.Geschlossen = false;
  std::printf("close: answered no, the game plays on\n");
}

std::string Pruefe() {
  SpieltWeiter();
  SucheSpielstaende(true);
  return PruefeZwischenstand();
}

std::string Schluss() {
  SucheSpielstaende(true);
  return PruefeOffeneSpielstaende();
}

// At the exit after a close: the saves written since the last look load
// back alike, and the autosave (written by the close or kept) holds the
// newest world the run passed where the player could save, once it passed
// one.
void PruefeSchliessung(int, void*) {
  if (!Schliessung.Geschlossen) return;
  std::error_code nicht;
  const bool geschrieben = fs::last_write_time(Schliessung.Pfad, nicht) != Schliessung.Vorher;
  const std::string wer = geschrieben ? "the autosave the close wrote" : "the autosave the close kept";
  const std::vector<uint8_t> autosave = Dateibytes(Schliessung.Pfad);
  const std::string fehler = Schluss();
  if (!fehler.empty()) MeldeFehler(wer + ": " + fehler);
  if (geschrieben && !SpielstandAnwenden(autosave.data(), autosave.size()).empty()) MeldeFehler(wer + " is refused");
  if (!Schliessung.Neueste.empty() && autosave != Schliessung.Neueste) {
    MeldeFehler(wer + (Schliessung.Fruehere.count(Welthash(autosave)) != 0
                           ? " holds an older world than the newest where the player could save ("
                           : " holds a world the run passed at no point where the player could save (") +
                ErstesAnderesFeld(Schliessung.Neueste, autosave) + " differs)");
  }
  std::printf(geschrieben ? "close: autosave written, loads, holds the newest world where the player could save\n"
                          : "close: autosave kept, holds the newest world where the player could save\n");
  std::printf("close: %d transactions finished in a place were save points, %d of them left by a hot key\n",
              Schliessung.Geschaefte, Schliessung.Tasten);
  if (Schliessung.Art != Punkt::Sonst) std::printf("close: the newest save point was a transaction finished in a place\n");
  if (Schliessung.Art == Punkt::Taste) std::printf("close: the newest save point was a place left by a hot key\n");
}

bool Gezeigt(int bild) {
  const char* name = Ortsbild(bild);
  return name != nullptr && GleicherName(name, AktuellerBildschirm.Bildname);
}

// The book open in a turn in port: the trading book or the warehouse book
// (its goods pages, or its pages of warehouses and the manufactory), or
// none.
const char* OffenesBuch() {
  if (AktuellePhase() != Spielphase::Hafenzug || QuestZustand.Status == 1) return nullptr;
  if (Gezeigt(OrtHandelsbuchbild)) return "the trading book";
  if (Gezeigt(OrtLagerbuchbild)) return "the warehouse book";
  return nullptr;
}

// The books are where the player closes more often: each trade or booking
// confirmed there is a save point, and an amount may be on its way.
bool ImBuch() { return OffenesBuch() != nullptr; }

// Where the close landed, by what the player sees.
const char* Wo() {
  const int p = AktuellerSpieler;
  const bool aufSee = p >= 0 && p < AnzahlMenschensitze && Spieler[p].Reisetage > 0;
  if (AktuellePhase() == Spielphase::Ausserhalb) return "the start menu or the game's end";
  if (std::strcmp(AktuellerBildschirm.Bildname, " ") == 0) return "a sea battle";
  if (QuestZustand.Status == 1) return "a quest";
  if (Speicherpunkt()) return "port, where he could save";
  if (OffenesBuch() != nullptr) return OffenesBuch();
  if (AktuellePhase() == Spielphase::Hafenzug) return "port, a place, question, slider or film";
  return aufSee ? "the days at sea" : "the turn and day loops in port (arrival, news, prison, waiting)";
}

// As the player closes the window: the autosave as it stands and where the
// close landed, and the check at the exit, which runs before the static
// objects made so far go (the loader's among them, made here by loading the
// world as it is).
void Schliesst() {
  const std::string pfad = host::resolve(Spielstandname(0));
  std::printf("close: in %s\n", Wo());
  Schliessung.Geschlossen = true;
  Schliessung.Pfad = pfad;
  std::error_code nicht;
  Schliessung.Vorher = fs::last_write_time(pfad, nicht);
  if (Schliessung.Angemeldet) return;
  Schliessung.Angemeldet = true;
  const std::vector<uint8_t> welt = SpielstandBytes();
  const WartendeSchiffe warten;
  SpielstandAnwenden(welt.data(), welt.size());
  on_exit(PruefeSchliessung, nullptr);
}

// An exit of the game's own: its return from main and a close in a game
// (0), the start menu's quit and a close outside a game, every human player
// out of the game (1).
bool EigenesEnde(int code) {
  return code == 0 || (code == 1 && (AktuellePhase() == Spielphase::Ausserhalb || ZaehleAktiveSpieler() == 0));
}

std::string Zahlen() {
  return std::to_string(Tageszaehlung.Gespielt) + " days, " + std::to_string(Gefechtszaehlung.Anzahl) +
         " sea battles, " + std::to_string(Skriptzaehlung.Anzahl) + " quest scripts, " +
         std::to_string(Spielstandsammlung.Anzahl) + " saves written, " +
         std::to_string(Spielstandsammlung.Geprueft) + " checked, " + std::to_string(Zwischenstaende.Gemacht) +
         " saves in port, " + std::to_string(Zwischenstaende.Geladen) + " loaded";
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
  k.EigenesEnde = EigenesEnde;
  k.Tasten = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
  k.Schliesst = Schliesst;
  k.Schliessstelle = ImBuch;
  Schliessung.An = o.Schliessen > 0 || o.Schliessstelle > 0;
  Zwischenstaende.Wahl.seed(o.Saat);
  StarteZufallsspieler(argc, argv, o, k);
  const int code = Spielprogramm(static_cast<int>(programm.size()) - 1, programm.data());
  Abschluss();
  host::exit(code);
}
