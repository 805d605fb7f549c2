// #10: reading the target and the operator, the arithmetic on 32-bit
// variables (wrapping like the 32-bit machine, decimals truncated toward
// zero), the quest balance, and the actions.
#include "quest/commands/rechnen.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "basis/zahltext.h"
#include "battle/schlachtstart.h"
#include "battle/uebergabe.h"
#include "engine/graphics/font.h"
#include "engine/graphics/schmuck.h"
#include "engine/platform/maus.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/rechnen.h"
#include "welt/stadtschluessel.h"
#include "welt/schriften.h"
#include "welt/welt.h"
#include "host/host.h"
#include "quest/commands/dialog.h"
#include "quest/logik.h"
#include "quest/quest.h"
#include "welt/questzustand.h"
#include "quest/skriptlesen.h"
#include "regeln/skriptvariablen.h"
#include "quest/warenoperanden.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/schiffsuebergabe.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

constexpr const char* Literalanfang = "0123456789\"#-+/=<>!$%&(){}[]?,@|;:^";

// The towns of the balance's town fields: Hamburg, Edinburgh, London,
// Antwerpen, Le Havre, La Rochelle, Cadiz, Barcelona, La Coruna, Bayonne,
// Lissabon, Algier; and its land fields.
constexpr int Bilanzstaedte[12] = {0, 1, 2, 3, 4, 5, 9, 10, 7, 6, 8, 11};
constexpr const char* Bilanzlaender[6] = {"ENGLAND", "DEUTSCHLAND", "NIEDERLANDE", "SPANIEN", "PORTUGAL", "FRANKREICH"};

int32_t Plus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Minus(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Mal(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t Durch(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) / b); }

// A double back into 32 bits, truncated toward zero; beyond the range the
// nearest end.
int32_t Ganz(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

struct Operand {
  int32_t Zahl = 0;
  bool Dezimal = false;
  double Bruch = 0;
};

Operand Wert(const std::string& wort) {
  Operand o;
  if (IstLiteral(wort)) {
    if (wort.find('.') != std::string::npos) {
      o.Dezimal = true;
      o.Bruch = std::atof(wort.c_str());
    } else {
      o.Zahl = LiteralZahl(wort);
    }
  } else if (wort.rfind("RANDOM(", 0) == 0) {
    o.Zahl = ZufallBis(Zahl32(wort.c_str() + 7));
  } else if (const int v = SucheVariable(wort.c_str()); v >= 0) {
    o.Zahl = Skriptvariablen[v].Wert;
  } else {
    o.Zahl = HoleWarenwert(wort.c_str());
  }
  return o;
}

// The new value of a variable and what the balance books; false when the
// line changes nothing (a division by zero), which books nothing either.
bool Rechne(int32_t& wert, char op, const Operand& o, int32_t& gebucht) {
  const int32_t alt = wert;
  switch (op) {
    case '=':
      wert = o.Dezimal ? Ganz(o.Bruch) : o.Zahl;
      gebucht = o.Zahl;
      break;
    case '+':
      wert = o.Dezimal ? Ganz(wert + o.Bruch) : Plus(wert, o.Zahl);
      gebucht = o.Zahl;
      break;
    case '-':
      wert = o.Dezimal ? Ganz(wert - o.Bruch) : Minus(wert, o.Zahl);
      gebucht = Minus(0, o.Zahl);
      break;
    case '*':
      wert = o.Dezimal ? Ganz(wert * o.Bruch) : Mal(wert, o.Zahl);
      gebucht = Minus(wert, alt);
      break;
    case '/':
      if (o.Dezimal ? o.Bruch == 0 : o.Zahl == 0) return false;
      wert = o.Dezimal ? Ganz(wert / o.Bruch) : Durch(wert, o.Zahl);
      gebucht = Minus(wert, alt);
      break;
  }
  return true;
}

// The town and land constants whose value is the current town or its land.
std::string Umgeleitet(const std::string& ziel) {
  int von = 0, bis = -1;
  int32_t gesucht = AktuelleStadt;
  if (ziel == "ANSEHENSTADT") {
    von = 41;
    bis = 53;
  } else if (ziel == "ANSEHENLAND") {
    von = 60;
    bis = 65;
    gesucht = IstStadt(AktuelleStadt) ? Stadt[AktuelleStadt].Land : -1;
  }
  for (int i = von; i <= bis; ++i) {
    if (Skriptvariablen[i].Name[0] != 0 && Skriptvariablen[i].Wert == gesucht) {
      return ziel + "(" + Skriptvariablen[i].Name + ")";
    }
  }
  return bis < 0 ? ziel : ziel + "()";
}

// The daily recovery step of the quest player behind MINIMUM n.
void SetzeErholung(const std::string& ziel, int8_t schritt) {
  const int q = QuestZustand.Questspieler;
  if (!IstSpieler(q)) return;
  if (ziel.rfind("ANSEHENSTADT(", 0) == 0) {
    for (int t = 0; t < AnzahlHaefen; ++t) {
      if (ziel.find(Stadtschluessel13(t)) != std::string::npos) Spieler[q].StadtErholung[t] = schritt;
    }
  } else if (ziel.rfind("ANSEHENLAND(", 0) == 0) {
    const char* laender[7] = {"", "ENGLAND", "DEUTSCHLAND", "NIEDERLANDE", "FRANKREICH", "PORTUGAL", "SPANIEN"};
    for (int l = 1; l < AnzahlLaender; ++l) {
      if (ziel == std::string("ANSEHENLAND(") + laender[l] + ")") Spieler[q].LandErholung[l] = schritt;
    }
  }
}

void KlemmeGeld() {
  const int g = SucheVariable("GELD");
  if (g >= 0 && Skriptvariablen[g].Wert < 0) Skriptvariablen[g].Wert = 0;
}

void Zuweisung(const std::string& ziel, int32_t pos) {
  while (SkriptZeichen(pos) != 0 && std::strchr("=+-*/M", SkriptZeichen(pos)) == nullptr) ++pos;
  char op = SkriptZeichen(pos);
  if (op == 0) return;
  Operand o;
  if (op == 'M') {
    const std::string wort = Gross(LiesWort(pos, 39, " "));
    if (wort == "MINIMUM" || wort == "MAXIMUM") {
      o.Zahl = wort == "MINIMUM" ? -1000 : 1000;
      int32_t p = UeberspringeLeer(pos);
      const std::string schritt = LiesWort(p, 10, " ");
      const char* ende = nullptr;
      // Departs: a step past the byte's range is held at its ends, as wrapping would turn a recovery of 200 into a daily loss of 56 that never ends.
      const int64_t zahl = ZahlImBereich(schritt.c_str(), INT8_MIN, INT8_MAX, &ende);
      if (wort == "MINIMUM" && ende != schritt.c_str()) SetzeErholung(ziel, static_cast<int8_t>(zahl));
    } else {
      o = Wert(Stadtindirektion(Gross(LiesWort(pos, 39, " "))));
    }
    op = '=';
  } else {
    ++pos;
    o = Wert(Stadtindirektion(Gross(LiesWort(pos, 39, " "))));
  }
  const int v = SucheVariable(ziel.c_str());
  if (v >= 0) {
    int32_t wert = Skriptvariablen[v].Wert;
    int32_t gebucht = 0;
    if (Rechne(wert, op, o, gebucht)) {
      Skriptvariablen[v].Wert = wert;
      BucheQuestBilanz(ziel, gebucht);
    }
  } else {
    SetzeWarenwert(ziel.c_str(), o.Zahl, op);
  }
  KlemmeGeld();
}

// ------------------------------------------------------------- actions

void Stop(int32_t& pos) {
  QuestZustandSatz& q = QuestZustand;
  pos = UeberspringeLeer(pos);
  const std::string marke = Gross(LiesWort(pos, 900, " "));
  // Departs: the scan for '>' or ':' ends at the line's end, as one running on would take a later line's '>' or ':' for this stop's condition.
  while (SkriptZeichen(pos) != 0 && SkriptZeichen(pos) != '>' && SkriptZeichen(pos) != ':') ++pos;
  q.Sofort = 0;
  if (SkriptZeichen(pos) == '>') {
    pos = UeberspringeLeer(pos + 1);
    const std::string links = Gross(LiesWort(pos, 24, " ><=!"));
    pos = UeberspringeLeer(pos);
    q.Operator = SkriptZeichen(pos);
    if (q.Operator != 0) ++pos;
    pos = UeberspringeLeer(pos);
    const std::string rechts = Gross(LiesWort(pos, 24, " "));
    if (links == "STADT" || rechts == "STADT") {
      pos = UeberspringeLeer(pos);
      if (Gross(LiesWort(pos, 24, " ")) == "SOFORT") q.Sofort = 1;
    }
    SetzeText(q.LinkerOperand, sizeof q.LinkerOperand, links.c_str());
    SetzeText(q.RechterOperand, sizeof q.RechterOperand, rechts.c_str());
    q.Stopart = 1;
  } else if (SkriptZeichen(pos) == ':') {
    pos = UeberspringeLeer(pos + 1);
    SetzeText(q.Klickflaeche, sizeof q.Klickflaeche, Gross(LiesWort(pos, 900, " ")).c_str());
    SetzeText(q.LinkerOperand, sizeof q.LinkerOperand, " ");
    SetzeText(q.RechterOperand, sizeof q.RechterOperand, " ");
    q.Stopart = 2;
  }
  pos = q.PositionLogikfile = FindeMarke(marke);
  q.Fortsetzen = 1;
  Stopflag = 1;
}

void Ziel(int32_t pos) {
  pos = UeberspringeLeer(pos);
  const std::string wort = Gross(LiesWort(pos, 24, " "));
  QuestZustandSatz& q = QuestZustand;
  if (wort == "OFFENESEE") {
    q.ZielTage = 0;
    pos = UeberspringeLeer(pos);
    if (SkriptZeichen(pos) == '+' || SkriptZeichen(pos) == '-') q.ZielTage = LiteralZahl(LiesWort(pos, 11, " "));
  }
  const int v = SucheVariable(wort.c_str());
  if (v < 0) return;
  q.NaechstesZiel = Skriptvariablen[v].Wert;
  // Departs: a value outside the towns 0-12 leaves the destination, as the voyage would index the town table with it (a crash).
  if (q.NaechstesZiel != OffeneSee && IstStadt(q.NaechstesZiel) && IstSpieler(AktuellerSpieler)) {
    Spieler[AktuellerSpieler].Ziel = static_cast<int8_t>(q.NaechstesZiel);
  }
}

void Ende() {
  Stopflag = 1;
  QuestZustand.PositionLogikfile = 0;
  QuestZustand.Fortsetzen = 0;
  QuestZustand.Status = 0;
}

void Fechtszene() {
  WarteMausLos();
  while (MausAbfrage() == 0) WarteBild(1);
}

// A picture loaded while a script runs: the loaders load nothing while
// `Status` is 1.
void LadeBildImSkript(const char* bild) {
  QuestZustand.Status = 0;
  LadeSzeneDatei(bild);
  QuestZustand.Status = 1;
}

void Schlachtaktion(int32_t pos) {
  const int q = QuestZustand.Questspieler;
  pos = UeberspringeLeer(pos);
  const std::string wort = Gross(LiesWort(pos, 24, "="));
  if (SkriptZeichen(pos) == '=') ++pos;
  // Without a count one ship comes.
  int32_t schiffe = 1;
  if (wort == "AS") schiffe = LiteralZahl(LiesWort(pos, 11, " "));
  SchlachtVorgaben.Feindanzahl = schiffe;
  SchlachtVorgaben.Staerke1 = ZufallOhneWiederholung(100);
  SchlachtVorgaben.Staerke2 = ZufallOhneWiederholung(100);
  SchlachtVorgaben.Feindland = 6;
  SchlachtVorgaben.Karte = 15;
  // Departs: the variables go out before the battle and are read again after it, as the write-back after the run would put the values from before the battle over its result.
  SchreibeLogikVariablenImLauf();
  UebertrageFlotte(q);
  SchmuAus();
  SetzeText(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, " ");
  Font* schrift = HoleFont();
  const int farbe = HoleFarbe();
  Klang.StarteMusik("schlacht.mid");
  StarteSeeschlacht();
  Klang.StarteStadtmusik();
  UebernehmeSchlachtErgebnis(q);
  HoleLogikVariablenImLauf();
  const int erg = SucheVariable("ERG_SEESCHLACHT");
  if (erg >= 0) Skriptvariablen[erg].Wert = IstSpieler(q) && Spieler[q].AktiveSchiffe > 0 ? 1 : 0;
  SchlachtVorgaben.Feindanzahl = 0;
  AktuellerBildschirm.Bildname[0] = 0;
  SetzeSpielerMauszeiger(q);
  LadeBildImSkript("black.piz");
  SetzeFont(schrift);
  SetzeFarbe(farbe);
}

void Schiffsabgabe() {
  SchmuAus();
  char bild[sizeof AktuellerBildschirm.Bildname];
  SetzeText(bild, sizeof bild, AktuellerBildschirm.Bildname);
  SetzeText(AktuellerBildschirm.Bildname, sizeof AktuellerBildschirm.Bildname, " ");
  Font* schrift = HoleFont();
  const int farbe = HoleFarbe();
  SchreibeLogikVariablenImLauf();
  Schiffswahl(QuestZustand.Questspieler);
  HoleLogikVariablenImLauf();
  LadeBildImSkript(bild);
  SetzeFont(schrift);
  SetzeFarbe(farbe);
}

}  // namespace

bool IstLiteral(const std::string& wert) { return wert.empty() || std::strchr(Literalanfang, wert[0]) != nullptr; }

int32_t LiteralZahl(const std::string& wert) {
  return Zahl32(wert.c_str());
}

int32_t ZufallBis(int32_t n) {
  const int64_t r = host::rand();
  const int64_t wert = r * n / 32767;
  return static_cast<int32_t>(n >= 0 && wert > n ? n : wert);
}

void BucheQuestBilanz(const std::string& name, int32_t aenderung) {
  QuestBilanzSatz& b = QuestBilanz;
  if (name == "GELD") b.Geld = Plus(b.Geld, aenderung);
  if (name == "TARQPUNKTE") b.TarqPunkte = Plus(b.TarqPunkte, aenderung);
  for (int i = 0; i < 12; ++i) {
    if (name == std::string("ANSEHENSTADT(") + Stadtschluessel[Bilanzstaedte[i]] + ")") b.Stadt[i] = Plus(b.Stadt[i], aenderung);
  }
  for (int i = 0; i < 6; ++i) {
    if (name == std::string("ANSEHENLAND(") + Bilanzlaender[i] + ")") b.Land[i] = aenderung;
  }
}

void BerechneZeile(int32_t& pos) {
  int32_t p = UeberspringeLeer(BisLeer(pos));
  std::string ziel = Stadtindirektion(Gross(LiesWort(p, 39, " =")));
  if (ziel == "ANSEHENSTADT" || ziel == "ANSEHENLAND") ziel = Umgeleitet(ziel);
  if (ziel == "STOP") {
    Stop(p);
    pos = p;
  } else {
    if (ziel == "ENDE") {
      Ende();
    } else if (ziel == "ZIEL") {
      Ziel(p);
    } else if (ziel == "SEESCHLACHT") {
      Schlachtaktion(p);
    } else if (ziel == "FECHTSZENE") {
      Fechtszene();
    } else if (ziel == "SCHIFFSABGABE") {
      Schiffsabgabe();
    } else {
      Zuweisung(ziel, p);
    }
    pos = Zeilenende(pos);
  }
  // Departs: a run that no script holds any more ends here, as position 0 would start it over.
  if (QuestZustand.Status == 0) {
    pos = 0;
    Stopflag = 1;
  }
}
