/*
 * Copies a constant list of pictures and sounds into the shared `Ortstabelle` and answers lookups
 * in it by number or by picture name. From the picture in `AktuellerBildschirm`, together with the
 * town, the current player, the weekday and the yard pause, it also works out the place code kept
 * in `QuestZustand`. Two helpers turn a picture name into the file names of its ornament script
 * and its sound. The lookups read the filled table and not the constant list, so `InitOrtstabelle`
 * has to run before them.
 */
#include "oberflaeche/ortstabelle.h"

#include <cstdio>
#include <cstring>

#include "welt/welt.h"
#include "welt/questzustand.h"
#include "welt/namen.h"

namespace {

struct Ortseintrag {
  int Nummer;
  const char* Bild;
  const char* Klang;
};

// `Nummer` is the index into `Ortstabelle`, so it must stay below `AnzahlOrte`; the position in
// this list does not matter. The numbers 13 to 19 have no row and stay empty. Rows 0 to 11 must
// keep the town numbers, as `OrtscodeAusBild` uses the town as the index of its picture.
constexpr Ortseintrag Orte[] = {
    {0, "HAMBURG.PIZ", "HAFEN.WAV"},     {1, "EDINBURG.PIZ", "HAFEN.WAV"},
    {2, "london.piz", "HAFEN.WAV"},      {3, "antwerpe.piz", "HAFEN.WAV"},
    {4, "lehavre.piz", "HAFEN.WAV"},     {5, "larochel.piz", "HAFEN.WAV"},
    {6, "bayonne.piz", "HAFEN.WAV"},     {7, "lacoruna.piz", "HAFEN.WAV"},
    {8, "lissabon.piz", "HAFEN.WAV"},    {9, "cadiz.piz", "HAFEN.WAV"},
    {10, "barcelon.piz", "HAFEN.WAV"},   {11, "algier.piz", "ALGIER.WAV"},
    {12, "piraten.piz", "PIRATEN.WAV"},  {20, "buch.piz", "DUMMY.WAV"},
    {21, "karte.piz", "KAJUETE.WAV"},    {22, "KAJUETE.PIZ", "KAJUETE.WAV"},
    {23, "kirche.piz", "GLOCKE.WAV"},    {24, "knastgan.piz", "DUMMY.WAV"},
    {25, "zelle.piz", "DUMMY.WAV"},      {26, "rathaus.piz", "DUMMY.WAV"},
    {27, "vorraum.piz", "DUMMY.WAV"},    {28, "WERFT.PIZ", "KAJUETE.WAV"},
    {29, "zimmer.piz", "DUMMY.WAV"},     {30, "arztraum.piz", "DUMMY.WAV"},
    {31, "gesandts.piz", "DUMMY.WAV"},   {32, "haendle0.piz", "DUMMY.WAV"},
    {33, "haendler.piz", "DUMMY.WAV"},   {34, "taverne.piz", "TAVERNE.WAV"},
    {35, "kirchea.piz", "GLOCKE.WAV"},   {36, "kirchek.piz", "GLOCKE.WAV"},
    {37, "haendle1.piz", "DUMMY.WAV"},   {38, "werft02.piz", "DUMMY.WAV"},
    {39, "papier2.piz", "DUMMY.WAV"},    {40, "tarqfina.piz", "DUMMY.WAV"},
    {41, "aushang.piz", "DUMMY.WAV"},    {42, "lager.piz", "DUMMY.WAV"},
    {43, "schiff1.piz", "BRANDUNG.WAV"}, {44, "brief.piz", "DUMMY.WAV"},
    {45, "sp.piz", "DUMMY.WAV"},         {46, "sturm.piz", "STURM.WAV"},
    {47, "intruhe.piz", "KAJUETE.WAV"},  {48, "farender.piz", "PIRATEN.WAV"},
    {49, "untedeck.piz", "KAJUETE.WAV"}, {50, "algihndl.piz", "DUMMY.WAV"},
    {51, "algikerk.piz", "DUMMY.WAV"},   {52, "algitvrn.piz", "TAVALGIR.WAV"},
    {53, "algiwrft.piz", "DUMMY.WAV"},   {54, "kontorma.piz", "DUMMY.WAV"},
    {55, "wapnwahl.piz", "DUMMY.WAV"},   {56, "logaufg.piz", "DUMMY.WAV"},
    {57, "papier2.piz", "DUMMY.WAV"},    {58, "taverne2.piz", "TAVERNE.WAV"},
    {59, "buchma.piz", "DUMMY.WAV"},     {60, "kartema.piz", "DUMMY.WAV"},
    {61, "piratlog.piz", "DUMMY.WAV"},   {62, "tafel.piz", "DUMMY.WAV"},
    {63, "h_buch.piz", "DUMMY.WAV"},     {64, "L_buch.piz", "DUMMY.WAV"},
    {65, "logbuch.piz", "DUMMY.WAV"},    {66, "versteig.piz", "DUMMY.WAV"},
    {67, "gesandt1.piz", "DUMMY.WAV"},   {68, "algirath.piz", "DUMMY.WAV"},
    {69, "algistei.piz", "DUMMY.WAV"},
};

// The last entry the sound and place-code rules look at.
constexpr int LetzterGesuchterOrt = 68;

bool Gleich(const char* a, const char* b) { return GleicherName(a, b); }

bool EinesVon(const char* name, std::initializer_list<const char*> namen) {
  for (const char* n : namen) {
    if (Gleich(name, n)) return true;
  }
  return false;
}

}  // namespace

void InitOrtstabelle() {
  // The zeroing gives numbers without a row an empty picture name, which `Ortsbild` and `SucheOrt`
  // take as no entry.
  std::memset(&Ortstabelle, 0, sizeof Ortstabelle);
  for (const Ortseintrag& o : Orte) {
    std::snprintf(Ortstabelle.Bild[o.Nummer], Ortsnamenlaenge, "%s", o.Bild);
    std::snprintf(Ortstabelle.Klang[o.Nummer], Ortsnamenlaenge, "%s", o.Klang);
  }
}

const char* Ortsbild(int bildnummer) {
  // The range is tested first, so that a number such as -1 or 100 never indexes the table.
  if (bildnummer < 0 || bildnummer >= AnzahlOrte || Ortstabelle.Bild[bildnummer][0] == '\0') {
    return nullptr;
  }
  return Ortstabelle.Bild[bildnummer];
}

const char* Ortsklang(int bildnummer) {
  if (Ortsbild(bildnummer) == nullptr) return nullptr;
  return Ortstabelle.Klang[bildnummer];
}

int SucheOrt(const char* bildname) {
  // The lowest number wins for a picture listed twice: papier2.piz gives 39, not 57. Entry 69 is
  // filled but lies past the limit, so algistei.piz gives -1.
  for (int i = 0; i <= LetzterGesuchterOrt; ++i) {
    if (Ortstabelle.Bild[i][0] != '\0' && Gleich(Ortstabelle.Bild[i], bildname)) return i;
  }
  return -1;
}

// Works in two stages: the picture name picks a code, then closing rules may turn that code back
// into the town view. A picture that matches nothing, or the cabin of a player without active
// ships, also ends as the town view.
int32_t OrtscodeAusBild() {
  const char* bild = AktuellerBildschirm.Bildname;
  const int stadt = AktuelleStadt;
  const bool inStadt = stadt >= 0 && stadt < AnzahlStaedte;
  const SpielerSatz& p = Spieler[AktuellerSpieler];
  int32_t code = -1;
  if (Gleich(bild, "KAJUETE.PIZ") && p.AktiveSchiffe > 0) code = OrtKajuete;
  if (EinesVon(bild, {"TAVERNE.PIZ", "TAVERNE2.PIZ", "ALGITVRN.PIZ"})) code = OrtTaverne;
  if (EinesVon(bild, {"ALGIHNDL.PIZ", "HAENDLE0.PIZ", "HAENDLE1.PIZ"})) code = OrtHaendler;
  if (EinesVon(bild, {"GESANDTS.PIZ", "GESANDT1.PIZ"})) code = OrtGesandtschaft;
  if (Gleich(bild, "VORRAUM.PIZ")) code = OrtVorraum;
  if (Gleich(bild, "WERFT.PIZ")) code = OrtWerft;
  if (Gleich(bild, "RATHAUS.PIZ")) code = OrtRathaus;
  // The picture that only scripts show counts as the warehouse for a player
  // with warehouse room; kept as the game has it.
  if (Gleich(bild, "HAENDLER.PIZ") && inStadt && p.GesLagerkapazitaet[stadt] > 0) code = OrtLager;
  if (Gleich(bild, "KNASTGAN.PIZ")) code = OrtKerker;
  // The bounds come first because the town number indexes the table here.
  if (stadt >= 0 && stadt < AnzahlHaefen && Gleich(bild, Ortstabelle.Bild[stadt])) {
    code = OrtStadtansicht;
  }
  if (EinesVon(bild, {"KIRCHEK.PIZ", "KIRCHEA.PIZ", "KIRCHE.PIZ"})) code = OrtKirche;
  if (code == -1) code = OrtStadtansicht;
  // On the rest day yard, trader, town hall and embassy count as closed, while tavern and church
  // keep their codes. WERFT.PIZ in town 0 on weekday 6 first gives 2 and leaves as 1.
  const bool ruhetag = (SpielDatum.Wochentag == 6 && stadt != 11) ||
                       (SpielDatum.Wochentag == 5 && stadt == Algier);
  if (ruhetag && (code == OrtWerft || code == OrtHaendler || code == OrtRathaus ||
                  code == OrtGesandtschaft)) {
    code = OrtStadtansicht;
  }
  // A yard pause closes the tavern as well; `inStadt` guards the index into `Stadt`.
  if (inStadt && Stadt[stadt].Werftpause > 0 &&
      (code == OrtWerft || code == OrtHaendler || code == OrtTaverne || code == OrtRathaus ||
       code == OrtGesandtschaft)) {
    code = OrtStadtansicht;
  }
  return code;
}

// Overwrites the code even while a place change is pending, unlike `NimmOrtscode`, and leaves
// `Ortswechsel` as it is.
void SetzeOrtscodeAusBild() { QuestZustand.Ortscode = OrtscodeAusBild(); }

void SchmuDateiname(const char* bildname, char* ziel, int kapazitaet) {
  char name[20];
  KopiereFeld(name, sizeof name, bildname);
  Grossschreiben(name);
  if (char* punkt = std::strchr(name, '.')) {
    // Cutting behind the point keeps it for the new extension: kirche.piz becomes "KIRCHE." and
    // then KIRCHE.DAT.
    punkt[1] = '\0';
    std::snprintf(ziel, kapazitaet, "%sDAT", name);
  } else {
    std::snprintf(ziel, kapazitaet, "%s", name);
  }
}

void BildklangDateiname(const char* bildname, char* ziel, int kapazitaet) {
  // Departs: the picture's directories are left out, as a script's picture name could lead the sound's path out of the sound directory.
  const char* basis = bildname;
  for (const char* c = bildname; *c != '\0'; ++c) {
    if (*c == '\\' || *c == '/' || *c == ':') basis = c + 1;
  }
  // Searching from the base name keeps a point in a directory name from being taken for the
  // extension.
  const char* punkt = std::strrchr(basis, '.');
  const size_t laenge = punkt != nullptr ? static_cast<size_t>(punkt - basis) : std::strlen(basis);
  // A name such as ".piz" has no stem and gives an empty result; with no capacity nothing is
  // written at all.
  if (laenge == 0 || kapazitaet <= 0) {
    if (kapazitaet > 0) ziel[0] = '\0';
    return;
  }
  char stamm[32];
  KopiereFeld(stamm, sizeof stamm, basis, laenge);
  std::snprintf(ziel, kapazitaet, "%s.WAV", stamm);
}
