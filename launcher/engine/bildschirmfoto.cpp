#include "launcher/engine/bildschirmfoto.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/blocktransfer.h"
#include "basis/bytefolge.h"
#include "engine/platform/speichertabelle.h"
#include "engine/platform/vesa.h"
#include "host/host.h"
#include "launcher/engine/maus.h"
#include "launcher/engine/speicher.h"

namespace {

constexpr int kBreite = 640, kHoehe = 480, kKopf = 16;

struct FotoZustand {
  bool anstehend = false;
  int serie = 0, bild = 0;
  uint8_t* puffer = nullptr;
  std::string verzeichnis;
} foto;

// The first line of schreib.cfg, as it stands (nothing appended).
void LiesVerzeichnis() {
  FILE* f = host::dos_fopen("schreib.cfg", "rt");
  if (!f) return;
  char zeile[81] = {};
  if (std::fgets(zeile, sizeof zeile, f)) {
    zeile[std::strcspn(zeile, "\r\n")] = 0;
    foto.verzeichnis = zeile;
  }
  std::fclose(f);
}

void Schreibe(const char* name) {
  FILE* f = host::dos_fopen(name, "wb");
  if (!f) return;
  // The header's last eight bytes are zero.
  uint8_t kopf[kKopf] = {'P', 'I', 'T', 'Z'};
  SchreibeLe16(kopf + 4, kBreite);
  SchreibeLe16(kopf + 6, kHoehe);
  uint8_t palette[768];
  LiesPalette(palette, 0, 256);
  std::fwrite(kopf, 1, kKopf, f);
  std::fwrite(palette, 1, sizeof palette, f);
  std::fwrite(foto.puffer, 1, size_t(kBreite) * kHoehe, f);
  std::fclose(f);
}

}  // namespace

void SpeichereBildschirmfotoAlt() {
  if (!foto.anstehend) return;
  if (!foto.puffer) {
    foto.puffer = static_cast<uint8_t*>(SpeicherHolenStillAlt(kBreite * kHoehe));
    if (!foto.puffer) return;
    // The shutdown frees every block: the buffer is gone then.
    BeiAllesFrei([] { foto.puffer = nullptr; });
  }
  if (foto.verzeichnis.empty()) LiesVerzeichnis();
  char name[160];
  std::snprintf(name, sizeof name, "%s%2s%02d%04d%s", foto.verzeichnis.c_str(), "SB", foto.serie, foto.bild, ".piz");
  ++foto.bild;
  KopiereSichtFoto();
  Schreibe(name);
}

void KopiereSichtFoto() {
  if (!foto.puffer) return;
  ZeichenzielDaten alt = Zeichenziel;
  BildschirmmasseDaten masse = Bildschirmmasse;
  uint8_t* basis = nullptr;
  HoleSeitenZiel(HoleSichtSeite(), &basis, &Zeichenziel.speicher, &Zeichenziel.videoOffset);
  SetzeClipRechteck(0, 0, Bildschirmmasse.virtBreite, Bildschirmmasse.virtHoehe);
  if (basis) KopiereSeiteInPuffer(basis, foto.puffer, HoleScrollX(), 0, kBreite, kHoehe);
  Bildschirmmasse = masse;
  Zeichenziel = alt;
}

void BildschirmfotoAn() {
  MausHookAlt hook = TauscheMausHook(nullptr);
  TauscheMausHook(hook ? hook : SpeichereBildschirmfotoAlt);
  foto.anstehend = true;
  ++foto.serie;
  foto.bild = 0;
}

void BildschirmfotoAus() {
  foto.anstehend = false;
  MausHookAlt hook = TauscheMausHook(nullptr);
  if (hook != SpeichereBildschirmfotoAlt) TauscheMausHook(hook);
}
