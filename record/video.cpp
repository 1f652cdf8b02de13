// video.cpp - MP4 (H.264, libx264) and WebM (VP9, libvpx-vp9) through FFmpeg's libraries.
//
// The libraries are loaded with dlopen the first time a video is asked for, so a run that
// records nothing (or a GIF) maps none of them; the sonames are those of the headers built
// against, so the structures we fill have the layout the libraries expect. The muxer writes
// through our own I/O callbacks into the unnamed output file.
// Pictures become yuv420p BT.709 limited range here (each 2 x 2 block's chroma is the mean of
// its four pixels), after the whole-factor enlargement; an odd side repeats its last pixel.
// Frame k has the time stamp k / 20 s; a picture stays for every slot until the next one.
#include <dlfcn.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display.h"
#include "record/internal.h"

namespace {

// Every FFmpeg routine the writer calls, with the library that holds it.
#define PLX_FFMPEG_ROUTINES(X)                                                                    \
    X(avutil, av_frame_alloc)                                                                     \
    X(avutil, av_frame_free)                                                                      \
    X(avutil, av_frame_get_buffer)                                                                \
    X(avutil, av_dict_set)                                                                        \
    X(avutil, av_dict_free)                                                                       \
    X(avutil, av_strerror)                                                                        \
    X(avutil, av_malloc)                                                                          \
    X(avutil, av_free)                                                                            \
    X(avutil, av_log_set_level)                                                                   \
    X(avcodec, avcodec_find_encoder_by_name)                                                      \
    X(avcodec, avcodec_alloc_context3)                                                            \
    X(avcodec, avcodec_open2)                                                                     \
    X(avcodec, avcodec_free_context)                                                              \
    X(avcodec, avcodec_send_frame)                                                                \
    X(avcodec, avcodec_receive_packet)                                                            \
    X(avcodec, avcodec_parameters_from_context)                                                   \
    X(avcodec, av_packet_alloc)                                                                   \
    X(avcodec, av_packet_free)                                                                    \
    X(avcodec, av_packet_rescale_ts)                                                              \
    X(avformat, avformat_alloc_output_context2)                                                   \
    X(avformat, avformat_new_stream)                                                              \
    X(avformat, avformat_write_header)                                                            \
    X(avformat, av_interleaved_write_frame)                                                       \
    X(avformat, av_write_trailer)                                                                 \
    X(avformat, avformat_free_context)                                                            \
    X(avformat, avio_alloc_context)                                                               \
    X(avformat, avio_context_free)                                                                \
    X(avformat, avio_flush)

// Two levels are needed so that the argument is expanded before it is stringified. With one level,
// LIBAVUTIL_VERSION_MAJOR would become the text of the macro's name instead of its number.
#define PLX_STRINGIFY2(x) #x
#define PLX_STRINGIFY(x) PLX_STRINGIFY2(x)

// Process-wide loading state. `tried` makes loading happen once. Each routine pointer takes its
// type from the header's own prototype through decltype, so every call through it matches the
// declaration the file was compiled against.
struct Ffmpeg {
    bool tried = false;
    std::string error;  // why the libraries cannot be used, "" when loaded
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
// For each routine this expands to a typed pointer field named after it, for example
// `decltype(&::av_frame_alloc) av_frame_alloc = nullptr;`.
#define PLX_DECLARE(lib, name) decltype(&::name) name = nullptr;
    PLX_FFMPEG_ROUTINES(PLX_DECLARE)
#undef PLX_DECLARE
};

// The single instance shared by every writer. loadFfmpeg fills it on first use.
Ffmpeg ff;

// RTLD_NOW resolves every symbol of the library at once, so a missing dependency fails here rather
// than in the middle of a recording. RTLD_LOCAL keeps the library's symbols out of global lookup.
// Only the first missing library's message is kept.
bool loadLibrary(void*& handle, const char* soname) {
    handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle && ff.error.empty())
        ff.error = std::string("video recording needs FFmpeg's library ") + soname +
                   " (Debian package libavcodec59 and its companions)";
    return handle != nullptr;
}

// Loads the three libraries once; false with ff.error when any part is missing.
bool loadFfmpeg() {
    // Later calls return the remembered outcome, so a failed load is never retried.
    if (ff.tried) return ff.error.empty();
    ff.tried = true;
    // The sonames use the major versions of the headers, giving "libavutil.so." followed by that
    // number. The `||` chain stops at the first library that fails to open.
    if (!loadLibrary(ff.avutil, "libavutil.so." PLX_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)) ||
        !loadLibrary(ff.avcodec, "libavcodec.so." PLX_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)) ||
        !loadLibrary(ff.avformat, "libavformat.so." PLX_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)))
        return false;
// Looks up each name in the handle of its own library. The first missing symbol sets the error and
// returns false. Because `tried` is already set, every later call also returns false.
#define PLX_RESOLVE(lib, name)                                                                    \
    ff.name = reinterpret_cast<decltype(&::name)>(dlsym(ff.lib, #name));                          \
    if (!ff.name) {                                                                               \
        ff.error = "FFmpeg's library lacks " #name;                                               \
        return false;                                                                             \
    }
    PLX_FFMPEG_ROUTINES(PLX_RESOLVE)
#undef PLX_RESOLVE
    ff.av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for our users
    return true;
}

// Both videoAvailable and openEncoder take the name from here, so the availability check tests the
// same encoder that will be opened.
const char* encoderName(bool webm) { return webm ? "libvpx-vp9" : "libx264"; }

// The buffer starts zeroed so the text is terminated even if av_strerror writes nothing. The
// returned std::string copies it before the array goes away.
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof text);
    return text;
}

// BT.709, limited range, in 1/256 steps: Y 16..235, Cb and Cr 16..240 around 128.
struct YuvTable {
    // There is one entry for every 16-bit 5-6-5 value. `y` holds the final byte. `cb` and `cr` are
    // kept in 1/256 steps so that convert can add four of them and round only once.
    std::vector<uint8_t> y = std::vector<uint8_t>(65536);
    std::vector<int32_t> cb = std::vector<int32_t>(65536), cr = std::vector<int32_t>(65536);
    YuvTable() {
        for (int p = 0; p < 65536; ++p) {
            uint32_t c = expand565(uint16_t(p));
            double r = (c >> 16 & 255) / 255.0, g = (c >> 8 & 255) / 255.0, b = (c & 255) / 255.0;
            // BT.709 luma weights: Kr 0.2126, Kg 0.7152, Kb 0.0722. White gives luma 1, so Y = 16
            // + 219 = 235. Black gives Y = 16.
            double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            y[size_t(p)] = uint8_t(std::lround(16 + 219 * luma));
            // The divisor 1.8556 is 2(1 − 0.0722). It maps b − luma into ±0.5, so Cb spans
            // 16..240. For pure blue, 0.9278 / 1.8556 = 0.5, which gives 128 + 112 = 240, stored
            // as 240 × 256 = 61440.
            cb[size_t(p)] = int32_t(std::lround(256 * (128 + 224 * (b - luma) / 1.8556)));
            // The divisor 1.5748 is 2(1 − 0.2126). For pure red, 0.7874 / 1.5748 = 0.5, which
            // gives Cr 240.
            cr[size_t(p)] = int32_t(std::lround(256 * (128 + 224 * (r - luma) / 1.5748)));
        }
    }
};

// A function-local static is built on the first call, so a run that never converts a video picture
// never builds the tables.
const YuvTable& yuvTable() {
    static const YuvTable table;
    return table;
}

}  // namespace

// The writer moves through four calls in order: videoBegin creates it, videoPut feeds pictures,
// videoFinish ends the stream, and videoFree releases it. `error` latches the first failure. Once
// it is set, videoPut and videoFinish return false at once.
struct VideoWriter {
    OutputFile* out = nullptr;
    int width = 0, height = 0, scale = 1;   // the picture before enlargement
    int outWidth = 0, outHeight = 0;        // even
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVIOContext* io = nullptr;
    AVPacket* packet = nullptr;
    // The planes of the current picture: outWidth × outHeight luma and a quarter of that for each
    // chroma plane. They persist between calls so one picture can be encoded for several slots
    // without converting it again.
    std::vector<uint8_t> y, cb, cr;         // the current picture's planes
    // Stays false until the first videoPut. Until then no frame is encoded.
    bool haveCurrent = false;
    int64_t next = 0;                       // the next frame's number
    // Counts frames sent to the encoder, as reported by videoFramesStored.
    int framesStored = 0;
    bool headerWritten = false;
    std::string error;
};

namespace {

// Keeps only the first message, so a later generic failure cannot hide the real cause. It always
// returns false so callers can write `return failWith(...)`.
bool failWith(VideoWriter* v, const std::string& message) {
    if (v->error.empty()) v->error = message;
    return false;
}

// The AVIO write callback. `opaque` is the writer given to avio_alloc_context in openMuxer. It
// returns the byte count, or EIO on failure. The output's own message stays in out->error, and the
// callers prefer that to FFmpeg's text.
int writePacket(void* opaque, uint8_t* data, int size) {
    auto* v = static_cast<VideoWriter*>(opaque);
    return outputWrite(*v->out, data, size_t(size)) ? size : AVERROR(EIO);
}

int64_t seekPacket(void* opaque, int64_t offset, int whence) {
    auto* v = static_cast<VideoWriter*>(opaque);
    // AVSEEK_SIZE asks for the file's size without moving. The size is measured by seeking to the
    // end, and then the earlier position is restored.
    if (whence & AVSEEK_SIZE) {
        int64_t here = outputSeek(*v->out, 0, SEEK_CUR);
        int64_t size = outputSeek(*v->out, 0, SEEK_END);
        if (here < 0 || outputSeek(*v->out, here, SEEK_SET) < 0) return AVERROR(EIO);
        return size;
    }
    // AVSEEK_FORCE is only a hint, so it is masked off to leave a plain SEEK_SET, SEEK_CUR or
    // SEEK_END for outputSeek.
    int64_t position = outputSeek(*v->out, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(EIO) : position;
}

// The source pixel under output pixel (x, y): enlarged, the last row and column repeated.
uint16_t sourcePixel(const VideoWriter* v, const uint16_t* picture, int x, int y) {
    // Integer division maps each scale × scale block of output pixels to one source pixel. The min
    // clamps the padding row or column added when the enlarged side is odd. Example: width 5,
    // scale 1 gives outWidth 6, and x = 5 gives sx = min(5, 4) = 4, repeating the last column.
    int sx = std::min(x / v->scale, v->width - 1), sy = std::min(y / v->scale, v->height - 1);
    return picture[size_t(sy) * v->width + sx];
}

// Walks the output in 2 × 2 blocks. outWidth and outHeight are even, so x + 1 and y + 1 always
// stay inside the planes.
void convert(VideoWriter* v, const uint16_t* picture) {
    const YuvTable& t = yuvTable();
    int halfW = v->outWidth / 2;
    for (int y = 0; y < v->outHeight; y += 2) {
        for (int x = 0; x < v->outWidth; x += 2) {
            uint16_t p[4] = {sourcePixel(v, picture, x, y), sourcePixel(v, picture, x + 1, y),
                             sourcePixel(v, picture, x, y + 1), sourcePixel(v, picture, x + 1, y + 1)};
            v->y[size_t(y) * v->outWidth + x] = t.y[p[0]];
            v->y[size_t(y) * v->outWidth + x + 1] = t.y[p[1]];
            v->y[size_t(y + 1) * v->outWidth + x] = t.y[p[2]];
            v->y[size_t(y + 1) * v->outWidth + x + 1] = t.y[p[3]];
            int32_t cb = t.cb[p[0]] + t.cb[p[1]] + t.cb[p[2]] + t.cb[p[3]];
            int32_t cr = t.cr[p[0]] + t.cr[p[1]] + t.cr[p[2]] + t.cr[p[3]];
            size_t c = size_t(y / 2) * halfW + x / 2;
            // Four entries each scaled by 256 make a sum scaled by 1024. Adding 512 before
            // shifting right by 10 rounds to the nearest value. Example: four pure blue pixels
            // give 4 × 61440 = 245760, and (245760 + 512) >> 10 = 240.
            v->cb[c] = uint8_t((cb + 512) >> 10);
            v->cr[c] = uint8_t((cr + 512) >> 10);
        }
    }
}

// Sends what the encoder has ready to the muxer.
bool drainPackets(VideoWriter* v) {
    // EAGAIN means the encoder wants more input, and EOF means it is fully flushed. Both end this
    // call with success. The one packet is reused, because av_interleaved_write_frame takes over
    // its contents each time.
    for (;;) {
        int got = ff.avcodec_receive_packet(v->codec, v->packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return failWith(v, "the video encoder failed: " + describe(got));
        // Every frame lasts one frame time; the MP4 muxer ends the track by the last duration.
        if (v->packet->duration <= 0) v->packet->duration = 1;
        // Time stamps are converted from the codec's 1/kVideoFps to the stream's time base, which
        // avformat_write_header may have changed.
        ff.av_packet_rescale_ts(v->packet, v->codec->time_base, v->stream->time_base);
        v->packet->stream_index = v->stream->index;
        int written = ff.av_interleaved_write_frame(v->format, v->packet);
        // A failing write callback only reports EIO, so the output's own message is the better
        // explanation when there is one.
        if (written < 0)
            return failWith(v, v->out->error.empty() ? "cannot write the video: " + describe(written)
                                                     : v->out->error);
    }
}

// Encodes the current picture as frame `number`.
bool encodeCurrent(VideoWriter* v, int64_t number) {
    // A new frame is allocated for each encode. avcodec_send_frame takes its own reference to the
    // buffers, so the frame is freed right after sending.
    AVFrame* frame = ff.av_frame_alloc();
    if (!frame) return failWith(v, "out of memory for a video frame");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = v->outWidth;
    frame->height = v->outHeight;
    // Alignment 0 lets FFmpeg choose the row padding, so linesize may exceed the width. That is
    // why the planes are copied row by row.
    if (ff.av_frame_get_buffer(frame, 0) < 0) {
        ff.av_frame_free(&frame);
        return failWith(v, "out of memory for a video frame");
    }
    for (int y = 0; y < v->outHeight; ++y)
        std::memcpy(frame->data[0] + size_t(y) * frame->linesize[0], v->y.data() + size_t(y) * v->outWidth,
                    size_t(v->outWidth));
    for (int y = 0; y < v->outHeight / 2; ++y) {
        std::memcpy(frame->data[1] + size_t(y) * frame->linesize[1], v->cb.data() + size_t(y) * (v->outWidth / 2),
                    size_t(v->outWidth / 2));
        std::memcpy(frame->data[2] + size_t(y) * frame->linesize[2], v->cr.data() + size_t(y) * (v->outWidth / 2),
                    size_t(v->outWidth / 2));
    }
    // The pts is the frame number in the codec time base 1/kVideoFps, so frame k is shown at k /
    // kVideoFps seconds.
    frame->pts = number;
    int sent = ff.avcodec_send_frame(v->codec, frame);
    ff.av_frame_free(&frame);
    if (sent < 0) return failWith(v, "the video encoder failed: " + describe(sent));
    // This counts frames sent, not packets written. The encoder may hold frames back until the
    // flush in videoFinish.
    ++v->framesStored;
    return drainPackets(v);
}

// The encoder's settings: quality-led rates that keep one-pixel lines and small text sharp.
AVDictionary* encoderOptions(bool webm, AVCodecContext* codec) {
    // av_dict_set creates the dictionary on its first call. avcodec_open2 removes the options it
    // uses, and openEncoder frees whatever is left.
    AVDictionary* options = nullptr;
    if (webm) {
        // For libvpx-vp9, a bit rate of 0 together with crf selects constant-quality mode.
        codec->bit_rate = 0;  // constant quality
        ff.av_dict_set(&options, "crf", "20", 0);
        ff.av_dict_set(&options, "deadline", "good", 0);
        ff.av_dict_set(&options, "cpu-used", "4", 0);
        ff.av_dict_set(&options, "row-mt", "1", 0);
    } else {
        // For x264, a lower crf means higher quality. "animation" tunes for flat areas and sharp
        // edges.
        ff.av_dict_set(&options, "crf", "16", 0);
        ff.av_dict_set(&options, "preset", "medium", 0);
        ff.av_dict_set(&options, "tune", "animation", 0);
        ff.av_dict_set(&options, "profile", "high", 0);
    }
    return options;
}

bool openEncoder(VideoWriter* v, bool webm) {
    const AVCodec* encoder = ff.avcodec_find_encoder_by_name(encoderName(webm));
    if (!encoder) return failWith(v, std::string("FFmpeg has no ") + encoderName(webm) + " encoder");
    v->codec = ff.avcodec_alloc_context3(encoder);
    if (!v->codec) return failWith(v, "out of memory for the video encoder");
    AVCodecContext* c = v->codec;
    c->width = v->outWidth;
    c->height = v->outHeight;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, kVideoFps};
    c->framerate = AVRational{kVideoFps, 1};
    // gop_size counts frames, so the key-frame interval in seconds is multiplied by the frame
    // rate.
    c->gop_size = 5 * kVideoFps;  // a key frame every 5 s: players can seek
    c->thread_count = 2;
    // These tags declare what convert produces, so players decode the colours as BT.709 limited
    // range.
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    // Containers that want the codec's setup data in their header (MP4, for example) need this
    // flag set before avcodec_open2 creates that data.
    if (v->format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = encoderOptions(webm, c);
    int opened = ff.avcodec_open2(c, encoder, &options);
    ff.av_dict_free(&options);
    if (opened < 0) return failWith(v, "cannot start the video encoder: " + describe(opened));
    return true;
}

bool openMuxer(VideoWriter* v, bool webm) {
    // The muxer is chosen by its short name. No file name is given because all output goes through
    // the custom I/O.
    if (ff.avformat_alloc_output_context2(&v->format, nullptr, webm ? "webm" : "mp4", nullptr) < 0)
        return failWith(v, "FFmpeg cannot write this video format");
    constexpr int kBufferSize = 1 << 16;
    // AVIO may replace this buffer, so it must come from av_malloc. Once the context exists, the
    // buffer belongs to it and is freed through io->buffer in videoFree.
    auto* buffer = static_cast<unsigned char*>(ff.av_malloc(kBufferSize));
    // Write flag 1 and no read callback: the context is write-only, with the seek callback for the
    // muxer's back-patching.
    v->io = buffer ? ff.avio_alloc_context(buffer, kBufferSize, 1, v, nullptr, writePacket, seekPacket)
                   : nullptr;
    if (!v->io) {
        ff.av_free(buffer);
        return failWith(v, "out of memory for the video file");
    }
    v->format->pb = v->io;
    // With AVFMT_FLAG_CUSTOM_IO, avformat_free_context leaves pb alone, which is why videoFree
    // frees the I/O context itself.
    v->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

// This must run after openMuxer and openEncoder. The stream's parameters, including any global
// header data, are copied from the already opened encoder.
bool writeHeader(VideoWriter* v) {
    v->stream = ff.avformat_new_stream(v->format, nullptr);
    v->packet = ff.av_packet_alloc();
    if (!v->stream || !v->packet) return failWith(v, "out of memory for the video file");
    // This is only a proposal. The muxer may pick another time base inside avformat_write_header,
    // which is why drainPackets rescales.
    v->stream->time_base = v->codec->time_base;
    ff.avcodec_parameters_from_context(v->stream->codecpar, v->codec);
    int written = ff.avformat_write_header(v->format, nullptr);
    if (written < 0)
        return failWith(v, v->out->error.empty() ? "cannot write the video: " + describe(written)
                                                 : v->out->error);
    v->headerWritten = true;
    return true;
}

}  // namespace

// Loads FFmpeg and checks the encoder without creating a writer, so a caller can test before
// recording starts.
bool videoAvailable(bool webm, std::string& error) {
    if (!loadFfmpeg()) {
        error = ff.error;
        return false;
    }
    if (!ff.avcodec_find_encoder_by_name(encoderName(webm))) {
        error = std::string("cannot record ") + (webm ? "WebM" : "MP4") + ": this FFmpeg has no " +
                encoderName(webm) + " encoder";
        return false;
    }
    return true;
}

VideoWriter* videoBegin(OutputFile& out, bool webm, int width, int height, int scale,
                        std::string& error) {
    if (!videoAvailable(webm, error)) return nullptr;
    auto* v = new VideoWriter;
    v->out = &out;
    v->width = width;
    v->height = height;
    v->scale = scale;
    // Rounds the enlarged side up to even, as yuv420p needs. For example, 45 × 3 = 135 becomes
    // 136, and 101 × 2 = 202 stays 202.
    v->outWidth = (width * scale + 1) & ~1;
    v->outHeight = (height * scale + 1) & ~1;
    // The planes start black (Y 16, neutral chroma 128) until the first picture arrives.
    v->y.assign(size_t(v->outWidth) * v->outHeight, 16);
    v->cb.assign(size_t(v->outWidth / 2) * (v->outHeight / 2), 128);
    v->cr = v->cb;
    // The steps run in dependency order and stop at the first failure. videoFree checks each
    // pointer, so a partly built writer is released correctly.
    if (!openMuxer(v, webm) || !openEncoder(v, webm) || !writeHeader(v)) {
        error = v->error;
        videoFree(v);
        return nullptr;
    }
    return v;
}

// `slot` is a frame number. The previous picture is encoded for every slot from `next` up to
// `slot` − 1. Example: picture A at slot 0 and B at slot 3 makes B's call encode A as frames 0, 1
// and 2, leaving next = 3. A second picture for the same slot just replaces the current one.
bool videoPut(VideoWriter* v, const uint16_t* picture, int64_t slot) {
    if (!v->error.empty()) return false;
    if (v->haveCurrent)
        for (; v->next < slot; ++v->next)
            if (!encodeCurrent(v, v->next)) return false;
    // For the first picture, `next` jumps to `slot`, so slots before it are not encoded. A picture
    // whose slot is behind `next` replaces the current picture without going back.
    v->next = std::max(v->next, slot);
    convert(v, picture);
    v->haveCurrent = true;
    return true;
}

bool videoFinish(VideoWriter* v, int64_t endSlot) {
    if (!v->error.empty()) return false;
    // The last picture is shown until the end, and at least once.
    int64_t end = std::max(endSlot, v->next + 1);
    for (; v->haveCurrent && v->next < end; ++v->next)
        if (!encodeCurrent(v, v->next)) return false;
    // A null frame tells the encoder the input has ended. drainPackets then collects the remaining
    // packets until EOF.
    int flushed = ff.avcodec_send_frame(v->codec, nullptr);
    if (flushed < 0) return failWith(v, "the video encoder failed: " + describe(flushed));
    if (!drainPackets(v)) return false;
    int ended = ff.av_write_trailer(v->format);
    // The flush pushes the buffered bytes through writePacket, so out->error reflects any last
    // write failure before it is checked.
    ff.avio_flush(v->io);
    if (ended < 0 || !v->out->error.empty())
        return failWith(v, v->out->error.empty() ? "cannot end the video: " + describe(ended)
                                                 : v->out->error);
    return true;
}

// Accepts null and partly built writers. The I/O context goes after the format context, because
// CUSTOM_IO means the format does not own it. Its buffer is freed separately, since
// avio_context_free leaves it.
void videoFree(VideoWriter* v) {
    if (!v) return;
    if (v->packet) ff.av_packet_free(&v->packet);
    if (v->codec) ff.avcodec_free_context(&v->codec);
    if (v->format) ff.avformat_free_context(v->format);
    if (v->io) {
        ff.av_free(v->io->buffer);
        ff.avio_context_free(&v->io);
    }
    delete v;
}

// Both accessors accept null and then report 0 frames or an empty message.
int videoFramesStored(const VideoWriter* v) { return v ? v->framesStored : 0; }

std::string videoError(const VideoWriter* v) { return v ? v->error : ""; }
