// The start and end of a script run, the pass loop over the logic buffer,
// the labels and the answer switches.
#include "quest/logik.h"

#include <cstring>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/dateizugriff.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/schriften.h"
#include "quest/commands/antwortmenue.h"
#include "quest/commands/dialog.h"
#include "quest/commands/rechnen.h"
#include "quest/commands/verzweigung.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

bool Ist(int32_t pos, char a, char b) { return SkriptZeichen(pos + 1) == a && SkriptZeichen(pos + 2) == b; }

void MerkeScroll() { Einstellungen.ScrollX = HoleScrollX(); }

void Antwortmenue(int32_t& pos) {
  ScrollAus();
  MerkeScroll();
  SchmuAus();
  pos = ZeigeAntwortAuswahl(pos);
  ZeichneSzeneNeu();
}

void Flaechenwahl(int32_t& pos) {
  ScrollAn(Einstellungen.ScrollX, 4);
  ZeichneSzeneNeu();
  pos = ZeigeAuswahl(pos);
  ScrollAus();
  MerkeScroll();
  ZeichneSzeneNeu();
}

// #6 (art 1, colour 2) and #8 (art 2, colour 5).
void Text(int32_t pos, int8_t art) {
  WarteMausLos();
  ScrollAus();
  SchmuAus();
  MerkeScroll();
  SetzeFarbe(art == 1 ? 2 : 5);
  ZeigeText(pos, art);
  WarteAufLeser();
  ZeichneSzeneNeu();
  SetzeFarbe(1);
}

void Zufallstext(int32_t& pos) {
  WarteMausLos();
  ScrollAus();
  MerkeScroll();
  SchmuAus();
  ZeigeZufallsText(pos);
  WarteAufLeser();
  ZeichneSzeneNeu();
}

void Szene(int32_t& pos) {
  ZeigeSzene(pos);
  MerkeScroll();
  ScrollAus();
}

// The tests of one pass at a '#', in their fixed order, each on the two
// bytes after the position as it stands when its turn comes.
void Befehle(int32_t& pos) {
  if (Ist(pos, '7', ' ')) Antwortmenue(pos);
  if (Ist(pos, '2', ' ')) Flaechenwahl(pos);
  if (Ist(pos, '6', ' ') || Ist(pos, '6', 0)) Text(pos, 1);
  if (Ist(pos, '8', ' ') || Ist(pos, '8', 0)) Text(pos, 2);
  if (Ist(pos, '2', '0')) SpringeZuMarke(pos);
  if (Ist(pos, '1', '0')) {
    if (SkriptZeichen(pos + 4) == 'E' && SkriptZeichen(pos + 5) == 'N' && SkriptZeichen(pos + 6) == 'D') Endeflag = 1;
    BerechneZeile(pos);
  }
  if (Ist(pos, '1', '1')) SetzeGegenstand(pos);
  if (Ist(pos, '1', '2')) DefiniereGegenstaende(pos);
  if (Ist(pos, '4', ' ')) Szene(pos);
  if (Ist(pos, '3', ' ')) VergleicheWerte(pos);
  if (Ist(pos, '5', ' ')) Zufallstext(pos);
}

void Lade(const char* logikdatei) {
  const std::string pfad = std::string(Einstellungen.Questpfad) + logikdatei;
  Klang.LadeAncDatei(pfad.c_str());
  LadeDateiTeil(pfad.c_str(), Texttabelle.Logikpuffer, Logikpuffergroesse, 0, LogikXor);
}

// The script font is the menus' fonttarq slot; the area choice's own
// (Skriptschrift) stays current after a #2 for the dialogue that follows.
void Beginne(const char* logikdatei, const char* textdatei, int32_t& pos) {
  SetzeFont(Hauptschrift);
  QuestZustandSatz& q = QuestZustand;
  if (q.Fortsetzen == 0) std::memset(Texttabelle.Logikpuffer, 0, Logikpuffergroesse);
  pos = 0;
  Stopflag = 0;
  Endeflag = 0;
  std::snprintf(Questtextdatei, sizeof Questtextdatei, "%s", textdatei);
  LoescheSprecher();
  if (q.Fortsetzen == 0) Lade(logikdatei);
  if (q.Fortsetzen == 1 && q.Status == 1) {
    pos = q.PositionLogikfile;
    for (QuestGegenstandSatz& g : QuestGegenstand) HoleIconDatei(g.Symbolschluessel, g.Brushdatei);
  }
  TextdateiGeladen = 0;
  SchmuAus();
  LoescheTextfelder();
  Inventbrushes = LoadBrush("invent.bru");
  SetzeSpielerMauszeiger(q.Questspieler);
}

void Beende() {
  WarteMausLos();
  MerkeScroll();
  ScrollAn(Einstellungen.ScrollX, 4);
  FreeBrush(Inventbrushes);
  Inventbrushes = nullptr;
  SetzeFont(Hauptschrift);
  SchmuAn();
  if (QuestZustand.Status == 0 && QuestZustand.Fortsetzen == 0) {
    std::memset(QuestGegenstand, 0, sizeof QuestGegenstand);
  }
  LadeSzenenSchmu(AktuellerBildschirm.Bildname);
}

// The position of the first "#7 " or "#2 " line at or after pos, or -1.
int32_t NaechsteWahl(int32_t pos) {
  for (pos = NaechstesZeichen(pos, '#'); pos < Logikende; pos = NaechstesZeichen(pos + 1, '#')) {
    if ((SkriptZeichen(pos + 1) == '7' || SkriptZeichen(pos + 1) == '2') && SkriptZeichen(pos + 2) == ' ') {
      return pos;
    }
  }
  return -1;
}

}  // namespace

int32_t FindeMarke(const std::string& marke) {
  const std::string gesucht = Gross(marke);
  for (int32_t pos = NaechstesZeichen(0, '#'); pos < Logikende; pos = NaechstesZeichen(pos + 1, '#')) {
    if (SkriptZeichen(pos + 1) != '1') continue;
    const char danach = SkriptZeichen(pos + 2);
    if (danach != ' ' && danach != 0) continue;
    // Departs: a "#1" alone on its line names no label, as skipping on to the next blank would take a word of a later line for one.
    int32_t p = UeberspringeLeer(BisLeer(pos));
    if (Gross(LiesWort(p, 80, " ")) == gesucht) return p;
  }
  return Logikende;
}

std::vector<Antwortschalter> LiesSchalter(int32_t pos, size_t hoechstens) {
  std::vector<Antwortschalter> schalter;
  for (char c = SkriptZeichen(pos); c != 0 && schalter.size() < hoechstens; c = SkriptZeichen(++pos)) {
    if (c != '+' && c != '-') continue;
    const char erstes = SkriptZeichen(pos + 1);
    const char zweites = erstes == 0 ? 0 : SkriptZeichen(pos + 2);
    if (erstes != 0) schalter.push_back({c, {erstes, zweites}});
    // Departs: a switch whose three characters reach the line's end is its line's last, as reading on would take the next line's signs for switches.
    if (zweites == 0) break;
    pos += 2;
  }
  return schalter;
}

void WendeSchalterAn(const std::vector<Antwortschalter>& schalter, const std::string& marke) {
  const int32_t zeile = NaechsteWahl(FindeMarke(marke));
  if (zeile < 0) return;
  for (const Antwortschalter& s : schalter) {
    int32_t p = zeile;
    while (SkriptZeichen(p) != 0 &&
           !((SkriptZeichen(p) == '+' || SkriptZeichen(p) == '-') && SkriptZeichen(p + 1) == s.Id[0] &&
             SkriptZeichen(p + 2) == s.Id[1])) {
      ++p;
    }
    if (SkriptZeichen(p) == 0) return;
    SetzeSkriptZeichen(p, s.Vorzeichen);
  }
}

void FuehreAus(int32_t pos) {
  while (pos < Logikende && Endeflag == 0 && Stopflag == 0) {
    if (SkriptZeichen(pos) == '#') Befehle(pos);
    ++pos;
  }
}

void StarteLogik(const char* logikdatei, const char* textdatei) {
  int32_t pos = 0;
  Beginne(logikdatei, textdatei, pos);
  FuehreAus(pos);
  Beende();
}
