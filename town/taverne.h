// The tavern (place code 6): the player hires and dismisses sailors for his
// fleet and workers for his manufactory in the town; captains for hire
// sometimes sit at a table, and the guests are hot spots of the quest
// scripts. `ZeigeTaverne` (orte.h) runs it.
#pragma once

#include <cstdint>

// Hiring and dismissing sailors, and workers of the manufactory.
void HeuereMatrosen(int stadt, int spieler);
void HeuereKnechte(int stadt, int spieler);
// The count sliders: a window with the text, the count follows the mouse
// from 0 to the maximum; 0 for the right button.
void MatrosenRegler(const char* text, int32_t maximum, int32_t unbenutzt, int32_t* anzahl);
void KnechteRegler(const char* text, int32_t maximum, int32_t unbenutzt, int32_t* anzahl);

// ------------------------------------------------------------ the rules

// The sailors of the fleet that count (ships there and not in a dock).
struct Mannschaftslage {
  int32_t Besatzung = 0;  // K
  int32_t Minimum = 0;    // M
  int32_t Grenze = 0;     // L
};
Mannschaftslage ZaehleMannschaft(int spieler);
// Berths the fleet can still fill: the limit less the crew, as far as the
// free weight (200 kg) and volume (500 l) of each sailor allow.
int32_t FreieKojen(int spieler);
// Sailors beyond the minimum crews that may be dismissed.
int32_t Ueberzaehlige(int spieler);
// Places or takes away sailors one a ship per pass; the free weight and
// volume follow. Returns how many it moved.
int32_t HeuereAn(int spieler, int32_t anzahl);
int32_t Entlasse(int spieler, int32_t anzahl);
// The crew's motivation after hiring so many.
int32_t MotivationNachHeuer(int32_t motivation, int32_t anzahl, int32_t zufall4);
// The random number (0-4, 4 only rarely) the motivation grows by a sailor
// hired; 50 hires or more set it to 100 and take none.
int32_t HeuerZufall(int32_t anzahl);
// The workers the tavern can hire: one a thousand of warehouse room, as far
// as the free room holds 500 a worker; never below 0.
int32_t FreieKnechtsstellen(int spieler, int stadt, int manufaktur);
// The count a slider gives with the mouse at x (relative to the screen).
int32_t ReglerAnzahl(int32_t maximum, int x);
