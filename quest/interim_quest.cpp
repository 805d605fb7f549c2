// Interim quest scripts until they are built: no script ever asks to run,
// none runs and no presentation plays; the quest table holds the quest
// numbers without files, the animation player is never aborted, a quest
// item has no letter text, and the placeholders of a text stay as they are.
#include "quest/quest.h"
#include "quest/platzhalter.h"
#include "quest/questtabelle.h"

int PruefeOrtsereignisse(int /*stadt*/, int /*spieler*/) { return 0; }
void InitLogikVariablen() {}
void HoleLogikVariablen() {}
void SchreibeLogikVariablen() {}
void StarteLogik(const char* /*logikdatei*/, const char* /*textdatei*/) {}
void SpieleSzenenSkript(const char* /*datei*/) {}

void InitQuestTabelle() {
  for (int i = 0; i < AnzahlQuests; ++i) {
    Questtabelle[i] = QuesttabellenEintrag{i < 150 ? i : -1, {}, {}};
  }
}

int PruefeAbbruchTaste() { return Abbruchflag; }

int ZeigeGegenstandsText(int /*gegenstand*/) { return 0; }

void ErsetzePlatzhalter(char* /*text*/) {}
