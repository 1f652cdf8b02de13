// recorder.cpp - the recording: frames from the display, time slots, the encoder, the file.
//
// Each frame the display shows is cut to the recording's size (the control bar left out) and
// given the time slot nearest to its time since the first frame (20 ms for GIF, one video frame
// for video). The GIF writer takes the screen itself at once (it compares it with what it
// shows and replaces its newest frame when a later one has the same slot). For video the
// newest picture waits in `pending` until a frame of a later slot arrives: only then is it
// final for its slot, and it goes to the encoder. A screen of another size than the first is
// copied into `pending`, cut or padded. The run's end closes the last picture's slot and
// completes the file.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/display.h"
#include "record/internal.h"
#include "record/record.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Recording {
    bool running = false;
    RecordOptions options;
    RecordFormat format = RecordFormat::Unknown;
    OutputFile out;
    bool started = false;        // the first frame came
    double firstSeconds = 0;
    int width = 0, height = 0;   // the recorded picture before scaling
    std::vector<uint16_t> pending;
    int64_t pendingSlot = 0;
    bool havePending = false;
    GifWriter* gif = nullptr;
    VideoWriter* video = nullptr;
    std::string error;           // the first failure; the recording stops there
    Clock::time_point lastProgress{};
    bool progressShown = false;
};

Recording rec;

int slotMs() { return rec.format == RecordFormat::Gif ? kGifSlotMs : kVideoSlotMs; }

int64_t slotOf(double seconds) {
    double ms = (seconds - rec.firstSeconds) * 1000.0;
    return ms <= 0 ? 0 : std::llround(ms / slotMs());
}

int framesStored() { return rec.gif ? gifFramesStored(rec.gif) : videoFramesStored(rec.video); }

void fail(const std::string& message) {
    if (rec.error.empty()) rec.error = message;
}

// Opens the encoder for the first frame's size.
bool beginEncoder(int screenWidth, int screenHeight) {
    rec.width = screenWidth;
    rec.height = screenHeight > rec.options.cropBottom ? screenHeight - rec.options.cropBottom
                                                        : screenHeight;
    int scale = rec.options.scale;
    if (rec.width * scale > kMaxRecordSide || rec.height * scale > kMaxRecordSide) {
        fail("the recording would be " + std::to_string(rec.width * scale) + " x " +
             std::to_string(rec.height * scale) + " pixels, more than " +
             std::to_string(kMaxRecordSide) + " on a side: choose a smaller --record-scale");
        return false;
    }
    if (rec.format != RecordFormat::Gif) rec.pending.assign(size_t(rec.width) * rec.height, 0);
    std::string error;
    if (rec.format == RecordFormat::Gif)
        rec.gif = gifBegin(rec.out, rec.width, rec.height, scale, error);
    else
        rec.video = videoBegin(rec.out, rec.format == RecordFormat::WebM, rec.width, rec.height,
                               scale, error);
    if (!rec.gif && !rec.video) fail(error);
    return rec.gif || rec.video;
}

std::string encoderError() { return rec.gif ? gifError(rec.gif) : videoError(rec.video); }

// Hands the pending picture to the encoder as final for its slot.
void releasePending() {
    if (!rec.havePending || !rec.error.empty()) return;
    rec.havePending = false;
    bool ok = rec.gif ? gifPut(rec.gif, rec.pending.data(), rec.pendingSlot)
                      : videoPut(rec.video, rec.pending.data(), rec.pendingSlot);
    if (!ok) fail(encoderError());
}

// Copies the screen's top-left part into the pending picture; the rest black.
void takePicture(const uint16_t* pixels, int width, int height) {
    int keepW = std::min(width, rec.width), keepH = std::min(height, rec.height);
    if (keepW != rec.width || keepH != rec.height) std::fill(rec.pending.begin(), rec.pending.end(), 0);
    for (int y = 0; y < keepH; ++y)
        std::memcpy(rec.pending.data() + size_t(y) * rec.width, pixels + size_t(y) * width,
                    size_t(keepW) * 2);
}

void showProgress(double seconds, bool last) {
    if (!rec.options.progress) return;
    Clock::time_point now = Clock::now();
    if (!last && now - rec.lastProgress < std::chrono::milliseconds(200)) return;
    rec.lastProgress = now;
    std::fprintf(stderr, "\rrecording %s: %.1f s, %d frames ", rec.options.path.c_str(),
                 seconds - rec.firstSeconds, framesStored());
    if (last) std::fputc('\n', stderr);
    std::fflush(stderr);
    rec.progressShown = true;
}

void onFrame(const uint16_t* pixels, int width, int height, const ScreenRect& changed, const ScreenRowSpan* rows,
             double seconds) {
    if (!rec.running || !rec.error.empty()) return;
    if (!rec.started) {
        rec.started = true;
        rec.firstSeconds = seconds;
        if (!beginEncoder(width, height)) return;
    }
    int64_t slot = std::max(slotOf(seconds), rec.pendingSlot);
    if (rec.gif) {
        rec.pendingSlot = slot;
        bool whole = width == rec.width && height >= rec.height;
        if (!whole) {
            rec.pending.resize(size_t(rec.width) * rec.height);
            takePicture(pixels, width, height);
        }
        bool ok = whole ? gifPut(rec.gif, pixels, width, slot, changed, rows)
                        : gifPut(rec.gif, rec.pending.data(), rec.width, slot);
        if (!ok) fail(encoderError());
        showProgress(seconds, false);
        return;
    }
    if (rec.havePending && slot > rec.pendingSlot) releasePending();
    takePicture(pixels, width, height);
    rec.pendingSlot = slot;
    rec.havePending = true;
    showProgress(seconds, false);
}

bool onEnd(double seconds, std::string& error) { return recordEnd(seconds, error); }

const DisplayRecorder kDisplayRecorder = {onFrame, onEnd};

void release() {
    gifFree(rec.gif);
    videoFree(rec.video);
    rec.gif = nullptr;
    rec.video = nullptr;
    rec.pending = {};
    rec.running = false;
}

}  // namespace

RecordFormat recordFormatOf(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return RecordFormat::Unknown;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "gif") return RecordFormat::Gif;
    if (ext == "mp4") return RecordFormat::Mp4;
    if (ext == "webm") return RecordFormat::WebM;
    return RecordFormat::Unknown;
}

bool recordStart(const RecordOptions& options, std::string& error) {
    recordCancel();
    rec = Recording{};
    rec.options = options;
    rec.format = recordFormatOf(options.path);
    if (rec.format == RecordFormat::Unknown) {
        error = "cannot record to " + options.path + ": the name must end in .gif, .mp4 or .webm";
        return false;
    }
    if (options.scale < 1 || options.scale > kMaxRecordScale) {
        error = "the recording scale must be a whole number from 1 to " + std::to_string(kMaxRecordScale);
        return false;
    }
    if (rec.format != RecordFormat::Gif && !videoAvailable(rec.format == RecordFormat::WebM, error))
        return false;
    if (!outputOpen(rec.out, options.path, error)) return false;
    rec.running = true;
    displaySetRecorder(&kDisplayRecorder);
    return true;
}

bool recordEnd(double seconds, std::string& error) {
    if (!rec.running) return true;
    displaySetRecorder(nullptr);
    if (!rec.started) fail("nothing was shown, so nothing was recorded to " + rec.options.path);
    releasePending();
    if (rec.error.empty()) {
        int64_t endSlot = std::max(slotOf(seconds), rec.pendingSlot);
        bool ok = rec.gif ? gifFinish(rec.gif, endSlot) : videoFinish(rec.video, endSlot);
        if (!ok) fail(encoderError());
    }
    if (rec.error.empty() && rec.started) showProgress(seconds, true);
    else if (rec.progressShown) std::fputc('\n', stderr);
    std::string commitError;
    if (rec.error.empty() && !outputCommit(rec.out, commitError)) fail(commitError);
    if (!rec.error.empty()) {
        outputDiscard(rec.out);
        error = "no recording written: " + rec.error;
    }
    release();
    return rec.error.empty();
}

void recordCancel() {
    if (rec.running) displaySetRecorder(nullptr);
    outputDiscard(rec.out);
    release();
}

bool recordRunning() { return rec.running; }
