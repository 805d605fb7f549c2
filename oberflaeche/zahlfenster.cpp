/*
 * Lays a box over the running screen and takes it away again by saving the covered pixels as
 * brushes and painting them back. The Zahlfenster record carries the state from OeffneZahlfenster
 * through MerkeWertzeile and LeereWertzeile to SchliesseZahlfenster, which frees both brushes.
 * Opening leaves the mouse hidden until MerkeWertzeile shows it.
 */
#include "oberflaeche/zahlfenster.h"

#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/ortsschleife.h"
#include "oberflaeche/ortstabelle.h"

Zahlfenster OeffneZahlfenster(bool scrollSperren) {
  WarteMausLos();
  Zahlfenster f;
  f.Scroll = HoleScrollX();
  f.Gesperrt = scrollSperren;
  if (scrollSperren) ScrollAus();
  MausAus();
  SchmuAus();
  f.Grund = SichereUnterRahmen(f.Scroll + ZahlfensterX - 2, ZahlfensterY - 2, ZahlfensterB + 4, ZahlfensterH + 4);
  return f;
}

void MerkeWertzeile(Zahlfenster& f, int x, int y, int breite) {
  f.WertX = x;
  f.WertY = y;
  f.WertB = breite;
  const int h = FontHoehe();
  // As y is the bottom row, y 300 at height 12 saves rows 289 to 300.
  f.Wertgrund = GrabBrush(x, y - h + 1, breite, h);
  MausAn();
}

void LeereWertzeile(const Zahlfenster& f) {
  MausAus();
  DrawBrush(f.Wertgrund, 0, 32767, 32767);
  MausAn();
}

int ZahlfensterMausX(const Zahlfenster& f) { return MausX() - f.Scroll; }

int ZahlfensterTasten() { return MausAbfrage(); }

void SchliesseZahlfenster(Zahlfenster& f, bool zuerstWarten) {
  if (zuerstWarten) WarteMausLos();
  MausAus();
  DrawBrush(f.Grund, 0, 32767, 32767);
  MausAn();
  FreeBrush(f.Grund);
  FreeBrush(f.Wertgrund);
  if (f.Gesperrt) ScrollAn(f.Scroll, 4);
  SchmuAn();
  if (!zuerstWarten) WarteMausLos();
}
