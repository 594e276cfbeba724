/*
 * Feeds tilt readings to a delegate from a repeating timer on the run loop. A new interval or
 * delegate rebuilds the timer, and each tick takes the next scripted reading, if one is left,
 * before it calls the delegate.
 */
#include "platform/window/Accelerometer.h"

#include "os/DiskEntry.h"
#include "platform/log/Log.h"
#include "platform/runloop/RepeatingTimer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {

Accelerometer::Accelerometer(RunLoop& loop) : m_loop(loop) { }

// Defined here, where RepeatingTimer is a complete type, as unique_ptr needs to delete it.
Accelerometer::~Accelerometer() = default;

void Accelerometer::setUpdateInterval(double seconds)
{
    // NaN fails the comparison too and becomes 0.
    m_interval = seconds > 0.0 ? seconds : 0.0;
    restart();
}

void Accelerometer::setDelegate(Delegate delegate)
{
    m_delegate = std::move(delegate);
    restart();
}

void Accelerometer::restart()
{
    m_timer.reset();
    if (m_interval > 0.0 && m_delegate)
        m_timer = std::make_unique<RepeatingTimer>(m_loop, m_interval, [this] { deliver(); });
}

void Accelerometer::deliver()
{
    // While the script runs it overwrites what setReading stored; after its end m_reading is left
    // alone.
    if (m_next < m_script.size())
        m_reading = m_script[m_next++];
    if (m_delegate)
        m_delegate(m_reading.x, m_reading.y, m_reading.z);
}

bool Accelerometer::loadScript(const std::string& path)
{
    engine::s64 size = 0;
    if (engine::os::getDiskEntry(path.c_str()) != engine::os::EDE_FILE ||
        !engine::os::getFileSize(path.c_str(), size)) {
        Log::write(LogLevel::Error, "tilt script %s is no file that can be read", path.c_str());
        return false;
    }
    if (size > MAX_SCRIPT_BYTES) {
        Log::write(LogLevel::Error, "tilt script %s is larger than %d bytes", path.c_str(), MAX_SCRIPT_BYTES);
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        Log::write(LogLevel::Error, "tilt script %s cannot be read", path.c_str());
        return false;
    }
    std::vector<Reading> script;
    std::string line;
    // The file may grow while it is read: the limit holds for what is read.
    long bytes = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // The 1 counts the newline that getline drops.
        bytes += long(line.size()) + 1;
        if (bytes > MAX_SCRIPT_BYTES) {
            Log::write(LogLevel::Error, "tilt script %s is larger than %d bytes", path.c_str(), MAX_SCRIPT_BYTES);
            return false;
        }
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        Reading r;
        std::string rest;
        // The last read has to fail: a fourth field, as in "0 0 -1 5", rejects the line.
        if (!(fields >> r.x >> r.y >> r.z) || (fields >> rest)) {
            Log::write(LogLevel::Error, "tilt script %s: line %d is not \"x y z\"\n", path.c_str(), number);
            return false;
        }
        script.push_back(r);
    }
    // Reached only when the whole file has parsed, so a failed load leaves the old script and its
    // position as they were.
    m_script = std::move(script);
    m_next = 0;
    return true;
}

} // namespace platform
