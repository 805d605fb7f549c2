// The goods forms of the scripts on the world tables of the current player
// and town.
#include "quest/warenoperanden.h"

#include <algorithm>
#include <cstring>

#include "welt/rechnen.h"
#include "welt/welt.h"
#include "welt/stadtschluessel.h"
#include "quest/quest.h"
#include "quest/questtexte.h"
#include "quest/skriptlesen.h"
#include "regeln/skriptvariablen.h"

namespace {


// The argument of the form that starts at `schluessel` in the text.
std::string Argument(const char* text, const char* schluessel) {
  // The key is found first and then the next '[' after it, so "WARE[ware1]" gives "WARE1" in upper
  // case. A missing key or bracket gives an empty string, which the callers must expect.
  const char* c = std::strstr(text, schluessel);
  if (c == nullptr) return {};
  c = std::strchr(c, '[');
  if (c == nullptr) return {};
  ++c;
  return Gross(std::string(c, std::strcspn(c, "] ")));
}

// The weight must be above 0 because the amounts below are divided by it; check a good here before
// passing it to any of the helpers that follow.
bool IstWare(int g) { return g >= 0 && g < AnzahlWaren && Ware[g].Gewicht > 0; }

// Stocks are held in kg while scripts count in units; a remainder smaller than one unit is
// dropped.
int32_t InEinheiten(int g, int32_t kg) { return kg / Ware[g].Gewicht; }

// The amount limited to what `frei` kg and `freiLiter` l take of good g.
int64_t MengeImRaum(int64_t menge, int g, int64_t freiKg, int64_t freiLiter) {
  // A good without volume skips this limit, which also avoids a division by zero. Example: 30
  // units of 50 kg and 20 l with 1000 kg and 300 l free are cut to 15 by the volume, and their 750
  // kg then pass the weight limit.
  const int64_t liter = Ware[g].Volumen;
  if (liter > 0 && menge * liter > freiLiter) menge = freiLiter / liter;
  if (menge * Ware[g].Gewicht > freiKg) menge = freiKg / Ware[g].Gewicht;
  return menge;
}

// `menge` counts units, while `Ladung` and `FKap` are in kg and `FRaum` is in litres. Each change
// of the cargo is booked against both kinds of free room, so the three fields must be written
// together.
void AufSchiffe(int p, int t, int g, int64_t menge, char op) {
  SpielerSatz& s = Spieler[p];
  const int64_t gewicht = Ware[g].Gewicht, liter = Ware[g].Volumen;
  const int64_t alt = s.Ladung[g];
  const int64_t altLiter = alt / gewicht * liter;
  if (op == '=') {
    // Departs: '=' is limited by the free room plus the good's own, not the total room, as other cargo and crew would be loaded over.
    menge = MengeImRaum(menge, g, s.FKap + alt, s.FRaum + altLiter);
  } else if (op == '+') {
    menge = MengeImRaum(menge, g, s.FKap, s.FRaum);
  } else if (menge * gewicht > alt) {
    // A removal takes at most the whole units on board, so the cargo cannot fall below zero.
    menge = alt / gewicht;
  }
  // Also stops negative amounts, which would otherwise turn a '+' into a removal past the limits
  // above.
  if (menge <= 0) return;
  int64_t ladung = alt, fkap = s.FKap, fraum = s.FRaum;
  // '=' first unloads the old cargo, then loads like '+'. With 200 kg on board, 300 kg free and 8
  // units of 50 kg, the free room rises to 500 and falls to 100, and the cargo becomes 400; cargo
  // plus free room stays 500.
  if (op == '=') {
    fkap += alt;
    fraum += altLiter;
    ladung = 0;
  }
  const int64_t vorzeichen = op == '-' ? -1 : 1;
  ladung += vorzeichen * menge * gewicht;
  fkap -= vorzeichen * menge * gewicht;
  fraum -= vorzeichen * menge * liter;
  s.Ladung[g] = Begrenzt(ladung);
  s.FKap = Begrenzt(fkap);
  s.FRaum = Begrenzt(fraum);
  // Only '-' hands goods to the town. '+' takes nothing from its stock, and the old cargo that '='
  // replaces does not go there. At sea the removed goods are simply gone.
  if (op == '-' && IstStadt(t)) Stadt[t].Bestand[g] = Begrenzt(Stadt[t].Bestand[g] + menge * gewicht);
}

// Works like `AufSchiffe`, but the warehouse has a limit by weight only. It indexes the town
// tables with `t` unchecked, so the caller must have made sure of a valid town.
void InsLager(int p, int t, int g, int64_t menge, char op) {
  SpielerSatz& s = Spieler[p];
  const int64_t gewicht = Ware[g].Gewicht;
  const int64_t alt = s.Lagerbestand[t][g];
  int64_t frei = s.FreieGesLagerkapazitaet[t];
  // Departs: '=' is limited by the free room plus the good's own, not the capacity, as other goods would be stored over.
  const int64_t grenze = op == '=' ? (frei + alt) / gewicht : op == '+' ? frei / gewicht : alt / gewicht;
  menge = std::min(menge, grenze);
  if (menge <= 0) return;
  int64_t bestand = alt;
  if (op == '=') {
    frei += alt;
    bestand = 0;
  }
  const int64_t vorzeichen = op == '-' ? -1 : 1;
  bestand += vorzeichen * menge * gewicht;
  frei -= vorzeichen * menge * gewicht;
  s.Lagerbestand[t][g] = Begrenzt(bestand);
  s.FreieGesLagerkapazitaet[t] = Begrenzt(frei);
  if (op == '-') Stadt[t].Bestand[g] = Begrenzt(Stadt[t].Bestand[g] + menge * gewicht);
}

}  // namespace

const char* Stadtschluessel13(int32_t stadt) { return stadt >= 0 && stadt < AnzahlStadtschluessel ? Stadtschluessel[stadt] : nullptr; }

// Without a closing bracket the rest of the text counts as the name. The result is built anew, so
// anything before the keyword or after the bracket is dropped.
std::string Stadtindirektion(const std::string& text) {
  const size_t anfang = text.find("ANSEHENSTADT(");
  if (anfang == std::string::npos) return text;
  const size_t innen = anfang + std::strlen("ANSEHENSTADT(");
  const size_t zu = text.find(')', innen);
  const std::string name = text.substr(innen, zu == std::string::npos ? std::string::npos : zu - innen);
  const int v = SucheVariable(name.c_str());
  const char* stadt = Stadtschluessel13(v < 0 ? 0 : Skriptvariablen[v].Wert);
  return "ANSEHENSTADT(" + (stadt != nullptr ? std::string(stadt) : name) + ")";
}

// Takes the last variable of the name, whereas `Warennummern` collects all of them. The range
// check covers both sources, but not whether the good has a weight; `IstWare` does that.
int Warennummer(const char* form) {
  const std::string arg = Argument(form, "[");
  const int v = SucheVariableZuletzt(arg.c_str());
  const int32_t g = v >= 0 ? Skriptvariablen[v].Wert : ZahlAusText(arg.c_str());
  return g >= 0 && g < AnzahlWaren ? g : -1;
}

// `nummern` needs room for `AnzahlSkriptvariablen` entries, as every variable could carry the
// name. The numbers are not checked here, and at least one is always delivered.
void Warennummern(const char* form, int* nummern, int* anzahl) {
  const std::string arg = Argument(form, "[");
  *anzahl = 0;
  // Departs: an empty argument is the number, once, as it names every unnamed slot and would repeat the goods operation for each (goods from nothing).
  for (int i = 0; i < AnzahlSkriptvariablen && !arg.empty(); ++i) {
    if (arg == Skriptvariablen[i].Name) nummern[(*anzahl)++] = Skriptvariablen[i].Wert;
  }
  if (*anzahl == 0) nummern[(*anzahl)++] = ZahlAusText(arg.c_str());
}

// The forms are tried in the order of the list, not of the text: "WARE[1] WAREHAUS[2]" reads the
// warehouse. The opening bracket in each key keeps "WARE[" from matching inside the longer names.
int32_t HoleWarenwert(const char* text) {
  const int p = AktuellerSpieler, t = AktuelleStadt;
  const char* formen[] = {"WAREHAUS[", "WARESCHIFF[", "WARE[", "WARENPREIS["};
  for (int f = 0; f < 4; ++f) {
    const char* c = std::strstr(text, formen[f]);
    if (c == nullptr) continue;
    const int g = Warennummer(c);
    if (!IstWare(g) || !IstStadt(t) || !IstSpieler(p)) return 0;
    switch (f) {
      case 0: return InEinheiten(g, Spieler[p].Lagerbestand[t][g]);
      case 1: return InEinheiten(g, Spieler[p].Ladung[g]);
      case 2: return InEinheiten(g, Stadt[t].Bestand[g]);
      default: return Stadt[t].Kaufpreis[g];
    }
  }
  // The standing is itself a script variable, so the form is rewritten with the town's keyword and
  // then looked up like any other name.
  if (std::strstr(text, "ANSEHENSTADT(") != nullptr) return HoleVariablenwert(Stadtindirektion(text).c_str());
  return 0;
}

// The goods are changed directly in the world tables. Writing the variables back first keeps what
// the script has set so far, and fetching them afterwards lets it see the new stocks; a change
// between the two calls must go to the world, not to the variables.
void SetzeWarenwert(const char* name, int32_t menge, char op) {
  const int p = AktuellerSpieler, t = AktuelleStadt;
  SchreibeLogikVariablenImLauf();
  const char* schiff = std::strstr(name, "WARESCHIFF[");
  const char* haus = std::strstr(name, "WAREHAUS[");
  // The warehouse form needs a valid town and storage owned there. The fleet form needs neither,
  // and it wins when a text holds both.
  const bool lager = IstStadt(t) && IstSpieler(p) && Spieler[p].GesLagerkapazitaet[t] > 0 && haus != nullptr;
  const bool waren = op == '=' || op == '+' || op == '-';
  if (waren && IstSpieler(p) && (schiff != nullptr || lager)) {
    int nummern[AnzahlSkriptvariablen];
    int anzahl = 0;
    Warennummern(schiff != nullptr ? schiff : haus, nummern, &anzahl);
    // The goods are handled one after another, so each finds only the room that the ones before it
    // have left.
    for (int i = 0; i < anzahl; ++i) {
      if (!IstWare(nummern[i])) continue;
      if (schiff != nullptr) {
        AufSchiffe(p, t, nummern[i], menge, op);
      } else {
        InsLager(p, t, nummern[i], menge, op);
      }
    }
  }
  HoleLogikVariablenImLauf();
}
