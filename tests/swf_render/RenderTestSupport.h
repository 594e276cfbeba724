#pragma once
// The engine render handler over the recording driver: a fresh driver and
// handler per test, the player's log captured, and helpers that draw
// rectangles in twips.

#include "engine_render/render_handler_engine.h"
#include "support/RecordingVideoDriver.h"

#include "swfplayer/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace swfrender {

inline std::vector<std::string>& logged()
{
    static std::vector<std::string> lines;
    return lines;
}

// A strip of four points covering the rectangle.
inline std::vector<float> rectangle_strip(float x0, float y0, float x1, float y1)
{
    return { x0, y0, x1, y0, x0, y1, x1, y1 };
}

class HandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logged().clear();
        swfplayer::register_log_callback([](bool, const char* text) { logged().push_back(text); });
        driver = std::make_unique<testsupport::RecordingVideoDriver>();
        handler.reset(new swfplayer::render_handler_engine(driver.get()));
    }
    void TearDown() override
    {
        handler.reset();
        swfplayer::register_log_callback(nullptr);
    }

    // A 480 x 320 pixel frame of the movie rectangle 0..9600 x 0..6400.
    void begin_frame() { handler->begin_display(swfplayer::rgba(), 0, 0, 480, 320, 0, 9600, 0, 6400); }

    void fill_rectangle(float x0, float y0, float x1, float y1, swfplayer::rgba color)
    {
        handler->fill_style_color(0, color);
        const std::vector<float> strip = rectangle_strip(x0, y0, x1, y1);
        handler->draw_mesh_strip(strip.data(), 4);
    }

    std::vector<testsupport::RecordingVideoDriver::Draw> triangle_draws() const
    {
        std::vector<testsupport::RecordingVideoDriver::Draw> found;
        for (const auto& draw : driver->draws) {
            if (draw.primitiveType != engine::scene::EPT_LINE_STRIP)
                found.push_back(draw);
        }
        return found;
    }

    std::unique_ptr<testsupport::RecordingVideoDriver> driver;
    std::unique_ptr<swfplayer::render_handler_engine> handler;
};

} // namespace swfrender
