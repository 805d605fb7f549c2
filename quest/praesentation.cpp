// The presentation player: the reader of '>' commands and their fields, the
// picture shows of the three screen widths, and the waits that a key or a
// click ends.
#include "quest/praesentation.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/dateizugriff.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/tastatur.h"
#include "engine/platform/vesa.h"
#include "game/einstellungen.h"
#include "game/klang.h"
#include "game/schriften.h"
#include "quest/quest.h"
#include "town/szenenwechsel.h"
#include "town/tastenkuerzel.h"

namespace {

// The script's text, always followed by a NUL; every search stops there.
struct Leser {
  const char* Text;
  int Laenge;
  int Pos = 0;
  bool Ende = false;  // a key ended the presentation

  char Zeichen(int i) const { return i >= 0 && i < Laenge ? Text[i] : 0; }
  char Jetzt() const { return Zeichen(Pos); }
  // To the next occurrence of one of the characters (or the end).
  bool Suche(const char* zeichen) {
    while (Pos < Laenge && std::strchr(zeichen, Text[Pos]) == nullptr) ++Pos;
    return Pos < Laenge;
  }
};

std::string Gross(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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

// The fields after the '=' of the command's line; false when its line has
// none.
bool Felder(Leser& l, const char* ende, std::vector<std::string>& felder) {
  while (l.Pos < l.Laenge && l.Jetzt() != '=' && l.Jetzt() != '\r' && l.Jetzt() != '\n') ++l.Pos;
  if (l.Jetzt() != '=') return false;
  ++l.Pos;
  while (l.Jetzt() == ' ') ++l.Pos;
  for (;;) {
    felder.push_back(Gross(Feld(l, ende, 39)));
    if (l.Jetzt() != ',') break;
    ++l.Pos;
  }
  return true;
}

// The text between the next two '"', line ends left out.
std::string Zitat(Leser& l, size_t hoechstens) {
  std::string text;
  if (!l.Suche("\"")) return text;
  ++l.Pos;
  while (l.Pos < l.Laenge && l.Jetzt() != '"') {
    if (l.Jetzt() != '\r' && l.Jetzt() != '\n' && text.size() < hoechstens) text += l.Jetzt();
    ++l.Pos;
  }
  if (l.Jetzt() == '"') ++l.Pos;
  return text;
}

// Waits `anzahl` times `bilder` frames; a key ends the presentation (and
// stays in the buffer), a click with `klick` the rest of this wait.
void Warte(Leser& l, int anzahl, int bilder, bool klick) {
  for (int i = 0; i < anzahl && !l.Ende; ++i) {
    WarteBild(bilder);
    if (WartendeTaste() != 0) {
      l.Ende = true;
      return;
    }
    if (klick && MausAbfrage() != 0) return;
  }
}

void Ladebild(Leser& l) {
  std::vector<std::string> f;
  if (!Felder(l, ",;", f)) return;
  f.resize(4);
  const int aus = f[2] == "FADE_OUT" ? 1 : 0, ein = f[3] == "FADE_IN" ? 1 : 0;
  if (f[1] == "1") ZeigeBild640(f[0].c_str(), aus, ein);
  if (f[1] == "2") ZeigeBild1088(f[0].c_str(), aus, ein);
  if (f[1] == "3") ZeigeBild1920(f[0].c_str(), aus, ein);
  if (f[0] != "BLACK.PIZ") Warte(l, 20, 4, true);
}

void Aniplay(Leser& l) {
  while (l.Pos < l.Laenge && l.Jetzt() != '=' && l.Jetzt() != '\r' && l.Jetzt() != '\n') ++l.Pos;
  if (l.Jetzt() != '=') return;
  ++l.Pos;
  while (l.Jetzt() == ' ') ++l.Pos;
  const std::string datei = Gross(Feld(l, ",;\r\n", 39));
  const std::string untertitel = l.Jetzt() == ',' ? Zitat(l, 999) : std::string();
  SpieleSzenenAnimation(datei.c_str(), untertitel.c_str());
  Warte(l, 2, 4, false);
}

void Text(Leser& l) {
  SetzeFont(Hauptschrift);
  SetzeFarbe(1);
  if (!l.Suche("=>") || l.Jetzt() == '>') return;
  const std::string text = Zitat(l, 999);
  int zeile = 0;
  for (size_t anfang = 0; anfang <= text.size(); ++zeile) {
    size_t ende = text.find('$', anfang);
    if (ende == std::string::npos) ende = text.size();
    const std::string teil = text.substr(anfang, std::min<size_t>(ende - anfang, 299));
    SchreibeZeileUmrandet(30 + zeile * (FontHoehe() + 3), 10, 620, teil.c_str(), 1, 1, 0);
    anfang = ende + 1;
  }
  Warte(l, static_cast<int>(text.size()), 3, true);
}

void Zeilenrest(Leser& l) { l.Suche("\r\n"); }

void Delay(Leser& l) {
  std::vector<std::string> f;
  if (!Felder(l, ",;\r\n", f)) return;
  Warte(l, std::atoi(f[0].c_str()) * 30 / 4, 4, true);
}

void Musik(Leser& l, int art) {
  std::vector<std::string> f;
  if (!Felder(l, ",;\r\n", f)) return;
  if (art == 0) StarteMusik(f[0].c_str());
  if (art == 1) SpieleKlang(f[0].c_str(), 0);
  if (art == 2) SpieleKlang(f[0].c_str(), 1);
}

void Befehl(Leser& l, const std::string& name) {
  if (name == "LADEBILD") Ladebild(l);
  if (name == "ANIPLAY_VOLL") Aniplay(l);
  if (name == "STARTE_MUSIK") Musik(l, 0);
  if (name == "STARTE_SOUND") Musik(l, 1);
  if (name == "STARTE_SOUND_LOOP") Musik(l, 2);
  if (name == "STOPPE_MUSIK") {
    MusikAus();
    Zeilenrest(l);
  }
  if (name == "STOPPE_SOUND") {
    StoppeKlaenge();
    Zeilenrest(l);
  }
  if (name == "DELAY") Delay(l);
  if (name == "TEXT") Text(l);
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
  LeseAnimKonfig(datei, ton);
  Animationstext = nullptr;
}

void SpielePraesentation(const char* text, int laenge) {
  Leser l{text, laenge};
  while (!l.Ende && l.Suche(">")) {
    ++l.Pos;
    const std::string name = Gross(Feld(l, "= \r;", 39));
    Befehl(l, name);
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

int PruefeAbbruchTaste() {
  if (HoleTaste() == 27) Abbruchflag = 1;
  return Abbruchflag;
}
