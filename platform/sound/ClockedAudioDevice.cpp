/*
 * Renders sound in step with a supplied clock and can save the result as a WAV file. The
 * constructor installs the object as the current device, Open fixes the clock's starting point,
 * and each mixToNow call renders the frames that have come due since. Every piece passes from the
 * engine's device through mixBeside, which adds the other devices, to write, which converts it for
 * the file. The buffers are members reused from piece to piece, so mixing and the opening or
 * closing of devices belong on one thread.
 */
#include "platform/sound/ClockedAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace platform {

namespace {

// Mixes go in pieces of at most this many sample frames (a view frame at
// 30 a second is 1470).
constexpr int kClockedMixFrames = 4096;
constexpr uint32_t kClockedWaveHeaderBytes = 44;

// Emits the low byte first whatever the machine's byte order: 44100 (0xAC44) in four bytes becomes
// 44 AC 00 00.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A float sample as 16 bits, clipped to full scale, without dither (so
// silence stays silent).
int16_t ClockedSample16(float sample)
{
    // Clipping comes before the conversion because summed devices can pass full scale, and a
    // larger value would not fit 16 bits. Scaling by 32767 keeps both ends in range: 1.0 gives
    // 32767, -1.0 gives -32767.
    const float clipped = std::min(1.0f, std::max(-1.0f, sample));
    return static_cast<int16_t>(std::lround(clipped * 32767.0f));
}

} // namespace

ClockedAudioDevice::ClockedAudioDevice(std::function<int64_t()> microseconds)
    : m_microseconds(std::move(microseconds)), m_previous(&AudioDevice::Current())
{
    AudioDevice::Install(this);
}

// Puts back the device that was current at construction, so nested clocked devices must be
// destroyed in reverse order.
ClockedAudioDevice::~ClockedAudioDevice()
{
    AudioDevice::Install(m_previous);
    finishFile();
}

ALCdevice* ClockedAudioDevice::Open()
{
    m_device = alcLoopbackOpenDeviceSOFT(nullptr);
    // The start is read after the device has opened and the frame count restarts with it; mixToNow
    // relies on the two belonging together.
    m_openedUs = m_microseconds();
    m_framesMixed = 0;
    return m_device;
}

const ALCint* ClockedAudioDevice::ContextAttributes() const
{
    // Static, because the caller gets a bare pointer. The key and value pairs end with 0, and
    // stereo float is the layout that m_mixed is sized for.
    static const ALCint kAttributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, RATE, 0
    };
    return kAttributes;
}

bool ClockedAudioDevice::record(const std::string& path, std::string& error)
{
    // Completes an earlier recording first, while m_path and m_dataBytes still describe it.
    finishFile();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    m_dataBytes = 0;
    // Reserves the header's 44 bytes with sizes of zero; finishFile overwrites them in place.
    writeHeader(0);
    return true;
}

void ClockedAudioDevice::mixToNow()
{
    if (!m_device)
        return;
    // Counts from the opening, not from the last call, so rounding down never adds up. At 33333
    // microseconds 1469 frames are due, at 66666 it is 2939, so the second call mixes 1470.
    const int64_t due = (m_microseconds() - m_openedUs) * RATE / 1000000;
    while (m_framesMixed < due) {
        // A long gap is split up: 10000 due frames are mixed as 4096, 4096 and 1808.
        const int frames = static_cast<int>(std::min<int64_t>(due - m_framesMixed, kClockedMixFrames));
        m_mixed.resize(static_cast<size_t>(frames) * CHANNELS);
        alcRenderSamplesSOFT(m_device, m_mixed.data(), frames);
        mixBeside(frames);
        m_framesMixed += frames;
        write(m_mixed);
    }
}

ClockedAudioDevice* ClockedAudioDevice::Installed()
{
    return dynamic_cast<ClockedAudioDevice*>(&AudioDevice::Current());
}

ALCdevice* ClockedAudioDevice::OpenBeside(std::function<void()> feed)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device)
        m_beside.emplace_back(device, std::move(feed));
    return device;
}

void ClockedAudioDevice::CloseBeside(ALCdevice* device)
{
    const auto found =
        std::find_if(m_beside.begin(), m_beside.end(), [device](const auto& beside) { return beside.first == device; });
    // A device that is not in the list is left alone, not closed.
    if (found == m_beside.end())
        return;
    m_beside.erase(found);
    alcCloseDevice(device);
}

void ClockedAudioDevice::mixBeside(int frames)
{
    // The loop walks m_beside itself, so a feed that opened or closed a device would invalidate
    // the iteration.
    for (const auto& [device, feed] : m_beside) {
        feed();
        m_besideMixed.resize(m_mixed.size());
        alcRenderSamplesSOFT(device, m_besideMixed.data(), frames);
        std::transform(m_mixed.begin(), m_mixed.end(), m_besideMixed.begin(), m_mixed.begin(), std::plus<float>());
    }
}

// Without a file this does nothing. When the size limit or a failed write ends the recording,
// mixing goes on and the header counts only the pieces written whole.
void ClockedAudioDevice::write(const std::vector<float>& samples)
{
    if (!m_file)
        return;
    m_written.resize(samples.size());
    std::transform(samples.begin(), samples.end(), m_written.begin(), ClockedSample16);
    const size_t bytes = m_written.size() * sizeof(int16_t);
    // A RIFF file holds at most 4 GiB.
    if (m_dataBytes > UINT32_MAX - kClockedWaveHeaderBytes - bytes ||
        std::fwrite(m_written.data(), 1, bytes, m_file) != bytes) {
        std::fprintf(stderr, "the sound recording %s stops: it cannot be written on\n", m_path.c_str());
        finishFile();
        return;
    }
    m_dataBytes += static_cast<uint32_t>(bytes);
}

void ClockedAudioDevice::writeHeader(uint32_t dataBytes)
{
    constexpr uint32_t bytesPerFrame = CHANNELS * sizeof(int16_t);
    std::vector<uint8_t> header = { 'R', 'I', 'F', 'F' };
    // The RIFF size leaves out its own first eight bytes: 5880 bytes of samples give 36 + 5880 =
    // 5916.
    PutLittleEndian(header, kClockedWaveHeaderBytes - 8 + dataBytes, 4);
    header.insert(header.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    PutLittleEndian(header, 16, 4);
    PutLittleEndian(header, 1, 2); // PCM
    PutLittleEndian(header, CHANNELS, 2);
    PutLittleEndian(header, RATE, 4);
    PutLittleEndian(header, RATE * bytesPerFrame, 4);
    PutLittleEndian(header, bytesPerFrame, 2);
    PutLittleEndian(header, 16, 2);
    header.insert(header.end(), { 'd', 'a', 't', 'a' });
    PutLittleEndian(header, dataBytes, 4);
    std::fwrite(header.data(), 1, header.size(), m_file);
}

// The header's sizes are written last, when the samples are all in.
void ClockedAudioDevice::finishFile()
{
    if (!m_file)
        return;
    if (std::fseek(m_file, 0, SEEK_SET) == 0)
        writeHeader(m_dataBytes);
    if (std::fclose(m_file) != 0)
        std::fprintf(stderr, "the sound recording %s cannot be finished\n", m_path.c_str());
    m_file = nullptr;
}

} // namespace platform
