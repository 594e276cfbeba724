#pragma once
// A player-service observer that records every callback as one line:
// "network", "timeout <id>", "success <id> <payload>", "failure <id> <code>".

#include "online/TavrixObserver.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingTavrixObserver : public TavrixObserver
{
public:
    void OnNetworkError() override { events.push_back("network"); }
    void OnRequestTimeout(int functionId) override { events.push_back("timeout " + std::to_string(functionId)); }
    void OnRequestSuccess(int functionId, const char* payload, int length) override
    {
        events.push_back("success " + std::to_string(functionId) + " " + std::string(payload, length));
    }
    void OnRequestFailure(int functionId, int code) override
    {
        events.push_back("failure " + std::to_string(functionId) + " " + std::to_string(code));
    }

    std::vector<std::string> events;
};

} // namespace testsupport
