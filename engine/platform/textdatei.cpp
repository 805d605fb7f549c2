/*
 * Turns ini sections and configuration lines into runs of NUL-terminated strings closed by an
 * empty one. LiesIniSektion and LiesIniPfad work on an ini already in memory, while LadeTextListe
 * reads a file through LiesCfgZeile. ErsteListenzeile picks the first entry of such a list, and
 * the film and font lookups rest on it. NaechsteZeile steps over one NUL without any bound, so
 * walks depend on the closing empty string.
 */
#include "engine/platform/textdatei.h"

#include <cstring>

#include "engine/platform/protokoll.h"
#include "engine/platform/zeichen.h"

namespace {

constexpr int kListenZeile = 150;
constexpr int kListenGrenze = 16000;
constexpr int kAbsatzZeile = 150;

const char* NaechsteZeile(const char* zeile) { return zeile + std::strlen(zeile) + 1; }

}  // namespace

bool GleicheKopfzeile(const char* zeile, const char* kopf) {
  const auto* a = reinterpret_cast<const unsigned char*>(zeile);
  const auto* b = reinterpret_cast<const unsigned char*>(kopf);
  for (; *a && *b; ++a, ++b) {
    if (Gross(*a) != Gross(*b)) return false;
  }
  // The loop stops at the shorter string, so only two strings ending together are equal: "[ANIM"
  // does not match "[ANIM]".
  return *a == *b;
}

int LiesIniSektion(char* dest, size_t kapazitaet, const char* iniText, const char* kopf) {
  const char* zeile = iniText;
  while (*zeile && !GleicheKopfzeile(zeile, kopf)) zeile = NaechsteZeile(zeile);
  if (!*zeile) return 1;
  size_t pos = 0;
  // Room for the closing NUL is kept back.
  for (bool erste = true; *zeile && (erste || *zeile != '['); erste = false, zeile = NaechsteZeile(zeile)) {
    size_t laenge = std::strlen(zeile) + 1;
    // A line is copied whole or not at all: with capacity 10 and 6 bytes used, "abc" needs 4 and
    // the final NUL 1, so it is left out.
    if (pos + laenge + 1 > kapazitaet) break;
    std::memcpy(dest + pos, zeile, laenge);
    pos += laenge;
  }
  if (pos < kapazitaet) dest[pos] = 0;
  return 0;
}

int LiesIniPfad(std::string& dest, const IniPuffer& ini, const char* kopf, const char* label) {
  if (LiesIniSektion(ini.sektion, ini.sektionGroesse, ini.text, kopf) != 0) return 1;
  // For a section of only its header this is the closing NUL, so dest becomes empty and gets no
  // backslash.
  const char* erste = NaechsteZeile(ini.sektion);
  // Departs: the path is taken whole, not cut to 78 characters, as a cut path names another directory.
  dest = erste;
  if (!dest.empty() && dest.back() != '\\') dest += '\\';
  LogPrintf("  %-16s: %s\n", label, dest.c_str());
  return 0;
}

char* LiesCfgZeile(char* puffer, int max, Datei* datei) {
  for (;;) {
    if (!Dateizugriff.zeileLesen(puffer, max, datei)) return nullptr;
    if (char* kommentar = std::strchr(puffer, ';')) *kommentar = 0;
    size_t n = std::strlen(puffer);
    while (n > 0 && IstLeerzeichen(puffer[n - 1])) puffer[--n] = 0;
    size_t start = 0;
    while (start < n && IstLeerzeichen(puffer[start])) ++start;
    if (start < n) {
      // Source and target overlap, hence memmove; for two blanks and "ab", n is 4 and start 2, so
      // 3 bytes move, the NUL included.
      std::memmove(puffer, puffer + start, n - start + 1);
      return puffer;
    }
  }
}

char* LiesCfgAbsatz(char* puffer, int kapazitaet, Datei* datei) {
  char* ende = puffer;
  bool imAbsatz = false;
  for (;;) {
    // Every line read costs 150, blank and comment lines too: a capacity of 450 pays for three
    // lines, and a fourth gives null.
    kapazitaet -= kAbsatzZeile;
    if (kapazitaet < 0) return nullptr;
    if (!Dateizugriff.zeileLesen(ende, kAbsatzZeile, datei)) return nullptr;
    auto* p = reinterpret_cast<unsigned char*>(ende);
    while (*p && IstLeerzeichen(static_cast<char>(*p))) ++p;
    bool leer = *p == 0 || *p == ';';
    if (*p == ';') *p = 0;
    if (leer) {
      // Blank and comment lines are skipped before the paragraph, but the first one after it ends
      // it.
      if (imAbsatz) return puffer;
      continue;
    }
    imAbsatz = true;
    size_t n = std::strlen(ende);
    // Without its line end the next line joins directly, "ab" and "cd" becoming "abcd".
    if (n > 0 && ende[n - 1] == '\n') ende[--n] = 0;
    if (n > 0 && ende[n - 1] == '\r') ende[--n] = 0;
    ende += n;
  }
}

void NormiereTrenner(char* zeile) {
  for (auto* p = reinterpret_cast<unsigned char*>(zeile); *p; ++p) {
    if (*p < 32 || *p == ':' || *p == ',' || *p == ';') *p = ' ';
  }
}

int LadeTextListe(char* puffer, const char* name, const char* kopf) {
  Datei* datei = Dateizugriff.oeffnen(name, "rt");
  if (!datei) return -1;
  for (;;) {
    if (!LiesCfgZeile(puffer, kListenZeile, datei)) {
      Dateizugriff.schliessen(datei);
      return -2;
    }
    if (GleicheKopfzeile(puffer, kopf)) break;
  }
  for (char* p = puffer; *p; ++p) *p = Gross(*p);
  char* ende = puffer + std::strlen(puffer) + 1;
  *ende = 0;
  // A line may still start at offset 16000: its 150 bytes and the closing NUL reach just 16151,
  // the size of kTextListePuffer.
  while (ende - puffer <= kListenGrenze && LiesCfgZeile(ende, kListenZeile, datei)) {
    size_t n = std::strlen(ende);
    // LiesCfgZeile delivers no empty line, so n is at least 1 and the index n - 1 is valid.
    if (ende[0] == '[' && ende[n - 1] == ']') {
      *ende = 0;
      break;
    }
    ende += n + 1;
    *ende = 0;
  }
  Dateizugriff.schliessen(datei);
  return 0;
}

bool ErsteListenzeile(const char* name, const char* kopf, std::string& zeile) {
  std::string puffer(kTextListePuffer + 1, '\0');
  if (LadeTextListe(puffer.data(), name, kopf) != 0) return false;
  const char* erste = NaechsteZeile(puffer.data());
  zeile = erste < puffer.data() + kTextListePuffer ? erste : "";
  return true;
}

bool FindeAnimPfad(std::string& pfad) {
  for (const char* ini : {"velkoran.ini", "tarq.ini", "slide.ini"}) {
    // A section without lines also ends the search, leaving pfad empty.
    if (ErsteListenzeile(ini, "[ANIM.CFG]", pfad)) return true;
  }
  return false;
}

std::string AnimFontPfad() {
  std::string verzeichnis;
  // If the file or section is missing, verzeichnis stays empty and the result is plain "fonttarq".
  ErsteListenzeile("tarq.ini", "[FONT.CFG]", verzeichnis);
  return verzeichnis + "fonttarq";
}
