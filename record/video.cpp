// video.cpp - MP4 (H.264) and WebM (VP9): not built yet.
#include "record/internal.h"

struct VideoWriter {};

bool videoAvailable(bool, std::string& error) {
    error = "video recording is not available yet: record to a .gif file";
    return false;
}
VideoWriter* videoBegin(OutputFile&, bool, int, int, int, std::string& error) {
    error = "video recording is not available yet: record to a .gif file";
    return nullptr;
}
bool videoPut(VideoWriter*, const uint16_t*, int64_t) { return false; }
bool videoFinish(VideoWriter*, int64_t) { return false; }
void videoFree(VideoWriter* video) { delete video; }
int videoFramesStored(const VideoWriter*) { return 0; }
std::string videoError(const VideoWriter*) { return ""; }
