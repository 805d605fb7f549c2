// The episodes the game's own triggers start on the demo's dates, besides
// the coronation news: the court's summons in London (episode 152, from 15
// April of 1559 on, after the coronation news of that year) and the
// merchants' late-summer news in the cabin (episode 139, 28 August to 4
// September, once the summons was heard); the news of the years of war
// (155 in 1568, 158 in 1570, 159 in 1573, 161 in 1575) and the envoy who
// comes to a merchant in London whom England hardly knows after 1568 (160);
// the privateer who offers himself as captain to a merchant under the
// pirate flag in the tavern of Algier or the pirate nest (128).
// The other episodes a demo game can start each get one short text; the
// embassy's report has one script per kind of task.
// Episodes cannot stop: the quest state before them comes back when they
// end, so each runs straight through.
#include <string>
#include <vector>

#include "welt/welt.h"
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

// A short episode: a speaker's one text on the town's picture, or on the
// scene the player is in, then its computations (whole #10 lines).
std::string Kurzskript(bool hafenbild, const std::string& sprecher, const std::string& rechnungen) {
  return std::string("#1 BEGINN\n") + (hafenbild ? "#4 BILD HAFENBILD\n" : "") + "#6 " + sprecher + "\n:1\n" + rechnungen +
         "#10 ENDE\n";
}

struct Kurzepisode {
  const char* Stamm;
  bool Hafenbild;
  const char* Sprecher;
  const char* Speaker;
  const char* Rechnungen;
  Questtext Text;
};

const Kurzepisode Kurzepisoden[] = {
    {"gesa0x12", true, "Gesandter", "Envoy", "#10 ANSEHENLAND(ENGLAND) +50\n",
     {1, "Die Krone kennt Euch kaum, <SPIELERNAME>. Dient ihr, und man wird von Euch hören.",
      "The crown hardly knows you, <SPIELERNAME>. Serve it and you will be heard of."}},
    {"exkomx10", true, "Bote", "Messenger", "#10 ANSEHENLAND(ENGLAND) +10\n",
     {1, "Der Papst hat die Königin gebannt. England steht zusammen.",
      "The pope has banned the queen. England stands together."}},
    {"wechsx11", true, "Bote", "Messenger", "#10 GELD +100\n",
     {1, "Die Wechsler in <STADTNAME> zahlen Euch hundert Pfund Zins.",
      "The money changers of <STADTNAME> pay you a hundred pounds of interest."}},
    {"glnotx13", true, "Bote", "Messenger", "#10 ANSEHENLAND(SPANIEN) +20\n",
     {1, "Spanien kann seine Gläubiger nicht bezahlen. Seine Häfen suchen Händler.",
      "Spain cannot pay its creditors. Its ports look for traders."}},
    // The episodes of place, renown, fleet and rank; the game gives them no
    // effect beyond the flags their triggers set.
    {"tribunal", false, "Richter", "Judge", "",
     {1, "Das Gericht von <STADTNAME> hat über Euch beraten, <SPIELERNAME>. Haltet Euch an die Gesetze.",
      "The court of <STADTNAME> has sat on your case, <SPIELERNAME>. Keep to the laws."}},
    {"bestechu", false, "Beamter", "Official", "",
     {1, "Für ein kleines Geschenk sieht man in <STADTNAME> über manches hinweg.",
      "For a small gift, <STADTNAME> will overlook a great deal."}},
    {"bedenken", false, "Steuermann", "Helmsman", "",
     {1, "Zehn Tage unter fremder Flagge, Kapitän. Die Mannschaft hat Bedenken.",
      "Ten days under a strange flag, captain. The crew has doubts."}},
    {"kapitaen", false, "Kapitän", "Captain", "",
     {1, "Ich suche ein Schiff. Vielleicht braucht Ihr einen Mann wie mich.",
      "I am looking for a ship. Perhaps you need a man like me."}},
    {"bewekap", false, "Bewerber", "Applicant", "",
     {1, "Ich habe von Eurem neuen Schiff gehört und bitte um das Kommando.",
      "I heard of your new ship and ask for its command."}},
    {"kajuete1", false, "Zimmermann", "Carpenter", "",
     {1, "Der Rumpf ächzt, Kapitän. Wir sollten bald in eine Werft.",
      "The hull groans, captain. We should make for a shipyard soon."}},
    {"kajuete2", false, "Zimmermann", "Carpenter", "",
     {1, "Wasser im Laderaum! Lange hält das Schiff so nicht mehr.",
      "Water in the hold! The ship will not last long like this."}},
    {"mer_adv", false, "Gildemeister", "Guildmaster", "",
     {1, "Die Gilde der Kaufleute nimmt neue Mitglieder auf. Denkt darüber nach.",
      "The merchants' guild takes new members. Think about it."}},
    {"freikerk", false, "Wärter", "Warder", "",
     {1, "Ihr seid begnadigt, <SPIELERNAME>. Die Tür steht offen.",
      "You are pardoned, <SPIELERNAME>. The door is open."}},
    {"umbauhi", false, "Schreiber", "Clerk", "",
     {1, "Ihr fahrt unter der Piratenflagge, <SPIELERNAME>, doch keines Eurer Schiffe ist zum Kaperschiff umgebaut. Die Werft kann es umbauen.",
      "You sail under the pirate flag, <SPIELERNAME>, but none of your ships is converted for raiding. A shipyard can convert one."}},
    {"pricoun", true, "Gesandter", "Envoy", "",
     {1, "Ohne Schiff kann die Krone Euch keinen Auftrag geben.",
      "Without a ship the crown can give you no task."}},
    {"gesa1x06", true, "Gesandter", "Envoy", "",
     {1, "Die Königin hat von Euren Diensten gehört. Ein Titel ist Euch nicht mehr fern.",
      "The queen has heard of your services. A title is not far off."}},
    {"kaperx09", true, "Bote", "Messenger", "",
     {1, "Die Krone bietet Euch einen Kaperbrief gegen Spanien an.",
      "The crown offers you a letter of marque against Spain."}},
    {"adelgx14", true, "Hofmann", "Courtier", "",
     {1, "Man spricht bei Hofe von Eurem Adel, <SPIELERNAME>.",
      "The court speaks of your nobility, <SPIELERNAME>."}},
    {"sekrtx15", true, "Sekretär", "Secretary", "",
     {1, "Der Staatssekretär bittet Euch zu sich. Die Königin vertraut Euch.",
      "The secretary of state asks for you. The queen trusts you."}},
};

// Episode 128: a captain without a ship at the privateers' table of the
// tavern in Algier or the pirate nest, offering himself to a merchant under
// the pirate flag; for a hundred pounds bounty he joins her captains.
std::string Kaperskript(const std::string& kapitaen) {
  return "#1 BEGINN\n"
         "#6 " + kapitaen + "\n"
         ":1\n"
         "#7 +a +b \n"
         "Sa :2 ANHEUERN\n"
         "Sb :3 ABWEISEN\n"
         "#1 ANHEUERN\n"
         "#3 GELD > 99 SONST ARM\n"
         "#10 GELD -100\n"
         "#10 KAPITAENE +1\n"
         "#6 " + kapitaen + "\n"
         ":4\n"
         "#10 ENDE\n"
         "#1 ARM\n"
         "#6 " + kapitaen + "\n"
         ":5\n"
         "#10 ENDE\n"
         "#1 ABWEISEN\n"
         "#6 " + kapitaen + "\n"
         ":6\n"
         "#10 ENDE\n";
}

const std::vector<Questtext> Kapertexte = {
    {1, "Ein Kapitän ohne Schiff, <SPIELERNAME>. Für hundert Pfund Handgeld fahre ich unter Eurer Flagge. Fragen stelle ich keine.",
     "A captain without a ship, <SPIELERNAME>. For a hundred pounds bounty I sail under your flag. I ask no questions."},
    {2, "Ihr seid angeheuert.", "You are hired."},
    {3, "Ich brauche niemanden.", "I need nobody."},
    {4, "Abgemacht. Mit mir habt Ihr nun <KAPITAENE> Kapitäne.", "Agreed. With me you now have <KAPITAENE> captains."},
    {5, "Keine hundert Pfund? Dann sucht Euch einen, der umsonst fährt.",
     "Not even a hundred pounds? Then find one who sails for nothing."},
    {6, "Wie Ihr wollt. Die See ist groß, man sieht sich wieder.", "As you wish. The sea is wide; we shall meet again."},
};

// The embassy's report on a chosen task, one script per kind of task.
bool SchreibeAufgabenberichte(Demo& demo) {
  const Questtext text{1, "Die Gesandtschaft hat Euren Auftrag verzeichnet.", "The embassy has noted your task."};
  for (int art = 0; art < AnzahlGeplanterArten; ++art) {
    const std::string stamm = "gd_1" + std::string(art < 10 ? "0" : "") + std::to_string(art);
    if (!SchreibeDemoquest(demo, stamm.c_str(), Kurzskript(false, "Gesandtschaft", ""), Kurzskript(false, "Embassy", ""), {text})) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ErzeugeEpisoden(Demo& demo) {
  for (const Kurzepisode& k : Kurzepisoden) {
    if (!SchreibeDemoquest(demo, k.Stamm, Kurzskript(k.Hafenbild, k.Sprecher, k.Rechnungen),
                           Kurzskript(k.Hafenbild, k.Speaker, k.Rechnungen),
                           {k.Text})) {
      return false;
    }
  }
  return SchreibeAufgabenberichte(demo) && SchreibeDemoquest(demo, "kriegx07", Kriegsskript("Bote"), Kriegsskript("Messenger"), Kriegstexte) &&
         SchreibeDemoquest(demo, "aufnax03", Hofskript("Hofmann"), Hofskript("Courtier"), Hoftexte) &&
         SchreibeDemoquest(demo, "kapitaep", Kaperskript("Kaperkapitän"), Kaperskript("Privateer"), Kapertexte) &&
         SchreibeDemoquest(demo, "nachr", Nachrichtenskript("Gilde"), Nachrichtenskript("Guild"), Nachrichtentexte);
}
