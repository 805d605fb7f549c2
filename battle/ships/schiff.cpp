/*
 * Holds a battle ship's own state and the plain ways in and out of it. SetSchiffDaten fills it
 * from a record, the setters and getters work on it during the battle, and GetSchiffErgebnis turns
 * it into the record that goes back. In between, hull, rigging and gun condition count in tenths
 * of a per cent, which lets a fire take a tenth at a time. Reload and sail times are moments on
 * the battle clock, compared with the present one when read.
 */
#include "battle/ships/schiff.h"

#include <algorithm>
#include <cstring>

#include "battle/module/seeschlacht.h"
#include "battle/objects/schlachttabellen.h"
#include "battle/objects/schlachtuhr.h"
#include "host/host.h"

// A smaller interval is a faster ship. ZeichneTyp also reads fixed columns whatever the sails: 2
// at set-up and with damaged rigging, 1 in a terminal animation, 0 once the rigging is below 10
// per cent.
const int SchiffTempoTabelle[kSchiffstypen][4] = {
    {28, 10, 6, 2}, {28, 12, 10, 6}, {28, 11, 7, 3}, {28, 12, 9, 5},
    {28, 12, 9, 5}, {28, 12, 9, 5},  {28, 12, 8, 4}};

namespace {

constexpr int kSchiffsnameMax = 30;
constexpr int kSegelTexte = 15;  // "gathered" .. "full speed"
constexpr int kSchiffText = 39;

// Rounds tenths to the nearest per cent: 994 gives 99, 995 gives 100.
int Prozent(int zehntel) { return (zehntel + 5) / 10; }

}  // namespace

Schiff::Schiff(int sichtX, int sichtY, int x, int y, int zielX, int zielY, int art)
    : SchlachtObjekt(sichtX, sichtY, x, y, zielX, zielY, art, 2) {
  waehlbar_ = 1;
  steuerX_ = x;
  steuerY_ = y;
  segelZeit_ = bereitLinks_ = bereitRechts_ = SchlachtZeit();
  for (int n = SoundKanoneFremd; n <= SoundTreffer; ++n) InitSchlachtSound(n);
}

Schiff::~Schiff() = default;

// A sunk ship keeps its last movement interval.
void Schiff::SetTempo(int intervall, int sofort) {
  if (schicksal_ == Versenkt) return;
  SchlachtObjekt::SetTempo(intervall, sofort);
}

int Schiff::DrawObjekt(int seite) { return SchlachtObjekt::DrawObjekt(seite); }

const char* Schiff::GetTypName() const { return SchlachtTexte[kSchiffText]; }

// Boarding and released ships drift with the wind; a scuttled ship keeps
// its heading.
int Schiff::MoveSchiff() {
  if ((!entern_ && !freigegeben_) || schicksal_ == Versenkt) return MoveObjekt(&SchiffListe, versenkt_ ? 0 : 1);
  return DriftObjekt();
}

// ---------------------------------------------------------------- records

void Schiff::SetSchiffDaten(const SchlachtSchiffDatenSatz& d) {
  // strnlen stops at the end of the field, so a name that fills it without a closing zero is still
  // read within bounds.
  schiffsname_.assign(d.Name, strnlen(d.Name, sizeof d.Name));
  if (schiffsname_.size() > kSchiffsnameMax) schiffsname_.resize(kSchiffsnameMax);
  nummer_ = d.Nummer;
  kriegsausruestung_ = static_cast<uint8_t>(d.Kriegsausruestung);
  mannschaftsfaktor_ = static_cast<uint8_t>(d.Mannschaftsfaktor);
  konstante_ = static_cast<uint8_t>(d.Konstante);
  flotte_ = d.Flotte;
  vorherigeFlotte_ = static_cast<int8_t>(d.Flotte);
  // Per cent become tenths: 87 turns into 870. The starting hull is kept as the base for the crew:
  // with 40 men, a hull falling from 870 to 435 leaves 20 in UpdateSchiffZustand.
  rumpf_ = anfangsRumpf_ = d.Rumpf * 10;
  takelage_ = d.Takelage * 10;
  mannschaftsfigur_ = d.Mannschaftswert;
  moral_ = d.Moral;
  mannschaft_ = anfangsMannschaft_ = d.Mannschaft;
  ersatzkapitaene_ = d.Ersatzkapitaene;
  tonnage_ = d.Tonnage;
  kanonenA_ = d.KanonenA;
  kanonenB_ = d.KanonenB;
  zustandA_ = d.ZustandA * 10;
  zustandB_ = d.ZustandB * 10;
  kugeln_ = d.Kugeln;
  handwaffen_[0] = d.Handwaffen1;
  handwaffen_[1] = d.Handwaffen2;
  handwaffen_[2] = d.Handwaffen3;
  datenGesetzt_ = 1;
}

SchiffErgebnisSatz Schiff::GetSchiffErgebnis() const {
  SchiffErgebnisSatz e{};
  e.Nummer = nummer_;
  e.Flotte = flotte_;
  e.VorigeFlotte = vorherigeFlotte_;
  e.Typ = static_cast<int8_t>(typ_);
  e.Kriegsausruestung = static_cast<int8_t>(kriegsausruestung_);
  e.Mannschaftsfaktor = static_cast<int8_t>(mannschaftsfaktor_);
  e.Konstante = static_cast<int8_t>(konstante_);
  e.Rumpf = Prozent(rumpf_);
  e.Takelage = Prozent(takelage_);
  e.Mannschaft = mannschaft_;
  e.Ersatzkapitaene = ersatzkapitaene_;
  e.KanonenA = kanonenA_;
  e.ZustandA = Prozent(zustandA_);
  e.KanonenB = kanonenB_;
  e.ZustandB = Prozent(zustandB_);
  e.Kugeln = kugeln_;
  e.Handwaffen1 = handwaffen_[0];
  e.Handwaffen2 = handwaffen_[1];
  e.Handwaffen3 = handwaffen_[2];
  return e;
}

// ---------------------------------------------------------------- setters

void Schiff::SetSchwierigkeit(int d) {
  if (d >= 0 && d <= 3) schwierigkeit_ = static_cast<uint8_t>(d);
}

// Returns f even when it lies outside 0..5 and nothing was changed. Setting the same fleet twice
// makes the previous fleet equal to the current one.
int Schiff::SetFlotte(int f) {
  if (f >= 0 && f < 6) {
    vorherigeFlotte_ = static_cast<int8_t>(flotte_);
    flotte_ = f;
  }
  return f;
}

// Order 8 (scuttle) can never be undone.
void Schiff::SetBefehl(int code) {
  if (versenkt_) return;
  befehl_ = static_cast<uint8_t>(code);
  if (code == BefehlVersenken) versenkt_ = 1;
}

// Taking a go-to point drops the target ship. The order in befehl_ is not touched and has to be
// set separately.
void Schiff::SetFahrtziel(int x, int y) {
  fahrtzielAktiv_ = 1;
  fahrtzielX_ = x;
  fahrtzielY_ = y;
  ziel_ = nullptr;
}

void Schiff::LoescheFahrtziel() { fahrtzielAktiv_ = fahrtzielX_ = fahrtzielY_ = 0; }

void Schiff::GibAuf() {
  wrack_ = 1;
  // Frame 14 is the last of the terminal animation in ZeichneTyp, so a ship given up does not play
  // it from the beginning.
  animZaehler_[0] = 14;
  flotte_ = -1;
}

// ---------------------------------------------------------------- reads

int Schiff::GetEnterPartnerFlotte() const {
  return enterPartner_ ? static_cast<int8_t>(enterPartner_->flotte_) : -1;
}

std::string Schiff::GetSegelText() const {
  return segel_ >= 0 && segel_ <= 3 ? SchlachtTexte[kSegelTexte + segel_] : "";
}

void Schiff::GetZustand(int& rumpf, int& takelage) const {
  rumpf = rumpf_;
  takelage = takelage_;
}

void Schiff::GetMannschaft(int& mannschaft, int& figur, int& moral) const {
  mannschaft = mannschaft_;
  figur = mannschaftsfigur_;
  moral = moral_;
}

void Schiff::GetKanonen(int& a, int& b) const {
  a = kanonenA_;
  b = kanonenB_;
}

void Schiff::GetKanonenZustand(int& a, int& b) const {
  // Cuts off where the result record rounds: 896 reads as 89 here and goes out as 90.
  a = zustandA_ / 10;
  b = zustandB_ / 10;
}

int Schiff::GetFahrtziel(int& x, int& y) const {
  x = fahrtzielX_;
  y = fahrtzielY_;
  return fahrtzielAktiv_;
}

char Schiff::GetLadestatusLinks() const { return SchlachtZeit() < bereitLinks_ ? 'L' : 'R'; }
char Schiff::GetLadestatusRechts() const { return SchlachtZeit() < bereitRechts_ ? 'L' : 'R'; }
char Schiff::GetSegelstatus() const { return SchlachtZeit() < segelZeit_ ? 'W' : 'R'; }

// ---------------------------------------------------------------- targets

// A ship whose target left the battle takes a random ship of the fleet it
// fights, or stays where it is when that fleet is empty.
void Schiff::WaehleNeuesZiel(const SchlachtObjekt* entfernt, const Schiffliste& flotte) {
  // Ships with another target are left alone. The fleet passed in must no longer hold the removed
  // ship, or the draw could pick it again.
  if (ziel_ != entfernt) return;
  if (!flotte.empty()) {
    ziel_ = flotte[static_cast<size_t>(host::rand()) % flotte.size()];
    return;
  }
  ziel_ = nullptr;
  fahrtzielAktiv_ = 1;
  befehl_ = BefehlFahrtziel;
  fahrtzielX_ = x_;
  fahrtzielY_ = y_;
}
