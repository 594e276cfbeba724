// A free ride heard as a player hears it: the program records its sound
// (--sound-file, mixed a frame at a time by the game's clock) while a
// script turns the music down, pushes off and ollies, reporting at every
// step the skater (steps, position, ground or air) and where the recording
// stands. The recording's level then follows the rolling sound from
// standing to riding, and the pop and the landing start within a few frames
// of the take-off and the touch-down.
//
// The player's own music in a ride, recorded the same way: a music folder
// of two tone songs, all of them added to My list in the music pages and
// "Songs" chosen in the options. The first song sounds from the ride's start
// without a touch, at its level; the HUD's bar pauses and plays it; the
// next song follows; "Songs" switched off in the pause menu stops it.

#include "packkit/WaveWriter.h"
#include "support/ProgramRun.h"
#include "support/SoundSamples.h"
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

// A suite over one recorded run: the program on a script, its sound
// written to the scratch folder's "out.wav", heard as its mono mix.
class RecordedRun : public ProgramRun
{
protected:
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }
    // Runs the script with more options (after ProgramRun::SetUpTestSuite
    // and with s_folder made).
    static void Record(const std::string& script, const std::string& options = "")
    {
        s_folder->write("run.script", script);
        s_run = runIn(*s_folder, s_folder->file("run.script"), "C", View::Headless, "",
                      options + " --sound-file '" + s_folder->file("out.wav") + "'");
        s_samples = MonoMix(testsupport::WaveSamples(s_folder->read("out.wav")));
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_run;
    inline static std::vector<int16_t> s_samples;
};

class SoundRun : public RecordedRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        Record(RideScript());
        s_moments = Moments(s_run.output);
    }

    inline static std::vector<Moment> s_moments;
};

// The recording keeps to the game's clock: between two reports it moves on
// by their frames' time, to the millisecond (the reports round down).
TEST_F(SoundRun, TheRideIsRecordedWithAReportAtEveryStep)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_run.output;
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
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_run.output;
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
    ASSERT_EQ(s_moments.size(), size_t(kRideSteps + kOllieSteps)) << s_run.output;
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

// The player's songs: a 440 Hz tone of 3 s tagged "First", then a 660 Hz
// one, untagged, at the songs' rate.
constexpr int kSongRate = 22050;
constexpr double kSongAmplitude = 0.3;
constexpr double kFirstHz = 440.0, kNextHz = 660.0;

// The frames between the reports: a second of view frames.
constexpr int kSecond = 60;

std::string ChosenMusicScript()
{
    return "wait-state GSMainMenu\nwait 10\n"
           // "Add all songs" in the music pages, then "Songs" in the options.
           "tap-clip btn_music\nwait 10\ntap-clip btn_songs\nwait 10\ntap-clip mc_playlist.btn_row_0\nwait 10\n"
           "tap-clip mc_playlist.btn_exit\nwait 10\ntap-clip btn_options\nwait 10\ntap-clip btn_music_type\nwait 10\n"
           "tap-clip btn_options_back\nwait 10\n"
           "tap-clip btn_play\nwait 10\ntap-clip btn_select\nwait 10\ntap-clip btn_free_ride\nwait-state GS3DStuff\n"
           // 0, 1: the ride's first second.
           "report-sound\nwait " +
        std::to_string(kSecond) +
        "\nreport-sound\n"
        // 2, 3: a second paused from the HUD's bar; 4, 5: a second played on.
        "tap-clip btn_mp_open\nwait 5\ntap-clip btn_mp_pause\nwait 5\nreport-sound\nwait " +
        std::to_string(kSecond) + "\nreport-sound\ntap-clip btn_mp_play\nwait 5\nreport-sound\nwait " +
        std::to_string(kSecond) +
        "\nreport-sound\n"
        // 6: the first song has played out, the next plays.
        "wait " +
        std::to_string(2 * kSecond) +
        "\nreport-sound\n"
        // 7, 8: a second after "Songs" was switched off in the pause menu.
        "tap-clip btn_menu\nwait 10\ntap-clip btn_options\nwait 5\ntap-clip btn_music_type\nwait 5\n"
        "tap-clip btn_options_back\nwait 5\ntap-clip btn_resume\nwait 10\nreport-sound\nwait " +
        std::to_string(kSecond) + "\nreport-sound\n";
}

// The amplitude (full scale 1) of the samples' component at `hz` over
// [ms, ms + length): Goertzel's filter.
double ToneAt(const std::vector<int16_t>& samples, double hz, double ms, double length)
{
    const size_t first = static_cast<size_t>(std::max(0.0, ms) * kRate / 1000);
    const size_t last = std::min(samples.size(), first + static_cast<size_t>(length * kRate / 1000));
    const double k = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double s0 = samples[i] / 32768.0 + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return last > first ? 2.0 * std::sqrt(std::max(power, 0.0)) / double(last - first) : 0.0;
}

class ChosenMusicRun : public RecordedRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        const struct
        {
            const char* file;
            double hz;
            std::vector<packkit::WaveWriter::Chunk> tags;
        } songs[] = {
            { "music/1.wav", kFirstHz, { packkit::WaveWriter::infoList("First", "Tester", "Tones") } },
            { "music/2 untagged.wav", kNextHz, {} },
        };
        for (const auto& song : songs) {
            const std::vector<uint8_t> bytes = packkit::WaveWriter::pcm16(
                kSongRate, 1, soundtest::Tone(3 * kSongRate, 1, song.hz, kSongRate, kSongAmplitude * 32767), song.tags);
            s_folder->write(song.file, std::string(bytes.begin(), bytes.end()));
        }
        Record(ChosenMusicScript(), "--music '" + s_folder->file("music") + "'");
        s_reports.clear(); // a repeated run's suite starts anew
        for (const std::string& line : LinesStarting(s_run.output, "skate: sound "))
            s_reports.push_back(std::stod(line.substr(std::string("skate: sound ").size())));
    }

    inline static std::vector<double> s_reports;
};

// Each span of the ride holds the song it should at the song's own level
// (the mono mix of a song on both sides is the song), or none.
TEST_F(ChosenMusicRun, TheRecordingHoldsTheChosenSongsAsTheyArePlayedPausedAndStopped)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    ASSERT_EQ(s_reports.size(), 9u) << s_run.output;
    EXPECT_EQ(LinesStarting(s_run.output, "skate: music: playing "),
              (Lines{ "skate: music: playing " + s_folder->file("music/1.wav"),
                      "skate: music: playing " + s_folder->file("music/2 untagged.wav") }))
        << "the first song of My list from the ride's start, then the next";
    // Each span from a report (plus a tenth of a second: the frame a tap
    // lands in) to a report; the next song's is the half second before its
    // report, as where the first song ended is not reported.
    const struct
    {
        const char* span;
        size_t from;
        double fromMs;
        size_t to;
        double first, next; // the tones' amplitudes expected: the song's or none
    } spans[] = {
        { "the ride's first second", 0, 100.0, 1, kSongAmplitude, 0.0 },
        { "paused from the HUD's bar", 2, 100.0, 3, 0.0, 0.0 },
        { "played on from the HUD's bar", 4, 100.0, 5, kSongAmplitude, 0.0 },
        { "the next song", 6, -500.0, 6, 0.0, kSongAmplitude },
        { "after \"Songs\" was switched off", 7, 100.0, 8, 0.0, 0.0 },
    };
    for (const auto& span : spans) {
        SCOPED_TRACE(span.span);
        const double from = s_reports[span.from] + span.fromMs;
        const double length = s_reports[span.to] - from;
        EXPECT_NEAR(ToneAt(s_samples, kFirstHz, from, length), span.first, 0.015) << "at " << kFirstHz << " Hz";
        EXPECT_NEAR(ToneAt(s_samples, kNextHz, from, length), span.next, 0.015) << "at " << kNextHz << " Hz";
    }
}

} // namespace
} // namespace e2e
