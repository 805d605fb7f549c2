// Warehouses and manufactories: the price and purchase of a warehouse, the
// players' warehouse capacities kept equal to the warehouses they own and the
// goods they store, the decay and collapse of warehouses, and the
// manufactories' wages, weekly production and giving up.
#pragma once

#include <cstdint>

struct LagerhausSatz;
struct ManufakturSatz;

// Raw-goods units per batch of each kind of manufactory, and product units.
inline constexpr int8_t Zunftrezept[6][3] = {{1, 0, 0}, {1, 1, 1}, {1, 100, 40},
                                             {1, 0, 0}, {3, 0, 0}, {1, 100, 40}};
inline constexpr int8_t Zunftertrag[6][2] = {{1, 0}, {2, 0}, {1, 100}, {1, 0}, {1, 0}, {1, 100}};
// Warehouse capacity a manufactory of each kind takes from its owner.
inline constexpr int32_t Zunftlagerbedarf[6] = {50, 10, 50, 25, 25, 50};
// The price every manufactory is offered at; the wages its page allows are
// its hundredth (the master) and two-hundredth (a worker).
inline constexpr int32_t Manufakturpreis = 15000;
// The workers' motivation in percent: the page's wages move it within this.
inline constexpr int32_t HoechsteProduktivitaet = 200;
// Per kind: productions are skipped until the counter runs out.
inline int32_t Zunftpause[6];
// Sets `Zunftpause` to its start values.
void InitZunftpause();

int32_t Lagerhauspreis(int lagerhaus);
// 1 bought, 0 when the player's cash does not reach the price.
int KaufeLagerhaus(int lagerhaus, int spieler);
void SummeLagerbestand(int spieler, int stadt, int32_t& kg, int32_t& liter);
int32_t SummeLagereinheiten(int spieler, int stadt);
int32_t SummeNutzraum(int spieler, int stadt);
// Daily: stores beyond their capacity lose units; the free capacity follows.
void KuerzeLagerbestaende();
void AktualisiereLagerkapazitaet();
// After a change of a warehouse's condition: its usable room and the
// owner's capacities follow, goods beyond them are lost.
void PasseLagerhausAn(int spieler, int stadt, int lagerhaus);
// Monthly: warehouses age and may collapse.
void AltereLagerhaeuser();
void ZahleManufakturloehne();
// Weekly production of the manufactories from their owners' stores.
void ManufakturProduktion();
int KeinLagerBereit(int spieler, int stadt);
int PruefeRohstoffe(int spieler, int manufaktur);
void Produziere(int spieler, int manufaktur, int bereitschaft);
bool Arbeitswoche(int32_t produktivitaet);
// Asks the player; 1 when he gave the manufactory up.
int GibManufakturAuf(int spieler, int manufaktur);
// The offer of a free manufactory drawn anew: its master's age and guild
// (the draws in this order), and the terms that follow from them and from
// the town: no workers, price, wages, the warehouse room the guild takes,
// the master's confession and the productivity it gives.
void WuerfleManufakturangebot(ManufakturSatz& m);

// A new capacity for a warehouse that comes (back) to the market: 30000 to
// 300000 in steps of 5000.
int32_t NeueLagerkapazitaet();
// The warehouse back on the market without an owner, in the condition
// given, with a new capacity and no repair under way.
void GibLagerhausFrei(LagerhausSatz& lager, int32_t zustand);
// A warehouse drawn anew without owner or previous owner, as the set-up and
// a confiscation leave it: its capacity, whether the town hall sells it or
// the auction, its condition (the draws in this order).
void WuerfleFreiesLagerhaus(LagerhausSatz& lager);
