// The episodes the game's own triggers start on the demo's dates, besides
// the coronation news: the court's summons in London (episode 152, from 15
// April of 1559 on, after the coronation news of that year) and the
// merchants' late-summer news in the cabin (episode 139, 28 August to 4
// September, once the summons was heard); the news of the years of war
// (155 in 1568, 158 in 1570, 159 in 1573, 161 in 1575) and the envoy who
// comes to a merchant in London whom England hardly knows after 1568 (160).
// Episodes cannot stop: the quest state before them comes back when they
// end, so each runs straight through.
#include <string>
#include <vector>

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

// Episode 155: the war news of 1568, told over the messenger's animation
// lines of the four modes that write their command over the picture.
std::string Kriegsskript(const std::string& bote) {
  std::string skript = "#1 BEGINN\n#4 BILD HAFENBILD\n";
  for (const char* modus : {"MOVE", "FREEZE", "LOOP", "STEP"}) {
    skript += "#6 " + bote + ">" + modus + "(" + bote + ":[STURM.ANM])\n:" + (modus[0] == 'M' ? "1" : "2") + "\n";
  }
  return skript + "#10 ANSEHENLAND(SPANIEN) -50\n#10 TARQPUNKTE +4\n#10 ENDE\n";
}

const std::vector<Questtext> Kriegstexte = {
    {1, "Krieg mit Spanien! Spanische Häfen sind Euch nun weniger freundlich.",
     "War with Spain! Spanish ports are less friendly to you now."},
    {2, "Haltet Eure Schiffe bereit.", "Keep your ships ready."},
};

// A short episode: a speaker's one text on the town's picture, then its
// computations (whole #10 lines).
std::string Kurzskript(const std::string& sprecher, const std::string& rechnungen) {
  return "#1 BEGINN\n#4 BILD HAFENBILD\n#6 " + sprecher + "\n:1\n" + rechnungen + "#10 ENDE\n";
}

struct Kurzepisode {
  const char* Stamm;
  const char* Sprecher;
  const char* Speaker;
  const char* Rechnungen;
  Questtext Text;
};

const Kurzepisode Kurzepisoden[] = {
    {"gesa0x12", "Gesandter", "Envoy", "#10 ANSEHENLAND(ENGLAND) +50\n",
     {1, "Die Krone kennt Euch kaum, <SPIELERNAME>. Dient ihr, und man wird von Euch hören.",
      "The crown hardly knows you, <SPIELERNAME>. Serve it and you will be heard of."}},
    {"exkomx10", "Bote", "Messenger", "#10 ANSEHENLAND(ENGLAND) +10\n",
     {1, "Der Papst hat die Königin gebannt. England steht zusammen.",
      "The pope has banned the queen. England stands together."}},
    {"wechsx11", "Bote", "Messenger", "#10 GELD +100\n",
     {1, "Die Wechsler in <STADTNAME> zahlen Euch hundert Pfund Zins.",
      "The money changers of <STADTNAME> pay you a hundred pounds of interest."}},
    {"glnotx13", "Bote", "Messenger", "#10 ANSEHENLAND(SPANIEN) +20\n",
     {1, "Spanien kann seine Gläubiger nicht bezahlen. Seine Häfen suchen Händler.",
      "Spain cannot pay its creditors. Its ports look for traders."}},
};

}  // namespace

bool ErzeugeEpisoden(Demo& demo) {
  for (const Kurzepisode& k : Kurzepisoden) {
    if (!SchreibeDemoquest(demo, k.Stamm, Kurzskript(k.Sprecher, k.Rechnungen), Kurzskript(k.Speaker, k.Rechnungen),
                           {k.Text})) {
      return false;
    }
  }
  return SchreibeDemoquest(demo, "kriegx07", Kriegsskript("Bote"), Kriegsskript("Messenger"), Kriegstexte) &&
         SchreibeDemoquest(demo, "aufnax03", Hofskript("Hofmann"), Hofskript("Courtier"), Hoftexte) &&
         SchreibeDemoquest(demo, "nachr", Nachrichtenskript("Gilde"), Nachrichtenskript("Guild"), Nachrichtentexte);
}
