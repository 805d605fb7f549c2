// The seven ship types: each adds its sprites, turn rate and short name,
// its type name and its drawing, which also runs the ship's per-frame
// state (the rigging's speed limit, stranding, movement, the terminal
// animations of wrecked, exploding and sinking ships, fire and smoke).
// The types differ only by their data, so one template builds them.
#pragma once

#include "battle/ships/schiff.h"

template <int Typ>
class Schiffsklasse : public Schiff {
 public:
  Schiffsklasse(int sichtX, int sichtY, int x, int y, int zielX, int zielY)
      : Schiff(sichtX, sichtY, x, y, zielX, zielY, Typ + 3) {
    RichteTypEin(Typ);
  }
  ~Schiffsklasse() override { GibTypSpritesZurueck(); }
  int DrawObjekt(int seite) override { return ZeichneTyp(seite); }
  const char* GetTypName() const override { return TypName(Typ); }
};

class Pinasse : public Schiffsklasse<0> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Holk : public Schiffsklasse<1> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Fregatte : public Schiffsklasse<2> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Fleyte : public Schiffsklasse<3> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Grossschiff : public Schiffsklasse<4> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Karavelle : public Schiffsklasse<5> {
 public:
  using Schiffsklasse::Schiffsklasse;
};
class Galeone : public Schiffsklasse<6> {
 public:
  using Schiffsklasse::Schiffsklasse;
};

// The nominal figures of a type by fitting (0 merchant, 1 war).
struct SchiffInfo {
  int tonnen, mannschaft;
  double knoten;
  int kanonen;
};
extern const SchiffInfo SchiffInfoTabelle[kSchiffstypen][2];
