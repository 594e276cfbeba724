/*
 * Feeds raw tilt readings to the game's accelerometer and checks what it stores and what it sends
 * over the event bus. Each reading is negated on every axis, stored, and sent as one event if the
 * application has a bus.
 */
#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/Events/EvAcceleration.h"
#include "EventManager/IEventReceiver.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class TiltLog : public IEventReceiver
{
public:
    // The cast holds because the log is attached for EV_ACCELERATION alone.
    void onEvent(const IEvent* event, const EventManager*) override
    {
        const auto* tilt = static_cast<const EvAcceleration*>(event);
        readings.push_back({ tilt->m_x, tilt->m_y, tilt->m_z });
    }
    std::vector<std::array<float, 3>> readings;
};

TEST(Accelerometer, EveryReadingRaisesOneEventInTheGameAxes)
{
    EventManager bus;
    TiltLog log;
    bus.attach(EV_ACCELERATION, &log);
    AccelerometerIPhone tilt;
    Application::GetInstance().m_eventManager = &bus;

    tilt.moved(0.0f, 0.0f, -1.0f); // lying on its back
    tilt.moved(0.25f, -0.5f, 0.0f);
    tilt.moved(0.25f, -0.5f, 0.0f); // equal readings are not merged

    using R = std::array<float, 3>;
    ASSERT_EQ(log.readings.size(), 3u);
    EXPECT_EQ(log.readings[0], (R{ 0.0f, 0.0f, 1.0f }));
    // Negating 0 gives -0, which compares equal to 0.
    EXPECT_EQ(log.readings[1], (R{ -0.25f, 0.5f, -0.0f }));
    EXPECT_EQ(log.readings[2], log.readings[1]);
    EXPECT_EQ(tilt.GetY(), 0.5f);
    // The bus is local to this test and the application is not, so the pointer must not stay
    // behind.
    Application::GetInstance().m_eventManager = nullptr;
}

TEST(Accelerometer, BeforeTheApplicationHasABusReadingsAreOnlyStored)
{
    AccelerometerIPhone tilt;
    tilt.moved(1.0f, 2.0f, 3.0f);
    tilt.update(33.0);
    EXPECT_EQ(tilt.GetX(), -1.0f);
    EXPECT_EQ(tilt.GetZ(), -3.0f);
}

} // namespace
