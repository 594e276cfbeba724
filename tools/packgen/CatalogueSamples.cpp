// The promotion catalogue's bundle files: "textures" (the pack index and
// the packs of six made-up games, one of them with a pack of its own for the
// US beside the one for every other country), "strings.bar" (the
// catalogue's 51 interface texts in six languages), "vuvdata" (this game's
// catalogue code and languages), "VUVConfig" (the fallback configuration of
// the six games) and "demodata" (the files of the two games' demos); and the
// files of a stand-in catalogue service. Every text is written for this
// project in each language, short enough for its tab, button or row; the
// faces the catalogue's views draw with (FontSamples.cpp) carry the kana
// and kanji of the Japanese ones.

#include "ArtPicture.h"
#include "CatalogueService.h"
#include "CatalogueTexts.h"
#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/PngImageFile.h"
#include "packkit/Utf8.h"
#include "packkit/VuvConfigWriter.h"
#include "packkit/VuvPackWriter.h"
#include "packkit/VuvResLibWriter.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Catalogue languages in the library's order.
const char* const kLanguageCodes[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
constexpr size_t kLanguageCount = sizeof kLanguageCodes / sizeof kLanguageCodes[0];

// One text in each language.
struct Words
{
    const char* text[kLanguageCount];
};

struct SampleGame
{
    const char* code; // the catalogue's 4-letter game code
    const char* demoCode; // "XXXX" when the game has no demo
    // Catalogue list, cover pages 0, 1 and 2 (0: not listed; 1 comes first).
    int32_t priority[4];
    // Per-country lists of the configuration: ratings count, rating (half
    // stars), price.
    const char* ratingCount;
    const char* rating;
    const char* price;
    // The country of a pack of its own ("US"), beside the pack for every
    // other country; "" for none.
    const char* country;
    const char* title;
    const char* subtitle;
    const char* description;
    uint8_t red, green, blue; // the game's picture colour
    bool wideShot; // a 256 x 170 screenshot, else 130 x 170
};

// Each cover page lists 3 to 5 games.
const SampleGame kGames[] = {
    { "GRND",
      "XXXX",
      { 1, 1, 2, 0 },
      "US:1520;FR:310;GB:440;XX:2270;",
      "US:9;FR:8;GB:9;XX:9;",
      "US:$2.99;FR:2,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "1.99;XX:$2.99;",
      "",
      "Grind City",
      "Street skating",
      "Rail after rail through a city that never sleeps.",
      200,
      60,
      40,
      true },
    { "KART",
      "KRTL",
      { 2, 2, 0, 1 },
      "US:980;FR:120;GB:260;XX:1360;",
      "US:8;FR:7;GB:8;XX:8;",
      "US:$4.99;FR:4,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "3.99;XX:$4.99;",
      "",
      "Kart Rush",
      "Racing",
      "Twelve tracks, four cups and a kart that drifts on rails.",
      40,
      120,
      200,
      true },
    { "TILE",
      "TILL",
      { 3, 0, 1, 2 },
      "US:3100;FR:870;GB:650;XX:4620;",
      "US:7;FR:8;GB:7;XX:7;",
      "US:$0.99;FR:0,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "0.79;XX:$0.99;",
      "",
      "Tile Drop",
      "Puzzle",
      "Match falling tiles before the well fills up.",
      220,
      180,
      30,
      false },
    { "SURF",
      "XXXX",
      { 4, 3, 3, 0 },
      "US:410;FR:95;GB:120;XX:625;",
      "US:6;FR:7;GB:6;XX:6;",
      "US:$1.99;FR:1,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "1.49;XX:$1.99;",
      "US",
      "Big Wave",
      "Surfing",
      "Ride the swell and land aerials off the lip.",
      30,
      170,
      160,
      true },
    { "SNOW",
      "XXXX",
      { 5, 4, 0, 0 },
      "US:760;FR:330;GB:210;XX:1300;",
      "US:8;FR:9;GB:8;XX:8;",
      "US:$2.99;FR:2,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "1.99;XX:$2.99;",
      "",
      "Powder Day",
      "Snowboarding",
      "Carve fresh lines down three mountains.",
      150,
      90,
      200,
      false },
    { "BMXR",
      "XXXX",
      { 6, 5, 4, 3 },
      "US:540;FR:60;GB:90;XX:690;",
      "US:7;FR:6;GB:7;XX:7;",
      "US:$0.99;FR:0,99 \xE2\x82\xAC;GB:\xC2\xA3"
      "0.79;XX:$0.99;",
      "",
      "Dirt Jumper",
      "BMX",
      "Back flips, tail whips and a dirt park to build.",
      150,
      90,
      50,
      true },
};

// Catalogue text ids 0 to 50, described by their use: tab titles (0 to 5, 9,
// 10, 13, 16), captions of the game and review pages, link failures (11, 12),
// the alerts' button (19) and the review form's boxes (31 to 33, 35 to 38).
const Words kTexts[] = {
    { { "Best sellers", "Meilleures ventes", "Bestseller", "Más vendidos", "Più venduti", "ベストセラー" } },
    { { "For you", "Pour toi", "Für dich", "Para ti", "Per te", "おすすめ" } },
    { { "Games", "Jeux", "Spiele", "Juegos", "Giochi", "ゲーム" } },
    { { "What's new", "Nouveautés", "Neuheiten", "Novedades", "Novità", "新着" } },
    { { "Feedback", "Ton avis", "Meinung", "Opiniones", "Commenti", "ご意見" } },
    { { "Write a review", "Donner ton avis", "Bewerten", "Escribir reseña", "Scrivi recensione",
        "レビューを書く" } }, // 0-5
    { { "Nickname:", "Pseudo :", "Spitzname:", "Apodo:", "Soprannome:", "ニックネーム：" } },
    { { "Rate it:", "Ta note :", "Wertung:", "Puntuación:", "Il tuo voto:", "評価：" } },
    { { "Your review:", "Ton avis :", "Deine Bewertung:", "Tu reseña:", "La tua recensione:", "レビュー：" } },
    { { "Top games", "Top jeux", "Top-Spiele", "Top juegos", "Top giochi", "人気ゲーム" } },
    { { "Top charts", "Classements", "Charts", "Listas", "Classifiche", "ランキング" } }, // 6-10
    { { "The store could not be opened.", "Impossible d'ouvrir la boutique.", "Der Store ließ sich nicht öffnen.",
        "No se ha podido abrir la tienda.", "Impossibile aprire lo store.", "ストアを開けませんでした。" } },
    { { "The video could not be opened.", "Impossible d'ouvrir la vidéo.", "Das Video ließ sich nicht öffnen.",
        "No se ha podido abrir el vídeo.", "Impossibile aprire il video.", "動画を開けませんでした。" } },
    { { "All games", "Tous les jeux", "Alle Spiele", "Todos los juegos", "Tutti i giochi",
        "すべてのゲーム" } }, // 11-13
    { { "Free", "Gratuit", "Gratis", "Gratis", "Gratis", "無料" } },
    { { "Your review", "Ton avis", "Deine Bewertung", "Tu reseña", "La tua recensione", "あなたのレビュー" } },
    { { "Game info", "Infos du jeu", "Spielinfo", "Info del juego", "Info gioco", "ゲーム情報" } },
    { { "Send", "Envoyer", "Senden", "Enviar", "Invia", "送信" } },
    { { "Sending...", "Envoi...", "Wird gesendet...", "Enviando...", "Invio...", "送信中..." } },
    { { "OK", "OK", "OK", "OK", "OK", "OK" } }, // 14-19
    { { "Buy", "Acheter", "Kaufen", "Comprar", "Compra", "購入" } },
    { { "Watch video", "Voir la vidéo", "Video ansehen", "Ver vídeo", "Guarda video", "動画を見る" } },
    { { "Screenshots", "Captures", "Bilder", "Capturas", "Immagini", "スクリーンショット" } },
    { { "Price", "Prix", "Preis", "Precio", "Prezzo", "価格" } },
    { { "New", "Nouveau", "Neu", "Nuevo", "Nuovo", "新作" } },
    { { "Updated", "Mis à jour", "Aktualisiert", "Actualizado", "Aggiornato", "更新" } }, // 20-25
    { { "No network connection.", "Pas de connexion réseau.", "Keine Netzwerkverbindung.", "No hay conexión de red.",
        "Nessuna connessione di rete.", "ネットに接続できません。" } },
    { { "Your nickname", "Ton pseudo", "Dein Spitzname", "Tu apodo", "Il tuo soprannome", "ニックネーム" } },
    { { "Loading...", "Chargement...", "Lädt...", "Cargando...", "Caricamento...", "読み込み中..." } },
    { { "Write your review here", "Écris ton avis ici", "Schreib hier deine Bewertung", "Escribe aquí tu reseña",
        "Scrivi qui la tua recensione", "ここにレビューを書いてね" } }, // 26-29
    { { "Send me news of new games", "Infos sur les nouveaux jeux", "News zu neuen Spielen", "Novedades de juegos",
        "Novità sui nuovi giochi", "新作のお知らせを受け取る" } },
    { { "Please enter a valid e-mail address.", "Entre une adresse e-mail valide.",
        "Bitte gib eine gültige E-Mail-Adresse ein.", "Escribe un correo válido.",
        "Inserisci un indirizzo e-mail valido.", "正しいメールアドレスを入力してね。" } },
    { { "Please enter your nickname.", "Entre ton pseudo.", "Bitte gib deinen Spitznamen ein.", "Escribe tu apodo.",
        "Inserisci il tuo soprannome.", "ニックネームを入力してね。" } },
    { { "Please write a review.", "Écris ton avis.", "Bitte schreib eine Bewertung.", "Escribe una reseña.",
        "Scrivi una recensione.", "レビューを書いてね。" } },
    { { "Description", "Description", "Beschreibung", "Descripción", "Descrizione", "説明" } }, // 30-34
    { { "Error", "Erreur", "Fehler", "Error", "Errore", "エラー" } },
    { { "The review could not be sent.", "Impossible d'envoyer ton avis.", "Die Bewertung ließ sich nicht senden.",
        "No se ha podido enviar la reseña.", "Impossibile inviare la recensione.",
        "レビューを送信できませんでした。" } },
    { { "Thank you for your review !", "Merci pour ton avis !", "Danke für deine Bewertung!", "¡Gracias por tu reseña!",
        "Grazie per la recensione!", "レビューありがとう！" } },
    { { "Review sent", "Avis envoyé", "Bewertung gesendet", "Reseña enviada", "Recensione inviata", "送信しました" } },
    { { "All games", "Tous les jeux", "Alle Spiele", "Todos los juegos", "Tutti i giochi", "すべてのゲーム" } },
    { { "E-mail:", "E-mail :", "E-Mail:", "Correo:", "E-mail:", "メール：" } }, // 35-40
    { { "Downloading...", "Téléchargement...", "Wird geladen...", "Descargando...", "Download...",
        "ダウンロード中..." } },
    { { "Your e-mail", "Ton e-mail", "Deine E-Mail", "Tu correo", "La tua e-mail", "メールアドレス" } },
    { { "Back", "Retour", "Zurück", "Atrás", "Indietro", "戻る" } },
    { { "More games", "Plus de jeux", "Mehr Spiele", "Más juegos", "Altri giochi", "他のゲーム" } },
    { { "Choose a game", "Choisis un jeu", "Wähle ein Spiel", "Elige un juego", "Scegli un gioco",
        "ゲームを選ぶ" } }, // 41-45
    { { "Version", "Version", "Version", "Versión", "Versione", "バージョン" } },
    { { "ratings", "notes", "Wertungen", "votos", "voti", "件の評価" } },
    { { "rating", "note", "Wertung", "voto", "voto", "件の評価" } },
    { { "Paid", "Payant", "Bezahlt", "De pago", "A pagamento", "有料" } },
    { { "Free", "Gratuit", "Gratis", "Gratis", "Gratis", "無料" } }, // 46-50
};
static_assert(sizeof kTexts / sizeof kTexts[0] == 51, "the catalogue reads 51 texts");

// A demo's title and description, "%s" standing for the game's title (its
// brand in every language).
const Words kDemoTitle = { { "%s Lite", "%s Lite", "%s Lite", "%s Lite", "%s Lite", "%s Lite" } };
const Words kDemoDescription = { { "Try the first levels of %s free.",
                                   "Essaie gratuitement les premiers niveaux de %s.",
                                   "Spiel die ersten Level von %s gratis.", "Prueba gratis los primeros niveles de %s.",
                                   "Prova gratis i primi livelli di %s.", "%sの最初のレベルを無料で遊ぼう！" } };
// This game's own catalogue code and the catalogue data version.
const char kThisGame[] = "SKTB";
const char kDataVersion[] = "1.4.0";
// The demos' ratings and price, in every listed country.
const char kDemoRatingCount[] = "US:260;FR:40;GB:55;XX:355;";
const char kDemoRating[] = "US:7;FR:7;GB:8;XX:7;";
const char kDemoPrice[] = "US:Free;FR:Gratuit;GB:Free;XX:Free;";

// A picture of the game's colour with a diagonal band, so covers differ at a
// glance and rotation or flipping shows.
std::vector<uint8_t> picture(const SampleGame& game, int width, int height)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool band = (x + y) % 64 < 12;
            rgba.insert(rgba.end(),
                        { uint8_t(band ? 255 : game.red), uint8_t(band ? 255 : game.green),
                          uint8_t(band ? 255 : game.blue), 255 });
        }
    }
    return packkit::PngImageFile::encode(width, height, rgba);
}

// The game's colour blended towards a grey level (255: white) by share.
uint32_t blend(const SampleGame& game, float level, float share)
{
    const auto channel = [=](uint8_t value) { return uint32_t(float(value) + (level - float(value)) * share); };
    return 0xFF000000u | channel(game.red) << 16 | channel(game.green) << 8 | channel(game.blue);
}

// A screenshot: a rider on a slope of the game's colour under a pale sky
// and its sun. Nothing but sky and ground lies in the top and bottom right
// corners, over which the cover pages lay their buy and video buttons.
std::vector<uint8_t> screenshot(const SampleGame& game, int width, int height)
{
    ArtPicture art(width, height);
    const float w = float(width), h = float(height);
    for (int y = 0; y < height; ++y)
        art.fill(0, y, width, 1, blend(game, 255.0f, 0.8f - 0.45f * float(y) / h));
    art.shape(Disc(0.2f * w, 0.24f * h, 0.1f * h), 0xFFFFF4C8);
    // The slope falls from 0.74 of the height at the left to 0.62 at the right.
    const auto slope = [&](float x) { return h * (0.74f - 0.12f * x / w); };
    art.shape({ { -4.0f, slope(-4.0f) }, { w + 4.0f, slope(w + 4.0f) }, { w + 4.0f, h + 4.0f }, { -4.0f, h + 4.0f } },
              blend(game, 0.0f, 0.45f), blend(game, 255.0f, 0.3f), 3.0f);
    // The rider, a little left of the middle, on a board along the slope.
    const float x = 0.42f * w, ground = slope(x), unit = h / 100.0f;
    const uint32_t rider = 0xFF1A1E2C;
    art.shape({ { x - 13.0f * unit, slope(x - 13.0f * unit) - 4.0f * unit },
                { x + 13.0f * unit, slope(x + 13.0f * unit) - 4.0f * unit },
                { x + 13.0f * unit, slope(x + 13.0f * unit) - 1.5f * unit },
                { x - 13.0f * unit, slope(x - 13.0f * unit) - 1.5f * unit } },
              rider);
    art.shape(RoundedBox(x - 4.0f * unit, ground - 30.0f * unit, 8.0f * unit, 26.0f * unit, 4.0f * unit), rider);
    // Arms held out for balance.
    art.shape(RoundedBox(x - 14.0f * unit, ground - 27.0f * unit, 28.0f * unit, 4.0f * unit, 2.0f * unit), rider);
    art.shape(Disc(x, ground - 36.0f * unit, 5.5f * unit), rider);
    return packkit::PngImageFile::encode(width, height, art.rgba());
}

// The pack for every country, "<code>_EN.VUV".
std::string packName(const SampleGame& game)
{
    return std::string(game.code) + "_EN.VUV";
}

packkit::VuvPackWriter::Pack pack(const SampleGame& game)
{
    packkit::VuvPackWriter::Pack out;
    out.name = packName(game);
    out.cover = picture(game, 161, 255);
    out.icon = picture(game, 57, 57);
    out.shortTitle = game.title;
    out.secondTitle = game.subtitle;
    out.description = game.description;
    out.screenshot = screenshot(game, game.wideShot ? 256 : 130, 170);
    return out;
}

// A country's own pack, "<code>_EN_<country>.VUV": its description names
// the country; its icon is the one of the pack for every country, at that
// index of "textures".
packkit::VuvPackWriter::Pack countryPack(const SampleGame& game, int iconPack)
{
    packkit::VuvPackWriter::Pack out = pack(game);
    out.name = std::string(game.code) + "_EN_" + game.country + ".VUV";
    out.description = std::string(game.description) + " Now with the " + game.country + " tour.";
    out.icon.clear();
    out.iconSharedWith = iconPack;
    return out;
}

packkit::VuvConfigWriter::Game configRecord(const SampleGame& game)
{
    packkit::VuvConfigWriter::Game out;
    out.code = game.code;
    out.demoCode = game.demoCode;
    std::copy(game.priority, game.priority + 4, out.priority);
    const bool demo = std::string(game.demoCode) != "XXXX";
    out.text[0] = game.ratingCount;
    out.text[1] = game.rating;
    out.text[2] = demo ? kDemoRatingCount : "";
    out.text[3] = demo ? kDemoRating : "";
    out.text[4] = demo ? kDemoPrice : "";
    out.text[5] = game.price;
    out.url = std::string("http://packs.invalid/VUVPackages/") + packName(game);
    // No file name: the pack lies in the bundle's "textures".
    return out;
}

// Per demo: its icon, then its title and its description in every language.
void addDemoFiles(const SampleGame& game, std::vector<packkit::VuvConfigWriter::DemoFile>& files)
{
    const std::string code = game.demoCode;
    files.push_back({ code + "_icon.png", picture(game, 57, 57) });
    for (const auto& [kind, words] :
         { std::pair{ "_gametitle_", &kDemoTitle }, { "_gamedescription_", &kDemoDescription } }) {
        for (size_t i = 0; i < kLanguageCount; ++i) {
            std::string text = words->text[i];
            text.replace(text.find("%s"), 2, game.title);
            files.push_back({ code + kind + kLanguageCodes[i] + ".txt", { text.begin(), text.end() } });
        }
    }
}

void writeConfiguration(PackFolder& folder)
{
    folder.add("vuvdata",
               packkit::VuvConfigWriter::vuvdata(kThisGame, kDataVersion,
                                                 { std::begin(kLanguageCodes), std::end(kLanguageCodes) })
                   .bytes());
    std::vector<packkit::VuvConfigWriter::Game> records;
    std::vector<packkit::VuvConfigWriter::DemoFile> demoFiles;
    int32_t demos = 0;
    for (const SampleGame& game : kGames) {
        records.push_back(configRecord(game));
        if (std::string(game.demoCode) != "XXXX") {
            addDemoFiles(game, demoFiles);
            ++demos;
        }
    }
    folder.add("VUVConfig", packkit::VuvConfigWriter::config(records).bytes());
    folder.add("demodata", packkit::VuvConfigWriter::demodata(demos, demoFiles).bytes());
}

// The service's differences from the bundle: GRND's pack is newer (it names
// a file that "textures" lacks, so the catalogue downloads it) and SNOW has a
// demo whose files only the service holds.
const char kNewerPackGame[] = "GRND";
const char kNewerPackFile[] = "GRND_EN_v2.VUV";
const char kNewerPackSubtitle[] = "Street skating, now at night";
const char kServiceDemoGame[] = "SNOW";
const char kServiceDemoCode[] = "SNWL";
const char kServiceHost[] = "http://catalogue.invalid";

std::vector<uint8_t> newerPack(const SampleGame& game)
{
    SampleGame newer = game;
    newer.subtitle = kNewerPackSubtitle;
    std::swap(newer.red, newer.blue);
    packkit::VuvPackWriter::Pack out = pack(newer);
    out.name = kNewerPackFile;
    return packkit::VuvPackWriter::pack(out).bytes();
}

// The demo's files, then its size file: per language "<code>:<bytes of the
// icon, title and description>" on a line.
void addServiceDemo(const SampleGame& game, std::vector<ServiceFile>& files)
{
    std::vector<packkit::VuvConfigWriter::DemoFile> demo;
    addDemoFiles(game, demo);
    std::string sizes;
    for (const char* language : kLanguageCodes) {
        size_t sum = demo[0].data.size();
        for (const auto& file : demo) {
            if (file.name == game.demoCode + std::string("_gametitle_") + language + ".txt" ||
                file.name == game.demoCode + std::string("_gamedescription_") + language + ".txt")
                sum += file.data.size();
        }
        sizes += std::string(language) + ":" + std::to_string(sum) + "\n";
    }
    for (auto& file : demo)
        files.push_back({ "VUVPackages/" + file.name, std::move(file.data) });
    files.push_back({ "VUVPackages/" + std::string(game.demoCode) + ".fsz", { sizes.begin(), sizes.end() } });
}

} // namespace

std::u32string CatalogueTextCharacters()
{
    std::u32string characters;
    for (const Words* words : { &kDemoTitle, &kDemoDescription })
        for (const char* text : words->text)
            characters += packkit::DecodeUtf8(text);
    for (const Words& words : kTexts)
        for (const char* text : words.text)
            characters += packkit::DecodeUtf8(text);
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

std::string CatalogueStoreLink(const std::string& code)
{
    return "http://store.invalid/" + code;
}

std::vector<ServiceFile> CatalogueServiceFiles()
{
    std::vector<ServiceFile> files;
    std::vector<packkit::VuvConfigWriter::Game> records;
    for (SampleGame game : kGames) {
        if (std::string(game.code) == kServiceDemoGame)
            game.demoCode = kServiceDemoCode;
        packkit::VuvConfigWriter::Game record = configRecord(game);
        if (std::string(game.code) == kNewerPackGame) {
            std::vector<uint8_t> bytes = newerPack(game);
            record.fileName = kNewerPackFile;
            record.md5 = packkit::VuvConfigWriter::md5(bytes);
            record.url = kServiceHost + std::string("/VUVPackages/") + kNewerPackFile;
            files.push_back({ std::string("VUVPackages/") + kNewerPackFile, std::move(bytes) });
        }
        if (std::string(game.code) == kServiceDemoGame)
            addServiceDemo(game, files);
        records.push_back(record);
    }
    files.push_back({ "getAdvertisedGames140.php", packkit::VuvConfigWriter::config(records).bytes() });
    files.push_back({ "empty.txt", {} });
    return files;
}

void WriteCatalogueServiceSamples(PackFolder& folder)
{
    for (const ServiceFile& file : CatalogueServiceFiles())
        folder.addToServiceFolder(file.path, file.bytes);
}

void WriteCatalogueSamples(PackFolder& folder)
{
    std::vector<packkit::VuvPackWriter::Pack> packs;
    for (const SampleGame& game : kGames) {
        packs.push_back(pack(game));
        if (*game.country)
            packs.push_back(countryPack(game, int(packs.size()) - 1));
    }
    folder.add("textures", packkit::VuvPackWriter::textures(packs).bytes());

    std::vector<std::vector<std::string>> languages;
    for (size_t i = 0; i < kLanguageCount; ++i) {
        languages.emplace_back();
        for (const Words& text : kTexts)
            languages.back().push_back(text.text[i]);
    }
    folder.add("strings.bar", packkit::VuvResLibWriter::strings(languages).bytes());
    writeConfiguration(folder);
}
