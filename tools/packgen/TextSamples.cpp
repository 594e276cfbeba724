// The text tables "text.<code>.bin" of the six languages: every text in
// English, French, German, Spanish, Italian and Japanese. Trick names stay
// as skaters say them, in English, and so do the names of people and of
// branded parts. In Japanese, which puts no spaces between words, "|" marks
// where a line or a dialog's page may break: the tables hold the byte 0x11
// there, which the text fields lay out as an invisible break and the HUD's
// dialog pages at.

#include "TextSamples.h"

#include "GlyphRasterizer.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/TextTableWriter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds one binary text file per language out of tables written here as literals and adds it to
// the pack. The table functions each return one table, and a shared list built on first use
// gathers them in the order that gives them their numbers. To write a file, one language's column
// of that list goes through the table writer, with the Japanese break marks swapped on the way;
// the same list also yields the set of characters in use. Position carries meaning throughout: a
// language is a column, while tables and texts are numbers, so inserting or reordering moves
// whatever follows.
const char* const kLanguages[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
// Also the length of every Words array. Raising it still compiles with the old lists, since
// missing entries of an aggregate become empty strings, so a new language would show blanks until
// each list gets its word.
constexpr size_t kLanguageCount = std::size(kLanguages);
// The index of "JP" in kLanguages, kept by hand. A language inserted before it must move this
// number too, or the break marks would be replaced in the wrong language's texts.
constexpr size_t kJapanese = 5;

// A text in each language, in the order of kLanguages.
using Words = std::array<std::string, kLanguageCount>;

// One row of a table. Its text number is not stored: it is the row's place in SampleTable::texts.
struct SampleText
{
    // What the game can ask for instead of the number. Names repeat between tables (PLAY is in
    // both MENU and BUTTONS), so a name identifies a text only together with its table.
    std::string name;
    Words words;
};

// A table's own number is likewise not stored: it follows from the table's place in Tables().
struct SampleTable
{
    // Points to a string literal, which lives as long as the program, so nothing here owns or
    // frees it.
    const char* name;
    // The index is the text number, so a gap in the numbers has to be filled with an empty text
    // and cannot just be left out.
    std::vector<SampleText> texts;
};

// A text that reads the same in every language: a trick's name, a person's,
// a branded part's.
SampleText Same(const std::string& name, const std::string& text)
{
    // One copy for each language, written out by hand: with a seventh language this list needs a
    // seventh entry, or that language's text stays empty.
    return { name, { text, text, text, text, text, text } };
}

// Each language's words with the number in place of their "%d".
Words Numbered(const Words& formats, int number)
{
    // Works on a copy, so that a caller can use the same formats again for the next number, as the
    // loops over parts, trophies and challenges do.
    Words words = formats;
    // Each language is searched on its own because the number's place differs: with 7, "Challenge
    // %d: score..." becomes "Challenge 7: score..." and "チャレンジ%d：" becomes "チャレンジ7：".
    for (std::string& text : words) {
        // Finds the first "%d" only; a second one in the same text would stay in the table. A byte
        // search is enough in UTF-8, as the bytes of a multibyte character never equal an ASCII
        // character.
        const size_t at = text.find("%d");
        // A text without "%d" is left as it is. The test is needed, since replace() throws
        // std::out_of_range when given npos as its position.
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(number));
    }
    return words;
}

// Texts at fixed numbers of a table after its listed ones; the numbers
// between hold empty texts.
std::vector<SampleText> AtNumbers(std::vector<SampleText> texts, const std::vector<std::pair<size_t, SampleText>>& at)
{
    // The pairs must come in rising order of number, with no number below the count of texts
    // already listed. A text whose number is already passed is not put in its place but appended
    // at the end, and shifts the ones after it until the next gap takes up the difference.
    for (const auto& [number, text] : at) {
        // Fills the gap up to the number. With the seven texts of SystemTable and the number 17,
        // it adds UNUSED_7 to UNUSED_16, ten texts that are empty in all languages; the names
        // carry their own numbers, so they stay distinct within the table.
        while (texts.size() < number)
            texts.push_back({ "UNUSED_" + std::to_string(texts.size()), {} });
        // Here the size equals the number if the order was kept, so the appended text gets exactly
        // that index.
        texts.push_back(text);
    }
    return texts;
}

// Table 0: the words of the system's boxes, then at fixed numbers the
// levels' display names, the map's destination line (one "%s" for the
// name), the challenge's out-of-area alert and its loss.
SampleTable SystemTable()
{
    // These take the numbers 0 to 6. Up to ten more can follow them and use up the empty texts
    // before 17; an eleventh would push the level names off their numbers.
    const std::vector<SampleText> boxes = {
        { "LOADING", { "Loading...", "Chargement...", "Laden...", "Cargando...", "Caricamento...", "読み込み中..." } },
        { "PAUSED", { "Paused", "Pause", "Pause", "Pausa", "Pausa", "ポーズ" } },
        { "OK", { "OK", "OK", "OK", "Aceptar", "OK", "OK" } },
        { "CANCEL", { "Cancel", "Annuler", "Stopp", "Cancelar", "Annulla", "キャンセル" } },
        { "YES", { "Yes", "Oui", "Ja", "Sí", "Sì", "はい" } },
        { "NO", { "No", "Non", "Nein", "No", "No", "いいえ" } },
        { "NO_NETWORK",
          { "No network connection. Try again later!", "Pas de connexion réseau. Réessaie plus tard !",
            "Keine Netzwerkverbindung. Versuch es später noch einmal!", "No hay conexión de red. ¡Inténtalo más tarde!",
            "Nessuna connessione di rete. Riprova più tardi!",
            "ネットワークに|接続できません。|あとで|もう一度|試してください。" } },
    };
    // The numbers 7 to 16, 22 to 24, 27 and 29 to 31 come out as empty texts. The "%d" of the
    // alert and the "%s" of the destination stay in the table as they are, to be filled in when
    // the text is shown; Numbered is not used on them.
    return { "SYSTEM",
             AtNumbers(
                 boxes,
                 {
                     { 17,
                       { "LEVEL_WONDERLAND",
                         { "Wonderland", "Wonderland", "Wonderland", "Wonderland", "Wonderland", "ワンダーランド" } } },
                     { 18, { "LEVEL_FACTORY", { "Factory", "Usine", "Fabrik", "Fábrica", "Fabbrica", "工場" } } },
                     { 19,
                       { "LEVEL_NUCLEAR_INSIDE",
                         { "Nuclear plant", "Centrale nucléaire", "Atomkraftwerk", "Central nuclear",
                           "Centrale nucleare", "原子力発電所" } } },
                     { 20,
                       { "LEVEL_CONSTRUCTION",
                         { "Construction site", "Chantier", "Baustelle", "Obra", "Cantiere", "工事現場" } } },
                     { 21,
                       { "LEVEL_LOMBARD",
                         { "Lombard Street", "Lombard Street", "Lombard Street", "Lombard Street", "Lombard Street",
                           "ロンバード通り" } } },
                     { 25,
                       { "CHALLENGE_ALERT",
                         { "Back to the challenge area: %d s", "Retourne dans la zone du défi : %d s",
                           "Zurück ins Challenge-Gebiet: %d s", "Vuelve a la zona del desafío: %d s",
                           "Torna nell'area della sfida: %d s", "チャレンジエリアに|戻れ：%d秒" } } },
                     { 26,
                       { "CHALLENGE_LOST",
                         { "Challenge lost", "Défi perdu", "Challenge verloren", "Desafío perdido", "Sfida persa",
                           "チャレンジ失敗" } } },
                     { 28,
                       { "DESTINATION",
                         { "Destination: %s", "Destination : %s", "Ziel: %s", "Destino: %s", "Destinazione: %s",
                           "目的地：%s" } } },
                     { 32,
                       { "LEVEL_FACTORY_INSIDE",
                         { "Inside the factory", "Dans l'usine", "In der Fabrik", "Dentro de la fábrica",
                           "Nella fabbrica", "工場の中" } } },
                     { 33, { "LEVEL_BEACH", { "Beach", "Plage", "Strand", "Playa", "Spiaggia", "ビーチ" } } },
                     { 34,
                       { "LEVEL_RESIDENTIAL",
                         { "Residential area", "Quartier résidentiel", "Wohngebiet", "Zona residencial",
                           "Zona residenziale", "住宅街" } } },
                     { 35,
                       { "LEVEL_COMMERCIAL",
                         { "Commercial district", "Quartier commerçant", "Einkaufsviertel", "Zona comercial",
                           "Quartiere commerciale", "商業地区" } } },
                 }) };
}

// Table 1 opens with the main menu's about text, texts 0 to 207, which the
// credits show whole: the version line ("V " and anything, which the game
// replaces), lines marked with the control character 0x0C and a digit (2 a
// yellow heading, another digit a plain line), and the credits; the HUD's
// texts, which the HUD asks for by name, follow from 208: the titles beside
// the score and the clock, the combo's multiplier, a new record and a bail.
constexpr int kAboutLines = 208;

// Made of two runs: the about text, padded to a fixed length, and right behind it the HUD's own
// texts. The padding is what keeps the second run's numbers still while about lines are added.
SampleTable HudTable()
{
    // The lines are shown in this order, and the version line has to stay at 0. In "\f2Skate" the
    // compiler reads "\f" as the single byte 0x0C and the 2 as an ordinary character after it,
    // which is the marker and the digit of a yellow heading.
    std::vector<SampleText> texts = {
        Same("ABOUT_VERSION", "V x"),
        Same("ABOUT_TITLE", "\f2Skate"),
        { "ABOUT_CODE",
          { "Programming: the skate team", "Programmation : l'équipe Skate", "Programmierung: das Skate-Team",
            "Programación: el equipo de Skate", "Programmazione: il team di Skate", "プログラム：|スケートチーム" } },
        { "ABOUT_DATA",
          { "Sample data: made by packgen", "Données d'exemple : faites par packgen", "Beispieldaten: von packgen",
            "Datos de ejemplo: hechos por packgen", "Dati di esempio: fatti da packgen",
            "サンプルデータ：|packgen製" } },
        { "ABOUT_THANKS",
          { "\f1Thanks for playing", "\f1Merci d'avoir joué", "\f1Danke fürs Spielen", "\f1Gracias por jugar",
            "\f1Grazie per aver giocato", "\f1遊んでくれて|ありがとう" } },
    };
    // Five lines are written above, so this adds ABOUT_5 to ABOUT_207, all empty. A new about line
    // replaces one of these and leaves SCORE at 208; with more than 208 lines the loop would do
    // nothing and the HUD's texts would move up.
    while (texts.size() < kAboutLines)
        texts.push_back({ "ABOUT_" + std::to_string(texts.size()), {} });
    // Numbered from 208 (SCORE) to 214 (STICK_STAYS). The "%d" of COMBO stays in the table,
    // because the multiplier is known only during play.
    const SampleText hud[] = {
        { "SCORE", { "Score", "Score", "Punkte", "Puntos", "Punti", "スコア" } },
        { "COMBO", { "Combo x%d", "Combo x%d", "Kombo x%d", "Combo x%d", "Combo x%d", "コンボ×%d" } },
        { "TIME", { "Time", "Temps", "Zeit", "Tiempo", "Tempo", "タイム" } },
        { "NEW_RECORD",
          { "New record!", "Nouveau record !", "Neuer Rekord!", "¡Nuevo récord!", "Nuovo record!", "新記録！" } },
        { "BAIL", { "Bail!", "Chute !", "Sturz!", "¡Caída!", "Caduta!", "転倒！" } },
        { "STICK_MOVES",
          { "Moving stick: On", "Stick mobile : oui", "Mitwandernder Stick: an", "Stick móvil: sí", "Stick mobile: sì",
            "スティック移動: オン" } },
        { "STICK_STAYS",
          { "Moving stick: Off", "Stick mobile : non", "Mitwandernder Stick: aus", "Stick móvil: no",
            "Stick mobile: no", "スティック移動: オフ" } },
    };
    // Must come after the padding, since these texts get their numbers from the size the list has
    // at this point.
    texts.insert(texts.end(), std::begin(hud), std::end(hud));
    return { "HUD", texts };
}

// Table 2, "MENU": the main menu's words and the titles of its three text
// tables, the reward texts (each board part's with one "%s" for the part's
// name), then at fixed numbers the board parts' names by library index
// (decks from 76, trucks from 88, wheels from 100), the trophies' names from
// 194, a challenge's level labels at 234 to 236 and the trophy banner's
// title at 237.
SampleTable MenuTable()
{
    // The numbers 0 to 12. The list may grow at its end up to 75, one below the first deck's name.
    // The "%s" in the three part rewards takes a name from the texts at 76 and on, so each
    // language's sentence has to read well around any of those names.
    const std::vector<SampleText> menu = {
        { "PLAY", { "Skate", "Rider", "Fahren", "Patinar", "Skate", "スケート" } },
        { "OPTIONS", { "Options", "Options", "Optionen", "Opciones", "Opzioni", "オプション" } },
        { "CREDITS", { "Credits", "Crédits", "Credits", "Créditos", "Crediti", "クレジット" } },
        { "ADD_ALL",
          { "Add all songs", "Tout ajouter", "Alle hinzufügen", "Añadir todas", "Aggiungi tutti", "すべて追加" } },
        { "REWARD_TITLE",
          { "New gear", "Nouveau matos", "Neue Ausrüstung", "Equipo nuevo", "Nuova attrezzatura", "新しいギア" } },
        { "REWARD_DECK",
          { "You unlocked the deck %s", "Tu as débloqué la planche %s", "Du hast das Deck %s freigeschaltet",
            "Has desbloqueado la tabla %s", "Hai sbloccato la tavola %s", "デッキ「%s」を|手に入れた！" } },
        { "REWARD_TRUCK",
          { "You unlocked the trucks %s", "Tu as débloqué les trucks %s", "Du hast die Achsen %s freigeschaltet",
            "Has desbloqueado los ejes %s", "Hai sbloccato i truck %s", "トラック「%s」を|手に入れた！" } },
        { "REWARD_WHEEL",
          { "You unlocked the wheels %s", "Tu as débloqué les roues %s", "Du hast die Rollen %s freigeschaltet",
            "Has desbloqueado las ruedas %s", "Hai sbloccato le ruote %s", "ウィール「%s」を|手に入れた！" } },
        { "REWARD_CHAR_TITLE",
          { "New skater", "Nouveau skateur", "Neuer Skater", "Nuevo skater", "Nuovo skater", "新しいスケーター" } },
        { "REWARD_CHARACTERS",
          { "A new skater joins the crew|Pick them in the skater menu",
            "Un nouveau skateur rejoint l'équipe|Choisis-le dans le menu des skateurs",
            "Ein neuer Skater ist dabei|Wähle ihn im Skater-Menü",
            "Un nuevo skater se une al grupo|Elígelo en el menú de skaters",
            "Un nuovo skater entra nel gruppo|Sceglilo nel menu degli skater",
            "新しいスケーターが|仲間になった|スケーターメニューで|選ぼう" } },
        { "TITLE_1",
          { "Main menu", "Menu principal", "Hauptmenü", "Menú principal", "Menu principale", "メインメニュー" } },
        { "TITLE_2", { "Options", "Options", "Optionen", "Opciones", "Opzioni", "オプション" } },
        { "TITLE_3", { "Credits", "Crédits", "Credits", "Créditos", "Crediti", "クレジット" } },
    };
    // Each kind of part: the name of one without a name of its own ("%d"
    // its number), and the names of the libraries' parts.
    struct PartNames
    {
        // The first half of the text's name: "DECK" gives DECK_1 to DECK_12.
        const char* key;
        // Goes through Numbered, so each language needs its "%d"; without it all the unnamed parts
        // of a kind would read the same.
        Words numbered;
        // In the order of the library's parts, the first at index 0. Only the words are used,
        // which is why the entries' own names are empty: the text's name is made from key and
        // number.
        std::vector<SampleText> named;
    };
    // The order of the kinds sets their numbers: the kind's index times kPartTexts is added to 76,
    // so swapping two kinds would show trucks under the decks' numbers.
    const PartNames parts[] = {
        { "DECK",
          { "Deck %d", "Planche %d", "Deck %d", "Tabla %d", "Tavola %d", "デッキ%d" },
          { { "",
              { "Plain Maple", "Érable nature", "Ahorn natur", "Arce natural", "Acero naturale", "プレーンメープル" } },
            Same("", "Night Owl"),
            Same("", "Sunburst") } },
        { "TRUCK",
          { "Trucks %d", "Trucks %d", "Achsen %d", "Ejes %d", "Truck %d", "トラック%d" },
          { Same("", "Silver Kingpin"), Same("", "Black Iron") } },
        { "WHEEL",
          { "Wheels %d", "Roues %d", "Rollen %d", "Ruedas %d", "Ruote %d", "ウィール%d" },
          { Same("", "Street 52"), Same("", "Park 54"), Same("", "Cruiser 60") } },
    };
    // The numbers set aside for each kind, and so the distance between the kinds' first texts: 76,
    // 88 and 100. Another value would move trucks and wheels off their numbers. It also caps the
    // named parts, as a thirteenth name in a list would not be reached.
    constexpr size_t kPartTexts = 12;
    // Filled below in rising order of number, as AtNumbers needs it: the parts at 76 to 111, the
    // trophies at 194 to 210, then 234 to 237. Whatever is added has to go in at its place in that
    // order, because this list is not sorted afterwards.
    std::vector<std::pair<size_t, SampleText>> at;
    for (size_t kind = 0; kind < std::size(parts); ++kind) {
        const PartNames& part = parts[kind];
        // Runs over all twelve places whether or not they have a name, so that a part beyond the
        // named ones still has a text to show.
        for (size_t i = 0; i < kPartTexts; ++i) {
            // Counted from 1 for the player, while the place in the table counts from 0.
            const int number = int(i + 1);
            // The third deck (i = 2) takes "Sunburst" from the list; the fourth (i = 3) is past
            // its end and becomes "Deck 4", "Planche 4" and so on.
            const Words words = i < part.named.size() ? part.named[i].words : Numbered(part.numbered, number);
            // For the third truck (kind 1, i = 2) this is 76 + 12 * 1 + 2 = 90, named TRUCK_3 and
            // reading "Trucks 3".
            at.push_back(
                { 76 + kPartTexts * kind + i, { std::string(part.key) + "_" + std::to_string(number), words } });
        }
    }
    const Words trophy = { "Trophy %d", "Trophée %d", "Trophäe %d", "Trofeo %d", "Trofeo %d", "トロフィー%d" };
    // Seventeen trophies, at 194 to 210. The name counts from 0 and the words from 1: TROPHY_0 at
    // 194 reads "Trophy 1", TROPHY_16 at 210 reads "Trophy 17".
    for (int i = 0; i <= 16; ++i)
        at.push_back({ size_t(194 + i), { "TROPHY_" + std::to_string(i), Numbered(trophy, i + 1) } });
    // The level labels follow the trophies with a gap, so AtNumbers puts empty texts at 211 to
    // 233.
    at.push_back({ 234, { "LEVEL_NORMAL", { "Normal", "Normal", "Normal", "Normal", "Normale", "ノーマル" } } });
    at.push_back({ 235, { "LEVEL_1", { "Hard", "Difficile", "Schwer", "Difícil", "Difficile", "ハード" } } });
    at.push_back({ 236, { "LEVEL_2", { "Expert", "Expert", "Experte", "Experto", "Esperto", "エキスパート" } } });
    at.push_back({ 237,
                   { "TROPHY_TITLE",
                     { "Trophy unlocked", "Trophée débloqué", "Trophäe freigeschaltet", "Trofeo desbloqueado",
                       "Trofeo sbloccato", "トロフィー獲得" } } });
    // The first gap, 13 to 75, lies between the menu's words and the decks; the finished table
    // ends at 237.
    return { "MENU", AtNumbers(menu, at) };
}

// The first text number of each challenge's description, challenges 1 to 40.
constexpr size_t kChallengeTexts[] = { 0,   5,   10,  16,  20,  24,  29,  35,  40,  44,  50,  55,  59,  64,
                                       68,  74,  79,  85,  90,  95,  100, 104, 109, 113, 210, 216, 221, 226,
                                       230, 234, 239, 245, 250, 254, 259, 263, 268, 273, 278, 282 };

// Table 3: the challenge descriptions (challenge 1, the score challenge,
// says its goal, short enough for a row of the challenge list; the others
// have no judge yet), the labels of a
// challenge's best result, the tutorial's dialogs and boxes, a lesson's
// completed objective, the score challenge's objective labels and the
// career automats' dialogs (the intro, a challenge won or lost, the outro)
// and the challenge list's title; then the HUD's own words for the
// dialogs and lessons, which its movie asks for by name: the speakers'
// names, the cues to go on and to start, and the lesson clock's title.
SampleTable CareerTable()
{
    // Complete sentences without a "%d". Points and time are typed out for each language with its
    // own way of writing thousands ("5,000", "5 000", "5.000"), so a change to the goal has to be
    // made in all six.
    const Words goal = { "5,000 points in a minute",  "5 000 points en une minute", "5.000 Punkte in einer Minute",
                         "5.000 puntos en un minuto", "5.000 punti in un minuto",   "1分で|5,000点" };
    // The pattern for challenges 2 to 40. The number is put in here, while the table is built, so
    // the game receives finished sentences.
    const Words other = { "Challenge %d: score as much as you can",
                          "Défi %d : marque un max de points",
                          "Challenge %d: Hol so viele Punkte wie möglich",
                          "Desafío %d: consigue todos los puntos que puedas",
                          "Sfida %d: fai più punti che puoi",
                          "チャレンジ%d：|できるだけ|高得点を|狙おう" };
    // Gathered from two sources whose numbers interleave, so unlike the list in MenuTable this one
    // is sorted before use.
    std::vector<std::pair<size_t, SampleText>> at;
    // The index is the challenge less one: i = 24 is challenge 25, whose text is at 210. The
    // numbers are uneven steps, so they are looked up in kChallengeTexts and not computed; those
    // between them stay empty.
    for (size_t i = 0; i < std::size(kChallengeTexts); ++i) {
        const int number = int(i + 1);
        // Challenge 1 gets its own goal and the others the numbered sentence, so CHALLENGE_2 at 5
        // reads "Challenge 2: score as much as you can".
        at.push_back({ kChallengeTexts[i],
                       { "CHALLENGE_" + std::to_string(number), number == 1 ? goal : Numbered(other, number) } });
    }
    // These numbers must not meet one of kChallengeTexts: 129 to 209 lie between the descriptions
    // of challenge 24 (113) and 25 (210), and 290 onward comes after that of challenge 40 (282).
    // Two texts with one number would both be appended, and the second would take the next number.
    // From 320 to 332 there is no gap to absorb such a shift, so it would reach the end of the
    // table.
    const std::pair<size_t, SampleText> others[] = {
        { 129,
          { "LESSON_DONE",
            { "Lesson complete!", "Leçon terminée !", "Lektion geschafft!", "¡Lección completada!",
              "Lezione completata!", "レッスン完了！" } } },
        { 184,
          { "TUTO_WELCOME",
            { "Welcome to the city! Let me show you around.", "Bienvenue en ville ! Je vais te faire visiter.",
              "Willkommen in der Stadt! Ich zeig dir alles.", "¡Bienvenido a la ciudad! Te lo enseño todo.",
              "Benvenuto in città! Ti faccio fare un giro.", "ようこそ、|この街へ！|案内して|あげるよ。" } } },
        { 185,
          { "TUTO_CONTROLS",
            { "Tilt the phone or push the stick to steer.", "Incline le téléphone ou pousse le stick pour tourner.",
              "Neig das Handy oder drück den Stick, um zu lenken.", "Inclina el teléfono o mueve el stick para girar.",
              "Inclina il telefono o muovi la levetta per sterzare.",
              "スマホを|傾けるか|スティックで|曲がれるよ。" } } },
        { 189,
          { "TUTO_BOX_RIDE",
            { "Ride and ollie", "Rouler et ollie", "Fahren und Ollie", "Rodar y ollie", "Vai e fai un ollie",
              "走って|オーリー" } } },
        { 191,
          { "TUTO_RIDE",
            { "You roll by yourself: press A to ollie.", "Tu roules tout seul : appuie sur A pour faire un ollie.",
              "Du rollst von allein: Drück A für einen Ollie.", "Ruedas solo: pulsa A para hacer un ollie.",
              "Vai da solo: premi A per fare un ollie.", "自動で|進むよ。|Aボタンで|オーリー！" } } },
        { 193,
          { "TUTO_BOX_OLLIE",
            { "Air tricks", "Figures aériennes", "Lufttricks", "Trucos aéreos", "Trick in aria", "エアトリック" } } },
        { 195,
          { "TUTO_OLLIE",
            { "In the air, press A for a flip trick, up and B for a grab.",
              "En l'air, appuie sur A pour un flip, sur haut et B pour un grab.",
              "In der Luft: A für einen Flip, oben und B für einen Grab.",
              "En el aire, pulsa A para un flip, arriba y B para un grab.",
              "In aria, premi A per un flip, su e B per un grab.",
              "空中で|Aボタンで|フリップ、|上とBボタンで|グラブ！" } } },
        { 199, { "TUTO_BOX_TRICKS", { "Manuals", "Les manuals", "Manuals", "Manuals", "I manual", "マニュアル" } } },
        { 200,
          { "TUTO_TRICKS",
            { "Land with B held and the stick pushed up to balance on two wheels.",
              "Atterris en tenant B et le stick vers le haut pour rouler sur deux roues.",
              "Lande mit gehaltener B-Taste und dem Stick nach oben, um auf zwei Rollen zu fahren.",
              "Aterriza con B pulsado y el stick hacia arriba para ir sobre dos ruedas.",
              "Atterra tenendo B e la levetta in su per andare su due ruote.",
              "Bボタンを|押したまま|スティックを|上に入れて|着地すると、|2輪で|走れるよ。" } } },
        { 201,
          { "TUTO_TRICKS_DO",
            { "Hold a manual, then let B go.", "Tiens un manual, puis lâche B.",
              "Halte einen Manual und lass dann B los.", "Mantén un manual y luego suelta B.",
              "Tieni un manual, poi lascia B.", "マニュアルを|キープして、|Bボタンを|離そう。" } } },
        { 203, { "TUTO_BOX_GRIND", { "Grind", "Le grind", "Grinden", "Grind", "Il grind", "グラインド" } } },
        { 204,
          { "TUTO_GRIND",
            { "Hold B as you ride or jump onto a rail to grind it.",
              "Tiens B en roulant ou en sautant sur une barre pour la grinder.",
              "Halte B und fahr oder spring auf ein Geländer, um es zu grinden.",
              "Mantén B al rodar o saltar a una barandilla para hacer grind.",
              "Tieni B mentre vai o salti su una ringhiera per grindarla.",
              "Bボタンを|押したまま|レールに|乗ると|グラインド|できるよ。" } } },
        { 205,
          { "TUTO_GRIND_DO",
            { "Ride to any wall with B held to grind the rail along it.",
              "Roule vers n'importe quel mur en tenant B pour grinder la barre qui le longe.",
              "Fahr mit gehaltener B-Taste zu einer beliebigen Wand und grinde die Stange vor ihr.",
              "Rueda hacia cualquier muro con B pulsado y haz grind en la barra que lo recorre.",
              "Vai verso un muro qualsiasi tenendo B e grinda la sbarra che lo costeggia.",
              "Bボタンを|押したまま|どれかの|壁に|向かって|走り、|壁ぞいの|レールで|グラインド！" } } },
        { 207,
          { "TUTO_DONE",
            { "You are ready. Go and meet the locals!", "Tu es prêt. Va rencontrer les gens du coin !",
              "Du bist bereit. Lern die Leute hier kennen!", "Ya estás listo. ¡Ve a conocer a la gente de aquí!",
              "Sei pronto. Vai a conoscere la gente del posto!", "準備OK！|地元の|スケーターに|会いに行こう！" } } },
        { 208,
          { "BEST_SCORE",
            { "Best score", "Meilleur score", "Bestwert", "Mejor puntuación", "Miglior punteggio", "ベストスコア" } } },
        { 209,
          { "BEST_TIME",
            { "Best time", "Meilleur temps", "Bestzeit", "Mejor tiempo", "Miglior tempo", "ベストタイム" } } },
        // The objective line reads "<291>: <points left> <290>".
        { 290,
          { "SCORE_CHALLENGE_LEFT",
            { "points to go", "points à marquer", "Punkte fehlen", "puntos por conseguir", "punti da fare",
              "点が必要" } } },
        { 291,
          { "SCORE_CHALLENGE",
            { "Score challenge", "Défi de score", "Punkte-Challenge", "Desafío de puntos", "Sfida di punteggio",
              "スコアチャレンジ" } } },
        { 316,
          { "TUTO_MAP",
            { "A yellow mark over a skater shows where a challenge waits.",
              "Une marque jaune au-dessus d'un skateur montre où t'attend un défi.",
              "Eine gelbe Markierung über einem Skater zeigt, wo eine Challenge wartet.",
              "Una marca amarilla sobre un skater indica dónde te espera un desafío.",
              "Un segno giallo sopra uno skater indica dove ti aspetta una sfida.",
              "スケーターの|上の|黄色い|マークが|チャレンジの|目印だよ。" } } },
        { 320,
          { "INTRO",
            { "Hey, new in town? Dalve will show you how we skate here.",
              "Salut, t'es nouveau ici ? Dalve va te montrer comment on ride par ici.",
              "Hey, neu in der Stadt? Dalve zeigt dir, wie wir hier skaten.",
              "¡Eh! ¿Eres nuevo por aquí? Dalve te enseñará cómo patinamos.",
              "Ehi, sei nuovo in città? Dalve ti farà vedere come si skata qui.",
              "やあ、|新入りかい？|ここでの|滑り方は|ダルヴェが|教えて|くれるよ。" } } },
        { 321,
          { "CHALLENGE_WON",
            { "You did it! Take this deck, you earned it.", "Bravo ! Prends cette planche, tu l'as méritée.",
              "Geschafft! Nimm dieses Deck, du hast es verdient.", "¡Lo lograste! Toma esta tabla, te la has ganado.",
              "Ce l'hai fatta! Prendi questa tavola, te la sei meritata.",
              "やったね！|この|デッキは|君のものだ。" } } },
        { 322,
          { "CHALLENGE_LOST",
            { "Not this time. Grind the rail of the box that leads to my mark, then try again!",
              "Pas cette fois. Grinde la barre de la boîte vers ma marque, puis réessaie !",
              "Diesmal nicht. Grinde die Stange der Box vor mir und versuch es neu!",
              "Esta vez no. Haz grind en la barra del cajón hacia mi marca y vuelve a probar.",
              "Non questa volta. Grinda la sbarra del box che porta al mio segno, poi riprova!",
              "今回は|残念。|マークへ|続く|レールで|グラインドして、|また|挑戦してね！" } } },
        { 323,
          { "OUTRO",
            { "Every challenge done: the city is yours!", "Tous les défis réussis : la ville est à toi !",
              "Alle Challenges geschafft: Die Stadt gehört dir!", "Todos los desafíos superados: ¡la ciudad es tuya!",
              "Tutte le sfide completate: la città è tua!", "全チャレンジ|クリア！|この街は|君のものだ！" } } },
        { 324, { "CHALLENGE_OFFER", { "Challenges", "Défis", "Challenges", "Desafíos", "Sfide", "チャレンジ" } } },
        { 325, { "SPEAKER_TOVO", { "Tovo", "Tovo", "Tovo", "Tovo", "Tovo", "トヴォ" } } },
        { 326, { "SPEAKER_KELA", { "Kela", "Kela", "Kela", "Kela", "Kela", "ケラ" } } },
        { 327, { "SPEAKER_PASK", { "Pask", "Pask", "Pask", "Pask", "Pask", "パスク" } } },
        { 328, { "SPEAKER_DALVE", { "Dalve", "Dalve", "Dalve", "Dalve", "Dalve", "ダルヴェ" } } },
        { 329, { "SPEAKER_RADIO", { "Radio", "Radio", "Radio", "Radio", "Radio", "ラジオ" } } },
        { 330,
          { "GO_ON",
            { "Touch to go on", "Touche pour continuer", "Tippen zum Weitermachen", "Toca para seguir",
              "Tocca per continuare", "タッチで次へ" } } },
        { 331,
          { "LESSON_START",
            { "Touch to start", "Touche pour commencer", "Tippen zum Starten", "Toca para empezar",
              "Tocca per iniziare", "タッチでスタート" } } },
        { 332,
          { "TIME_LEFT",
            { "Time left", "Temps restant", "Restzeit", "Tiempo restante", "Tempo rimasto", "残り時間" } } },
    };
    at.insert(at.end(), std::begin(others), std::end(others));
    // AtNumbers needs rising numbers: without the sort, 129 would come after 282 and land at the
    // end of the table. Only the numbers are compared, which settles the order completely as long
    // as no two are equal.
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Starts from an empty list, as the first description has the number 0 itself. The last text,
    // 332, makes the table 333 texts long, most of them empty.
    return { "CAREER", AtNumbers({}, at) };
}

// Table 4, "TUTORIAL": four control hints, read by nothing yet.
SampleTable TutorialTable()
{
    // Numbered 0 to 3 straight from the list, with no fixed numbers and so no padding. The wording
    // of MANUAL is used again, almost unchanged, in TIP_4 of the loading table, so a change to the
    // controls touches both.
    return { "TUTORIAL",
             {
                 { "PUSH",
                   { "Hold up to push.", "Maintiens haut pour pousser.", "Halte oben gedrückt, um anzuschieben.",
                     "Mantén arriba para impulsarte.", "Tieni su per spingere.", "上を|押し続けて|プッシュ" } },
                 { "OLLIE",
                   { "Tap A to ollie.", "Touche A pour faire un ollie.", "Tippe A für einen Ollie.",
                     "Toca A para hacer un ollie.", "Tocca A per fare un ollie.", "Aを|タップで|オーリー" } },
                 { "GRIND",
                   { "Jump onto a rail and hold B to grind.", "Saute sur une barre et tiens B pour grinder.",
                     "Spring auf ein Geländer und halte B zum Grinden.",
                     "Salta a una barandilla y mantén B para hacer grind.",
                     "Salta su una ringhiera e tieni B per grindare.",
                     "レールに|飛び乗り、|Bを|押し続けて|グラインド" } },
                 { "MANUAL",
                   { "Land with B held and the stick up for a manual.",
                     "Atterris en tenant B et le stick vers le haut pour un manual.",
                     "Lande mit gehaltener B-Taste und Stick nach oben für einen Manual.",
                     "Aterriza con B pulsado y el stick arriba para un manual.",
                     "Atterra tenendo B e la levetta in su per un manual.",
                     "Bを|押したまま|スティックを|上にして|着地すると|マニュアル" } },
             } };
}

// Table 5, "TRICKS": the trick names by the tricks' text ids ((5 << 16) |
// text), every text up to the last id the skater's code and automats name:
// the melon squasher's trick at 9, the two manuals at 12 and 13, the eleven
// grind types' tricks within 24 to 35 (50-50 24, five-o 25, nose grind 30,
// the slides between), any grind and any lip at 38 and 39, the spins at 40
// to 51; then the tutorial lessons' move descriptions at 70, 71 and 73.
SampleTable TricksTable()
{
    // The row is the trick's text number, so the order is fixed: OLLIE is 0, MELON 9, MANUAL 12,
    // FIFTY_FIFTY 24, ANY_GRIND 38 and SPIN_1080 51. A row inserted or removed in the middle would
    // rename all the tricks after it. For example, the id (5 << 16) | 12 is 0x5000C, which is
    // table 5, text 12: "Manual".
    const std::pair<const char*, const char*> tricks[] = {
        { "OLLIE", "Ollie" },
        { "NOLLIE", "Nollie" },
        { "FAKIE_OLLIE", "Fakie Ollie" },
        { "KICKFLIP", "Kickflip" },
        { "HEELFLIP", "Heelflip" },
        { "POP_SHOVE_IT", "Pop Shove-it" },
        { "VARIAL_KICKFLIP", "Varial Kickflip" },
        { "HARDFLIP", "Hardflip" },
        { "TRE_FLIP", "360 Flip" },
        { "MELON", "Melon Grab" },
        { "INDY", "Indy Grab" },
        { "NOSEGRAB", "Nosegrab" },
        { "MANUAL", "Manual" },
        { "NOSE_MANUAL", "Nose Manual" },
        { "TAILGRAB", "Tailgrab" },
        { "STALEFISH", "Stalefish" },
        { "MUTE", "Mute Grab" },
        { "METHOD", "Method" },
        { "BENIHANA", "Benihana" },
        { "AIRWALK", "Airwalk" },
        { "ROCKET_AIR", "Rocket Air" },
        { "JAPAN_AIR", "Japan Air" },
        { "MADONNA", "Madonna" },
        { "JUDO_AIR", "Judo Air" },
        { "FIFTY_FIFTY", "50-50 Grind" },
        { "FIVE_O", "5-0 Grind" },
        { "BOARDSLIDE", "Boardslide" },
        { "NOSEBLUNT", "Noseblunt Slide" },
        { "TAILSLIDE", "Tailslide" },
        { "BLUNTSLIDE", "Bluntslide" },
        { "NOSEGRIND", "Nosegrind" },
        { "LIPSLIDE", "Lipslide" },
        { "CROOKED", "Crooked Grind" },
        { "NOSESLIDE", "Noseslide" },
        { "FEEBLE", "Feeble Grind" },
        { "SMITH", "Smith Grind" },
        { "ROCK_TO_FAKIE", "Rock to Fakie" },
        { "AXLE_STALL", "Axle Stall" },
        { "ANY_GRIND", "Grind" },
        { "ANY_LIP", "Lip Trick" },
        { "SPIN_180", "180" },
        { "FS_180", "Frontside 180" },
        { "BS_180", "Backside 180" },
        { "FAKIE_180", "Fakie 180" },
        { "HALF_CAB", "Half Cab" },
        { "SPIN_360", "360" },
        { "FS_360", "Frontside 360" },
        { "BS_360", "Backside 360" },
        { "SPIN_540", "540" },
        { "SPIN_720", "720" },
        { "SPIN_900", "900" },
        { "SPIN_1080", "1080" },
    };
    std::vector<SampleText> names;
    // Trick names are not translated, so one string per row is enough and Same copies it to all
    // languages. The spins need this too, as "180" is a text and not a number put in later.
    for (const auto& [name, text] : tricks)
        names.push_back(Same(name, text));
    // The 52 tricks end at 51, so 52 to 69 and also 72 become empty texts. New tricks fit in from
    // 52 without moving the lesson texts, up to 69.
    return { "TRICKS",
             AtNumbers(
                 names,
                 {
                     { 70,
                       { "LESSON_KEYS",
                         { "Press the key to do the move.", "Appuie sur la touche pour faire la figure.",
                           "Drück die Taste für den Trick.", "Pulsa el botón para hacer el truco.",
                           "Premi il tasto per fare il trick.", "ボタンを|押して|技を|出そう。" } } },
                     { 71,
                       { "LESSON_AIR_KEYS",
                         { "Jump, then press the keys in the air.", "Saute, puis appuie sur les touches en l'air.",
                           "Spring und drück die Tasten in der Luft.", "Salta y pulsa los botones en el aire.",
                           "Salta, poi premi i tasti in aria.", "ジャンプして、|空中で|ボタンを|押そう。" } } },
                     { 73,
                       { "LESSON_GRIND_KEYS",
                         { "Jump onto a rail and hold the key.", "Saute sur une barre et maintiens la touche.",
                           "Spring auf ein Geländer und halte die Taste.", "Salta a una barandilla y mantén el botón.",
                           "Salta su una ringhiera e tieni premuto il tasto.",
                           "レールに|飛び乗って|ボタンを|押し続けよう。" } } },
                 }) };
}

// Table 6, "LOADING": the loading screen's six tips, which its movie asks
// for by name.
SampleTable LoadingTable()
{
    // The names TIP_1 to TIP_6 are what the loading movie looks for, so they matter more here than
    // the order. TIP_5 says the same as TUTO_MAP in the career table, and both need the change if
    // the mark over the skaters changes.
    return { "LOADING",
             {
                 { "TIP_1",
                   { "Hold a direction and press A in the air for a flip trick.",
                     "En l'air, tiens une direction et appuie sur A pour un flip.",
                     "Halte in der Luft eine Richtung und drück A für einen Flip.",
                     "En el aire, mantén una dirección y pulsa A para un flip.",
                     "In aria, tieni una direzione e premi A per un flip.",
                     "空中で|方向を|入れて|Aボタンで|フリップ。" } },
                 { "TIP_2",
                   { "Land straight to keep your combo going.", "Atterris droit pour garder ton combo.",
                     "Lande gerade, damit deine Kombo weiterläuft.", "Aterriza recto para mantener tu combo.",
                     "Atterra dritto per tenere viva la combo.", "まっすぐ|着地すると|コンボが|続くよ。" } },
                 { "TIP_3",
                   { "Jump onto a rail to grind it.", "Saute sur une barre pour la grinder.",
                     "Spring auf ein Geländer, um es zu grinden.", "Salta a una barandilla para hacer grind.",
                     "Salta su una ringhiera per grindarla.", "レールに|飛び乗って|グラインドしよう。" } },
                 { "TIP_4",
                   { "Land with B held and the stick up for a manual.",
                     "Atterris en tenant B et le stick vers le haut pour un manual.",
                     "Lande mit gehaltener B-Taste und Stick nach oben für einen Manual.",
                     "Aterriza con B pulsado y el stick arriba para un manual.",
                     "Atterra tenendo B e la levetta in su per un manual.",
                     "Bを|押したまま|スティックを|上にして|着地すると|マニュアル。" } },
                 { "TIP_5",
                   { "A yellow mark over a skater shows where a challenge waits.",
                     "Une marque jaune au-dessus d'un skateur montre où t'attend un défi.",
                     "Eine gelbe Markierung über einem Skater zeigt, wo eine Challenge wartet.",
                     "Una marca amarilla sobre un skater indica dónde te espera un desafío.",
                     "Un segno giallo sopra uno skater indica dove ti aspetta una sfida.",
                     "スケーターの|上の|黄色い|マークが|チャレンジの|目印。" } },
                 { "TIP_6",
                   { "Spins score more the longer you hang in the air.",
                     "Plus tu restes en l'air, plus tes rotations rapportent.",
                     "Je länger du in der Luft bleibst, desto mehr bringen Drehungen.",
                     "Cuanto más tiempo en el aire, más puntos dan los giros.",
                     "Più resti in aria, più punti valgono le rotazioni.",
                     "長く|空中に|いるほど|スピンの|得点が|上がる。" } },
             } };
}

// Table 7, "BUTTONS": the words of the menus' buttons and headings, by name,
// short enough for their buttons.
SampleTable ButtonsTable()
{
    // Some words are here a second time under the same or another name: CANCEL is also in SYSTEM,
    // and MUSIC_TYPE and SONGS read alike. Each belongs to its own button, so one can be reworded
    // to fit without touching the other. A new button goes after GOOFY, which leaves the numbers
    // before it unchanged.
    return {
        "BUTTONS",
        {
            { "PLAY", { "Play", "Jouer", "Spielen", "Jugar", "Gioca", "プレイ" } },
            { "OPTIONS", { "Options", "Options", "Optionen", "Opciones", "Opzioni", "オプション" } },
            { "CREDITS", { "Credits", "Crédits", "Credits", "Créditos", "Crediti", "クレジット" } },
            { "MUSIC", { "Music", "Musique", "Musik", "Música", "Musica", "音楽" } },
            { "FRIENDS", { "Friends", "Amis", "Freunde", "Amigos", "Amici", "フレンド" } },
            { "MORE_GAMES",
              { "More games", "Plus de jeux", "Mehr Spiele", "Más juegos", "Altri giochi", "他のゲーム" } },
            { "LANGUAGE", { "Language", "Langue", "Sprache", "Idioma", "Lingua", "言語" } },
            { "BACK", { "Back", "Retour", "Zurück", "Atrás", "Indietro", "戻る" } },
            { "SELECT", { "Ride", "Rouler", "Fahren", "Rodar", "Vai", "滑る" } },
            { "STANCE", { "Stance", "Position", "Stand", "Postura", "Guardia", "スタンス" } },
            { "VOICE", { "Voice", "Voix", "Stimme", "Voz", "Voce", "ボイス" } },
            { "RESET", { "Reset", "Effacer", "Löschen", "Reiniciar", "Azzera", "リセット" } },
            { "SHOP", { "Shop", "Boutique", "Laden", "Tienda", "Negozio", "ショップ" } },
            { "DECKS", { "Decks", "Planches", "Decks", "Tablas", "Tavole", "デッキ" } },
            { "TRUCKS", { "Trucks", "Trucks", "Achsen", "Ejes", "Truck", "トラック" } },
            { "WHEELS", { "Wheels", "Roues", "Rollen", "Ruedas", "Ruote", "ウィール" } },
            { "FREE_RIDE", { "Free ride", "Libre", "Freie Fahrt", "Libre", "Libero", "フリーライド" } },
            { "CAREER", { "Career", "Carrière", "Karriere", "Carrera", "Carriera", "キャリア" } },
            { "EFFECTS",
              { "Effects volume", "Volume effets", "Effekte", "Volumen efectos", "Volume effetti", "効果音の音量" } },
            { "MUSIC_VOLUME",
              { "Music volume", "Volume musique", "Musik", "Volumen música", "Volume musica", "音楽の音量" } },
            { "INVERT", { "Invert", "Inverser", "Umkehren", "Invertir", "Inverti", "反転" } },
            { "LEFT_HANDED", { "Left hand", "Gaucher", "Linkshänder", "Zurdo", "Mancino", "左利き" } },
            { "ORIENTATION", { "Rotate", "Pivoter", "Drehen", "Girar", "Ruota", "画面回転" } },
            { "MUSIC_TYPE", { "Songs", "Chansons", "Lieder", "Canciones", "Brani", "曲" } },
            { "PLAYLISTS", { "Playlists", "Listes", "Listen", "Listas", "Playlist", "プレイリスト" } },
            { "ARTISTS", { "Artists", "Artistes", "Künstler", "Artistas", "Artisti", "アーティスト" } },
            { "SONGS", { "Songs", "Chansons", "Lieder", "Canciones", "Brani", "曲" } },
            { "MY_LIST", { "My list", "Ma liste", "Meine Liste", "Mi lista", "La mia lista", "マイリスト" } },
            { "RESUME", { "Resume", "Reprendre", "Weiter", "Seguir", "Riprendi", "再開" } },
            { "QUIT", { "Quit", "Quitter", "Beenden", "Salir", "Esci", "終了" } },
            { "STATS", { "Stats", "Stats", "Werte", "Datos", "Statistiche", "記録" } },
            { "REPLAY", { "Replay", "Revoir", "Wiederholung", "Repetición", "Replay", "リプレイ" } },
            { "APPLY", { "Apply", "Valider", "Nehmen", "Aplicar", "Applica", "適用" } },
            { "MAP", { "Map", "Carte", "Karte", "Mapa", "Mappa", "マップ" } },
            { "CLOSE", { "Close", "Fermer", "Schließen", "Cerrar", "Chiudi", "閉じる" } },
            { "TELEPORT", { "Teleport", "Téléporter", "Teleport", "Teletransporte", "Teletrasporto", "テレポート" } },
            { "START", { "Start", "Départ", "Start", "Empezar", "Via", "スタート" } },
            { "SKIP", { "Skip", "Passer", "Überspringen", "Saltar", "Salta", "スキップ" } },
            { "BUY", { "Buy", "Acheter", "Kaufen", "Comprar", "Compra", "購入" } },
            { "CHOOSE_SKATER",
              { "Choose your skater", "Choisis ton skateur", "Wähle deinen Skater", "Elige tu skater",
                "Scegli lo skater", "スケーターを選ぼう" } },
            { "CHOOSE_MODE",
              { "Choose a mode", "Choisis un mode", "Wähle einen Modus", "Elige un modo", "Scegli una modalità",
                "モードを選ぼう" } },
            { "SETTINGS", { "Settings", "Réglages", "Einstellungen", "Ajustes", "Impostazioni", "設定" } },
            { "UPLOAD", { "Upload", "Envoyer", "Senden", "Subir", "Carica", "送信" } },
            { "EXIT", { "Exit", "Sortir", "Ende", "Salir", "Esci", "やめる" } },
            { "LOGIN", { "Log in", "Entrer", "Login", "Entrar", "Accedi", "ログイン" } },
            { "CANCEL", { "Cancel", "Annuler", "Stopp", "Cancelar", "Annulla", "キャンセル" } },
            { "PAGE_UP", { "Up", "Haut", "Hoch", "Arriba", "Su", "上へ" } },
            { "PAGE_DOWN", { "Down", "Bas", "Runter", "Abajo", "Giù", "下へ" } },
            { "PREVIOUS_LIST",
              { "Previous list", "Liste précédente", "Vorherige Liste", "Lista anterior", "Lista precedente",
                "前のリスト" } },
            { "ON", { "On", "Oui", "An", "Sí", "Sì", "オン" } },
            { "OFF", { "Off", "Non", "Aus", "No", "No", "オフ" } },
            { "ORIENTATION_AUTO", { "Auto", "Auto", "Auto", "Auto", "Auto", "自動" } },
            { "ORIENTATION_FIXED", { "Fixed", "Fixe", "Fest", "Fija", "Fissa", "固定" } },
            { "MUSIC_GAME", { "Game's", "Du jeu", "Vom Spiel", "Del juego", "Del gioco", "ゲーム" } },
            { "MUSIC_MINE", { "Mine", "Perso", "Meine", "Mías", "Mie", "自分の曲" } },
            { "EMPTY_LIST",
              { "Nothing here yet", "Rien pour l'instant", "Noch nichts", "Nada todavía", "Ancora niente",
                "まだ何もありません" } },
            { "EQUIPPED", { "Equipped", "Équipée", "Montiert", "Equipada", "Montata", "装備中" } },
            { "LOCKED", { "Locked", "Verrouillée", "Gesperrt", "Bloqueada", "Bloccata", "ロック中" } },
            { "STAT_0", { "Speed", "Vitesse", "Tempo", "Velocidad", "Velocità", "スピード" } },
            { "STAT_1", { "Push", "Poussée", "Schub", "Impulso", "Spinta", "プッシュ" } },
            { "STAT_2", { "Ollie", "Ollie", "Ollie", "Ollie", "Ollie", "オーリー" } },
            { "STAT_3", { "Balance", "Équilibre", "Balance", "Equilibrio", "Equilibrio", "バランス" } },
            { "STAT_4", { "Grind", "Grind", "Grind", "Grind", "Grind", "グラインド" } },
            { "STAT_5", { "Air", "Air", "Luft", "Aire", "Aria", "エア" } },
            { "STAT_6", { "Spin", "Rotation", "Drehung", "Giro", "Rotazione", "スピン" } },
            { "STAT_7", { "Flip", "Flip", "Flip", "Flip", "Flip", "フリップ" } },
            { "REGULAR", { "Regular", "Régulier", "Normal", "Regular", "Normale", "レギュラー" } },
            { "GOOFY", { "Goofy", "Goofy", "Goofy", "Goofy", "Goofy", "グーフィー" } },
        }
    };
}

// Texts are found by table and text number too, so tables and texts only
// ever gain entries at their ends.
const std::vector<SampleTable>& Tables()
{
    // The order is the table number, from SYSTEM at 0 to BUTTONS at 7. TRICKS has to stay sixth,
    // since the trick ids carry the 5 in their upper half; a table taken out before it would break
    // them all. The list is built once, on the first call, and then shared by the files of all
    // languages and by the character set.
    static const std::vector<SampleTable> tables = { SystemTable(),   HudTable(),    MenuTable(),    CareerTable(),
                                                     TutorialTable(), TricksTable(), LoadingTable(), ButtonsTable() };
    // A reference to the static list, valid until the program ends; callers read it and copy what
    // they want to change.
    return tables;
}

// The text as the language's table holds it: Japanese breaks are the byte
// 0x11.
std::string TextIn(size_t language, const SampleText& text)
{
    // A copy, since the break marks are replaced below and the shared list has to stay as it was
    // written.
    std::string words = text.words[language];
    // Only Japanese is changed: a "|" in another language's text, as in REWARD_CHARACTERS, goes
    // into its table as it stands. One byte replaces one byte, and since "|" is ASCII it cannot be
    // a part of a multibyte UTF-8 character, so the text stays valid UTF-8.
    if (language == kJapanese)
        std::replace(words.begin(), words.end(), '|', '\x11');
    return words;
}

// The bytes of one language's file. The loops do not depend on the language except for the words,
// so the six files have the same tables, text names and numbers, and a number found in one holds
// for the others.
std::vector<uint8_t> TextFile(size_t language)
{
    packkit::TextTableWriter file;
    for (const SampleTable& table : Tables()) {
        // The writer's number for the table, used to add texts to it. Tables are added in the
        // order of Tables(), which is what the numbers in the ids rely on.
        const int number = file.addTable(table.name);
        // The empty texts of the gaps are written as well; skipping them would give every later
        // text of the table a lower number.
        for (const SampleText& text : table.texts)
            file.addText(number, text.name, TextIn(language, text));
    }
    return file.bytes();
}

} // namespace

// The distinct characters of all languages' texts as code points in rising order. It holds what is
// in the tables and nothing else: a character that reaches the screen from another source, such as
// a name put in for "%s", is included only if some text here happens to use it.
std::u32string TextTableCharacters()
{
    std::u32string characters;
    for (size_t language = 0; language < kLanguageCount; ++language) {
        // Goes through TextIn, as the files do, so the set matches what they hold: the control
        // characters 0x11 and 0x0C are in it too. Decoding to code points comes first, because
        // single bytes of UTF-8 text would not be characters.
        for (const SampleTable& table : Tables())
            for (const SampleText& text : table.texts)
                characters += DecodeUtf8(TextIn(language, text));
    }
    // Needed before std::unique, which drops only equal neighbours. For example, "Ollie" sorts to
    // "Oeill" and is then reduced to "Oeil".
    std::sort(characters.begin(), characters.end());
    // std::unique moves the distinct characters to the front and returns their end; erase cuts off
    // what is left behind it.
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

// Adds text.EN.bin, text.FR.bin, text.DE.bin, text.SP.bin, text.IT.bin and text.JP.bin to the
// pack.
void WriteTextSamples(PackFolder& pack)
{
    // The index chooses both the file's code and the column of words, so kLanguages and the order
    // of words in each Words list have to agree.
    for (size_t language = 0; language < kLanguageCount; ++language)
        pack.add(std::string("text.") + kLanguages[language] + ".bin", TextFile(language));
}
