// A free ride heard as a player hears it: the program records its sound
// (--sound-file, mixed a frame at a time by the game's clock) while a
// script turns the music down, pushes off and ollies, reporting at every
// step the skater (steps, position, ground or air) and where the recording
// stands. The recording's level then follows the rolling sound from
// standing to riding, and the pop and the landing start within a few frames
// of the take-off and the touch-down.

#include "support/ProgramRun.h"
#include "support/WaveSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace e2e {
namespace {

// The recording: 16-bit stereo, heard here as its mono mix.
constexpr int kRate = 44100;
// "A few frames": a sound starts within three game steps of its moment. The
// recording is mixed by the game's clock, a view frame's samples a frame,
// and the game runs one step a frame (a step of 1/30 s however short the
// frame), so a step reported at a time has its sound at that time in the
// recording, however fast the machine runs.
constexpr long kFewSteps = 3;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kFewFramesMs = kFewSteps * kFrameMs;
// Steps reported standing, while riding, then around the ollie.
constexpr int kStandSteps = 10;
constexpr int kRideSteps = kStandSteps + 80;
constexpr int kOllieSteps = 70;

struct Moment
{
    long steps = -1;
    float x = 0, y = 0, z = 0;
    std::string state;
    // Where the recording stood, milliseconds.
    long ms = -1;
};

// The commands that report the skater and the sound at each of `steps`
// steps.
std::string ReportEachStep(int steps)
{
    std::string lines;
    for (int i = 0; i < steps; ++i)
        lines += "report-skater\nreport-sound\nwait 1\n";
    return lines;
}

std::string Repeat(const std::string& lines, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += lines;
    return all;
}

// Music off and effects full in the options, then a free ride: the stick
// pushed up, then A.
std::string RideScript()
{
    return "wait-state GSMainMenu\ntap-clip btn_options\nwait 10\n" + Repeat("tap-clip btn_music_down\nwait 4\n", 10) +
        Repeat("tap-clip btn_sfx_up\nwait 4\n", 5) +
        "tap-clip btn_options_back\nwait 10\ntap-clip btn_play\nwait 10\ntap-clip btn_select\nwait 10\n"
        "tap-clip btn_free_ride\nwait-state GS3DStuff\nwait 10\n" +
        ReportEachStep(kStandSteps) + "down 1 95 235\nmove 1 95 195\n" + ReportEachStep(kRideSteps - kStandSteps) +
        "tap-clip mc_btn_a\n" + ReportEachStep(kOllieSteps) + "up 1\n";
}

// Each skater report with the sound report that follows it.
std::vector<Moment> Moments(const std::string& output)
{
    std::vector<Moment> moments;
    for (const std::string& line : LinesStarting(output, "skate: s")) {
        Moment moment;
        char state[16] = {};
        unsigned long long hash = 0;
        long ms = -1;
        if (std::sscanf(line.c_str(), "skate: skater %ld %llx at %f %f %f %15s", &moment.steps, &hash, &moment.x,
                        &moment.y, &moment.z, state) == 6) {
            moment.state = state;
            moments.push_back(moment);
        } else if (std::sscanf(line.c_str(), "skate: sound %ld", &ms) == 1 && !moments.empty()) {
            moments.back().ms = ms;
        }
    }
    return moments;
}

// The mono mix of interleaved stereo samples.
std::vector<int16_t> MonoMix(const std::vector<int16_t>& stereo)
{
    std::vector<int16_t> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<int16_t>((stereo[2 * i] + stereo[2 * i + 1]) / 2);
    return mono;
}

// The recording's level (RMS, full scale 1) over [ms, ms + length).
double Level(const std::vector<int16_t>& samples, double ms, double length)
{
    const size_t first = static_cast<size_t>(std::max(0.0, ms) * kRate / 1000);
    const size_t last = std::min(samples.size(), first + static_cast<size_t>(length * kRate / 1000));
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += double(samples[i]) * samples[i];
    return last > first ? std::sqrt(sum / double(last - first)) / 32768.0 : 0.0;
}

// Where, from `from` on, the level over 5 ms first jumps above both
// `floor` and 2.5 times the level of the 30 ms before it; -1 if it never
// does before `until`.
double Onset(const std::vector<int16_t>& samples, double from, double until, double floor)
{
    for (double ms = from; ms < until; ms += 1.0) {
        const double level = Level(samples, ms, 5.0);
        if (level > floor && level > 2.5 * Level(samples, ms - 30.0, 30.0))
            return ms;
    }
    return -1.0;
}

// Units a step between two reports.
float Speed(const Moment& a, const Moment& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / float(b.steps - a.steps);
}

// The game's steps when the recording reached `ms`: those of the last
// report at or before it.
long StepsAt(const std::vector<Moment>& moments, double ms)
{
    long steps = -1;
    for (const Moment& moment : moments)
        if (moment.ms <= ms)
            steps = moment.steps;
    return steps;
}

// The first moment at or after `from` in `state`; npos when none.
size_t FirstIn(const std::vector<Moment>& moments, size_t from, const std::string& state)
{
    for (size_t i = from; i < moments.size(); ++i)
        if (moments[i].state == state)
            return i;
    return std::string::npos;
}

class SoundRun : public ProgramRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_folder->write("ride.script", RideScript());
        s_ride = runIn(*s_folder, s_folder->file("ride.script"), "C", View::Headless, "",
                       "--sound-file '" + s_folder->file("out.wav") + "'");
        s_moments = Moments(s_ride.output);
        s_samples = MonoMix(testsupport::WaveSamples(s_folder->read("out.wav")));
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_ride;
    inline static std::vector<Moment> s_moments;
    inline static std::vector<int16_t> s_samples;
};

// The recording keeps to the game's clock: between two reports it moves on
// by their frames' time, to the millisecond (the reports round down).
TEST_F(SoundRun, TheRideIsRecordedWithAReportAtEveryStep)
{
    ASSERT_EQ(s_ride.status, 0) << s_ride.output;
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_ride.output;
    for (const Moment& moment : s_moments)
        ASSERT_GE(moment.ms, 0) << "a skater report without a sound report at step " << moment.steps;
    for (size_t i = 1; i < s_moments.size(); ++i) {
        const Moment& a = s_moments[i - 1];
        const Moment& b = s_moments[i];
        EXPECT_NEAR(double(b.ms - a.ms), double(b.steps - a.steps) * kFrameMs, 1.0)
            << "steps " << a.steps << " to " << b.steps;
    }
    EXPECT_GE(double(s_samples.size()), s_moments.back().ms * kRate / 1000.0) << "the recording reaches the end";
}

// The rolling sound is silent while the skater stands and sounds while it
// rides: every window of ten steps at speed is half as loud again as any
// window standing still (the city's ambience alone); a rolling loop that
// stays silent leaves them alike. The ride climbs the funbox, where the
// speed drops, so the margin is not larger.
TEST_F(SoundRun, TheRollingSoundGrowsWithTheSpeed)
{
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_ride.output;
    constexpr size_t kWindow = 10;
    double loudestStanding = -1.0;
    std::vector<double> riding;
    std::string heard;
    for (size_t i = 0; i + kWindow <= size_t(kRideSteps); i += kWindow) {
        const Moment& a = s_moments[i];
        const Moment& b = s_moments[i + kWindow - 1];
        ASSERT_EQ(b.state, "ground") << b.steps;
        const float speed = Speed(a, b);
        const double level = Level(s_samples, double(a.ms), double(b.ms - a.ms) + kFrameMs);
        heard += " " + std::to_string(speed) + ":" + std::to_string(level);
        if (speed == 0.0f)
            loudestStanding = std::max(loudestStanding, level);
        else if (speed > 4.0f)
            riding.push_back(level);
    }
    ASSERT_GE(loudestStanding, 0.0) << "no window standing still:" << heard;
    ASSERT_GE(riding.size(), 4u) << "too few windows at speed:" << heard;
    for (double level : riding)
        EXPECT_GT(level, 1.5 * loudestStanding) << heard;
}

// The pop at the take-off and the landing's thump at the touch-down, each
// within a few frames.
TEST_F(SoundRun, ThePopAndTheLandingStartWithinAFewFramesOfTheirMoments)
{
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_ride.output;
    const size_t takeOff = FirstIn(s_moments, kRideSteps, "air");
    ASSERT_NE(takeOff, std::string::npos) << "the skater never left the ground";
    const size_t touchDown = FirstIn(s_moments, takeOff, "ground");
    ASSERT_NE(touchDown, std::string::npos) << "the skater never landed";
    // The flight's middle in the recording parts the two searches: a machine
    // that runs the steps fast plays a short flight in a few hundred
    // milliseconds, and the landing's search must not find the pop.
    const double midFlight = (s_moments[takeOff].ms + s_moments[touchDown].ms) / 2.0;
    const struct
    {
        const char* sound;
        size_t index;
    } moments[] = { { "pop", takeOff }, { "landing", touchDown } };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.sound);
        // The search spans twice the few frames each way, in steps and in time.
        const Moment& at = s_moments[m.index];
        const Moment& before = s_moments[m.index - std::min(m.index, size_t(2 * kFewSteps))];
        const Moment& after = s_moments[std::min(s_moments.size() - 1, m.index + 2 * kFewSteps)];
        double from = std::min(double(before.ms), at.ms - 2 * kFewFramesMs);
        double until = std::max(double(after.ms), at.ms + 2 * kFewFramesMs);
        if (m.index == takeOff)
            until = std::min(until, midFlight);
        else
            from = std::max(from, midFlight);
        const double onset = Onset(s_samples, from, until, 0.05);
        ASSERT_GE(onset, 0.0) << "nothing starts near step " << at.steps << " (" << at.ms << " ms)";
        const long steps = StepsAt(s_moments, onset);
        EXPECT_TRUE(std::fabs(onset - double(at.ms)) <= kFewFramesMs || std::labs(steps - at.steps) <= kFewSteps)
            << "heard at " << onset << " ms (step " << steps << "), at step " << at.steps << " (" << at.ms << " ms)";
    }
}

} // namespace
} // namespace e2e
