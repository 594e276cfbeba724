#pragma once
// The desktop's accelerometer. It delivers the current reading to its
// delegate every update interval while both are set; the reading comes from
// the host's tilt keys, or from a script of readings, one per delivery (the
// last one holds).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RepeatingTimer;
class RunLoop;

class Accelerometer
{
public:
    using Delegate = std::function<void(double x, double y, double z)>;

    struct Reading
    {
        double x = 0.0;
        double y = 0.0;
        double z = -1.0; // lying flat, face up
    };

    explicit Accelerometer(RunLoop& loop);
    ~Accelerometer();

    // 0 stops the deliveries.
    void setUpdateInterval(double seconds);
    void setDelegate(Delegate delegate);
    double updateInterval() const { return m_interval; }

    void setReading(const Reading& reading) { m_reading = reading; }
    const Reading& reading() const { return m_reading; }
    static constexpr int MAX_SCRIPT_BYTES = 1 << 20;

    // Lines of three numbers "x y z"; blank lines and lines starting with '#'
    // are skipped. False (and nothing changed) when the path is no regular
    // file, the file cannot be read, holds more than MAX_SCRIPT_BYTES, or a
    // line is not such a reading.
    bool loadScript(const std::string& path);

private:
    void restart();
    void deliver();

    RunLoop& m_loop;
    double m_interval = 0.0;
    Delegate m_delegate;
    Reading m_reading;
    std::vector<Reading> m_script;
    size_t m_next = 0;
    std::unique_ptr<RepeatingTimer> m_timer;
};

} // namespace platform
