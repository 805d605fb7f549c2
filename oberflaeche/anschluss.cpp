/*
 * Plugs this layer's screens and sounds into the callbacks of Anzeige and Klang and into
 * Schiffswahl, so the rules can reach them without including a dialog. Nothing is shown or played
 * here; the assignments do not depend on each other, and a second call stores the same targets
 * again.
 */
#include "oberflaeche/anschluss.h"

#include "oberflaeche/dialog.h"
#include "oberflaeche/klang.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/schiffsuebergabe.h"
#include "oberflaeche/sturmbild.h"
#include "oberflaeche/tastenkuerzel.h"
#include "oberflaeche/werftmeldungen.h"
#include "regeln/anzeige.h"

void VerbindeOberflaeche() {
  Anzeige.ZeigeMeldung = ZeigeMeldung;
  Anzeige.ZeigeMeldungNr = ZeigeMeldungNr;
  Anzeige.FrageJaNeinWert = FrageJaNeinWert;
  Anzeige.ZeigeBaumaterialFehlt = ZeigeBaumaterialFehlt;
  Anzeige.ZeigeWerftMeldungWG0003 = ZeigeWerftMeldungWG0003;
  Anzeige.ZeigeWerftAuftrag = ZeigeWerftAuftrag;
  Anzeige.ZeigeWerftMeldungWG0005 = ZeigeWerftMeldungWG0005;
  Anzeige.ZeigeDockMeldung = ZeigeDockMeldung;
  Anzeige.ZeigeWerftMeldungWG0008 = ZeigeWerftMeldungWG0008;
  Anzeige.ZeigeWerftMeldungWG0009 = ZeigeWerftMeldungWG0009;
  Anzeige.ZeigeWerftMeldungWG0010 = ZeigeWerftMeldungWG0010;
  Anzeige.UebernehmeSchiff = UebernehmeSchiff;
  Anzeige.LadeKajueteSzene = LadeKajueteSzene;
  Anzeige.ZeigeSturm = ZeigeSturm;
  Anzeige.HoleTastenCode = HoleTastenCode;
  Klang.SpieleKlang = SpieleKlang;
  Klang.StoppeKlaenge = StoppeKlaenge;
  Klang.StarteMusik = StarteMusik;
  Klang.StarteStadtmusik = StarteStadtmusik;
  Klang.MusikAus = MusikAus;
  Klang.LadeAncDatei = LadeAncDatei;
  Klang.SpieleAnimationsbefehl = SpieleAnimationsbefehl;
  Klang.LeseAnimKonfig = LeseAnimKonfig;
  // Here the target has another name than the callback, and the callback is no member of Anzeige
  // or Klang.
  Schiffswahl = WaehleSchiff;
}
