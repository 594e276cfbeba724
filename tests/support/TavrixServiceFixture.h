#pragma once
// A player service on 127.0.0.1 for component tests (TavrixLoopbackService),
// a Documents folder, a recording observer, and the trace lines the client
// wrote.

#include "online/TavrixComponent.h"
#include "support/RecordingTavrixObserver.h"
#include "support/TavrixLoopbackService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TavrixWebComponent;
class TavrixHttp;

class TavrixServiceFixture : public ::testing::Test
{
protected:
    static constexpr const char* kServiceUrl = testsupport::TavrixLoopbackService::kServiceUrl;

    void SetUp() override;
    void TearDown() override;

    // A valid cache for the tests' game, dated today (year 126, day 40).
    std::string cacheText() const;
    // Loads the service configuration from a valid cache.
    void loadServiceConfiguration();
    // Polls the component once per millisecond while it is busy (at most 5 s).
    bool pump(TavrixWebComponent& component);
    bool pump(TavrixHttp& http);
    // Whether any trace line holds the text.
    bool traced(const std::string& text) const;

    testsupport::TavrixLoopbackService service;
    testsupport::TavrixTestClock& clock = service.clock;
    testsupport::ScratchFolder& bundle = service.bundle;
    testsupport::LoopbackHttpServer& server = service.server;
    testsupport::ScratchFolder documents;
    testsupport::RecordingTavrixObserver observer;
};
