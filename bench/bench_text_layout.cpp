// Text-field layout. Goals (Release build): a 2 KB paragraph of words laid
// out in a 6000-twip field (about 40 lines) with the test font's embedded
// glyphs in at most 0.2 ms (`ms_per_layout` <= 0.2: a HUD field may change
// every frame of a slow phone's 16.7 ms), and with DejaVu Sans through the
// TrueType glyph source once its glyphs are cached within 3x that; setting
// the same text again lays nothing out (`layouts_per_set` = 0).

#include "FontFolder.h"

#include "../tests/support/MemoryFile.h"

#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFontTags.h"
#include "packkit/SwfTimeline.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/tag_loader_registry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace swfplayer;
namespace tags = packkit::swftags;

// 2 KB of words of 3 to 9 letters.
std::string paragraph()
{
    std::string text;
    for (int word = 0; text.size() < 2048; ++word) {
        for (int i = 0; i < 3 + word % 7; ++i)
            text += char('a' + (word * 7 + i) % 26);
        text += ' ';
    }
    return text;
}

// A player with one 12-pixel field of the test font, 6000 twips wide.
class FieldMovie
{
public:
    explicit FieldMovie(bool true_type) : m_context(new player_context)
    {
        if (true_type) {
            benchsupport::enterFontFolder();
            m_context->set_glyph_provider(new glyph_provider(1024, 1024, false));
        }
        m_player = new player(m_context.get_ptr());
        ensure_loaders_registered();
        packkit::SwfWriter w;
        tags::defineFont2(w, 48, 1, tags::testFont());
        tags::EditTextDefinition def;
        def.bounds = { 0, 6000, 0, 20000 };
        def.fontId = 1;
        def.multiline = true;
        tags::defineEditText(w, 2, def);
        tags::placeObject2(w, tags::place(2, 1, "field"), 8);
        m_file = std::make_unique<testsupport::MemoryFile>(w.showFrame().end().finish(8, false));
        m_movie = new movie_def_impl(m_player.get_ptr(), 0, 0);
        m_movie->read(m_file->new_file());
        m_root = m_movie->create_instance();
        character* ch =
            static_cast<sprite_instance*>(m_root->get_root_movie())->get_display_list().get_character_by_name("field");
        m_field = static_cast<edit_text_character*>(ch);
    }
    ~FieldMovie()
    {
        m_root = nullptr;
        m_movie = nullptr;
        m_player->clear_heap();
        m_context->set_glyph_provider(nullptr);
    }
    edit_text_character* field() const { return m_field; }

private:
    smart_ptr<player_context> m_context;
    smart_ptr<player> m_player;
    std::unique_ptr<testsupport::MemoryFile> m_file;
    smart_ptr<movie_def_impl> m_movie;
    smart_ptr<root> m_root;
    edit_text_character* m_field;
};

void lay_out(benchmark::State& state, bool true_type)
{
    FieldMovie movie(true_type);
    edit_text_character* field = movie.field();
    field->set_text(paragraph().c_str(), false);
    field->format_text(false); // caches the glyphs
    for (auto _ : state)
        field->format_text(false);
    state.counters["ms_per_layout"] = benchmark::Counter(double(state.iterations()) * 1e-3,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["records"] = double(field->get_records().size());
}

void BM_LayoutTestFont(benchmark::State& state)
{
    lay_out(state, false);
}

void BM_LayoutDejaVu(benchmark::State& state)
{
    lay_out(state, true);
}

void BM_SameTextAgain(benchmark::State& state)
{
    FieldMovie movie(false);
    edit_text_character* field = movie.field();
    const tu_string text = paragraph().c_str();
    field->set_text(text, false);
    const int before = field->get_layout_count();
    for (auto _ : state)
        field->set_text(text, false);
    state.counters["layouts_per_set"] = double(field->get_layout_count() - before) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_LayoutTestFont)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutDejaVu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameTextAgain)->Unit(benchmark::kMicrosecond);
