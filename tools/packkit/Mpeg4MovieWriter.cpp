/*
 * Encodes pictures drawn by a callback as MPEG-4 video in an MP4 file, or returns that file's
 * bytes. writeFile opens the muxer and encoder through the loaded libraries, then for each frame
 * draws RGB, converts it to YUV 4:2:0 and passes it to Encode, which writes whatever packets are
 * ready. The header must precede the first packet, and the encoder must be drained before the
 * trailer. One Encoding object holds all library state, so any early return frees it.
 */
#include "packkit/Mpeg4MovieWriter.h"

#include "avlibs/AvLibraries.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace packkit {

namespace {

// The open muxer, encoder and conversion of one movie, freed together.
struct Encoding
{
    explicit Encoding(const avlibs::AvLibraries& libraries) : av(libraries) { }

    const avlibs::AvLibraries& av;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    // Owned by format and freed with it, so the destructor doesn't touch it.
    AVStream* stream = nullptr;
    // Set only once avio_open has succeeded; it tells the destructor that there is a file to
    // close.
    bool fileOpen = false;

    // Also runs after a half-finished OpenEncoder, when some pointers are still null. The file is
    // closed before the format context goes, because pb is a member of that context.
    ~Encoding()
    {
        av.sws_freeContext(scale);
        av.av_packet_free(&packet);
        av.av_frame_free(&frame);
        av.avcodec_free_context(&codec);
        if (format && fileOpen)
            av.avio_closep(&format->pb);
        av.avformat_free_context(format);
    }
};

// Always returns false, so a caller can set the error and leave in one statement.
bool Fail(const Encoding& e, std::string& error, const std::string& what, int code)
{
    error = what + ": " + e.av.errorText(code);
    return false;
}

bool OpenEncoder(Encoding& e, const std::string& path, const Mpeg4MovieWriter::Movie& movie, std::string& error)
{
    // The muxer is named outright because the temporary path from bytes has no extension to guess
    // it from.
    int code = e.av.avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str());
    if (code < 0)
        return Fail(e, error, "no MP4 muxer", code);
    const AVCodec* encoder = e.av.avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) {
        error = "no MPEG-4 encoder";
        return false;
    }
    e.stream = e.av.avformat_new_stream(e.format, nullptr);
    e.codec = e.av.avcodec_alloc_context3(encoder);
    if (!e.stream || !e.codec) {
        error = "out of memory";
        return false;
    }
    e.codec->width = movie.width;
    e.codec->height = movie.height;
    e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so a frame's pts is simply its index.
    e.codec->time_base = AVRational{ 1, movie.framesPerSecond };
    e.codec->framerate = AVRational{ movie.framesPerSecond, 1 };
    // At most a second between key frames: at 30 frames a second, one at least every 30 frames.
    e.codec->gop_size = movie.framesPerSecond;
    // A fixed, fine quantiser: flat colours come back close to those drawn.
    e.codec->flags |= AV_CODEC_FLAG_QSCALE;
    // The quality is in lambda units: quantiser 2 times FF_QP2LAMBDA (118) gives 236.
    e.codec->global_quality = FF_QP2LAMBDA * 2;
    // MP4 keeps the decoder's setup in its header rather than in the packets. The flag must be set
    // before avcodec_open2, and the parameters copied after it, to carry that setup to the stream.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((code = e.av.avcodec_open2(e.codec, encoder, nullptr)) < 0)
        return Fail(e, error, "the encoder refused the movie", code);
    if ((code = e.av.avcodec_parameters_from_context(e.stream->codecpar, e.codec)) < 0)
        return Fail(e, error, "no stream parameters", code);
    e.stream->time_base = e.codec->time_base;
    if ((code = e.av.avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return Fail(e, error, path + " cannot be written", code);
    e.fileOpen = true;
    if ((code = e.av.avformat_write_header(e.format, nullptr)) < 0)
        return Fail(e, error, "no MP4 header", code);
    e.frame = e.av.av_frame_alloc();
    e.packet = e.av.av_packet_alloc();
    e.scale = e.av.sws_getContext(movie.width, movie.height, AV_PIX_FMT_RGB24, movie.width, movie.height,
                                  AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!e.frame || !e.packet || !e.scale) {
        error = "out of memory";
        return false;
    }
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = movie.width;
    e.frame->height = movie.height;
    if ((code = e.av.av_frame_get_buffer(e.frame, 0)) < 0)
        return Fail(e, error, "no frame buffer", code);
    return true;
}

// Sends a frame (null: the end) and writes every packet the encoder has.
bool Encode(Encoding& e, AVFrame* frame, std::string& error)
{
    int code = e.av.avcodec_send_frame(e.codec, frame);
    if (code < 0)
        return Fail(e, error, "the encoder refused a frame", code);
    while ((code = e.av.avcodec_receive_packet(e.codec, e.packet)) >= 0) {
        // avformat_write_header may replace the stream's time base, so the encoder's ticks are
        // converted to the one now in force.
        e.av.av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
        e.packet->stream_index = e.stream->index;
        if ((code = e.av.av_interleaved_write_frame(e.format, e.packet)) < 0)
            return Fail(e, error, "a frame cannot be written", code);
    }
    // EAGAIN means the encoder wants another frame, EOF that it is drained; both end the loop
    // normally.
    return code == AVERROR(EAGAIN) || code == AVERROR_EOF ? true : Fail(e, error, "the encoder failed", code);
}

} // namespace

bool Mpeg4MovieWriter::writeFile(const std::string& path, const Movie& movie, const DrawFrame& draw, std::string& error)
{
    const avlibs::AvLibraries* av = avlibs::AvLibraries::load(error);
    if (!av)
        return false;
    Encoding e(*av);
    if (!OpenEncoder(e, path, movie, error))
        return false;
    // One buffer serves all frames, tightly packed: 480 x 320 takes 460800 bytes in rows of 1440.
    std::vector<uint8_t> rgb(static_cast<size_t>(movie.width) * movie.height * 3);
    for (int index = 0; index < movie.frames; ++index) {
        draw(index, rgb);
        // The encoder may still hold a reference to the previous picture; this gives the frame its
        // own buffer before sws_scale overwrites it.
        int code = e.av.av_frame_make_writable(e.frame);
        if (code < 0)
            return Fail(e, error, "no frame buffer", code);
        const uint8_t* rows[] = { rgb.data() };
        const int strides[] = { movie.width * 3 };
        e.av.sws_scale(e.scale, rows, strides, 0, movie.height, e.frame->data, e.frame->linesize);
        e.frame->pts = index;
        if (!Encode(e, e.frame, error))
            return false;
    }
    // Drains packets the encoder still holds, which the trailer's index must cover.
    if (!Encode(e, nullptr, error))
        return false;
    const int code = e.av.av_write_trailer(e.format);
    return code < 0 ? Fail(e, error, "no MP4 index", code) : true;
}

std::vector<uint8_t> Mpeg4MovieWriter::bytes(const Movie& movie, const DrawFrame& draw, std::string& error)
{
    char path[] = "/tmp/packkit-movie-XXXXXX";
    const int descriptor = mkstemp(path);
    if (descriptor < 0) {
        error = "no temporary file";
        return {};
    }
    // Only the reserved name is needed, as writeFile opens the path itself.
    close(descriptor);
    std::vector<uint8_t> bytes;
    // The file is complete here: writeFile's Encoding closed it on return. On failure the result
    // stays empty and error says why.
    if (writeFile(path, movie, draw, error)) {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::remove(path);
    return bytes;
}

} // namespace packkit
