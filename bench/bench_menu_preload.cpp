// The glyph preloading of the loading screens, slice by slice: every step of
// GameMenu::PreloadGlyphsIncremental (1 to 6) and of
// PreloadGlyphsIncrementalMainMenu (1 to 4), in English and in Japanese,
// with DejaVu Sans standing in for the menus' fonts, into a 1024 x 1024
// atlas emptied before each run, so that every glyph is rendered. A slice
// runs in one loading frame: on the phone, some 30 times slower, a loading
// frame has 100 ms.
//
// Figure to reach (Release build): each slice at most 3 ms (`ms_per_slice`).

#include "CountingDriver.h"
#include "FontFolder.h"
#include "GameFolder.h"

#include "Core/Application.h"
#include "Game/Menus/GameMenu.h"
#include "Game/Menus/SwfMenu.h"
#include "Game/Menus/VLRenderFX.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "packkit/MenuMovieKit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

namespace {

constexpr const char* kMovie = "bench_menu_preload.swf";
constexpr int kJapanese = 5;

// A menu on a small movie in the default context, which is also the
// application's shared movie.
class PreloadMenu : public GameMenu, public RenderFX::EventListener
{
public:
    PreloadMenu() { m_menu = new SwfMenu(kMovie, this, nullptr); }
    ~PreloadMenu() override { delete m_menu; }
    void OnEvent(RenderFX::Event&) override { }
    void OnFSCommand(const char* command, const char* args) override { GameMenu::OnFSCommand(command, args); }
    RenderFX* movie() const { return m_menu->m_movie; }
};

class PreloadRun
{
public:
    PreloadRun()
    {
        benchsupport::enterFontFolder();
        FileSystemIPhone::setDocumentsPath(benchsupport::NewGameFolder().path().c_str());
        benchsupport::WriteSoundtrackList();
        packkit::MenuMovieKit kit;
        kit.textField("caption", "caption_text", kit.deviceFont("Capture it"), 16, { 10, 10, 200, 30 });
        const std::vector<uint8_t> bytes = kit.finish();
        std::ofstream(kMovie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        RenderFX::InitializationParameters params;
        params.driver = m_driver;
        params.glyph_cache_width = 1024;
        params.glyph_cache_height = 1024;
        RenderFX::Initialize(params);
        m_menu = new PreloadMenu;
        Application::GetInstance().m_menuFX = static_cast<VLRenderFX*>(m_menu->movie());
    }
    ~PreloadRun()
    {
        Application::GetInstance().m_menuFX = nullptr;
        delete m_menu;
        RenderFX::Finalize();
        m_driver->drop();
    }

    void slice(bool mainMenu, unsigned int step)
    {
        if (mainMenu) {
            m_menu->PreloadGlyphsIncrementalMainMenu(step);
            return;
        }
        Application::GetInstance().m_glyphsPreloaded[step] = false;
        m_menu->PreloadGlyphsIncremental(step);
    }

private:
    benchsupport::CountingDriver* m_driver = new benchsupport::CountingDriver;
    PreloadMenu* m_menu = nullptr;
};

// Arguments: language index, main menu (0 or 1), step.
void BM_PreloadSlice(benchmark::State& state)
{
    const int language = int(state.range(0));
    const bool mainMenu = state.range(1) != 0;
    const unsigned int step = unsigned(state.range(2));
    PreloadRun run;
    GameMenu::ApplyLanguage(language);
    double seconds = 0;
    for (auto _ : state) {
        RenderFX::ClearGlyphTextureCaches(nullptr);
        const auto start = std::chrono::steady_clock::now();
        run.slice(mainMenu, step);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_slice"] = 1000.0 * seconds / double(state.iterations());
    GameMenu::ApplyLanguage(0);
}

void Slices(benchmark::internal::Benchmark* bench)
{
    for (int language : { 0, kJapanese }) {
        for (int step = 1; step <= 6; ++step)
            bench->Args({ language, 0, step });
        for (int step = 1; step <= 4; ++step)
            bench->Args({ language, 1, step });
    }
}

} // namespace

BENCHMARK(BM_PreloadSlice)->Apply(Slices)->Unit(benchmark::kMillisecond);
