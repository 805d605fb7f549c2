#include "engine/platform/videokonfig.h"

#include <algorithm>
#include <cstring>

#include "basis/zahltext.h"
#include "engine/platform/textdatei.h"
#include "engine/platform/zeichen.h"

namespace {

constexpr char Inidatei[] = "tarq.ini";

// The number behind "<key> [%c] %d" at the start of the line, as the
// runtime's scanner reads it; false (value untouched) when it does not fit.
bool LiesSchluesselwert(const std::string& zeile, const char* schluessel, bool mitZeichen,
                        int32_t& wert) {
  const size_t n = std::strlen(schluessel);
  if (zeile.compare(0, n, schluessel) != 0) {
    return false;
  }
  size_t p = n;
  auto ueberspringe = [&] {
    while (p < zeile.size() && IstLeer(zeile[p])) {
      ++p;
    }
  };
  if (mitZeichen) {
    ueberspringe();
    if (p >= zeile.size()) {
      return false;
    }
    ++p;
  }
  ueberspringe();
  const char* anfang = zeile.c_str() + p;
  const char* ende = anfang;
  const int64_t zahl = ZahlImBereich(anfang, INT32_MIN, INT32_MAX, &ende);
  if (ende == anfang) {
    return false;
  }
  wert = static_cast<int32_t>(zahl);
  return true;
}

// Takes the lines behind the header one per key, in key order, whether or
// not a line matches; a line without its key leaves the value as it is.
void LiesPositionell(const std::vector<std::string>& zeilen,
                     std::initializer_list<std::pair<const char*, int32_t*>> schluessel,
                     bool mitZeichen) {
  size_t i = 1;
  for (const auto& [name, ziel] : schluessel) {
    if (i >= zeilen.size()) {
      return;
    }
    const std::string zeile = Gross(zeilen[i++]);
    if (zeile.find(name) != std::string::npos) {
      LiesSchluesselwert(zeile, name, mitZeichen, *ziel);
    }
  }
}

}  // namespace

// The lines of a section of tarq.ini, header first; empty when the file
// or the section is missing.
std::vector<std::string> IniSektionZeilen(const char* kopf) {
  std::vector<char> puffer(kTextListePuffer + 1, '\0');
  std::vector<std::string> zeilen;
  if (LadeTextListe(puffer.data(), Inidatei, kopf) != 0) {
    return zeilen;
  }
  for (const char* p = puffer.data(); *p != '\0' && p < puffer.data() + kTextListePuffer;
       p += std::strlen(p) + 1) {
    zeilen.emplace_back(p);
  }
  return zeilen;
}

int32_t BerechneVideomodus(int32_t resolution, int32_t farbtiefe) {
  static const struct {
    int32_t Resolution, Farbtiefe, Modus;
  } tabelle[] = {{1, 8, 1}, {1, 32, 2}, {1, 64, 3}, {1, 16, 4}, {2, 8, 7}, {2, 32, 8}};
  for (const auto& z : tabelle) {
    if (z.Resolution == resolution && z.Farbtiefe == farbtiefe) {
      return z.Modus;
    }
  }
  return 1;
}

void LeseVideoZeilen(const std::vector<std::string>& video,
                     const std::vector<std::string>& vidspez) {
  VideoKonfig = {};
  VideoKonfigSatz& v = VideoKonfig;
  LiesPositionell(video,
                  {{"RESOLUTION", &v.Resolution}, {"FARBTIEFE", &v.Farbtiefe},
                   {"RGB_TAUSCH", &v.RGB_Tausch}, {"BREITBILDSCHIRM", &v.Breitbildschirm},
                   {"FLICKER", &v.Flicker}},
                  true);
  LiesPositionell(vidspez,
                  {{"BILDBESCHLEUNIGER", &v.Bildbeschleuniger},
                   {"LINFRAMEBUFFERZWANG", &v.LinFramebufferZwang}},
                  false);
  v.Videomodus = BerechneVideomodus(v.Resolution, v.Farbtiefe);
}


void LeseVideoKonfig() { LeseVideoZeilen(IniSektionZeilen("[VIDEO.CFG]"), IniSektionZeilen("[VIDSPEZ.CFG]")); }
