/*
 * Checks at compile time that the packed world records keep the byte layout of the save format,
 * then implements the small operations of the world tables. `Zufall` scales one draw of the host
 * generator to a range. The other functions work on fixed tables or on a ship slot the caller
 * passes in: they locate a town's first warehouse, empty the slot, read or write a manufactory's
 * cash box and load the goods' base values. They keep no state of their own, so changes land
 * directly in the global records that save games store.
 */
#include "welt/welt.h"

#include <algorithm>
#include <iterator>

#include "host/host.h"

// The save file is the memory image of these records.
static_assert(sizeof(SchiffsDaten) == 76);
static_assert(offsetof(SchiffsDaten, Name) == 21 && offsetof(SchiffsDaten, Liegeort) == 42);
static_assert(offsetof(SchiffsDaten, Ausruestung) == 50 && offsetof(SchiffsDaten, Kampfmarke) == 75);
// The player table is 12 x 8204 = 98448 bytes. Widening any field shifts all that follow it, so
// old saves would be read at the wrong offsets; the build stops here instead.
static_assert(sizeof(SpielerSatz) == 8204 && sizeof(Spieler) == 98448);
static_assert(offsetof(SpielerSatz, AktiveSchiffe) == 44 && offsetof(SpielerSatz, Schiffe) == 45);
// Five ship slots of 76 bytes from offset 45 end at 425, where `Kapitaene` begins.
static_assert(offsetof(SpielerSatz, Kapitaene) == 425 && offsetof(SpielerSatz, Wappen) == 429);
static_assert(offsetof(SpielerSatz, Geld) == 430 && offsetof(SpielerSatz, Ladung) == 434);
static_assert(offsetof(SpielerSatz, MaMitglied) == 559 && offsetof(SpielerSatz, FKap) == 560);
static_assert(offsetof(SpielerSatz, Zustand) == 584 && offsetof(SpielerSatz, Ort) == 596);
static_assert(offsetof(SpielerSatz, GesLagerkapazitaet) == 598);
static_assert(offsetof(SpielerSatz, FreieGesLagerkapazitaet) == 650);
static_assert(offsetof(SpielerSatz, Lagerbestand) == 702 && offsetof(SpielerSatz, Name) == 2262);
static_assert(offsetof(SpielerSatz, Spielerart) == 2284 && offsetof(SpielerSatz, Reserve2545) == 2545);
static_assert(offsetof(SpielerSatz, Reserve2805) == 2805 && offsetof(SpielerSatz, Kerker) == 2853);
static_assert(offsetof(SpielerSatz, Verurteilt) == 2905 && offsetof(SpielerSatz, Reedezeit) == 2909);
static_assert(offsetof(SpielerSatz, Titel) == 2961 && offsetof(SpielerSatz, Nachrichten) == 2963);
static_assert(offsetof(SpielerSatz, StadtErholung) == 8163 && offsetof(SpielerSatz, LandErholung) == 8176);
static_assert(offsetof(SpielerSatz, Beutewert) == 8184 && offsetof(SpielerSatz, Fahrtzaehler) == 8200);
static_assert(sizeof(WarenkreditSatz) == 13 && sizeof(LieferauftragSatz) == 26);
static_assert(offsetof(LieferauftragSatz, Preis) == 20 && offsetof(LieferauftragSatz, LieferungAktiv) == 25);
static_assert(sizeof(Chronikeintrag) == 220 && offsetof(Chronikeintrag, Monat) == 216);
static_assert(sizeof(SchiffsverkaufSatz) == 29 && offsetof(SchiffsverkaufSatz, Verw) == 28);
static_assert(sizeof(StadtSatz) == 2559 && sizeof(Stadt) == 33267);
static_assert(offsetof(StadtSatz, Einwohner) == 1 && offsetof(StadtSatz, Bestand) == 5);
static_assert(offsetof(StadtSatz, Kaufpreis) == 365 && offsetof(StadtSatz, Verkaufspreis) == 485);
static_assert(offsetof(StadtSatz, Land) == 605 && offsetof(StadtSatz, Name) == 612);
static_assert(offsetof(StadtSatz, AnsehenStadt) == 633 && offsetof(StadtSatz, Restmonate) == 682);
static_assert(offsetof(StadtSatz, Wohlstand) == 684 && offsetof(StadtSatz, Titelmarke) == 704);
static_assert(offsetof(StadtSatz, Ereignisdauer) == 707 && offsetof(StadtSatz, Werftpause) == 751);
static_assert(offsetof(StadtSatz, BeimHaendlerGen) == 759 && offsetof(StadtSatz, AnleiheBedarf) == 791);
static_assert(offsetof(StadtSatz, AnleiheRueckzahlung) == 823 && offsetof(StadtSatz, AnleiheEinlage) == 887);
static_assert(offsetof(StadtSatz, AnleiheGuthaben) == 951 && offsetof(StadtSatz, Warenkredit) == 967);
// Six chronicle entries of 220 bytes lead from 1123 to 2443, and four sale records of 29 bytes
// then end the town at 2559.
static_assert(offsetof(StadtSatz, Lieferauftrag) == 1019 && offsetof(StadtSatz, Chronik) == 1123);
static_assert(offsetof(StadtSatz, Schiffsverkauf) == 2443);
static_assert(sizeof(WareSatz) == 52 && offsetof(WareSatz, Bild) == 48);
static_assert(sizeof(LagerhausSatz) == 24 && offsetof(LagerhausSatz, Sperre) == 14);
static_assert(offsetof(LagerhausSatz, Reparaturtage) == 19 && offsetof(LagerhausSatz, Stadt) == 23);
static_assert(sizeof(Lagerhaus) == 2976);
static_assert(sizeof(ManufakturSatz) == 86 && offsetof(ManufakturSatz, NameMfm) == 23);
static_assert(offsetof(ManufakturSatz, KonfessionMfm) == 63 && offsetof(ManufakturSatz, Zunftart) == 72);
static_assert(offsetof(ManufakturSatz, Geschlossen) == 77 && offsetof(ManufakturSatz, LohnMfm) == 82);
static_assert(sizeof(Manufaktur) == 2064);
static_assert(sizeof(SchiffsbauplatzSatz) == 39 && offsetof(SchiffsbauplatzSatz, Restschuld) == 10 &&
              offsetof(SchiffsbauplatzSatz, Name) == 18);
static_assert(sizeof(Schiffsbauplatz) == 2535);
static_assert(sizeof(WerftdockSatz) == 59 && offsetof(WerftdockSatz, Schiff) == 13);
static_assert(offsetof(WerftdockSatz, Belegung) == 17 && offsetof(WerftdockSatz, Schiffsname) == 30);
static_assert(sizeof(Werftdock) == 2301);
static_assert(sizeof(BeteiligungSatz) == 89 && offsetof(BeteiligungSatz, Beginn) == 41);
static_assert(offsetof(BeteiligungSatz, Einlage) == 65 && offsetof(BeteiligungSatz, Zustand) == 85);
// 6 x 89 + 2 + 4 x 4 = 552. Only the sum of the three separate tables is checked, not that they
// lie next to each other in memory.
static_assert(sizeof(Beteiligung) + sizeof(BeteiligungReserve) + sizeof(Beteiligungsguthaben) == 552);
static_assert(sizeof(DatumslisteEintrag) == 6 && sizeof(Datumsliste) == 72);
static_assert(sizeof(Aufgabe) == 18 && offsetof(Aufgabe, Ankuendigungsraum) == 13);
static_assert(sizeof(AufgabenplanSatz) == 901 && sizeof(Aufgabenplan) == 3604);
static_assert(sizeof(AufgabenartSatz) == 78 && sizeof(Aufgabenart) == 3900);
static_assert(sizeof(TitelstandSatz) == 9 && sizeof(Titelstand) == 36);
static_assert(sizeof(FlaschenpostSatz) == 12 && offsetof(FlaschenpostSatz, Stelle) == 8);
static_assert(sizeof(Handelsstatistik) == 416 && sizeof(Einkaufspreise) == 480);
// The average prices are floats stored as raw memory, so a float has to be four bytes wide.
static_assert(sizeof(Rangnamen) == 600 && sizeof(Einkaufspreise[0][0]) == 4);

int32_t Zufall(int32_t n) {
  // The draw happens for every call, so the sequence stays the same.
  const uint32_t r = static_cast<uint32_t>(host::rand());
  // Departs: a negative n gives 0 as n = 0 does, as the unsigned product would give any number of the whole range.
  if (n <= 0) {
    return 0;
  }
  // The product needs 64 bits, as a large n would overflow 32. The division cuts off: with n = 5,
  // r = 20000 gives 3, r = 32766 gives 4 and r = 32767 gives 5. Because n itself can come out, an
  // index into a table of k entries needs n = k - 1.
  return static_cast<int32_t>(static_cast<uint64_t>(r) * static_cast<uint32_t>(n) / 32767u);
}

// Adds up the warehouse counts of the towns before this one: town 2 gives 11 + 6 = 17. A negative
// number gives 0, and 13 or more gives 124, one past the last warehouse.
int ErstesLagerhaus(int stadt) {
  int index = 0;
  for (int t = 0; t < stadt && t < AnzahlStaedte; ++t) {
    index += LagerhaeuserJeStadt[t];
  }
  return index;
}

void LeereSchiffsplatz(SchiffsDaten& schiff) {
  // 0 is a real ship type, so the empty mark has to be 8; zeroing the whole record would leave a
  // ship of type 0.
  schiff.Typ = KeinSchiff;
  schiff.Tonnage = 0;
  schiff.Seemeilen = 0;
  schiff.SZ = 0;
  schiff.RZ = 0;
  schiff.Matrosen = 0;
  schiff.Flo = 0;
  schiff.Fla = 0;
  schiff.Verw = 0;
  // By index: the packed record gives its counts no alignment to bind to.
  for (int i = 0; i < 6; ++i) {
    schiff.Ausruestung[i] = 0;
  }
  // Clears all 21 bytes, not just the first, so no rest of the old name stays in the saved image.
  std::fill(std::begin(schiff.Name), std::end(schiff.Name), '\0');
}

void LeereSchiffsplatzGanz(SchiffsDaten& schiff) {
  LeereSchiffsplatz(schiff);
  // These four and the fields cleared by the call cover the whole record; a field added to the
  // record has to be cleared in one of the two functions. A berth of 0 is also a town number, so
  // only `Typ` tells that a slot is empty.
  schiff.Gefechtswert = 0;
  schiff.Liegeort = 0;
  schiff.Heimatland = 0;
  schiff.Kampfmarke = 0;
}

// A result of 0 can mean an empty cash box or no manufactory at all, so it can't serve as a test
// for ownership.
int32_t HoleManufakturkasse(int stadt, int besitzer) {
  int32_t kasse = 0;
  for (const ManufakturSatz& m : Manufaktur) {
    if (m.Stadt == stadt && m.Besitzer == besitzer) {
      kasse = m.Kasse;
    }
  }
  return kasse;
}

// Writing every match keeps the pair consistent: whichever record `HoleManufakturkasse` reads last
// holds the new value. Without a match nothing is stored and the caller isn't told, so the amount
// is lost.
void SetzeManufakturkasse(int stadt, int besitzer, int32_t wert) {
  for (ManufakturSatz& m : Manufaktur) {
    if (m.Stadt == stadt && m.Besitzer == besitzer) {
      m.Kasse = wert;
    }
  }
}

// Copies field by field because the constant rows are unpacked and have no unit name, so their
// layout differs from `WareSatz`. Calling it again just restores the same values.
void FuelleWarentabelle() {
  for (int g = 0; g < AnzahlWaren; ++g) {
    Ware[g].Volumen = Warenstammdaten[g].Volumen;
    Ware[g].Gewicht = Warenstammdaten[g].Gewicht;
    Ware[g].Bild = Warenstammdaten[g].Bild;
  }
}
