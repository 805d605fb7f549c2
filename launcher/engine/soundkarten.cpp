#include "launcher/engine/soundkarten.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "host/host.h"
#include "launcher/engine/samples.h"

SoundCardSlot SoundCardTable[kKartenslots];

namespace {

constexpr uint16_t kStandardPort[kKartenslots] = {0x220, 0x240, 0x210, 0x230, 0x250, 0x260, 0x270,
                                                  0x280, 0x388, 0x330, 0x300, 0x332, 0x334, 0x336};

struct Mixergeraet {
  uint32_t faehigkeiten;
  int32_t mixer;  // 0: none
};
Mixergeraet mixergeraete[2];

const char* Dateiname(const char* name) { return name ? name : "VelkPlim.cfg"; }

// A hexadecimal number as scanf's %x reads it (blanks, a sign, "0x", the
// digits), held to 32 bits so that a longer one does not wrap.
bool LiesHex(FILE* datei, uint32_t& wert) {
  int c;
  while ((c = std::fgetc(datei)) != EOF && std::isspace(c)) {
  }
  bool negativ = c == '-';
  if (c == '-' || c == '+') c = std::fgetc(datei);
  if (c == '0') {
    int x = std::fgetc(datei);
    if (x != 'x' && x != 'X') std::ungetc(x, datei);
  }
  uint64_t zahl = 0;
  bool ziffern = c == '0';
  for (; c != EOF && std::isxdigit(c); c = std::fgetc(datei)) {
    ziffern = true;
    zahl = std::min<uint64_t>(zahl * 16 + uint64_t(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10), UINT32_MAX);
  }
  if (c != EOF) std::ungetc(c, datei);
  if (!ziffern) return false;
  wert = negativ ? uint32_t(0) - uint32_t(zahl) : uint32_t(zahl);
  return true;
}

// A label word (any word: only the position counts) and a hexadecimal value.
bool LiesWert(FILE* datei, uint32_t& wert) {
  char wort[80];
  if (std::fscanf(datei, "%79s", wort) != 1 || !LiesHex(datei, wert)) return false;
  std::fscanf(datei, " ");
  return true;
}

// The eight values of an entry in file order; false when the entry is cut.
bool LiesEintrag(FILE* datei, SoundCardSlot& slot) {
  uint32_t v;
  if (!LiesWert(datei, v)) return false;
  slot.ioaddr = static_cast<uint16_t>(v);
  if (!LiesWert(datei, v)) return false;
  slot.cardtype = v;
  uint16_t* worte[] = {&slot.cardint, &slot.carddma, &slot.cardint16, &slot.carddma16};
  for (uint16_t* w : worte) {
    if (!LiesWert(datei, v)) return false;
    *w = static_cast<uint16_t>(v);
  }
  if (!LiesWert(datei, v)) return false;
  slot.hard_dep = static_cast<uint8_t>(v);
  if (!LiesWert(datei, v)) return false;
  slot.lock = static_cast<uint8_t>(v);
  return true;
}

void Pegel(const Mixergeraet& g, uint32_t kanal, int links, int rechts) {
  if (!g.mixer) return;
  SampleGeraet.SetzePegel(g.mixer, kanal, links, rechts);
  SampleGeraet.WendePegelAn(g.mixer);
}

void Oeffne(Mixergeraet& g, int slot) {
  if (slot < 0 || slot >= kKartenslots) return;
  g.faehigkeiten = SampleGeraet.Mixerfaehigkeiten(SoundCardTable[slot].cardtype);
  g.mixer = SampleGeraet.OeffneMixer(slot, 0);
}

bool EinBit(uint32_t kanal) { return kanal != 0 && kanal <= 64 && (kanal & (kanal - 1)) == 0; }

bool SetzeAuf(const Mixergeraet& g, uint32_t kanal, int pegel) {
  if (!g.mixer || !(g.faehigkeiten & kanal)) return false;
  Pegel(g, kanal, pegel, pegel);
  return true;
}

}  // namespace

int ReadSoundCardTable(const char* name) {
  FILE* datei = host::dos_fopen(Dateiname(name), "rt");
  if (!datei) return -1;
  for (int i = 0; i < kKartenslots; ++i) SoundCardTable[i] = SoundCardSlot{kStandardPort[i], 0, 0, 0, 0, 0, 0, 255};
  for (int eintrag = 0; eintrag < kKartenslots; ++eintrag) {
    char wort[80];
    int index;
    if (std::fscanf(datei, "%79s%2d", wort, &index) != 2) break;
    SoundCardSlot verworfen{};
    bool imBereich = index >= 0 && index < kKartenslots;
    if (!LiesEintrag(datei, imBereich ? SoundCardTable[index] : verworfen)) break;
    std::fscanf(datei, " ");
  }
  std::fclose(datei);
  return 0;
}

int WriteSoundCardTable(const char* name) {
  FILE* datei = host::dos_fopen(Dateiname(name), "wt");
  if (!datei) return -1;
  for (int i = 0; i < kKartenslots; ++i) {
    const SoundCardSlot& s = SoundCardTable[i];
    if (s.cardtype == 0) continue;
    std::fprintf(datei,
                 "Index:     %2d\nioaddr:    %8x\ncardtype:  %8x\ncardint:   %8x\ncarddma:   %8x\n"
                 "cardint16: %8x\ncarddma16: %8x\nhard_dep:  %8x\nlock:      %8x\n\n",
                 i, s.ioaddr, s.cardtype, s.cardint, s.carddma, s.cardint16, s.carddma16, s.hard_dep, s.lock);
  }
  std::fclose(datei);
  return 0;
}

int WaehleKartenslot(int erster, int zweiter) {
  mixergeraete[0] = mixergeraete[1] = Mixergeraet{};
  Oeffne(mixergeraete[0], erster);
  Oeffne(mixergeraete[1], zweiter);
  if (!mixergeraete[1].mixer && mixergeraete[0].mixer) mixergeraete[1] = mixergeraete[0];
  const Mixergeraet& a = mixergeraete[0];
  const Mixergeraet& b = mixergeraete[1];
  Pegel(a, 1, 220, 220);
  Pegel(b, 1, 220, 220);
  Pegel(a, 2, 255, 255);
  Pegel(b, 4, 220, 220);
  for (uint32_t kanal : {8u, 16u}) {
    Pegel(a, kanal, 0, 0);
    Pegel(b, kanal, 0, 0);
  }
  Pegel(a, 32, 100, 100);
  Pegel(b, 32, 100, 100);
  Pegel(a, 64, 140, 140);
  Pegel(b, 64, 140, 140);
  return 0;
}

// A single channel bit the first device lacks is answered without asking
// the second: only combined channels go on to it.
int PruefeKartenslot(uint32_t kanal, int pegel) {
  if (SetzeAuf(mixergeraete[0], kanal, pegel)) return pegel;
  if (EinBit(kanal)) return pegel;
  if (SetzeAuf(mixergeraete[1], kanal, pegel)) return pegel;
  return 0;
}

void GibKartenslotFrei() {
  // Departs: a second device that is the first (taken over for an empty second slot) is closed once, as closing its handle twice would free it twice.
  if (mixergeraete[0].mixer) SampleGeraet.SchliesseMixer(mixergeraete[0].mixer);
  if (mixergeraete[1].mixer && mixergeraete[1].mixer != mixergeraete[0].mixer) {
    SampleGeraet.SchliesseMixer(mixergeraete[1].mixer);
  }
  mixergeraete[0] = mixergeraete[1] = Mixergeraet{};
}
