// The demo's wording of every UI text entry, in German and English (UTF-8
// here; the generator writes code page 437).
#include "tools/mkdemo/welt.h"

#include <cstdio>
#include <map>

namespace {

// Builds two complete tables of interface texts, one German and one English, that map an entry
// name to its UTF-8 wording. The constant arrays hold the wording. BaueTexte walks through them
// once per language, takes the De or En side of each pair and forms the names of numbered entries
// from a format and a start number. Oberflaechentext keeps both finished maps for the rest of the
// program, while Warenbezeichnung reads the goods array directly. The order of rows in a numbered
// array is part of the data, because the position decides the entry name.
struct Zweisprachig {
  // German wording, UTF-8. The pointer refers to a string literal, so the struct owns nothing and
  // can be copied freely. It must not be null, since the builders assign it to a std::string.
  const char* De;
  // English wording of the same entry, under the same rules as De. Where both languages use the
  // same word it is still written out, because no code falls back from one side to the other.
  const char* En;
};

// Single entries by name.
const std::pair<const char*, Zweisprachig> Einzeltexte[] = {
    // Towns and the pirate nest.
    {"Hamburg", {"Hamburg", "Hamburg"}},
    {"Edinburgh", {"Edinburgh", "Edinburgh"}},
    {"London", {"London", "London"}},
    {"Antwerpen", {"Antwerpen", "Antwerp"}},
    {"LeHavre", {"Le Havre", "Le Havre"}},
    {"LaRochelle", {"La Rochelle", "La Rochelle"}},
    {"Bayonne", {"Bayonne", "Bayonne"}},
    {"LaCoruna", {"La Coruna", "La Coruna"}},
    {"Lissabon", {"Lissabon", "Lisbon"}},
    {"Cadiz", {"Cadiz", "Cadiz"}},
    {"Barcelona", {"Barcelona", "Barcelona"}},
    {"Algier", {"Algier", "Algiers"}},
    {"Irland", {"Irland", "Ireland"}},
    // Lands.
    {"KeinLand", {"kein Land", "no land"}},
    {"England", {"England", "England"}},
    {"Deutschland", {"Deutschland", "Germany"}},
    {"Holland", {"Holland", "Holland"}},
    {"Frankreich", {"Frankreich", "France"}},
    {"Portugal", {"Portugal", "Portugal"}},
    {"Spanien", {"Spanien", "Spain"}},
    {"Algerien", {"Algerien", "Algeria"}},
    // Hot spots of the town view.
    {"M_Kajuete", {"Kajüte", "Cabin"}},
    {"M_Werft", {"Werft", "Shipyard"}},
    {"M_Kerker", {"Kerker", "Prison"}},
    {"M_Lager", {"Lagerhaus", "Warehouse"}},
    {"M_Haendler", {"Händler", "Trader"}},
    {"M_Thronsaal", {"Thronsaal", "Throne room"}},
    {"M_Taverne", {"Taverne", "Tavern"}},
    {"M_Rathaus", {"Rathaus", "Town hall"}},
    {"M_Gesandtschaft", {"Gesandtschaft", "Embassy"}},
    {"M_Kirche", {"Kirche", "Church"}},
    {"M_Schiessplatz", {"Kontor", "Trading office"}},
    // The saved run.
    {"Nein", {"Nein", "No"}},
    {"Ja", {"Ja", "Yes"}},
    {"Laden", {"Spiel laden", "Load game"}},
    {"Speichern", {"Spiel speichern", "Save game"}},
    {"Leer", {"- leer -", "- empty -"}},
    {"Ende", {"Spiel beenden", "Quit game"}},
    {"Autosave", {"Dieser Platz gehört dem automatischen Spielstand.", "This slot belongs to the autosave."}},
    {"Ueberschreiben", {"Diesen Spielstand überschreiben?", "Overwrite this saved game?"}},
    {"Spieloptionen", {"Spieloptionen", "Game options"}},
    {"GeraeuscheAus", {"Geräusche aus", "Sound effects off"}},
    {"GeraeuscheAn", {"Geräusche an", "Sound effects on"}},
    {"MusikAus", {"Musik aus", "Music off"}},
    {"MusikAn", {"Musik an", "Music on"}},
    {"AtmosAus", {"Hintergrundklänge aus", "Ambient sounds off"}},
    {"AtmosAn", {"Hintergrundklänge an", "Ambient sounds on"}},
    {"SeiteVor", {"Weiter", "Next"}},
    {"SeiteZur", {"Zurück", "Back"}},
    {"Spieler", {"Spieler", "Player"}},
    {"Captain", {"Kapitän", "Captain"}},
    {"Schiffe", {"Schiffe", "Ships"}},
    {"Kurs", {"Kurs", "Course"}},
    {"SpielaniAn", {"Filme an", "Films on"}},
    {"SpielaniAus", {"Filme aus", "Films off"}},
    {"Gesamt", {"Gesamt", "Total"}},
    {"Mannschaft", {"Mannschaft", "Crew"}},
    {"Kapitaene", {"Kapitäne", "Captains"}},
    {"Beutegeld", {"Beutegeld", "Prize money"}},
    {"Nord", {"Nord", "North"}},
    {"Nordwest", {"Nordwest", "Northwest"}},
    {"West", {"West", "West"}},
    {"Suedwest", {"Südwest", "Southwest"}},
    {"Sued", {"Süd", "South"}},
    {"Suedost", {"Südost", "Southeast"}},
    {"Ost", {"Ost", "East"}},
    {"Nordost", {"Nordost", "Northeast"}},
    {"Kaufen", {"Kaufen", "Buy"}},
    {"Verkaufen", {"Verkaufen", "Sell"}},
    {"Anfangsgebot", {"Mindestgebot", "Opening bid"}},
    {"Einwohner", {"Einwohner", "Inhabitants"}},
    {"Land", {"Land", "Country"}},
    {"Beuteschiff", {"Prise", "Prize ship"}},
    {"Urkunde", {"Urkunde", "Certificate"}},
    {"Zeile01", {"Im Namen Ihrer Majestät der Königin", "In the name of Her Majesty the Queen"}},
    {"Zeile02", {"Gegeben zu London, im Palast von Whitehall", "Given at London, in the Palace of Whitehall"}},
    {"in", {"in", "in"}},
    {"Stadt", {"Stadt", "Town"}},
    {"Stadtname", {"Stadt", "Town"}},
    {"Schiff", {"Schiff", "Ship"}},
    {"Preis", {"Preis", "Price"}},
    {"Geld", {"Geld", "Money"}},
    {"Kapazitaet", {"Kapazität", "Capacity"}},
    {"Max", {"Höchstens", "At most"}},
    {"Ankauf", {"Ankauf", "Purchase"}},
    {"Verkauf", {"Verkauf", "Sale"}},
    {"Pfund", {"Pfund", "pounds"}},
    {"Tonnen", {"Tonnen", "tons"}},
    {"Knoten", {"Knoten", "knots"}},
    {"Schiffsrechnung", {"Schiffsrechnung", "Ship's bill"}},
    {"Geschwindigkeit", {"Geschwindigkeit", "Speed"}},
    {"Restschuld", {"Restschuld", "Balance due"}},
    {"Schiffstyp", {"Schiffstyp", "Ship type"}},
    {"Schiffsname", {"Schiffsname", "Ship's name"}},
    {"Bauzeit", {"Bauzeit", "Building time"}},
    {"Besatzung", {"Besatzung", "Crew"}},
    {"Bewaffnung", {"Bewaffnung", "Armament"}},
    {"Tage", {"Tage", "days"}},
    {"Tagen", {"Tagen", "days"}},
    {"Matrosen", {"Matrosen", "Sailors"}},
    {"Bestellung", {"Bestellung", "Order"}},
    {"Typ", {"Typ", "Type"}},
    {"Prozent", {"Prozent", "percent"}},
    {"Name", {"Name", "Name"}},
    {"Groesse", {"Größe", "Size"}},
    {"Kanonen", {"Kanonen", "Cannons"}},
    {"Erloes", {"Erlös", "Proceeds"}},
    {"Seite", {"Seite", "Page"}},
    {"Tuer", {"Tür", "Door"}},
    {"am", {"am", "on"}},
    {"Zustand", {"Zustand", "Condition"}},
    {"Reparaturzeit", {"Reparaturzeit", "Repair time"}},
    {"Kubikmeter", {"Kubikmeter", "cubic metres"}},
    {"Versteigerung", {"Versteigerung", "Auction"}},
    {"Angreifen", {"Angreifen", "Attack"}},
    {"Einlaufen", {"Einlaufen", "Enter port"}},
    {"Buch", {"Buch", "Book"}},
    {"Haendler", {"Händler", "Trader"}},
    {"Nach", {"Nach", "To"}},
    {"Sonderwaren", {"Sonderwaren", "Bargains"}},
    {"Neubau", {"Neubau", "New ship"}},
    {"Umbau", {"Umbau", "Refit"}},
    {"Waffen", {"Waffen", "Weapons"}},
    {"Abwracken", {"Abwracken", "Break up"}},
    {"Hafenmeister", {"Hafenmeister", "Harbour master"}},
    {"Karte", {"Seekarte", "Sea chart"}},
    {"Schreibzeug", {"Schreibzeug", "Writing set"}},
    {"Kiste", {"Kiste", "Chest"}},
    {"Anschlag", {"Anschlag", "Notice"}},
    {"Lampe", {"Lampe", "Lamp"}},
    {"Piratenlogbuch", {"Piratenlogbuch", "Pirate log"}},
    {"Warentermingeschaefte", {"Warentermingeschäfte", "Goods futures"}},
    {"Warenkreditgeschaefte", {"Warenkredite", "Goods credits"}},
    {"Segel", {"Segel", "Sails"}},
    {"Rumpf", {"Rumpf", "Hull"}},
    {"Kapaz", {"Kapazität", "Capacity"}},
    {"Leute", {"Leute", "Men"}},
    {"Reparatur", {"Reparatur", "Repair"}},
    {"Frist", {"Frist", "Term"}},
    {"Schiffsneubau", {"Schiffsneubau", "Ship order"}},
    {"Haeuser", {"Häuser", "Houses"}},
    {"Merchant_KL01", {"Der Kaufmannsgilde beitreten", "Join the merchants' guild"}},
    {"Merchant_KL02", {"Kontorbuch der Gilde", "The guild's ledger"}},
    {"Merchant_KL03", {"Fahrten der Kaufmannsgilde", "Voyages of the merchants' guild"}},
    {"Manufaktur", {"Manufaktur", "Manufactory"}},
    {"Motivation", {"Arbeitseifer", "Diligence"}},
    {"Knechte", {"Knechte", "Workers"}},
    {"Konfession", {"Konfession", "Confession"}},
    {"Mfm", {"Verwalter", "Manager"}},
    {"Summe", {"Summe", "Total"}},
    {"Kassenbest", {"Kassenbestand", "Cash in hand"}},
    {"Lagerkasse", {"Manufakturkasse", "Manufactory chest"}},
    {"Schiffskasse", {"Schiffskasse", "Ship's chest"}},
    {"Jahre", {"Jahre", "years"}},
    {"InsSchiff", {"Ins Schiff", "Into the ship"}},
    {"InsLager", {"Ins Lager", "Into the store"}},
    {"Entlassen", {"Entlassen", "Dismiss"}},
    {"Einstellen", {"Anheuern", "Hire"}},
    {"VERFUEGT", {"verfügbar", "available"}},
};

// The WG texts by number; numbers no screen shows get a neutral line.
const std::pair<int, Zweisprachig> WGTexte[] = {
    {1, {"Prozent für", "percent for"}},
    {2, {"fehlen noch", "still missing"}},
    {3, {"Die Werft nimmt zur Zeit keinen Auftrag von Euch an.", "The shipyard will not take an order from you at present."}},
    {4, {"Euer Auftrag:", "Your order:"}},
    {5, {"Ihr habt bei dieser Werft schon einen Auftrag.", "You already have an order at this shipyard."}},
    {6, {"Das Schiff", "The ship"}},
    {7, {"liegt noch im Dock.", "is still in dock."}},
    {8, {"Alle Helligen und Docks der Werft sind belegt.", "All slips and docks of the yard are taken."}},
    {9, {"Eure Flotte kann die Ladung dieses Schiffes nicht übernehmen.", "Your fleet cannot take over this ship's cargo."}},
    {10, {"Ihr habt nicht genug Geld, um das Schiff abzuholen.", "You do not have enough money to collect the ship."}},
    {11, {"Für den Bau fehlt noch:", "Still missing for the build:"}},
    {12, {"Barvermögen", "Cash"}},
    {13, {"Zustand der Segel", "Condition of the sails"}},
    {14, {"Wie viel soll ausgebessert werden?", "How much shall be repaired?"}},
    {15, {"Höchstens", "At most"}},
    {16, {"Die Arbeit dauert", "The work takes"}},
    {17, {"Zustand des Rumpfes", "Condition of the hull"}},
    {19, {"Wollt Ihr den Auftrag erteilen?", "Do you want to place the order?"}},
    {20, {"Schiffstyp", "Ship type"}},
    {21, {"Schiffsname", "Ship's name"}},
    {22, {"Neuer Name", "New name"}},
    {23, {"Auskunft", "Information"}},
    {24, {"Rumpf ausbessern", "Repair the hull"}},
    {25, {"Segel flicken", "Mend the sails"}},
    {29, {"Lagerhaus", "Warehouse"}},
    {30, {"Ein Lagerhaus zurückgeben", "Give up a warehouse"}},
    {31, {"Lagerhäuser in", "Warehouses in"}},
    {32, {"zu verkaufen", "for sale"}},
    {33, {"Ihr sitzt noch ein für", "you remain in prison for"}},
    {34, {"Ihr seid frei!", "you are free!"}},
    {35, {"Die Manufaktur gehört nun Euch.", "The manufactory is yours now."}},
    {37, {"Dieses Lagerhaus kaufen?", "Buy this warehouse?"}},
    {38, {"Das Lagerhaus gehört nun Euch.", "The warehouse is yours now."}},
    {39, {"Dafür habt Ihr nicht genug Geld.", "You do not have enough money for that."}},
    {40, {"Löhne", "Wages"}},
    {41, {"Manufaktur übernehmen? Der Verwalter ist", "Take over the manufactory? Its manager is"}},
    {43, {"Ihr werdet hier noch gebraucht und könnt nicht auslaufen.", "You are still needed here and cannot set sail."}},
    {44, {"Dieses Lagerhaus ausbessern lassen?", "Have this warehouse repaired?"}},
    {45, {"wird von der Pest heimgesucht", "is struck by the plague"}},
    {46, {"ist frei von der Pest", "is free of the plague"}},
    {47, {"Sturmfluten verwüsten das Umland", "storm floods ravage the land"}},
    {48, {"eine Dürre lässt die Ernte verdorren", "a drought withers the harvest"}},
    {49, {"Unruhen brechen aus", "riots break out"}},
    {50, {"ein großes Feuer wütet in der Stadt", "a great fire rages in the town"}},
    {51, {"eine Seuche legt die Werft still", "an epidemic halts the shipyard"}},
    {52, {"die Werft arbeitet wieder", "the shipyard is working again"}},
    {53, {"ein schweres Unglück trifft die Stadt", "a heavy disaster strikes the town"}},
    {54, {"Ratten fressen die Lagerhäuser leer", "rats plunder the warehouses"}},
    {55, {"Chronik der Stadt", "Town chronicle"}},
    {56, {"Ihr könnt die Heuer Eurer Mannschaft nicht bezahlen.", "You cannot pay your crew's wages."}},
    {57, {"Euch fehlen", "You lack"}},
    {58, {"Matrosen anheuern oder entlassen?", "Hire or dismiss sailors?"}},
    {59, {"Ihr habt keine Matrosen übrig.", "You have no sailors to spare."}},
    {60, {"Ihr habt schon zu wenige Matrosen an Bord.", "You already have too few sailors aboard."}},
    {61, {"Auf Euren Schiffen ist kein Platz mehr frei.", "There is no room left on your ships."}},
    {62, {"Wöchentliche Heuer:", "Weekly wages:"}},
    {63, {"Die Liegegebühr beträgt am Tag", "The harbour dues per day are"}},
    {64, {"Wie viele Matrosen wollt Ihr anheuern?", "How many sailors do you want to hire?"}},
    {65, {"Wie viele Matrosen wollt Ihr entlassen?", "How many sailors do you want to dismiss?"}},
    {66, {"Soll die Mannschaft abgemustert werden?", "Shall the crew be paid off?"}},
    {68, {"Wollt Ihr dieses Schiff kaufen?", "Do you want to buy this ship?"}},
    {69, {"Ihr habt hier kein Lagerhaus, das versteigert werden kann.", "You have no warehouse here that can be auctioned."}},
    {70, {"Lagerhäuser zur Versteigerung", "Warehouses for auction"}},
    {71, {"Die nächste Versteigerung ist in", "The next auction is in"}},
    {72, {"Trotzdem anmelden?", "Register anyway?"}},
    {73, {"Wollt Ihr die Piratenflagge hissen?", "Do you want to hoist the pirate flag?"}},
    {74, {"Der Hafen ist in Sicht. Angreifen oder einlaufen?", "The port is in sight. Attack or enter?"}},
    {75, {"Wie viele Tage wollt Ihr auf See warten?", "How many days do you want to wait at sea?"}},
    {76, {"Wollt Ihr angreifen?", "Do you want to attack?"}},
    {77, {"ein Pirat wurde gefasst und eingekerkert", "a pirate was caught and imprisoned"}},
    {78, {"Ihr habt nicht genug freien Lagerraum für die Waren.", "You lack free warehouse room for the goods."}},
    {79, {"Wollt Ihr die Piratenflagge einholen?", "Do you want to strike the pirate flag?"}},
    {80, {"Hier gibt es für Euch nichts abzuwarten.", "There is nothing for you to wait for here."}},
    {81, {"Bieter, drückt Eure Taste:", "Bidder, press your key:"}},
    {82, {"Diese Taste ist schon vergeben.", "That key is already taken."}},
    {83, {"Taste gemerkt.", "Key noted."}},
    {84, {"Gebot von", "Bid by"}},
    {85, {"über", "of"}},
    {86, {"bietet!", "bids!"}},
    {87, {"Für dieses Gebot reicht Euer Geld nicht.", "You cannot afford this bid."}},
    {88, {"Zum Ersten:", "Going once:"}},
    {89, {"Zum Zweiten:", "Going twice:"}},
    {90, {"Zum Dritten - verkauft!", "Going three times - sold!"}},
    {91, {"Den Zuschlag erhält", "The lot goes to"}},
    {92, {"Versteigerung in", "Auction in"}},
    {93, {"Die Stadt bietet ein Lagerhaus an:", "The town offers a warehouse:"}},
    {94, {"Lagerhaus aus dem Besitz von", "Warehouse formerly owned by"}},
    {95, {"Matrosen, die nicht unter der Piratenflagge fahren und von Bord gingen:",
          "Sailors who would not sail under the pirate flag and went ashore:"}},
    {96, {"Gesichtet", "Sighted"}},
    {97, {"unter der Flagge von", "flying the flag of"}},
    {99, {"Klar zum Gefecht!", "Clear for action!"}},
    {100, {"Wollt Ihr Euch dem Gegner stellen?", "Will you face the enemy?"}},
    {101, {"Wollt Ihr ein Schiff kaufen oder verkaufen?", "Do you want to buy or sell a ship?"}},
    {102, {"Zur Zeit steht kein Schiff zum Verkauf.", "No ship is for sale at present."}},
    {103, {"Die Werft kann keine weiteren Schiffe annehmen.", "The yard cannot take any more ships."}},
    {104, {"Der Rest Eurer Flotte kann die Ladung nicht tragen.", "The rest of your fleet cannot carry the cargo."}},
    {105, {"Dafür reicht Euer Geld nicht.", "You cannot afford that."}},
    {106, {"Versteigerung in", "auction in"}},
    {108, {"Piratennest", "pirates' nest"}},
    {109, {"Beute verteilen", "Share out the booty"}},
    {110, {"Proviant ausgeben", "Issue provisions"}},
    {111, {"Soll die Beute verteilt werden?", "Shall the booty be shared out?"}},
    {112, {"Für die Anteile reicht Euer Geld nicht.", "You lack the money for the shares."}},
    {113, {"Es gibt keine Beute zu verteilen.", "There is no booty to share."}},
    {114, {"Bestimmt zuerst ein Flaggschiff.", "First choose a flagship."}},
    {115, {"Heute ist Versteigerung!", "The auction is today!"}},
    {116, {"Es ist keine Versteigerung geplant.", "No auction is planned."}},
    {117, {"Es ist kein Proviant an Bord!", "There are no provisions aboard!"}},
    {118, {"Die Mannschaft murrt über die karge Kost.", "The crew grumbles at the meagre fare."}},
    {119, {"Die Mannschaft ist zufrieden.", "The crew is content."}},
    {120, {"Die Mannschaft feiert ein Festmahl.", "The crew enjoys a feast."}},
    {121, {"Erst muss die Beute verteilt werden.", "The booty must be shared out first."}},
    {122, {"Fischer haben Euch aufgelesen und nach London gebracht.", "Fishermen picked you up and brought you to London."}},
    {123, {"Ihr seid mit Eurem letzten Schiff untergegangen. Das Spiel ist für Euch vorbei.", "You went down with your last ship. The game is over for you."}},
    {124, {"Ihr habt den Kredit nicht genutzt; er steht wieder bereit.", "You did not use the credit; it is available again."}},
    {125, {"Knechte in der Manufaktur:", "Workers in the manufactory:"}},
    {126, {"Verbleibende Knechte:", "Workers left:"}},
    {127, {"Knechte jetzt:", "Workers now:"}},
    {128, {"Ihr besitzt hier keine Manufaktur.", "You own no manufactory here."}},
    {129, {"Wollt Ihr Euch die Erträge auszahlen lassen?", "Do you want to collect the returns?"}},
    {130, {"entkommen", "escaped"}},
    {131, {"Die Stadt kauft für", "The town buys for"}},
    {132, {"Pfund von", "pounds from"}},
    {133, {"Ihr schuldet der Stadt", "You owe the town"}},
    {134, {"Geschichte des Jahres", "History of the year"}},
    {135, {"Keine weiteren Seiten.", "No further pages."}},
    {136, {"Erste Seite", "First page"}},
    {137, {"Versteigerung morgen", "auction tomorrow"}},
    {138, {"Ausrüstung der Flotte", "Equipment of the fleet"}},
    {139, {"Beuteanteile", "Booty shares"}},
    {140, {"Ihr habt zu wenige Kapitäne für Eure Schiffe.", "You have too few captains for your ships."}},
    {141, {"Betrag", "Amount"}},
    {142, {"Wie viele Knechte?", "How many workers?"}},
    {143, {"Wen wollt Ihr anheuern?", "Whom do you want to hire?"}},
    {144, {"Aufgabenliste", "List of duties"}},
    {145, {"im Dienst der Krone", "in the Crown's service"}},
    {146, {"Gesandtschaft in", "Embassy in"}},
    {147, {"Kontorbuch der Kaufmannsgilde", "Ledger of the merchants' guild"}},
    {148, {"Auszahlung", "Payout"}},
    {149, {"Euer Anteil", "Your stake"}},
    {150, {"Die Werft ist wegen der Seuche geschlossen.", "The shipyard is closed because of the epidemic."}},
    {151, {"Der Handel ruht wegen der Seuche.", "Trade is halted because of the epidemic."}},
    {152, {"Die Taverne ist wegen der Seuche geschlossen.", "The tavern is closed because of the epidemic."}},
    {153, {"Seegefecht", "Sea fight"}},
    {154, {"Piratenangriff", "Pirate attack"}},
    {155, {"Hafenangriff", "Harbour attack"}},
    {156, {"unentschieden", "undecided"}},
    {157, {"Ihr habt das Gefecht gewonnen.", "You won the fight."}},
    {158, {"gewonnen", "won"}},
    {159, {"verloren", "lost"}},
    {160, {"Ihr konntet Euch zurückziehen.", "You managed to withdraw."}},
    {161, {"Eure Flotte wurde versenkt.", "Your fleet has been sunk."}},
    {162, {"Der Gegner ist geflohen.", "The enemy fled."}},
    {163, {"Der Kampf wurde abgebrochen.", "The fight was broken off."}},
    {164, {"Angriff auf", "Attack on"}},
    {165, {"Unruhe unter der Mannschaft!", "Unrest among the crew!"}},
    {166, {"Die Matrosen verlangen mehr Heuer.", "The sailors demand higher wages."}},
    {167, {"Wollt Ihr die überzähligen Matrosen an Land setzen?", "Do you want to set the surplus sailors ashore?"}},
    {168, {"Meuterei! Die Mannschaft bemächtigt sich der Schiffe auf See.", "Mutiny! The crew seizes the ships at sea."}},
    {169, {"Sonderangebote", "Bargains"}},
    {170, {"Heute gibt es keine Sonderangebote.", "There are no bargains today."}},
    {171, {"Piratenlogbuch", "Pirate log"}},
    {172, {"Welches Schiff wollt Ihr abgeben?", "Which ship will you hand over?"}},
    {173, {"Soll die Werft die Arbeit übernehmen?", "Shall the yard do the work?"}},
    {174, {"Das Schiff ist fertig in", "The ship will be ready in"}},
    {175, {"Anleihen der Stadt", "Loans of the town"}},
    {176, {"Quartal", "quarter"}},
    {177, {"Die Stadt sucht", "The town seeks"}},
    {178, {"Zinsen im Jahr", "interest a year"}},
    {179, {"Eure Einlage im Quartal", "Your deposit this quarter"}},
    {180, {"Zurückgezahlt, zum Abheben", "Repaid to you, to withdraw"}},
    {181, {"Geld verleihen", "Lend money"}},
    {182, {"Geld zurückfordern", "Reclaim money"}},
    {183, {"Spende für die Kirche", "Donation to the church"}},
    {184, {"Spenden", "Donate"}},
    {185, {"Die reichsten Handelshäuser", "The richest trading houses"}},
    {186, {"Vermögen", "Wealth"}},
    {187, {"Rangordnung bei Hofe", "Order of rank at court"}},
    {188, {"nehmt Ihr den Titel an?", "do you accept the title?"}},
    {190, {"Die Königin verlässt den Saal.", "The queen leaves the hall."}},
    {191, {"Wählt Euer Wappen", "Choose your coat of arms"}},
    {192, {"ist an der Reihe", "it is your turn"}},
    {193, {"Wie viele Spieler?", "How many players?"}},
    {194, {"Name des Handelshauses", "Name of the trading house"}},
    {195, {"Erster Spieler", "First player"}},
    {196, {"Zweiter Spieler", "Second player"}},
    {197, {"Dritter Spieler", "Third player"}},
    {198, {"Vierter Spieler", "Fourth player"}},
    {199, {"Die Handelsherren von 1558", "The merchant venturers of 1558"}},
    {200, {"im Hafen", "in port"}},
    {201, {"verloren", "lost"}},
    {202, {"Abfahrt in", "Departure in"}},
    {203, {"geringes Wagnis", "low risk"}},
    {204, {"mäßiges Wagnis", "moderate risk"}},
    {205, {"hohes Wagnis", "high risk"}},
    {206, {"sehr hohes Wagnis", "very high risk"}},
    {207, {"unbekanntes Wagnis", "unknown risk"}},
    {208, {"Die Stadt ist sehr reich.", "The town is very rich."}},
    {209, {"Die Stadt ist wohlhabend.", "The town is prosperous."}},
    {210, {"Die Stadt lebt bescheiden.", "The town lives modestly."}},
    {211, {"Die Stadt ist arm.", "The town is poor."}},
    {212, {"Die Stadt ist bettelarm.", "The town is destitute."}},
    {213, {"Ablehnen", "Decline"}},
    {214, {"Katholiken", "Catholics"}},
    {215, {"Anglikaner", "Anglicans"}},
    {216, {"Lutheraner", "Lutherans"}},
    {217, {"Lagerbuch", "Warehouse book"}},
    {218, {"Eure Lagerhäuser", "Your warehouses"}},
    {219, {"Eure Manufaktur", "Your manufactory"}},
    {220, {"Palast", "Palace"}},
    {221, {"Kaufmannsgilde", "Merchants' guild"}},
    {222, {"sticht in See", "puts to sea"}},
    {225, {"Neues Spiel", "New game"}},
    {226, {"Neues Spiel beginnen", "Start a new game"}},
    {227, {"Letztes Spiel fortsetzen", "Continue the last game"}},
    {228, {"Spielstand laden", "Load a saved game"}},
    {230, {"Texte immer zeigen", "Always show texts"}},
    {231, {"Texte nur ohne Film", "Texts only without films"}},
    {232, {"Seeschlachten selbst führen", "Command sea battles"}},
    {233, {"Seeschlachten berechnen", "Calculate sea battles"}},
    {234, {"Lager", "Store"}},
    {235, {"Auf die Schiffe", "Onto the ships"}},
    {236, {"Von den Schiffen", "Off the ships"}},
    {238, {"Kerker von", "Prison of"}},
    {247, {"weitere Lagerhäuser", "more warehouses"}},
    {248, {"Manufaktur aufgeben", "Give up the manufactory"}},
    {250, {"Platz", "Place"}},
    {251, {"Aus dem Spiel aussteigen", "Leave the game"}},
    {300, {"Die Mannschaft beruhigt sich; Eure Kapitäne halten Ordnung.", "The crew calms down; your captains keep order."}},
    {301, {"Die Mannschaft beruhigt sich, doch es fehlen Kapitäne.", "The crew calms down, but captains are lacking."}},
    {302, {"Eure Kapitäne halten Ordnung, aber die Mannschaft ist knapp.", "Your captains keep order, but the crew is short."}},
    {303, {"Die Lage bleibt angespannt.", "The situation remains tense."}},
    {304, {"Ihr könnt Euer letztes Schiff nicht abgeben.", "You cannot hand over your last ship."}},
    {305, {"Die Werft kann das Schiff jetzt nicht aufnehmen.", "The yard cannot take the ship now."}},
    {306, {"Geld zurückfordern? Die Stadt wird es Euch übel nehmen.", "Reclaim your money? The town will resent it."}},
    {307, {"Die Königin hält Hof", "The queen holds court"}},
    {308, {"Ein bis vier Kaufleute können spielen.", "One to four merchants may play."}},
    {309, {"Euer erstes Schiff", "Your first ship"}},
    {310, {"soll heißen:", "shall be named:"}},
    {311, {"Mit Vorgeschichte beginnen", "Start with the prologue"}},
    {312, {"Sofort beginnen", "Start at once"}},
    {313, {"Beenden", "Quit"}},
    {314, {"Wie wollt Ihr beginnen?", "How do you want to begin?"}},
    {315, {"wählt als Erster ein Wappen", "chooses a coat of arms first"}},
    {316, {"Esc: nicht mitbieten", "Esc: do not bid"}},
    {317, {"Wollt Ihr wieder die Piratenflagge hissen?", "Hoist the pirate flag once more?"}},
    {318, {"Piraten kreuzen vor der Küste", "pirates cruise off the coast"}},
    {319, {"Ihr habt kein Schiff!", "You have no ship!"}},
    {320, {"Zur Zeit ist keine Fahrt angekündigt.", "No voyage is announced at present."}},
    {321, {"Der Ausguck meldet", "The lookout reports"}},
    {322, {"Nichts in Sicht.", "Nothing in sight."}},
    {323, {"Piraten in Sicht!", "Pirates in sight!"}},
    {324, {"Das Spiel wurde gespeichert.", "The game has been saved."}},
    {325, {"Das Logbuch konnte nicht geladen werden.", "The logbook could not be loaded."}},
    {326, {"Kosten des Umbaus", "Cost of the conversion"}},
    {327, {"Das Schiff wurde abgewrackt.", "The ship has been broken up."}},
    {328, {"Umladen beenden?", "Finish reloading?"}},
    {329, {"Ein morsches Schiff ist gesunken!", "A rotten ship has sunk!"}},
    {330, {"Wollt Ihr das Spiel wirklich beenden?", "Do you really want to quit the game?"}},
    {331, {"Wollt Ihr die Manufaktur aufgeben?", "Do you want to give up the manufactory?"}},
    {332, {"Ihr erhaltet", "You receive"}},
    {333, {"Die Geschichte zu Ende spielen", "Finish the story"}},
    {334, {"Einen Titel erringen", "Win a title"}},
    {335, {"Ein Vermögen erwerben", "Amass a fortune"}},
    {336, {"Bis zu einem Tag spielen", "Play until a date"}},
    {337, {"Ziel des Spiels", "Goal of the game"}},
    {338, {"Startkapital und erstes Schiff", "Starting capital and first ship"}},
    {339, {"Schlussrangliste", "Final ranking"}},
    {340, {"der Handelshäuser", "of the trading houses"}},
    {341, {"Gewonnen hat", "The winner is"}},
    {342, {"Das Spielziel ist erreicht. Spiel beenden?", "The goal is reached. End the game?"}},
    {343, {"Einverstanden mit", "Agreed:"}},
    {400, {"Euer verschollenes Schiff ist zurückgekehrt.", "Your missing ship has returned."}},
    {401, {"Das wartende Schiff ist ohne Mannschaft verrottet.", "The waiting ship has rotted without a crew."}},
    {402, {"Mannschaft und Kapitäne wurden aufgefüllt.", "Crew and captains have been topped up."}},
    {403, {"Erst müsst Ihr Euren Auftrag zu Ende bringen.", "First you must finish your mission."}},
    {404, {"Wollt Ihr Euren Auftrag aufgeben?", "Do you want to give up your mission?"}},
    {405, {"Solange Ihr im Auftrag unterwegs seid, baut die Werft nicht für Euch.", "While you are on a mission the yard builds nothing for you."}},
    {406, {"Wollt Ihr die Geschichte abbrechen?", "Do you want to abandon the story?"}},
    {407, {"Verloren ist: ", "Lost: "}},
    {408, {"Erbeutet: ", "Captured: "}},
    {409, {"Der automatische Spielstand lässt sich nicht öffnen.", "The autosave could not be opened."}},
};

// Goods: name and unit.
const Zweisprachig Warennamen[30] = {
    {"Getreide", "Grain"},          {"Salz", "Salt"},
    {"Heringe", "Herring"},         {"Bier", "Beer"},
    {"Pökelfleisch", "Salt meat"},  {"Stockfisch", "Stockfish"},
    {"Gewürze", "Spices"},          {"Bauholz", "Timber"},
    {"Segeltuch", "Sailcloth"},     {"Wolle", "Wool"},
    {"Hanf", "Hemp"},               {"Tuch", "Cloth"},
    {"Pech", "Pitch"},              {"Pelze", "Furs"},
    {"Wein", "Wine"},               {"Silber", "Silver"},
    {"Kupfer", "Copper"},           {"Zinn", "Tin"},
    {"Blei", "Lead"},               {"Glaswaren", "Glassware"},
    {"Eisen", "Iron"},              {"Zucker", "Sugar"},
    {"Baumwolle", "Cotton"},        {"Leder", "Leather"},
    {"Schießpulver", "Gunpowder"},  {"Entermesser", "Cutlasses"},
    {"Pistolen", "Pistols"},        {"Musketen", "Muskets"},
    {"Schwere Kanonen", "Heavy cannons"}, {"Leichte Kanonen", "Light cannons"},
};
// The units as the quest texts count them ("fünf <unit>", "five <unit>"):
// in the form that follows a number above one.
const Zweisprachig Masseeinheiten[30] = {
    {"Sack", "sacks"},     {"Fass", "barrels"},  {"Fass", "barrels"},   {"Fass", "barrels"},
    {"Fass", "barrels"},   {"Fass", "barrels"},  {"Pfund", "pounds"},   {"Fuder", "loads"},
    {"Ballen", "bales"},   {"Ballen", "bales"},  {"Ballen", "bales"},   {"Ballen", "bales"},
    {"Fass", "barrels"},   {"Bündel", "bundles"}, {"Fass", "barrels"},  {"Barren", "ingots"},
    {"Barren", "ingots"},  {"Barren", "ingots"}, {"Barren", "ingots"},  {"Kisten", "crates"},
    {"Barren", "ingots"},  {"Kisten", "crates"}, {"Ballen", "bales"},   {"Bündel", "bundles"},
    {"Fass", "kegs"},      {"Stück", "pieces"},  {"Stück", "pieces"},   {"Stück", "pieces"},
    {"Stück", "pieces"},   {"Stück", "pieces"},
};

// Becomes Spieler01 to Spieler12, so row 0 is Spieler01. These names are separate from the single
// entry Spieler, which holds the plain word for a player.
const Zweisprachig Spielernamen[12] = {
    {"Haus Hansen", "House Hansen"},       {"Haus Wittenborg", "House Wittenborg"},
    {"Haus Ferrante", "House Ferrante"},   {"Haus Oldenburg", "House Oldenburg"},
    {"Compagnie Duval", "Compagnie Duval"}, {"Casa Mendoza", "Casa Mendoza"},
    {"Huis van Rijn", "Huis van Rijn"},    {"Casa Albuquerque", "Casa Albuquerque"},
    {"Firma Kessler", "Firma Kessler"},    {"Gresham & Sohn", "Gresham & Son"},
    {"Haus Vasquez", "House Vasquez"},     {"Haus MacLeod", "House MacLeod"},
};

// Traders per town, 19 characters at most.
const char* const Haendlernamen[12] = {
    "Hinrich Sievers", "Angus Reid", "Thomas Gresley", "Jan de Smet", "Pierre Leclerc",
    "Jacques Morin", "Bernat Etchart", "Diego Varela", "Joao Pereira", "Luis Navarro",
    "Jordi Puig", "Ali ben Hassan"};

// Becomes Schiffsname01 to Schiffsname20. The single entry Schiffsname without a number is the
// label for a ship's name, so the two-digit suffix is what keeps names and label apart in the map.
const Zweisprachig Schiffsnamen[20] = {
    {"Gute Hoffnung", "Good Hope"},   {"Seeadler", "Sea Eagle"},
    {"Morgenstern", "Morning Star"},  {"Fortuna", "Fortune"},
    {"Nordlicht", "Northern Light"},  {"Delphin", "Dolphin"},
    {"Sankt Georg", "Saint George"},  {"Elisabeth", "Elizabeth"},
    {"Meerkatze", "Sea Cat"},         {"Graue Gans", "Grey Goose"},
    {"Roter Löwe", "Red Lion"},       {"Windsbraut", "Whirlwind"},
    {"Silbermöwe", "Silver Gull"},    {"Falke", "Falcon"},
    {"Pelikan", "Pelican"},           {"Wappen von Hamburg", "Arms of Hamburg"},
    {"Drache", "Dragon"},             {"Einhorn", "Unicorn"},
    {"Goldener Hirsch", "Golden Hind"}, {"Schwan", "Swan"}};

// Becomes Piratenname00 to Piratenname19. Unlike the ship names above, this family counts from 0,
// so the row index and the number in the entry name are the same: row 3, the captain called Crow,
// is Piratenname03.
const Zweisprachig Piratennamen[20] = {
    {"Rotbart", "Redbeard"},                 {"Schwarzer Jack", "Black Jack"},
    {"Einauge Mortimer", "One-Eye Mortimer"}, {"Kapitän Krähe", "Captain Crow"},
    {"Tom Kettle", "Tom Kettle"},            {"Sancho el Cuervo", "Sancho el Cuervo"},
    {"Jean Bras-de-Fer", "Jean Bras-de-Fer"}, {"Graue Meg", "Grey Meg"},
    {"Hendrik der Hai", "Hendrik the Shark"}, {"Will Blackwood", "Will Blackwood"},
    {"Murad Rais", "Murad Rais"},            {"Pedro Navaja", "Pedro Navaja"},
    {"Klaus Störtebrand", "Klaus Stortebrand"}, {"Bloody Ned", "Bloody Ned"},
    {"Salé Hamid", "Sale Hamid"},            {"Diego Diablo", "Diego Diablo"},
    {"Gilles le Rouge", "Gilles le Rouge"},  {"Morgan Flint", "Morgan Flint"},
    {"Anne Cutlass", "Anne Cutlass"},        {"Barnabas Croft", "Barnabas Croft"}};

// Becomes Piratenschiffsname00 to Piratenschiffsname19, counted from 0 like the pirates' own
// names. Both arrays have 20 rows, so a number that is valid for one is valid for the other.
const Zweisprachig Piratenschiffsnamen[20] = {
    {"Blutige Mary", "Bloody Mary"},  {"Schwarzer Rabe", "Black Raven"},
    {"Seeteufel", "Sea Devil"},       {"Höllenhund", "Hellhound"},
    {"Sturmvogel", "Storm Petrel"},   {"Totenkopf", "Death's Head"},
    {"Nachtfalke", "Nighthawk"},      {"Rache", "Revenge"},
    {"Krake", "Kraken"},              {"Hai", "Shark"},
    {"Skorpion", "Scorpion"},         {"Schwarze Perle", "Black Pearl"},
    {"Geier", "Vulture"},             {"Wilde Jagd", "Wild Hunt"},
    {"Satansbraten", "Hell's Spawn"}, {"Wolf", "Wolfhound"},
    {"Viper", "Adder"},               {"Tigerhai", "Tiger Shark"},
    {"Donnerkeil", "Thunderbolt"},    {"Galgenvogel", "Gallows Bird"}};

// Becomes Monat01 to Monat12, the usual calendar numbers: row 2, March, is Monat03. A month
// counted from 0, as in the C struct tm, needs 1 added before it is used in the entry name.
const Zweisprachig Monate[12] = {
    {"Januar", "January"}, {"Februar", "February"}, {"März", "March"},
    {"April", "April"},    {"Mai", "May"},          {"Juni", "June"},
    {"Juli", "July"},      {"August", "August"},    {"September", "September"},
    {"Oktober", "October"}, {"November", "November"}, {"Dezember", "December"}};

// Becomes Wochentag0 to Wochentag6 with Monday as 0 and Sunday as 6. The C library's tm_wday
// starts with Sunday as 0, so such a value has to be shifted first: Sunday 0 becomes 6 and Monday
// 1 becomes 0, that is (tm_wday + 6) % 7.
const Zweisprachig Wochentage[7] = {
    {"Montag", "Monday"},     {"Dienstag", "Tuesday"}, {"Mittwoch", "Wednesday"},
    {"Donnerstag", "Thursday"}, {"Freitag", "Friday"}, {"Samstag", "Saturday"},
    {"Sonntag", "Sunday"}};

// Becomes Typ_01 to Typ_07. Row 0, the sloop, is Typ_01 and row 6, the war galleon, is Typ_07.
// Swapping two rows would swap the names shown for two type numbers.
const Zweisprachig Schiffstypen[7] = {
    {"Schaluppe", "Sloop"},   {"Kogge", "Cog"},         {"Karavelle", "Caravel"},
    {"Holk", "Hulk"},         {"Galeone", "Galleon"},   {"Karacke", "Carrack"},
    {"Kriegsgaleone", "War galleon"}};

// Becomes ZunftName01 to ZunftName06. The words name workshops, such as a brewery or a ropewalk,
// and not the people of a guild, whatever the name of the array suggests.
const Zweisprachig Zunftnamen[6] = {
    {"Weberei", "Weaving mill"}, {"Brauerei", "Brewery"},   {"Schmiede", "Smithy"},
    {"Seilerei", "Ropewalk"},    {"Gerberei", "Tannery"},   {"Böttcherei", "Cooperage"}};

// Becomes Konfession0 to Konfession3, as adjectives. The order is Catholic, Lutheran, Anglican,
// Muslim. The WG texts 214 to 216 name the believers as Catholics, Anglicans, Lutherans, so a
// number from here cannot simply be added to 214: Lutheran is 1 here, but 214 + 1 gives the
// Anglicans.
const Zweisprachig Konfessionen[4] = {
    {"katholisch", "Catholic"}, {"lutherisch", "Lutheran"}, {"anglikanisch", "Anglican"},
    {"muslimisch", "Muslim"}};
// The same four confessions as nouns for a person, with the article included because it differs in
// English ("a Lutheran", "an Anglican"). The rows must stay in the order of Konfessionen, so that
// KonfPerson1 and Konfession1 both mean Lutheran.
const Zweisprachig Konfessionspersonen[4] = {
    {"ein Katholik", "a Catholic"}, {"ein Lutheraner", "a Lutheran"},
    {"ein Anglikaner", "an Anglican"}, {"ein Muslim", "a Muslim"}};

// Ten steps of esteem from worst to best, which become Ansehen_Stadt00 to Ansehen_Stadt09. Row 0
// is hated, row 4 is unknown and row 9 is revered. The scale only reads correctly while the rows
// keep this rising order.
const Zweisprachig Ansehensworte[10] = {
    {"verhasst", "hated"},         {"verachtet", "despised"},   {"unbeliebt", "disliked"},
    {"beargwöhnt", "distrusted"},  {"unbekannt", "unknown"},    {"geduldet", "tolerated"},
    {"bekannt", "known"},          {"geschätzt", "esteemed"},   {"hoch geachtet", "highly respected"},
    {"verehrt", "revered"}};

// Six conditions of a warehouse from worst to best, which become ZustandH01 to ZustandH06. The
// numbers start at 1, so derelict is ZustandH01 and as new is ZustandH06. A condition counted from
// 0 would be off by one step.
const Zweisprachig Lagerzustaende[6] = {
    {"baufällig", "derelict"}, {"schadhaft", "damaged"}, {"abgenutzt", "worn"},
    {"ordentlich", "sound"},   {"gut", "good"},          {"wie neu", "as new"}};

// The message table: 4 no money, 6 no room, 7 nothing to trade.
const Zweisprachig Meldungen[18] = {
    {"Das geht so nicht.", "That will not do."},
    {"Bitte wählt zuerst eine Ware.", "Please choose a good first."},
    {"Die Menge ist zu groß.", "The amount is too large."},
    {"Dafür reicht Euer Geld nicht.", "You cannot afford that."},
    {"Der Händler hat keine Ware mehr.", "The trader is out of stock."},
    {"In Euren Schiffen ist kein Platz mehr.", "There is no room left in your holds."},
    {"Davon habt Ihr nichts.", "You have none of that."},
    {"Euer Lagerhaus ist voll.", "Your warehouse is full."},
    {"Ihr habt hier kein Lagerhaus.", "You have no warehouse here."},
    {"Der Händler will das nicht kaufen.", "The trader will not buy that."},
    {"Ihr habt kein Schiff im Hafen.", "You have no ship in port."},
    {"Die Stadt gewährt Euch keinen Kredit.", "The town grants you no credit."},
    {"Der Kredit ist schon vergeben.", "The credit has been taken already."},
    {"Der Termin ist verstrichen.", "The due date has passed."},
    {"Der Liefervertrag ist erfüllt.", "The delivery contract is fulfilled."},
    {"Die Lieferung fehlt noch.", "The delivery is still missing."},
    {"Hier gibt es nichts zu tun.", "There is nothing to do here."},
    {"Kommt später wieder.", "Come back later."}};

// Notices 11-36 (11 collapse, 12 capacity, 13 contract failed, 14 ship
// sale, 25-28 the storm report by strength, 35 disaster, 36 goods
// destroyed).
const Zweisprachig Nachrichten[26] = {
    {"Euer Lagerhaus ist eingestürzt. Die Waren darin sind verloren.", "Your warehouse has collapsed. The goods in it are lost."},
    {"Euer Lagerhaus fasst weniger; ein Teil der Waren ging verloren.", "Your warehouse holds less now; some goods were lost."},
    {"Ihr habt den Liefervertrag nicht erfüllt. Die Stadt ist erzürnt.", "You failed to fulfil the delivery contract. The town is angry."},
    {"Die Werft hat Euer Schiff verkauft und Euch den Erlös gutgeschrieben.", "The yard has sold your ship and credited you the proceeds."},
    {"Eure Manufaktur hat gut gearbeitet.", "Your manufactory has worked well."},
    {"Eure Manufaktur steht still.", "Your manufactory is idle."},
    {"Die Knechte verlangen ihren Lohn.", "The workers demand their wages."},
    {"Eure Anleihe wurde zurückgezahlt.", "Your loan has been repaid."},
    {"Eine Handelsfahrt der Gilde ist zurückgekehrt.", "A voyage of the guild has returned."},
    {"Eine Handelsfahrt der Gilde ist verloren.", "A voyage of the guild has been lost."},
    {"Die Stadt hat ein Lagerhaus zu vergeben.", "The town has a warehouse to let."},
    {"Euer Kredit läuft bald ab.", "Your credit runs out soon."},
    {"Euer Kredit ist fällig.", "Your credit is due."},
    {"Eine Lieferung wird erwartet.", "A delivery is expected."},
    {"Ein leichter Sturm ist über Eure Flotte gezogen. Segel und Rümpfe haben nur wenig gelitten.",
     "A light storm passed over your fleet. Sails and hulls suffered little."},
    {"Ein schwerer Sturm hat Eure Flotte gepackt. Segel sind zerrissen, die Rümpfe ächzen.",
     "A heavy storm seized your fleet. Sails are torn and the hulls are groaning."},
    {"Ein Sturm von großer Gewalt hat Eure Schiffe schwer beschädigt; ein Teil der Ladung ging über Bord.",
     "A violent storm has badly damaged your ships; part of the cargo went overboard."},
    {"Ein verheerender Sturm hat Eure Flotte beinahe versenkt; viel Ladung ging über Bord.",
     "A devastating storm almost sank your fleet; much of the cargo went overboard."},
    {"Die Gesandtschaft erwartet Euch.", "The embassy expects you."},
    {"Die Kirche dankt für Eure Spende.", "The church thanks you for your donation."},
    {"Der Rat der Stadt wünscht Euch zu sprechen.", "The town council wishes to speak to you."},
    {"Eure Mannschaft hat in der Taverne gefeiert.", "Your crew has been celebrating in the tavern."},
    {"Eure Waren wurden verzollt.", "Your goods have been cleared through customs."},
    {"Man spricht in der Stadt über Euch.", "People in town are talking about you."},
    {"Ein Unglück hat die Stadt getroffen; Euer Lager hat gelitten.", "Disaster struck the town; your warehouse suffered."},
    {"Ratten haben Waren in Eurem Lagerhaus vernichtet.", "Rats have destroyed goods in your warehouse."}};

// Tool-tips of the place screens.
const Zweisprachig MaSchiffe[6] = {
    {"Fahrt nach Danzig", "Voyage to Danzig"},       {"Fahrt nach Venedig", "Voyage to Venice"},
    {"Fahrt nach Bergen", "Voyage to Bergen"},       {"Fahrt nach Archangelsk", "Voyage to Archangel"},
    {"Fahrt nach Smyrna", "Voyage to Smyrna"},       {"Fahrt nach Riga", "Voyage to Riga"}};
// Becomes Lager_KL01 to Lager_KL06. Row 4 ends in "in", so Lager_KL05 is only the start of a
// phrase and reads as complete once a town's name follows it.
const Zweisprachig Lagerhinweise[6] = {
    {"Lagerbuch", "Warehouse book"},  {"Lagerverwalter", "Storekeeper"}, {"Tür", "Door"},
    {"Waage", "Scales"},              {"Lagerhaus in", "Warehouse in"},   {"Zum Hafen", "To the harbour"}};
// Becomes Taverne_KL01 to Taverne_KL08. With eight rows this is the longest of the place screens'
// tip lists, so the count given to Familie cannot be carried over from a neighbouring list.
const Zweisprachig Tavernenhinweise[8] = {
    {"Zunftmeister", "Guild master"}, {"Matrosen anheuern", "Hire sailors"}, {"Wirt", "Innkeeper"},
    {"Würfelspieler", "Dice players"}, {"Zurück auf die Straße", "Back to the street"},
    {"Verwegene Gestalten", "Shady figures"}, {"Piratenkapitäne", "Pirate captains"}, {"Kapitäne", "Captains"}};
// Becomes Gesandtschaft_KL01 to Gesandtschaft_KL07. The second tip has the same wording as WG0144,
// the list of duties, but the two are independent entries: a change to one does not reach the
// other.
const Zweisprachig Gesandtschaftshinweise[7] = {
    {"Gesandter", "Envoy"},   {"Aufgabenliste", "List of duties"}, {"Schreiber", "Clerk"},
    {"Bekanntmachungen", "Notices"}, {"Karte", "Map"}, {"Wache", "Guard"}, {"Ausgang", "Exit"}};
// Becomes Vorraum_KL01 to Vorraum_KL06, the tips for the room before the throne room. The first
// row leads on to the throne room and the last one leads out.
const Zweisprachig Vorraumhinweise[6] = {
    {"Zum Thronsaal", "To the throne room"}, {"Kammerdiener", "Chamberlain"}, {"Wartebank", "Bench"},
    {"Wache", "Guard"}, {"Gemälde", "Painting"}, {"Ausgang", "Exit"}};
// Becomes Rathaus_KL01 to Rathaus_KL07. The German words stand without an article, like the other
// tips, so they work as short labels and would not fit into a running sentence unchanged.
const Zweisprachig Rathaushinweise[7] = {
    {"Bürgermeister", "Mayor"}, {"Lagerhäuser", "Warehouses"}, {"Stadtbuch", "Town book"},
    {"Chronik", "Chronicle"},   {"Versteigerungen", "Auctions"}, {"Anleihen", "Loans"}, {"Schreiber", "Clerk"}};
// Becomes Kirche_KL01 to Kirche_KL07. The exit is the last row, number 07, as it also is in the
// embassy list, while the anteroom list with its six rows has it at 06.
const Zweisprachig Kirchenhinweise[7] = {
    {"Pfarrer", "Priest"}, {"Opferstock", "Alms box"}, {"Altar", "Altar"},
    {"Beichtstuhl", "Confessional"}, {"Kerzen", "Candles"}, {"Glocke", "Bell"}, {"Ausgang", "Exit"}};
// Becomes Kerker00 to Kerker05. Of the place lists this one counts from 0 and has no KL in its
// entry names, so the door, row 4, is Kerker04, whereas the door of the warehouse, row 2, is
// Lager_KL03.
const Zweisprachig Kerkerworte[6] = {
    {"Zelle", "Cell"},  {"Wärter", "Jailer"}, {"Gitter", "Bars"},
    {"Mitgefangener", "Fellow prisoner"}, {"Tür", "Door"}, {"Fenster", "Window"}};
// Becomes FASS01 to FASS07. The rows are commands, not things in a picture: place the order,
// rename, start, step to the next or previous ship, cancel, and go back to the yard.
const Zweisprachig Fasshinweise[7] = {
    {"Auftrag erteilen", "Place the order"}, {"Namen ändern", "Change the name"},
    {"Arbeit beginnen", "Start the work"},   {"Nächstes Schiff", "Next ship"},
    {"Voriges Schiff", "Previous ship"},     {"Abbrechen", "Cancel"},
    {"Zurück zur Werft", "Back to the yard"}};
// German names of ten voyage destinations. They are plain strings and not pairs, so the English
// names need a second array with the same length and order. The order also differs from MaSchiffe:
// the fourth place here is Riga, while the fourth voyage there goes to Archangel.
const char* const Gildenziele[10] = {"Danzig", "Venedig", "Bergen", "Riga", "Archangelsk",
                                     "Smyrna", "Konstantinopel", "Lübeck", "Neapel", "Tunis"};
// English counterpart of Gildenziele. Row i must name the same place in both arrays, because the
// builder picks one array as a whole and numbers it without comparing the two. A place added to
// only one of them would shift the later names in that language.
const char* const GildenzieleEn[10] = {"Danzig", "Venice", "Bergen", "Riga", "Archangel",
                                       "Smyrna", "Constantinople", "Lubeck", "Naples", "Tunis"};

// The UI names of the twelve ports, for the closed-place notices.
const Zweisprachig Haefen[12] = {
    {"Hamburg", "Hamburg"}, {"Edinburgh", "Edinburgh"}, {"London", "London"},
    {"Antwerpen", "Antwerp"}, {"Le Havre", "Le Havre"}, {"La Rochelle", "La Rochelle"},
    {"Bayonne", "Bayonne"}, {"La Coruna", "La Coruna"}, {"Lissabon", "Lisbon"},
    {"Cadiz", "Cadiz"}, {"Barcelona", "Barcelona"}, {"Algier", "Algiers"}};

using Texttabelle = std::map<std::string, std::string>;

// Adds a numbered family of two-language texts to the table. Row i gets the name formed from
// format and erste + i, so erste sets the number of the first row. With "Nachricht%03d" and erste
// 11, row 0 becomes Nachricht011 and row 25 becomes Nachricht036. The format must contain exactly
// one conversion for an int. The array arrives as a pointer without its length, so anzahl must not
// exceed the number of rows.
void Familie(Texttabelle& t, const char* format, int erste, const Zweisprachig* werte, int anzahl,
             bool en) {
  // With anzahl 0 the loop does not run and the table stays as it was.
  for (int i = 0; i < anzahl; ++i) {
    char name[64];
    // The 64 bytes leave ample room: the longest names formed here, such as Piratenschiffsname19,
    // have about 20 characters. snprintf stops at the buffer's end and always adds the closing
    // zero, so a longer format would give a cut name, and rows with equal cut names would
    // overwrite each other.
    std::snprintf(name, sizeof name, format, erste + i);
    // The text is copied into the map's own std::string. Assignment through operator[] replaces an
    // entry that already has this name, so when two families produce the same name the later call
    // wins without any message.
    t[name] = en ? werte[i].En : werte[i].De;
  }
}

// Variant for texts that need no choice of language: people's names, which are the same in both,
// and lists where the caller has already picked the language. The compiler chooses it by the array
// of plain strings and the absent en argument. Numbering and limits are the same as in the
// two-language variant.
void Familie(Texttabelle& t, const char* format, int erste, const char* const* werte, int anzahl) {
  for (int i = 0; i < anzahl; ++i) {
    char name[64];
    // The number is again erste + i, so with "H_Name%02d" and erste 1 the third trader, row 2,
    // gets the name H_Name03.
    std::snprintf(name, sizeof name, format, erste + i);
    // No language is applied at this point. A plain list that differs between German and English
    // has to be chosen before the call, as is done for the destinations.
    t[name] = werte[i];
  }
}

// Adds twelve notices that a place is closed today, one per port in the order of Haefen. stamm is
// the start of the entry name. ortDe includes its article, because German needs Der, Die or Das
// depending on the noun, while ortEn is the bare noun and receives "The" here.
void Geschlossen(Texttabelle& t, const char* stamm, const char* ortDe, const char* ortEn, bool en) {
  for (int i = 0; i < 12; ++i) {
    // The number runs from 0 to 11 without a leading zero, so the names end in 0, 1 and so on up
    // to 11. For the shipyard and i = 3 the entry GeschlossenWerft3 reads "Die Werft von Antwerpen
    // ist heute geschlossen." or "The shipyard of Antwerp is closed today." Each branch starts
    // with a std::string, because two plain character pointers cannot be joined with +.
    t[std::string(stamm) + std::to_string(i)] =
        en ? std::string("The ") + ortEn + " of " + Haefen[i].En + " is closed today."
           : std::string(ortDe) + " von " + Haefen[i].De + " ist heute geschlossen.";
  }
}

// Builds the whole table for one language. Names do not depend on en, so the German and the
// English table have exactly the same entries and differ only in their wording. A new text
// therefore has to be supplied in both languages. The steps use the same map and later ones would
// replace earlier entries of equal name, so a new family needs a name pattern of its own.
Texttabelle BaueTexte(bool en) {
  Texttabelle t;
  // Each row names its entry itself, so rows in Einzeltexte can be moved or inserted without
  // changing any other entry. This is the difference from the numbered arrays, where position
  // counts.
  for (const auto& [name, text] : Einzeltexte) {
    t[name] = en ? text.En : text.De;
  }
  // The WG rows carry their number explicitly, which allows gaps in the list. Reordering the rows
  // changes nothing, but a number used twice would keep only the later text.
  for (const auto& [nummer, text] : WGTexte) {
    char name[16];
    // Four digits with leading zeros: number 7 becomes WG0007 and number 343 becomes WG0343. That
    // takes six characters and the closing zero, so 16 bytes are enough for these numbers.
    std::snprintf(name, sizeof name, "WG%04d", nummer);
    t[name] = en ? text.En : text.De;
  }
  // These 40 numbers are the gaps in WGTexte. Together, texts and gaps fill the blocks 1 to 260,
  // 300 to 350 and 400 to 410 without a hole. Numbers between the blocks, such as 261 or 399, get
  // no entry. When one of these numbers receives a real text in WGTexte it must be removed from
  // this list, because this loop runs later and would replace the text with the dash.
  for (int n : {18, 26, 27, 28, 36, 42, 67, 98, 107, 189, 223, 224, 229, 237, 239, 240, 241, 242,
                243, 244, 245, 246, 249, 252, 253, 254, 255, 256, 257, 258, 259, 260, 344, 345, 346,
                347, 348, 349, 350, 410}) {
    // The same size as in the loop above, as the names have the same form with four digits.
    char name[16];
    // The format must match the one used for the real WG texts. With fewer digits the name for 18
    // would be WG18 and the gap at WG0018 would remain.
    std::snprintf(name, sizeof name, "WG%04d", n);
    // The neutral line is a dash and not an empty string, so the entry exists and has visible
    // content. It is the same in German and English.
    t[name] = "-";
  }
  // Ware01 is row 0 of Warennamen, grain. Warenbezeichnung takes the row index itself, so its
  // argument 0 and the entry Ware01 give the same word.
  Familie(t, "Ware%02d", 1, Warennamen, 30, en);
  // The square brackets are ordinary characters of the entry name, and the number counts from 0
  // without padding: Masseeinheit[0] to Masseeinheit[29]. For the same good this number is one
  // lower than the one in its Ware entry, so salt is Ware02 and its unit is Masseeinheit[1]. The
  // rows of both arrays must stay aligned, or a good would be counted in another good's unit.
  Familie(t, "Masseeinheit[%d]", 0, Masseeinheiten, 30, en);
  // Twelve names are stored although the start texts speak of one to four players, so the family
  // covers more houses than human players can take.
  Familie(t, "Spieler%02d", 1, Spielernamen, 12, en);
  // No en argument, as the traders have the same names in both languages. The texts still have to
  // fit code page 437: "Joao" stands without a tilde, and that code page has no a with a tilde.
  Familie(t, "H_Name%02d", 1, Haendlernamen, 12);
  // The start number 1 belongs to this family alone. The two pirate families that follow start at
  // 0, so the same row index gives different numbers: row 0 is Schiffsname01 but Piratenname00.
  Familie(t, "Schiffsname%02d", 1, Schiffsnamen, 20, en);
  // With start 0 and 20 rows the last entry is Piratenname19. There is no Piratenname20.
  Familie(t, "Piratenname%02d", 0, Piratennamen, 20, en);
  // Uses the same start and count as the pirates' names, so the two number ranges match from 00 to
  // 19.
  Familie(t, "Piratenschiffsname%02d", 0, Piratenschiffsnamen, 20, en);
  // The leading zero matters for the first nine months: March is found under Monat03 and not under
  // Monat3.
  Familie(t, "Monat%02d", 1, Monate, 12, en);
  // One digit without padding, as the numbers end at 6.
  Familie(t, "Wochentag%d", 0, Wochentage, 7, en);
  // The underscore belongs to the entry name. It also keeps the family apart from the single entry
  // Typ, which is the label for the type.
  Familie(t, "Typ_%02d", 1, Schiffstypen, 7, en);
  // The capital N in the middle is significant, since the map compares names exactly. Looking up
  // Zunftname01 would find nothing.
  Familie(t, "ZunftName%02d", 1, Zunftnamen, 6, en);
  // The single entry Konfession, the label, stays untouched, as the family's names carry a digit.
  Familie(t, "Konfession%d", 0, Konfessionen, 4, en);
  // Shares its numbering with the adjectives in the line above. Both calls must keep start 0 and
  // count 4, so that one number selects adjective and noun together.
  Familie(t, "KonfPerson%d", 0, Konfessionspersonen, 4, en);
  // Two digits although the numbers only run from 0 to 9, so the worst step is Ansehen_Stadt00 and
  // not Ansehen_Stadt0.
  Familie(t, "Ansehen_Stadt%02d", 0, Ansehensworte, 10, en);
  // Starts at 1, unlike the esteem scale before it. The H at the end of the stem also separates
  // these names from the single entry Zustand.
  Familie(t, "ZustandH%02d", 1, Lagerzustaende, 6, en);
  // Three digits, starting at 1, so row 3 of Meldungen is Meldung004, the answer when the money is
  // short, and row 5 is Meldung006, the one for full holds. A message inserted in the middle would
  // move all later ones to other numbers. New messages belong at the end, with the count raised
  // here.
  Familie(t, "Meldung%03d", 1, Meldungen, 18, en);
  // The start at 11 gives each row the number row + 11. The four storm reports, rows 14 to 17,
  // thus become Nachricht025 to Nachricht028, and the last row, 25, becomes Nachricht036. This
  // step creates no entries for the numbers 1 to 10.
  Familie(t, "Nachricht%03d", 11, Nachrichten, 26, en);
  // Six voyages, MA_Schiff01 to MA_Schiff06. Their numbers do not match those of the destinations
  // added below: Riga is MA_Schiff06 but Merchant_Ziele_04.
  Familie(t, "MA_Schiff%02d", 1, MaSchiffe, 6, en);
  // The count 6 must equal the number of rows in the array, here and for the tip lists that
  // follow. A smaller count would leave the last tips without an entry, a larger one would read
  // past the array.
  Familie(t, "Lager_KL%02d", 1, Lagerhinweise, 6, en);
  // Eight rows, two more than the warehouse list before it.
  Familie(t, "Taverne_KL%02d", 1, Tavernenhinweise, 8, en);
  // Seven rows, so the way out is Gesandtschaft_KL07.
  Familie(t, "Gesandtschaft_KL%02d", 1, Gesandtschaftshinweise, 7, en);
  // Six rows, so the way out is Vorraum_KL06.
  Familie(t, "Vorraum_KL%02d", 1, Vorraumhinweise, 6, en);
  // The fourth tip, Rathaus_KL04, is the chronicle, whose heading is a separate text, WG0055.
  Familie(t, "Rathaus_KL%02d", 1, Rathaushinweise, 7, en);
  // Seven rows, from the priest at Kirche_KL01 to the exit at Kirche_KL07.
  Familie(t, "Kirche_KL%02d", 1, Kirchenhinweise, 7, en);
  // Start 0 instead of 1 is deliberate in the data: Kerker00 is the cell. Changing it to match the
  // neighbouring lists would move each word to the next number and leave Kerker00 without an
  // entry.
  Familie(t, "Kerker%02d", 0, Kerkerworte, 6, en);
  // The stem is written in capitals, and the lookup is case-sensitive, so the names have to be
  // used as FASS01 to FASS07.
  Familie(t, "FASS%02d", 1, Fasshinweise, 7, en);
  // The language is decided here, because this call uses the variant of Familie for plain strings.
  // Both arrays have ten rows, so the count fits either choice. The second place is
  // Merchant_Ziele_02, which is "Venedig" in German and "Venice" in English.
  Familie(t, "Merchant_Ziele_%02d", 1, en ? GildenzieleEn : Gildenziele, 10);
  // The German text brings its article along, the English one does not. Passing "the trader" would
  // give "The the trader of Hamburg is closed today."
  Geschlossen(t, "GeschlossenHaendler", "Der Händler", "trader", en);
  // Neuter noun, hence Das. The article is the reason why the German side cannot use one fixed
  // beginning for all four places.
  Geschlossen(t, "GeschlossenRathaus", "Das Rathaus", "town hall", en);
  // This notice gives no reason for the closure. The texts for a yard closed by the epidemic are
  // separate entries, WG0051 and WG0150.
  Geschlossen(t, "GeschlossenWerft", "Die Werft", "shipyard", en);
  // Fourth and last place, which brings the closing notices to 4 x 12 = 48 entries.
  Geschlossen(t, "GeschlossenGesandtschaft", "Die Gesandtschaft", "embassy", en);
  // Returned by value. The local map is moved or built directly in the caller's variable, so its
  // strings are not copied one by one.
  return t;
}

}  // namespace

// Gives read access to the finished table of one language. Callers receive a reference to a map
// that lives until the program ends, so they may keep it and need not copy it. For a name that may
// be absent they need find or at, since operator[] is not available on a const map.
const std::map<std::string, std::string>& Oberflaechentext(bool englisch) {
  // A static local is built once, when control first reaches it, and C++ guarantees this even if
  // several threads call at the same time. The first call therefore carries the cost of building,
  // and later calls only return a reference.
  static const Texttabelle deutsch = BaueTexte(false);
  // Built in the same first call as the German table, whichever language was asked for. Both maps
  // then exist side by side, so a caller can hold the two references at once and compare the
  // languages.
  static const Texttabelle englischeTexte = BaueTexte(true);
  // Only the choice between two existing maps happens here. Repeated calls with the same argument
  // return the same object.
  return englisch ? englischeTexte : deutsch;
}

// Returns the name of a good without building or searching the tables. ware is the row in
// Warennamen and must be between 0 and 29: 0 is grain and 29 the light cannons. The number in the
// matching entry name is one higher, so ware 6, spices, corresponds to Ware07. The result is UTF-8
// like the tables.
const char* Warenbezeichnung(int ware, bool englisch) {
  // The returned pointer refers to a string literal. It stays valid for the whole run, and the
  // caller must neither free nor change it.
  return englisch ? Warennamen[ware].En : Warennamen[ware].De;
}
