/*
 * Loads sprite sets and sounds on demand and shares them among the battle's objects by counting
 * users. Sprites are found by file name, so different numbers with the same name share one entry,
 * while sounds are counted by number alone. Each successful take needs one matching release, and
 * the last release frees the resource and empties its entry for reuse.
 */
#include "battle/objects/schlachttabellen.h"

#include <cctype>

#include "battle/schlachtpfade.h"
#include "battle/schlachtstart.h"
#include "engine/graphics/brush.h"
#include "engine/platform/modul.h"
#include "engine/sound/sound.h"

// The position is the sprite number callers pass, so reordering changes what they load. Numbers 7
// and 15 both name expl.spr: taking both loads it once, with a count of 2.
const char* const SchlachtSpriteNamen[kSchlachtSprites] = {
    "2r.spr", "1t.spr", "1tkk.spr", "2rs.spr", "1ts.spr", "2rk.spr", "1tk.spr", "expl.spr",
    "2r.spr", "2t.spr", "2tkk.spr", "2rs.spr", "2ts.spr", "2rk.spr", "2tk.spr", "expl.spr",
    "3r.spr", "2t.spr", "2tkk.spr", "3rs.spr", "2ts.spr", "3rk.spr", "2tk.spr", "expl.spr",
    "2r.spr", "3t.spr", "3tkk.spr", "2rs.spr", "3ts.spr", "2rk.spr", "3tk.spr", "expl.spr",
    "3r.spr", "2t.spr", "2tkk.spr", "3rs.spr", "2ts.spr", "3rk.spr", "2tk.spr", "expl.spr",
    "2r.spr", "3t.spr", "3tkk.spr", "2rs.spr", "3ts.spr", "2rk.spr", "3tk.spr", "expl.spr",
    "3r.spr", "3t.spr", "3tkk.spr", "3rs.spr", "3ts.spr", "3rk.spr", "3tk.spr", "expl.spr",
    "cann.spr", "schla.rle"};

SchlachtSoundDaten SchlachtSoundTabelle = {
    {"kanonef1.sss", "kanonen1.sss", "kanonen1.sss", "kanonen1.sss", "knarloop.sss", "treffer.sss",
     "kanonew1.sss", "kanonew1.sss", "moewe.sss", "rifle.snd"},
    {},
    {}};

namespace {

const char* SpriteName(int datei) {
  if (datei < 0 || datei >= kSchlachtSprites || SchlachtSpriteNamen[datei] == nullptr) return "";
  return SchlachtSpriteNamen[datei];
}

// Ignores case; both strings must end together, so "2r.spr" does not match "2r.sp". The unsigned
// cast keeps tolower defined for negative chars.
bool GleicherName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return i == a.size() && b[i] == '\0';
}

// A null set marks a free entry, so its name is not compared.
int SucheEintrag(const char* name) {
  for (int i = 0; i < kSchlachtSprites; ++i) {
    if (BrushTable[i].satz != nullptr && GleicherName(BrushTable[i].name, name)) return i;
  }
  return -1;
}

int FreierEintrag() {
  for (int i = 0; i < kSchlachtSprites; ++i) {
    if (BrushTable[i].satz == nullptr) return i;
  }
  return -1;
}

// Departs: numbers past the ten names load, free and play nothing, as the name table would be read past its end.
bool GueltigerSound(int n) { return n >= 0 && n < kSchlachtSoundNamen; }

}  // namespace

// A failed load returns null and leaves the table unchanged, so there is nothing to release.
Brushsatz* LadeTabellenBrush(int datei) {
  const char* name = SpriteName(datei);
  if (int i = SucheEintrag(name); i >= 0) {
    ++BrushTable[i].anzahl;
    return BrushTable[i].satz;
  }
  const int frei = FreierEintrag();
  if (frei < 0) FehlerAbbruch("Out of memory in BrushTable");
  Brushsatz* satz = name[0] != '\0' ? LoadBrush(name) : nullptr;
  if (satz == nullptr) return nullptr;
  BrushTable[frei] = {satz, name, 1};
  return satz;
}

Brushsatz* NimmTabellenBrush(int datei) {
  Brushsatz* satz = LadeTabellenBrush(datei);
  if (satz == nullptr) FehlerAbbruch("LoadBrush failed in InitBrush");
  return satz;
}

// Looks up by name, so any number sharing that name can release it. While other users remain, the
// set stays loaded and their pointers stay valid.
void GibTabellenBrush(int datei) {
  const char* name = SpriteName(datei);
  const int i = SucheEintrag(name);
  if (i < 0) FehlerAbbruch("ERROR REMOVEBRUSH <%s>", name);
  if (--BrushTable[i].anzahl > 0) return;
  FreeBrush(BrushTable[i].satz);
  BrushTable[i] = BrushTabellenEintrag{};
}

// Handle 0 counts as not loaded, so a take after a failed load tries again and sets the count back
// to 1.
void NimmSchlachtSound(int n) {
  if (!GueltigerSound(n)) return;
  if (SchlachtSoundTabelle.handle[n] != 0) {
    ++SchlachtSoundTabelle.anzahl[n];
    return;
  }
  const std::string name = SchlachtSoundPfad + SchlachtSoundTabelle.namen[n];
  SchlachtSoundTabelle.handle[n] = LadeSound(name.c_str());
  SchlachtSoundTabelle.anzahl[n] = 1;
}

void GibSchlachtSound(int n) {
  if (!GueltigerSound(n) || SchlachtSoundTabelle.anzahl[n] == 0) return;
  if (SchlachtSoundTabelle.anzahl[n] > 1) {
    --SchlachtSoundTabelle.anzahl[n];
    return;
  }
  // Reached with a count of 1; the handle can still be 0 if loading failed, and then only the
  // count is cleared.
  if (SchlachtSoundTabelle.handle[n] != 0) SoundFrei(SchlachtSoundTabelle.handle[n]);
  SchlachtSoundTabelle.handle[n] = 0;
  SchlachtSoundTabelle.anzahl[n] = 0;
}

void SpieleSchlachtSound(int n) {
  if (SchlachtSoundAn != 1 || !GueltigerSound(n)) return;
  SetzeSoundParameter(SchlachtSoundTabelle.handle[n], 0, 64, 127);
  SpieleSound(SchlachtSoundTabelle.handle[n]);
}
