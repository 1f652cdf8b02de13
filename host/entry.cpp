// entry.cpp - the program: read the command line, find the script, run it, end.
//
// Exit statuses: 0 after a run (whatever its result) or after a chooser failure; -1 (255 as
// the shell sees it) when the user cancels the chooser; with --check or --dump 0 when the
// script compiles and 1 when it does not; 2 for a command line that cannot be used (also
// display options the display cannot honour, such as an unreadable --input file, and a script
// path that names a directory, FIFO or device).
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "drawing/export.h"
#include "host/host.h"
#include "include/plexida.h"
#include "runtime/page.h"
#include "runtime/run_driver.h"

#ifndef PLX_VERSION
#define PLX_VERSION "unknown"
#endif

namespace {

constexpr int kCancelledStatus = -1;
constexpr int kCompileFailedStatus = 1;

// --check: compile only, report as usual but do not wait; the warnings follow the errors.
int checkScriptFile(const HostOptions& options, const std::string& path, Console& console) {
    std::vector<int32_t> codes(1), lines(1);
    WarningReport warnings;
    int32_t result = runScriptFile(path, codes, lines, console, checkScriptLines, false, &warnings);
    if (result == kNotAScript) return kUsageStatus;
    if (result != 0 || (options.werror && warnings.count > 0)) return kCompileFailedStatus;
    return 0;
}

// --dump: compile and print the compiled program; on errors report them as usual.
int dumpScriptFile(const std::string& path, Console& console) {
    RunContext context;
    ScriptLinesRunner compileOnly = [&context](const std::vector<std::string_view>& lines,
                                               std::vector<int32_t>& codes,
                                               std::vector<int32_t>& errorLines,
                                               std::vector<ScriptWarning>* warnings) {
        return compileScriptLines(lines, context, codes, errorLines, warnings);
    };
    std::vector<int32_t> codes(1), lines(1);
    int32_t result = runScriptFile(path, codes, lines, console, compileOnly, false);
    if (result == kNotAScript) return kUsageStatus;
    if (result != 0) return kCompileFailedStatus;
    console.out << dumpProgram(context.program, context.symbols, context.counts);
    return 0;
}

// --record: the recording is ready before the run, or the run does not start.
bool startRecording(const HostOptions& options, Console& console) {
    if (options.record.path.empty()) return true;
    RecordOptions record = options.record;
    record.cropBottom = options.recordBar ? 0 : kBarHeight;
    // The progress line is for a person watching a headless run, not for a log.
    record.progress = std::strcmp(displayBackendName(), "headless") == 0 && isatty(STDERR_FILENO);
    std::string error;
    if (recordStart(record, error)) return true;
    console.err << "plexida: " << error << '\n';
    displayShutdown();
    return false;
}

int runModes(const HostOptions& options, const std::string& path, Console& console) {
    // A directory, FIFO or device is refused before anything opens it or writes beside it.
    std::string kind = nonRegularKind(path);
    if (!kind.empty()) {
        console.err << "plexida: " << path << " is " << kind << ", not a script file" << '\n';
        return kUsageStatus;
    }
    if (options.mode == HostMode::Check) return checkScriptFile(options, path, console);
    if (options.mode == HostMode::Html) return writeOneFileLesson(path, options.htmlPath, console);
    if (options.mode == HostMode::Dump) return dumpScriptFile(path, console);
    // Export files that cannot be written are refused before anything runs.
    std::string error;
    for (const std::string& path : options.exports) {
        if (!checkExportPath(path, error)) {
            console.err << "plexida: " << error << '\n';
            return kUsageStatus;
        }
    }
    setRunExports(options.exports, options.exportScale);
    // The display starts only once there is a script to show.
    if (!displayConfigure(options.backend, error)) {
        console.err << "plexida: " << error << '\n';
        return kUsageStatus;
    }
    if (options.watch) {
        int status = watchScriptFile(options, path, console);
        displayShutdown();
        return status;
    }
    if (!startRecording(options, console)) return kUsageStatus;
    // Without a terminal (started from a desktop icon) nobody reads the console: an error is
    // shown in a window beside the lesson's.
    Console reporting = console;
    reporting.windowReports = &console.in == &std::cin && !isatty(STDIN_FILENO) &&
                              std::string(displayBackendName()) == "sdl";
    std::vector<int32_t> codes(1), lines(1);
    WarningReport warnings{true};
    int32_t result = runScriptFile(path, codes, lines, reporting, runScriptLines, true,
                                   options.warnings || options.werror ? &warnings : nullptr);
    recordCancel();  // a run that never left the screen (compilation errors) records nothing
    if (result == kNotAScript) {
        displayShutdown();
        return kUsageStatus;  // it changed into one since it was checked
    }
    // A snapshot, frame or recording that could not be written has no one else to tell.
    std::string displayError = displayLastError();
    if (!displayError.empty()) console.err << "plexida: " << displayError << '\n';
    std::string exportError = exportLastError();
    if (!exportError.empty()) console.err << "plexida: " << exportError << '\n';
    setRunExports({}, 1);
    displayShutdown();  // the window stays until the user has read what went wrong
    return 0;
}

int usageError(const std::string& message, Console& console) {
    console.err << "plexida: " << message << '\n' << kUsageLine << '\n';
    return kUsageStatus;
}

}  // namespace

int hostMain(const std::vector<std::string>& args, Console& console) {
    HostOptions options;
    std::string error;
    if (parseOptions(args, options, error) != 0) return usageError(error, console);
    if (options.mode == HostMode::Help) {
        console.out << kUsageLine << "\n\n" << kHelpText;
        return 0;
    }
    if (options.mode == HostMode::Version) {
        console.out << "plexida " << PLX_VERSION << '\n';
        return 0;
    }
    if (!options.script.empty()) return runModes(options, options.script, console);

    PLX_INIT();
    ChooserResult chosen = chooseScriptFile(console, !options.backend.headless);
    if (chosen.outcome == ChooserOutcome::Cancelled) return kCancelledStatus;
    if (chosen.outcome == ChooserOutcome::Failed) {
        console.out << "API ERROR: " << chosen.errorCode << '\n';
        waitForEnter(console);
        return 0;
    }
    return runModes(options, chosen.path, console);
}
