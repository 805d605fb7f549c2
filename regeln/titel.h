// Titles and the court: the title records of the four human players, the
// court ranking of the eleven places below the queen's minister, who is at
// court, the grants and losses of the queen's yearly event, and the texts of
// the certificates. The event's screens belong to the game program.
#pragma once

#include <cstdint>
#include <string>

// Empties the title records and builds the court ranking.
void InitTitel();
// One update of the court ranking.
void AktualisiereRangfolge();
// In London's port, bound nowhere else, out of its prison and not at the
// story's end, whatever kind of player.
bool InLondonBeiHof(int spieler);
// A human merchant InLondonBeiHof.
bool AmHof(int spieler);
// The name of the queen's minister (place 0 of the ranking).
const char* Ministername();
// The towns 0..11 by their wealth, the wealthiest first.
void Wohlstandsreihenfolge(int staedte[12]);

// The queen's decision for a player at court, from `PruefeAufstieg`: a town
// whose title he may be granted, or the loss of his title.
bool TitelVergebbar(int spieler, int8_t ziel);
bool TitelEntzogen(int spieler, int8_t ziel);
// The certificate type of a grant of class `klasse` to a holder of grade
// `grad`; a pair without a type keeps the type given before.
int Urkundentyp(int klasse, int grad, int bisher);
// The player accepted the title of the town.
void VerleiheTitel(int spieler, int stadt);
// The player loses his title.
void EntzieheTitel(int spieler);

// The title line and the text of a certificate from its entry text: the
// title runs up to the first '$', the names are put in, and the title is
// taken out of the text. Town -1 (a loss) has no town name.
void BaueUrkunde(const std::string& eintrag, int spieler, int stadt, std::string& titel, std::string& text);
// The same with the entry of the type read from the certificate file; false
// when there is no text for it.
bool ErstelleUrkundentext(const char* datei, int spieler, int stadt, int typ, std::string& titel,
                          std::string& text);
