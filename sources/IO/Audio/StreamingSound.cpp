/*
 * Feeds an OpenAL source from a decoder through staging buffers that are filled in rotation. Play
 * detaches the old queue, decodes and queues all the buffers, then calls CSound::Play. From then
 * on Update does the work: UpdatePlaying deals with fades, pauses, a dry queue and the end of the
 * sound, and Refill decodes ahead and swaps a played buffer for a fresh one. m_stepsDone and
 * m_samples describe only the staging buffer at m_current and are reset when it is queued.
 */
#include "IO/Audio/StreamingSound.h"

#include "Game/ResManager/FileManager.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/CSoundDecoderADPCM.h"
#include "IO/Audio/CSoundDecoderMSWAV.h"

namespace {

// A decode step is a fifth of a second.
constexpr int kStepsPerSecond = 5;

std::unique_ptr<ISoundDecoder> OpenDecoder(const CSoundData& data)
{
    const char* name = FileManager::_GetName(data.GetSoundId());
    if (data.GetFlags() & SOUND_SWAV)
        return std::make_unique<CSoundDecoderADPCM>(name);
    if (data.GetFlags() & SOUND_WAV)
        return std::make_unique<CSoundDecoderMSWAV>(name);
    return nullptr;
}

} // namespace

StreamingSound::StreamingSound(CSoundData* data)
    : CSound(data), m_decoder(OpenDecoder(*data)), m_channels(data->GetChannels())
{
    if (!HasDecoder())
        return;
    m_samplesPerStep = m_decoder->GetNumSamplesPerDecode(data->GetRate() / kStepsPerSecond);
    // Two bytes per 16-bit sample: with 2 channels and 4410 samples per step, 2 * 4410 * 2 * 4
    // gives 70560 bytes.
    m_stagingSize = m_channels * m_samplesPerStep * 2 * kStepsPerBuffer;
    for (auto& staging : m_staging)
        staging = std::make_unique<char[]>(static_cast<size_t>(m_stagingSize));
}

StreamingSound::~StreamingSound() = default;

bool StreamingSound::HasDecoder() const
{
    return m_decoder && m_decoder->IsValid();
}

void StreamingSound::Play(bool loop, float volume, int fadeInMs)
{
    if (m_status == STATUS_STOPPING) {
        m_status = STATUS_RESTART;
        return;
    }
    if (m_decoder)
        m_decoder->GoTo(0);
    // The first fill still uses the loop flag of the previous play.
    SaturateBuffersAndFlush();
    // The base gets false because a looping source never marks its buffers as processed, which
    // would starve Refill; the caller's wish is stored afterwards for the decoder.
    CSound::Play(false, volume, fadeInMs);
    m_loop = loop;
    m_streamFlags = loop ? (m_streamFlags | STREAM_LOOP) : (m_streamFlags & ~STREAM_LOOP);
}

void StreamingSound::DecodeStep()
{
    // Counted even without a decoder, or the loop in CompleteStagingBuffer would never end.
    ++m_stepsDone;
    if (!HasDecoder())
        return;
    // m_samples counts per channel, so a step that decoded less than asked leaves no gap before
    // the next.
    short* out = reinterpret_cast<short*>(m_staging[m_current].get()) + m_channels * m_samples;
    m_samples += m_decoder->Decode(out, m_samplesPerStep, (m_streamFlags & STREAM_LOOP) != 0);
}

void StreamingSound::CompleteStagingBuffer()
{
    while (m_stepsDone < kStepsPerBuffer)
        DecodeStep();
}

void StreamingSound::FlushStagingBuffer(int index)
{
    QueueStreamBuffer(m_staging[m_current].get(), index, m_channels * m_samples * 2);
    m_stepsDone = 0;
    m_samples = 0;
    m_current = (m_current + 1) % kBuffers;
}

void StreamingSound::DetachBuffers()
{
    alSourcei(m_source, AL_BUFFER, 0);
    CheckError();
}

void StreamingSound::SaturateBuffersAndFlush()
{
    // OpenAL refuses new data for a buffer that is still queued, so the queue is released before
    // the uploads.
    DetachBuffers();
    for (int i = 0; i < kBuffers; ++i) {
        CompleteStagingBuffer();
        FlushStagingBuffer(i);
    }
}

void StreamingSound::SaturateAndFlushLite()
{
    static const char kSilence[kSilenceBytes] = {};
    // Silence in buffers 0 to 2 leaves at most 4 steps to decode here, against up to 16 for a full
    // fill.
    for (int i = 0; i < kBuffers - 1; ++i)
        QueueStreamBuffer(kSilence, i, kSilenceBytes);
    CompleteStagingBuffer();
    FlushStagingBuffer(kBuffers - 1);
}

void StreamingSound::QueueStreamBuffer(const char* bytes, int index, int byteCount)
{
    ALuint buffer = 0;
    // A negative index needs a processed buffer on the queue; Refill checks that before it calls.
    if (index < 0) {
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        CheckError();
    } else if (index < m_data->GetBufferCount()) {
        buffer = m_data->GetBuffer(index);
    }
    CSoundData::UploadBufferData(buffer, CSoundData::FormatOf(m_channels), bytes, byteCount, m_data->GetRate());
    CheckError();
    alSourceQueueBuffers(m_source, 1, &buffer);
    CheckError();
    if (index < 0 && GetOpenALStatus() != AL_PLAYING && GetSourceInt(AL_BUFFERS_QUEUED) != 0) {
        alSourcePlay(m_source);
        CheckError();
    }
}

void StreamingSound::Update(int ms)
{
    switch (m_status) {
    case STATUS_PLAYING:
        // UpdatePlaying may have called Stop, so the status is read again.
        if (UpdatePlaying(ms) && m_status == STATUS_PLAYING)
            Refill();
        break;
    case STATUS_STOPPING:
    case STATUS_RESTART:
        UpdateStop();
        break;
    default:
        break;
    }
}

bool StreamingSound::UpdatePlaying(int ms)
{
    const ALint state = GetOpenALStatus();
    if (state == AL_PLAYING) {
        m_streamFlags &= ~STREAM_START_PENDING;
        PerformFade(ms);
    }
    if (m_streamFlags & STREAM_REFILL_PENDING) {
        SaturateAndFlushLite();
        m_startCountdown = 1;
        m_streamFlags = (m_streamFlags & ~STREAM_REFILL_PENDING) | STREAM_START_PENDING;
        return true;
    }
    if (m_streamFlags & STREAM_START_PENDING) {
        // From 2, the next update counts down to 1 and waits, and the one after reaches 0 and
        // plays; from 1, the next update plays.
        if (--m_startCountdown > 0)
            return false;
        alSourcePlay(m_source);
        CheckError();
        m_streamFlags &= ~STREAM_START_PENDING;
        return false;
    }
    if (state == AL_PAUSED) {
        m_streamFlags |= STREAM_START_PENDING;
        m_startCountdown = 2;
        return false;
    }
    if (state == AL_STOPPED) {
        if (HasDecoder() && m_decoder->HasMoreData()) {
            // The queue ran dry while data was left.
            DetachBuffers();
            m_streamFlags |= STREAM_REFILL_PENDING;
            return false;
        }
        if (!(m_streamFlags & STREAM_LOOP))
            Stop(0);
    }
    return true;
}

void StreamingSound::Refill()
{
    if (m_stepsDone < kStepsPerBuffer)
        DecodeStep();
    // While a start is pending nothing of the fresh queue has played, though
    // OpenAL counts every buffer of a stopped source as processed.
    if ((m_streamFlags & STREAM_START_PENDING) || GetProcessedBuffer() <= 0)
        return;
    CompleteStagingBuffer();
    FlushStagingBuffer(-1);
}
