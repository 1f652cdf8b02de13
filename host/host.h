// host.h - the program entry: command line, script loading, the error report and the console.
//
// The host finds the script (command line, file chooser or console prompt), reads it into
// lines, hands them to the run driver and tells the user what went wrong: compilation errors
// on the console and in the report file "plxerror.txt" beside the script (lines end in CR LF),
// a run-time error in one console line. After an error it waits for Enter; end of standard
// input ends that wait too, so a run without a terminal never blocks.
// Everything that talks to the user takes a Console, so tests can feed and read it in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compiler.h"
#include "platform/display.h"
#include "platform/files.h"
#include "record/record.h"

// ---- Console ---------------------------------------------------------------------------------

// Where the host prints and reads; the program uses the standard streams. With windowReports
// set (a program started without a terminal, from a desktop icon) an error report is shown in
// a window as well, and the wait for Enter becomes a wait for that window to be closed.
struct Console {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool windowReports = false;
};
Console& standardConsole();

// Waits for one line of input (or the end of input); the text entered is ignored. While the
// lesson's window is open and the input is the standard input, closing the window ends the
// wait too.
void waitForEnter(Console& console);
// Prints "Press Enter to continue." and waits for Enter.
void pressEnterToContinue(Console& console);

// ---- Command line ----------------------------------------------------------------------------

enum class HostMode { Run, Check, Dump, Html, Help, Version };

struct HostOptions {
    HostMode mode = HostMode::Run;
    std::string script;        // empty: ask for one
    bool watch = false;        // run again whenever the script file is saved
    bool warnings = false;     // print the warnings before a run
    bool werror = false;       // --check, --dump: warnings fail like errors
    BackendOptions backend;
    RecordOptions record;      // path empty: no recording
    bool recordBar = false;    // keep the control bar in the recording
    std::string htmlPath;      // --html: the one-file lesson to write
    std::vector<std::string> exports;  // --export: figure files (.svg, .pdf, .png)
    int exportScale = 1;               // --export-scale: PNG pixels per page pixel
};

// Exit status for a command line that cannot be used.
constexpr int kUsageStatus = 2;

// Reads the arguments after the program name. Returns 0, or kUsageStatus with a one-line
// message in `error` (unknown option, missing or bad value, more than one script, a --record
// file whose name ends in none of .gif, .mp4, .webm).
int parseOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error);

extern const char* const kUsageLine;
extern const char* const kHelpText;

// ---- Script files and the error report --------------------------------------------------------

// The report file beside the script: the script path up to and including its last directory
// separator ('/' or '\'), then "plxerror.txt". A path without a separator, or whose only
// separator is its first character, reports to the current directory.
std::string reportPath(const std::string& scriptPath);

// The script's lines without their line ends (LF or CR LF). A file that cannot be opened, or
// one of more than kMaxScriptBytes bytes or kMaxScriptLines lines (then *tooLarge is set),
// reads as an empty script: the limits keep a hostile file from filling the memory (a line
// costs some 32 bytes beside its text). A path that names no regular file (a directory, a
// FIFO, a device) reads as empty too, and is never opened in a way that could block. The list
// is cut to the lines read, as a list grown by kLineChunk lines at a time and cut at the end.
constexpr size_t kLineChunk = 1024;
constexpr size_t kMaxScriptBytes = 64u << 20;
constexpr size_t kMaxScriptLines = 4u << 20;
struct ScriptLimits {
    size_t bytes = kMaxScriptBytes;
    size_t lines = kMaxScriptLines;
};
std::vector<std::string> readScriptLines(const std::string& path, bool* tooLarge = nullptr,
                                         ScriptLimits limits = {});
// The same, telling what happened: Ok, CannotOpen (an empty script, as the language wants),
// NotRegular or TooLarge (then `lines` is empty).
FileRead readScript(const std::string& path, std::vector<std::string>& lines,
                    ScriptLimits limits = {});

// A script read as one buffer: its bytes and a view of each line into them (without the line's
// "\n" or "\r\n"), read as readScript reads it.
struct ScriptText {
    std::string bytes;
    std::vector<std::string_view> lines;
};
FileRead readScriptText(const std::string& path, ScriptText& script, ScriptLimits limits = {});

// The result of runScriptFile for a path that names no regular file: nothing is run, nothing
// is written beside it.
constexpr int32_t kNotAScript = -3;

// Script text: a script that is valid UTF-8 is turned into the Windows-1252 bytes the fonts
// draw (a leading byte-order mark dropped, characters the code page lacks as '?'); a script
// that is not valid UTF-8 is Windows-1252 already and stays as it is. isValidUtf8 refuses
// overlong forms, surrogates and code points beyond U+10FFFF.
bool isValidUtf8(std::string_view text);
std::string utf8ToWindows1252(std::string_view text);
void scriptLinesToWindows1252(std::vector<std::string>& lines);
void scriptTextToWindows1252(ScriptText& script);  // the same, each line changed in place
// Whether scriptTextToWindows1252 leaves the script as it is (plain ASCII, or not UTF-8).
bool scriptTextKeptAsIs(const ScriptText& script);

// Compiles (and runs) script lines, filling the error lists on a failed compilation: the run
// driver, or the compiler alone for --check.
using ScriptRunner = std::function<int32_t(const std::vector<std::string>& lines,
                                           std::vector<int32_t>& errorCodes,
                                           std::vector<int32_t>& errorLines)>;

// The same over views of the lines, for a runner that needs no copy of them (--check); given
// `warnings` (else nullptr), it finds the lines' warnings alongside.
using ScriptLinesRunner = std::function<int32_t(const std::vector<std::string_view>& lines,
                                                std::vector<int32_t>& errorCodes,
                                                std::vector<int32_t>& errorLines,
                                                std::vector<ScriptWarning>* warnings)>;

// The script's warnings, wanted before the run (--warnings) or after the errors (--check,
// --dump); `count` receives how many there were.
struct WarningReport {
    bool beforeRun = false;
    size_t count = 0;
};

// Loads the script, runs it with `runner` and reports its errors (the body of
// PLXS_RUNSCRIPTFILE). Returns 0 for a run result of 0 or 255, otherwise the result itself;
// kNotAScript, with a message on the error console, for a path that is no regular file.
// With waitAfterError false the "Press Enter" prompt and its wait are left out. With
// `warnings` the script's warnings are printed too, one "FILE:LINE: warning: TEXT" line each.
int32_t runScriptFile(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console,
                      const ScriptRunner& runner, bool waitAfterError = true,
                      WarningReport* warnings = nullptr);
int32_t runScriptFile(const std::string& path, std::vector<int32_t>& errorCodes,
                      std::vector<int32_t>& errorLines, Console& console,
                      const ScriptLinesRunner& runner, bool waitAfterError = true,
                      WarningReport* warnings = nullptr);

// The lines of the error report of a result of -1 or -2: the summary, then for each error its
// "Error N in Line L" line and its indented message.
std::vector<std::string> compileReportLines(int32_t result, const std::vector<int32_t>& errorCodes,
                                            const std::vector<int32_t>& errorLines);

// Deletes any old report, then prints and files the compilation errors of a result of -1 or -2.
// The last line says where the report was written, or that and why it could not be. Returns
// the lines printed.
std::vector<std::string> reportCompileErrors(int32_t result, const std::vector<int32_t>& errorCodes,
                                             const std::vector<int32_t>& errorLines,
                                             const std::string& scriptPath, Console& console);

// Shows the lines of an error report in a window and waits until the user closes it: the
// desktop's message box (zenity, when allowed, installed and a display is named), otherwise a
// panel drawn on the lesson's window (opened for it when none is open) that closing the window,
// Enter or Esc ends. Closing the lesson's window ends either wait.
void showReportInWindow(const std::string& title, const std::vector<std::string>& lines,
                        bool allowMessageBox = true);

// ---- One-file lessons (--html) ----------------------------------------------------------------

// The built web player page (tools/build-web.sh): $PLEXIDA_PLAYER, else plexida.html beside
// the program, in ../build-web/ or in ../share/plexida/ from it. "" when none is found.
std::string findWebPlayer();

// The player page with the lesson's bytes inside it (base64, in the page's lesson element),
// named `lessonName`. False with `error` when the page has no (or more than one) place for it.
bool embedLesson(const std::string& playerPage, const std::string& lesson,
                 const std::string& lessonName, std::string& page, std::string& error);

// --html OUT.html SCRIPT: writes the one-file lesson (under a temporary name, renamed when
// complete). Returns 0, or 1 with a message on the console's error stream.
int writeOneFileLesson(const std::string& scriptPath, const std::string& outPath, Console& console);

// ---- Choosing the script ----------------------------------------------------------------------

enum class ChooserOutcome { Chosen, Cancelled, Failed };

struct ChooserResult {
    ChooserOutcome outcome = ChooserOutcome::Cancelled;
    std::string path;        // when Chosen
    int errorCode = 0;       // when Failed: the chooser's exit status (127: could not start it)
};

// Asks for a script: the desktop's file chooser (zenity) where a display is available and
// `allowWindow` is set, otherwise a prompt on the console. An empty answer is a cancel.
ChooserResult chooseScriptFile(Console& console, bool allowWindow);

// The full path of an executable found on PATH, or "" when there is none.
std::string findOnPath(const std::string& name);

// Whether a desktop is there to show a window on (DISPLAY or WAYLAND_DISPLAY is set).
bool desktopAvailable();

// ---- Watching --------------------------------------------------------------------------------

// plexida --watch: runs the script, and again whenever its file is saved, in one window that
// shows the error report while the file does not compile. Ends when the window is closed (the
// headless backend: when its time limit has passed). Returns 0, or kUsageStatus when the
// script's directory cannot be watched. The display must be configured.
int watchScriptFile(const HostOptions& options, const std::string& path, Console& console);

// ---- The program ----------------------------------------------------------------------------

// The whole program: arguments after the program name in, exit status out.
int hostMain(const std::vector<std::string>& args, Console& console);
