// The root battle object: everything that moves on the 2560 x 1920 battle
// map (the ships and the cannon balls) shares its position, its heading as
// a vector whose larger component is 10000 in size, fixed-point movement in
// whole steps with wind drift, timing by the battle clock, course changes
// with gradual turning, collisions, ten sprite slots from the shared sprite
// table, zoom-dependent drawing and small geometric and screen queries
// (the geometry and the part drawing have units of their own).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/ankertabellen.h"

struct Brushsatz;
class SchlachtObjekt;
class Schiff;

using Objektliste = std::vector<SchlachtObjekt*>;
using Schiffliste = std::vector<Schiff*>;

constexpr int kKarteBreite = 2560, kKarteHoehe = 1920;
constexpr int kKursEins = 10000;      // the larger heading component
constexpr int kSpriteSlots = 10;
constexpr int kArtKugel = 10;         // object kinds: ships 3..9, balls 10
constexpr int kUebersichtZoom = 4;

// The close views' scale (zoom 0-3): a map point on the screen and a
// screen point on the map, each from the view's scroll position.
constexpr int KarteZuBildschirm(int karte, int scroll, int zoom) { return (karte - scroll) * (100 - 25 * zoom) / 100; }
constexpr int BildschirmZuKarte(int bildschirm, int scroll, int zoom) {
  return scroll + bildschirm * (256000 / (kKarteBreite - 640 * zoom)) / 100;
}

// The side colours of fleets 0, 1 and 4 (the overview dot) with the offset
// their flag colours take; every other fleet and a cannon ball draws in 5.
struct Seitenfarbe {
  int flotte, farbe, flagge;
};
constexpr Seitenfarbe kSeitenfarben[3] = {{0, 2, 13}, {1, 3, 9}, {4, 6, 145}};
constexpr int kKeineSeitenfarbe = 5;

constexpr const Seitenfarbe* SeitenfarbeMitFarbe(int farbe) {
  for (const Seitenfarbe& s : kSeitenfarben) {
    if (s.farbe == farbe) return &s;
  }
  return nullptr;
}
constexpr int SeitenfarbeVonFlotte(int flotte) {
  for (const Seitenfarbe& s : kSeitenfarben) {
    if (s.flotte == flotte) return s.farbe;
  }
  return kKeineSeitenfarbe;
}
// The fleet of a side colour, -1 for none.
constexpr int FlotteVonSeitenfarbe(int farbe) {
  const Seitenfarbe* s = SeitenfarbeMitFarbe(farbe);
  return s ? s->flotte : -1;
}

// A course: from a start point towards an aim point.
struct Kursdaten {
  int32_t dx = 0, dy = 0;     // aim minus start
  int32_t hx = 0, hy = 0;     // heading, square-normalised
  int32_t ax = 0, ay = 0;     // step accumulators of the own course
  int32_t drehschritt = 500;  // heading units per turn step
};

struct Punkt {
  int32_t x = 0, y = 0;
  bool operator==(const Punkt&) const = default;
};

// Position record: view origin and map position.
struct Positionsdaten {
  int32_t sichtX, sichtY, x, y;
};

class SchlachtObjekt {
 public:
  SchlachtObjekt(int sichtX, int sichtY, int x, int y, int zielX, int zielY, int art, int marke);
  SchlachtObjekt(const SchlachtObjekt&) = delete;
  SchlachtObjekt& operator=(const SchlachtObjekt&) = delete;

  // Virtual operations.
  virtual void SetTempo(int intervall, int sofort);
  virtual int MoveObjekt(const Schiffliste* objekte, int drehen);
  virtual int DriftObjekt();
  virtual ~SchlachtObjekt();
  virtual int DrawObjekt(int seite);
  virtual int IsPunktImObjekt(int px, int py);
  virtual int UeberlapptRechteck(int cx, int cy, int w, int h, int pw, int ph);
  virtual int BeruehrtStrecke(int x1, int y1, int x2, int y2);
  virtual int PruefeKollision(SchlachtObjekt* anderes);
  virtual int IsPunktVoraus(int px, int py, int reichweite);
  virtual int IsObjektVoraus(SchlachtObjekt* anderes, int reichweite);
  virtual int GetRandRichtung(int rand);
  virtual int IsSchrittBereit();
  virtual int IsSchrittAnstehend();
  virtual SchlachtObjekt* UpdateVerhalten(Schiffliste& schiffe);
  virtual uint8_t GetSchicksal();
  virtual void ShowEnterDialog(int flotte2, const char* name2, int flotte1, const char* name1, Brushsatz* satz,
                               int nummer);
  virtual int GetTiefe();
  virtual int IsWaehlbarSichtbar();
  virtual void GetBildschirmPunkt(int& sx, int& sy);
  virtual void SetZoom(int stufe);
  virtual int UebernehmeKurs(const Kursdaten& neu);
  virtual int SteuereZu(int zx, int zy);
  virtual int DreheRechts();
  virtual int DreheLinks();
  virtual void Verschiebe(int richtung, int d);
  virtual void VerschiebeFrei(int richtung, int d);

  // Movement, timing, wind.
  int SetName(const char* text);
  int GetTempo() const { return intervall_; }
  void SetDrehrate(int schritt) { kurs_.drehschritt = schritt; }
  void SetNaechsterSchritt(int32_t zeit) { naechsterSchritt_ = zeit; }
  void SetZeitfaktor(int faktor);
  void SetSeitenfarbe(int farbe) { seitenfarbe_ = farbe; }
  int GetSeitenfarbe() const { return seitenfarbe_; }
  void SetWind(int richtung, int staerke);
  void SetSichtfenster(int x, int y);
  void GleicheSchrittAb(int intervall);
  void Fortbewegen(const Schiffliste* objekte);
  int MoveSchritte(int n);
  bool IsSchiff() const { return art_ >= 3 && art_ <= 9; }
  bool IsKugel() const { return art_ == kArtKugel; }
  int GetBild() const { return bild_; }

  // Sprite slots and sounds (the shared tables).
  void InitBrush(int datei, int slot);
  void RemoveBrush(int datei, int slot);
  void InitSchlachtSound(int n);
  void RemoveSchlachtSound(int n);
  void PlaySchlachtSound(int n);

  // Geometry.
  static Punkt VersetzePunkt(int x, int y, int hx, int hy, int d, int rueckwaerts);
  void GetPosition(Positionsdaten& p) const;
  int IsAufKarte() const;
  int GetRichtung() const;
  int GetOktant() const;
  int GetWinkel() const;
  Kursdaten KopiereKurs() const { return kurs_; }
  int GetHoehenversatz() const;
  void GetBugpunkt(int& px, int& py, int d) const;
  void GetHeckpunkt(int& px, int& py, int d) const;
  void GetPunktBackbord(int& px, int& py) const;
  void GetPunktSteuerbord(int& px, int& py) const;
  void GetPunktSchraegRechts(int& px, int& py) const;
  void GetPunktSchraegLinks(int& px, int& py) const;
  void GetPunktVorausRechts(int& px, int& py) const;
  void GetPunktVorausLinks(int& px, int& py) const;
  void GetKurvenpunktRechts(int& px, int& py, int n) const;
  void GetKurvenpunktLinks(int& px, int& py, int n) const;
  void GetNachbarpunkt(int& px, int& py, int richtung) const;
  int IsInZoneBackbord(int px, int py, int laenge) const;
  int IsInZoneSteuerbord(int px, int py, int laenge) const;
  int IsAufKurs() const;
  static void SetKursAufPunkt(Kursdaten& kurs, int vonX, int vonY, int nachX, int nachY);
  static int Orientierung(Punkt p0, Punkt p1, Punkt p2);
  static int KreuztJenseits(Punkt a, Punkt b, Punkt c, Punkt d);
  static int SchneidenSich(Punkt a, Punkt b, Punkt c, Punkt d);
  static int IsPunktImViereck(Punkt p, Punkt q1, Punkt q2, Punkt q3, Punkt q4);

  // Drawing the parts, and screen queries.
  void GetTeilGroesse(int slot, int& w, int& h) const;
  void GetTeilGroesseRoh(int slot, int& w, int& h) const;
  int DrawTeil(int slot, int seite);
  int DrawTeilBild(int slot, int bild, int seite);
  int DrawTeilAnPunkt(int slot, int bild, int ursprungX, int ursprungY, int px, int py, int seite);
  int DrawTeilAnker(int slot, int bild, int basisSlot, std::span<const Ankereintrag> basis,
                    std::span<const Ankereintrag> teil, int a, int b, int c, int seite);
  int DrawTeilAnkerFest(int slot, int basisSlot, std::span<const Ankereintrag> basis,
                        std::span<const Ankereintrag> teil, int a, int b, int c, int seite);
  // DrawTeilAnker with the part's size and its offset from the base part
  // multiplied by a whole factor.
  int DrawTeilSkaliert(int slot, int bild, int basisSlot, std::span<const Ankereintrag> basis,
                       std::span<const Ankereintrag> teil, int a, int b, int c, int faktor, int seite);
  void DrawKartenpunkt();
  void DrawAuswahlrahmen(int farbe);
  void DrawKurslinien(int px, int py);
  static int DrawLinieGeklippt(int x0, int y0, int x1, int y1, int farbe);
  static int KlippeLinieBildschirm(int& x0, int& y0, int& x1, int& y1);
  static int KlippeLinieKarte(int& x0, int& y0, int& x1, int& y1);
  // At the map position taken as a screen point: a clipped line to (x, y),
  // a rectangle outline and a filled rectangle.
  int DrawLinieZu(int x, int y, int farbe) const;
  void DrawRahmenAn(int w, int h, int dicke, int farbe) const;
  void FuelleRechteckAn(int w, int h, int farbe) const;

  // Flight of a cannon ball (the ball's unit).
  void FlugSchritt();
  void SetFlugdaten(double tempo, double elevation, int azimut, int startX, int startY, double neigung,
                    double zeit);
  int IsGelandet() const { return gelandet_; }
  double GetFlughoehe() const;

  // Plain reads for the controller, the ships and the tests.
  int X() const { return x_; }
  int Y() const { return y_; }
  int Art() const { return art_; }
  int Marke() const { return marke_; }
  const Kursdaten& Kurs() const { return kurs_; }
  const Kursdaten& Zielkurs() const { return zielkurs_; }
  const std::optional<Kursdaten>& Wartekurs() const { return warteKurs_; }
  bool Dreht() const { return dreht_ != 0; }
  int NaechsterSchritt() const { return naechsterSchritt_; }
  int Zielintervall() const { return zielIntervall_; }
  int Schrittlaenge() const { return schrittlaenge_; }
  int Zeitfaktor() const { return zeitfaktor_; }
  int Windversatz(int achse) const { return achse == 0 ? windX_ : windY_; }
  int Hoehenversatz() const { return hoehenversatz_; }
  bool Kollidiert() const { return kollidiert_ != 0; }
  Brushsatz* Slot(int n) const { return n >= 0 && n < kSpriteSlots ? slots_[n] : nullptr; }
  const std::string& Name() const { return name_; }
  void SetzePosition(int x, int y) { x_ = x, y_ = y; }
  void SetzeKurs(const Kursdaten& k) { kurs_ = k; }

  // Shared counters: the wandering of the root behaviour, and the sprite
  // variant that alternates between successive cannon balls.
  static inline int32_t Wanderzaehler = 0;
  static inline int32_t Kugelfolge = 0;

 protected:
  // The screen point of the map position at the current zoom.
  void Bildschirmpunkt(int& sx, int& sy) const;
  int Skala() const { return 100 - 25 * zoom_; }
  void Drehschritt();
  void SetzeRichtungsbild();
  int Richtungsbild(int& bild) const;
  int Kollisionsdurchlauf(const Schiffliste& objekte);
  bool Achsschritt(int32_t& pos, int32_t& akku, int32_t zuwachs, const Schiffliste* objekte);
  void Wackeln(bool xBewegt, bool yBewegt);
  void SetStartbild();
  Punkt Mitte() const { return {x_, y_ + hoehenversatz_}; }

  uint8_t marke_;
  uint8_t art_;
  Brushsatz* slots_[kSpriteSlots] = {};
  int32_t bild_ = 0;
  int32_t bildBasis_ = 0;
  int32_t naechsterSchritt_ = 0;
  int32_t intervall_ = 20;
  int32_t zeitfaktor_ = 1;
  int32_t zielIntervall_ = 20;
  int32_t schrittlaenge_ = 2;
  std::string name_;
  int32_t sichtX_, sichtY_;
  int32_t x_, y_;
  Kursdaten kurs_;
  Kursdaten zielkurs_;
  std::optional<Kursdaten> warteKurs_;
  double flugTempo_ = 10.0;
  double flugElevation_ = 70.0;
  int32_t flugAzimut_ = 0;
  int32_t startX_ = 0, startY_ = 0;
  double flugNeigung_ = 45.0;
  double flugzeit_ = 0.0;
  int32_t gelandet_ = 1;
  int32_t wackelX_ = 0, wackelY_ = 0;
  int32_t windX_ = 0, windY_ = 0;
  int32_t seitenfarbe_ = 5;
  int32_t dreht_ = 0;
  int32_t kollidiert_ = 0;
  int32_t waehlbar_ = 0;
  int32_t hoehenversatz_ = 30;
  int32_t zoom_ = 0;
};
