#include "audio/core/soundhinweis.h"

Haken<void(const char*)> SoundhinweisHaken;

void Soundhinweis(const std::string& datei, const std::string& warum) {
  SoundhinweisHaken((datei + ": " + warum).c_str());
}
