// #3, #20, #11, #12 and #4.
#include "quest/commands/verzweigung.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "basis/zahltext.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/rechnen.h"
#include "welt/welt.h"
#include "quest/commands/dialog.h"
#include "quest/commands/rechnen.h"
#include "quest/logik.h"
#include "quest/questtexte.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "regeln/skriptvariablen.h"
#include "quest/warenoperanden.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

// The subtitle block is as large as the logic buffer.
constexpr size_t Untertitelgroesse = 30000;

// Past the command number and the blanks after it.
int32_t NachBefehl(int32_t pos) { return UeberspringeLeer(BisLeer(pos)); }

bool IstGegenstand(const std::string& art) { return art == "INVENT" || art == "PASSAGIER"; }

// The last slot of the name decides whether it is carried.
bool Getragen(const std::string& name) {
  bool getragen = false;
  for (const QuestGegenstandSatz& g : QuestGegenstand) {
    if (name == g.Name) getragen = g.Getragen == 1;
  }
  return getragen;
}

int32_t Vergleichswert(const std::string& operand) {
  if (IstLiteral(operand)) return LiteralZahl(operand);
  const int v = SucheVariable(operand.c_str());
  return v >= 0 ? Skriptvariablen[v].Wert : HoleWarenwert(operand.c_str());
}

// ------------------------------------------------------------- #12

// The name, description and icon of one "INVENT[k] = NAME,Text,ICON" line.
void DefiniereZeile(int32_t p) {
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '[') ++p;
  ++p;
  const std::string nummer = LiesWort(p, 5, "]");
  const int64_t slot = ZahlImBereich(nummer.c_str(), INT64_MIN, INT64_MAX);
  if (nummer.empty() || slot < 0 || slot >= AnzahlQuestGegenstaende) return;
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '=') ++p;
  // Departs: blanks after '=' are skipped, as the list's own form "INVENT[3] = BRIEF,..." would otherwise name its item with an empty name.
  p = UeberspringeLeer(p + 1);
  QuestGegenstandSatz& g = QuestGegenstand[slot];
  SetzeText(g.Name, sizeof g.Name, Gross(LiesWort(p, 25, " ,")).c_str());
  g.Getragen = 0;
  if (SkriptZeichen(p) != ',') return;
  ++p;
  SetzeText(g.Beschreibung, sizeof g.Beschreibung, LiesWort(p, 25, ",").c_str());
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != ',') ++p;
  if (SkriptZeichen(p) != ',') return;
  ++p;
  SetzeText(g.Symbolschluessel, sizeof g.Symbolschluessel, Gross(LiesWort(p, 25, ", ")).c_str());
  HoleIconDatei(g.Symbolschluessel, g.Brushdatei);
}

// ------------------------------------------------------------- #4

std::string BisEinschliesslich(int32_t& pos, char zeichen, size_t hoechstens) {
  std::string text;
  for (char c = SkriptZeichen(pos); c != 0 && text.size() < hoechstens; c = SkriptZeichen(++pos)) {
    text += c;
    if (c == zeichen) {
      ++pos;
      break;
    }
  }
  return text;
}

void Bild(int32_t p) {
  p = UeberspringeLeer(p);
  std::string schluessel = Gross(LiesWort(p, 24, " "));
  p = UeberspringeLeer(p);
  int32_t scroll = 0;
  if (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '(') scroll = LiteralZahl(LiesWort(p, 10, " "));
  p = UeberspringeLeer(p);
  char* liste = AktuellerBildschirm.Ueberlagerung;
  liste[0] = 0;
  if (SkriptZeichen(p) == '(') {
    std::string figuren;
    for (char c = SkriptZeichen(p); c != 0 && figuren.size() < sizeof AktuellerBildschirm.Ueberlagerung - 1;
         c = SkriptZeichen(++p)) {
      figuren += c;
      if (c == ')' || c == ' ') break;
    }
    SetzeText(liste, sizeof AktuellerBildschirm.Ueberlagerung, Gross(figuren).c_str());
  }
  Einstellungen.ScrollX = scroll < 0 || scroll > 1280 ? 0 : scroll;
  SetzeText(AktuellerBildschirm.Ortsname, sizeof AktuellerBildschirm.Ortsname, schluessel.c_str());
  char bild[25];
  SetzeText(bild, sizeof bild, schluessel.c_str());
  ZeigeSkriptBild(bild);
  LoescheSprecher();
}

// The line of pos contains the text.
bool ZeileEnthaelt(int32_t pos, const char* text) {
  std::string zeile;
  for (char c = SkriptZeichen(pos); c != 0; c = SkriptZeichen(++pos)) zeile += c;
  return zeile.find(text) != std::string::npos;
}

// The start of the line after the line of pos (past its NUL bytes), or the
// buffer's end.
int32_t NaechsteZeile(int32_t pos) {
  pos = Zeilenende(pos);
  while (pos < Logikende && SkriptZeichen(pos) == 0) ++pos;
  return pos;
}

// The first "T:" from pos on, across lines, before bis; or bis.
int32_t NaechstesT(int32_t pos, int32_t bis) {
  while (pos < bis && !(SkriptZeichen(pos) == 'T' && SkriptZeichen(pos + 1) == ':')) ++pos;
  return pos;
}

// One subtitle entry for the #6 or #8 at pos, in a block that ends at bis:
// the time stands anywhere on the command's line, the text's "T:" there or
// on a line after it.
std::string Untertitel(int32_t pos, int32_t bis) {
  const bool eigene = SkriptZeichen(pos + 1) == '8';
  const int32_t anfang = UeberspringeLeer(pos + 2);
  std::string sprecher;
  if (eigene) {
    const int q = QuestZustand.Questspieler;
    sprecher = IstSpieler(q) ? Spieler[q].Name : "";
  } else {
    int32_t p = anfang;
    sprecher = LiesWort(p, 39, ">");
    if (sprecher.empty()) sprecher = " ";
  }
  int32_t p = anfang;
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '[') ++p;
  std::string zeit;
  if (SkriptZeichen(p) == '[') {
    ++p;
    zeit = LiesWort(p, 20, "]");
  } else {
    p = anfang;
  }
  p = NaechstesT(p, bis);
  std::string text;
  if (p < bis) {
    p += 2;
    text = LadeQuestText(QuestTextnummer(LiesWort(p, 20, "")));
  }
  return zeit + "_250,250,250_" + sprecher + "_" + text + "_";
}

void Anim(int32_t& pos, int32_t p) {
  p = UeberspringeLeer(p);
  const std::string befehl = Gross(BisEinschliesslich(p, ')', 100));
  int32_t ende = -1;
  std::string liste = Untertitelliste(Zeilenende(pos), &ende);
  if (ende >= 0) pos = ende;
  if (befehl.empty()) return;
  ZeichneSzeneNeu();
  if (!liste.empty()) liste += '_';
  liste.resize(liste.size() + 2, '\0');
  Animationstext = ende >= 0 ? liste.data() : nullptr;
  Klang.SpieleAnimationsbefehl(befehl.c_str());
  Animationstext = nullptr;
}

}  // namespace

std::string Untertitelliste(int32_t pos, int32_t* ende) {
  *ende = -1;
  int32_t beginn = -1, schluss = -1;
  for (int32_t z = NaechsteZeile(pos); z < Logikende && (beginn < 0 || schluss < 0); z = NaechsteZeile(z)) {
    if (beginn < 0 && ZeileEnthaelt(z, "BEGINN CUTSZENE")) beginn = z;
    if (schluss < 0 && ZeileEnthaelt(z, "ENDE CUTSZENE")) schluss = z;
  }
  if (beginn < 0 || schluss < 0) return {};
  const int32_t bis = Zeilenende(schluss);
  std::string liste;
  for (int32_t p = pos; p < bis; ++p) {
    if (SkriptZeichen(p) != '#' || (SkriptZeichen(p + 1) != '6' && SkriptZeichen(p + 1) != '8')) continue;
    const std::string eintrag = Untertitel(p, bis);
    if (liste.size() + eintrag.size() + 3 > Untertitelgroesse) break;
    liste += eintrag;
  }
  *ende = bis;
  return liste;
}

void VergleicheWerte(int32_t& pos) {
  int32_t p = NachBefehl(pos);
  const std::string links = Stadtindirektion(Gross(LiesWort(p, 25, " <>=")));
  p = UeberspringeLeer(p);
  const char op = SkriptZeichen(p);
  if (op != 0) ++p;
  p = UeberspringeLeer(p);
  const std::string rechts = Stadtindirektion(Gross(LiesWort(p, 25, " ")));
  p = UeberspringeLeer(p);
  LiesWort(p, 25, " ");
  p = UeberspringeLeer(p);
  const std::string marke = Gross(LiesWort(p, 25, " "));
  bool gilt = false;
  if (IstGegenstand(links)) {
    gilt = Getragen(rechts);
  } else {
    const int32_t l = Vergleichswert(links), r = Vergleichswert(rechts);
    gilt = (op == '=' && l == r) || (op == '>' && l > r) || (op == '<' && l < r);
  }
  pos = gilt ? p : FindeMarke(marke);
}

void SpringeZuMarke(int32_t& pos) {
  int32_t p = NachBefehl(pos);
  const std::string marke = Gross(LiesWort(p, 80, " "));
  if (SkriptZeichen(p) == ' ') WendeSchalterAn(LiesSchalter(p, 20), marke);
  pos = FindeMarke(marke);
}

void SetzeGegenstand(int32_t& pos) {
  int32_t p = NachBefehl(pos);
  const std::string art = Gross(LiesWort(p, 30, " ="));
  while (SkriptZeichen(p) != 0 && SkriptZeichen(p) != '+' && SkriptZeichen(p) != '-') ++p;
  const char zeichen = SkriptZeichen(p);
  if (zeichen != 0) ++p;
  const std::string name = Gross(LiesWort(p, 40, " ="));
  pos = p;
  // Departs: a line without '+' or '-' changes no slot (the choice is left open).
  if (zeichen == 0 || !IstGegenstand(art)) return;
  for (QuestGegenstandSatz& g : QuestGegenstand) {
    if (name == g.Name) g.Getragen = zeichen == '+' ? 1 : 0;
  }
}

void DefiniereGegenstaende(int32_t& pos) {
  const int32_t befehlsende = Zeilenende(pos);
  int32_t z = befehlsende;
  for (;;) {
    while (z < Logikende && SkriptZeichen(z) == 0) ++z;
    z = UeberspringeLeer(z);
    int32_t p = z;
    if (z >= Logikende || SkriptZeichen(z) == '#' || Gross(LiesWort(p, 10, "[")) != "INVENT") break;
    DefiniereZeile(z);
    z = Zeilenende(z);
  }
  // Ten bytes before the line that ended the list, so that the pass loop
  // meets its '#' next.
  // Departs: never back before this command's own line end, as an empty list would run the command again for ever.
  pos = z - 10 > befehlsende ? z - 10 : befehlsende;
}

void ZeigeSzene(int32_t& pos) {
  int32_t p = NachBefehl(pos);
  const std::string wort = Gross(LiesWort(p, 24, " "));
  if (wort == "BRIEF") {
    p = UeberspringeLeer(p);
    ZeigeBrief(Gross(LiesWort(p, 80, " ")).c_str());
  } else if (wort == "BILD") {
    Bild(p);
  } else if (wort == "ANIM") {
    Anim(pos, p);
  }
}
