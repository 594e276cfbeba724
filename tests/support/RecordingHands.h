#pragma once
// Hands that write down what they hear: "A down", "Back up", "stick X Y"
// (each push to two decimals), and take keys that type while `taking` is
// set, the others while `takingOthers` is.

#include "platform/window/HandEvents.h"

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

class RecordingHands : public platform::HandEvents
{
public:
    bool takesKey(bool types) const override { return types ? taking : takingOthers; }
    void button(Button button, bool pressed) override
    {
        static const char* const names[] = { "A", "B", "Pause", "Back" };
        log.push_back(std::string(names[static_cast<int>(button)]) + (pressed ? " down" : " up"));
    }
    void stick(float x, float y) override
    {
        char line[48];
        std::snprintf(line, sizeof line, "stick %.2f %.2f", double(x) + 0.0, double(y) + 0.0);
        log.push_back(line);
    }
    // What was heard since the last look.
    std::vector<std::string> take()
    {
        std::vector<std::string> heard;
        heard.swap(log);
        return heard;
    }

    bool taking = true;
    bool takingOthers = true;
    std::vector<std::string> log;
};

} // namespace testsupport
