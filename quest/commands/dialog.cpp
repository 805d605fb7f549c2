// #6, #8 and #5: reading a dialogue line and its text number, the speaker
// colours, the order of text and animation by the dialogue-text option, the
// drawing, and the reading wait.
#include "quest/commands/dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basis/zahltext.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "host/host.h"
#include "quest/logik.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "quest/skriptlesen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/textbox.h"

namespace {

constexpr int32_t Farbpaare[14][2] = {{9, 0}, {1, 0},  {15, 0}, {13, 0}, {11, 0}, {4, 0}, {6, 0},
                                      {9, 0}, {1, 0},  {3, 0},  {4, 0},  {1, 0},  {1, 0}, {26, 0}};

// One dialogue line as read from the script.
struct Zeile {
  std::string Sprecher;
  std::string Befehl;     // the animation command, upper case; empty for none
  std::string Text;
  int32_t Farbe = 0;
  int32_t Randfarbe = 0;
};

// The text layout: x of the lines, their width and the bottom row of the
// first one.
struct Layout {
  int X;
  int Breite;
  int Erste;
};

Layout Grundlayout() { return {Einstellungen.ScrollX + 10, 620, 100}; }

// The animation layout beside the window; a sound keeps the whole width and
// needs no reading time.
void MitBefehl(const Zeile& z, Layout& l) {
  if (z.Befehl.empty()) return;
  l.Erste = 2 * FontHoehe() + 42;
  if (z.Befehl.rfind("SOUND", 0) == 0) {
    Lesezeit = 0;
  } else {
    l.Breite = 250;
  }
}

// Up to and including ')', at most 200 characters, upper case.
std::string LiesBefehl(int32_t& pos) {
  std::string befehl;
  for (char c = SkriptZeichen(pos); c != 0 && befehl.size() < 200; c = SkriptZeichen(++pos)) {
    befehl += c;
    if (c == ')') {
      ++pos;
      break;
    }
  }
  return Gross(befehl);
}

// The number after the next ':' from pos on (normally the next line).
int32_t Textnummer(int32_t& pos) {
  while (pos < Logikende && SkriptZeichen(pos) != ':') ++pos;
  ++pos;
  return QuestTextnummer(LiesWort(pos, 20, " "));
}

void Nimm(Zeile& z, int32_t nummer) {
  z.Text = LadeQuestText(nummer);
  Lesezeit = static_cast<int32_t>(z.Text.size());
}

// The lines of the text from line `erste` on, each wrapped to the width.
void ZeichneZeilen(const std::string& text, const Layout& l, int farbe, int randfarbe) {
  SetzeFarbe(farbe);
  const char* rest = text.c_str();
  for (int k = 0; rest != nullptr && *rest != 0; ++k) {
    const int y = l.Erste + k * (FontHoehe() + 1);
    if (y > 479) break;
    rest = SchreibeZeileMindestensEinWort(y, l.X, l.Breite, rest, 0, 0, randfarbe);
  }
}

void ZeichneName(const std::string& name, int x, int y, int breite, const Zeile& z) {
  SetzeFarbe(z.Randfarbe);
  SchreibeZeile(y + 1, x + 1, breite, name.c_str(), 0, 0);
  SetzeFarbe(z.Farbe);
  SchreibeZeile(y, x, breite, name.c_str(), 0, 0);
}

void ZeichneSprecher(const Zeile& z, Layout l) {
  if (z.Befehl.empty()) {
    ZeichneName(z.Sprecher, l.X, l.Erste - (FontHoehe() + 1), 630, z);
  } else {
    ZeichneName(z.Sprecher, l.X, l.Erste, l.Breite, z);
    l.Erste += FontHoehe() + 1;
  }
  ZeichneZeilen(z.Text, l, z.Farbe, z.Randfarbe);
}

void ZeichneEigeneWorte(const Zeile& z, Layout l) {
  l.Erste = 480 - (4 * FontHoehe() + 8);
  ZeichneZeilen(z.Text, l, 5, 7);
}

// The command played; the reading time follows its answer.
void Spiele(const Zeile& z) {
  if (Klang.SpieleAnimationsbefehl(z.Befehl.c_str()) != 0) {
    Lesezeit = static_cast<int32_t>(z.Text.size());
  } else {
    SchmuAn();
    Lesezeit = 0;
  }
}

// Text and animation in the order of the dialogue-text option.
void Zeige(const Zeile& z, const Layout& l, void (*zeichne)(const Zeile&, Layout)) {
  if (Einstellungen.Textschalter == 1) {
    MausAus();
    zeichne(z, l);
    MausAn();
    if (!z.Befehl.empty()) Lesezeit = Klang.SpieleAnimationsbefehl(z.Befehl.c_str()) != 0 ? static_cast<int32_t>(z.Text.size()) : 0;
    return;
  }
  if (!z.Befehl.empty()) Spiele(z);
  if (Lesezeit > 0) zeichne(z, l);
}

std::string OhneEndleer(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The choice of a #5 weight list [a1,a2,...]: the first i with
// a(i-1) < r <= a(i) for a draw r of 1..ak. Blanks beside a bound are no
// bound of their own: one read as 0 shifted every later candidate by one.
int32_t Gewichtswahl(int32_t& pos) {
  std::vector<int64_t> grenzen;
  while (SkriptZeichen(pos) != 0 && SkriptZeichen(pos) != ']') {
    pos = UeberspringeLeer(pos + 1);
    const std::string zahl = LiesWort(pos, 19, ",] ");
    grenzen.push_back(ZahlImBereich(zahl.c_str(), 0, INT32_MAX));
    pos = UeberspringeLeer(pos);
  }
  if (SkriptZeichen(pos) == ']') ++pos;
  if (grenzen.empty()) return 1;
  const int32_t r = std::clamp<int32_t>(ZufallOhneWiederholung(static_cast<int32_t>(grenzen.back())), 0,
                                        static_cast<int32_t>(grenzen.back()));
  int64_t vorher = 0;
  for (size_t i = 0; i < grenzen.size(); ++i) {
    if (vorher < r && r <= grenzen[i]) return static_cast<int32_t>(i + 1);
    vorher = grenzen[i];
  }
  return 1;
}

int32_t Anzahlwahl(int32_t& pos) {
  ++pos;
  const int64_t n = ZahlImBereich(LiesWort(pos, 9, ") ").c_str(), 0, 999999999);
  if (SkriptZeichen(pos) == ')') ++pos;
  return std::clamp<int32_t>(ZufallOhneWiederholung(static_cast<int32_t>(n)), 0, static_cast<int32_t>(n));
}

}  // namespace

int HoleSprecherFarbe(const char* sprecher) {
  std::string schluessel = OhneEndleer(Gross(sprecher));
  // Departs: the key is cut to the 79 characters an entry holds before its end, as a longer one stored cut would never match its entry again.
  if (schluessel.size() >= sizeof Sprecher[0].Name) schluessel.resize(sizeof Sprecher[0].Name - 1);
  for (int i = 0; i < AnzahlSprecher; ++i) {
    SprecherSatz& s = Sprecher[i];
    if (s.Name[0] == 0) {
      std::snprintf(s.Name, sizeof s.Name, "%s", schluessel.c_str());
      s.Farbe = Farbpaare[Farbpaarzaehler][0];
      s.Randfarbe = Farbpaare[Farbpaarzaehler][1];
      Farbpaarzaehler = Farbpaarzaehler >= 13 ? 0 : Farbpaarzaehler + 1;
    }
    if (schluessel == s.Name) return i;
  }
  return 0;
}

void LoescheSprecher() {
  for (int i = 0; i < 13; ++i) Sprecher[i].Name[0] = 0;
}

void ZeigeText(int32_t pos, int8_t art) {
  Layout l = Grundlayout();
  Zeile z;
  int32_t p = pos + 2;
  if (SkriptZeichen(p) == ' ') {
    ++p;
    z.Sprecher = LiesWort(p, 80, ">");
    if (SkriptZeichen(p) == '>') {
      ++p;
      z.Befehl = LiesBefehl(p);
    }
    const SprecherSatz& s = Sprecher[HoleSprecherFarbe(z.Sprecher.c_str())];
    z.Farbe = s.Farbe;
    z.Randfarbe = s.Randfarbe;
  }
  Nimm(z, Textnummer(p));
  if (art == 1) {
    MitBefehl(z, l);
    Zeige(z, l, ZeichneSprecher);
  } else {
    Zeige(z, l, ZeichneEigeneWorte);
  }
}

void ZeigeZufallsText(int32_t& pos) {
  int32_t p = pos + 2;
  // Departs: the count or weights are sought on the command's own line, as a search running on would take a later line's animation command for them.
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '(' && SkriptZeichen(p) != '[') ++p;
  int32_t wahl = 1;
  if (SkriptZeichen(p) == '(') wahl = Anzahlwahl(p);
  if (SkriptZeichen(p) == '[') wahl = Gewichtswahl(p);
  p = UeberspringeLeer(p);
  Zeile z;
  z.Sprecher = LiesWort(p, 70, "");
  for (int32_t i = 0; i < wahl && p < Logikende; ++p) {
    if (SkriptZeichen(p) == 'T' && SkriptZeichen(p + 1) == ':') {
      ++i;
      ++p;
    }
  }
  const int32_t nummer = QuestTextnummer(LiesWort(p, 20, " "));
  p = UeberspringeLeer(p);
  if (SkriptZeichen(p) == '>') {
    ++p;
    z.Befehl = LiesBefehl(p);
    p = UeberspringeLeer(p);
  }
  const std::string marke = Gross(LiesWort(p, 80, " "));
  const SprecherSatz& s = Sprecher[HoleSprecherFarbe(z.Sprecher.c_str())];
  z.Farbe = s.Farbe;
  z.Randfarbe = s.Randfarbe;
  Nimm(z, nummer);
  Layout l = Grundlayout();
  MitBefehl(z, l);
  Zeige(z, l, ZeichneSprecher);
  pos = marke.empty() ? p : FindeMarke(marke);
}

void WarteAufLeser() {
  int32_t n = Lesezeit;
  if (n <= 0) {
    n = 3;
  } else if (n < 30) {
    n = 30;
  }
  WarteMausLos();
  for (int32_t i = 0; i < 5 * n; ++i) {
    WarteBild(2);
    if (MausAbfrage() != 0) break;
  }
}

void ZeichneSzeneNeu() {
  ZeigeBild(HoleSichtSeite());
  SchmuAn();
  MausAbfrage();
  ZeichneSchmu();
  SchmuAus();
}

// Evenly over 1..n: every candidate of a #5 list can come.
// Departs: 1..n drawn evenly, and no redraw for n of 1 or less, as (random + 1) x n / 32767 nearly never gives n and 1 drawn again would hang.
int32_t ZufallOhneWiederholung(int32_t n) {
  int32_t wert = 0;
  do {
    const int64_t r = 1 + static_cast<int64_t>(host::rand()) * n / (host::kRandMax + 1);
    wert = n <= 0 ? n : static_cast<int32_t>(std::clamp<int64_t>(r, 1, n));
  } while (n > 1 && wert == LetzteZiehung);
  LetzteZiehung = wert;
  return wert;
}
