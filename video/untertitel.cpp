#include "video/untertitel.h"

#include <cstdio>
#include <string>
#include <vector>

#include "basis/zahltext.h"
#include "video/animfont.h"
#include "video/animspieler.h"
#include "video/bildzeit.h"
#include "video/pixelausgabe.h"

namespace {

struct Skriptzustand {
  bool da = false;
  std::string text;  // the fields, each ended by a zero
  std::vector<const char*> felder;
  size_t feld = 0;
  int32_t rate = 0;
  bool erster = true;
  bool endmarke = false;
  Untertiteleintrag aktuell, naechster;
  const char* seitentext = nullptr;
  // Departs: the due frame and the page step are kept in 64 bits, as the file's frame count and an entry's frame from its rate may lie more than 2^31 apart.
  int64_t seiteFaellig = 0;
  int64_t seitenschritt = 0;
} Skript;

// The fields up to the closing empty entry (a separator right after a
// separator) or the end of the text.
void Zerlege() {
  std::string& t = Skript.text;
  size_t anfang = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '_') continue;
    t[i] = 0;
    Skript.felder.push_back(t.c_str() + anfang);
    anfang = i + 1;
    if (i + 1 >= t.size() || t[i + 1] == '_') return;
  }
  if (anfang < t.size()) Skript.felder.push_back(t.c_str() + anfang);
}

const char* Feld(size_t i) { return i < Skript.felder.size() ? Skript.felder[i] : ""; }

// "r,g,b" as sscanf's "%d,%d,%d" takes it, each number held to the int
// range; false unless all three are there.
bool Farbe(const char* text, int& r, int& g, int& b) {
  int* werte[] = {&r, &g, &b};
  for (int i = 0; i < 3; ++i) {
    const char* ende = text;
    *werte[i] = static_cast<int>(ZahlImBereich(text, INT32_MIN, INT32_MAX, &ende));
    if (ende == text || (i < 2 && *ende != ',')) return false;
    text = ende + 1;
  }
  return true;
}

// The entry at the current field; false at the end or at a malformed entry.
bool LiesEintrag(Untertiteleintrag& e) {
  if (Skript.feld + 2 > Skript.felder.size()) return false;
  int mm = 0, ss = 0, hh = 0, r = 0, g = 0, b = 0;
  if (std::sscanf(Feld(Skript.feld), "%02d:%02d:%02d", &mm, &ss, &hh) != 3 || !Farbe(Feld(Skript.feld + 1), r, g, b)) {
    return false;
  }
  e.minuten = uint8_t(mm);
  e.sekunden = uint8_t(ss);
  e.hundertstel = uint8_t(hh);
  e.rot = uint8_t(r);
  e.gruen = uint8_t(g);
  e.blau = uint8_t(b);
  e.oben = Feld(Skript.feld + 2);
  e.unten = Feld(Skript.feld + 3);
  const int64_t zeit = int64_t(e.hundertstel) + e.sekunden * 100 + e.minuten * 6000;
  e.bild = int32_t(int64_t(Skript.rate) * zeit / 10000);
  Skript.feld += 4;
  return true;
}

void LiesNaechsten(Untertiteleintrag* naechster) {
  if (!LiesEintrag(*naechster)) {
    *naechster = Untertiteleintrag{};
    Skript.endmarke = true;
  }
}

void NeuerEintrag() {
  Untertiteleintrag& e = Skript.aktuell;
  const int sb = AnimSchirm.breite, lh = AnimFontHoehe();
  SetzeAnimFarbe(e.rot, e.gruen, e.blau);
  const int zeilen = ZaehleAnimZeilen(e.unten, sb);
  const int64_t bis = Skript.naechster.bild != -1 ? Skript.naechster.bild : Anim.bildzahl;
  if (zeilen > 0) Skript.seitenschritt = (bis - e.bild) / ((zeilen + 1) / 2);
  Skript.seiteFaellig = e.bild;
  Skript.seitentext = e.unten;
  FuelleAnimRechteck(0, 5, sb, lh, 0, 0, 0, 0);
  SchreibeAnimZeile(lh + 5, 0, sb, e.oben, 1);
  NaechsterUntertitel(&Skript.aktuell, &Skript.naechster);
}

void NeueSeite() {
  const int sb = AnimSchirm.breite, sh = AnimSchirm.hoehe, lh = AnimFontHoehe();
  FuelleAnimRechteck(0, sh - 2 * lh, sb, 2 * lh, 0, 0, 0, 0);
  const char* rest = SchreibeAnimZeile(sh - 1 - lh, 0, sb, Skript.seitentext, 1);
  Skript.seitentext = rest != nullptr ? SchreibeAnimZeile(sh - 1, 0, sb, rest, 1) : nullptr;
  Skript.seiteFaellig += Skript.seitenschritt;
}

void ZeigeUntertitel() {
  const int32_t n = Anim.liste->AktuellesBild;
  if (Skript.aktuell.bild != -1 && Skript.aktuell.bild <= n) NeuerEintrag();
  if (Skript.seiteFaellig <= n && Skript.seitentext != nullptr && Skript.seitentext[0] != 0) NeueSeite();
}

void ZeigeFortschritt(bool gezeichnet) {
  const int sb = AnimSchirm.breite, n = Anim.liste->AktuellesBild;
  if (n % sb == 0) FuelleAnimRechteck(0, 0, sb, 5, 0, 0, 0, 0);
  if (gezeichnet) FuelleAnimRechteck(n % sb, 0, 1, 5, 0, 255, 0, 255);
}

void ZeigeZeit() {
  const int32_t t = int32_t(BildzeitSumme() / 1000);
  char text[64];
  std::snprintf(text, sizeof text, "[%5d]  %2d:%02d:%02d (%2d:%02d:%02d)", int(Anim.liste->AktuellesBild),
                int(t / 100 / 60), int(t / 100 % 60), int(t % 100), 0, 0, 0);
  const int lh = AnimFontHoehe();
  FuelleAnimRechteck(0, 150 - lh, AnimTextBreite(text) + 10, lh, 0, 0, 0, 0);
  SchreibeAnimZeile(150, 0, AnimSchirm.breite, text, 0);
}

}  // namespace

// Departs: the script is cut into its fields in a copy, not in place, as the caller's script may be a constant text (writing it is a crash).
void InitUntertitel(const char* skript, int32_t rate) {
  Skript = Skriptzustand{};
  Skript.rate = rate;
  if (skript == nullptr) return;
  Skript.da = true;
  Skript.text = skript;
  Zerlege();
}

void StarteUntertitel(const char* skript, int32_t rate) {
  InitUntertitel(skript, rate);
  NaechsterUntertitel(&Skript.aktuell, &Skript.naechster);
}

int NaechsterUntertitel(Untertiteleintrag* aktuell, Untertiteleintrag* naechster) {
  if (!Skript.da) {
    aktuell->bild = -1;
    return -1;
  }
  if (Skript.endmarke) {
    if (aktuell->bild == -1) return -1;
    *aktuell = *naechster;
    return 0;
  }
  if (Skript.erster) {
    Skript.erster = false;
    if (!LiesEintrag(*aktuell)) {
      *aktuell = Untertiteleintrag{};
      Skript.endmarke = true;
      return -1;
    }
  } else {
    *aktuell = *naechster;
  }
  LiesNaechsten(naechster);
  return 0;
}

void ZeichneUeberlagerungen(bool gezeichnet) {
  const AnimZustand& z = Einstellung();
  if (z.Fortschrittsbalken) ZeigeFortschritt(gezeichnet);
  if (z.DebugStufe != 0) ZeigeZeit();
  if (z.Untertitel != nullptr) ZeigeUntertitel();
}
