// One frame of a catalogue list page drawn by the view layer on Mesa's
// llvmpipe: ten 70-point rows, each with a name, a price that shrinks to
// fit, a rating count, five stars, an icon holder, an icon of its own and a
// new badge (the cells of the catalogue's list page), under a background and
// a header with a title. Each frame moves the table by a point, lays it out
// again and draws the window into a 320 x 480 framebuffer, glFinish included.
//
// Figure to reach: at most 2 ms a frame (real time) once the renderer has
// warmed up the driver's shaders; the catalogue runs at 30 Hz. The draw
// calls and quads of a frame are reported beside it.

#include "platform/window/EglOffscreenContext.h"
#include "platform/text/FreeTypeTextMetrics.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewLayerRenderer.h"
#include "platform/views/Window.h"
#include "support/DejaVuFonts.h"

#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

ImageRef picture(int width, int height, uint8_t shade)
{
    std::vector<uint8_t> rgba(size_t(width) * height * 4, shade);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return std::make_shared<Image>(width, height, std::move(rgba));
}

Label& addLabel(View& parent, const ViewFrame& frame, const Font& font)
{
    Label& label = parent.addSubview(std::make_unique<Label>(frame));
    label.setBackgroundColour(Colour::clear());
    label.setTextColour(Colour::bytes(135, 0, 0));
    label.setHighlightedTextColour({ 1.0f, 1.0f, 0.9f, 1.0f });
    label.setFont(font);
    return label;
}

// The list page's rows, as the catalogue's data source builds them.
class Rows : public TableViewDataSource
{
public:
    Rows()
    {
        for (int i = 0; i < 10; ++i)
            m_icons.push_back(picture(57, 57, uint8_t(40 + 20 * i)));
    }
    int numberOfRows(TableView&, int) override { return 10; }
    std::unique_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& row) override
    {
        std::unique_ptr<TableViewCell> cell = table.dequeueReusableCell("Cell");
        if (!cell)
            cell = makeCell();
        View& content = cell->contentView();
        static_cast<Label*>(content.viewWithTag(1077))
            ->setText(std::to_string(row.row + 1) + ". Skate Legends " + std::to_string(row.row));
        static_cast<Label*>(content.viewWithTag(2077))->setText(std::to_string(120 + row.row) + " ratings");
        static_cast<Label*>(content.viewWithTag(4077))->setText(row.row % 3 ? "$0.99" : "Free");
        static_cast<ImageView*>(content.viewWithTag(6077))->setImage(m_icons[size_t(row.row)]);
        content.viewWithTag(7077)->setHidden(row.row % 2 == 1);
        return cell;
    }

private:
    std::unique_ptr<TableViewCell> makeCell() const
    {
        auto cell = std::make_unique<TableViewCell>("Cell");
        cell->setAccessoryView(std::make_unique<ImageView>(m_arrow));
        View& content = cell->contentView();
        addLabel(content, { 73, 23, 170, 20 }, Font::bold(Font::LABEL_SIZE - 1)).setTag(1077);
        addLabel(content, { 170, 46, 100, 20 }, Font::system(Font::LABEL_SIZE - 6)).setTag(2077);
        Label& price = addLabel(content, { 245, 23, 50, 20 }, Font::bold(Font::LABEL_SIZE - 2));
        price.setAdjustsFontSizeToFitWidth(true);
        price.setTag(4077);
        for (int k = 0; k < 5; ++k)
            content.addSubview(std::make_unique<ImageView>(ViewFrame{ 73.0f + 18 * k, 46, 15, 14 }, m_star))
                .setTag(3077 + k);
        content.addSubview(std::make_unique<ImageView>(ViewFrame{ 2, 2, 64, 64 }, m_holder)).setTag(5077);
        content.addSubview(std::make_unique<ImageView>(ViewFrame{ 6, 6, 57, 57 }, nullptr)).setTag(6077);
        content.addSubview(std::make_unique<ImageView>(ViewFrame{ 42, 0, 43, 23 }, m_badge)).setTag(7077);
        return cell;
    }

    ImageRef m_arrow = picture(20, 20, 200);
    ImageRef m_star = picture(15, 14, 250);
    ImageRef m_holder = picture(64, 64, 90);
    ImageRef m_badge = picture(43, 23, 220);
    std::vector<ImageRef> m_icons;
};

void BM_ListPageFrame(benchmark::State& state)
{
    EglOffscreenContext context;
    FreeTypeTextMetrics fonts;
    if (!context.create(320, 480) || !fonts.load(testsupport::DEJAVU_FOLDER)) {
        state.SkipWithError("no offscreen GL ES 1.1 context or no DejaVu fonts");
        return;
    }
    Window window;
    window.addSubview(std::make_unique<ImageView>(ViewFrame{ 0, 0, 320, 480 }, picture(320, 480, 30)));
    window.addSubview(std::make_unique<ImageView>(ViewFrame{ 0, 6, 320, 43 }, picture(320, 43, 70)));
    Label& title = addLabel(window, { 85, 9, 230, 25 }, Font::bold(22));
    title.setText("All games");
    title.setAlignment(TextAlignment::Centre);
    Rows rows;
    auto& table = window.addSubview(std::make_unique<TableView>(ViewFrame{ 0, 80, 320, 700 }, TableViewStyle::Plain));
    table.setRowHeight(70);
    table.setDataSource(&rows);
    table.reloadData();
    {
        ViewLayerRenderer renderer(fonts);
        float offset = 0.0f;
        const auto frame = [&] {
            offset = offset > 0.0f ? 0.0f : 1.0f;
            table.setContentOffset({ 0.0f, offset });
            window.layoutIfNeeded();
            glClear(GL_COLOR_BUFFER_BIT);
            renderer.draw(window, 320, 480);
            glFinish();
        };
        renderer.warmUp(window, 320, 480);
        frame(); // the first frame shown: its pages of pixels and textures
        for (auto _ : state)
            frame();
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["quads"] = renderer.lastFrame().quads;
        state.counters["views"] = renderer.lastFrame().views;
    }
}
BENCHMARK(BM_ListPageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
