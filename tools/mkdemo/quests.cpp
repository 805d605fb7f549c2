// The quest scripts' demo data: logic scripts written in the quest language
// and their numbered texts in German and English, the intro and end
// presentations, the book and presentation pictures, the brushes of
// the answer menu and the inventory, the icon of the demo's quest item, and
// the lines of bild.ini and maus.kor the quests use.
//
// The tavern story (quest 0, November 1558 to March 1559 in any town but
// London and Barcelona) talks, asks, branches on the cash, hands over a
// letter, and waits until the player visits the trader, where it goes on and
// pays in money and goods. The winter news (quest 12, December 1558 to
// March 1559) starts by the date alone. A click on the trader (quest 111)
// offers the town's bargain, its goods credit and its delivery contract, or
// asks for a credit's debt, and now and then the trader has a word for a
// merchant of good standing (quest 126). The jailer in the prison (quest
// 100) and the guild master at his table in the tavern (quest 101) sell the
// town's free manufactory. The coronation news (episode 151) comes from the
// 15th of any month of 1559.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quest/logik.h"
#include "quest/praesentation.h"
#include "tools/mkdemo/leinwand.h"
#include "tools/mkdemo/mkdemo.h"
#include "tools/mkdemo/questdatei.h"
#include "tools/mkdemo/welt.h"
#include "welt/welt.h"
#include "oberflaeche/ortstabelle.h"
#include "oberflaeche/szenenwechsel.h"

namespace {

struct Demoquest {
  const char* Stamm;
  std::string Skript;
  std::vector<Questtext> Texte;
};

// The scripts begin with a label line: a run that ends looks once more at
// the first command of the script in the same pass (a #4 there would show
// its picture again).

// Quest 0: the tavern story with its stop at the trader.
const char* const Tavernenskript = R"(#1 BEGINN
#4 BILD TAVERNE
#12
INVENT[0] = BRIEF,Versiegelter Brief,BRIEFSIEGEL
#6 Wirt
:1
#8
:2
#7 +a +b +c 
Sa :3 ANNEHMEN
Sb :4 FRAGEN -b +d 
Sc :5 ABLEHNEN
Sd :6 FRAGEN
#1 FRAGEN
#6 Wirt
:7
#7 +a -b +c -d 
Sa :3 ANNEHMEN
Sb :4 FRAGEN
Sc :5 ABLEHNEN
Sd :6 FRAGEN
#1 ABLEHNEN
#6 Wirt
:8
#10 ENDE
#1 ANNEHMEN
#3 GELD > 99 SONST ARM
#10 GELD -100
#11 INVENT +BRIEF
#6 Wirt
:9
#20 BRIEFLESEN
#1 ARM
#6 Wirt
:10
#10 ENDE
#1 BRIEFLESEN
#13 BRIEF :11
#4 BRIEF BRIEF
#8
:12
#10 STOP HAENDLERBESUCH : LADEN
#1 HAENDLERBESUCH
#4 BILD HAENDLER
#3 INVENT = BRIEF SONST OHNEBRIEF
#6 Händler
:13
#11 INVENT -BRIEF
#10 GELD +600
#10 WARESCHIFF[0] +10
#10 ANSEHENSTADT +5
#6 Händler
:14
#10 ENDE
#1 OHNEBRIEF
#6 Händler
:15
#10 ENDE
)";

const std::vector<Questtext> Tavernentexte = {
    {1, "Ah, <SPIELERNAME>! Ein Kaufmann aus <STADTNAME[STADT]>? Ich hätte da etwas für Euch.",
     "Ah, <SPIELERNAME>! A merchant from <STADTNAME[STADT]>? I might have something for you."},
    {2, "Was habt Ihr denn?", "What have you got?"},
    {3, "Ich bin dabei.@Gut so! Das kostet Euch nur hundert Pfund für den Boten.",
     "Count me in.@Good! It costs you only a hundred pounds for the messenger."},
    {4, "Worum geht es genau?", "What is it about exactly?"},
    {5, "Kein Interesse.", "Not interested."},
    {6, "Noch einmal: worum geht es?", "Once more: what is it about?"},
    {7, "Ein Brief, der zum Händler in <STADTNAME> muss. Er wird Euch gut bezahlen.",
     "A letter that must go to the trader in <STADTNAME>. He will pay you well."},
    {8, "Dann eben nicht. Vielleicht ein anderes Mal.", "Then not. Another time perhaps."},
    {9, "Hier ist der Brief. Bringt ihn zu <HAENDLERNAME>, dem Händler hier in <STADTNAME>.",
     "Here is the letter. Take it to <HAENDLERNAME>, the trader here in <STADTNAME>."},
    {10, "Ihr habt nicht einmal hundert Pfund? Kommt wieder, wenn Eure Kasse voller ist.",
     "You do not even have a hundred pounds? Come back when your purse is fuller."},
    {11, "An <HAENDLERNAME>, Händler zu <STADTNAME>.@@Der Überbringer dieses Briefes ist ein ehrlicher Kaufmann."
         "$Gebt ihm sechshundert Pfund und zehn <WARENEINHEIT[0]> <WARENNAME[0]> für seine Mühe.@Ein Freund",
     "To <HAENDLERNAME>, trader of <STADTNAME>.@@The bearer of this letter is an honest merchant."
     "$Give him six hundred pounds and ten <WARENEINHEIT[0]> of <WARENNAME[0]> for his trouble.@A friend"},
    {12, "Ein Brief für den Händler. Ich sollte gleich zu ihm gehen.",
     "A letter for the trader. I should go to him at once."},
    {13, "Ein Brief für mich? Zeigt her ... Sehr gut. Hier ist Euer Lohn.",
     "A letter for me? Show me ... Very good. Here is your reward."},
    {14, "Jetzt habt Ihr <WARESCHIFF[0]> <WARENEINHEIT[0]> <WARENNAME[0]> an Bord und <GELD> Pfund in der Kasse.",
     "Now you have <WARESCHIFF[0]> <WARENEINHEIT[0]> of <WARENNAME[0]> aboard and <GELD> pounds in your purse."},
    {15, "Ihr wolltet mir doch einen Brief bringen? Wo ist er?", "Were you not to bring me a letter? Where is it?"},
};

// Quest 12: the winter news, started by the date alone.
const char* const Winterskript = R"(#1 BEGINN
#4 BILD HAFENBILD
#5 (2) Bote
T:1
T:2
#10 TARQPUNKTE +5
#10 ANSEHENSTADT +10
#6 Bote
:3
#10 ENDE
)";

const std::vector<Questtext> Wintertexte = {
    {1, "Der Winter kommt früh in diesem Jahr. Die Königin lässt allen Kaufleuten in <STADTNAME> danken.",
     "Winter comes early this year. The queen thanks every merchant in <STADTNAME>."},
    {2, "Eis in den Häfen des Nordens! Die Königin dankt den Kaufleuten, die jetzt noch segeln.",
     "Ice in the northern ports! The queen thanks the merchants who still sail."},
    {3, "Euer Ansehen bei der Königin ist gestiegen: <TARQPUNKTE> Punkte.",
     "Your standing with the queen has risen: <TARQPUNKTE> points."},
};

// Quest 18 (1570, a town of Scotland, the Netherlands or France while
// England's name is good): the allies' merchants think better of the player,
// without a word, so that the years' news of 1570 go on undisturbed.
const char* const Bundesskript = R"(#1 BEGINN
#10 ANSEHENSTADT +5
#10 ENDE
)";

// Quest 111: the trader's bargain: five units of the town's cheapest good
// for four times the book's price of one. The weight and room of five units
// of each good come from the goods table the game fills (the script
// language reads the fleet's free weight and room but not a good's), so
// that a fleet without room for them keeps its money.
//
// Beside the bargain (and where there is none) he offers the town's goods
// credit on its terms; taken, the game opens the trading book with it, and
// what was spent there is owed to the town with its interest. While a
// credit runs he asks for the debt in place of a bargain: paid on request,
// or taken once its term is over, all of it or what the purse holds.
//
// In place of the credit he offers the town's delivery contract on the
// terms the game drew for this turn; taken, the game marks it and opens
// his shop again. While it runs he names it as he greets the merchant.
std::string Haendlerskript() {
  std::string skript = R"(#1 BEGINN
#6 Händler
:1
#3 WARENTERMIN_AKTIV = 1 SONST KREDITE
#6 Händler
:19
#1 KREDITE
#3 WARENKREDIT_AKTIV = 1 SONST WAREN
#3 KREDITRAHMEN > 0 SONST BEGLICHEN
#3 KREDITDAUER > 0 SONST FAELLIG
#6 Händler
:13
#7 +a +b 
Sa :14 ZAHLEN
Sb :15 SCHLUSS
#1 FAELLIG
#6 Händler
:16
#1 ZAHLEN
#3 GELD < KREDITRAHMEN SONST BEGLICHEN
#10 KREDITRAHMEN -GELD
#10 GELD =0
#6 Händler
:17
#10 ENDE
#1 BEGLICHEN
#10 GELD -KREDITRAHMEN
#10 WARENKREDIT_AKTIV =0
#6 Händler
:18
#10 ENDE
#1 WAREN
#3 SONDERANGEBOT < 0 SONST ANGEBOT
#6 Händler
:2
#1 KREDIT
#6 Händler
:10
#7 +a +b +c 
Sa :11 NEHMEN
Sb :5 SCHLUSS
Sc :20 TERMIN
#1 NEHMEN
#10 WARENKREDIT_OK =1
#1 SCHLUSS
#10 ENDE
#1 TERMIN
#3 WARENTERMIN_AKTIV = 0 SONST EINER
#6 Händler
:21
#7 +a +b 
Sa :22 VERTRAG
Sb :5 SCHLUSS
#1 VERTRAG
#10 WARENTERMIN_OK =1
#10 ENDE
#1 EINER
#6 Händler
:23
#10 ENDE
#1 ANGEBOT
#10 MERKER1 =SONDERANGEBOT
#10 MERKER2 =WARENPREIS[MERKER1]
#10 MERKER2 *4
#6 Händler
:3
#7 +a +b +c 
Sa :4 KAUFEN
Sb :5 SCHLUSS
Sc :12 KREDIT
#1 KAUFEN
#3 MERKER2 > GELD SONST RAUM
#6 Händler
:7
#10 ENDE
#1 RAUM
)";
  for (int g = 0; g < AnzahlWaren; ++g) {
    const std::string weiter = "NICHT" + std::to_string(g);
    skript += "#3 MERKER1 = " + std::to_string(g) + " SONST " + weiter + "\n#10 MERKER3 =" +
              std::to_string(5 * Warenstammdaten[g].Gewicht) + "\n#10 MERKER4 =" +
              std::to_string(5 * Warenstammdaten[g].Volumen) + "\n#1 " + weiter + "\n";
  }
  return skript + R"(#3 MERKER3 > FREIESGEWICHTSCHIFFE SONST VOLUMEN
#6 Händler
:8
#10 ENDE
#1 VOLUMEN
#3 MERKER4 > FREIERRAUMSCHIFFE SONST BEZAHLEN
#6 Händler
:9
#10 ENDE
#1 BEZAHLEN
#10 GELD -MERKER2
#10 WARESCHIFF[MERKER1] +5
#6 Händler
:6
#10 ENDE
)";
}

const std::vector<Questtext> Haendlertexte = {
    {1, "Willkommen, <SPIELERNAME>. Seht Euch um!", "Welcome, <SPIELERNAME>. Have a look around!"},
    {2, "Heute habe ich nichts Besonderes für Euch.", "Today I have nothing special for you."},
    {3, "<WARENNAME[MERKER1]> ist heute billig: fünf <WARENEINHEIT[MERKER1]> für <MERKER2> Pfund?",
     "<WARENNAME[MERKER1]> is cheap today: five <WARENEINHEIT[MERKER1]> for <MERKER2> pounds?"},
    {4, "Abgemacht.", "Agreed."},
    {5, "Nein, danke.@Wie Ihr meint.", "No, thank you.@As you wish."},
    {6, "Es ist verladen. Ihr habt jetzt <WARESCHIFF[MERKER1]> <WARENEINHEIT[MERKER1]> an Bord.",
     "It is loaded. You now have <WARESCHIFF[MERKER1]> <WARENEINHEIT[MERKER1]> aboard."},
    {7, "Dafür reicht Eure Kasse nicht.", "Your purse is not enough for that."},
    {8, "Fünf <WARENEINHEIT[MERKER1]> <WARENNAME[MERKER1]> wiegen <MERKER3> kg; Ihr habt nur "
        "<FREIESGEWICHTSCHIFFE> kg frei.",
     "Five <WARENEINHEIT[MERKER1]> of <WARENNAME[MERKER1]> weigh <MERKER3> kg; your ships take only "
     "<FREIESGEWICHTSCHIFFE> kg more."},
    {9, "Fünf <WARENEINHEIT[MERKER1]> <WARENNAME[MERKER1]> brauchen <MERKER4> l; Ihr habt nur "
        "<FREIERRAUMSCHIFFE> l frei.",
     "Five <WARENEINHEIT[MERKER1]> of <WARENNAME[MERKER1]> take <MERKER4> l; your ships have only "
     "<FREIERRAUMSCHIFFE> l free."},
    {10, "Ich gebe Euch Waren bis zu <KREDITRAHMEN> Pfund auf Kredit, auf <KREDITDAUER> Tage zu <ZINSSATZ> Prozent "
         "im Jahr. Ihr schuldet der Stadt nur, was Ihr heute im Buch kauft, mit den Zinsen der ganzen Frist.",
     "I let you have goods for up to <KREDITRAHMEN> pounds on credit, for <KREDITDAUER> days at <ZINSSATZ> per "
     "cent a year. You owe the town only what you buy in the book today, with the interest of the whole term."},
    {11, "Ich nehme den Kredit.", "I take the credit."},
    {12, "Lieber Waren auf Kredit.", "Rather goods on credit."},
    {13, "Ihr schuldet der Stadt <KREDITRAHMEN> Pfund aus meinem Warenkredit, fällig in <KREDITDAUER> Tagen.",
     "You owe the town <KREDITRAHMEN> pounds from my goods credit, due in <KREDITDAUER> days."},
    {14, "Ich zahle jetzt.", "I pay now."},
    {15, "Später.@Wie Ihr meint.", "Later.@As you wish."},
    {16, "Die Frist Eures Warenkredits ist um, <SPIELERNAME>: Ihr schuldet der Stadt <KREDITRAHMEN> Pfund.",
     "The term of your goods credit is over, <SPIELERNAME>: you owe the town <KREDITRAHMEN> pounds."},
    {17, "Ich nehme, was Eure Kasse hält. Ihr schuldet der Stadt noch <KREDITRAHMEN> Pfund.",
     "I take what your purse holds. You still owe the town <KREDITRAHMEN> pounds."},
    {18, "Wir sind quitt. Ihr habt jetzt <GELD> Pfund in der Kasse.",
     "We are square. You now have <GELD> pounds in your purse."},
    {19, "Ihr liefert der Stadt <WARENMENGE> <WARENEINHEIT[WARENART]> <WARENNAME[WARENART]> zu <PREIS_WARENTERMIN> "
         "Pfund, bis zum <LIEFERTERMIN> in Euer Lagerhaus hier; dort liegen jetzt <WAREHAUS[WARENART]>.",
     "You deliver the town <WARENMENGE> <WARENEINHEIT[WARENART]> of <WARENNAME[WARENART]> at <PREIS_WARENTERMIN> "
     "pounds each, into your warehouse here by <LIEFERTERMIN>; <WAREHAUS[WARENART]> lie there now."},
    {20, "Lieber einen Liefervertrag.", "Rather a delivery contract."},
    {21, "Die Stadt bestellt <WARENMENGE> <WARENEINHEIT[WARENART]> <WARENNAME[WARENART]> zu <PREIS_WARENTERMIN> "
         "Pfund, bis zum <LIEFERTERMIN> in Euer Lagerhaus hier. Am Tag danach nehme ich sie und zahle; fehlen welche, "
         "verfällt, was dort davon liegt, und das Wohlwollen der Stadt mit.",
     "The town orders <WARENMENGE> <WARENEINHEIT[WARENART]> of <WARENNAME[WARENART]> at <PREIS_WARENTERMIN> pounds "
     "each, into your warehouse here by <LIEFERTERMIN>. The day after I take them and pay; short of them, what lies "
     "there of them is forfeit, and the town's goodwill with it."},
    {22, "Ich nehme den Vertrag.", "I take the contract."},
    {23, "Wir haben schon einen Vertrag.", "We have a contract already."},
};

// Quest 126: the trader's word to a merchant of good standing in the town
// (above 25), which its trigger tries at most once a day, one time in
// three, as he enters the shop.
const char* const Zufallsskript = R"(#1 BEGINN
#6 Händler
:1
#10 ENDE
)";

const std::vector<Questtext> Zufallstexte = {
    {1, "Ah, <SPIELERNAME>! In <STADTNAME> spricht man gut von Euch. Ein Rat unter Freunden: kauft, wo eine Ware "
        "entsteht, und verkauft, wo sie fehlt.",
     "Ah, <SPIELERNAME>! People in <STADTNAME> speak well of you. A word between friends: buy where a good is made, "
     "and sell where it is lacking."},
};

// Quests 100 and 101: the jailer in the prison and the guild master in the
// tavern offer the free manufactory for its price. The purchase word set to
// anything but -1 makes the game hand it over after the run, with price,
// workers and room as the purchase rule takes them; the cash is checked
// first, as the purchase itself does not.
std::string Manufakturskript(const std::string& sprecher) {
  const std::string rede = "#6 " + sprecher + "\n";
  return "#1 BEGINN\n" + rede +
         ":1\n"
         "#7 +a +b \n"
         "Sa :2 KAUFEN\n"
         "Sb :3 ABSCHIED\n"
         "#1 KAUFEN\n"
         "#3 GELD < MANUFAKTURPREIS SONST BEZAHLT\n" +
         rede +
         ":4\n"
         "#10 ENDE\n"
         "#1 BEZAHLT\n"
         "#10 ZUNFTPRODUKTIVITAET =1\n" +
         rede +
         ":5\n"
         "#10 ENDE\n"
         "#1 ABSCHIED\n"
         "#10 ENDE\n";
}

// The offer and the handshake are the speaker's own; the answers and the
// empty purse are the same for both.
std::vector<Questtext> Manufakturtexte(const Questtext& angebot, const Questtext& abschluss) {
  return {angebot,
          {2, "Ich kaufe sie.", "I buy it."},
          {3, "Nein, danke.@Dann sucht die Zunft weiter. Gott befohlen, <SPIELERNAME>.",
           "No, thank you.@Then the guild looks further. God be with you, <SPIELERNAME>."},
          {4, "<MANUFAKTURPREIS> Pfund habt Ihr nicht. Kommt wieder, wenn Eure Kasse voller ist.",
           "You do not have <MANUFAKTURPREIS> pounds. Come back when your purse is fuller."},
          abschluss};
}

const std::vector<Questtext> Gildentexte = Manufakturtexte(
    {1,
     "Die Zunft sucht einen Herrn für die <ZUNFTNAME> in <STADTNAME>; <NAMEMFM> führt sie. "
     "Für <MANUFAKTURPREIS> Pfund gehört sie Euch, <SPIELERNAME>.",
     "The guild seeks an owner for the <ZUNFTNAME> in <STADTNAME>; <NAMEMFM> runs it. "
     "For <MANUFAKTURPREIS> pounds it is yours, <SPIELERNAME>."},
    {5, "Abgemacht. Zehn Knechte arbeiten schon dort; mehr findet Ihr hier in der Taverne.",
     "Agreed. Ten workers already work there; you find more here in the tavern."});

const std::vector<Questtext> Wachentexte = Manufakturtexte(
    {1,
     "Psst, <SPIELERNAME>. Die <ZUNFTNAME> in <STADTNAME> sucht einen Herrn; <NAMEMFM> führt sie. "
     "Für <MANUFAKTURPREIS> Pfund richte ich das mit der Zunft.",
     "Psst, <SPIELERNAME>. The <ZUNFTNAME> in <STADTNAME> wants an owner; <NAMEMFM> runs it. "
     "For <MANUFAKTURPREIS> pounds I settle it with the guild."},
    {5, "Abgemacht. Zehn Knechte arbeiten schon dort; mehr findet Ihr in der Taverne.",
     "Agreed. Ten workers already work there; you find more in the tavern."});

// Episode 151: the coronation news of 1559 (from the 15th of any month of
// 1559, anywhere). It counts with decimals, divisions and chance, floors and
// lifts standings, loads goods, names the next destination, branches, and
// shows the storm film with the messenger's words as subtitles.
const char* const Kroenungsskript = R"(#1 BEGINN
#4 BILD HAFENBILD
#6 Bote
:1
#5 [3,3,4] Bote
T:2
T:3
T:7
#10 GELD =1001
#10 GELD *1.5
#10 GELD /2
#10 GELD /0
#10 MERKER3 =7
#10 MERKER3 /2
#10 MERKER3 +0.9
#10 TARQPUNKTE +MERKER3
#10 TARQPUNKTE +RANDOM(0)
#10 ANSEHENLAND(SPANIEN) MINIMUM 5
#10 ANSEHENLAND(ENGLAND) MAXIMUM
#10 WARESCHIFF[1] +4
#10 ZIEL LISSABON
#3 MERKER3 = 3 SONST FALSCH
#20 STURM
#1 FALSCH
#10 TARQPUNKTE +100
#1 STURM
#4 ANIM VOLL(Bote:[STURM.ANM])
; BEGINN CUTSZENE
#6 Bote> [00:00:00] T:4
#8 [00:02:50] T:5
; ENDE CUTSZENE
#6 Bote
:6
#10 ENDE
)";

const std::vector<Questtext> Kroenungstexte = {
    {1, "Neuigkeiten aus London, <SPIELERNAME>! Die Königin ist gekrönt.",
     "News from London, <SPIELERNAME>! The queen is crowned."},
    {2, "Die Glocken läuten in ganz England.", "The bells ring all over England."},
    {3, "Ein Fest in <STADTNAME>! Die Kasse der Stadt zahlt.", "A feast in <STADTNAME>! The town's purse pays."},
    {4, "Ein Sturm zieht auf.", "A storm is rising."},
    {5, "Wir segeln trotzdem.", "We sail all the same."},
    {6, "Nun habt Ihr <GELD> Pfund und <WARESCHIFF[1]> <WARENEINHEIT[1]> <WARENNAME[1]> an Bord.",
     "Now you have <GELD> pounds and <WARESCHIFF[1]> <WARENEINHEIT[1]> of <WARENNAME[1]> aboard."},
    {7, "Spanien zürnt.", "Spain is angry."},
};

// Lines separated by NUL bytes, in code page 437, scrambled as the
// engine's reader undoes it.
bool Logikdatei(const std::string& quelle, std::vector<uint8_t>& bytes) {
  std::string text;
  if (!NachCp437(quelle, text)) return false;
  for (char c : text) bytes.push_back(static_cast<uint8_t>(c == '\n' ? 0 : c) ^ LogikXor);
  return true;
}

bool Textdatei(const std::vector<Questtext>& texte, bool englisch, std::string& datei) {
  for (const Questtext& t : texte) {
    std::string zeile;
    if (!NachCp437(englisch ? t.En : t.De, zeile)) return false;
    datei += ":" + std::to_string(t.Nummer) + " " + zeile + "\r\n";
  }
  return true;
}

// The speakers' names of the English scripts.
std::string Englisch(std::string skript) {
  const std::pair<std::string, std::string> namen[] = {
      {"#6 Wirt", "#6 Innkeeper"}, {"#6 Händler", "#6 Trader"}, {"#6 Zunftmeister", "#6 Guildmaster"}, {"#6 Wärter", "#6 Jailer"}, {" Bote", " Messenger"}, {"(Bote:", "(Messenger:"}};
  for (const auto& [de, en] : namen) {
    for (size_t i = skript.find(de); i != std::string::npos; i = skript.find(de, i + en.size())) {
      skript.replace(i, de.size(), en);
    }
  }
  return skript;
}

bool SchreibeQuests(Demo& demo) {
  const Demoquest quests[] = {{"quest059", Tavernenskript, Tavernentexte},
                              {"quest058", Winterskript, Wintertexte},
                              {"quest070", Bundesskript, {}},
                              {"haendl01", Haendlerskript(), Haendlertexte},
                              {"zufh01", Zufallsskript, Zufallstexte},
                              {"mfm00002", Manufakturskript("Wärter"), Wachentexte},
                              {"mfm00001", Manufakturskript("Zunftmeister"), Gildentexte},
                              {"kroenx02", Kroenungsskript, Kroenungstexte}};
  for (const Demoquest& q : quests) {
    if (!SchreibeDemoquest(demo, q.Stamm, q.Skript, Englisch(q.Skript), q.Texte)) return false;
  }
  return true;
}

// ------------------------------------------------------------ presentations

// The presentations are opened by their bare names, the same files for
// both languages: each caption in the demo's language (with both, the
// German above the English).
std::string Introskript(const Demo& d) {
  return "; Der Anfang des Spiels\r\n"
         ">STARTE_MUSIK=intro.mid;\r\n"
         ">LADEBILD=intro1.piz,1,NORMAL,FADE_IN;\r\n"
         ">TEXT=\"" +
         InDemosprache(d, "Im Jahre des Herrn 1558 beginnt Euer Handel.",
                       "In the year of our Lord 1558 your trade begins.", "$") +
         "\";\r\n"
         ">DELAY=2;\r\n"
         ">LADEBILD=intro2.piz,3,FADE_OUT,FADE_IN;\r\n"
         ">TEXT=\"" +
         InDemosprache(d, "Zwölf Häfen warten auf Eure Schiffe.", "Twelve ports await your ships.", "$") +
         "\";\r\n"
         ">ANIPLAY_VOLL=intro.anm,\"00:00:00_255,255,255_" +
         InDemosprache(d, "Die Flotte läuft aus.", "The fleet sets sail.", " / ") + "_" +
         InDemosprache(d, "Zwölf Schiffe, ein Ziel.", "Twelve ships with one goal.", " / ") +
         "_00:03:00_255,220,60_1558_ _\";\r\n"
         ">LADEBILD=intro3.piz,2,NORMAL,FADE_IN;\r\n"
         ">DELAY=1;\r\n"
         ">STOPPE_MUSIK\r\n"
         ">LADEBILD=black.piz,1,FADE_OUT,NORMAL;\r\n";
}

std::string Extroskript(const Demo& d) {
  return "; Das Ende des Spiels\r\n"
         ">LADEBILD=extro1.piz,1,FADE_OUT,FADE_IN;\r\n"
         ">STARTE_SOUND=DUMMY;\r\n"
         ">TEXT=\"" +
         InDemosprache(d, "Die Armada ist geschlagen.", "The Armada is beaten.", "$") +
         "\";\r\n"
         ">DELAY=2;\r\n"
         ">STOPPE_SOUND\r\n"
         ">ANIPLAY_VOLL=extro.anm,\"00:00:00_255,255,255_" +
         InDemosprache(d, "Die Armada sinkt.", "The Armada sinks.", " / ") + "_" +
         InDemosprache(d, "Der Handel geht weiter.", "The trade goes on.", " / ") +
         "_\";\r\n"
         ">LADEBILD=black.piz,1,FADE_OUT,NORMAL;\r\n";
}

bool SchreibePraesentation(Demo& demo, const char* name, const std::string& utf8) {
  std::string text;
  if (!NachCp437(utf8, text)) {
    std::fprintf(stderr, "mkdemo: %s has a character outside code page 437\n", name);
    return false;
  }
  std::vector<uint8_t> bytes(text.begin(), text.end());
  for (uint8_t& b : bytes) b ^= PraesentationXor;
  demo.Schreibe(name, bytes);
  return true;
}

// ------------------------------------------------------------ pictures

Leinwand Buchseiten() {
  Leinwand l(640, 480, kHolz + 6);
  l.Rechteck(30, 40, 285, 400, kSand + 28);
  l.Rechteck(325, 40, 285, 400, kSand + 28);
  l.Dreieck(568, 60, 40, 48, kHolz + 12);
  l.Dreieck(34, 60, 40, 48, kHolz + 12);
  return l;
}

// A presentation picture of the width: sky, sea and a line of ships.
Leinwand Meerbild(int breite, const std::string& titel) {
  Leinwand l(breite, 480, kBlau + 20);
  l.Verlauf(0, 0, breite, 300, kBlau + 31, -16);
  l.Verlauf(0, 300, breite, 180, kWasser, 12);
  for (int x = 80; x < breite; x += 260) {
    l.Rechteck(x, 300, 120, 24, kHolz + 8);
    l.Dreieck(x + 20, 200, 80, 100, kWeiss);
  }
  for (int x = 20; x < breite; x += 320) l.Text(x, 440, titel, kWeiss);
  return l;
}

// A plate; the inventory's button marked by a crate, not by a word.
PlainBrush Knopf(int breite, int hoehe, int farbe, bool kiste) {
  Leinwand l(breite, hoehe, farbe);
  l.Rahmen(0, 0, breite, hoehe, kHolz + 2);
  if (kiste) Piktogramm(l, Zeichen::Kiste, 0, 0, breite, hoehe, kWeiss);
  return AlsBrush(l, 0, 0, true);
}

PlainBrush Pfeil(bool hoch) {
  Leinwand l(19, 45, 0);
  for (int j = 0; j < 20; ++j) {
    const int y = hoch ? 4 + j : 40 - j;
    l.Rechteck(9 - j / 2, y, j + 1, 1, kGold + 4);
  }
  l.Rechteck(7, hoch ? 24 : 4, 5, 17, kGold + 4);
  return AlsBrush(l, 0, 0);
}

void SchreibeBilder(Demo& demo) {
  SchreibeBild(demo, "BUCH.PIZ", Buchseiten());
  SchreibeBild(demo, "INTRO1.PIZ", Meerbild(640, "1558"));
  SchreibeBild(demo, "INTRO2.PIZ", Meerbild(1920, ""));
  SchreibeBild(demo, "INTRO3.PIZ", Meerbild(1088, ""));
  SchreibeBild(demo, "EXTRO1.PIZ", Meerbild(640, "1588"));
  SchreibeBrush(demo, "INVENT.BRU", PlainBrushsatzBytes({Knopf(75, 59, kHolz + 14, true)}));
  SchreibeBrush(demo, "INVEMENU.BRU", PlainBrushsatzBytes({Knopf(640, 121, kHolz + 10, false)}));
  SchreibeBrush(demo, "PHOCH.BRU", PlainBrushsatzBytes({Pfeil(true)}));
  SchreibeBrush(demo, "PRUNTER.BRU", PlainBrushsatzBytes({Pfeil(false)}));
  Leinwand siegel(30, 30, 0);
  siegel.Rechteck(3, 6, 24, 18, kSand + 26);
  siegel.Rechteck(11, 11, 8, 8, kFeuer + 10);
  SchreibeBrush(demo, "BRIEFSYM.BRU", PlainBrushsatzBytes({AlsBrush(siegel, 0, 0)}));
}

// Adds lines to a text file another area of the generator wrote.
void HaengeAn(Demo& demo, const std::string& pfad, const std::string& zeilen) {
  std::string datei = demo.wurzel + "/" + pfad;
  for (char& c : datei) {
    if (c == '\\') c = '/';
  }
  std::ifstream f(datei, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  demo.Schreibe(pfad, text.str() + zeilen);
}

// Every town's picture by its keyword (the scripts' HAFENBILD) and the quest
// item's icon.
std::string BildIniZeilen() {
  InitOrtstabelle();
  std::string zeilen;
  for (int t = 0; t < 12; ++t) zeilen += std::string(">") + Stadtschluessel[t] + "=" + Ortsbild(t) + ",1;\r\n";
  return zeilen + ">BRIEFSIEGEL=briefsym.bru,2;\r\n";
}

// The quest's animation settings beside its logic file: for each film its
// scenes play, the name and the window the film stands in (x, y, width,
// height, 16-bit little-endian), as the window mode frames it.
std::vector<uint8_t> Rechteckdatei(const std::string& skript) {
  std::vector<std::string> filme;
  for (size_t auf = skript.find('['); auf != std::string::npos; auf = skript.find('[', auf + 1)) {
    const size_t zu = skript.find(']', auf);
    if (zu == std::string::npos) break;
    const std::string name = skript.substr(auf + 1, zu - auf - 1);
    if (name.find('.') != std::string::npos && name.size() <= 12) filme.push_back(name);
  }
  if (filme.empty()) filme.push_back("");
  std::vector<uint8_t> bytes;
  for (const std::string& f : filme) {
    for (size_t i = 0; i < 13; ++i) bytes.push_back(i < f.size() ? uint8_t(f[i]) : 0);
    for (int wert : {297, 97, 306, 246}) {
      bytes.push_back(uint8_t(wert));
      bytes.push_back(uint8_t(wert >> 8));
    }
  }
  return bytes;
}

}  // namespace

bool SchreibeDemoquest(Demo& demo, const char* stamm, const std::string& skriptDe, const std::string& skriptEn,
                       const std::vector<Questtext>& texte) {
  for (const bool englisch : {false, true}) {
    const std::string pfad = std::string("QUEST\\") + (englisch ? "ENG" : "DEU") + "\\" + stamm;
    std::string asc;
    std::vector<uint8_t> lgk;
    if (!Textdatei(texte, englisch, asc) || !Logikdatei(englisch ? skriptEn : skriptDe, lgk)) {
      std::fprintf(stderr, "mkdemo: quest %s has a character outside code page 437\n", stamm);
      return false;
    }
    demo.Schreibe(pfad + ".lgk", lgk);
    demo.Schreibe(pfad + ".asc", asc);
    demo.Schreibe(pfad + ".ANC", Rechteckdatei(englisch ? skriptEn : skriptDe));
  }
  return true;
}

bool ErzeugeQuests(Demo& demo) {
  if (!LadeLeinwandSchrift()) return false;
  SchreibeBilder(demo);
  HaengeAn(demo, "bild.ini", BildIniZeilen());
  return SchreibeQuests(demo) && SchreibePraesentation(demo, "intro.scr", Introskript(demo)) &&
         SchreibePraesentation(demo, "extro.scr", Extroskript(demo));
}
