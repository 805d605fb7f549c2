// #7 and #2: reading the offered answers and their data lines, the answer
// menu with its arrows, inventory button and give-up corner, the reply, and
// the area choice with its hover labels.
#include "quest/commands/antwortmenue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basis/zahltext.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/graphics/widgets.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/rechnen.h"
#include "welt/schriften.h"
#include "welt/texte.h"
#include "quest/commands/dialog.h"
#include "quest/logik.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "oberflaeche/dialog.h"
#include "quest/inventar.h"
#include "oberflaeche/klickflaechen.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/textbox.h"

namespace {

// The ids marked '+' on the command line, each `laenge` characters.
std::vector<std::string> Angeboten(int32_t pos, size_t laenge, size_t hoechstens) {
  std::vector<std::string> ids;
  int32_t p = UeberspringeLeer(BisLeer(pos));
  for (char c = SkriptZeichen(p); c != 0 && c != '#' && ids.size() < hoechstens; c = SkriptZeichen(++p)) {
    if (c != '+') continue;
    std::string id;
    for (size_t i = 1; i <= laenge; ++i) id += SkriptZeichen(p + static_cast<int32_t>(i));
    ids.push_back(id);
    p += static_cast<int32_t>(laenge);
  }
  return ids;
}

// The first of the letters at or after pos, or Logikende: the buffer is
// searched a letter at a time, not a byte at a time.
int32_t NaechstesVon(int32_t pos, const char* buchstaben) {
  int32_t erstes = Logikende;
  for (const char* b = buchstaben; *b != 0; ++b) erstes = std::min(erstes, NaechstesZeichen(pos, *b));
  return erstes;
}

// The next data line from pos whose key letter is followed by one of the
// ids; the position after its id, or -1 at the buffer's end.
int32_t NaechsteDatenzeile(int32_t& pos, const char* buchstaben, const std::vector<std::string>& ids,
                           std::string& id) {
  for (pos = NaechstesVon(pos, buchstaben); pos < Logikende; pos = NaechstesVon(pos + 1, buchstaben)) {
    for (const std::string& i : ids) {
      bool gleich = true;
      for (size_t k = 0; k < i.size(); ++k) gleich = gleich && SkriptZeichen(pos + 1 + static_cast<int32_t>(k)) == i[k];
      if (!gleich) continue;
      id = i;
      pos += 1 + static_cast<int32_t>(i.size());
      return pos;
    }
  }
  return -1;
}

// The label, and the switches behind it when a blank follows.
void LiesMarke(int32_t& p, Antwort& a, size_t schalter) {
  a.Marke = Gross(LiesWort(p, 80, " "));
  if (SkriptZeichen(p) == ' ') a.Schalter = LiesSchalter(p, schalter);
  p = Zeilenende(p);
}

}  // namespace

std::vector<Antwort> LiesAntworten(int32_t pos) {
  const std::vector<std::string> ids = Angeboten(pos, 1, AnzahlAntworten);
  std::vector<Antwort> antworten;
  int32_t p = Zeilenende(pos);
  for (size_t n = 0; n < ids.size(); ++n) {
    Antwort a;
    if (NaechsteDatenzeile(p, "S", ids, a.Id) < 0) break;
    while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != ':') ++p;
    if (SkriptZeichen(p) == ':') ++p;
    a.Text = LiesWort(p, 30, " ");
    p = UeberspringeLeer(p);
    if (SkriptZeichen(p) == '>') {
      ++p;
      const int32_t zu = p;
      a.Befehl = Gross(LiesWort(p, 200, ")"));
      if (SkriptZeichen(p) == ')') a.Befehl += ')';
      if (p == zu) a.Befehl.clear();
      while (SkriptZeichen(p) == ')' || SkriptZeichen(p) == ' ') ++p;
    }
    LiesMarke(p, a, 12);
    antworten.push_back(a);
  }
  return antworten;
}

std::vector<Antwort> LiesFlaechen(int32_t pos) {
  const std::vector<std::string> ids = Angeboten(pos, 2, AnzahlFlaechen);
  std::vector<Antwort> antworten;
  int32_t p = Zeilenende(pos);
  for (size_t n = 0; n < ids.size(); ++n) {
    Antwort a;
    if (NaechsteDatenzeile(p, "Kk", ids, a.Id) < 0) break;
    p = UeberspringeLeer(BisLeer(p));
    a.Text = LiesWort(p, 29, " ");
    p = UeberspringeLeer(p);
    LiesMarke(p, a, 20);
    antworten.push_back(a);
  }
  return antworten;
}

namespace {

// A run that cannot go on: no answer to offer.
int32_t Abbruch() {
  Stopflag = 1;
  return 0;
}

// What the menu shows of an answer: its text before the reply's '@'.
std::string Menuetext(const char* antwort) {
  const std::string text(antwort, strnlen(antwort, Antwortlaenge - 1));
  return text.substr(0, text.find('@'));
}

// The reply after the '@' of the chosen answer, in the order of the
// dialogue-text option.
void Erwidere(const std::string& antwort, const std::string& befehl) {
  const size_t at = antwort.find('@');
  if (at == std::string::npos) return;
  const std::string antworttext = antwort.substr(at + 1, Antwortlaenge);
  const int32_t laenge = static_cast<int32_t>(antworttext.size());
  if (Einstellungen.Textschalter == 1) {
    ZeigeAntworttext(antworttext.c_str());
    Lesezeit = befehl.empty() || Klang.SpieleAnimationsbefehl(befehl.c_str()) != 0 ? laenge : 0;
    if (Lesezeit > 0) WarteAufLeser();
    return;
  }
  Lesezeit = laenge;
  if (!befehl.empty() && Klang.SpieleAnimationsbefehl(befehl.c_str()) == 0) {
    SchmuAn();
    Lesezeit = 0;
  }
  if (Lesezeit > 0) {
    ZeigeAntworttext(antworttext.c_str());
    WarteAufLeser();
  }
}

// ----------------------------------------------------------------- menu

struct Menue {
  int Scroll = 0;
  int Y = 0;
  int Fh = 0;
  Brushsatz* Hoch = nullptr;
  Brushsatz* Runter = nullptr;
  Brushsatz* Rahmen = nullptr;
  Brushsatz* UnterHoch = nullptr;
  Brushsatz* UnterRunter = nullptr;
  char Texte[AnzahlAntworten][Antwortlaenge] = {};
};

bool GegenstandGetragen() {
  for (const QuestGegenstandSatz& g : QuestGegenstand) {
    if (g.Getragen == 1) return true;
  }
  return false;
}

int PfeilObenY(const Menue& m) { return m.Y; }
int PfeilUntenY(const Menue& m) { return m.Y + 4 * m.Fh - 45; }

void Blaettere(Menue& m, int richtung) {
  AuswahllisteDaten& a = Auswahlliste;
  const int neu = a.ersteZeile + richtung;
  if (a.zeilenZahl <= 4 || neu < 0 || neu + 4 > a.zeilenZahl) return;
  a.ersteZeile = static_cast<int16_t>(neu);
  DrawBrush(m.Hoch, 0, m.Scroll + 620, PfeilObenY(m));
  DrawBrush(m.Runter, 0, m.Scroll + 620, PfeilUntenY(m));
  ZeichneAuswahlliste(0);
  if (a.ersteZeile == 0) DrawBrush(m.UnterHoch, 0, 32767, 32767);
  if (a.ersteZeile + 4 >= a.zeilenZahl) DrawBrush(m.UnterRunter, 0, 32767, 32767);
  // Departs: an arrow moves one line a click (its release awaited), as a held click would run through the whole list at once.
  WarteMausLos();
}

// The inventory over the bottom strip of the screen.
void Inventar(const Menue& m) {
  WarteMausLos();
  Brushsatz* streifen = GrabBrush(m.Scroll, 359, 640, 121);
  DrawBrush(m.Rahmen, 0, m.Scroll, 359);
  ZeigeInventar();
  ScrollAus();
  while ((MausAbfrage() & MausRechts) != 0) {
  }
  DrawBrush(streifen, 0, 32767, 32767);
  FreeBrush(streifen);
}

// One pass over the menu with the buttons of one poll; the choice, or -1
// while none is made.
int32_t Durchgang(Menue& m) {
  AuswahllisteDaten& a = Auswahlliste;
  ZeigeStatusLeiste();
  const bool links = MausAbfrage() == MausLinks;
  if (links && MausImRechteck(m.Scroll + 620, PfeilObenY(m), 19, 45)) Blaettere(m, -1);
  if (links && MausImRechteck(m.Scroll + 620, PfeilUntenY(m), 19, 45)) Blaettere(m, 1);
  if (MausImRechteck(a.x, a.y, 605, 4 * m.Fh + 8)) {
    for (int j = 0; j < 4 && a.ersteZeile + j < a.zeilenZahl; ++j) {
      if (!MausImRechteck(a.x, a.y + j * (m.Fh + 2), 605, m.Fh + 2)) continue;
      const uint8_t eintrag = a.zeilenEintrag[a.ersteZeile + j];
      if (eintrag != a.markiert) {
        a.markiert = eintrag;
        ZeichneAuswahlliste(0);
      }
      if (links) return eintrag;
    }
  }
  if (links && MausImRechteck(m.Scroll, 0, 10, 10) && QuestZustand.Queststatus != 2) {
    uint8_t ja = 0;
    const int farbe = HoleFarbe();
    const char* frage = WG(406);
    FrageJaNein(frage != nullptr ? frage : "", &ja);
    if (ja == 1) return Aufgegeben;
    SetzeFarbe(farbe);
  }
  if (links && GegenstandGetragen() && MausImRechteck(m.Scroll + 560, 7, 75, 59)) Inventar(m);
  return -1;
}

void Richte(Menue& m) {
  AuswahllisteDaten& a = Auswahlliste;
  a = AuswahllisteDaten{};
  a.x = static_cast<int16_t>(m.Scroll + 5);
  a.y = static_cast<int16_t>(m.Y);
  a.breite = 605;
  a.sichtbareZeilen = 4;
  for (int i = 0; i < AnzahlAntworten && m.Texte[i][0] != 0; ++i) a.texte[i] = m.Texte[i];
  a.nummern = 1;
  a.nummernBreite = 20;
  a.markierFarbe = 5;
  a.hintergrund = 1;
  a.umrandet = 1;
  a.umrandFarbe = 0;
  SetzeFarbe(1);
  ZeichneAuswahlliste(1);
}

// ------------------------------------------------------------ area choice

struct Hover {
  bool Gezeigt = false;
  int X = 0, Y = 0;
  char Text[46] = "";
};

Hover Schild;

void ZeigeSchild(const char* text, int x, int y) {
  const int breite = TextBreite(text);
  if (x + breite > 1920) x = 1910 - breite;
  if (x < 10) x = 10;
  SetzeText(Schild.Text, sizeof Schild.Text, text);
  Schild.X = x;
  Schild.Y = y;
  Schild.Gezeigt = true;
  const int fh = FontHoehe();
  if (SzenenSchmuGeladen == 1) {
    SetzeTextfeld(y - fh - 2, x - 1, breite + 2, Schild.Text, 0, -1);
    return;
  }
  MausAus();
  SetzeFarbe(0);
  SchreibeZeile(y - fh - 2, x - 1, breite + 2, Schild.Text, 0, 1);
  SetzeFarbe(5);
  SchreibeZeile(y - fh - 1, x, breite + 2, Schild.Text, 0, 0);
  MausAn();
}

void EntferneSchild() {
  if (!Schild.Gezeigt) return;
  Schild.Gezeigt = false;
  if (SzenenSchmuGeladen == 1) {
    SetzeTextfeld(0, 0, 0, Schild.Text, -1, -1);
    return;
  }
  const int fh = FontHoehe(), breite = TextBreite(Schild.Text) + 7;
  MausAus();
  SchreibeZeile(Schild.Y - fh - 2, Schild.X - 6, breite, " ", 0, 1);
  SchreibeZeile(Schild.Y - fh - 1, Schild.X - 5, breite, " ", 0, 1);
  MausAn();
}

}  // namespace

void LoescheAntworttexte() {
  for (char* t : Antworttext) std::memset(t, 0, 4);
}

void LoescheFlaechennamen() { std::memset(Flaechenname, 0, sizeof Flaechenname); }

int32_t ZeigeAntwortAuswahl(int32_t pos) {
  const std::vector<Antwort> antworten = LiesAntworten(pos);
  if (antworten.empty()) return Abbruch();
  LoescheAntworttexte();
  for (size_t k = 0; k < antworten.size(); ++k) {
    SetzeText(Antworttext[k], Antwortlaenge, LadeQuestText(QuestTextnummer(antworten[k].Text)));
  }
  // Departs: a menu whose first answer shows no text (its file missing, a number naming no text, or a text that is all reply) ends the run, as it offers nothing to click and in an episode nothing ends it.
  if (Menuetext(Antworttext[0]).empty()) return Abbruch();
  const int32_t wahl = ZeigeAntwortMenue();
  if (wahl == Aufgegeben) {
    Stopflag = 1;
    QuestZustand.Status = 0;
    QuestZustand.Fortsetzen = 0;
    return 0;
  }
  if (wahl < 0 || wahl >= static_cast<int32_t>(antworten.size())) return Abbruch();
  const Antwort& a = antworten[static_cast<size_t>(wahl)];
  ZeichneSzeneNeu();
  WarteMausLos();
  Erwidere(Antworttext[wahl], a.Befehl);
  WendeSchalterAn(a.Schalter, a.Marke);
  return FindeMarke(a.Marke);
}

int32_t ZeigeAuswahl(int32_t pos) {
  const std::vector<Antwort> antworten = LiesFlaechen(pos);
  if (antworten.empty()) return Abbruch();
  LoescheFlaechennamen();
  for (size_t k = 0; k < antworten.size(); ++k) {
    SetzeText(Flaechenname[k], sizeof Flaechenname[k], antworten[k].Text.c_str());
  }
  const int32_t wahl = WaehleKlickflaeche(static_cast<int>(antworten.size()));
  if (wahl < 0 || wahl >= static_cast<int32_t>(antworten.size())) return Abbruch();
  const Antwort& a = antworten[static_cast<size_t>(wahl)];
  WendeSchalterAn(a.Schalter, a.Marke);
  return FindeMarke(a.Marke);
}

int32_t ZeigeAntwortMenue() {
  // Departs: the menu first waits for the buttons' release, as the click that ended the text's reading wait would choose an answer.
  WarteMausLos();
  Menue m;
  for (int i = 0; i < AnzahlAntworten && Antworttext[i][0] != 0; ++i) {
    SetzeText(m.Texte[i], Antwortlaenge, Menuetext(Antworttext[i]).c_str());
  }
  m.Scroll = Einstellungen.ScrollX;
  m.Fh = FontHoehe();
  m.Y = std::max(0, 480 - (4 * (m.Fh + 2) + 8));
  Richte(m);
  if (GegenstandGetragen()) DrawBrush(Inventbrushes, 0, m.Scroll + 560, 7);
  m.Hoch = LoadBrush("phoch.bru");
  m.Runter = LoadBrush("prunter.bru");
  m.Rahmen = LoadBrush("invemenu.bru");
  m.UnterHoch = GrabBrush(m.Scroll + 619, m.Y - 2, 21, 49);
  m.UnterRunter = GrabBrush(m.Scroll + 619, PfeilUntenY(m), 21, 49);
  if (Auswahlliste.zeilenZahl > 4) DrawBrush(m.Runter, 0, m.Scroll + 620, PfeilUntenY(m));
  int32_t wahl = -1;
  while ((wahl = Durchgang(m)) < 0) {
  }
  SetzeFarbe(1);
  for (Brushsatz* b : {m.UnterHoch, m.UnterRunter, m.Hoch, m.Runter, m.Rahmen}) FreeBrush(b);
  WarteMausLos();
  return wahl;
}

void ZeigeAntworttext(const char* text) {
  MausAus();
  const int fh = FontHoehe();
  SetzeFarbe(5);
  const char* rest = text;
  for (int k = 0; rest != nullptr && *rest != 0; ++k) {
    const int y = 472 - 4 * fh + k * (fh + 1);
    if (y > 479) break;
    rest = SchreibeZeileMindestensEinWort(y, Einstellungen.ScrollX + 10, 620, rest, 0, 0, 7);
  }
  MausAn();
}

int32_t WaehleKlickflaeche(int anzahl) {
  SetzeFont(Skriptschrift);
  bool vorhanden = false;
  for (int i = 0; i < anzahl; ++i) vorhanden = vorhanden || KlickflaecheVorhanden(Flaechenname[i]) == 1;
  // Departs: a choice of areas this picture does not have ends the run, as it would wait for ever for a click that cannot come.
  if (!vorhanden) return -1;
  // Departs: one area is hovered at a time and a click chooses it only while the pointer is in it, as a hover flag kept after its label went would choose an area the player has left.
  int schwebt = -1;
  Schild = Hover{};
  LadeSzenenSchmu(AktuellerBildschirm.Bildname);
  int32_t wahl = -1;
  while (wahl < 0) {
    const int knoepfe = MausAbfrage();
    for (int i = 0; i < anzahl && wahl < 0; ++i) {
      char text[46] = "";
      int x = 0, y = 0;
      const bool drin = HoleKlickflaechenText(Flaechenname[i], text, &x, &y) == 1;
      if (drin && schwebt != i && !Schild.Gezeigt) {
        schwebt = i;
        ZeigeSchild(text, x, y);
      } else if (schwebt == i && Schild.Gezeigt && (!drin || std::strcmp(text, Schild.Text) != 0)) {
        EntferneSchild();
        schwebt = -1;
      }
      if (schwebt == i && drin && (knoepfe & MausLinks) != 0) wahl = i;
    }
  }
  SetzeFarbe(1);
  SetzeFont(Skriptschrift);
  WarteMausLos();
  Schild.Gezeigt = false;
  LoescheTextfelder();
  SchmuAus();
  return wahl;
}
