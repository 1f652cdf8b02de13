// xhelper.cpp - what the real-window test needs from X beyond xdotool.
//
//   plx_xhelper close WINDOW           asks the window to close as a window manager's close
//                                      button does (a WM_DELETE_WINDOW client message)
//   plx_xhelper capture WINDOW OUT.png writes what the window shows as an RGB PNG
//   plx_xhelper title WINDOW           prints the window's _NET_WM_NAME and WM_NAME lines
//   plx_xhelper icon WINDOW            prints each image held in _NET_WM_ICON: its size, how
//                                      many pixels are see-through (alpha 0) and how many are
//                                      opaque magenta (0xFF00FF, the mask colour)
//   plx_xhelper check IN.png PIXEL...  checks pixels of a PNG; PIXEL is x,y=RRGGBB (one pixel)
//                                      or x0,y0,x1,y1=RRGGBB>=N (at least N such pixels in the
//                                      inclusive rectangle); prints every failure, exit 1 if any
// WINDOW is a decimal window id (as xdotool prints it).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sends the message to the window itself with an empty event mask, so it goes to the client that
// owns the window; XSync makes sure it has left before main closes the display.
int closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

// Expects rgb to hold width * height * 3 bytes, row after row with no padding (row stride 0), and
// returns false if libpng cannot write the file.
bool writePng(const char* path, const std::vector<uint8_t>& rgb, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
}

// Reads the window's current pixels as a ZPixmap, turns each one into 8-bit RGB through the
// image's channel masks, and writes the PNG; it returns 2 on any failure and prints the size on
// success.
int capture(Display* display, Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 2;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "cannot read the window's pixels\n");
        return 2;
    }
    int width = attributes.width, height = attributes.height;
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Scales a masked field to 0..255. For the mask 0xF800 the shift is 11 and the maximum is 31,
    // so a field value of 16 gives 16 * 255 / 31 = 131, and 31 gives 255. An empty mask gives 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return uint8_t(0);
        int shift = __builtin_ctzl(mask);
        unsigned long value = (pixel & mask) >> shift, max = mask >> shift;
        return uint8_t(value * 255 / max);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &rgb[(size_t(y) * width + x) * 3];
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
        }
    XDestroyImage(image);
    if (!writePng(path, rgb, width, height)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 2;
    }
    std::printf("%d x %d\n", width, height);
    return 0;
}

// Prints each name only if it can be read. The raw UTF-8 property is printed with its byte count
// because it is not zero-terminated. WM_NAME is converted to UTF-8 first.
int title(Display* display, Window window) {
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so up to 16384 bytes of title are read. If the
    // property is missing, data stays null and nothing is printed.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096,
                           False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
        std::printf("_NET_WM_NAME %.*s\n", int(count), reinterpret_cast<char*>(data));
        XFree(data);
    }
    XTextProperty property;
    if (XGetWMName(display, window, &property)) {
        char** list = nullptr;
        int n = 0;
        // A positive result means some characters could not be converted, so >= Success still
        // prints the partly converted name.
        if (Xutf8TextPropertyToTextList(display, &property, &list, &n) >= Success && n > 0) {
            std::printf("WM_NAME %s\n", list[0]);
            XFreeStringList(list);
        }
        XFree(property.value);
    }
    return 0;
}

int icon(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data) {
        std::printf("no icon\n");
        return 0;
    }
    auto* values = reinterpret_cast<unsigned long*>(data);  // format 32 comes as longs
    // Each image is laid out as width, height, then width * height pixels. A 16 x 16 icon takes 2
    // + 256 values, and the next image starts right after them.
    for (unsigned long i = 0; i + 2 <= count;) {
        unsigned long w = values[i], h = values[i + 1];
        if (w * h > count - i - 2) break;  // a truncated property
        // Each pixel is 0xAARRGGBB: count the see-through ones and any magenta left opaque.
        unsigned long clear = 0, magenta = 0;
        // A pixel with alpha 0 counts as clear whatever its colour. Magenta counts only when its
        // alpha is not zero.
        for (unsigned long k = 0; k < w * h; ++k) {
            unsigned long argb = values[i + 2 + k] & 0xFFFFFFFFul;
            clear += (argb >> 24) == 0;
            magenta += (argb >> 24) != 0 && (argb & 0xFFFFFF) == 0xFF00FF;
        }
        std::printf("icon %lu x %lu, %lu clear, %lu opaque magenta\n", w, h, clear, magenta);
        i += 2 + w * h;
    }
    XFree(data);
    return 0;
}

// Returns an empty vector if the file cannot be opened or decoded, and check treats that as a read
// error. Any PNG format is converted to packed 8-bit RGB.
std::vector<uint8_t> readPng(const char* path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = int(image.width);
    height = int(image.height);
    return rgb;
}

int check(const char* path, int count, char** specs) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb = readPng(path, width, height);
    if (rgb.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    // Points outside the picture give 0xFFFFFFFF, which matches no six-digit colour. A rectangle
    // that reaches past the edge therefore just finds fewer pixels.
    auto at = [&](int x, int y) -> unsigned {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return unsigned(p[0]) << 16 | p[1] << 8 | p[2];
    };
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        int x0, y0, x1, y1, least;
        unsigned colour;
        // The rectangle form is tried first. A single-pixel spec such as 3,4=FF0000 stops at '='
        // after two fields, so it falls through to the second form. A rectangle spec fails the
        // second form because ',' follows y0 where '=' is expected.
        if (std::sscanf(specs[i], "%d,%d,%d,%d=%x>=%d", &x0, &y0, &x1, &y1, &colour, &least) == 6) {
            int found = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) found += at(x, y) == colour;
            if (found < least) {
                std::printf("FAIL %s: %d pixels of %06X\n", specs[i], found, colour);
                ++failures;
            }
        } else if (std::sscanf(specs[i], "%d,%d=%x", &x0, &y0, &colour) == 3) {
            if (at(x0, y0) != colour) {
                std::printf("FAIL %s: found %06X\n", specs[i], at(x0, y0));
                ++failures;
            }
        } else {
            std::printf("FAIL %s: not a pixel check\n", specs[i]);
            ++failures;
        }
    }
    // Failed specs are counted and the whole list is still checked, so one run reports every
    // mismatch.
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the locale from the environment, so the Xlib text conversion in title runs under it
    // rather than under the C locale.
    std::setlocale(LC_ALL, "");
    // check is handled before the X display is opened, so it also works where there is no X
    // server.
    if (argc >= 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2], argc - 3, argv + 3);
    if (argc < 3) {
        std::fprintf(stderr, "usage: plx_xhelper close|capture|title|icon WINDOW [OUT.png]\n"
                             "       plx_xhelper check IN.png PIXEL...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    auto window = Window(std::strtoul(argv[2], nullptr, 10));
    // Stays 2 for an unknown command or for capture without an output path.
    int status = 2;
    std::string command = argv[1];
    if (command == "close") status = closeWindow(display, window);
    else if (command == "capture" && argc >= 4) status = capture(display, window, argv[3]);
    else if (command == "title") status = title(display, window);
    else if (command == "icon") status = icon(display, window);
    XCloseDisplay(display);
    return status;
}
