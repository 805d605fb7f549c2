// The tests' way into a ship's condition, guns, balls, fire, steering point
// and navigation counters, which the battle itself only changes through its
// own rules, and to the navigation's single steps.
#pragma once

#include "battle/ships/schiff.h"

class SchiffZugriff {
 public:
  static void SetzeZustand(Schiff& s, int rumpf, int takelage) {
    s.rumpf_ = rumpf;
    s.takelage_ = takelage;
  }
  static void SetzeKugeln(Schiff& s, int kugeln) { s.kugeln_ = kugeln; }
  static void SetzeKanonen(Schiff& s, int a, int b, int zustandA, int zustandB) {
    s.kanonenA_ = a;
    s.kanonenB_ = b;
    s.zustandA_ = zustandA;
    s.zustandB_ = zustandB;
  }
  static void SetzeBrennt(Schiff& s, int brennt) { s.brennt_ = brennt; }
  static void SetzeSteuerpunkt(Schiff& s, int x, int y) {
    s.steuerX_ = x;
    s.steuerY_ = y;
  }
  static void SetzeKurshalten(Schiff& s, int an) { s.kurshalten_ = an; }
  static int& Ausweichzaehler(Schiff& s) { return s.ausweichZaehler_; }
  static int& Planzaehler(Schiff& s) { return s.planZaehler_; }
  static int Abwenden(Schiff& s, Schiff& anderes, int r, int k, int px, int py, const Schiffliste& liste) {
    return s.Abwenden(anderes, r, k, px, py, liste);
  }
  static int Umweg(Schiff& s, const Schiffliste& liste) { return s.Umweg(liste, true); }
};
