#pragma once
// An application fixture whose device draws with the GL ES 1.1 driver on
// Mesa's offscreen context (the window's 320 x 480), made current before
// the application starts.

#include "platform/window/EglOffscreenContext.h"

#include <gtest/gtest.h>

namespace testsupport {

template <class ApplicationFixture>
class OnMesa : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_context.create(320, 480)) << m_context.lastError();
        ASSERT_TRUE(m_context.makeCurrent());
        ApplicationFixture::s_driverCreator = ApplicationFixture::MesaDriver;
        ApplicationFixture::SetUp();
    }
    void TearDown() override
    {
        ApplicationFixture::TearDown();
        ApplicationFixture::s_driverCreator = nullptr;
    }

    platform::EglOffscreenContext m_context;
};

} // namespace testsupport
