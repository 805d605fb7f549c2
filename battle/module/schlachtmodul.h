// The battle module base: the abstract base of the real-time battle
// controller. It owns the list of every object on the battle map in drawing
// order, the three sides with their names, the view state that the map
// view works on, the three battle fonts and the result bytes. While no
// other module object exists, its constructor reads the battle's
// directories from the main ini, loads the sprite-anchor tables, the fonts
// and the start picture; the last module object undoes that. Also the
// battle's fixed English texts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/ankertabellen.h"
#include "battle/kartenansicht.h"
#include "battle/objects/schlachtobjekt.h"
#include "battle/schlachtpfade.h"
#include "battle/uebergabe.h"

struct Font;

// The sprite-anchor tables, by file name: hull (r), rigging (t), badly
// damaged rigging (tkk), wreck hull and rigging (rk, tk), sinking hull and
// rigging (rs, ts), explosion, splashes; the digit is the size class.
struct SchlachtAnkerTabellen {
  Ankereintrag r1[60], r2[60], r3[60], t1[60], t1kk[60], t2[60], t2kk[60], t3[60], t3kk[60];
  Ankereintrag rk1[120], rk2[120], rk3[120], tk1[120], tk2[120], tk3[120];
  Ankereintrag rs1[120], rs2[120], rs3[120], ts1[120], ts2[120], ts3[120], expl[120];
  Ankereintrag schla[76];
};
inline SchlachtAnkerTabellen Anker;

// The battle's texts, by number (English in both languages).
constexpr int kSchlachtTexte = 111;
extern const char* const SchlachtTexte[kSchlachtTexte];

struct Schlachtseite {
  int8_t flotte = KeineFlotte;
  bool hatName = false;
  std::string name;
  const char* Name() const { return hatName ? name.c_str() : nullptr; }
};

class SchlachtModul : public Kartenansicht {
 public:
  SchlachtModul(int scrollX, int scrollY, int ansicht);
  void DrawAnzeige() override = 0;
  ~SchlachtModul() override;
  virtual void AddObjekt(SchlachtObjekt* objekt);
  virtual void RemoveObjekt(SchlachtObjekt* objekt);
  virtual void ClearObjekte();
  virtual int RunSchlacht(int bilder) = 0;

  SchlachtModul(const SchlachtModul&) = delete;
  SchlachtModul& operator=(const SchlachtModul&) = delete;

  void SortObjekte(int erster, int letzter) override;
  void ZeichneObjekte() override;
  int Objektanzahl() const override { return static_cast<int>(Objekte.size()); }
  void SetSpieler1(int flotte, const char* name);
  void SetSpieler2(int flotte, const char* name);
  void SetComputer(int flotte, const char* name);
  SchlachtErgebnis GetErgebnis() const { return Ergebnis; }

  Objektliste Objekte;
  // 1 fades around the next page flip, 2 around the one after.
  int Blende = 0;

  // The battle fonts, loaded by the first module object, and the font that
  // was current before.
  static inline Font* Font14 = nullptr;
  static inline Font* Font14B = nullptr;
  static inline Font* Font20 = nullptr;
  static inline Font* AlteSchrift = nullptr;

  Schlachtseite Spieler1, Spieler2, Computer;
  SchlachtErgebnis Ergebnis{SeiteKeine, SeiteKeine};

  // Module objects alive.
  static inline int Anzahl = 0;

 protected:
  static void TauscheSeiten() { std::swap(SchlachtZeichenseite, SchlachtSichtseite); }

 private:
  void LadeModuldaten();
  void EntladeModuldaten();
};

