// record.h - recording a run as an animated GIF or a video (--record).
//
// The recorder is fed by the display with every frame the screen shows and the timer value at
// which it was shown (displaySetRecorder); each picture lasts until the next one, the last until
// the run leaves the screen (displayTakeSnapshot). Times are measured from the first frame.
//  - GIF (.gif): exact colours while the run shows 256 colours or fewer, each 5-6-5 pixel widened
//    as the window shows it; past that, every later frame uses the fixed 6 x 7 x 6 palette of
//    kFixedLevels (nearest level per channel, no dithering). Each frame stores only the
//    rectangle that changed, unchanged pixels inside it see-through; pictures that change nothing
//    lengthen the previous delay. Times are rounded to 20 ms steps (browsers show shorter GIF
//    delays as 100 ms), so no frame moves by more than 10 ms and the total equals the run's
//    within 10 ms. The file loops; its last picture stays at least 3 seconds.
//  - Video (.mp4 H.264, .webm VP9, through FFmpeg's libraries loaded when first needed):
//    20 frames a second, constant, yuv420p BT.709 limited range, even dimensions (an odd side
//    repeats its last row or column); frame k shows the picture on screen at k / 20 s (times
//    rounded to the nearest frame). H.264 at CRF 16 (preset medium, tuned for animation), VP9
//    at CRF 20 with no bitrate cap: quality-led rates, so one-pixel lines and small labels
//    stay sharp while still pictures cost next to nothing.
// The recording keeps the size of the first frame without the control bar (unless asked), each
// side multiplied by the scale (nearest neighbour); a later frame of another size is placed at
// the top left, cut or padded with black. The file is written under no name beside the target
// and only given the target's name when complete: a failure or a killed run leaves neither a
// broken file nor a temporary one. Nothing here is thread-safe: one recording per process.
#pragma once

#include <string>

enum class RecordFormat { Unknown, Gif, Mp4, WebM };

// The format the path's extension asks for (case-insensitive), Unknown for any other.
RecordFormat recordFormatOf(const std::string& path);

constexpr int kMaxRecordScale = 8;
constexpr int kMaxRecordSide = 8192;  // largest recorded side in pixels, after scaling

struct RecordOptions {
    std::string path;        // empty: no recording
    int scale = 1;           // 1 to kMaxRecordScale
    int cropBottom = 0;      // rows left out at the bottom of the screen (the control bar)
    bool progress = false;   // a progress line on standard error while recording
};

// Starts a recording: checks the format, that an encoder for it is there and that the target
// can be written (a temporary file is created beside it), and installs the recorder on the
// display. False with a message in `error` when any of that fails; nothing is left on disk.
bool recordStart(const RecordOptions& options, std::string& error);

// Completes the recording as if the run ended at `seconds` (the display calls this through
// displayTakeSnapshot): writes the rest, gives the file its name. False with a message when
// nothing was shown or writing failed; then no file is left.
bool recordEnd(double seconds, std::string& error);

// Drops a recording that did not end (the run never left the screen normally) and removes the
// recorder from the display. Harmless when no recording is running.
void recordCancel();

// True between recordStart and recordEnd or recordCancel.
bool recordRunning();
