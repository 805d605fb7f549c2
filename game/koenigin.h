// The queen's yearly court on 15 November: her event, the towns by their
// wealth, the court's order of rank, and for each human player at court in
// London the grant of a town's title or its loss, each shown as a
// certificate.
#pragma once

void ZeigeKoeniginEreignis();
// The two lists of the event; each waits for a click.
void ZeigeWohlstandsliste();
void ZeigeHofrangliste();
// Draws a certificate of the type from the certificate file.
void ErstelleUrkunde(const char* datei, int spieler, int stadt, int typ);

// The colour of a human player's name at court.
int Hoffarbe(int spieler);
