// video_test.cpp - MP4 and WebM recordings decoded with FFmpeg's libraries and compared with
// the PNG frames of the same run: every frame close to the picture on screen at its time
// (within one frame), the length that of the run, the format that browsers play.
// Closeness is the PSNR of the luma plane (what carries thin lines and text) against the PNG
// converted by swscale (BT.709, limited range): at least 38 dB. Over RGB the 4:2:0 chroma of
// one-pixel coloured lines costs a few dB more; that figure is printed.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>

#include "host/host.h"
#include "tests/host/host_fixture.h"
#include "tests/record/decode.h"

namespace {

using namespace recordtest;
using hosttest::ScratchDir;

// Filled by decodeVideo, where error is set only when the file cannot be opened. times, frames and
// lumas are filled together, one entry per decoded frame, so index k refers to the same frame in
// all three.
struct DecodedVideo {
    std::string error, codec;
    int width = 0, height = 0;
    bool yuv420 = false;
    double fps = 0;
    std::vector<double> times;     // seconds
    std::vector<Picture> frames;   // RGB, BT.709 limited range undone by swscale
    std::vector<std::vector<uint8_t>> lumas;  // the Y planes as decoded
};

// The luma plane of a picture as swscale makes it: BT.709, limited range.
std::vector<uint8_t> lumaOf(const Picture& p) {
    // Unpacks each 0xRRGGBB pixel into three RGB24 bytes, red first.
    std::vector<uint8_t> rgb(p.pixels.size() * 3);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
        rgb[i * 3] = uint8_t(p.pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(p.pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(p.pixels[i]);
    }
    // Source and target sizes are equal and sampling is by point, so nothing is scaled. YUV444P
    // keeps the luma at one byte per pixel at full resolution.
    SwsContext* scaler = sws_getContext(p.width, p.height, AV_PIX_FMT_RGB24, p.width, p.height,
                                        AV_PIX_FMT_YUV444P, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                                        nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // Source range 1 is full-range RGB and target range 0 is limited-range YUV, both BT.709.
    // Brightness 0 with contrast and saturation of 1<<16 (1.0 in 16.16 fixed point) leaves the
    // picture unadjusted.
    sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    std::vector<uint8_t> planes(p.pixels.size() * 3);
    const uint8_t* source[1] = {rgb.data()};
    int sourceStride[1] = {p.width * 3};
    // The three planes lie back to back in one buffer, Y first, each pixels.size() bytes long.
    uint8_t* target[3] = {planes.data(), planes.data() + p.pixels.size(), planes.data() + 2 * p.pixels.size()};
    int targetStride[3] = {p.width, p.width, p.width};
    sws_scale(scaler, source, sourceStride, 0, p.height, target, targetStride);
    sws_freeContext(scaler);
    // Truncating to the first plane keeps only Y and drops the chroma.
    planes.resize(p.pixels.size());
    return planes;
}

// Opens the file, picks the best video stream and decodes every packet of it. Each frame is stored
// twice: converted to RGB, and as the raw Y plane for the luma comparison.
DecodedVideo decodeVideo(const std::string& path) {
    DecodedVideo out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        out.error = "cannot open";
        return out;
    }
    avformat_find_stream_info(format, nullptr);
    int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, stream->codecpar);
    avcodec_open2(codec, decoder, nullptr);
    out.codec = decoder->name;
    out.width = codec->width;
    out.height = codec->height;
    out.yuv420 = codec->pix_fmt == AV_PIX_FMT_YUV420P;
    // The stream's frame rate, which the test expects to be exactly 20.
    out.fps = av_q2d(stream->r_frame_rate);
    SwsContext* scaler = sws_getContext(codec->width, codec->height, codec->pix_fmt, codec->width,
                                        codec->height, AV_PIX_FMT_RGB24,
                                        SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                        nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The reverse of lumaOf: the source is limited-range BT.709 YUV and the target is full-range
    // RGB.
    sws_setColorspaceDetails(scaler, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One RGB buffer is reused for every frame; each Picture gets its own packed copy.
    std::vector<uint8_t> rgb(size_t(codec->width) * codec->height * 3);
    // Drains every frame the decoder has ready. It is called after each packet and once more after
    // the flush.
    auto receive = [&]() {
        while (avcodec_receive_frame(codec, frame) == 0) {
            uint8_t* planes[1] = {rgb.data()};
            int strides[1] = {codec->width * 3};
            sws_scale(scaler, frame->data, frame->linesize, 0, codec->height, planes, strides);
            Picture p{codec->width, codec->height, std::vector<uint32_t>(size_t(codec->width) * codec->height)};
            for (size_t i = 0; i < p.pixels.size(); ++i)
                p.pixels[i] = uint32_t(rgb[i * 3]) << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
            out.frames.push_back(std::move(p));
            std::vector<uint8_t> luma(size_t(codec->width) * codec->height);
            // Copied row by row because linesize can be wider than the picture, so the padding
            // bytes are skipped.
            for (int y = 0; y < codec->height; ++y)
                std::memcpy(luma.data() + size_t(y) * codec->width, frame->data[0] + size_t(y) * frame->linesize[0],
                            size_t(codec->width));
            out.lumas.push_back(std::move(luma));
            // Seconds are timestamp times time base. For example, 512 in a time base of 1/10240 is
            // 0.05 s.
            out.times.push_back(double(frame->best_effort_timestamp) * av_q2d(stream->time_base));
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // Packets of other streams are dropped unread.
        if (packet->stream_index == index) {
            avcodec_send_packet(codec, packet);
            receive();
        }
        av_packet_unref(packet);
    }
    // The null packet puts the decoder into draining, so frames it still holds back come out in
    // the following receive().
    avcodec_send_packet(codec, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

// The mean squared error gives 10·log10(255²/mse), and identical pictures give 99 instead of
// infinity. An mse of about 10.16 gives 10·log10(6400) ≈ 38 dB, the threshold the test uses.
double psnrOf(double sum, int64_t count) {
    double mse = sum / double(count);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Peak signal-to-noise ratio of the luma plane's top-left part.
double lumaPsnr(const std::vector<uint8_t>& video, int videoWidth, const std::vector<uint8_t>& png,
                int width, int height) {
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double d = double(video[size_t(y) * videoWidth + x]) - double(png[size_t(y) * width + x]);
            sum += d * d;
        }
    return psnrOf(sum, int64_t(width) * height);
}

// The same over the three channels of RGB pictures.
double psnr(const Picture& video, const Picture& png) {
    double sum = 0;
    int64_t count = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) {
            uint32_t a = video.pixels[size_t(y) * video.width + x], b = png.pixels[size_t(y) * png.width + x];
            for (int shift : {16, 8, 0}) {
                double d = double(int(a >> shift & 255) - int(b >> shift & 255));
                sum += d * d;
                ++count;
            }
        }
    return psnrOf(sum, count);
}

// The PNG frames on screen at some time from `from` to `to` ms after the first one.
std::vector<size_t> framesDuring(const std::vector<PngFrame>& frames, double from, double to) {
    std::vector<size_t> shown;
    for (size_t i = 0; i < frames.size(); ++i) {
        double start = double(frames[i].ms - frames.front().ms);
        double end = i + 1 < frames.size() ? double(frames[i + 1].ms - frames.front().ms) : 1e300;
        if (start <= to && end > from) shown.push_back(i);
    }
    return shown;
}

// maxTime is passed as the --max-time argument and is also read with atof to work out the run's
// length.
struct VideoCase {
    const char* file;
    const char* codec;
    const char* script;   // examples/<name>, or a script text written beside
    const char* maxTime;
};

// A screen with odd sizes, so the rounding up to even of the video's width and height is
// exercised.
const char* const kOddScreen =
    "SCREEN 301, 221, 16, &HFFFFFF\n"
    "POINT A, 40, 50, DEFAULT, &H000000, 8\n"
    "POINT B, 250, 160, DEFAULT, &H0000C0, 8\n"
    "MARKPOINT A, 16, 6\n"
    "MARKPOINT B, 16, 9\n"
    "AB = LINE A, B, DEFAULT, &HC00000, 1\n"
    "WAIT 1000\n"
    "CIRCLE k, 40, 50, 60, &H008000\n"
    "WAIT\n"
    "END\n";

TEST(VideoRecording, EveryFrameIsThePictureOnScreenAtItsTime) {
    const VideoCase cases[] = {
        {"lesson.mp4", "h264", "perpendicular-bisector.plx", "9"},
        {"lesson.webm", "vp9", "perpendicular-bisector.plx", "7"},
        {"odd.mp4", "h264", nullptr, "4"},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDir dir;
        fs::create_directories(dir / "frames");
        // A null script is replaced by kOddScreen written as odd.plx in the scratch directory.
        std::string script = std::string(PLX_SOURCE_DIR) + "/examples/" + (c.script ? c.script : "");
        if (!c.script) {
            script = (dir / "odd.plx").string();
            hosttest::writeFile(script, kOddScreen);
        }
        hosttest::FakeConsole console("\n");
        std::string path = (dir / c.file).string();
        int status = hostMain({"--headless", "--max-time", c.maxTime, "--frames", (dir / "frames").string(),
                               "--record", path, script},
                              console.console);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(console.err.str(), "");
        DecodedVideo video = decodeVideo(path);
        ASSERT_EQ(video.error, "");
        std::vector<PngFrame> frames = listFrames(dir / "frames");
        Picture first = readPng(frames.front().path.string());
        // The PNGs are cropped to these rows with topRows, so every comparison skips the bottom 20
        // rows.
        int rows = first.height - 20;  // without the control bar
        std::vector<Picture> pngs;
        std::vector<std::vector<uint8_t>> pngLumas;
        for (const PngFrame& f : frames) {
            pngs.push_back(topRows(readPng(f.path.string()), rows));
            // The PNG goes through the same BT.709 limited-range conversion, so its Y can be
            // compared directly with the decoded Y plane.
            pngLumas.push_back(lumaOf(pngs.back()));
        }
        EXPECT_EQ(video.codec.find(c.codec), 0u) << video.codec;
        EXPECT_TRUE(video.yuv420);
        // 4:2:0 chroma needs even sizes, so an odd size is rounded up. For example, 301 becomes
        // 302, and 300 stays 300.
        EXPECT_EQ(video.width, (first.width + 1) & ~1);
        EXPECT_EQ(video.height, (rows + 1) & ~1);
        EXPECT_NEAR(video.fps, 20.0, 1e-9);
        // As long as the run (ended by the time limit, 1 ms past it), to the frame.
        double runMs = std::atof(c.maxTime) * 1000 + 1 - double(frames.front().ms);
        EXPECT_NEAR(video.frames.size() * 50.0, runMs, 50.0);
        double worst = 99, worstRgb = 99;
        for (size_t k = 0; k < video.frames.size(); ++k) {
            // Timestamps relative to the first frame must step by exactly 1/20 s.
            EXPECT_NEAR(video.times[k] - video.times[0], k / 20.0, 1e-6) << "frame " << k;
            // A picture on screen within one frame of the frame's time.
            double best = 0, bestRgb = 0;
            // Frame 3, at 150 ms, is compared with every PNG on screen at any time from 100 to 200
            // ms. The best match counts, so one close picture is enough.
            for (size_t shown : framesDuring(frames, k * 50.0 - 50, k * 50.0 + 50)) {
                best = std::max(best, lumaPsnr(video.lumas[k], video.width, pngLumas[shown],
                                               pngs[shown].width, rows));
                bestRgb = std::max(bestRgb, psnr(video.frames[k], pngs[shown]));
            }
            // The worst values are only printed; the 38 dB threshold applies to luma alone.
            worst = std::min(worst, best);
            worstRgb = std::min(worstRgb, bestRgb);
            EXPECT_GE(best, 38.0) << "frame " << k;
        }
        std::cout << c.file << ": " << video.frames.size() << " frames, worst PSNR luma " << worst
                  << " dB, RGB " << worstRgb << " dB\n";
    }
}

// The events file closes the window at 2600 ms with no --max-time. The encoder must still write a
// file that opens and decodes.
TEST(VideoRecording, TheRunEndedByTheWindowCloseStillGivesACompleteFile) {
    ScratchDir dir;
    hosttest::writeFile(dir / "events.txt", "2600 close\n");
    hosttest::FakeConsole console;
    std::string path = (dir / "closed.webm").string();
    int status = hostMain({"--headless", "--input", (dir / "events.txt").string(), "--record", path,
                           std::string(PLX_SOURCE_DIR) + "/examples/perpendicular-bisector.plx"},
                          console.console);
    ASSERT_EQ(status, 0);
    DecodedVideo video = decodeVideo(path);
    ASSERT_EQ(video.error, "");
    // 2600 ms at 50 ms a frame is 52 frames, within one frame.
    EXPECT_NEAR(double(video.frames.size()), 2600 / 50.0, 1.0);
}

}  // namespace
