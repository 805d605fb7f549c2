// The battle ship: a root battle object with a game identity (number,
// type, name, fleet), hull, rigging, crew, guns and cannon balls, sails,
// orders (target ship, go-to point, leaving the battle), reload timing,
// boarding and its fate, fire, sinking and stranding, the computer's
// difficulty and the info window. The seven ship types derive from it.
// The behaviour behind the larger operations lives in units of its own:
// orders and course keeping, gunnery, damage, boarding, computer
// navigation, fighting strength, and the types with their drawing.
#pragma once

#include <cstdint>
#include <string>

#include "battle/objects/schlachtobjekt.h"
#include "battle/uebergabe.h"

class Kugel;

constexpr int kSchiffstypen = 7;
// A ship's two broadsides: port and starboard.
constexpr int kLinks = 0, kRechts = 1;

// Orders.
enum Befehl : int {
  BefehlVerlassen = 1,
  BefehlBleiben = 2,
  BefehlFahrtziel = 3,
  BefehlFolgen = 4,
  BefehlAngriff = 5,
  BefehlAngriffNah = 6,
  BefehlAngriff2 = 7,
  BefehlVersenken = 8,
};

// Fates after a boarding.
enum Schicksal : uint8_t {
  KeinSchicksal = 0,
  Gekapert = 1,
  Versenkt = 2,
  Freigelassen = 3,
  EnternBeendet = 4,
};

// Ticks per movement step by type and sail setting (gathered .. full).
extern const int SchiffTempoTabelle[kSchiffstypen][4];

// Per difficulty 0..3.
struct KampfTabellenZeile {
  int seite, voraus, hinten, jagd, schusslinie, schussbasis, feuermodus;
  int ausweichen, nah, naeher, landblick;
};
extern const KampfTabellenZeile KampfTabelle[4];

class Schiff : public SchlachtObjekt {
 public:
  Schiff(int sichtX, int sichtY, int x, int y, int zielX, int zielY, int art);
  ~Schiff() override;

  void SetTempo(int intervall, int sofort) override;
  int DrawObjekt(int seite) override;
  SchlachtObjekt* UpdateVerhalten(Schiffliste& schiffe) override;
  uint8_t GetSchicksal() override;
  void ShowEnterDialog(int flotte2, const char* name2, int flotte1, const char* name1, Brushsatz* satz,
                       int nummer) override;
  virtual int MoveSchiff();
  virtual const char* GetTypName() const;

  // Records.
  void SetSchiffDaten(const SchlachtSchiffDatenSatz& daten);
  SchiffErgebnisSatz GetSchiffErgebnis() const;

  // Setters.
  void SetFlaggschiff(int flagge) { flaggschiff_ = flagge; }
  int IsFlaggschiff() const { return flaggschiff_; }
  void SetSchwierigkeit(int d);
  void SetZiel(Schiff* ziel) { ziel_ = ziel; }
  int SetFlotte(int f);
  void SetBefehl(int code);
  void SetFahrtziel(int x, int y);
  void LoescheFahrtziel();
  void VerlasseSchlacht();
  int StarteEntern(Schiff* partner, int rolle, int32_t zeit);
  void BeendeEntern();
  void SetSchicksal(int f);
  void SetSegel(int s) { segel_ = s; }
  void ReduceSegel();
  void IncreaseSegel();
  // Given up by its fleet at the end of a battle: a wreck of no fleet.
  void GibAuf();

  // Reads.
  int IsEinsatzbereit() const { return !(versenkt_ || wrack_ || explodiert_ || sinkt_); }
  int GetFlotte() const { return flotte_; }
  int GetVorherigeFlotte() const { return vorherigeFlotte_; }
  int GetEnterPartnerFlotte() const;
  int GetSchiffNummer() const { return wrack_ || explodiert_ || sinkt_ ? -1 : nummer_; }
  int GetTyp() const { return typ_; }
  const char* GetName() const { return schiffsname_.c_str(); }
  int GetSegel() const { return segel_; }
  std::string GetSegelText() const;
  void GetZustand(int& rumpf, int& takelage) const;
  void GetMannschaft(int& mannschaft, int& figur, int& moral) const;
  int GetErsatzkapitaene() const { return ersatzkapitaene_; }
  int GetKugeln() const { return kugeln_; }
  void GetKanonen(int& a, int& b) const;
  void GetKanonenZustand(int& a, int& b) const;
  int GetFahrtziel(int& x, int& y) const;
  int GetZielreichweite() const { return zielreichweite_; }
  char GetLadestatusLinks() const;
  char GetLadestatusRechts() const;
  char GetSegelstatus() const;
  double GetKampfkraftSchiff() const;
  double GetKampfkraftMannschaft() const;
  Schiff* GetZiel() const { return ziel_; }
  int GetBefehl() const { return befehl_; }
  int GetSchwierigkeit() const { return schwierigkeit_; }
  int IsFreigegeben() const { return freigegeben_; }
  int IsEntern() const { return entern_; }
  int GetEnterRolle() const { return enterRolle_; }
  Schiff* GetEnterPartner() const { return enterPartner_; }
  int GetEnterZeit() const { return enterZeit_; }
  // The fate itself, unlike GetSchicksal's answer to the battle loop.
  uint8_t GetSchicksalswert() const { return schicksal_; }
  int IsWrack() const { return wrack_; }
  int IsSinkend() const { return sinkt_; }
  int IsExplodierend() const { return explodiert_; }
  int IsBrennend() const { return brennt_; }
  int IsRauchend() const { return raucht_; }
  int IsVerlassend() const { return verlaesst_; }
  int IsKurshalten() const { return kurshalten_; }
  int GetAnimationsstufe() const { return animZaehler_[0]; }
  Punkt GetSteuerpunkt() const { return {steuerX_, steuerY_}; }
  int GetAusgangsecke() const { return ausgangsecke_; }
  int GetBereitLinks() const { return bereitLinks_; }
  int GetBereitRechts() const { return bereitRechts_; }

  // Behaviour (units of their own).
  void WaehleNeuesZiel(const SchlachtObjekt* entfernt, const Schiffliste& flotte);
  void UpdateKurs();
  Kugel* FireBreitseiteLinks(int elevation, int kraft, int modus);
  Kugel* FireBreitseiteRechts(int elevation, int kraft, int modus);
  int IsZielBackbord();
  int IsZielSteuerbord();
  void UpdateSchiffZustand(int schaden);
  int CheckEntern(const Objektliste& objekte);
  int UpdateComputerSchiff(const Schiffliste& schiffe);
  int IsSchiffImWeg(int zx, int zy, const Schiffliste& schiffe);
  int IsLandAufKurs(int zx, int zy) const;
  int IsLandNahe(int groesse) const;
  // The swerve rule for another ship's point P: 1 starboard, -1 port, 0
  // when it does not apply (r the random shift, k the own sector shifted).
  int Drehregel(Schiff& anderes, int r, int k, int px, int py) const;
  void ShowSchiffInfo(int x, int y);
  void CloseSchiffInfo();


 protected:
  friend class SchiffZugriff;  // the tests' set-up

  // Every terminal state first gives the ship a straight course.
  void SteuereGeradeaus();
  void StarteSinken();
  Kugel* FeuereBreitseite(int seite, int elevation, int kraft, int modus);
  int IsZielInZone(int seite);
  int FeuereAufZiel(int seite, const Schiffliste& schiffe, Kugel*& kugel);
  void SetzeSegelstellung(int neu);
  void Kurvenziel(int& px, int& py, int streuung, bool rechts) const;
  int IsFrei(int px, int py, const Schiffliste& schiffe);
  int Umweg(const Schiffliste& schiffe, bool mitSchiffen);
  int Abwenden(Schiff& anderes, int r, int k, int px, int py, const Schiffliste& schiffe);
  int Flaggenfarbe() const { return flaggschiff_ ? 2 : 0; }

  // The set-up, sprites and drawing of the seven types.
  void RichteTypEin(int typ);
  void GibTypSpritesZurueck();
  int ZeichneTyp(int seite);
  static const char* TypName(int typ);

  int32_t nummer_ = -1;
  uint8_t typ_ = 0;
  uint8_t kriegsausruestung_ = 0;
  uint8_t mannschaftsfaktor_ = 0;
  int32_t flaggschiff_ = 0;
  uint8_t konstante_ = 0;
  std::string schiffsname_ = "LEER";
  int32_t flotte_ = -1;
  uint8_t befehl_ = BefehlAngriff;
  int32_t anfangsRumpf_ = 1000;
  int32_t rumpf_ = 1000;
  int32_t takelage_ = 1000;
  int32_t segel_ = 2;
  int32_t segelZeit_ = 0;
  int32_t segelIntervall_ = 100;
  int32_t tonnage_ = 0;
  int32_t mannschaft_ = 20;
  int32_t anfangsMannschaft_ = 20;
  int32_t ersatzkapitaene_ = 1;
  int32_t mannschaftsfigur_ = 55;
  int32_t moral_ = 90;
  Schiff* ziel_ = nullptr;
  int32_t fahrtzielAktiv_ = 0;
  int32_t fahrtzielX_ = 0, fahrtzielY_ = 0;
  int32_t ausgangsecke_ = -1;
  int32_t verlaesst_ = 0;
  int32_t kanonenA_ = 6, kanonenB_ = 4;
  int32_t zustandA_ = 900, zustandB_ = 800;
  int32_t handwaffen_[3] = {};
  int32_t entern_ = 0;
  int32_t enterRolle_ = 0;
  Schiff* enterPartner_ = nullptr;
  int32_t enterZeit_ = 1000;
  uint8_t schicksal_ = KeinSchicksal;
  int8_t vorherigeFlotte_ = -1;
  int32_t kugeln_ = 60;
  int32_t bereitLinks_ = 0, bereitRechts_ = 0;
  int32_t nachladeIntervall_ = 100;
  int32_t zielreichweite_ = 220;
  int32_t kurshalten_ = 0;
  int32_t steuerX_ = 0, steuerY_ = 0;
  uint8_t schwierigkeit_ = 1;
  int32_t planIntervall_ = 10;
  int32_t planZaehler_ = 0;
  int32_t ausweichZaehler_ = 0;
  int32_t animation_ = 0;
  int32_t animZaehler_[2] = {};
  int32_t feuerTakt_ = 0;
  int32_t wrack_ = 0;
  int32_t explodiert_ = 0;
  int32_t sinkt_ = 0;
  int32_t freigegeben_ = 0;
  int32_t versenkt_ = 0;  // scuttled by order 8
  int32_t brennt_ = 0;
  int32_t raucht_ = 0;
  int32_t feuerBild_ = 0;
  int32_t kurshalteZaehler_ = 0;
  int32_t imKampf_ = 0;
  int32_t datenGesetzt_ = 0;
  // The info window: the pages it found, its place and the screen under it.
  int32_t infoSicht_ = 0, infoZeichen_ = 0, infoX_ = 0, infoY_ = 0;
  Brushsatz* infoHintergrund_ = nullptr;
};
