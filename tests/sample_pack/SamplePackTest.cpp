// The sample game data that packgen writes, read back through the game's own
// readers: the registry, the texts of every language, the constants, the
// inventory and the automats; then the whole game started on it.

#include "Core/Application.h"
#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/PyData/PyDataConstants.h"
#include "Data/Settings/SkaterProfile.h"
#include "Data/Settings/SkaterResource.h"
#include "DataReloader/DataReloaderManager.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/automat/Automat.h"
#include "Game/automat/AutomatData.h"
#include "Game/automat/AutomatState.h"
#include "Game/automat/Bytecode.h"
#include "Game/Camera/AnimatedCamera.h"
#include "Game/Menus/SpinMenu.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "scene/CEmptySceneNode.h"
#include "Game/NPC/NPC.h"
#include "Game/NPC/NPCFX.h"
#include "Game/Skate/Skater.h"
#include "Game/World/AnimatedTriggerObject.h"
#include "Game/World/Collectable.h"
#include "Game/World/LevelFileWalk.h"
#include "Game/World/LevelObject.h"
#include "Game/World/LevelPoints.h"
#include "Game/World/SceneNodeGameData.h"
#include "Game/World/WorldDescriptor.h"
#include "Game/World/WorldFileList.h"
#include "Game/World/WorldManager.h"
#include "Game/World/colObjectProperty.h"
#include "IO/Audio/MusicArray.h"
#include "IO/Audio/SoundManager.h"
#include "IO/DataStream/ResStream.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "RenderingEffects/Arrow.h"
#include "RenderingEffects/NPCIcon.h"
#include "RenderingEffects/ComplexSkyBoxColladaFactory.h"
#include "RenderingEffects/Shadow.h"
#include "ParkLayout.h"
#include "support/SampleRuns.h"
#include "ShellOptions.h"
#include "ShellProgram.h"
#include "Text/StringMgr.h"
#include "VUV/VUVData.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVPack.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVcStr.h"
#include "Online/TavrixWebComponent.h"
#include "System/COrvixFont.h"
#include "System/COrvixMemoryStream.h"
#include "System/COrvixResFile.h"
#include "System/COrvixResourceManager.h"
#include "System/StringManager.h"
#include "online/TavrixSereverConfig.h"
#include "support/MiniWorld.h"
#include "support/PadScriptHost.h"
#include "support/SkaterTestWorld.h"
#include "support/LoopbackAudioDevice.h"
#include "platform/text/FreeTypeTextMetrics.h"
#include "platform/text/Utf8.h"
#include "support/RecordingLogger.h"
#include "support/ScratchFolder.h"
#include "support/TestEngineDevice.h"
#include "support/TestSceneManager.h"
#include "Utils/SceneNodeTraverseTools.h"
#include "collada/CColladaDatabase.h"
#include "video/ITexture.h"
#include "scene/ISceneNode.h"
#include "support/CapturedLog.h"

#include <btBulletDynamicsCommon.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pack the build wrote with the generator (SAMPLE_BUNDLE), the working
// directory while the test runs, as the game has it. The cases only read
// it; saves go to a scratch folder.
class SamplePack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(pack());
        FileSystemIPhone::setBundlePath(kBundle);
        FileSystemIPhone::setDocumentsPath(m_documents.path().c_str());
    }

    void TearDown() override
    {
        Automat::DestroyMgr();
        FileManager::Destroy();
        fs::current_path(m_previous);
    }

    static constexpr const char* kBundle = SAMPLE_BUNDLE "/";
    static std::string pack() { return std::string(kBundle) + "_packMac/"; }

    testsupport::ScratchFolder m_documents;
    fs::path m_previous;
};

TEST_F(SamplePack, TheCatalogueReadsItsPacksAndTexts)
{
    ASSERT_TRUE(vuv::VUVPackIndex::ReadPackIndex());
    // Every game has a pack for every country; SURF a US one besides.
    ASSERT_EQ(vuv::VUVPackIndex::s_packCount, 7);
    for (const char* code : { "GRND", "KART", "TILE", "SURF", "SNOW", "BMXR" })
        EXPECT_TRUE(vuv::VUVPackIndex::find((std::string(code) + "_EN.VUV").c_str())) << code;
    EXPECT_TRUE(vuv::VUVPackIndex::find("SURF_EN_US.VUV"));
    vuv::VUVScratchBuffer scratch;
    for (const vuv::VUVPackIndex::Entry& entry : vuv::VUVPackIndex::s_packs) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(vuv::openFile("textures"), std::fclose);
        ASSERT_EQ(std::fseek(file.get(), entry.offset, SEEK_SET), 0);
        vuv::VUVPack pack;
        ASSERT_TRUE(pack.read(file.get(), scratch, "textures")) << entry.name;
        EXPECT_EQ(pack.cover->width(), 161);
        EXPECT_EQ(pack.cover->height(), 255);
        EXPECT_EQ(pack.icon->width(), 57);
        EXPECT_EQ(pack.screenshot->height(), 170);
        EXPECT_FALSE(pack.shortTitle.empty());
    }
    vuv::VUVPackIndex::FreePackIndex();

    vuv::VUVcStr::AllocStringBuffers();
    vuv::VUVcStr::LoadTexts(0);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(19), "OK");
    EXPECT_EQ(vuv::VUVcStr::GetNSString(50), "Free");
    vuv::VUVcStr::LoadTexts(1);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(20), "Acheter");
    vuv::VUVcStr::LoadTexts(5);
    EXPECT_EQ(vuv::VUVcStr::GetNSString(0), "ベストセラー");
    vuv::VUVcStr::Free();
}

// The fallback configuration lists the six packed games, 3 to 5 on each
// cover page; two have demos, whose files unpack into Documents.
TEST_F(SamplePack, TheCatalogueDataListsTheSixGames)
{
    testsupport::ScratchFolder documents;
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    setenv("LC_ALL", "en_US.UTF-8", 1);
    vuv::VUVHooks hooks;
    vuv::VUVData data(0, hooks);
    ASSERT_TRUE(data.InitVUVData());
    EXPECT_STREQ(vuv::VUVData::s_vuvDataVersion, "1.4.0");
    EXPECT_EQ(vuv::VUVData::s_vuvDataLangs, 6);
    data.ReadConfig();
    ASSERT_EQ(data.m_gameCount, 6);
    ASSERT_TRUE(vuv::VUVPackIndex::ReadPackIndex());
    int demos = 0;
    for (int i = 0; i < data.m_gameCount; ++i) {
        vuv::VUVGame& game = *data.m_games[size_t(i)];
        game.CheckForStatus();
        EXPECT_TRUE(game.packAvailable()) << game.GetCode();
        EXPECT_TRUE(game.GetPrice()) << game.GetCode();
        demos += game.hasDemo();
    }
    EXPECT_EQ(demos, 2);
    data.MakeLists();
    for (int count : { data.m_coverCount0, data.m_coverCount1, data.m_coverCount2 }) {
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 5);
    }
    EXPECT_EQ(data.m_catalogCount, 6);
    ASSERT_TRUE(data.UnpackDemoFiles());
    EXPECT_TRUE(fs::is_regular_file(documents.file("first_run")));
    for (int i = 0; i < data.m_gameCount; ++i)
        EXPECT_EQ(data.m_games[size_t(i)]->hasDemoAndFilesSlow(), data.m_games[size_t(i)]->hasDemo());
    vuv::VUVPackIndex::FreePackIndex();
}

TEST_F(SamplePack, TheRegistryNamesEveryFileWrittenWithItsSize)
{
    ASSERT_TRUE(FileManager::Init());
    std::set<std::string> registered;
    for (int id = 0; id < FileManager::_GetCount(); ++id) {
        const std::string path = FileManager::_GetDvdName(id);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        int size = -1;
        ASSERT_NE(FileManager::_Load(id, &size), nullptr) << path;
        FileManager::_Unload(id);
        EXPECT_EQ(static_cast<uintmax_t>(size), fs::file_size(path)) << path;
        EXPECT_EQ(FileManager::_GetId(FileManager::_GetCstName(id)), id) << path;
        registered.insert(path);
    }
    std::set<std::string> written;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(pack())) {
        const std::string path = fs::relative(file.path(), pack()).string();
        if (file.is_regular_file() && path != FileManager::REGISTRY_FILE && path != ".packgen")
            written.insert(path);
    }
    EXPECT_EQ(registered, written);
}

// One text of each table, by id or by name, reads in every language as
// that language writes it, prepared for display (a French colon after a
// no-break space); a Japanese text breaks where its table marks it.
TEST_F(SamplePack, TheTextTablesAnswerInAllSixLanguages)
{
    ASSERT_TRUE(FileManager::Init());
    const struct
    {
        int id; // -1: by table and name
        const char* table;
        const char* name;
        std::array<const char*, LANGUAGE_NONE> words;
    } cases[] = {
        { 2 << 16, "", "", { "Skate", "Rider", "Fahren", "Patinar", "Skate", "スケート" } }, // MENU is table 2
        { 0x50009, "", "", { "Melon Grab", "Melon Grab", "Melon Grab", "Melon Grab", "Melon Grab", "Melon Grab" } },
        { 25,
          "",
          "",
          { "Back to the challenge area: %d s", "Retourne dans la zone du défi\u00A0: %d s",
            "Zurück ins Challenge-Gebiet: %d s", "Vuelve a la zona del desafío: %d s",
            "Torna nell'area della sfida: %d s", "チャレンジエリアに\x11戻れ：%d秒" } },
        { (3 << 16) | 29,
          "",
          "",
          { "Challenge 7: score as much as you can", "Défi 7\u00A0: marque un max de points",
            "Challenge 7: Hol so viele Punkte wie möglich", "Desafío 7: consigue todos los puntos que puedas",
            "Sfida 7: fai più punti che puoi", "チャレンジ7：\x11できるだけ\x11高得点を\x11狙おう" } },
        { (3 << 16) | 28, "", "", { "", "", "", "", "", "" } }, // a number between holds an empty text
        { (3 << 16) | 291,
          "",
          "",
          { "Score challenge", "Défi de score", "Punkte-Challenge", "Desafío de puntos", "Sfida di punteggio",
            "スコアチャレンジ" } },
        { (5 << 16) | 71, // a lesson's description, after the tricks
          "",
          "",
          { "Jump, then press the keys in the air.", "Saute, puis appuie sur les touches en l'air.",
            "Spring und drück die Tasten in der Luft.", "Salta y pulsa los botones en el aire.",
            "Salta, poi premi i tasti in aria.", "ジャンプして、\x11空中で\x11ボタンを\x11押そう。" } },
        { -1,
          "LOADING",
          "TIP_3",
          { "Jump onto a rail to grind it.", "Saute sur une barre pour la grinder.",
            "Spring auf ein Geländer, um es zu grinden.", "Salta a una barandilla para hacer grind.",
            "Salta su una ringhiera per grindarla.", "レールに\x11飛び乗って\x11グラインドしよう。" } },
        { -1,
          "BUTTONS",
          "MORE_GAMES",
          { "More games", "Plus de jeux", "Mehr Spiele", "Más juegos", "Altri giochi", "他のゲーム" } },
        { -1, "SYSTEM", "PAUSED", { "Paused", "Pause", "Pause", "Pausa", "Pausa", "ポーズ" } },
    };
    StringMgr texts;
    for (int language = LANGUAGE_EN; language < LANGUAGE_NONE; ++language) {
        SCOPED_TRACE(LANGUAGE_NAMES[language]);
        texts.SetLoadAllTable(true);
        ASSERT_TRUE(texts.SetLanguage(static_cast<TypeLanguage>(language)));
        EXPECT_EQ(texts.GetTableCount(), 8);
        for (const auto& c : cases) {
            const char* text = c.id >= 0 ? texts.GetString(c.id) : texts.GetString(c.table, c.name);
            EXPECT_STREQ(text, c.words[language]) << std::hex << c.id << " " << c.table << " " << c.name;
        }
    }
}

// No text of another language is the English behind the language's code
// ("[FR] Skate"), nor holds that code anywhere: every language has words
// of its own.
TEST_F(SamplePack, EveryLanguageHasWordsOfItsOwn)
{
    ASSERT_TRUE(FileManager::Init());
    StringMgr english, other;
    english.SetLoadAllTable(true);
    ASSERT_TRUE(english.SetLanguage(LANGUAGE_EN));
    for (int language = LANGUAGE_FR; language < LANGUAGE_NONE; ++language) {
        const std::string tag = "[" + std::string(LANGUAGE_NAMES[language]) + "] ";
        other.SetLoadAllTable(true);
        ASSERT_TRUE(other.SetLanguage(static_cast<TypeLanguage>(language)));
        ASSERT_EQ(other.GetTableCount(), english.GetTableCount());
        int compared = 0;
        for (int table = 0; table < english.GetTableCount(); ++table) {
            for (int entry = 0; entry <= 0xFFFF; ++entry) {
                const int id = table << 16 | entry;
                const std::string englishText = english.GetString(id), text = other.GetString(id);
                if (englishText.empty())
                    continue;
                ++compared;
                EXPECT_NE(text, tag + englishText) << "table " << table << ", text " << entry;
                EXPECT_EQ(text.find(tag), std::string::npos) << "table " << table << ", text " << entry << ": " << text;
            }
        }
        EXPECT_GT(compared, 250) << tag;
    }
}

// The words of a language against the English: none is the English behind
// the language's code ("[FR] Buy"), nor holds that code anywhere.
void ExpectWordsOfItsOwn(const std::string& language, const std::string& english, const std::string& text,
                         const std::string& where)
{
    const std::string tag = "[" + language + "] ";
    EXPECT_NE(text, tag + english) << where;
    EXPECT_EQ(text.find(tag), std::string::npos) << where << ": " << text;
}

// Whether every character of the text has a glyph of its own in the face.
bool EveryCharacterHasAGlyph(FT_Face face, const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const char32_t c = platform::nextCodePoint(text, at);
        if (c >= 0x20 && FT_Get_Char_Index(face, c) == 0)
            return false;
    }
    return true;
}

// The catalogue's texts and its demos' descriptions have words of their own
// in every language, and the faces of the catalogue's views draw every
// character of them.
TEST_F(SamplePack, TheCatalogueHasWordsOfItsOwnInItsFacesCharacters)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    std::vector<FT_Face> faces;
    for (const char* file : platform::FreeTypeTextMetrics::FONT_FILES) {
        faces.push_back(nullptr);
        ASSERT_EQ(FT_New_Face(library, (pack() + file).c_str(), 0, &faces.back()), 0) << file;
    }
    const auto expectDrawn = [&faces](const std::string& text, const std::string& where) {
        for (size_t style = 0; style < faces.size(); ++style)
            EXPECT_TRUE(EveryCharacterHasAGlyph(faces[style], text))
                << where << " in " << platform::FreeTypeTextMetrics::FONT_FILES[style] << ": " << text;
    };

    const char* const languages[] = { "EN", "FR", "DE", "SP", "IT", "JP" };
    std::vector<std::string> english;
    vuv::VUVcStr::AllocStringBuffers();
    for (int language = 0; language < vuv::VUVcStr::kLanguageCount; ++language) {
        vuv::VUVcStr::LoadTexts(language);
        for (int id = 0; id < vuv::VUVcStr::kTextCount; ++id) {
            const std::string text = vuv::VUVcStr::GetNSString(id);
            const std::string where = std::string(languages[language]) + " text " + std::to_string(id);
            if (language == 0)
                english.push_back(text);
            else
                ExpectWordsOfItsOwn(languages[language], english[size_t(id)], text, where);
            expectDrawn(text, where);
        }
    }
    vuv::VUVcStr::Free();

    testsupport::ScratchFolder documents;
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    vuv::VUVHooks hooks;
    vuv::VUVData data(0, hooks);
    ASSERT_TRUE(data.InitVUVData());
    data.ReadConfig();
    ASSERT_TRUE(data.UnpackDemoFiles());
    const auto read = [&documents](const std::string& name) {
        std::ifstream file(documents.file(name));
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    for (const char* demo : { "KRTL", "TILL" }) {
        const std::string englishText = read(std::string(demo) + "_gamedescription_EN.txt");
        ASSERT_FALSE(englishText.empty()) << demo;
        for (const char* language : languages) {
            const std::string name = std::string(demo) + "_gamedescription_" + language + ".txt";
            if (std::string(language) != "EN")
                ExpectWordsOfItsOwn(language, englishText, read(name), name);
            expectDrawn(read(name), name);
        }
    }
    for (FT_Face face : faces)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The trick ids that the calls to "AddCompletedTrick" in an automat's code
// pass: the number pushed last before the call is its first argument (-1,
// which names nothing, when no number came before).
void AddScoredTricks(AutomatData& automat, std::set<int>& tricks)
{
    const auto scan = [&tricks](Instruction& instruction) {
        const engine::u8* code = instruction.Code();
        const int size = instruction.Size();
        float pushed = NAN;
        for (int at = 0; at < size;) {
            const engine::s32 op = Bytecode::ReadWord(code + at);
            at += Bytecode::kWordSize;
            const int operands = Bytecode::OperandSize(op, code + at, size - at);
            ASSERT_GE(operands, 0);
            const bool call = op == Bytecode::kCallByName || op == Bytecode::kCallByIndex;
            if (op == Bytecode::kPushNumber)
                std::memcpy(&pushed, code + at, sizeof pushed);
            else if (call &&
                     strcasecmp(reinterpret_cast<const char*>(code + at + Bytecode::kCallHeaderSize),
                                "AddCompletedTrick") == 0)
                tricks.insert(std::isnan(pushed) ? -1 : static_cast<int>(pushed));
            at += operands;
        }
    };
    for (AutomatState& state : automat.m_states) {
        for (Instruction& action : state.m_instructions)
            scan(action);
        for (AutomatTransition& transition : state.m_transitions)
            scan(transition.m_condition);
    }
}

// Every trick the HUD can be told of has a name: those the sample automats
// score, and those the skater's code names itself (the melon squasher's
// trick, the two manuals, any grind and any lip, the spins).
TEST_F(SamplePack, EveryTrickTheGameNamesHasAName)
{
    ASSERT_TRUE(FileManager::Init());
    std::set<int> scored;
    for (int id = 0; id < FileManager::_GetCount(); ++id) {
        if (fs::path(FileManager::_GetName(id)).extension() == ".graphml") {
            Automat automat;
            ASSERT_TRUE(automat.Load(id)) << FileManager::_GetName(id);
            AddScoredTricks(*automat.m_data, scored);
        }
    }
    EXPECT_GE(scored.size(), 12u) << "the eleven grind types and the lip";
    std::set<int> tricks = scored;
    tricks.insert({ 0x50009, 0x5000C, 0x5000D, 0x50026, 0x50027 });
    for (int spin = 0x50028; spin <= 0x50033; ++spin)
        tricks.insert(spin);
    StringMgr texts;
    texts.SetLoadAllTable(true);
    ASSERT_TRUE(texts.SetLanguage(LANGUAGE_EN));
    for (int id : tricks)
        EXPECT_STRNE(texts.GetString(id), "") << std::hex << id;
}

TEST_F(SamplePack, TheConstantTablesAllLoad)
{
    FileSystemIPhone files;
    DataReloaderManager reloader;
    testsupport::CaptureLog();
    const PyDataConstants constants(files, reloader);
    EXPECT_EQ(constants.getConstant("System", "FRAME_RATE"), 30);
    EXPECT_EQ(constants.getConstant("Gameplay", "CHALLENGE_COUNT"), 40);
    EXPECT_EQ(constants.getConstant("PartKind", "WHEEL"), PART_WHEEL);
    EXPECT_EQ(testsupport::CapturedLog(), "");
}

TEST_F(SamplePack, EveryInventoryItemNamesALibraryEntry)
{
    testsupport::CaptureLog();
    const SkateInventoryConfiguration inventory;
    const int characters = 2;
    for (int character = 0; character < characters; ++character) {
        for (int kind = PART_DECK; kind < PART_KIND_COUNT; ++kind) {
            const SimpleAnimatedObjectDescriptorArray& library = inventory.GetLibrary(kind);
            EXPECT_EQ(inventory.GetProfiles(kind).GetCount(), library.GetCount());
            const InventoryItemDescriptorArray* items = inventory.GetItems(character, kind);
            ASSERT_NE(items, nullptr);
            ASSERT_GT(items->GetCount(), 1u);
            int selected = 0;
            for (uint32_t i = 0; i < items->GetCount(); ++i) {
                const InventoryItemDescriptor& item = *items->Get(i);
                EXPECT_EQ(strcasecmp(library.Get(item.m_mapId)->m_name.get(), item.m_name.get()), 0)
                    << item.m_name.get();
                selected += item.m_default != 0;
            }
            EXPECT_EQ(selected, 1) << "character " << character << " kind " << kind;
        }
    }
    EXPECT_EQ(testsupport::CapturedLog(), "");
    EXPECT_NE(SkaterProfile(characters - 1).m_stats[0], 0);
}

// The game's skater, recording the states its automat enters.
class StateRecorder : public Skater
{
public:
    using Skater::Skater;
    void UpdateState(AutomatState* state, UpdateMode mode) override
    {
        if (mode == kEnter)
            entered.emplace_back(state->Name());
        Skater::UpdateState(state, mode);
    }
    std::vector<std::string> entered;
};

// With a pad that answers nothing the riding skater stays on the ground clip.
TEST_F(SamplePack, ThePlayerAutomatLoadsAndRidesUntilThePadAsks)
{
    ASSERT_TRUE(FileManager::Init());
    const engine::s32 id = Scriptable::AutomatIdFromName("Player.graphml");
    ASSERT_GE(id, 0);
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    Application::s_videoDriver = device->getVideoDriver();
    CControlManager pad;
    PadScriptHost host(pad);
    testsupport::MiniWorld ground;
    ground.AddGround();
    ground.AddGhost(btVector3(0.0f, 0.0f, 80.0f));
    testsupport::SkaterTestWorld world(ground);
    const WorldFileList list("./skateworld.array");
    {
        StateRecorder player(GetSkaterResource(0)->m_sceneFile, "./ANIM_SKATER.bdae", list.GetStartLevel(),
                             list.GetStartName(), nullptr, ground.ghost(), ground.ghostShape());
        player.m_targetSpeed = 300.0f; // riding: not stopped
        player.LoadAutomat(id, true);
        player.UpdateScript(33);
        player.UpdateScript(33);
        EXPECT_EQ(player.entered, (std::vector<std::string>{ "entry", "ride" }));
    }
    Application::s_videoDriver = nullptr;
    device->drop();
}

// The reward banner comes with the reward's jingle, played as a jingle:
// the soundtrack pauses for it.
TEST_F(SamplePack, TheRewardBannerPlaysTheRewardJingle)
{
    ASSERT_TRUE(FileManager::Init());
    const engine::s32 id = Scriptable::AutomatIdFromName("UnlockedItem.graphml");
    ASSERT_GE(id, 0);
    CControlManager pad;
    PadScriptHost host(pad);
    SkateScriptWrapper reward;
    reward.LoadAutomat(id, true);
    reward.Update(33);
    const std::vector<std::string>& calls = host.m_sound.m_calls;
    const auto jingle =
        std::find(calls.begin(), calls.end(),
                  "playEx " + std::to_string(FileManager::_GetId("win1.wav")) + " loop=0 gain=1 fade=0 pitch=1");
    ASSERT_NE(jingle, calls.end()) << testing::PrintToString(calls);
    EXPECT_NE(std::find(calls.begin(), jingle, "PauseAllBGM ''"), jingle) << testing::PrintToString(calls);
}

// The world list names readable areas and a start the level file holds.
TEST_F(SamplePack, TheWorldListItsAreasAndTheStartReadWithoutAnError)
{
    testsupport::CaptureLog();
    const WorldFileList list("./skateworld.array");
    ASSERT_GT(list.GetAreaCount(), 0);
    for (int area = 0; area < list.GetAreaCount(); ++area) {
        const WorldDescriptor descriptor(list.GetAreaFile(area));
        EXPECT_STRNE(descriptor.GetText(WorldDescriptor::TEXT_NAME), "") << list.GetAreaFile(area);
    }
    LevelPoints points;
    const LevelPoints::Point* start = points.Find(list.GetStartLevel(), list.GetStartName());
    EXPECT_EQ(testsupport::CapturedLog(), "");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->position, engine::core::vector3df(0.0f, -1000.0f, 10.0f));
}

// The world list's sky has its box and its sun; the glow, the shadow and
// the arrow load with their parts, without an error.
TEST_F(SamplePack, TheWorldEffectsBuildFromTheirFiles)
{
    testsupport::RecordingLogger log;
    log.setLogLevel(engine::ELL_WARNING);
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    {
        const WorldFileList list("./skateworld.array");
        ComplexSkyBoxColladaFactory factory;
        engine::scene::ISceneNode* sky = engine::collada::CColladaDatabase::constructScene(list.GetSkyFile(), &factory);
        ASSERT_NE(sky, nullptr) << list.GetSkyFile();
        EXPECT_NE(SceneNodeTraverseTools::FindSceneNode(sky, "SKY_skybox"), nullptr);
        EXPECT_NE(SceneNodeTraverseTools::FindSceneNode(sky, "sun"), nullptr);
        sky->drop();
        engine::video::ITexture* glow = device->getVideoDriver()->getTexture("./add_glow.tga");
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getSize(), (engine::core::dimension2d<engine::s32>(64, 64)));
        Shadow shadow;
        Arrow arrow;
        EXPECT_NE(shadow.GetPart(), nullptr);
        EXPECT_NE(arrow.GetPart(), nullptr);
    }
    device->drop();
    for (const auto& line : log.lines)
        ADD_FAILURE() << line.text;
}

// The world draws the sun's glow 40,960 units across at the sky's "sun":
// seen from the park's middle, its light keeps to a core narrower than half
// the chase camera's 48-degree view, so a camera looking up a ramp sees a
// sun, not a white screen.
TEST_F(SamplePack, TheSunsGlowLightsACoreNarrowerThanHalfTheView)
{
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    const WorldFileList list("./skateworld.array");
    ComplexSkyBoxColladaFactory factory;
    engine::scene::ISceneNode* sky = engine::collada::CColladaDatabase::constructScene(list.GetSkyFile(), &factory);
    ASSERT_NE(sky, nullptr);
    engine::scene::ISceneNode* sun = SceneNodeTraverseTools::FindSceneNode(sky, "sun");
    ASSERT_NE(sun, nullptr);
    sun->updateAbsolutePosition(false);
    const float distance = sun->getAbsolutePosition().getLength();
    sky->drop();
    device->drop();

    // The Targa file: an 18-byte header, then 64 x 64 pixels B, G, R, A.
    std::ifstream file("add_glow.tga", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr int kSize = 64;
    ASSERT_EQ(bytes.size(), 18u + 4u * kSize * kSize);
    float lit = 0.0f; // the farthest lit pixel from the middle, in half widths
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (bytes[18 + 4 * (y * kSize + x) + 3] > 0)
                lit = std::max(lit, std::hypot(x - 31.5f, y - 31.5f) / 32.0f);
    const float degrees = 2.0f * std::atan(lit * 20480.0f / distance) * 180.0f / 3.14159265f;
    EXPECT_GT(degrees, 2.0f) << "a sun to see";
    EXPECT_LT(degrees, 24.0f);
}

// The first trigger object of an area's trigger level.
std::unique_ptr<AnimatedTriggerObject> FirstTrigger(const WorldDescriptor& area)
{
    const char* levelFile = area.GetText(WorldDescriptor::TEXT_TRIGGER_LEVEL);
    ResStream file(levelFile, Stream::MODE_READ);
    LevelFileWalk walk(file, levelFile);
    while (walk.Next())
        if (walk.PeekKind() == LevelFileWalk::KIND_TRIGGER_OBJECT)
            return std::make_unique<AnimatedTriggerObject>(walk.GetStream(), walk.RecordEnd(), levelFile,
                                                           walk.RecordNumber());
    return nullptr;
}

// The world's animated objects load their models and play their clips, and
// Lombard Street's gate opens as the skater rides in, without a warning or
// an error.
TEST_F(SamplePack, TheAnimatedObjectsPlayTheirClips)
{
    testsupport::RecordingLogger log;
    log.setLogLevel(engine::ELL_WARNING);
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    Application::s_videoDriver = device->getVideoDriver();
    testsupport::CaptureLog();
    {
        NPC guy("CHAR_GENGUY.bdae"), girl("CHAR_GENGIRL.bdae");
        NPCFX fx;
        fx.SetAnim("npc_fx", true, 200, 1.0f);
        fx.SetIcon(true);
        fx.SetNPC(&girl);
        fx.SetNPC(&guy);
        fx.TalkingNPC(true);
        fx.CheeringNPC(true);
        EXPECT_STREQ(fx.GetCurrentAnimName(), "npc_fx");
        EXPECT_STREQ(guy.GetCurrentAnimName(), "npc_cheer_idle");
        EXPECT_STREQ(fx.GetIcon()->GetCurrentAnimName(), "challenge_accomplished");
        EXPECT_NE(fx.GetSilhouette(), nullptr);
        EXPECT_FALSE(guy.FindSceneNode("skater_goofy")->isVisible());

        testsupport::TestSceneManager scene;
        AnimatedCamera camera(&scene, "./ANIM_CAMERA.bdae");
        EXPECT_NE(camera.GetCamera(), nullptr);
        camera.SetAnim("cinematic01", false);
        EXPECT_FALSE(camera.IsCameraAnimOver());

        const struct
        {
            const char* file;
            const char* clip;
        } effects[] = { { "./FX_spark.bdae", "FX_spark_midle" },
                        { "./SFX_speedEffect1.bdae", "AUTO_SceneAnims_Range" },
                        { "./SFX_speedEffect2.bdae", "AUTO_SceneAnims_Range" } };
        for (const auto& effect : effects) {
            SimpleAnimatedWorldObject object(LevelObject::KIND_WORLD);
            object.Load(effect.file, effect.file);
            object.SetAnim(effect.clip, true, 1.0f);
            EXPECT_STREQ(object.GetCurrentAnimName(), effect.clip) << effect.file;
        }
        Collectable deck("./collect_deck.bdae");
        deck.SetAnim("spin", true, 1.0f);
        EXPECT_STREQ(deck.GetCurrentAnimName(), "spin");

        const WorldFileList list("./skateworld.array");
        std::unique_ptr<AnimatedTriggerObject> gate = FirstTrigger(WorldDescriptor(list.GetAreaFile(0)));
        ASSERT_NE(gate, nullptr);
        EXPECT_STREQ(gate->GetCurrentAnimName(), "gate_idle");
        gate->Update(33, gate->GetBox().getCenter());
        EXPECT_STREQ(gate->GetCurrentAnimName(), "gate_open");
    }
    EXPECT_EQ(testsupport::CapturedLog(), "");
    Application::s_videoDriver = nullptr;
    device->drop();
    for (const auto& line : log.lines)
        ADD_FAILURE() << line.text;
}

// Each of the main menu's carousels finds its wheel's seven slots and its
// camera, and a turn plays the wheel's clip.
TEST_F(SamplePack, TheCarouselsFindTheirWheelAndCamera)
{
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    device->createScene();
    Application& app = Application::GetInstance();
    app.m_device = device;
    Application::s_videoDriver = device->getVideoDriver();
    testsupport::CaptureLog();
    for (const char* file : { "./SkaterCaroussel.array", "./SkateboardCaroussel.array",
                              "./SkateboardTruckCaroussel.array", "./SkateboardWheelCaroussel.array" }) {
        SCOPED_TRACE(file);
        engine::scene::ISceneNode* item = new engine::scene::CEmptySceneNode(-1);
        unsigned id = 0;
        {
            SpinMenu carousel(file, &item, &id, 1);
            ASSERT_TRUE(carousel.IsValid());
            EXPECT_NE(nullptr, carousel.m_camera->GetCamera());
            for (unsigned j = 0; j < carousel.m_slotCount; ++j)
                EXPECT_NE(nullptr, carousel.m_slots[j]) << j;
            EXPECT_LE(carousel.m_touchRect[0], carousel.m_touchRect[2]);
            EXPECT_LE(carousel.m_touchRect[1], carousel.m_touchRect[3]);
            carousel.RotateCW();
            EXPECT_STREQ("right2left", carousel.m_wheel->GetCurrentAnimName());
        }
        item->drop();
    }
    EXPECT_EQ(testsupport::CapturedLog(), "");
    app.m_device = nullptr;
    Application::s_videoDriver = nullptr;
    device->drop();
}

// The park's collision scene builds a body for each piece of the park's
// layout, tagged by its first surface tag, and its information scene the
// park's zones (the NPC's meeting among them), spawn zone, rails, area
// volume and NPC place, without an error.
TEST_F(SamplePack, TheParkScenesBuildBodiesZonesAndSpawns)
{
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    testsupport::TestSceneManager scene;
    testsupport::CaptureLog();
    {
        WorldManager* world = WorldManager::CreateInstance(&scene);
        const WorldFileList list("./skateworld.array");
        const WorldDescriptor area(list.GetAreaFile(0));
        world->CreateCollisionWorld();
        engine::scene::ISceneNode* collision =
            WorldManager::SafeConstructScene(area.GetText(WorldDescriptor::TEXT_COLLISION_SCENE));
        world->CreateStaticBodies(collision, nullptr, 0);
        WorldManager::ReleaseScene(collision);
        std::vector<int> tags;
        for (const btRigidBody* body : world->m_areaBodies[0])
            tags.push_back(static_cast<const colObjectProperty*>(body->getUserPointer())->m_tags[0]);
        std::vector<int> layoutTags;
        for (const park_layout::Piece& piece : park_layout::Pieces())
            layoutTags.push_back(std::atoi(piece.surface.front().c_str() + std::strlen("P=")));
        EXPECT_EQ(tags, layoutTags);
        world->m_areaInfoScene2[0] = WorldManager::SafeConstructScene(area.GetText(WorldDescriptor::TEXT_INFO_SCENE_2));
        world->CollectSceneNodeInformation(0);
        std::map<std::string, const ZoneInformation*> zones;
        for (engine::scene::ISceneNode* node : world->m_zoneNodes[0])
            zones[GameDataOf(node)->zone->name] = GameDataOf(node)->zone.get();
        ASSERT_EQ(zones.size(), 3 + park_layout::Openings().size())
            << "the bowl's, the NPC's, the tutorial's end's warp and the openings'";
        ASSERT_TRUE(zones.count("npc_guy_NPC"));
        EXPECT_TRUE(zones["npc_guy_NPC"]->npcZone);
        EXPECT_EQ(zones["npc_guy_NPC"]->challengeId, 1) << "the NPC offers the challenges of set 1";
        ASSERT_TRUE(zones.count("warp_tutorial_end"));
        EXPECT_EQ(zones["warp_tutorial_end"]->warpLevel, "./park.gmap");
        EXPECT_EQ(zones["warp_tutorial_end"]->warpName, "start_01");
        for (const park_layout::Opening& opening : park_layout::Openings()) {
            ASSERT_TRUE(zones.count(opening.zone)) << opening.zone;
            EXPECT_EQ(zones[opening.zone]->warpLevel, "./park.gmap") << opening.zone;
            EXPECT_EQ(zones[opening.zone]->warpName, opening.warpTo) << opening.zone;
        }
        ASSERT_EQ(world->m_spawnZoneNodes[0].size(), 1u);
        world->m_currentArea = 0;
        engine::core::vector3df point(0, 0, 50);
        EXPECT_STREQ(world->GetNearestRespawnPoint(point)->getName(), "respawn_centre");
        size_t rails = 0;
        for (const park_layout::Piece& piece : park_layout::Pieces())
            rails += piece.rails.size();
        EXPECT_EQ(world->m_grindNodes[0].size(), rails) << "the pieces' rails and the pipe's coping";
        EXPECT_EQ(world->m_areaVolumeNodes[0].size(), 2u) << "the park and the tutorial's end";
        ASSERT_EQ(world->m_npcNodes[0].size(), 1u);
        EXPECT_EQ(GameDataOf(world->m_npcNodes[0][0])->challengeId, 1) << "its icon tells of set 1";
        world->Unload();
        WorldManager::ReleaseScene(world->m_areaInfoScene2[0]);
        WorldManager::DestroyInstance();
        LevelPoints points;
        const LevelPoints::Point* start = points.Find("./park.gmap", "start_01");
        EXPECT_TRUE(start && start->position == engine::core::vector3df(0.0f, -1000.0f, 10.0f));
    }
    EXPECT_EQ(testsupport::CapturedLog().find("ERROR"), std::string::npos);
    device->drop();
}

// The sample park loads with the game's skater in 2N + 13 steps: the park's
// bodies (one a piece) and the hills' three, the park's zone, its four
// bench pieces as level-of-detail segments and one low-resolution segment (the hills
// are the background, which has none), without an error.
TEST_F(SamplePack, TheSampleParkLoadsWithTheGamesSkater)
{
    ASSERT_TRUE(FileManager::Init());
    testsupport::ScratchFolder documents;
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    testsupport::TestEngineDevice* device = new testsupport::TestEngineDevice;
    Application::s_videoDriver = device->getVideoDriver();
    testsupport::CaptureLog();
    {
        testsupport::TestSceneManager scene(device->getFileSystem());
        WorldManager* world = WorldManager::CreateInstance(&scene);
        int steps = 0;
        while (!world->m_loaded && steps < 40)
            world->LoadIncremental("./skateworld.array", steps++);
        EXPECT_EQ(steps, 17);
        EXPECT_NE(dynamic_cast<Skater*>(world->m_skater), nullptr);
        EXPECT_EQ(world->m_areaBodies[0].size(), park_layout::Pieces().size());
        EXPECT_EQ(world->m_areaBodies[1].size(), 3u);
        EXPECT_EQ(world->m_zoneNodes[0].size(), 3 + park_layout::Openings().size())
            << "the bowl's, the NPC's, the tutorial's end's warp and the openings'";
        EXPECT_EQ(world->m_billboardNodes[0].size(), 2u);
        EXPECT_EQ(world->m_batchSegments[0].size(), 4u);
        EXPECT_NE(world->m_lowResSegment[0], nullptr);
        EXPECT_EQ(world->m_lowResSegment[1], nullptr);
        EXPECT_EQ(world->m_backgroundArea, 1);
        EXPECT_EQ(world->m_lodArea, 0);
        EXPECT_NE(world->m_sky, nullptr);
        EXPECT_NE(world->m_areaAnimated[0], nullptr);
        WorldManager::DestroyInstance();
    }
    const std::string log = testsupport::CapturedLog();
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    Application::s_videoDriver = nullptr;
    device->drop();
}

// The game's player-service client finds its game and version in the data
// folder (nothing is sent: the test never asks for the configuration).
TEST_F(SamplePack, TheServiceConfigurationNamesTheGame)
{
    TavrixSereverConfig config;
    EXPECT_EQ(config.LoadConfig(), 1);
    EXPECT_EQ(config.GetGgi(), 1001);
    EXPECT_EQ(TavrixSereverConfig::GetGgi(), 1001);
}

// The platform's views set their texts in the three faces the pack holds.
TEST_F(SamplePack, TheViewsFontsLoadFromThePack)
{
    platform::FreeTypeTextMetrics fonts;
    ASSERT_TRUE(fonts.load(pack()));
    const platform::Font bold = platform::Font::bold(14), regular = platform::Font::system(14);
    EXPECT_GT(fonts.measure("Buy", bold, 320, 40, platform::LineBreak::TailTruncation).width,
              fonts.measure("Buy", regular, 320, 40, platform::LineBreak::TailTruncation).width);
    EXPECT_GT(fonts.lineMetrics(platform::Font::italic(14)).lineHeight, 14.0f);
}

// The overlay's copy finds its own "oconf.bar" in the bundle folder, beside
// "_packMac", with a service that lies nowhere.
TEST_F(SamplePack, TheOverlayFindsItsServiceConfigurationInTheBundle)
{
    orvix::TavrixWebComponent component;
    EXPECT_EQ(component.LoadConfig(), 1);
    EXPECT_EQ(component.GetGgi(), 1001);
    EXPECT_EQ(sample::BundleBytes("oconf.bar"), sample::BundleBytes("_packMac/oconf.bar"));
    EXPECT_NE(sample::BundleBytes("oconf.bar").find("PEntaroURL: http://service.skate.invalid/"), std::string::npos);
}

// The overlay's string pack lies in the bundle folder: every string of
// every language slot reads, in words of its language and in characters
// the overlay's fonts draw (anything else shows as a box), and strings used
// as formats carry exactly the conversions their screens pass.
TEST_F(SamplePack, TheOverlayReadsEveryStringInEveryLanguage)
{
    orvix::COrvixResFile pack;
    ASSERT_TRUE(pack.Open("ovq_str.pak"));
    orvix::COrvixResourceManager manager;
    manager.AddResFile(&pack);
    orvix::COrvixMemoryStream::SetResourceManager(&manager);
    orvix::StringManager strings;
    testsupport::CaptureLog();
    strings.load();
    EXPECT_EQ(testsupport::CapturedLog(), "");
    orvix::COrvixMemoryStream::SetResourceManager(nullptr);

    const std::map<int, std::string> formats = { { 24, "%d" },  { 30, "%s" },    { 160, "%s" },   { 162, "%d" },
                                                 { 172, "%s" }, { 196, "%s%s" }, { 197, "%s%s" }, { 202, "%s" } };
    for (int slot = 0; slot < orvix::StringManager::SLOT_COUNT; ++slot) {
        for (int id = 0; id < orvix::StringManager::STRING_COUNT; ++id) {
            const std::string text = strings.getString(id, slot);
            EXPECT_NE(text, "?") << id;
            EXPECT_FALSE(text.empty()) << id;
            std::string conversions;
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
                conversions += text.substr(at, 2);
            const auto format = formats.find(id);
            EXPECT_EQ(conversions, format == formats.end() ? "" : format->second) << id << ": " << text;
            const std::string language = orvix::StringManager::kTableNames[slot];
            const std::string where = language + " string " + std::to_string(id);
            if (language != "EN")
                ExpectWordsOfItsOwn(language, strings.getString(id, 0), text, where);
            for (int at = 0; at < int(text.size()); ++at)
                EXPECT_NE(orvix::COrvixFont::GetChar(text.c_str(), at), orvix::COrvixFont::kUnknownGlyph)
                    << where << ": " << text;
        }
    }
    EXPECT_STREQ(strings.getString(6, 0), "Log in");
    EXPECT_STREQ(strings.getString(6, 1), "Log in");
    EXPECT_STREQ(strings.getString(6, 2), "Anmelden");
    EXPECT_STREQ(strings.getString(56, 5), "Bélgica"); // country 5
}

// Every sound of the pack is in the sound table and is heard when played,
// through the decoder of its format.
TEST_F(SamplePack, EverySoundPlays)
{
    ASSERT_TRUE(FileManager::Init());
    SoundManager sounds;
    sounds.init();
    const char* const kSounds[] = {
        "BGM1.wav",
        "BGM2.wav",
        "mem_sfx_clic.wav",
        "win1.wav",
        "sfx_land.swav",
        // The skater's rolling, pop, grind and spinning wheels, which its
        // automats play.
        "skate_frt_rolling.wav",
        "sfx_ollie_pop.swav",
        "skate_slide_grind.wav",
        "mem_wheels_spinning_sfx.wav",
        // The skater's falls, collisions, vehicles, landings and wall rides.
        "skater_fall_1.wav",
        "skater_fall_2.wav",
        "skater_fall_3.wav",
        "skater_fall_4.wav",
        "fence_hit.wav",
        "impact_trash_can.wav",
        "impact_trash_container.wav",
        "wall_collision.wav",
        "metal_door_collision.wav",
        "outdoor_toilet_collision.wav",
        "car_collision.wav",
        "sfx_police_siren_short_1.wav",
        "sfx_police_siren_short_2.wav",
        "sfx_car_alarm_1.wav",
        "sfx_car_alarm_2.wav",
        "vfx_female_npc_argh.wav",
        "vfx_female_npc_hey.wav",
        "vfx_female_npc_woah.wav",
        "vfx_male_npc_hey.wav",
        "vfx_male_npc_woah.wav",
        "mem_impact_jump1_grass.wav",
        "mem_impact_jump1_wood.wav",
        "mem_impact_jump1_metal_floor.wav",
        "mem_impact_jump1_asphalt.wav",
        "mem_impact_jump2_wood.wav",
        "wallride_1.wav",
        "wallride_2.wav",
        // The world's leaves, water, helicopter, fan, city and lifts.
        "impact_jump_leaves.wav",
        "falling_into_water.wav",
        "sfx_idle_helicopter.wav",
        "sfx_rising_helicopter.wav",
        "industrial_fan.wav",
        "sfx_ambiance_city.wav",
        "elevator_door_opens.wav",
        "elevator_door_shuts.wav",
        // The developer cheats' and the HUD's teleport.
        "sfx_teleport.wav",
        // The main menu's carousel slide, the HUD's pause, resume and
        // tutorial sounds, and the characters' voices.
        "mem_sfx_character_select_slide.wav",
        "mem_sfx_menu_pause.wav",
        "mem_sfx_menu_depause.wav",
        "mem_sfx_tutorial_in.wav",
        "mem_sfx_tutorial_out.wav",
        "tatooguy_yeah.wav",
        "tatooguy_ouch.wav",
        "punk_yeah.wav",
        "punk_ouch.wav",
        "punk_woo.wav",
    };
    EXPECT_EQ(sounds.GetSoundCount(), static_cast<int>(std::size(kSounds)));
    testsupport::LoopbackAudioDevice& device = testsupport::LoopbackAudioDevice::Instance();
    for (const char* name : kSounds) {
        const int id = FileManager::_GetId(name);
        ASSERT_EQ(sounds.playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr), 0) << name;
        EXPECT_GT(testsupport::LoopbackAudioDevice::Rms(device.Render(4410)), 0.01) << name;
        sounds.stop(id, 0);
        // A stopped instance gives its source back once updates reap it:
        // the pack holds more sounds than the pool has sources.
        for (int update = 0; update < 4; ++update)
            sounds.update(0.0);
    }
}

// The soundtrack list names the sample soundtrack's tracks by their
// constant names, as the sound engine reports the track it starts.
TEST_F(SamplePack, TheSoundtrackListNamesTheSampleSoundtrack)
{
    ASSERT_TRUE(FileManager::Init());
    const MusicArray list(MusicArray::kFileName);
    const struct
    {
        const char* file;
        const char* title;
    } kTracks[] = { { "BGM1.wav", "Kickflip Avenue" }, { "BGM2.wav", "Late Session" } };
    ASSERT_EQ(list.GetCount(), static_cast<int>(std::size(kTracks)));
    for (int i = 0; i < list.GetCount(); ++i) {
        const int track = FileManager::_GetId(kTracks[i].file);
        EXPECT_STREQ(list.Get(i)->m_resourceName.get(), FileManager::_GetCstName(track));
        EXPECT_STREQ(list.Get(i)->m_displayName.get(), kTracks[i].title);
    }
}

// The program as ./run.sh starts it, through the shell: every file a
// landed reader asks for is there and reads without an error.
TEST_F(SamplePack, TheGameStartsOnItWithoutALoadError)
{
    testsupport::ScratchFolder outside;
    const std::string shot = outside.file("shot.png");
    const std::string documents = outside.file("Documents");
    const char* args[] = { "skate",      "--headless", "--frames", "60",          "--screenshot",
                           shot.c_str(), "--data",     kBundle,    "--documents", documents.c_str() };
    ShellOptions options;
    std::string error;
    ASSERT_TRUE(options.parse(10, args, error)) << error;

    testsupport::RecordingLogger log;
    log.setLogLevel(engine::ELL_WARNING);
    testsupport::CaptureLog();
    EXPECT_EQ(ShellProgram::run(options), 0);
    // A file that does not load is told on either stream: the file system's
    // and the resource cache's prints on standard output, the game's own
    // lines on standard error.
    const testsupport::Printed printed = testsupport::CapturedStreams();
    const std::string out = printed.out + printed.err;
    EXPECT_EQ(sample::LoadErrors(out), std::vector<std::string>{}) << out;
    for (const auto& line : log.lines)
        EXPECT_EQ(sample::LoadErrors(line.text), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_regular_file(shot)) << out;
}

} // namespace
