// report_window.cpp - the error report in a window, for a user who has no console to read it.
//
// A lesson started from a desktop icon has no terminal: what the console says is lost, and a
// wait for Enter would never end. So the report goes into a window instead: the desktop's
// message box (zenity) where it is installed, otherwise a panel of our own drawn on the
// lesson's window. Either way the wait ends when the user closes it (or presses Enter or Esc in
// our panel), and closing the lesson's window ends it too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "drawing/fonts.h"
#include "drawing/raster.h"
#include "drawing/text.h"
#include "host/host.h"

extern char** environ;

namespace {

const char* const kMessageBoxProgram = "zenity";
constexpr int kWaitSliceMs = 20;
constexpr int kMargin = 12;
constexpr int kFontSize = 16;
constexpr int kPanelMaxWidth = 620;
constexpr int kOwnWindowWidth = 640, kOwnWindowHeight = 300;
constexpr uint32_t kPanelColour = 0xFFFFFF, kBorderColour = 0x800000, kInkColour = 0x000000;

// Runs the desktop's message box and waits until it is closed, keeping the lesson's window
// answering meanwhile. False when it could not be started.
bool runMessageBox(const std::string& program, const std::string& title, const std::string& text) {
    std::string name = kMessageBoxProgram, kind = "--error", plain = "--no-markup",
                width = "--width=560";
    std::string titleArg = "--title=" + title, textArg = "--text=" + text;
    char* argv[] = {name.data(), kind.data(), plain.data(), width.data(), titleArg.data(),
                    textArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // toolkit warnings
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (displayIsOpen() && displayQuitRequested()) {  // the lesson's window was closed
            kill(pid, SIGTERM);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        if (displayIsOpen()) displaySleep(kWaitSliceMs);
        else usleep(kWaitSliceMs * 1000);
    }
    // A box that could not show itself (no display after all) is as if it had not started.
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

// The report's lines in the fonts' code page.
std::vector<std::string> panelLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(isValidUtf8(line) ? utf8ToWindows1252(line) : line);
    return out;
}

// Draws the report on the screen: a bordered panel at the top left holding as many lines as
// fit, the last of them saying how many more there are.
void drawPanel(const std::vector<std::string>& lines) {
    int w = 0, h = 0, bits = 0;
    displayInfo(w, h, bits);
    const Font& font = builtinFont(false, kFontSize);
    int lineHeight = std::max(fontLineHeight(font), 1);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, stringWidth(line, font));
    int panelW = std::min({widest + 2 * kMargin, kPanelMaxWidth, w});
    int room = std::max(1, (h - 2 * kMargin) / lineHeight);
    int shown = int(std::min<size_t>(lines.size(), size_t(room)));
    int panelH = std::min(shown * lineHeight + 2 * kMargin, h);
    drawLine(nullptr, 0, 0, panelW - 1, panelH - 1, kPanelColour, LineKind::FilledBox);
    drawLine(nullptr, 0, 0, panelW - 1, panelH - 1, kBorderColour, LineKind::Box);
    for (int k = 0; k < shown; ++k) {
        std::string text = lines[size_t(k)];
        if (k == shown - 1 && size_t(shown) < lines.size())
            text = "... and " + std::to_string(lines.size() - size_t(shown) + 1) + " more lines";
        printText(nullptr, text, font, kMargin, kMargin + k * lineHeight, kInkColour, kMaskColour);
    }
    displayMarkDirty();
}

// Our own report window: the panel on the lesson's window (opened for it when none is open),
// shown until the window is closed or Enter or Esc is pressed.
void showPanel(const std::vector<std::string>& lines) {
    if (!displayIsOpen() && !displayOpen(kOwnWindowWidth, kOwnWindowHeight)) return;
    drawPanel(panelLines(lines));
    displayFlushKeys();
    while (!displayQuitRequested()) {
        displaySleep(kWaitSliceMs);
        uint8_t key[2] = {0, 0};
        int n = displayReadKey(key);
        if (n == 1 && (key[0] == 13 || key[0] == 27)) break;
    }
}

}  // namespace

void showReportInWindow(const std::string& title, const std::vector<std::string>& lines,
                        bool allowMessageBox) {
    if (allowMessageBox && desktopAvailable()) {
        std::string program = findOnPath(kMessageBoxProgram);
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        if (!program.empty() && runMessageBox(program, title, text)) return;
    }
    showPanel(lines);
}
