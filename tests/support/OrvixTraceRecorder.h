#pragma once
// Collects the trace lines of the overlay's client copy and chat (silent
// otherwise) while it lives; one at a time.

#include "Online/PN_API.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

class OrvixTraceRecorder
{
public:
    OrvixTraceRecorder()
    {
        Lines().clear();
        orvix::PN_DEBUG_SET_SINK(Record);
    }
    ~OrvixTraceRecorder() { orvix::PN_DEBUG_SET_SINK(nullptr); }
    OrvixTraceRecorder(const OrvixTraceRecorder&) = delete;
    OrvixTraceRecorder& operator=(const OrvixTraceRecorder&) = delete;

    const std::vector<std::string>& lines() const { return Lines(); }
    size_t count(const std::string& line) const { return std::count(Lines().begin(), Lines().end(), line); }

private:
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Record(const char* line) { Lines().push_back(line); }
};

} // namespace testsupport
