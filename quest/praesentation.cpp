// The presentation player: the reader of '>' commands and their fields, the
// picture shows of the three screen widths, and the waits that a key or a
// click ends.
#include "quest/praesentation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basis/zahltext.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "welt/einstellungen.h"
#include "oberflaeche/klang.h"
#include "welt/schriften.h"
#include "quest/quest.h"
#include "quest/skriptlesen.h"
#include "oberflaeche/szenenwechsel.h"
#include "oberflaeche/tastenkuerzel.h"

namespace {

// The script's bytes; every search stops at their end.
struct Leser {
  const char* Text;
  int Laenge;
  int Pos = 0;

  char Jetzt() const { return Pos >= 0 && Pos < Laenge ? Text[Pos] : 0; }
  // To the next occurrence of one of the characters (or the end).
  bool Suche(const char* zeichen) {
    while (Pos < Laenge && std::strchr(zeichen, Text[Pos]) == nullptr) ++Pos;
    return Pos < Laenge;
  }
};

// Up to one of the characters that end it (not taken), at most
// `hoechstens` characters counting.
std::string Feld(Leser& l, const char* ende, size_t hoechstens) {
  std::string feld;
  while (l.Pos < l.Laenge && std::strchr(ende, l.Jetzt()) == nullptr) {
    if (feld.size() < hoechstens) feld += l.Jetzt();
    ++l.Pos;
  }
  return feld;
}

// To the '=' of the command's line; false when its line has none.
// Departs: a command without '=' on its line is passed over (the choice is left open), as searching on would read the next line's text as its fields.
bool Gleich(Leser& l) {
  while (l.Pos < l.Laenge && l.Jetzt() != '=' && l.Jetzt() != '\r' && l.Jetzt() != '\n') ++l.Pos;
  if (l.Jetzt() != '=') return false;
  ++l.Pos;
  while (l.Jetzt() == ' ') ++l.Pos;
  return true;
}

// The fields after the '=', separated by ','.
bool Felder(Leser& l, const char* ende, std::vector<std::string>& felder) {
  if (!Gleich(l)) return false;
  for (;;) {
    felder.push_back(Gross(Feld(l, ende, 39)));
    if (l.Jetzt() != ',') break;
    ++l.Pos;
  }
  return true;
}

bool Zeilenende(char c) { return c == '\r' || c == '\n'; }

// The text between the next two '"', at most `hoechstens` characters; line
// ends left out when `ohneZeilenenden`.
std::string Zitat(Leser& l, size_t hoechstens, bool ohneZeilenenden) {
  std::string text;
  if (!l.Suche("\"")) return text;
  ++l.Pos;
  while (l.Pos < l.Laenge && l.Jetzt() != '"') {
    if (!(ohneZeilenenden && Zeilenende(l.Jetzt())) && text.size() < hoechstens) text += l.Jetzt();
    ++l.Pos;
  }
  if (l.Jetzt() == '"') ++l.Pos;
  return text;
}

// One command's arguments as its handler reads them; false when it has none
// to act on.
bool LiesArgumente(Leser& l, Szenenbefehl& b) {
  const std::string& n = b.Name;
  if (n == "LADEBILD") return Felder(l, ",;", b.Felder);
  if (n == "ANIPLAY_VOLL") {
    if (!Gleich(l)) return false;
    b.Felder.push_back(Gross(Feld(l, ",;\r\n", 39)));
    if (l.Jetzt() == ',') b.Text = Zitat(l, 999, true);
    return true;
  }
  if (n == "STOPPE_MUSIK" || n == "STOPPE_SOUND") {
    l.Suche("\r\n");
    return true;
  }
  if (n == "TEXT") {
    if (!l.Suche("=>") || l.Jetzt() == '>') return false;
    // Its line ends count to the reading time; the lines leave them out.
    b.Text = Zitat(l, 999, false);
    return true;
  }
  if (n == "STARTE_MUSIK" || n == "STARTE_SOUND" || n == "STARTE_SOUND_LOOP" || n == "DELAY") {
    return Felder(l, ",;\r\n", b.Felder);
  }
  return false;
}

// ------------------------------------------------------------- playing

// Waits `anzahl` times `bilder` frames; a key ends the presentation (and
// stays in the buffer), a click with `klick` the rest of this wait.
bool Warte(int anzahl, int bilder, bool klick) {
  for (int i = 0; i < anzahl; ++i) {
    WarteBild(bilder);
    if (WartendeTaste() != 0) return false;
    if (klick && MausAbfrage() != 0) return true;
  }
  return true;
}

bool Ladebild(const Szenenbefehl& b) {
  std::vector<std::string> f = b.Felder;
  f.resize(4);
  const int aus = f[2] == "FADE_OUT" ? 1 : 0, ein = f[3] == "FADE_IN" ? 1 : 0;
  if (f[1] == "1") ZeigeBild640(f[0].c_str(), aus, ein);
  if (f[1] == "2") ZeigeBild1088(f[0].c_str(), aus, ein);
  if (f[1] == "3") ZeigeBild1920(f[0].c_str(), aus, ein);
  return f[0] == "BLACK.PIZ" || Warte(20, 4, true);
}

bool Text(const Szenenbefehl& b) {
  SetzeFont(Hauptschrift);
  SetzeFarbe(1);
  int zeile = 0;
  for (size_t anfang = 0; anfang <= b.Text.size(); ++zeile) {
    size_t ende = b.Text.find('$', anfang);
    if (ende == std::string::npos) ende = b.Text.size();
    std::string teil = b.Text.substr(anfang, ende - anfang);
    teil.erase(std::remove_if(teil.begin(), teil.end(), Zeilenende), teil.end());
    teil.resize(std::min<size_t>(teil.size(), 299));
    SchreibeZeileUmrandet(30 + zeile * (FontHoehe() + 3), 10, 620, teil.c_str(), 1, 1, 0);
    anfang = ende + 1;
  }
  return Warte(static_cast<int>(b.Text.size()), 3, true);
}

// Plays one command; false when a key ended the presentation.
bool Spiele(const Szenenbefehl& b) {
  const std::string& n = b.Name;
  const char* erstes = b.Felder.empty() ? "" : b.Felder[0].c_str();
  if (n == "LADEBILD") return Ladebild(b);
  if (n == "ANIPLAY_VOLL") {
    SpieleSzenenAnimation(erstes, b.Text.c_str());
    return Warte(2, 4, false);
  }
  if (n == "STARTE_MUSIK") Klang.StarteMusik(erstes);
  if (n == "STARTE_SOUND") Klang.SpieleKlang(erstes, 0);
  if (n == "STARTE_SOUND_LOOP") Klang.SpieleKlang(erstes, 1);
  if (n == "STOPPE_MUSIK") Klang.MusikAus();
  if (n == "STOPPE_SOUND") Klang.StoppeKlaenge();
  // n x 30 stays within an int.
  if (n == "DELAY") return Warte(static_cast<int>(ZahlImBereich(erstes, INT32_MIN / 30, INT32_MAX / 30)) * 30 / 4, 4, true);
  if (n == "TEXT") return Text(b);
  return true;
}

// The shows: the screen width, the picture, the fade out or the display
// off, the page, the fade in or the display on, and the pan.
void Zeige(const char* bild, int ausblenden, int einblenden, int start) {
  if (LadeBild(bild) != 0) FehlerAbbruch("LadeBild");
  if (ausblenden == 1) BlendeAus();
  BildschirmAus();
  SetzeLogBreite();
  ZeigeBild(0);
  ZeigeSeite(0);
  MausAus();
  if (start > 0) ScrolleNach(start);
  if (einblenden == 1) {
    DimmePalette(-255);
    BildschirmAn();
    BlendeEin();
  } else {
    BildschirmAn();
  }
  for (int x = start; x >= 4 && start > 0; x -= 4) {
    ScrolleNach(x);
    WarteBild(1);
  }
}

}  // namespace

void ZeigeBild640(const char* bild, int ausblenden, int einblenden) {
  SetzeBreite640();
  Zeige(bild, ausblenden, einblenden, 0);
}

void ZeigeBild1088(const char* bild, int ausblenden, int einblenden) {
  ScrollZuruecksetzen();
  SetzeBreite1088();
  Zeige(bild, ausblenden, einblenden, 448);
}

void ZeigeBild1920(const char* bild, int ausblenden, int einblenden) {
  SetzeBreite1920();
  Zeige(bild, ausblenden, einblenden, 1280);
}

void SpieleSzenenAnimation(const char* datei, const char* untertitel) {
  if (VideoKonfig.Videomodus == 5) return;
  Animationstext = untertitel;
  const int ton = Einstellungen.SoundVerfuegbar == 1 && Einstellungen.Geraeuschschalter == 1 ? 1 : 0;
  Klang.LeseAnimKonfig(datei, ton);
  Animationstext = nullptr;
}

std::vector<Szenenbefehl> LiesPraesentation(const char* text, int laenge) {
  std::vector<Szenenbefehl> befehle;
  Leser l{text, laenge};
  while (l.Suche(">")) {
    ++l.Pos;
    Szenenbefehl b;
    b.Name = Gross(Feld(l, "= \r;", 39));
    if (LiesArgumente(l, b)) befehle.push_back(b);
  }
  return befehle;
}

void SpielePraesentation(const char* text, int laenge) {
  for (const Szenenbefehl& b : LiesPraesentation(text, laenge)) {
    if (!Spiele(b)) return;
  }
}

void SpieleSzenenSkript(const char* datei) {
  MausAus();
  const int laenge = DateiLaenge(datei);
  char* puffer = laenge > 0 ? static_cast<char*>(SpeicherHolen(static_cast<unsigned>(laenge) + 1)) : nullptr;
  const int gelesen = puffer != nullptr ? LadeDateiTeil(datei, puffer, laenge, 0, PraesentationXor) : 0;
  if (gelesen <= 0) {
    std::printf("Kein File geöffnet\n");
  } else {
    puffer[gelesen] = 0;
    SpielePraesentation(puffer, gelesen);
  }
  MausAn();
  SpeicherFrei(puffer);
}

