/*
 * Opens a movie with FFmpeg and turns its video into RGBA frames, one per successful nextFrame
 * call. That method first takes what the decoder has ready through receiveFrame and reads another
 * packet only when there is nothing, until the file ends and the decoder is drained. An empty
 * m_error tells a clean end from a failure; once it is set, no more frames come until open is
 * called again.
 */
#include "platform/movie/MovieDecoder.h"

#include "avlibs/AvLibraries.h"

namespace platform {

MovieDecoder::~MovieDecoder()
{
    close();
}

void MovieDecoder::close()
{
    if (m_av) {
        // This call leaves the pointer as it was, so it is cleared by hand; the calls below null
        // theirs, which lets close run twice.
        m_av->sws_freeContext(m_scale);
        m_scale = nullptr;
        m_av->av_packet_free(&m_packet);
        m_av->av_frame_free(&m_frame);
        m_av->avcodec_free_context(&m_codec);
        m_av->avformat_close_input(&m_format);
    }
    m_stream = -1;
    m_width = m_height = 0;
    m_flushed = false;
    m_frameTime = 0.0;
    m_error.clear();
}

bool MovieDecoder::open(const std::string& path, std::string& error)
{
    close();
    m_av = avlibs::AvLibraries::load(error);
    if (!m_av)
        return false;
    int code = m_av->avformat_open_input(&m_format, path.c_str(), nullptr, nullptr);
    if (code < 0) {
        error = m_av->errorText(code);
        return false;
    }
    const AVCodec* decoder = nullptr;
    if (m_av->avformat_find_stream_info(m_format, nullptr) < 0 ||
        (m_stream = m_av->av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) < 0) {
        error = "no video stream";
        close();
        return false;
    }
    const AVStream* stream = m_format->streams[m_stream];
    m_codec = m_av->avcodec_alloc_context3(decoder);
    if (!m_codec || m_av->avcodec_parameters_to_context(m_codec, stream->codecpar) < 0 ||
        (code = m_av->avcodec_open2(m_codec, decoder, nullptr)) < 0) {
        error = "no decoder for its video";
        close();
        return false;
    }
    if (m_codec->width <= 0 || m_codec->height <= 0 || m_codec->width > MAX_SIDE || m_codec->height > MAX_SIDE) {
        // Built before close frees the codec whose size it names.
        error = "frames of " + std::to_string(m_codec->width) + " x " + std::to_string(m_codec->height) +
            " pixels (at most " + std::to_string(MAX_SIDE) + " a side)";
        close();
        return false;
    }
    m_width = m_codec->width;
    m_height = m_codec->height;
    m_timeBase = av_q2d(stream->time_base);
    m_frame = m_av->av_frame_alloc();
    m_packet = m_av->av_packet_alloc();
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    if (!m_frame || !m_packet) {
        error = "out of memory";
        close();
        return false;
    }
    return true;
}

bool MovieDecoder::receiveFrame()
{
    if (m_av->avcodec_receive_frame(m_codec, m_frame) < 0)
        return false;
    // Buffer and conversion are both set up for the size found in open; a smaller frame would be
    // read past its end.
    if (m_frame->width != m_width || m_frame->height != m_height) {
        m_error = "a frame changes the movie's size";
        return false;
    }
    // Source and target sizes are equal, so only the pixel format changes. The context is reused
    // while that format stays the same.
    m_scale = m_av->sws_getCachedContext(m_scale, m_width, m_height, static_cast<AVPixelFormat>(m_frame->format),
                                         m_width, m_height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scale) {
        m_error = "its colours cannot be converted";
        return false;
    }
    uint8_t* rows[] = { m_pixels.data() };
    const int strides[] = { m_width * 4 };
    m_av->sws_scale(m_scale, m_frame->data, m_frame->linesize, 0, m_height, rows, strides);
    const int64_t pts = m_frame->best_effort_timestamp;
    // A frame without a timestamp keeps the previous time. With a time base of 1/30, pts 45 gives
    // 1.5 seconds.
    if (pts != AV_NOPTS_VALUE)
        m_frameTime = static_cast<double>(pts) * m_timeBase;
    m_av->av_frame_unref(m_frame);
    return true;
}

bool MovieDecoder::nextFrame()
{
    if (!m_codec || !m_error.empty())
        return false;
    for (;;) {
        if (receiveFrame())
            return true;
        // No frame can mean a failure, a drained decoder after the end, or just that another
        // packet is needed; only the last goes on.
        if (!m_error.empty() || m_flushed)
            return false;
        const int code = m_av->av_read_frame(m_format, m_packet);
        if (code < 0) {
            // The end: what the decoder still holds comes out after this.
            m_flushed = true;
            m_av->avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        // Packets of other streams count as sent, and the packet is released before the result is
        // judged, so an error return does not leak it.
        const bool video = m_packet->stream_index == m_stream;
        const int sent = video ? m_av->avcodec_send_packet(m_codec, m_packet) : 0;
        m_av->av_packet_unref(m_packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
            m_error = "a broken frame: " + m_av->errorText(sent);
            return false;
        }
    }
}

} // namespace platform
