/*
 * Keeps the list of battle objects ordered by depth and loads what the battle display needs:
 * fonts, anchor tables, drawing pages and the start picture. The display data is shared by all
 * instances and counted in Anzahl: the first constructor loads it and the last destructor releases
 * it. Objects added to the list belong to the module, which re-sorts on every addition and deletes
 * whatever is left at the end. Drawing walks the list from the lowest depth key to the highest, so
 * later objects cover earlier ones.
 */
#include "battle/module/schlachtmodul.h"

#include <algorithm>
#include <utility>
#include <string>

#include "battle/objects/schlachttastatur.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "engine/platform/speicher.h"
#include "engine/platform/vesa.h"

namespace {

std::string Scan(const char* name) { return SchlachtScanPfad + name; }

// The anchor tables in the order of the module's load: the 60-entry tables, the 120-entry tables, then "schla.txt".
void LadeAnkertabellen() {
  SchlachtAnkerTabellen& a = Anker;
  // The array length is part of the pointer type, so a table entered in the wrong group does not
  // compile.
  const std::pair<const char*, Ankereintrag(*)[60]> winkel[] = {
      {"1r.txt", &a.r1}, {"2r.txt", &a.r2},     {"3r.txt", &a.r3},   {"1t.txt", &a.t1},    {"1tkk.txt", &a.t1kk},
      {"2t.txt", &a.t2}, {"2tkk.txt", &a.t2kk}, {"3t.txt", &a.t3},   {"3tkk.txt", &a.t3kk}};
  const std::pair<const char*, Ankereintrag(*)[120]> gruppen[] = {
      {"1rk.txt", &a.rk1}, {"2rk.txt", &a.rk2}, {"3rk.txt", &a.rk3}, {"1tk.txt", &a.tk1}, {"2tk.txt", &a.tk2},
      {"3tk.txt", &a.tk3}, {"1rs.txt", &a.rs1}, {"2rs.txt", &a.rs2}, {"3rs.txt", &a.rs3}, {"1ts.txt", &a.ts1},
      {"2ts.txt", &a.ts2}, {"3ts.txt", &a.ts3}, {"expl.txt", &a.expl}};
  for (const auto& [name, tabelle] : winkel) LiesWinkeltabelle(Scan(name).c_str(), *tabelle);
  for (const auto& [name, tabelle] : gruppen) LiesAnkertabelle(Scan(name).c_str(), *tabelle);
  LiesAnkerzeilen(76, Scan("schla.txt").c_str(), a.schla);
}

Font* LadeSchlachtFont(const char* name) {
  Font* font = LadeFont(name);
  if (font == nullptr) FehlerAbbruch("LadeFont : <%s>", name);
  return font;
}

}  // namespace

SchlachtModul::SchlachtModul(int scrollX, int scrollY, int ansicht)
{
  // A view outside 0 to 4 falls back to 0, so 5 gives 0, not 4.
  Ansicht = ansicht >= 0 && ansicht <= 4 ? ansicht : 0;
  Nahansicht = Ansicht < 3 ? 1 : 0;
  ScrollX = scrollX;
  ScrollY = scrollY;
  if (Anzahl == 0) LadeModuldaten();
  ++Anzahl;
}

// The paths, the anchor tables, the fonts, NumLock, and the start picture
// faded in.
void SchlachtModul::LadeModuldaten() {
  LiesSchlachtPfade();
  LadeAnkertabellen();
  SchlachtZeichenseite = 0;
  SchlachtSichtseite = 1;
  // Must be read before SetzeFont below, as EntladeModuldaten puts this font back.
  AlteSchrift = HoleFont();
  Font20 = LadeSchlachtFont("FONT20");
  Font14B = LadeSchlachtFont("FONT14B");
  Font14 = LadeSchlachtFont("FONT14");
  SetzeFont(Font14B);
  MausAus();
  // Departs: the pages are set 640 wide first, as a battle begun over a wide town picture would fail to load its 640-wide start picture.
  if (Bildschirmmasse.virtBreite != 640) {
    SetzeBreite640();
    SetzeLogBreite();
  }
  SetzeCursorInSeite(1);
  SetzeClipRechteck(0, 0, 640, 480);
  ZeigeBild(SchlachtZeichenseite);
  ZeigeSeite(SchlachtZeichenseite);
  SetzeZeichenSeite(SchlachtZeichenseite);
  TauscheSeiten();
  MausAn();
  NumLockAn();
  SichereBild();
  ZeigeBild(SchlachtSichtseite);
  ZeigeSeite(SchlachtSichtseite);
  // The palette goes dark before the picture is loaded and shown, and rises only after the display
  // is on again.
  BlendePalette(0, -248, true);
  if (LadeBild("batstart.piz") != 0) FehlerAbbruch("LadeBild");
  BildschirmAus();
  ZeigeBild(SchlachtSichtseite);
  BildschirmAn();
  BlendePalette(-256, 0, true);
}

// The display stays off and the palette dark.
void SchlachtModul::EntladeModuldaten() {
  BlendePalette(0, -248, true);
  BildschirmAus();
  MausAus();
  if (AlteSchrift) SetzeFont(AlteSchrift);
  // Goes through the addresses of the font pointers, so that the pointers themselves are cleared
  // and not copies.
  for (Font** font : {&Font14, &Font14B, &Font20}) {
    SpeicherFrei(*font);
    *font = nullptr;
  }
  NumLockAus();
}

SchlachtModul::~SchlachtModul() {
  if (--Anzahl == 0) EntladeModuldaten();
  SchlachtModul::ClearObjekte();
}

// Each object gets the view and is drawn onto the drawing page.
void SchlachtModul::ZeichneObjekte() {
  for (size_t i = 0; i < Objekte.size(); ++i) {
    Objekte[i]->SetZoom(Ansicht);
    Objekte[i]->SetSichtfenster(ScrollX, ScrollY);
    Objekte[i]->DrawObjekt(SchlachtZeichenseite);
  }
}

void SchlachtModul::AddObjekt(SchlachtObjekt* objekt) {
  Objekte.push_back(objekt);
  if (Objekte.size() >= 2) SortObjekte(0, static_cast<int>(Objekte.size()) - 1);
}

// Takes the object out without deleting it, so the caller has to free it; an object not in the
// list changes nothing.
void SchlachtModul::RemoveObjekt(SchlachtObjekt* objekt) {
  const auto it = std::find(Objekte.begin(), Objekte.end(), objekt);
  if (it != Objekte.end()) Objekte.erase(it);
}

void SchlachtModul::ClearObjekte() {
  while (!Objekte.empty()) {
    SchlachtObjekt* objekt = Objekte.back();
    // Taken off the list before the delete, so the list never holds a dead object.
    Objekte.pop_back();
    delete objekt;
  }
}

// Quicksort by the depth key; equal keys keep no particular order.
void SchlachtModul::SortObjekte(int erster, int letzter) {
  const auto tiefe = [this](int i) { return Objekte[static_cast<size_t>(i)]->GetTiefe(); };
  // The key is kept by value because the swaps may move the middle object. Depths 5, 2, 9, 1 give
  // pivot 2; 5 and 1 change places, and only 9, 5 is left to sort.
  const int pivot = tiefe((erster + letzter) / 2);
  int i = erster, j = letzter;
  do {
    while (tiefe(i) < pivot) ++i;
    while (tiefe(j) > pivot) --j;
    // Equal indices step on too, otherwise the loop would not end.
    if (i <= j) {
      if (i < j) std::swap(Objekte[static_cast<size_t>(i)], Objekte[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i < j);
  if (erster < j) SortObjekte(erster, j);
  if (i < letzter) SortObjekte(i, letzter);
}

namespace {

void SetzeSeite(Schlachtseite& seite, int flotte, const char* name) {
  seite.flotte = static_cast<int8_t>(flotte);
  // Tells a missing name from an empty one, since both leave the text empty.
  seite.hatName = name != nullptr;
  seite.name = name ? name : "";
}

}  // namespace

void SchlachtModul::SetSpieler1(int flotte, const char* name) { SetzeSeite(Spieler1, flotte, name); }
void SchlachtModul::SetSpieler2(int flotte, const char* name) { SetzeSeite(Spieler2, flotte, name); }
void SchlachtModul::SetComputer(int flotte, const char* name) { SetzeSeite(Computer, flotte, name); }
