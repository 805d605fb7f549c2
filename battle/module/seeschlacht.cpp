#include "battle/module/seeschlacht.h"

#include <algorithm>

#include "battle/kartenansicht.h"
#include "battle/objects/kugel.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachttastatur.h"
#include "battle/schlachtstart.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/brush.h"
#include "engine/graphics/screenshot.h"
#include "engine/platform/maus.h"
#include "engine/platform/modul.h"
#include "host/host.h"

namespace {


Brushsatz* LadeSprites(const char* name) {
  Brushsatz* satz = LoadBrush(name);
  if (satz == nullptr) FehlerAbbruch("Fehler beim Laden von <%s>", name);
  return satz;
}

bool IstFlotte(int f) { return f >= 0 && f < kFlotten; }

template <typename T>
bool Entferne(std::vector<T*>& liste, const SchlachtObjekt* objekt) {
  const auto it = std::find(liste.begin(), liste.end(), objekt);
  if (it == liste.end()) return false;
  liste.erase(it);
  return true;
}

void Zaehle(int32_t& zaehler, int wert) { zaehler = std::max(zaehler + wert, 0); }

// The object is nobody's flagship any more.
void VergissFlaggschiff(Schiff* (&flaggschiffe)[kFlotten], const SchlachtObjekt* objekt) {
  for (Schiff*& f : flaggschiffe) {
    if (f != nullptr && static_cast<const SchlachtObjekt*>(f) == objekt) f = nullptr;
  }
}

}  // namespace

Seeschlacht::Seeschlacht(int karte, int scrollX, int scrollY, int ansicht)
    : SchlachtModul(scrollX, scrollY, ansicht), Karte(karte) {
  Laden = LadeSprites("LADEN.RLE");
  Game = LadeSprites("GAME.RLE");
  Winkel = LadeSprites("WINKEL.RLE");
  SetzeMausWiederholung(300, MausLinks);
}

// The ship list forgets the ships that the base part deletes.
Seeschlacht::~Seeschlacht() {
  std::fill(std::begin(Flaggschiffe), std::end(Flaggschiffe), nullptr);
  // Departs: the list of all ships is emptied here too, as the base destructor deletes its ships and a battle after one never cleared would walk freed ships.
  SchiffListe.clear();
  FreeBrush(Laden);
  FreeBrush(Game);
  FreeBrush(Winkel);
}

// ---------------------------------------------------------------- fleets

void Seeschlacht::AddSchiff(SchlachtObjekt* objekt, int flotte, int flaggschiff) {
  AddObjekt(objekt);
  if (IstFlotte(flotte) && objekt->IsSchiff()) {
    Schiff* schiff = static_cast<Schiff*>(objekt);
    Flotten[flotte].push_back(schiff);
    ++Typzaehler[flotte][objekt->Art()];
    SchiffListe.push_back(schiff);
    if (flaggschiff) Flaggschiffe[flotte] = schiff;
  }
  objekt->SetSeitenfarbe(SeitenfarbeVonFlotte(flotte));
}

// A ship leaves the fleet it came from (its previous fleet) for another.
void Seeschlacht::WechsleFlotte(Schiff* schiff, int neu) {
  if (!IstFlotte(neu)) return;
  const int alt = schiff->GetVorherigeFlotte();
  if (IstFlotte(alt) && Entferne(Flotten[alt], schiff)) Zaehle(Typzaehler[alt][schiff->Art()], -1);
  VergissFlaggschiff(Flaggschiffe, schiff);
  Flotten[neu].push_back(schiff);
  ++Typzaehler[neu][schiff->Art()];
  schiff->SetFlotte(neu);
  schiff->SetSeitenfarbe(SeitenfarbeVonFlotte(neu));
}

// A released ship stays in its fleet's vector but no longer counts for it.
void Seeschlacht::GibSchiffFrei(Schiff* schiff, int flotte) {
  if (!IstFlotte(flotte)) return;
  VergissFlaggschiff(Flaggschiffe, schiff);
  if (IstFlotte(schiff->GetFlotte())) Zaehle(Typzaehler[schiff->GetFlotte()][schiff->Art()], -1);
  FreieSchiffe.push_back(schiff);
}

// The free ships are left as they are: the end of the battle empties that
// list before it reads it.
void Seeschlacht::EntferneSchiff(SchlachtObjekt* objekt, int flotte) {
  RemoveObjekt(objekt);
  if (!IstFlotte(flotte)) return;
  if (Entferne(Flotten[flotte], objekt)) Zaehle(Typzaehler[flotte][objekt->Art()], -1);
  Entferne(SchiffListe, objekt);
  VergissFlaggschiff(Flaggschiffe, objekt);
}

// Stranded, exploding and sinking ships report no number and are not found.
Schiff* Seeschlacht::FindSchiff(int nummer) const {
  for (auto it = SchiffListe.rbegin(); it != SchiffListe.rend(); ++it) {
    if ((*it)->GetSchiffNummer() == nummer) return *it;
  }
  return nullptr;
}

// The free ships stay listed, as in EntferneSchiff.
void Seeschlacht::ClearObjekte() {
  SchlachtModul::ClearObjekte();
  std::fill(std::begin(Flaggschiffe), std::end(Flaggschiffe), nullptr);
  SchiffListe.clear();
  for (Schiffliste& flotte : Flotten) flotte.clear();
}

// 1 when fewer than two fleets keep a fighting flagship (one that has not
// reached stage 7 of stranding).
int Seeschlacht::CountFlotten() const {
  int kaempfend = 0;
  for (const Schiff* f : Flaggschiffe) {
    if (f && !(f->IsWrack() && f->GetAnimationsstufe() >= 7)) ++kaempfend;
  }
  return kaempfend < 2 ? 1 : 0;
}

// The wind turns by one point and takes a new strength on every 501st call.
void Seeschlacht::UpdateWind() {
  if (Windzaehler != 500) {
    ++Windzaehler;
    return;
  }
  Windrichtung = (Windrichtung + (host::rand() % 2 ? 1 : 7)) % 8;
  Windstaerke = host::rand() % 10;
  Windzaehler = 0;
  for (SchlachtObjekt* o : Objekte) o->SetWind(Windrichtung, Windstaerke);
}

int Seeschlacht::FindeFlotte(const SchlachtObjekt* objekt) const {
  for (int f = 0; f < kFlotten; ++f) {
    if (std::find(Flotten[f].begin(), Flotten[f].end(), objekt) != Flotten[f].end()) return f;
  }
  return -1;
}

double Seeschlacht::GetKampfkraftFlotte(int flotte) const {
  double summe = 0.0;
  if (IstFlotte(flotte)) {
    for (const Schiff* s : Flotten[flotte]) summe += s->GetKampfkraftSchiff();
  }
  return summe;
}

double Seeschlacht::GetKampfkraftMannschaftFlotte(int flotte) const {
  double summe = 0.0;
  if (IstFlotte(flotte)) {
    for (const Schiff* s : Flotten[flotte]) summe += s->GetKampfkraftMannschaft();
  }
  return summe;
}

Schiff* Seeschlacht::FlaggschiffVon(const Schlachtseite& seite) const {
  return IstFlotte(seite.flotte) ? Flaggschiffe[seite.flotte] : nullptr;
}

int Seeschlacht::IsMenschFlaggschiff(const SchlachtObjekt* objekt) const {
  const Schiff* f1 = FlaggschiffVon(Spieler1);
  const Schiff* f2 = FlaggschiffVon(Spieler2);
  return objekt != nullptr && (objekt == f1 || objekt == f2);
}

// The fleet a ship of the given fleet fights: its ships that can act and
// are not released.
Schiffliste Seeschlacht::Gegnerflotte(int flotte) const {
  int gegner = -1;
  if (flotte == Spieler1.flotte) {
    gegner = Computer.flotte >= 0 ? Computer.flotte : Spieler2.flotte;
  } else {
    gegner = Spieler1.flotte >= 0 ? Spieler1.flotte : Spieler2.flotte;
  }
  Schiffliste liste;
  if (!IstFlotte(gegner)) return liste;
  for (Schiff* s : Flotten[gegner]) {
    if (s->GetFlotte() == gegner && s->IsEinsatzbereit() && !s->IsFreigegeben()) liste.push_back(s);
  }
  return liste;
}

// ---------------------------------------------------------------- the loop

void Seeschlacht::LadeSchlachtkarte() {
  const KartenSatz& k = KartenTabelle[std::clamp(Karte, 0, AnzahlKartensaetze - 1)];
  LadeKarte(*this, k.Textur, k.Uebersicht, k.Maske, k.Seekarte, k.Zeilenindex, ScrollX, ScrollY);
}

// Boarding outcomes.
void Seeschlacht::Schicksale() {
  for (size_t i = 0; i < Objekte.size(); ++i) {
    if (!Objekte[i]->IsSchiff()) continue;
    Schiff* s = static_cast<Schiff*>(Objekte[i]);
    switch (s->GetSchicksal()) {
      case 1:
        WechsleFlotte(s, s->GetEnterPartnerFlotte());
        s->BeendeEntern();
        break;
      case 2:
        GibSchiffFrei(s, s->GetEnterPartnerFlotte());
        s->BeendeEntern();
        break;
      case 3:
        s->BeendeEntern();
        break;
      default:
        // Departs: a boarded ship still waiting for its fate whose boarder no longer boards it ends its boarding, as it would drift for the rest of the battle.
        if (s->IsEntern() && s->GetEnterRolle() == 0 && s->GetSchicksalswert() == KeinSchicksal) {
          const Schiff* p = s->GetEnterPartner();
          if (!p || !p->IsEntern() || p->GetEnterPartner() != s || !p->IsEinsatzbereit()) s->BeendeEntern();
        }
        break;
    }
  }
}

// A target that can no longer act, was released or changed sides is
// replaced from the fleet the ship fights.
// Departs: an extra retargeting step each frame, as a ship whose target sank, stranded, was released or went over to its own side would otherwise fire at it and keep beside it for the rest of the battle.
void Seeschlacht::Zielwechsel() {
  for (Schiff* s : SchiffListe) {
    const Schiff* z = s->GetZiel();
    if (!z || (z->IsEinsatzbereit() && !z->IsFreigegeben() && z->GetFlotte() >= 0 &&
               z->GetFlotte() != s->GetFlotte())) {
      continue;
    }
    s->WaehleNeuesZiel(z, Gegnerflotte(s->GetFlotte()));
  }
}

// An object whose drawing reports it finished leaves the battle; the ships
// that had it as their target choose another.
bool Seeschlacht::ZeichneOderEntferne(size_t i) {
  SchlachtObjekt* o = Objekte[i];
  if (o->DrawObjekt(SchlachtZeichenseite)) return false;
  VergissFlaggschiff(Flaggschiffe, o);
  EntferneSchiff(o, FlotteVonSeitenfarbe(o->GetSeitenfarbe()));
  for (Schiff* s : SchiffListe) {
    const int flotte = FlotteVonSeitenfarbe(s->GetSeitenfarbe());
    if (flotte == 0) s->WaehleNeuesZiel(o, Flotten[1]);
    if (flotte == 1) s->WaehleNeuesZiel(o, Flotten[0]);
  }
  delete o;
  return true;
}

// Every object by position: view, drawing (which moves it), behaviour and
// contact. An object added in the walk joins the walk; a finished one is
// taken out and the walk goes on with the one that moved into its place.
void Seeschlacht::Objektschritt(bool uebersicht) {
  const bool menschen = Spieler1.flotte >= 0 || Spieler2.flotte >= 0;
  for (size_t i = 0; i < Objekte.size();) {
    SchlachtObjekt* o = Objekte[i];
    o->SetZoom(Ansicht);
    o->SetSichtfenster(ScrollX, ScrollY);
    if (ZeichneOderEntferne(i)) continue;
    if (!(menschen && IsMenschFlaggschiff(o))) {
      if (SchlachtObjekt* kugel = o->UpdateVerhalten(SchiffListe)) AddSchiff(kugel, -1, 0);
    }
    if (o->IsSchiff() && !uebersicht) {
      static_cast<Schiff*>(o)->CheckEntern(Objekte);
    } else {
      for (size_t j = 0; j < Objekte.size(); ++j) {
        if (Objekte[j] != o) o->PruefeKollision(Objekte[j]);
      }
    }
    ++i;
  }
}

// Every ship but the human flagships, wrecks and ships going down too.
void Seeschlacht::Computernavigation() {
  for (Schiff* s : SchiffListe) {
    if (!IsMenschFlaggschiff(s)) s->UpdateComputerSchiff(SchiffListe);
  }
}

void Seeschlacht::Moewe() {
  if (host::rand() % 30 != 0 || SchlachtSoundAn != 1) return;
  if (SchlachtSoundTabelle.anzahl[SoundMoewe] == 0) NimmSchlachtSound(SoundMoewe);
  SpieleSchlachtSound(SoundMoewe);
}

// A human flagship off the map ends the battle with its side run away;
// otherwise the close view follows it at the screen's edge.
bool Seeschlacht::Flaggschiffschritt() {
  for (const Schlachtseite* seite : {&Spieler1, &Spieler2}) {
    Schiff* f = FlaggschiffVon(*seite);
    if (!f) continue;
    if (!f->IsAufKarte()) {
      ShowSchlachtEnde(seite->flotte);
      return true;
    }
    if (Ansicht >= 3 || !f->IsSchrittBereit()) continue;
    const int richtung = f->GetRandRichtung(kBildschirmrand);
    if (richtung == 0 || ScrollKarte(*this, richtung, 1) == 0) continue;
    for (SchlachtObjekt* o : Objekte) {
      o->GleicheSchrittAb(f->GetTempo());
      o->SetSichtfenster(ScrollX, ScrollY);
    }
  }
  if (FlaggschiffVon(Spieler1) && FlaggschiffVon(Spieler2)) PruefeAutoZoom();
  return false;
}

// The map, the view and the wind before the first frame; false when there
// is nothing to fight.
bool Seeschlacht::BeginneSchlacht() {
  SpeichereBildschirmfoto();
  SetAnsicht(0, 0, Ansicht);
  ScrollX = ScrollY = 0;
  LadeSchlachtkarte();
  TauscheSeiten();
  LeereTastaturpuffer();
  if (Objekte.empty()) return false;
  for (SchlachtObjekt* o : Objekte) o->SetWind(Windrichtung, Windstaerke);
  return true;
}

// One frame of the battle; false once it is decided.
bool Seeschlacht::Schlachtbild() {
  ++Bildzaehler;
  if (Ansicht == 4) {
    ZeigeUebersicht();
    LadeSchlachtkarte();
  } else {
    SetzeZeichenSeite(SchlachtZeichenseite);
    DrawHintergrund(*this);
  }
  for (size_t i = 0; i < Objekte.size(); ++i) {
    if (!Objekte[i]->IsSchiff()) continue;
    Schiff* s = static_cast<Schiff*>(Objekte[i]);
    int rumpf = 0, takelage = 0;
    s->GetZustand(rumpf, takelage);
    if (rumpf > 0) s->ShowEnterDialog(Spieler2.flotte, Spieler2.Name(), Spieler1.flotte, Spieler1.Name(), Game, 14);
  }
  Schicksale();
  Zielwechsel();
  AnimiereFarben();
  if (Flaggschiffschritt()) return false;
  MausAbfrage();
  Objektschritt(false);
  Computernavigation();
  DrawAnzeige();
  Moewe();
  if (UpdateMausSteuerung() == 2) {
    ShowUnterdeck(Spieler1.flotte, FlaggschiffVon(Spieler1));
    LadeSchlachtkarte();
  }
  if (UpdateTastaturSteuerung() == 2) {
    ShowUnterdeck(Spieler2.flotte, FlaggschiffVon(Spieler2));
    LadeSchlachtkarte();
  }
  if (Blende == 1) BlendePalette(0, -248, true);
  if (CountFlotten()) {
    ShowSchlachtEnde(-1);
    return false;
  }
  WechsleSeite(SchlachtZeichenseite);
  TauscheSeiten();
  if (Blende == 1) {
    BlendePalette(-256, 0, true);
    Blende = 0;
  } else if (Blende > 1) {
    --Blende;
  }
  SortiereAlleObjekte(*this);
  UpdateWind();
  return true;
}

int Seeschlacht::RunSchlacht(int bilder) {
  if (!BeginneSchlacht()) return 0;
  for (int n = 0; (bilder < 0 || n < bilder) && Schlachtbild(); ++n) {
  }
  return 0;
}
