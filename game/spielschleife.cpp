#include "game/spielschleife.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/seeereignisse.h"
#include "engine/graphics/bild.h"
#include "engine/graphics/bildschirm.h"
#include "engine/graphics/font.h"
#include "engine/platform/maus.h"
#include "engine/platform/protokoll.h"
#include "engine/platform/vesa.h"
#include "regeln/buchhaltung.h"
#include "welt/einstellungen.h"
#include "regeln/handel.h"
#include "engine/platform/zeichen.h"
#include "game/koenigin.h"
#include "regeln/kredite.h"
#include "game/programm.h"
#include "regeln/schiffe.h"
#include "welt/schriften.h"
#include "welt/rechnen.h"
#include "game/spielende.h"
#include "regeln/spielstand.h"
#include "regeln/spielstandbereiche.h"
#include "game/startmenue.h"
#include "regeln/tageslauf.h"
#include "regeln/neuesspiel.h"
#include "welt/texte.h"
#include "host/host.h"
#include "quest/quest.h"
#include "welt/questtabelle.h"
#include "welt/questzustand.h"
#include "oberflaeche/datum.h"
#include "oberflaeche/dialog.h"
#include "oberflaeche/schiffsuebergabe.h"
#include "oberflaeche/tastenkuerzel.h"
#include "regeln/matrosen.h"
#include "town/liegetage.h"
#include "oberflaeche/ortstabelle.h"
#include "town/stadtansicht.h"
#include "town/versteigerung.h"

namespace {

constexpr int Tribunalflag = 15;

enum Ausgang : int { Offen = -1, Abfahrt = 0, Spielende = 2 };

int8_t Ansichtsergebnis;
Spielphase Phase = Spielphase::Ausserhalb;
int8_t Ankunft;
uint8_t Tagesdatensatz;
// The worlds as memory holds them: at the last save point the load takes,
// at the last one looked at, and the one the turn's autosave holds.
std::vector<uint8_t> Speicherstand, Angesehen, Autosavestand;
// The world before the trigger check of a transaction's click (the
// tavern's hire), and after it when the check began a quest; empty
// otherwise, and once the transaction has ended.
std::vector<uint8_t> VorDemAusloeser, NachDemAusloeser;

QuestZustandSatz& Q = QuestZustand;

bool Aktiv(int r) { return Spieler[r].Spielerart == 0 || Spieler[r].Spielerart == 2; }
bool AufSee(int r) { return Spieler[r].Reisetage > 1; }
bool MitSchiffen(int r) { return Spieler[r].AktiveSchiffe > 0; }
bool UnterFlagge(int r) { return Spieler[r].Zustand == 1 || Spieler[r].Zustand == 2; }
bool WartenderQuestspieler(int r) { return r == Q.Questspieler && Q.Fortsetzen == 1; }
bool Tribunal(int p) { return IstMensch(p) && Q.Tagesflags[p][Tribunalflag] == 1; }

// Prison and waiting days of a record in a town; none outside the towns.
int32_t Kerker(int r, int t) { return IstStadt(t) ? Spieler[r].Kerker[t] : 0; }
int32_t Reede(int r, int t) { return IstStadt(t) ? Spieler[r].Reedezeit[t] : 0; }

bool OperandIst(const char* wort) {
  return std::strcmp(Q.LinkerOperand, wort) == 0 || std::strcmp(Q.RechterOperand, wort) == 0;
}

bool GrossGleich(const char* text, const char* wort) {
  for (; *text != 0 && *wort != 0; ++text, ++wort) {
    if (Gross(*text) != *wort) return false;
  }
  return *text == 0 && *wort == 0;
}

int32_t Reise(int von, int nach, int typ) {
  int32_t tage = 0;
  Reisedauer(von, nach, typ, tage);
  return tage;
}

int32_t LangsamsteReise(int r, int von, int nach) { return Reise(von, nach, LangsamstesSchiff(r)); }

void Seebild() {
  LadeSzene(OrtSchiffAufSee);
  ZeigeDatum();
}

void FuehreSkriptAus() {
  SetzeFont(Hauptschrift);
  if (Q.Fortsetzen == 0) {
    InitLogikVariablen();
  } else {
    HoleLogikVariablen();
  }
  if (Q.Questnummer >= 0 && Q.Questnummer < AnzahlQuests) {
    const QuesttabellenEintrag& e = Questtabelle[Q.Questnummer];
    StarteLogik(e.Logikdatei, e.Textdatei);
  }
  SetzeFont(Grundschrift);
  SchreibeLogikVariablen();
}

void Ladefehler(const Ladeergebnis& e) {
  if (!e.geladen && !e.meldung.empty()) ZeigeMeldung(e.meldung.c_str());
}

// The world now as the last save point, when the load takes it; a world
// looked at before is not checked again.
void NimmSpeicherpunkt() {
  if (SpielstandWieImSpeicher(Angesehen)) return;
  SpielstandImSpeicher(Angesehen);
  if (PruefeSpielstandfelder(false).empty()) Speicherstand = Angesehen;
}

void Autosave() {
  NimmSpeicherpunkt();
  const std::string fehler = SpeichereAutosave();
  Autosavestand = fehler.empty() ? Angesehen : std::vector<uint8_t>();
  if (!fehler.empty()) ZeigeMeldung(fehler.c_str());
}

void LadeStadtbild(int t, int scroll) {
  if (t < Piratennest) {
    LadeSzeneBreit(t, scroll);
  } else {
    LadeSzeneMittel(Piratennest, scroll);
  }
}

bool StadtbildGezeigt(int t) {
  const char* bild = Ortsbild(t);
  if (bild == nullptr) return false;
  for (size_t i = 0;; ++i) {
    if (Gross(bild[i]) != Gross(AktuellerBildschirm.Bildname[i])) {
      return false;
    }
    if (bild[i] == 0) return true;
  }
}

void Liegeorte(int r, int8_t ort) {
  for (SchiffsDaten& s : Spieler[r].Schiffe) {
    if (s.Typ != KeinSchiff && s.Verw != 3) s.Liegeort = ort;
  }
}

void RebasiereZieltage(int32_t reisetage) {
  if (OperandIst("OFFENESEE")) Q.ZielTage = NeueZieltage(Q.ZielTage, reisetage);
}

// Turn-loop steps 2 and 3: a standing below -100 sends the player to prison.
void PruefeGefaengnis(int p, int t) {
  if (Tribunal(p)) return;
  // Departs: the prison's land is the town's ruler, not the land it counts for in the standings, a choice the rules leave open.
  const int land = Stadt[t].Land;
  if (land >= 0 && land < AnzahlLaender && Spieler[p].Landespunkte[land] < -100) {
    Spieler[p].Kerker[t] = Kerkerstrafe(Spieler[p].Landespunkte[land]);
    Spieler[p].Landespunkte[land] = -99;
    if (Spieler[p].LandErholung[land] <= 0) Spieler[p].LandErholung[land] = 1;
  }
  if (Stadt[t].AnsehenStadt[p] < -100) {
    Spieler[p].Kerker[t] = Kerkerstrafe(Stadt[t].AnsehenStadt[p]);
    Stadt[t].AnsehenStadt[p] = -99;
    if (Spieler[p].StadtErholung[t] <= 0) Spieler[p].StadtErholung[t] = 1;
  }
}

// Turn-loop step 6: the pending script runs.
void SkriptImZug(int p, int t) {
  ZUNFTPRODUKTIVITAET = -1;
  FuehreSkriptAus();
  SetzeSpielerMauszeiger(p);
  if (Q.SPIELENDE == 1) Ansichtsergebnis = Spielende;
  SetzeFont(Grundschrift);
  Q.Status = 0;
  if (ZUNFTPRODUKTIVITAET != -1) UebernehmeManufaktur(p, t, FreieManufaktur);
  ZeigeBild(0);
  Q.Ortswechsel = 0;
  Q.Ortscode = OrtStadtansicht;
  BeendeSonderzustand(p);
  if (Q.PIRATENHUETTE_OK == 1 && Spieler[p].Zustand == 2) VergibFreiesLagerhaus(p);
  Q.PIRATENHUETTE_OK = 0;
  if (Q.Queststatus == 2) {
    Q.Queststatus = 0;
    Ladefehler(LiesQuestzwischenstand("quest"));
  }
  BerechneLadung(p);
  SetzeOrtscodeAusBild();
  Q.Ortswechsel = Q.Ortscode != OrtStadtansicht ? 1 : 0;
  if (TribunalGestartet == 1) {
    Q.Status = 0;
    Q.Fortsetzen = 0;
    TribunalGestartet = 0;
  }
  if (WARENKREDIT_OK == 1) {
    Stadt[t].Warenkredit[p].Aktiv = 1;
    Q.Ortswechsel = 1;
    Q.Ortscode = OrtHandelsbuch;
  }
  if (WARENTERMIN_OK == 1) {
    // Departs: the contract taken is marked here, as the trader's screen marks it only after this turn's new offer has replaced the terms the merchant agreed to.
    Stadt[t].Lieferauftrag[p].Aktiv = 1;
    Q.Ortswechsel = 1;
    Q.Ortscode = OrtHaendler;
  }
}

// Turn-loop step 14.2: the player is led to prison.
void InsGefaengnis(int p, int t) {
  const int ort = Spieler[p].Ort;
  LadeStadtbild(t, Kajuetenscroll(t));
  WarteBild(140);
  LadeSzene(OrtKerkergang);
  SetzeFont(Hauptschrift);
  SetzeFarbe(1);
  char zeile[300];
  std::snprintf(zeile, sizeof zeile, "- %s %s -", WG(238), IstStadt(ort) ? Stadt[ort].Name : "");
  SchreibeZeile(2 * FontHoehe(), 10, 620, zeile, 1, 0);
  WarteBild(210);
  Stadt[t].AnsehenStadt[p] = 0;
  Stadt[t].Bekanntheit[p] = 0;
  ZeigeKerkerTage(p, t);
  SetzeFont(Grundschrift);
}

// Turn-loop step 14: departure from the town.
void Abreise(int p, int t) {
  MausAus();
  if (Kerker(p, Spieler[p].Ort) > 0 && Tribunal(p)) InsGefaengnis(p, t);
  MausAus();
  Seebild();
  if (Q.Sofort == 1 && Spieler[p].Ziel != t) {
    t = Spieler[p].Ziel;
    FuelleMannschaftAuf(p);
  }
  Spieler[p].Reisetage = LangsamsteReise(p, Abfahrtsstadt, t);
  Ankunft = 0;
  Spieler[p].Ort = Abfahrtsstadt;
  Spieler[p].Ziel = static_cast<int8_t>(t);
  if (Q.Sofort == 1 && OperandIst("OFFENESEE")) Spieler[p].Ort = static_cast<int8_t>(t);
  RebasiereZieltage(Spieler[p].Reisetage);
}

bool MenschImSpiel() {
  for (int r = 0; r < AnzahlMenschensitze; ++r) {
    if (Spieler[r].Spielerart == 0) return true;
  }
  return false;
}

// Turn-loop step 16: the next human player in port takes over.
bool NaechsterImHafen(int p, int& ausgang) {
  const int n = NaechsterSpieler();
  if (n == -1 || Q.Queststatus == 2 || Q.Status != 0 || ausgang == Spielende || !MenschImSpiel()) return false;
  ausgang = Offen;
  Ansichtsergebnis = 0;
  if (p == Q.Questspieler && Q.Sofort == 1) Q.Sofort = 0;
  SpielerSatz& s = Spieler[n];
  Gerettet[n] = 0;
  BEIM_HAENDLER_TAG = 0;
  Liegeorte(n, s.Ziel);
  s.Fahrtzaehler = -1;
  if (SucheFreieManufaktur(s.Ziel, n) == 0) FreieManufaktur = -1;
  SetzeSpielerMauszeiger(n);
  s.Ort = s.Ziel;
  AktuellerSpieler = static_cast<int8_t>(n);
  AktuelleStadt = s.Ziel;
  return true;
}

// One pass of the turn loop; the outcome, and whether the day loop follows.
int Zug(bool& tage) {
  const int p = AktuellerSpieler;
  int t = AktuelleStadt;
  BerechneLadung(p);
  HoleLogikVariablen();
  PruefeWartendeDockschiffe(p, t);
  PruefeGefaengnis(p, t);
  if (Q.Status == 0) PruefeOrtsereignisse(t, p);
  SetzeFont(Hauptschrift);
  ZeigeNachrichten(p, t);
  if (Q.Status == 1 && Einstellungen.SpielVerlassen != 1) SkriptImZug(p, t);
  MausAbfrage();
  PruefeFeindschaft(p, t);
  MausAus();
  Einstellungen.ScrollX = HoleScrollX();
  const bool frei = Spieler[p].Reedezeit[t] <= 0 && Spieler[p].Kerker[t] <= 0;
  if (Q.Status == 0 && Q.Sofort == 0 && Q.Ortswechsel == 0 && frei && !StadtbildGezeigt(t)) {
    Einstellungen.ScrollX = Kajuetenscroll(t);
    LadeStadtbild(t, Einstellungen.ScrollX);
    ScrollAn(Einstellungen.ScrollX, 4);
  }
  MausAn();
  SetzeMaus(Einstellungen.ScrollX + 320, 240);
  Abfahrtsstadt = static_cast<int8_t>(t);
  if (Q.Sofort == 0 && Ansichtsergebnis != Spielende && frei && Spieler[p].Reisetage <= 0) {
    // Departs: no autosave while a goods credit's book is still to open, as the save holds the credit taken but not the visit that lends and settles it, and the game continued owed the whole credit unspent.
    if (WARENKREDIT_OK != 1) Autosave();
    MausAn();
    BerechneLadung(p);
    if (Stadt[t].Warenkredit[p].Aktiv == 0) ErzeugeKreditangebot(p, t);
    if (Stadt[t].Lieferauftrag[p].Aktiv == 0) ErzeugeLieferauftrag(p, t);
    Phase = Spielphase::Hafenzug;
    Ansichtsergebnis = static_cast<int8_t>(Stadtansicht(t));
    Phase = Spielphase::Schleife;
    // Departs: a game loaded in the options menu begins its player's turn anew in its town, as the view carried on in the old town's world.
    if (Ansichtsergebnis == AnsichtGeladen) {
      Ansichtsergebnis = 0;
      return Offen;
    }
    // The chart chose the destination.
    t = AktuelleStadt;
  }
  int ausgang = Ansichtsergebnis == 2 ? Spielende : Ansichtsergebnis == 1 ? Abfahrt : Offen;
  if (Kerker(p, Spieler[p].Ort) > 0 && Tribunal(p) && Q.Status == 0) ausgang = Abfahrt;
  if (t != Spieler[p].Ziel && Q.Fortsetzen == 1 && p == Q.Questspieler && t != Q.NaechstesZiel &&
      Q.NaechstesZiel != Piratennest) {
    Q.Status = 0;
  }
  if (ausgang == Abfahrt && Q.Status == 0) Abreise(p, t);
  for (int r = 0; r < AnzahlMenschensitze; ++r) {
    if (Spieler[r].Spielerart == 2) Spieler[r].Spielerart = 0;
  }
  NeuerSpielerWartet = 0;
  tage = false;
  if (NaechsterImHafen(p, ausgang)) return ausgang;
  if (ausgang == Offen && Ansichtsergebnis == 0) ausgang = Abfahrt;
  tage = ausgang == Abfahrt && Q.Status == 0;
  return ausgang;
}

// Day-loop step 5.1: a stopped script resumes at sea.
void SkriptAufSee(int r) {
  SpielerSatz& s = Spieler[r];
  MausAn();
  AktuellerSpieler = static_cast<int8_t>(r);
  const int8_t alt = s.Ziel;
  AktuelleStadt = s.Reisetage > 0 ? s.Ort : s.Ziel;
  Q.Status = 1;
  FuehreSkriptAus();
  if (s.Ziel == OffeneSee && Q.Fortsetzen == 0) {
    s.Ziel = London;
    s.Reisetage = LangsamsteReise(r, s.Ort, London);
  }
  if (s.Ziel != alt) {
    s.Reisetage = LangsamsteReise(r, alt, s.Ziel);
    Ankunft = 0;
    s.Ort = alt;
  }
  RebasiereZieltage(s.Reisetage);
  Q.Status = 0;
  MausAus();
  Seebild();
}

// Day-loop step 5.2: a stopped script resumes in prison.
void SkriptImKerker(int r) {
  const bool links = GrossGleich(Q.LinkerOperand, "KERKER");
  const char* operand = links ? Q.RechterOperand : Q.LinkerOperand;
  const int32_t n = OperandZahl(operand, sizeof Q.RechterOperand);
  if (n <= Kerker(r, Spieler[r].Ziel)) return;
  MausAn();
  Q.Status = 1;
  FuehreSkriptAus();
  Q.Status = 0;
  MausAus();
  if (Kerker(r, Spieler[r].Ziel) > 0) Seebild();
}

void Zeiger(int r) { SetzeSpielerMauszeiger(r); }

// Day-loop steps 5.10 and 5.11: the last day at sea under the flag, bound
// for a town other than the two named.
bool LetzterSeetag(int r, int flagge, int ausser1, int ausser2) {
  const SpielerSatz& s = Spieler[r];
  return !WartenderQuestspieler(r) && MitSchiffen(r) && s.Reisetage == 1 && s.Ziel != ausser1 &&
         s.Ziel != ausser2 && s.Zustand == flagge && Aktiv(r);
}

void Landung(int r) {
  Zeiger(r);
  Seereise(Spieler[r].Ziel, r);
  Seebild();
  WarteBild(70);
}

// Day-loop step 5.14: a fleet without ships is wrecked or rescued.
void Schiffbruch(int r) {
  SpielerSatz& s = Spieler[r];
  if (Zufall(100) < 30 && Gerettet[r] == 0) {
    Zeiger(r);
    ZeigeMeldung(WG(123));
    s.Spielerart = 1;
    s.Zustand = 0;
    SetzeSpielerZurueck(r);
    if (ZaehleAktiveSpieler() == 0) {
      Herunterfahren();
      host::exit(1);
    }
    if (Q.Fortsetzen == 1 && r == Q.Questspieler) {
      Q.Fortsetzen = 0;
      Q.Status = 0;
    }
    return;
  }
  s.Mannschaftsfrist = 0;
  s.Zustand = 0;
  s.Ziel = London;
  Zeiger(r);
  ZeigeMeldung(WG(122));
  MausAus();
  s.Reisetage = std::max(s.Reisetage + Reise(London, s.Ort, 0), 6);
  Gerettet[r] = 1;
  s.Geld = 0;
}

bool Ankommen(int r) {
  SpielerSatz& s = Spieler[r];
  const int32_t kerker = Kerker(r, s.Ort);
  if (s.Reisetage > 0 || Reede(r, s.Ort) > 0 || !Aktiv(r)) return false;
  if (!(kerker <= 0 || Begnadigung[r] == 1 || s.Verurteilt == 0)) return false;
  Liegeorte(r, s.Ziel);
  WarteBild(1);
  Gerettet[r] = 0;
  AktuellerSpieler = static_cast<int8_t>(r);
  AktuelleStadt = s.Ziel;
  s.Ort = s.Ziel;
  s.Fahrtzaehler = -1;
  Ankunft = 1;
  BEIM_HAENDLER_TAG = 0;
  if (SucheFreieManufaktur(s.Ziel, r) == 0) FreieManufaktur = -1;
  WarteBild(1);
  Q.Sofort = 0;
  return true;
}

// Steps 5.1 to 5.18 for one record; true when it arrived.
bool Tagesschritte(int r) {
  SpielerSatz& s = Spieler[r];
  if (OperandIst("OFFENESEE") && r == Q.Questspieler && s.Reisetage >= 0 && s.Reisetage <= Q.ZielTage &&
      Q.Fortsetzen == 1) {
    SkriptAufSee(r);
  }
  if ((GrossGleich(Q.LinkerOperand, "KERKER") || GrossGleich(Q.RechterOperand, "KERKER")) &&
      r == Q.Questspieler && Q.Fortsetzen == 1) {
    SkriptImKerker(r);
  }
  if (s.Fahrtzaehler == 15 && s.Zustand == 2 && PruefeOrtsereignisse(OffeneSee, r) == 1) {
    Zeiger(r);
    MausAn();
    FuehreSkriptAus();
    Q.Status = 0;
    MausAus();
    ZeigeBild(0);
    if (AufSee(r)) {
      Seebild();
      WarteBild(70);
    }
  }
  const bool segelnd = AufSee(r) && MitSchiffen(r) && UnterFlagge(r) && Aktiv(r);
  if (!WartenderQuestspieler(r) && segelnd && Zufall(100) < 4) {
    Zeiger(r);
    Fernrohrsicht(r);
    Seebild();
    WarteBild(70);
  }
  if (!WartenderQuestspieler(r) && AufSee(r) && MitSchiffen(r) && UnterFlagge(r) && Aktiv(r)) {
    Zeiger(r);
    AngriffAufSee(r);
  }
  if (MitSchiffen(r)) PruefeSpielertaste();
  if (VerfolgungAlsPirat(r)) {
    s.Fahrtzaehler = 31;
    Zeiger(r);
    AngriffAufSee(r);
    s.Ort = s.Ziel;
  }
  if (AufSee(r) && s.Spielerart == 0 && Q.Fortsetzen == 0 && Q.Status == 0 && MitSchiffen(r)) {
    Zeiger(r);
    SinkeMaroedeSchiffe(r);
    BerechneLadung(r);
    if (!MitSchiffen(r)) s.Reisetage += 5;
  }
  if (s.Reisetage <= 0 && s.Spielerart == 0 && Kerker(r, s.Ort) == 1) {
    SetzeFont(Hauptschrift);
    Zeiger(r);
    ZeigeKerkerFrei(r, s.Ort);
    SetzeFont(Grundschrift);
    SetzeFarbe(2);
    Seebild();
  }
  if (LetzterSeetag(r, 2, Algier, Piratennest)) Landung(r);
  if (LetzterSeetag(r, 1, London, Algier)) Landung(r);
  if (IstMensch(r) && AufSee(r) && Aktiv(r)) PiratenAngriff(r);
  if (!WartenderQuestspieler(r) && MitSchiffen(r) && s.Mannschaftsfrist < 20 && AufSee(r) && s.Zustand == 2 &&
      Aktiv(r)) {
    Zeiger(r);
    MatrosenEreignis(r);
    ZeigeDatum();
    WarteBild(70);
  }
  if (IstMensch(r) && Reede(r, s.Ort) <= 0 && s.Ziel != s.Ort && !MitSchiffen(r) && Gerettet[r] == 0 &&
      s.Reisetage <= 1 && s.Spielerart == 0) {
    Schiffbruch(r);
  }
  if (SpielDatum.Tag == 15 && SpielDatum.Monat == 10 && r == 0) {
    SetzeSpielerMauszeiger(Niemand);
    ZeigeKoeniginEreignis();
  }
  if (Q.Status == 0 && s.Verurteilt == 1 && s.Reisetage <= 0 && Kerker(r, s.Ort) > 0 && s.Ort == s.Ziel &&
      s.Zustand == 1 && s.Landespunkte[England] > 100 && Zufall(100) < 3) {
    Begnadigung[r] = 1;
  }
  if (Kerker(r, s.Ort) <= 0) s.Verurteilt = 0;
  return Ankommen(r);
}

void Tagesschleife() {
  for (;;) {
    if (Spieler[AktuellerSpieler].Spielerart == 2) Spieler[AktuellerSpieler].Spielerart = 0;
    if (PruefeSpielerZustand() == 0) {
      NeuerSpielerWartet = 0;
      SetzeSpielerMauszeiger(Niemand);
      Lagerversteigerung();
      NaechsterTag();
    }
    ZeigeDatum();
    WarteBild(AnzahlMenschen > 1 || Spieler[0].AktiveSchiffe > 0 ? 8 : 3);
    for (int r = 0; r < AnzahlSpieler; ++r) {
      SpielerSatz& s = Spieler[r];
      if (s.Reisetage > 0) --s.Reisetage;
      if (Reede(r, s.Ort) > 0) --s.Reedezeit[s.Ort];
      if (IstMensch(r) && Kerker(r, s.Ort) > 0) --s.Kerker[s.Ort];
    }
    for (Tagesdatensatz = 0; Tagesdatensatz < AnzahlSpieler; ++Tagesdatensatz) {
      if (Tagesschritte(Tagesdatensatz)) {
        SetzeSpielerMauszeiger(Tagesdatensatz);
        MausAn();
        return;
      }
    }
  }
}

}  // namespace

// Departs: only a human seat is chased, tested before the notoriety is read, as a trader's record would index past the humans' table.
bool VerfolgungAlsPirat(int r) {
  const SpielerSatz& s = Spieler[r];
  return !WartenderQuestspieler(r) && MitSchiffen(r) && AufSee(r) && s.Ziel != s.Ort && IstMensch(r) &&
         (s.Ort <= 3 || s.Ort == 8) && s.Ort >= 0 && Stadt[s.Ort].Bekanntheit[r] > 100 && s.Zustand == 2 && Aktiv(r);
}

void Spielschleife() {
  Ansichtsergebnis = 0;
  Phase = Spielphase::Schleife;
  for (;;) {
    bool tage = false;
    int ausgang = Zug(tage);
    if (tage) Tagesschleife();
    if (Enddatum()) ausgang = Spielende;
    if (PruefeSpielziel() == 2) ausgang = Spielende;
    if (ausgang == Spielende) break;
  }
  Phase = Spielphase::Ausserhalb;
}

Spielphase AktuellePhase() { return Phase; }

namespace {

// The turn in port with the player free in the town: no days to wait, not
// in its prison.
bool FreiImHafen() {
  const int p = AktuellerSpieler, t = AktuelleStadt;
  return Phase == Spielphase::Hafenzug && Reede(p, t) <= 0 && Kerker(p, t) <= 0;
}

// Such a turn with no script running and no place change pending but, where
// `tastenwechsel` allows it, one the player's hot key forced.
bool FreierHafenzug(bool tastenwechsel = false) {
  const bool ohneWechsel = Q.Ortswechsel == 0 || (tastenwechsel && OrtswechselPerTaste());
  return FreiImHafen() && Q.Status != 1 && ohneWechsel;
}

}  // namespace

bool OhneAusloeser(const std::vector<uint8_t>& vor, const std::vector<uint8_t>& nach, std::vector<uint8_t>& welt) {
  if (vor.size() != welt.size() || nach.size() != welt.size()) return false;
  for (size_t i = 0; i < welt.size(); ++i) {
    if (nach[i] == vor[i]) continue;
    if (welt[i] != nach[i]) {
      DebugAus(nullptr, "Speicherpunkt: Byte %zu der Ausloeserpruefung vom Geschaeft geaendert, kein Speicherpunkt", i);
      return false;
    }
    welt[i] = vor[i];
  }
  return true;
}

bool MitGeschaeftVorDerQuest(void (*nimm)()) {
  if (NachDemAusloeser.empty()) return false;
  static std::vector<uint8_t> jetzt, welt;
  SpielstandImSpeicher(jetzt);
  welt = jetzt;
  if (!OhneAusloeser(VorDemAusloeser, NachDemAusloeser, welt)) return false;
  SpielstandInSpeicher(welt);
  Q.Ortscode = OrtStadtansicht;
  nimm();
  SpielstandInSpeicher(jetzt);
  return true;
}

void MerkeSpeicherpunkt() {
  const int32_t ort = Q.Ortscode;
  if (!FreierHafenzug()) return;
  if (ort == OrtStadtansicht || ort == OrtKajuete || ort == OrtOptionen) NimmSpeicherpunkt();
}

// Departs: a transaction finished in a place is a save point for a close, taken with the town view's place code, as a close there lost the trades, hires and repairs already done, and a place's code would start that place's quests at the loaded turn's start.
// Departs: a book or place the player left by a hot key (F1-F5) has finished its transactions too; they are taken without the place change the key forced, as a close at the place it opened lost them.
void MerkeGeschaeftsende() {
  const bool vorDerQuest = MitGeschaeftVorDerQuest(NimmSpeicherpunkt);
  VorDemAusloeser.clear();
  NachDemAusloeser.clear();
  if (vorDerQuest || !FreierHafenzug(true)) return;
  const int32_t ort = Q.Ortscode, wechsel = Q.Ortswechsel;
  Q.Ortscode = OrtStadtansicht;
  Q.Ortswechsel = 0;
  NimmSpeicherpunkt();
  Q.Ortscode = ort;
  Q.Ortswechsel = wechsel;
}

void MerkeGeschaeftsbeginn() {
  VorDemAusloeser.clear();
  NachDemAusloeser.clear();
  if (FreierHafenzug()) SpielstandImSpeicher(VorDemAusloeser);
}

// Departs: a transaction whose click began a quest before it (the tavern's hire) is kept by a close in that quest: the world at its end without what the click's trigger check changed, taken as the other transactions are, as the hire was lost and a world with the quest begun is none the load can continue.
void MerkeAusloeserGeprueft() {
  if (VorDemAusloeser.empty() || Q.Status != 1) {
    VorDemAusloeser.clear();
    return;
  }
  SpielstandImSpeicher(NachDemAusloeser);
}

// Departs: a game loaded in the start menu is the player's game from the load on, before its loop begins (the title picture and its music), so that a close there asks and keeps it as a close in the game does, where it ended the program at once and kept the game before the load.
void MerkeGeladenesSpiel() {
  if (Phase == Spielphase::Ausserhalb) Phase = Spielphase::Schleife;
  NimmSpeicherpunkt();
}

std::string SpeichereSpeicherpunkt() {
  if (Speicherstand.empty() || Speicherstand == Autosavestand) return "";
  const std::vector<uint8_t> welt = SpielstandAusSpeicher(Speicherstand);
  if (!SpielstandAnwenden(welt.data(), welt.size()).empty()) return "";
  return SpeichereAutosave();
}
