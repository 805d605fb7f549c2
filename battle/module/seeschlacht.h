// The real-time battle controller: one object per battle, created by the
// game side with the map and view, filled with the ships of both fleets,
// run until the battle is decided, asked for the result and every ship's
// result, and deleted before the next battle. It keeps the six fleets, their
// flagships, the released ships, the wind and the input state of the two
// human sides, and its main loop moves, draws and judges every object
// frame by frame. The player input, the views and status display, the
// fleet overview, the end of battle and the lower deck are units of their
// own on this class.
#pragma once

#include <cstdint>
#include <string>

#include "battle/module/schlachtmodul.h"
#include "battle/ships/schiff.h"

struct Brushsatz;
class Kugel;

constexpr int kFlotten = 6;
constexpr int kObjektarten = 10;
constexpr int kBildschirmrand = 230;           // the flagship scrolls the map nearer than this
constexpr int kZweiFlaggschiffe = 230 * 15 / 10;  // margin of two human flagships in one view

// Every ship of fleets 0..5, in the order added.
inline Schiffliste SchiffListe;

// Counts the calls of UpdateWind over all battles of a run.
inline int32_t Windzaehler = 0;

// A broadside being charged by holding the button or the key.
struct Breitseitenladung {
  int32_t laedt = 0;
  int32_t ladung = 0;  // 0..24 in steps of 2
};

// The input state of a human side.
struct Steuerung {
  Breitseitenladung links, rechts;
  uint8_t feuermodus = 1;  // 0 rapid, 1 slow, 2 single shot
  int32_t zielwert = 45;   // the aim, 0..45 in steps of 3
  int32_t menueOffen = 0;
  Schiff* menueSchiff = nullptr;
  int32_t menueX = 0, menueY = 0;  // also the keyboard's go-to cursor
  int32_t zeile = 0;
  int32_t zeileGueltig = 0;
  int32_t zielwahl = 0;            // a target pick is pending
  Schiff* kandidat = nullptr;      // the keyboard's target candidate
  int32_t fahrtziel = 0;           // a go-to is pending (mouse) / the cursor is on (keyboard)
  int32_t infoCursor = 0;
};

// The palette colour cycling of the water.
struct Farbzyklus {
  int32_t position, verzoegerung;
};

// 'p': the frames stand until 'p' again; the battle clock runs on.
void SchlachtPause();

class Seeschlacht : public SchlachtModul {
 public:
  Seeschlacht(int karte, int scrollX, int scrollY, int ansicht);
  ~Seeschlacht() override;

  void DrawAnzeige() override;
  void ClearObjekte() override;
  int RunSchlacht(int bilder) override;
  // RunSchlacht in its two halves: the set-up (false when there is nothing
  // to fight) and one frame (false once the battle is decided).
  bool BeginneSchlacht();
  bool Schlachtbild();

  void AddSchiff(SchlachtObjekt* objekt, int flotte, int flaggschiff);
  void WechsleFlotte(Schiff* schiff, int neu);
  void GibSchiffFrei(Schiff* schiff, int flotte);
  void EntferneSchiff(SchlachtObjekt* objekt, int flotte);
  Schiff* FindSchiff(int nummer) const;
  int CountFlotten() const;
  void UpdateWind();
  int FindeFlotte(const SchlachtObjekt* objekt) const;
  void SetKartennummer(int karte) { Karte = karte; }
  double GetKampfkraftFlotte(int flotte) const;
  double GetKampfkraftMannschaftFlotte(int flotte) const;

  // Views and status display.
  void SetAnsicht(int scrollX, int scrollY, int ansicht);
  void ZoomeAus();
  void ZoomeEin();
  void PruefeAutoZoom();
  void AnimiereFarben();
  // Player input.
  int UpdateMausSteuerung();
  int UpdateTastaturSteuerung();
  // The fleet overview screen.
  void ZeigeUebersicht();
  void ShowStatistik();
  // A fleet's cannon balls and its condition in per cent, as the statistics
  // show them (released ships count only in the condition's divisor).
  int Flottenkugeln(int flotte) const;
  int Flottenzustand(int flotte) const;
  // The end of the battle.
  void ShowSchlachtEnde(int fluechtling);
  void ZeigeFlottenBilanz(int gewinner, const char* gewinnerName, int verlierer, const char* verliererName);
  // The lower deck.
  void ShowUnterdeck(int flotte, Schiff* flaggschiff);
  int UnterdeckMaus();
  int UnterdeckTastatur();
  void DrawUnterdeck(int flotte);

  // The flagship of a side, null for an unset side.
  Schiff* FlaggschiffVon(const Schlachtseite& seite) const;
  int IsMenschFlaggschiff(const SchlachtObjekt* objekt) const;
  // Frames run by RunSchlacht so far.
  int64_t Bildzaehler = 0;

  Brushsatz* Laden = nullptr;
  Brushsatz* Winkel = nullptr;
  Brushsatz* Game = nullptr;
  Schiffliste Flotten[kFlotten];
  int32_t Typzaehler[kFlotten][kObjektarten] = {};
  Schiffliste FreieSchiffe;
  Schiff* Flaggschiffe[kFlotten] = {};
  int32_t Karte = 0;
  int32_t Windstaerke = 5;
  int32_t Windrichtung = 0;
  Steuerung Steuer1, Steuer2;
  Schiff* Unterdeckschiff = nullptr;
  Brushsatz* Ships = nullptr;
  Farbzyklus Zyklus[3] = {{6, 2}, {3, 4}, {3, 8}};

  // Player 1's frames of holding the left button on the own flagship,
  // player 2's order cursor, and the lower deck's once-per-press latch.
  static inline int32_t Haltezaehler = 0;
  static inline int32_t Auftragscursor = 0;
  static inline int32_t UnterdeckSperre = 1;

 private:
  void LadeSchlachtkarte();
  void Objektschritt(bool uebersicht);
  bool ZeichneOderEntferne(size_t i);
  void Schicksale();
  void Zielwechsel();
  void Computernavigation();
  void Moewe();
  bool Flaggschiffschritt();
  Schiffliste Gegnerflotte(int flotte) const;
  void SetzeAnsichtZentrum(int x, int y);
  int Zoomwechsel(int rueckgaengig);
  void ZeichneSteuerung(int spieler);
  void ZeichneLadung(const Steuerung& s, int spieler);
  void ZeichneMenue(const Steuerung& s, int promptX, bool tastatur);
  void LadeBreitseite(Breitseitenladung& b, Schiff& flaggschiff, const Steuerung& s, int seite);
  void FeuereLadung(Breitseitenladung& b, Schiff& flaggschiff, const Steuerung& s, int seite);
  void OeffneMenue(Steuerung& s, Schiff& schiff);
  void GibBefehl(Steuerung& s, const Schlachtseite& seite);
  int MausMenue(Schiff& flaggschiff, int mx, int my);
  void SetzeFahrtzielCursor(Steuerung& s, const Schiff& schiff);
  bool Spielertaste(int taste, Schiff& f);
  void TastenEnter();
  void TastenBreitseite(Schiff& f, int seite);
  void Tasteninfo();
  void TastenMenue();
  int WaehleKandidat(int weiter);
  bool Endwahl(int& auswahl, bool tastatur, bool& losgelassen, bool& wartend);
};
