// Until the video player is built: nothing can be played. Every list fails
// as if its first file could not be opened, and the video mode is never
// changed.
#include <cstring>

#include "video/video.h"

AnimListe Animliste;
AnimRueckrufe Animrueckrufe = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, StarteVideoModus, BeendeVideoModus};

int SpieleAnim(AnimListe* liste) {
  liste->Fehlercode = AnimFopen;
  if (liste->Fehlertext && liste->Fehlertextlaenge > 0) {
    std::strncpy(liste->Fehlertext, "Fehler: fopen", static_cast<size_t>(liste->Fehlertextlaenge));
  }
  return AnimFopen;
}

int StarteVideoModus() { return -1; }

void BeendeVideoModus() {}
