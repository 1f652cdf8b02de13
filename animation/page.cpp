// page.cpp - presenting the page on the screen and backing it up while an animation runs.
//
// The page is an image buffer in the screen's format (or the screen itself, nullptr). A backup
// is a byte-for-byte copy of the whole image, header included, so restoring it is a plain copy
// whatever the pixel format.
#include <cstdlib>
#include <cstring>

#include "animation/animate.h"
#include "drawing/raster.h"
#include "platform/display.h"

namespace {

int32_t liveBackups = 0;
AnimationTraceHook traceHook = nullptr;
void* traceUser = nullptr;

size_t wholeImageBytes(const uint8_t* image) {
    return size_t(kImageHeaderBytes) + size_t(imageWidth(image)) * size_t(imageHeight(image)) *
                                           size_t(imageBytesPerPixel(image));
}

}  // namespace

void presentPage(const uint8_t* page, int32_t pageX, int32_t pageY) {
    if (page != nullptr) blit(nullptr, pageX, pageY, page, BlitMode::Copy);
    displayMarkDirty();
}

PageBackup::PageBackup(uint8_t* image) : image_(image ? image : displayScreen()), copy_(nullptr) {
    if (image_ == nullptr) return;
    size_t bytes = wholeImageBytes(image_);
    copy_ = static_cast<uint8_t*>(std::malloc(bytes));
    if (copy_ == nullptr) return;  // out of memory: the animation runs without restoring
    std::memcpy(copy_, image_, bytes);
    figure_ = figureTake(image_);
    ++liveBackups;
}

PageBackup::~PageBackup() {
    if (copy_ == nullptr) return;
    std::free(copy_);
    --liveBackups;
}

void PageBackup::restore() const {
    if (copy_ == nullptr) return;
    std::memcpy(image_, copy_, wholeImageBytes(copy_));
    figureRestore(image_, figure_);
    if (image_ == displayScreen()) displayMarkDirty();
}

int32_t liveBackupCount() { return liveBackups; }

void setAnimationTraceHook(AnimationTraceHook hook, void* user) {
    traceHook = hook;
    traceUser = user;
}

void traceAnimation(const char* what) {
    if (traceHook) traceHook(what, traceUser);
}
