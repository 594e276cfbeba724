// The text tables "text.<code>.bin" of the six languages. English holds every
// text; the other languages have the menus' words (the buttons and headings
// of table "BUTTONS" and the few other texts the menus show) of their own and
// repeat the rest behind their code ("[FR] Skate"), so a screen shows at once
// which language it reads.

#include "TextSamples.h"

#include "GlyphRasterizer.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/TextTableWriter.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SampleText
{
    std::string name;
    std::string english;
};

struct SampleTable
{
    const char* name;
    std::vector<SampleText> texts;
};

// Texts at fixed numbers of a table after its listed ones; the numbers
// between hold empty texts.
std::vector<SampleText> AtNumbers(std::vector<SampleText> texts, const std::vector<std::pair<size_t, SampleText>>& at)
{
    for (const auto& [number, text] : at) {
        while (texts.size() < number)
            texts.push_back({ "UNUSED_" + std::to_string(texts.size()), "" });
        texts.push_back(text);
    }
    return texts;
}

// The game's texts at fixed numbers of table 0: the levels' display names
// and the map's destination line (one "%s" for the name), the challenge's
// out-of-area alert and its loss.
std::vector<SampleText> SystemGameTexts(std::vector<SampleText> system)
{
    return AtNumbers(std::move(system),
                     { { 17, { "LEVEL_WONDERLAND", "Wonderland" } },
                       { 18, { "LEVEL_FACTORY", "Factory" } },
                       { 19, { "LEVEL_NUCLEAR_INSIDE", "Nuclear plant" } },
                       { 20, { "LEVEL_CONSTRUCTION", "Construction site" } },
                       { 21, { "LEVEL_LOMBARD", "Lombard Street" } },
                       { 25, { "CHALLENGE_ALERT", "Back to the challenge area: %d s" } },
                       { 26, { "CHALLENGE_LOST", "Challenge lost" } },
                       { 28, { "DESTINATION", "Destination: %s" } },
                       { 32, { "LEVEL_FACTORY_INSIDE", "Inside the factory" } },
                       { 33, { "LEVEL_BEACH", "Beach" } },
                       { 34, { "LEVEL_RESIDENTIAL", "Residential area" } },
                       { 35, { "LEVEL_COMMERCIAL", "Commercial district" } } });
}

// Table 3: the challenge descriptions (by the first text number of each
// challenge), the labels of a challenge's best result, the tutorial's
// dialogs and boxes, a lesson's completed objective, the score
// challenge's objective labels and the career automats' dialogs (the intro,
// a challenge won or lost, the outro) and the challenge list's title.
SampleTable CareerTable()
{
    const size_t challengeTexts[] = { 0,   5,   10,  16,  20,  24,  29,  35,  40,  44,  50,  55,  59,  64,
                                      68,  74,  79,  85,  90,  95,  100, 104, 109, 113, 210, 216, 221, 226,
                                      230, 234, 239, 245, 250, 254, 259, 263, 268, 273, 278, 282 };
    std::vector<std::pair<size_t, SampleText>> at;
    for (size_t i = 0; i < std::size(challengeTexts); ++i) {
        const std::string id = std::to_string(i + 1);
        at.push_back({ challengeTexts[i], { "CHALLENGE_" + id, "Challenge " + id + ": score as much as you can" } });
    }
    const std::pair<size_t, SampleText> others[] = {
        { 184, { "TUTO_WELCOME", "Welcome to the city ! Let me show you around." } },
        { 185, { "TUTO_CONTROLS", "Tilt the phone to steer, touch to go on." } },
        { 189, { "TUTO_BOX_RIDE", "Ride and ollie" } },
        { 191, { "TUTO_RIDE", "You roll by yourself: press A to ollie." } },
        { 193, { "TUTO_BOX_OLLIE", "Air tricks" } },
        { 195, { "TUTO_OLLIE", "In the air, press A for a flip trick, up and B for a grab." } },
        { 199, { "TUTO_BOX_TRICKS", "Manuals" } },
        { 200, { "TUTO_TRICKS", "Land with B held and the stick pushed up to balance on two wheels." } },
        { 201, { "TUTO_TRICKS_DO", "Hold a manual, then let B go." } },
        { 203, { "TUTO_BOX_GRIND", "Grind" } },
        { 204, { "TUTO_GRIND", "Jump onto a rail to grind it." } },
        { 205, { "TUTO_GRIND_DO", "Grind a rail." } },
        { 207, { "TUTO_DONE", "You are ready. Go and meet the locals !" } },
        { 208, { "BEST_SCORE", "Best score" } },
        { 209, { "BEST_TIME", "Best time" } },
        { 129, { "LESSON_DONE", "Lesson complete !" } },
        { 290, { "SCORE_CHALLENGE_LEFT", "points to go" } },
        { 291, { "SCORE_CHALLENGE", "Score challenge" } },
        { 316, { "TUTO_MAP", "The map shows where the challenges wait." } },
        { 320, { "INTRO", "Hey, new in town ? I will show you how we skate here. Touch to go on." } },
        { 321, { "CHALLENGE_WON", "You did it ! Take this deck, you earned it." } },
        { 322, { "CHALLENGE_LOST", "Not this time. Come back and try again !" } },
        { 323, { "OUTRO", "Every challenge done: the city is yours !" } },
        { 324, { "CHALLENGE_OFFER", "Challenges" } },
    };
    at.insert(at.end(), std::begin(others), std::end(others));
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return { "CAREER", AtNumbers({}, at) };
}

// Table 1 opens with the main menu's about text, texts 0 to 207, which the
// credits show whole: the version line ("V " and anything, which the game
// replaces), lines marked with the control character 0x0C and a digit (2 a
// yellow heading, another digit a plain line), and the credits; the HUD's
// texts, which the HUD asks for by name, follow from 208.
constexpr int kAboutLines = 208;

std::vector<SampleText> AboutTexts(const std::vector<SampleText>& hud)
{
    std::vector<SampleText> texts;
    const SampleText about[] = {
        { "ABOUT_VERSION", "V x" },
        { "ABOUT_TITLE", "\f2Skate" },
        { "ABOUT_CODE", "Programming: the skate team" },
        { "ABOUT_DATA", "Sample data: made by packgen" },
        { "ABOUT_THANKS", "\f1Thanks for playing" },
    };
    texts.insert(texts.end(), std::begin(about), std::end(about));
    while (texts.size() < kAboutLines)
        texts.push_back({ "ABOUT_" + std::to_string(texts.size()), "" });
    texts.insert(texts.end(), hud.begin(), hud.end());
    return texts;
}

// The HUD's reward and challenge texts in table 2 ("MENU"): the board
// parts' names by library index (decks from 76, trucks from 88, wheels from
// 100), the trophies' names from 194, a challenge's level labels at 234 to
// 236 and the trophy banner's title at 237.
std::vector<SampleText> HudMenuTexts(std::vector<SampleText> menu)
{
    struct PartNames
    {
        const char* kind;
        std::vector<std::string> names; // the libraries' parts; the rest numbered
    };
    const PartNames parts[] = { { "DECK", { "Plain Maple", "Night Owl", "Sunburst" } },
                                { "TRUCK", { "Silver Kingpin", "Black Iron" } },
                                { "WHEEL", { "Street 52", "Park 54", "Cruiser 60" } } };
    constexpr size_t kPartTexts = 12;
    std::vector<std::pair<size_t, SampleText>> at;
    for (size_t kind = 0; kind < std::size(parts); ++kind) {
        const PartNames& part = parts[kind];
        for (size_t i = 0; i < kPartTexts; ++i) {
            const std::string number = std::to_string(i + 1);
            const std::string name = i < part.names.size() ? part.names[i] : std::string(part.kind) + " " + number;
            at.push_back({ 76 + kPartTexts * kind + i, { std::string(part.kind) + "_" + number, name } });
        }
    }
    for (size_t i = 0; i <= 16; ++i)
        at.push_back({ 194 + i, { "TROPHY_" + std::to_string(i), "Trophy " + std::to_string(i + 1) } });
    at.push_back({ 234, { "LEVEL_NORMAL", "Normal" } });
    at.push_back({ 235, { "LEVEL_1", "Hard" } });
    at.push_back({ 236, { "LEVEL_2", "Expert" } });
    at.push_back({ 237, { "TROPHY_TITLE", "Trophy unlocked" } });
    return AtNumbers(std::move(menu), at);
}

// Texts are found by table and text number too, so tables and texts only
// ever gain entries at their ends. "MENU" is table 2. Table 3 holds the
// career's texts at the numbers the challenges and the tutorial use; table 4
// is read by nothing yet and holds its place; table 5 the trick names, by the
// tricks' text ids ((5 << 16) | text), every text up to the last id the
// skater's code and automats name: the melon squasher's trick at 9, the two
// manuals at 12 and 13, the eleven grind types' tricks within 24 to 35
// (50-50 24, five-o 25, nose grind 30, the slides between), any grind and
// any lip at 38 and 39, the spins at 40 to 51; then the tutorial lessons'
// move descriptions at 70, 71 and 73. Table 6, "LOADING", holds the
// loading screen's six tips, which its movie asks for by name. Table 7,
// "BUTTONS", the words of the menus' buttons and headings, by name.
const std::vector<SampleTable> kTables = {
    { "SYSTEM",
      SystemGameTexts({ { "LOADING", "Loading..." },
                        { "PAUSED", "Paused" },
                        { "OK", "OK" },
                        { "CANCEL", "Cancel" },
                        { "YES", "Yes" },
                        { "NO", "No" },
                        { "NO_NETWORK", "No network connection. Try again later !" } }) },
    { "HUD",
      AboutTexts({ { "SCORE", "Score" },
                   { "COMBO", "Combo x%d" },
                   { "TIME", "Time" },
                   { "NEW_RECORD", "New record !" },
                   { "BAIL", "Bail !" } }) },
    { "MENU",
      HudMenuTexts({ { "PLAY", "Skate" },
                     { "OPTIONS", "Options" },
                     { "CREDITS", "Credits" },
                     { "ADD_ALL", "Add all songs" },
                     { "REWARD_TITLE", "New gear" },
                     { "REWARD_DECK", "You unlocked the deck %s" },
                     { "REWARD_TRUCK", "You unlocked the trucks %s" },
                     { "REWARD_WHEEL", "You unlocked the wheels %s" },
                     { "REWARD_CHAR_TITLE", "New skater" },
                     { "REWARD_CHARACTERS", "A new skater joins the crew|Pick them in the skater menu" },
                     { "TITLE_1", "Main menu" },
                     { "TITLE_2", "Options" },
                     { "TITLE_3", "Credits" } }) },
    CareerTable(),
    { "TUTORIAL",
      { { "PUSH", "Hold up to push." },
        { "OLLIE", "Tap A to ollie." },
        { "GRIND", "Jump onto a rail and hold B to grind." },
        { "MANUAL", "Land with B held and the stick up for a manual." } } },
    { "TRICKS",
      AtNumbers({ { "OLLIE", "Ollie" },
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
                  { "SPIN_1080", "1080" } },
                { { 70, { "LESSON_KEYS", "Press the key to do the move." } },
                  { 71, { "LESSON_AIR_KEYS", "Jump, then press the keys in the air." } },
                  { 73, { "LESSON_GRIND_KEYS", "Jump onto a rail and hold the key." } } }) },
    { "LOADING",
      { { "TIP_1", "Hold a direction and press A in the air for a flip trick." },
        { "TIP_2", "Land straight to keep your combo going." },
        { "TIP_3", "Jump onto a rail to grind it." },
        { "TIP_4", "Land with B held and the stick up for a manual." },
        { "TIP_5", "The map shows where the challenges wait." },
        { "TIP_6", "Spins score more the longer you hang in the air." } } },
    { "BUTTONS",
      { { "PLAY", "Play" },
        { "OPTIONS", "Options" },
        { "CREDITS", "Credits" },
        { "MUSIC", "Music" },
        { "FRIENDS", "Friends" },
        { "MORE_GAMES", "More games" },
        { "LANGUAGE", "Language" },
        { "BACK", "Back" },
        { "SELECT", "Ride" },
        { "STANCE", "Stance" },
        { "VOICE", "Voice" },
        { "RESET", "Reset" },
        { "SHOP", "Shop" },
        { "DECKS", "Decks" },
        { "TRUCKS", "Trucks" },
        { "WHEELS", "Wheels" },
        { "FREE_RIDE", "Free ride" },
        { "CAREER", "Career" },
        { "EFFECTS", "Effects volume" },
        { "MUSIC_VOLUME", "Music volume" },
        { "INVERT", "Invert" },
        { "LEFT_HANDED", "Left hand" },
        { "ORIENTATION", "Rotate" },
        { "MUSIC_TYPE", "Songs" },
        { "PLAYLISTS", "Playlists" },
        { "ARTISTS", "Artists" },
        { "SONGS", "Songs" },
        { "MY_LIST", "My list" },
        { "RESUME", "Resume" },
        { "QUIT", "Quit" },
        { "STATS", "Stats" },
        { "REPLAY", "Replay" },
        { "APPLY", "Apply" },
        { "MAP", "Map" },
        { "CLOSE", "Close" },
        { "START", "Start" },
        { "SKIP", "Skip" },
        { "BUY", "Buy" },
        { "CHOOSE_SKATER", "Choose your skater" },
        { "CHOOSE_MODE", "Choose a mode" },
        { "SETTINGS", "Settings" },
        { "UPLOAD", "Upload" },
        { "EXIT", "Exit" },
        { "LOGIN", "Log in" },
        { "CANCEL", "Cancel" },
        { "PAGE_UP", "Up" },
        { "PAGE_DOWN", "Down" },
        { "PREVIOUS_LIST", "Previous list" },
        { "ON", "On" },
        { "OFF", "Off" },
        { "ORIENTATION_AUTO", "Auto" },
        { "ORIENTATION_FIXED", "Fixed" },
        { "MUSIC_GAME", "Game's" },
        { "MUSIC_MINE", "Mine" },
        { "EMPTY_LIST", "Nothing here yet" },
        { "EQUIPPED", "Equipped" },
        { "LOCKED", "Locked" },
        { "STAT_0", "Speed" },
        { "STAT_1", "Push" },
        { "STAT_2", "Ollie" },
        { "STAT_3", "Balance" },
        { "STAT_4", "Grind" },
        { "STAT_5", "Air" },
        { "STAT_6", "Spin" },
        { "STAT_7", "Flip" } } },
};

const char* const kLanguages[] = { "EN", "FR", "DE", "SP", "IT", "JP" };

// The menus' words in French, German, Spanish, Italian and Japanese,
// short enough for their buttons: the buttons and headings (table
// "BUTTONS") and the other texts the menus and the HUD's panels show. Every
// other text of those languages is the English behind its code.
struct Translation
{
    const char* name;
    const char* words[5]; // FR, DE, SP, IT, JP
};
struct TableTranslations
{
    const char* table;
    std::vector<Translation> texts;
};
const TableTranslations kTranslations[] = {
    { "BUTTONS",
      { { "PLAY", { "Jouer", "Spielen", "Jugar", "Gioca", "プレイ" } },
        { "OPTIONS", { "Options", "Optionen", "Opciones", "Opzioni", "オプション" } },
        { "CREDITS", { "Crédits", "Credits", "Créditos", "Crediti", "クレジット" } },
        { "MUSIC", { "Musique", "Musik", "Música", "Musica", "音楽" } },
        { "FRIENDS", { "Amis", "Freunde", "Amigos", "Amici", "フレンド" } },
        { "MORE_GAMES", { "Plus de jeux", "Mehr Spiele", "Más juegos", "Altri giochi", "他のゲーム" } },
        { "LANGUAGE", { "Langue", "Sprache", "Idioma", "Lingua", "言語" } },
        { "BACK", { "Retour", "Zurück", "Atrás", "Indietro", "戻る" } },
        { "SELECT", { "Rouler", "Fahren", "Rodar", "Vai", "滑る" } },
        { "STANCE", { "Position", "Stand", "Postura", "Guardia", "スタンス" } },
        { "VOICE", { "Voix", "Stimme", "Voz", "Voce", "ボイス" } },
        { "RESET", { "Effacer", "Löschen", "Reiniciar", "Azzera", "リセット" } },
        { "SHOP", { "Boutique", "Laden", "Tienda", "Negozio", "ショップ" } },
        { "DECKS", { "Planches", "Decks", "Tablas", "Tavole", "デッキ" } },
        { "TRUCKS", { "Trucks", "Achsen", "Ejes", "Truck", "トラック" } },
        { "WHEELS", { "Roues", "Rollen", "Ruedas", "Ruote", "ウィール" } },
        { "FREE_RIDE", { "Libre", "Freie Fahrt", "Libre", "Libero", "フリーライド" } },
        { "CAREER", { "Carrière", "Karriere", "Carrera", "Carriera", "キャリア" } },
        { "EFFECTS", { "Volume effets", "Effekte", "Volumen efectos", "Volume effetti", "効果音の音量" } },
        { "MUSIC_VOLUME", { "Volume musique", "Musik", "Volumen música", "Volume musica", "音楽の音量" } },
        { "INVERT", { "Inverser", "Umkehren", "Invertir", "Inverti", "反転" } },
        { "LEFT_HANDED", { "Gaucher", "Linkshänder", "Zurdo", "Mancino", "左利き" } },
        { "ORIENTATION", { "Pivoter", "Drehen", "Girar", "Ruota", "画面回転" } },
        { "MUSIC_TYPE", { "Chansons", "Lieder", "Canciones", "Brani", "曲" } },
        { "PLAYLISTS", { "Listes", "Listen", "Listas", "Playlist", "プレイリスト" } },
        { "ARTISTS", { "Artistes", "Künstler", "Artistas", "Artisti", "アーティスト" } },
        { "SONGS", { "Chansons", "Lieder", "Canciones", "Brani", "曲" } },
        { "MY_LIST", { "Ma liste", "Meine Liste", "Mi lista", "La mia lista", "マイリスト" } },
        { "RESUME", { "Reprendre", "Weiter", "Seguir", "Riprendi", "再開" } },
        { "QUIT", { "Quitter", "Beenden", "Salir", "Esci", "終了" } },
        { "STATS", { "Stats", "Werte", "Datos", "Statistiche", "記録" } },
        { "REPLAY", { "Revoir", "Wiederholung", "Repetición", "Replay", "リプレイ" } },
        { "APPLY", { "Valider", "Nehmen", "Aplicar", "Applica", "適用" } },
        { "MAP", { "Carte", "Karte", "Mapa", "Mappa", "マップ" } },
        { "CLOSE", { "Fermer", "Schließen", "Cerrar", "Chiudi", "閉じる" } },
        { "START", { "Départ", "Start", "Empezar", "Via", "スタート" } },
        { "SKIP", { "Passer", "Überspringen", "Saltar", "Salta", "スキップ" } },
        { "BUY", { "Acheter", "Kaufen", "Comprar", "Compra", "購入" } },
        { "CHOOSE_SKATER",
          { "Choisis ton skateur", "Wähle deinen Skater", "Elige tu skater", "Scegli lo skater",
            "スケーターを選ぼう" } },
        { "CHOOSE_MODE",
          { "Choisis un mode", "Wähle einen Modus", "Elige un modo", "Scegli una modalità", "モードを選ぼう" } },
        { "SETTINGS", { "Réglages", "Einstellungen", "Ajustes", "Impostazioni", "設定" } },
        { "UPLOAD", { "Envoyer", "Senden", "Subir", "Carica", "アップロード" } },
        { "EXIT", { "Sortir", "Ende", "Salir", "Esci", "やめる" } },
        { "LOGIN", { "Entrer", "Login", "Entrar", "Accedi", "ログイン" } },
        { "CANCEL", { "Annuler", "Stopp", "Cancelar", "Annulla", "キャンセル" } },
        { "PAGE_UP", { "Haut", "Hoch", "Arriba", "Su", "上へ" } },
        { "PAGE_DOWN", { "Bas", "Runter", "Abajo", "Giù", "下へ" } },
        { "PREVIOUS_LIST",
          { "Liste précédente", "Vorherige Liste", "Lista anterior", "Lista precedente", "前のリスト" } },
        { "ON", { "Oui", "An", "Sí", "Sì", "オン" } },
        { "OFF", { "Non", "Aus", "No", "No", "オフ" } },
        { "ORIENTATION_AUTO", { "Auto", "Auto", "Auto", "Auto", "自動" } },
        { "ORIENTATION_FIXED", { "Fixe", "Fest", "Fija", "Fissa", "固定" } },
        { "MUSIC_GAME", { "Du jeu", "Vom Spiel", "Del juego", "Del gioco", "ゲーム" } },
        { "MUSIC_MINE", { "Les miennes", "Meine", "Mías", "Mie", "自分の曲" } },
        { "EMPTY_LIST",
          { "Rien pour l'instant", "Noch nichts", "Nada todavía", "Ancora niente", "まだ何もありません" } },
        { "EQUIPPED", { "Équipée", "Montiert", "Equipada", "Montata", "装備中" } },
        { "LOCKED", { "Verrouillée", "Gesperrt", "Bloqueada", "Bloccata", "ロック中" } },
        { "STAT_0", { "Vitesse", "Tempo", "Velocidad", "Velocità", "スピード" } },
        { "STAT_1", { "Poussée", "Schub", "Impulso", "Spinta", "プッシュ" } },
        { "STAT_2", { "Ollie", "Ollie", "Ollie", "Ollie", "オーリー" } },
        { "STAT_3", { "Équilibre", "Balance", "Equilibrio", "Equilibrio", "バランス" } },
        { "STAT_4", { "Grind", "Grind", "Grind", "Grind", "グラインド" } },
        { "STAT_5", { "Air", "Luft", "Aire", "Aria", "エア" } },
        { "STAT_6", { "Rotation", "Drehung", "Giro", "Rotazione", "スピン" } },
        { "STAT_7", { "Flip", "Flip", "Flip", "Flip", "フリップ" } } } },
    // The pause menu's heading, the log-in box's buttons, the map panel's
    // destination line and teleport button, and the levels it names.
    { "SYSTEM",
      { { "LOADING", { "Chargement...", "Laden...", "Cargando...", "Caricamento...", "読み込み中..." } },
        { "PAUSED", { "Pause", "Pause", "Pausa", "Pausa", "ポーズ" } },
        { "OK", { "OK", "OK", "Aceptar", "OK", "OK" } },
        { "CANCEL", { "Annuler", "Stopp", "Cancelar", "Annulla", "キャンセル" } },
        { "YES", { "Oui", "Ja", "Sí", "Sì", "はい" } },
        { "NO", { "Non", "Nein", "No", "No", "いいえ" } },
        { "LEVEL_WONDERLAND", { "Wonderland", "Wonderland", "Wonderland", "Wonderland", "ワンダーランド" } },
        { "LEVEL_FACTORY", { "Usine", "Fabrik", "Fábrica", "Fabbrica", "工場" } },
        { "LEVEL_NUCLEAR_INSIDE",
          { "Centrale nucléaire", "Atomkraftwerk", "Central nuclear", "Centrale nucleare", "原子力発電所" } },
        { "LEVEL_CONSTRUCTION", { "Chantier", "Baustelle", "Obra", "Cantiere", "工事現場" } },
        { "LEVEL_LOMBARD",
          { "Lombard Street", "Lombard Street", "Lombard Street", "Lombard Street", "ロンバード通り" } },
        { "DESTINATION", { "Destination : %s", "Ziel: %s", "Destino: %s", "Destinazione: %s", "目的地: %s" } },
        { "LEVEL_FACTORY_INSIDE",
          { "Dans l'usine", "In der Fabrik", "Dentro de la fábrica", "Nella fabbrica", "工場の中" } },
        { "LEVEL_BEACH", { "Plage", "Strand", "Playa", "Spiaggia", "ビーチ" } },
        { "LEVEL_RESIDENTIAL",
          { "Quartier résidentiel", "Wohngebiet", "Zona residencial", "Zona residenziale", "住宅街" } },
        { "LEVEL_COMMERCIAL",
          { "Quartier commerçant", "Einkaufsviertel", "Zona comercial", "Quartiere commerciale", "商業地区" } } } },
    // The HUD's titles beside the score and the timer.
    { "HUD",
      { { "SCORE", { "Score", "Punkte", "Puntos", "Punti", "スコア" } },
        { "TIME", { "Temps", "Zeit", "Tiempo", "Tempo", "タイム" } } } },
    // The main menu's text tables' titles, the music pages' first row, and
    // the board parts' names, which the shops show: brand names, the same
    // in every language.
    { "MENU",
      { { "TITLE_1", { "Menu principal", "Hauptmenü", "Menú principal", "Menu principale", "メインメニュー" } },
        { "TITLE_2", { "Options", "Optionen", "Opciones", "Opzioni", "オプション" } },
        { "TITLE_3", { "Crédits", "Credits", "Créditos", "Crediti", "クレジット" } },
        { "ADD_ALL", { "Tout ajouter", "Alle hinzufügen", "Añadir todas", "Aggiungi tutti", "すべて追加" } },
        { "DECK_1", { "Plain Maple", "Plain Maple", "Plain Maple", "Plain Maple", "Plain Maple" } },
        { "DECK_2", { "Night Owl", "Night Owl", "Night Owl", "Night Owl", "Night Owl" } },
        { "DECK_3", { "Sunburst", "Sunburst", "Sunburst", "Sunburst", "Sunburst" } },
        { "TRUCK_1", { "Silver Kingpin", "Silver Kingpin", "Silver Kingpin", "Silver Kingpin", "Silver Kingpin" } },
        { "TRUCK_2", { "Black Iron", "Black Iron", "Black Iron", "Black Iron", "Black Iron" } },
        { "WHEEL_1", { "Street 52", "Street 52", "Street 52", "Street 52", "Street 52" } },
        { "WHEEL_2", { "Park 54", "Park 54", "Park 54", "Park 54", "Park 54" } },
        { "WHEEL_3", { "Cruiser 60", "Cruiser 60", "Cruiser 60", "Cruiser 60", "Cruiser 60" } } } },
};

// The language's tag before the text, after the about text's marks; the
// version line stays as it is, since the game replaces it.
std::string Tagged(const std::string& tag, const std::string& text)
{
    if (text.empty() || text.compare(0, 2, "V ") == 0)
        return text;
    const size_t marks = text[0] == '\x0c' && text.size() >= 3 ? 2 : 0;
    return text.substr(0, marks) + tag + text.substr(marks);
}

// What stands before each text of the language.
std::string LanguageTag(const std::string& language)
{
    return language == "EN" ? "" : "[" + language + "] ";
}

// The text in the language: the menus' own words where they have them,
// else the English behind the language's tag.
std::string TextIn(size_t language, const SampleTable& table, const SampleText& text)
{
    for (const TableTranslations& translations : kTranslations) {
        if (language == 0 || std::string(table.name) != translations.table)
            continue;
        for (const Translation& translation : translations.texts) {
            if (text.name == translation.name)
                return translation.words[language - 1];
        }
    }
    return Tagged(LanguageTag(kLanguages[language]), text.english);
}

std::vector<uint8_t> TextFile(size_t language)
{
    packkit::TextTableWriter file;
    for (const SampleTable& table : kTables) {
        const int number = file.addTable(table.name);
        for (const SampleText& text : table.texts)
            file.addText(number, text.name, TextIn(language, table, text));
    }
    return file.bytes();
}

} // namespace

std::u32string TextTableCharacters()
{
    std::u32string characters;
    for (size_t language = 0; language < std::size(kLanguages); ++language) {
        for (const SampleTable& table : kTables)
            for (const SampleText& text : table.texts)
                characters += DecodeUtf8(TextIn(language, table, text));
    }
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

void WriteTextSamples(PackFolder& pack)
{
    for (size_t language = 0; language < std::size(kLanguages); ++language)
        pack.add(std::string("text.") + kLanguages[language] + ".bin", TextFile(language));
}
