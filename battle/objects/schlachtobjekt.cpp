#include "battle/objects/schlachtobjekt.h"

#include <algorithm>
#include <cstdlib>

#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachtuhr.h"
#include "battle/schlachtstart.h"
#include "battle/ships/schiff.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/sound/sound.h"
#include "host/host.h"

namespace {

constexpr int kGerefftIntervall = 28;  // gathered sails: no collisions
constexpr int kAkkuGrenze = 20000;

constexpr Punkt kWindEinheit[8] = {{0, -500}, {500, -500}, {500, 0},  {500, 500},
                                   {0, 500},  {-500, 500}, {-500, 0}, {-500, -500}};

bool SoundBereit() {
  int32_t format = 0, bits = 0, rate = 0, kanaele = 0;
  return SoundDaten(&format, &bits, &rate, &kanaele) == 0;
}

int32_t Vorzeichen10000(int32_t wert) { return wert < 0 ? -kKursEins : kKursEins; }

}  // namespace

SchlachtObjekt::SchlachtObjekt(int sichtX, int sichtY, int x, int y, int zielX, int zielY, int art, int marke)
    : marke_(static_cast<uint8_t>(marke)),
      art_(static_cast<uint8_t>(art)),
      sichtX_(sichtX),
      sichtY_(sichtY),
      x_(x),
      y_(y) {
  // A course to the own position keeps this heading.
  kurs_.hx = kKursEins;
  SetKursAufPunkt(kurs_, x, y, zielX, zielY);
  zielkurs_ = kurs_;
  SetKursAufPunkt(zielkurs_, x, y, zielX, zielY);
  SetStartbild();
  naechsterSchritt_ = SchlachtZeit();
  // Departs: the launch's switch stays off once off, as setting it from the engine alone would ignore sounds off.
  SchlachtSoundAn = SchlachtSoundAn == 1 && SoundBereit() ? 1 : 0;
}

SchlachtObjekt::~SchlachtObjekt() = default;

int SchlachtObjekt::SetName(const char* text) {
  name_ = text ? text : "";
  return 1;
}

// ---------------------------------------------------------------- frames

// The frame of the heading among 60 of 6 degrees (0 east, 15 south);
// false for a heading off the square.
int SchlachtObjekt::Richtungsbild(int& bild) const {
  const int32_t hx = kurs_.hx, hy = kurs_.hy;
  const int a = (std::abs(hx + hy) - 666) / 1333;
  if (hx >= kKursEins) {
    bild = (a + 53) % 60;
  } else if (hx <= -kKursEins) {
    bild = a + 23;
  } else if (hy >= kKursEins) {
    bild = 22 - a;
  } else if (hy <= -kKursEins) {
    bild = 52 - a;
  } else {
    return 0;
  }
  return 1;
}

void SchlachtObjekt::SetzeRichtungsbild() {
  int bild = 0;
  if (Richtungsbild(bild)) {
    bild_ = bild + bildBasis_;
  } else {
    SchreibeZeile(200, 200, 200, "ERROR", 0, 1);
  }
}

// Balls alternate between two frame sets of their fire mode.
void SchlachtObjekt::SetStartbild() {
  if (!IsKugel()) {
    int bild = 0;
    if (Richtungsbild(bild)) bild_ = bild;
    return;
  }
  int basis = 0;
  switch (marke_) {
    case 0:
      basis = 17;
      break;
    case 1:
      basis = 1;
      break;
    case 2:
      bild_ = 0;
      return;
    default:
      break;
  }
  const int richtung = GetRichtung();
  const int d = richtung >= 1 && richtung <= 7 ? richtung : 0;
  bild_ = basis + Kugelfolge + 2 * d;
  Kugelfolge ^= 1;
}

// ---------------------------------------------------------------- timing

void SchlachtObjekt::SetTempo(int intervall, int sofort) {
  if (intervall == 1) {
    schrittlaenge_ = 4;
    zielIntervall_ = 1;
  } else {
    schrittlaenge_ = 2;
    zielIntervall_ = intervall * zeitfaktor_;
  }
  if (sofort) intervall_ = zielIntervall_;
}

void SchlachtObjekt::SetZeitfaktor(int faktor) {
  if ((faktor != 1 && faktor != 2) || faktor == zeitfaktor_) return;
  if (faktor == 2) {
    intervall_ *= 2;
    zielIntervall_ *= 2;
  } else {
    intervall_ /= 2;
    zielIntervall_ /= 2;
  }
  zeitfaktor_ = faktor;
}

int SchlachtObjekt::IsSchrittAnstehend() {
  return std::abs(kurs_.ax + kurs_.hx + windX_) > kKursEins || std::abs(kurs_.ay + kurs_.hy + windY_) > kKursEins;
}

int SchlachtObjekt::IsSchrittBereit() {
  if (SchlachtZeit() < naechsterSchritt_ - 1) return 0;
  return IsSchrittAnstehend();
}

// After the view scrolled with the flagship: objects that are not about to
// step are brought into the flagship's rhythm.
void SchlachtObjekt::GleicheSchrittAb(int intervall) {
  if (IsSchrittBereit()) return;
  const int32_t jetzt = SchlachtZeit();
  if (intervall >= intervall_) {
    naechsterSchritt_ = jetzt;
    return;
  }
  if (dreht_) {
    Drehschritt();
    if (IsSchiff()) SetzeRichtungsbild();
  }
  naechsterSchritt_ = jetzt + 2 * intervall;
}

void SchlachtObjekt::SetWind(int richtung, int staerke) {
  const Punkt e = richtung >= 0 && richtung < 8 ? kWindEinheit[richtung] : Punkt{};
  windX_ = staerke * e.x;
  windY_ = staerke * e.y;
}

void SchlachtObjekt::SetSichtfenster(int x, int y) {
  sichtX_ = std::clamp(x, 0, 10000);
  sichtY_ = std::clamp(y, 0, 10000);
}

// The offset follows the level before the call.
void SchlachtObjekt::SetZoom(int stufe) {
  hoehenversatz_ = (500 - 125 * zoom_) / 100;
  zoom_ = stufe;
}

// ---------------------------------------------------------------- movement

// One axis of a displacement step; a collision undoes the move and backs
// off one step behind the start.
bool SchlachtObjekt::Achsschritt(int32_t& pos, int32_t& akku, int32_t zuwachs, const Schiffliste* objekte) {
  akku += zuwachs;
  if (std::abs(akku) <= kKursEins) return false;
  const int richtung = akku > 0 ? 1 : -1;
  pos += richtung * schrittlaenge_;
  akku -= richtung * kKursEins;
  if (objekte && Kollisionsdurchlauf(*objekte)) {
    pos -= 2 * richtung * schrittlaenge_;
    akku += richtung * kKursEins;
  }
  return true;
}

// A ship on a pure course wobbles sideways by one unit: 0, +1, -1.
void SchlachtObjekt::Wackeln(bool xBewegt, bool yBewegt) {
  if (IsKugel() || xBewegt == yBewegt) return;
  if (yBewegt) {
    wackelX_ = (wackelX_ + 1) % 3;
    x_ += wackelX_ - 1;
  } else {
    wackelY_ = (wackelY_ + 1) % 3;
    y_ += wackelY_ - 1;
  }
}

void SchlachtObjekt::Fortbewegen(const Schiffliste* objekte) {
  const bool xBewegt = Achsschritt(x_, kurs_.ax, kurs_.hx + windX_, objekte);
  const bool yBewegt = Achsschritt(y_, kurs_.ay, kurs_.hy + windY_, objekte);
  Wackeln(xBewegt, yBewegt);
  kurs_.ax = std::clamp(kurs_.ax, -kAkkuGrenze, kAkkuGrenze);
  kurs_.ay = std::clamp(kurs_.ay, -kAkkuGrenze, kAkkuGrenze);
}

int SchlachtObjekt::MoveSchritte(int n) {
  for (int i = 0; i < n; ++i) Fortbewegen(nullptr);
  return n;
}

// The first object in contact is pushed: it takes the mover's course,
// turns one step and moves one step.
int SchlachtObjekt::Kollisionsdurchlauf(const Schiffliste& objekte) {
  if (objekte.empty() || intervall_ == kGerefftIntervall) return 0;
  for (Schiff* schiff : objekte) {
    SchlachtObjekt* anderes = schiff;
    if (anderes == this || !PruefeKollision(anderes)) continue;
    anderes->UebernehmeKurs(kurs_);
    anderes->Drehschritt();
    anderes->Fortbewegen(nullptr);
    if (anderes->IsSchiff()) anderes->SetzeRichtungsbild();
    return 1;
  }
  return 0;
}

int SchlachtObjekt::MoveObjekt(const Schiffliste* objekte, int drehen) {
  if (SchlachtZeit() < naechsterSchritt_) return 0;
  if (IsKugel()) {
    FlugSchritt();
  } else {
    Fortbewegen(objekte);
    if (dreht_) {
      if (drehen) Drehschritt();
      if (IsSchiff()) SetzeRichtungsbild();
    }
  }
  if (intervall_ < zielIntervall_) {
    ++intervall_;
  } else if (intervall_ > zielIntervall_) {
    --intervall_;
  }
  naechsterSchritt_ = SchlachtZeit() + intervall_;
  return 1;
}

// Objects without a way of their own move with the wind only and bob.
int SchlachtObjekt::DriftObjekt() {
  const int32_t jetzt = SchlachtZeit();
  if (jetzt < naechsterSchritt_) {
    if (!IsKugel() && jetzt >= naechsterSchritt_ - 14 && jetzt <= naechsterSchritt_ - 10) {
      wackelX_ = (wackelX_ + 1) % 3;
      wackelY_ = (wackelY_ + 1) % 3;
      x_ += wackelX_ - 1;
      y_ += wackelY_ - 1;
    }
    return 0;
  }
  const bool xBewegt = Achsschritt(x_, kurs_.ax, windX_, nullptr);
  const bool yBewegt = Achsschritt(y_, kurs_.ay, windY_, nullptr);
  Wackeln(xBewegt, yBewegt);
  kurs_.ax = std::clamp(kurs_.ax, -kAkkuGrenze, kAkkuGrenze);
  kurs_.ay = std::clamp(kurs_.ay, -kAkkuGrenze, kAkkuGrenze);
  naechsterSchritt_ = jetzt + kGerefftIntervall;
  return 1;
}

// ---------------------------------------------------------------- turning

// The free component moves towards the target course until it reaches the
// edge of the square, then the other follows.
void SchlachtObjekt::Drehschritt() {
  int32_t& hx = kurs_.hx;
  int32_t& hy = kurs_.hy;
  const int32_t r = kurs_.drehschritt;
  const bool xFertig = std::abs(hx - zielkurs_.hx) < 500;
  if (xFertig) hx = zielkurs_.hx;
  const bool yFertig = std::abs(hy - zielkurs_.hy) < 500;
  if (yFertig) hy = zielkurs_.hy;
  if (!xFertig || !yFertig) {
    bool nimmX = !xFertig;
    if (std::abs(hx) < kKursEins && !xFertig) {
      nimmX = true;
    } else if (std::abs(hy) < kKursEins && !yFertig) {
      nimmX = false;
    }
    int32_t& k = nimmX ? hx : hy;
    const int32_t ziel = nimmX ? zielkurs_.hx : zielkurs_.hy;
    k += ziel > k ? r : -r;
  } else if (warteKurs_) {
    zielkurs_ = *warteKurs_;
    warteKurs_.reset();
  } else {
    dreht_ = 0;
  }
  if (std::abs(hx) != kKursEins && std::abs(hy) != kKursEins) {
    if (zielkurs_.dx > zielkurs_.dy) {
      hx = Vorzeichen10000(hx);
    } else {
      hy = Vorzeichen10000(hy);
    }
  }
}

int SchlachtObjekt::UebernehmeKurs(const Kursdaten& neu) {
  zielkurs_ = neu;
  dreht_ = 1;
  return 1;
}

// A complete reversal of one component turns to the side course first and
// queues the final one.
int SchlachtObjekt::SteuereZu(int zx, int zy) {
  zx = std::clamp(zx, 0, kKarteBreite - 1);
  zy = std::clamp(zy, 0, kKarteHoehe - 1);
  warteKurs_.reset();
  zielkurs_.hx = kurs_.hx;
  zielkurs_.hy = kurs_.hy;
  SetKursAufPunkt(zielkurs_, x_, y_, zx, zy);
  Kursdaten& t = zielkurs_;
  const int32_t ddx = std::abs(t.hx - kurs_.hx), ddy = std::abs(t.hy - kurs_.hy);
  if ((ddx > 19999 && ddy < 20001) || (ddy > 19999 && ddx < 20001)) {
    warteKurs_ = Kursdaten{t.dx, t.dy, t.hx, t.hy, 0, 0, t.drehschritt};
    if (ddx > 19999 && ddy < 20001) {
      t.hy = kurs_.hy < 1 ? -kKursEins : kKursEins;
    } else {
      t.hx = kurs_.hx < 1 ? -kKursEins : kKursEins;
    }
  }
  dreht_ = 1;
  return 1;
}

namespace {

// The keyboard's small turn: 32 units ahead on the course being steered,
// 5 units to the side (seite 1 right, -1 left).
Punkt Drehpunkt(int x, int y, const Kursdaten& k, int seite) {
  Punkt p{x + k.hx * 32 / kKursEins, y + k.hy * 32 / kKursEins};
  if (k.hx >= kKursEins) {
    p.y += 5 * seite;
  } else if (k.hy >= kKursEins) {
    p.x -= 5 * seite;
  } else if (k.hx <= -kKursEins) {
    p.y -= 5 * seite;
  } else if (k.hy <= -kKursEins) {
    p.x += 5 * seite;
  }
  return p;
}

}  // namespace

int SchlachtObjekt::DreheRechts() {
  const Punkt p = Drehpunkt(x_, y_, warteKurs_ ? *warteKurs_ : zielkurs_, 1);
  return SteuereZu(p.x, p.y);
}

int SchlachtObjekt::DreheLinks() {
  const Punkt p = Drehpunkt(x_, y_, warteKurs_ ? *warteKurs_ : zielkurs_, -1);
  return SteuereZu(p.x, p.y);
}

// ---------------------------------------------------------------- behaviour

// Shared by every object: every 101st call some object sets off for a
// random point.
SchlachtObjekt* SchlachtObjekt::UpdateVerhalten(Schiffliste&) {
  if (Wanderzaehler < 100) {
    ++Wanderzaehler;
    return nullptr;
  }
  Wanderzaehler = 0;
  const int zy = 200 + host::rand() % 200;
  const int zx = 200 + host::rand() % 300;
  SteuereZu(zx, zy);
  return nullptr;
}

uint8_t SchlachtObjekt::GetSchicksal() { return 0; }

void SchlachtObjekt::ShowEnterDialog(int, const char*, int, const char*, Brushsatz*, int) {}

int SchlachtObjekt::GetTiefe() {
  if (IsKugel() && GetFlughoehe() >= 3.0) return 1000;
  return y_;
}

namespace {

// One part of a shift: moved only while the next step would not move the
// object that way by itself.
void Schiebe(int32_t& pos, int32_t summe, int d, int grenze) {
  if (d > 0 && summe <= 9999) pos = std::min(pos + d, grenze);
  if (d < 0 && summe >= 10001) pos = std::max(pos + d, 0);
}

}  // namespace

void SchlachtObjekt::Verschiebe(int richtung, int d) {
  if (SchlachtZeit() < naechsterSchritt_ || richtung < 1 || richtung > 8) return;
  const int32_t sx = kurs_.ax + kurs_.hx + windX_, sy = kurs_.ay + kurs_.hy + windY_;
  static constexpr int kY[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kX[9] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
  if (kY[richtung]) Schiebe(y_, sy, kY[richtung] * d, 480);
  if (kX[richtung]) Schiebe(x_, sx, kX[richtung] * d, 640);
}

void SchlachtObjekt::VerschiebeFrei(int richtung, int d) {
  static constexpr int kY[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};
  static constexpr int kX[9] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
  if (richtung < 1 || richtung > 8) return;
  y_ += kY[richtung] * d;
  x_ += kX[richtung] * d;
}

// ---------------------------------------------------------------- contact

int SchlachtObjekt::IsPunktImObjekt(int px, int py) {
  int w = 0, h = 0;
  GetTeilGroesseRoh(0, w, h);
  return x_ - w / 2 <= px && px <= x_ + w / 2 && y_ - 2 * h <= py && py <= y_ + h / 2;
}

// Touching edges count as overlap.
int SchlachtObjekt::UeberlapptRechteck(int cx, int cy, int w, int h, int pw, int ph) {
  int eigenW = 0, eigenH = 0;
  GetTeilGroesseRoh(0, eigenW, eigenH);
  const int oy = y_ + GetHoehenversatz();
  const int ex = eigenW / 2 * pw / 100, ey = eigenH / 2 * ph / 100;
  const int gx = w / 2 * pw / 100, gy = h / 2 * ph / 100;
  const bool daneben = cx + gx < x_ - ex || cx - gx > x_ + ex || cy - gy > oy + ey || cy + gy < oy - ey;
  return daneben ? 0 : 1;
}

// A rejection test against the sprite box, not an exact intersection.
int SchlachtObjekt::BeruehrtStrecke(int x1, int y1, int x2, int y2) {
  int w = 0, h = 0;
  GetTeilGroesseRoh(0, w, h);
  const int links = x_ - w / 2, rechts = x_ + w / 2;
  const int oben = y_ + hoehenversatz_ - h / 2, unten = y_ + h / 2;
  if ((x1 < links && x2 < links) || (x1 > rechts && x2 > rechts)) return 0;
  if ((y1 > unten && y2 > unten) || (y1 < oben && y2 < oben)) return 0;
  return 1;
}

// Balls touch only while they fly below 3 m.
int SchlachtObjekt::PruefeKollision(SchlachtObjekt* anderes) {
  if (anderes == nullptr) return 0;
  const int o = GetHoehenversatz();
  int w = 0, h = 0;
  GetTeilGroesseRoh(0, w, h);
  if (!anderes->UeberlapptRechteck(x_, y_ + o, w, h, 70, 80 - 2 * o)) return 0;
  if (IsKugel() && GetFlughoehe() >= 3.0) return 0;
  if (!IsKugel() && anderes->IsKugel() && anderes->GetFlughoehe() >= 3.0) return 0;
  kollidiert_ = 1;
  return 1;
}

// ---------------------------------------------------------------- tables

void SchlachtObjekt::InitBrush(int datei, int slot) {
  if (slot < 0 || slot >= kSpriteSlots) return;
  slots_[slot] = NimmTabellenBrush(datei);
}

void SchlachtObjekt::RemoveBrush(int datei, int slot) {
  if (slot < 0 || slot >= kSpriteSlots) return;
  GibTabellenBrush(datei);
}

void SchlachtObjekt::InitSchlachtSound(int n) { NimmSchlachtSound(n); }
void SchlachtObjekt::RemoveSchlachtSound(int n) { GibSchlachtSound(n); }
void SchlachtObjekt::PlaySchlachtSound(int n) { SpieleSchlachtSound(n); }
