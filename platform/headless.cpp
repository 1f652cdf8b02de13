// headless.cpp - the display without a window: a virtual clock and timed input.
//
// Time is a count of virtual milliseconds from 0 that only sleeps and input reads move on:
// a sleep by its length, every key or mouse read by 1 ms, so no loop that polls can spin
// forever. Input comes from timed events (the input file, or text fed by tests); an event
// applies at the first read or sleep at or after its time. Past the time limit the run ends as
// if the window had been closed.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input_event.h"

namespace {

enum class EventKind { Key, Down, Move, Up, Close };

struct TimedEvent {
    int64_t time;  // virtual ms
    EventKind kind;
    int x = 0, y = 0, buttons = 0;
    uint8_t key[2] = {0, 0};
    int keyLength = 0;
};

struct KeyName {
    const char* name;
    uint8_t first, second;  // second 0: a one-byte key
};

constexpr uint8_t kExt = kKeyExtended;
constexpr KeyName kKeyNames[] = {
    {"enter", kKeyEnter, 0},         {"return", kKeyEnter, 0},        {"esc", kKeyEsc, 0},
    {"escape", kKeyEsc, 0},          {"tab", kKeyTab, 0},             {"backspace", kKeyBackspace, 0},
    {"space", kKeySpace, 0},         {"home", kExt, kScanHome},       {"up", kExt, kScanUp},
    {"pageup", kExt, kScanPageUp},   {"pgup", kExt, kScanPageUp},     {"left", kExt, kScanLeft},
    {"right", kExt, kScanRight},     {"end", kExt, kScanEnd},         {"down", kExt, kScanDown},
    {"pagedown", kExt, kScanPageDown}, {"pgdn", kExt, kScanPageDown}, {"insert", kExt, kScanInsert},
    {"ins", kExt, kScanInsert},      {"delete", kExt, kScanDelete},   {"del", kExt, kScanDelete},
    {"f1", kExt, kScanF1},           {"f2", kExt, kScanF1 + 1},       {"f3", kExt, kScanF1 + 2},
    {"f4", kExt, kScanF1 + 3},       {"f5", kExt, kScanF1 + 4},       {"f6", kExt, kScanF1 + 5},
    {"f7", kExt, kScanF1 + 6},       {"f8", kExt, kScanF1 + 7},       {"f9", kExt, kScanF1 + 8},
    {"f10", kExt, kScanF1 + 9},      {"f11", kExt, kScanF11},         {"f12", kExt, kScanF12},
};

constexpr size_t kMaxPendingKeys = 256;

struct HeadlessState {
    int64_t now = 0;            // virtual ms
    int64_t limit = 600000;     // virtual ms after which the run ends
    int64_t allowed = 600000;   // the limit's length, counted from each run's start
    bool closed = false;        // a close event came
    std::vector<TimedEvent> events;
    size_t nextEvent = 0;
    std::deque<std::pair<int, std::array<uint8_t, 2>>> keys;
    bool mouseKnown = false;    // the pointer stays "outside" until the first mouse event
    int mouseX = -1, mouseY = -1, buttons = 0;
    int latched = 0, latchX = 0, latchY = 0;
};

HeadlessState state;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool parseInt(const std::string& token, long long low, long long high, long long& value) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(token.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// One key token: a character, #code, a UTF-8 Latin-1 letter, or a key name.
bool parseKey(const std::string& token, TimedEvent& event) {
    if (token.size() == 1) {
        event.key[0] = uint8_t(token[0]);
        event.keyLength = 1;
        return true;
    }
    long long code = 0;
    if (token[0] == '#' && parseInt(token.substr(1), 1, 255, code)) {
        event.key[0] = uint8_t(code);
        event.keyLength = 1;
        return true;
    }
    auto b0 = uint8_t(token[0]), b1 = uint8_t(token[1]);
    if (token.size() == 2 && (b0 == 0xC2 || b0 == 0xC3) && (b1 & 0xC0) == 0x80) {
        event.key[0] = uint8_t((b0 & 0x1F) << 6 | (b1 & 0x3F));  // U+0080..U+00FF
        event.keyLength = 1;
        return true;
    }
    std::string name = lower(token);
    for (const KeyName& k : kKeyNames) {
        if (name != k.name) continue;
        event.key[0] = k.first;
        event.key[1] = k.second;
        event.keyLength = k.second ? 2 : 1;
        return true;
    }
    return false;
}

bool parseButton(const std::string& token, int& buttons) {
    std::string name = lower(token);
    if (name == "left") buttons = 1;
    else if (name == "right") buttons = 2;
    else if (name == "middle") buttons = 4;
    else {
        long long value = 0;
        if (!parseInt(token, 1, 7, value)) return false;
        buttons = int(value);
    }
    return true;
}

// Parses one non-blank, non-comment line; returns "" or what is wrong with it.
std::string parseLine(const std::vector<std::string>& words, TimedEvent& event) {
    long long time = 0;
    if (!parseInt(words[0], 0, 1000000000000LL, time))
        return "expected a time in milliseconds, found \"" + words[0] + "\"";
    event.time = time;
    if (words.size() < 2) return "missing event after the time";
    std::string kind = lower(words[1]);
    size_t args = words.size() - 2;
    long long x = 0, y = 0;
    auto coordinates = [&]() {
        return parseInt(words[2], -1000000, 1000000, x) && parseInt(words[3], -1000000, 1000000, y);
    };
    if (kind == "key") {
        if (args != 1) return "\"key\" takes one key";
        event.kind = EventKind::Key;
        if (!parseKey(words[2], event)) return "unknown key name \"" + words[2] + "\"";
    } else if (kind == "down") {
        if (args != 2 && args != 3) return "\"down\" takes x, y and an optional button";
        event.kind = EventKind::Down;
        if (!coordinates()) return "bad coordinates \"" + words[2] + " " + words[3] + "\"";
        event.buttons = 1;
        if (args == 3 && !parseButton(words[4], event.buttons))
            return "unknown button \"" + words[4] + "\"";
    } else if (kind == "move") {
        if (args != 2) return "\"move\" takes x and y";
        event.kind = EventKind::Move;
        if (!coordinates()) return "bad coordinates \"" + words[2] + " " + words[3] + "\"";
    } else if (kind == "up" || kind == "close") {
        if (args != 0) return "\"" + kind + "\" takes nothing after it";
        event.kind = kind == "up" ? EventKind::Up : EventKind::Close;
    } else {
        return "unknown event \"" + words[1] + "\" (key, down, move, up or close)";
    }
    event.x = int(x);
    event.y = int(y);
    return "";
}

// Words are separated by spaces and tabs only; any other control byte (a vertical tab, a form
// feed, a NUL) makes the line malformed rather than being read as a separator or a key.
std::string splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    for (char c : line) {
        auto b = static_cast<unsigned char>(c);
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (b < 0x20 || b == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", unsigned(b));
            return std::string("control character ") + code + " in the line";
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return "";
}

// Parses every line; every malformed one is reported ("events.txt:3: ...", one per line, the
// first kMaxReportedLines of them and then how many more).
bool parseEvents(const std::string& text, const std::string& source, std::vector<TimedEvent>& out,
                 std::string& error) {
    constexpr int kMaxReportedLines = 20;
    int number = 0, bad = 0;
    std::string report;
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line(text, start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string problem = splitWords(line, words);
        TimedEvent event{};
        if (problem.empty()) {
            if (words.empty() || words[0][0] == '#') continue;
            problem = parseLine(words, event);
        }
        if (problem.empty()) {
            out.push_back(event);
            continue;
        }
        if (++bad <= kMaxReportedLines) {
            if (!report.empty()) report += '\n';
            report += source + ":" + std::to_string(number) + ": " + problem;
        }
    }
    if (bad == 0) return true;
    if (bad > kMaxReportedLines)
        report += '\n' + source + ": " + std::to_string(bad - kMaxReportedLines) + " more malformed lines";
    error = report;
    out.clear();
    return false;
}

void pushKey(const uint8_t key[2], int length) {
    if (state.keys.size() >= kMaxPendingKeys) return;
    state.keys.push_back({length, {key[0], key[1]}});
}

void apply(const TimedEvent& e) {
    switch (e.kind) {
        case EventKind::Key:
            pushKey(e.key, e.keyLength);
            break;
        case EventKind::Down:
            state.mouseKnown = true;
            state.mouseX = e.x;
            state.mouseY = e.y;
            state.buttons |= e.buttons;
            state.latched |= e.buttons;
            state.latchX = e.x;
            state.latchY = e.y;
            break;
        case EventKind::Move:
            state.mouseKnown = true;
            state.mouseX = e.x;
            state.mouseY = e.y;
            break;
        case EventKind::Up:
            state.buttons = 0;
            break;
        case EventKind::Close:
            state.closed = true;
            displayRequestQuit();
            break;
    }
}

// Moves the virtual clock on and applies every event that is due.
void advance(int64_t ms) {
    state.now += ms;
    while (state.nextEvent < state.events.size() && state.events[state.nextEvent].time <= state.now)
        apply(state.events[state.nextEvent++]);
    if (state.now > state.limit) displayRequestQuit();
}

// ---- The backend's operations ----------------------------------------------------------------

bool start(const BackendOptions& options, std::string& error) {
    state = HeadlessState{};
    double limit = options.maxTimeSeconds;
    if (!(limit >= 0)) limit = 0;
    state.limit = state.allowed = int64_t(std::min(limit, 1e9) * 1000.0);
    if (options.inputFile.empty()) return true;
    std::string text;
    if (readRegularFile(options.inputFile, kMaxInputBytes, text, &error) != FileRead::Ok) {
        error = "input file: " + error;
        return false;
    }
    return headlessFeedEvents(text, options.inputFile, error);
}

void stop() { state = HeadlessState{}; }

bool open(int, int) { return true; }

void present(const uint16_t*, int, int) {}

void setTitle(const std::string&) {}

void setIcon(const uint32_t*, int, int) {}

int readKey(uint8_t key[2]) {
    advance(1);
    if (state.keys.empty()) return 0;
    auto [length, bytes] = state.keys.front();
    state.keys.pop_front();
    key[0] = bytes[0];
    key[1] = bytes[1];
    return length;
}

void readMouse(int& x, int& y, int& wheel, int& buttons) {
    advance(1);
    if (!state.mouseKnown) {
        x = y = wheel = buttons = -1;
        return;
    }
    x = state.latched ? state.latchX : state.mouseX;
    y = state.latched ? state.latchY : state.mouseY;
    wheel = 0;
    buttons = state.buttons | state.latched;
    state.latched = 0;
}

void flushKeys() {
    advance(0);
    state.keys.clear();
}

double timer() { return double(state.now) / 1000.0; }

void sleep(int milliseconds) { advance(std::max(milliseconds, 1)); }

}  // namespace

bool headlessRestartLimit() {
    state.limit = state.now + state.allowed;
    return !state.closed;
}

bool headlessFeedEvents(const std::string& text, const std::string& source, std::string& error) {
    std::vector<TimedEvent> parsed;
    if (!parseEvents(text, source, parsed, error)) return false;
    // Pending events and the new ones, in time order; equal times keep their order of arrival.
    std::vector<TimedEvent> merged(state.events.begin() + long(state.nextEvent), state.events.end());
    merged.insert(merged.end(), parsed.begin(), parsed.end());
    std::stable_sort(merged.begin(), merged.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    state.events.swap(merged);
    state.nextEvent = 0;
    return true;
}

const Backend headlessBackend = {
    "headless", start, stop, open, present, setTitle, setIcon,
    readKey,    readMouse, flushKeys, timer, sleep, nullptr,
};
