// The episodes the game's own triggers start on the demo's dates, besides
// the coronation news: the court's summons in London (episode 152, from 15
// April of 1559 on, after the coronation news of that year) and the
// merchants' late-summer news in the cabin (episode 139, 28 August to 4
// September, once the summons was heard). Episodes cannot stop: the quest
// state before them comes back when they end, so each runs straight
// through.
#include <string>

#include "tools/mkdemo/mkdemo.h"
#include "tools/mkdemo/questdatei.h"

namespace {

// Episode 152: the court's summons. A speaker's name is passed in so that
// the German and the English script differ only there.
std::string Hofskript(const std::string& hofmann) {
  return "#1 BEGINN\n"
         "#4 BILD HAFENBILD\n"
         "#6 " + hofmann + "\n"
         ":1\n"
         "#10 TARQPUNKTE +20\n"
         "#10 ANSEHENLAND(ENGLAND) +30\n"
         "#10 GELD +200\n"
         "#3 ANSEHENLAND(ENGLAND) > 999 SONST ERINNERUNG\n"
         "#6 " + hofmann + "\n"
         ":2\n"
         "#10 ENDE\n"
         "#1 ERINNERUNG\n"
         "#6 " + hofmann + "\n"
         ":3\n"
         "#10 ENDE\n";
}

const std::vector<Questtext> Hoftexte = {
    {1, "Der Hof ruft Euch, <SPIELERNAME>. Die Königin braucht Kaufleute, die ihr Tuch nach Süden bringen.",
     "The court calls you, <SPIELERNAME>. The queen needs merchants to carry her cloth south."},
    {2, "Die Königin schätzt Euch schon sehr. Zweihundert Pfund für Eure Mühe; Ihr habt nun <GELD> Pfund.",
     "The queen already thinks highly of you. Two hundred pounds for your trouble; you now have <GELD> pounds."},
    {3, "Zweihundert Pfund für den Anfang. Zeigt Euch würdig, dann folgt mehr.",
     "Two hundred pounds to begin with. Prove worthy and more will follow."},
};

// Episode 139: the merchants' news, read in the cabin at the end of August.
std::string Nachrichtenskript(const std::string& schreiber) {
  return "#1 BEGINN\n"
         "#6 " + schreiber + "\n"
         ":1\n"
         "#10 GELD +150\n"
         "#10 ANSEHENSTADT +7\n"
         "#10 TARQPUNKTE +3\n"
         "#6 " + schreiber + "\n"
         ":2\n"
         "#10 ENDE\n";
}

const std::vector<Questtext> Nachrichtentexte = {
    {1, "Post aus der Gilde: Der Sommer war gut, die Herbstmessen stehen bevor.",
     "Mail from the guild: the summer was good, the autumn fairs are near."},
    {2, "Die Gilde schickt Euch Euren Anteil: hundertfünfzig Pfund. <STADTNAME> spricht gut von Euch.",
     "The guild sends your share: a hundred and fifty pounds. <STADTNAME> speaks well of you."},
};

}  // namespace

bool ErzeugeEpisoden(Demo& demo) {
  return SchreibeDemoquest(demo, "aufnax03", Hofskript("Hofmann"), Hofskript("Courtier"), Hoftexte) &&
         SchreibeDemoquest(demo, "nachr", Nachrichtenskript("Gilde"), Nachrichtenskript("Guild"), Nachrichtentexte);
}
