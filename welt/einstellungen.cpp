#include "welt/einstellungen.h"

#include <cstring>

#include "engine/platform/zeichen.h"

namespace {

// "<key> = <word>" in the first line that contains the key (and the
// language's key when there is one); false when there is none or the word
// does not fit a path.
// Departs: a key line not of that form, or a word too long for the path, leaves the path as it was: the rule leaves the first open and lets the second overflow its 100-byte buffer.
bool LiesPfadwert(const std::vector<std::string>& zeilen, const std::string& schluessel,
                  char (&pfad)[200]) {
  for (const std::string& zeile : zeilen) {
    if (zeile.find(schluessel) == std::string::npos) {
      continue;
    }
    if (zeile.compare(0, schluessel.size(), schluessel) != 0) {
      return false;
    }
    size_t p = schluessel.size();
    while (p < zeile.size() && IstLeer(zeile[p])) {
      ++p;
    }
    if (p >= zeile.size() || zeile[p] != '=') {
      return false;
    }
    ++p;
    while (p < zeile.size() && IstLeer(zeile[p])) {
      ++p;
    }
    size_t ende = p;
    while (ende < zeile.size() && !IstLeer(zeile[ende])) {
      ++ende;
    }
    if (ende == p || ende - p >= sizeof pfad) {
      return false;
    }
    std::memcpy(pfad, zeile.data() + p, ende - p);
    pfad[ende - p] = '\0';
    return true;
  }
  return false;
}

}  // namespace

void LiesPfadZeilen(const std::vector<std::string>& sound, const std::vector<std::string>& quests,
                    const std::vector<std::string>& save) {
  LiesPfadwert(sound, "Soundpfad", Einstellungen.Soundpfad);
  const std::string sprache = std::strcmp(Einstellungen.Sprache, "ENG") == 0   ? "_eng"
                              : std::strcmp(Einstellungen.Sprache, "DEU") == 0 ? "_deu"
                                                                               : "";
  if (!sprache.empty()) {
    LiesPfadwert(quests, "Questpfad" + sprache, Einstellungen.Questpfad);
    LiesPfadwert(save, "Savepfad" + sprache, Einstellungen.Savepfad);
  }
}


bool SpieltDeutsch() { return std::strcmp(Einstellungen.Sprache, "DEU") == 0; }

void LiesPfade() {
  LiesPfadZeilen(IniSektionZeilen("[SOUNDFILES]"), IniSektionZeilen("[QUESTS]"), IniSektionZeilen("[SAVE]"));
}
