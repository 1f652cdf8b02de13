// input_event.h - what the user did (one key, one click, or nothing) and the names of the keys.
//
// Keys come in the backends' form (display.h): an ordinary key is one Windows-1252 byte, an
// extended key kKeyExtended followed by its PC set-1 scan code. A click is a button mask
// (1 left, 2 right, 4 middle) at a position in framebuffer pixels. An event travels as a
// 32-bit word only across the C interface and in the interpreter's pending event:
//   0                          nothing happened
//   bit 31 clear, bit 30 set   a key: bits 0-7 its first byte, bits 8-15 its second byte
//                              (0 for an ordinary key; the scan code after kKeyExtended)
//   bit 31 set, bit 30 clear   a click: bits 0-11 x, bits 12-23 y (12 bits each),
//                              bits 24-27 the button mask
// e.g. Enter 0x4000000D, Up arrow 0x400048FF, left click at (100, 200) 0x810C8064.
#pragma once

#include <cstdint>

// Ordinary keys.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEsc = 27;
constexpr uint8_t kKeySpace = 32;
constexpr uint8_t kKeyExtended = 255;  // the first byte of an extended key

// Scan codes of the extended keys.
constexpr uint8_t kScanF1 = 59;  // F1 to F10 are 59 to 68
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPageUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPageDown = 81;
constexpr uint8_t kScanInsert = 82;
constexpr uint8_t kScanDelete = 83;
constexpr uint8_t kScanF11 = 87;
constexpr uint8_t kScanF12 = 88;

struct InputEvent {
    enum Kind : uint8_t { None, Key, Click };
    Kind kind = None;
    uint8_t bytes[2] = {0, 0};           // Key: first byte, then 0 or the scan code
    int32_t x = -1, y = -1, buttons = 0; // Click: position (12 bits each) and button mask

    // What one poll read: a button mask of 1 or more makes a click (the key of the same poll is
    // dropped), else a key when `keyCount` bytes (1 or 2) were read, else nothing.
    static constexpr InputEvent fromReads(const uint8_t key[2], int keyCount, int32_t x, int32_t y,
                                          int32_t buttons) {
        if (buttons >= 1) return fromWord(clickWord(x, y, buttons));
        if (keyCount < 1) return {};
        return fromWord(keyWord(key[0], keyCount >= 2 ? key[1] : 0));
    }

    static constexpr InputEvent fromWord(int32_t event) {
        auto word = uint32_t(event);
        InputEvent e;
        if (word >> 30 == 1) {
            e.kind = Key;
            e.bytes[0] = uint8_t(word & 0xFF);
            e.bytes[1] = uint8_t(word >> 8 & 0xFF);
        } else if (word >> 30 == 2) {
            e.kind = Click;
            e.x = int32_t(word & 0xFFF);
            e.y = int32_t(word >> 12 & 0xFFF);
            e.buttons = int32_t(word >> 24 & 15);
        }
        return e;
    }

    constexpr int32_t word() const {
        switch (kind) {
            case None: return 0;
            case Key: return keyWord(bytes[0], bytes[1]);
            case Click: return clickWord(x, y, buttons);
        }
        return 0;
    }

    constexpr bool none() const { return kind == None; }
    constexpr bool isClick() const { return kind == Click; }
    // The ordinary key k.
    constexpr bool isKey(uint8_t k) const { return kind == Key && bytes[0] == k && bytes[1] == 0; }
    // The extended key with this scan code.
    constexpr bool isExtended(uint8_t scan) const {
        return kind == Key && bytes[0] == kKeyExtended && bytes[1] == scan;
    }

private:
    static constexpr int32_t keyWord(uint8_t first, uint8_t second) {
        return int32_t(0x40000000u | first | uint32_t(second) << 8);
    }
    static constexpr int32_t clickWord(int32_t x, int32_t y, int32_t buttons) {
        return int32_t(0x80000000u | (uint32_t(buttons) & 15u) << 24 | (uint32_t(y) & 0xFFFu) << 12 |
                       (uint32_t(x) & 0xFFFu));
    }
};

static_assert(InputEvent::fromWord(0x4000000D).isKey(kKeyEnter));
static_assert(InputEvent::fromWord(0x400048FF).isExtended(kScanUp));
static_assert(InputEvent::fromWord(int32_t(0x810C8064u)).word() == int32_t(0x810C8064u));
