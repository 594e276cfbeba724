#pragma once
// The game view as the shell makes it, for the shell's view tests: over an
// offscreen layer (a HeadlessLayer, or the test's own kind) of the view's
// size, its framebuffer made, with the application's state at hand. A
// derived fixture calls SetUp first and TearDown last of its own.

#include "Core/Application.h"
#include "EAGLView.h"
#include "platform/window/HeadlessLayer.h"
#include "platform/runloop/RunLoop.h"
#include "support/LeakCheckPins.h"

#include <gtest/gtest.h>

#include <memory>

template <class Layer = platform::HeadlessLayer>
class ShellViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layer.create(EAGLView::WIDTH, EAGLView::HEIGHT));
        testsupport::pinLoadedLibraries();
        view = std::make_unique<EAGLView>(layer, loop, LinkRequests::Settings());
        ASSERT_TRUE(view->initView());
    }
    void TearDown() override { view.reset(); }

    Application& app = Application::GetInstance();
    Layer layer;
    platform::RunLoop loop;
    std::unique_ptr<EAGLView> view;
};
