// internal.h - the parts of the recorder (internal to record/).
//
// output.cpp: the file written under no name and named when complete. gif.cpp and video.cpp:
// the two encoders, each fed with pictures at time slots (whole steps of the slot length from
// the first frame) and told the slot at which the run ended. A picture is the recording's
// frame before scaling: 5-6-5 pixels, rows of `width`, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

// ---- The output file -------------------------------------------------------------------------

// A file beside `target` that has no name while it is written (O_TMPFILE; where the file
// system has none, a hidden temporary name that SIGINT, SIGTERM and SIGHUP remove). Writes
// that fail keep the first error; every later write is skipped.
struct OutputFile {
    int fd = -1;
    std::string target;
    std::string tempName;   // the hidden name when the file system has no O_TMPFILE
    std::string error;      // first write failure
};

bool outputOpen(OutputFile& file, const std::string& target, std::string& error);
// Tests set it to open files as on a file system without O_TMPFILE.
extern bool outputWithoutUnnamedFiles;
// Appends `size` bytes at the file position; false (and file.error set) on a failure.
bool outputWrite(OutputFile& file, const void* data, size_t size);
// Writes at a given offset without moving the file position.
bool outputWriteAt(OutputFile& file, const void* data, size_t size, int64_t offset);
// Moves the file position (whence as lseek); the new position, or -1 with file.error set.
int64_t outputSeek(OutputFile& file, int64_t offset, int whence);
// Gives the complete file the target's name (replacing an older file of that name).
bool outputCommit(OutputFile& file, std::string& error);
// Closes and removes an unfinished file; harmless when none is open.
void outputDiscard(OutputFile& file);

// ---- Encoders --------------------------------------------------------------------------------

struct GifWriter;
constexpr int kGifSlotMs = 20;
constexpr int kGifEndHoldCs = 300;  // the last picture stays at least 3 s before the loop
// Starts a GIF of pictures of width x height, each side enlarged `scale` times. Nothing goes to
// the file before the frames fill a buffer or the GIF ends (a short recording is written in
// one go); `error` is kept for encoders that can fail here.
GifWriter* gifBegin(OutputFile& out, int width, int height, int scale, std::string& error);
// The picture shown from `slot` on (rows `stride` pixels apart; the screen itself may be
// given); slots must not decrease, and a picture for the slot of the one before replaces it.
// Only `changed` (clipped to the picture) is searched for changes: the caller vouches that every
// pixel outside it equals the picture given before.
bool gifPut(GifWriter* gif, const uint16_t* picture, int stride, int64_t slot, const ScreenRect& changed,
            const ScreenRowSpan* rows = nullptr);
bool gifPut(GifWriter* gif, const uint16_t* picture, int stride, int64_t slot);  // all searched
bool gifPut(GifWriter* gif, const uint16_t* picture, int64_t slot);  // rows of the width
// Ends the file at `endSlot`; frees the writer.
bool gifFinish(GifWriter* gif, int64_t endSlot);
void gifFree(GifWriter* gif);
int gifFramesStored(const GifWriter* gif);

struct VideoWriter;
constexpr int kVideoFps = 20;
constexpr int kVideoSlotMs = 1000 / kVideoFps;
// Checks that FFmpeg's libraries and the format's encoder are there (before the run).
bool videoAvailable(bool webm, std::string& error);
VideoWriter* videoBegin(OutputFile& out, bool webm, int width, int height, int scale,
                        std::string& error);
bool videoPut(VideoWriter* video, const uint16_t* picture, int64_t slot);
bool videoFinish(VideoWriter* video, int64_t endSlot);
void videoFree(VideoWriter* video);
int videoFramesStored(const VideoWriter* video);
// The encoder's message after a failed call.
std::string gifError(const GifWriter* gif);
std::string videoError(const VideoWriter* video);
