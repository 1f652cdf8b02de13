// options.cpp - the command line: plexida [options] [script].
//
// Options may stand before or after the script; "--" ends them, so a script whose name starts
// with '-' can still be given. Options that take a value accept it as the next argument or
// after '=' (--scale=2).
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "drawing/export.h"
#include "host/host.h"

// Lists every option in kOptionRows except --help, -h and --version.
const char* const kUsageLine =
    "usage: plexida [--check | --dump | --watch] [--warnings] [--werror] [--headless] "
    "[--input FILE] [--max-time S] [--snapshot FILE.png] [--frames DIR] [--record FILE] "
    "[--record-scale N] [--record-bar] [--scale N] [--fullscreen] [--html OUT.html] "
    "[--export FILE]... [--export-scale N] [script]";

const char* const kHelpText =
    "Runs a Plexida geometry lesson. Without a script it asks for one.\n"
    "\n"
    "  --check            compile only; exit status 1 when the script has errors\n"
    "  --dump             compile and print the compiled program\n"
    "  --watch            run the lesson again whenever its file is saved; the window\n"
    "                     shows the error report while the file does not compile\n"
    "  --warnings         print warnings (FILE:LINE: warning: TEXT) before the run;\n"
    "                     --check always prints them, after the errors\n"
    "  --werror           with --check: exit status 1 on warnings too\n"
    "  --headless         run without a window (virtual clock, no real waiting)\n"
    "  --input FILE       headless: timed keyboard and mouse events, one per line\n"
    "  --max-time S       headless: end the run after S seconds of virtual time\n"
    "  --snapshot FILE    write the screen as the lesson leaves it as a PNG file\n"
    "  --frames DIR       write every shown frame as a PNG file into DIR\n"
    "  --record FILE      record the lesson as it is shown: FILE.gif, FILE.mp4 (H.264) or\n"
    "                     FILE.webm (VP9); headless or in the window\n"
    "  --record-scale N   enlarge the recording N times, pixels kept sharp (1 to 8)\n"
    "  --record-bar       keep the control bar in the recording\n"
    "  --scale N          show the window N times enlarged (1 to 8; at most what fits)\n"
    "  --fullscreen       fill the screen (a projector); the lesson stays centred\n"
    "  --html OUT.html    write OUT.html: the web player with the lesson inside it, one file\n"
    "                     that opens in a browser with nothing else; needs the player page\n"
    "                     built by tools/build-web.sh (plexida.html beside this program, in\n"
    "                     ../build-web/ or ../share/plexida/, or named by $PLEXIDA_PLAYER);\n"
    "                     without it nothing is written and the exit status is 1\n"
    "  --export FILE      write the figure as the lesson leaves it: .svg or .pdf (vectors and\n"
    "                     text) or .png (antialiased); may be given more than once\n"
    "  --export-scale N   pixels per page pixel of a .png export (1 to 16, default 1)\n"
    "  --help             show this text\n"
    "  --version          show the version\n";

namespace {

// Upper bound for --scale; --record-scale and --export-scale take their bounds from
// kMaxRecordScale and kMaxExportScale.
constexpr int kMaxScale = 8;

// A Flag rejects "=value"; a Value takes its value after '=' or as the next argument.
enum class OptionKind { Flag, Value };

struct OptionRow {
    const char* name;
    OptionKind kind;
};

// The table parseOptions checks names against; a name missing here is an unknown option. A new
// option needs a row here and a branch in applyFlag or applyValue, or it is accepted and then
// ignored.
constexpr OptionRow kOptionRows[] = {
    {"--check", OptionKind::Flag},     {"--dump", OptionKind::Flag},
    {"--help", OptionKind::Flag},      {"-h", OptionKind::Flag},
    {"--version", OptionKind::Flag},   {"--headless", OptionKind::Flag},
    {"--input", OptionKind::Value},    {"--max-time", OptionKind::Value},
    {"--snapshot", OptionKind::Value}, {"--frames", OptionKind::Value},
    {"--scale", OptionKind::Value},    {"--record", OptionKind::Value},
    {"--record-scale", OptionKind::Value}, {"--record-bar", OptionKind::Flag},
    {"--html", OptionKind::Value},     {"--fullscreen", OptionKind::Flag},
    {"--export", OptionKind::Value},   {"--export-scale", OptionKind::Value},
    {"--watch", OptionKind::Flag},     {"--warnings", OptionKind::Flag},
    {"--werror", OptionKind::Flag},
};

// Linear search by exact name: for "--scale=2" the caller passes only "--scale".
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : kOptionRows) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

// A whole decimal number in [low, high].
bool parseInt(const std::string& text, int low, int high, int& value) {
    // strtol skips leading spaces and takes a sign, so " 3" and "+3" pass. The end check rejects
    // "3x", and errno catches values past long's range. The range is checked before narrowing, so
    // int(v) cannot overflow: "9" against [1, 8] fails and leaves value unchanged.
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = int(v);
    return true;
}

// A finite number greater than 0.
bool parsePositive(const std::string& text, double& value) {
    // strtod also reads "inf", "nan" and exponents; isfinite rejects the first two and "1e400"
    // (which gives infinity), and v <= 0 rejects "0" and negatives.
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0) return false;
    value = v;
    return true;
}

// Stores one option's value; false with a message when the value is unusable.
bool applyValue(const std::string& name, const std::string& value, HostOptions& options,
                std::string& error) {
    BackendOptions& b = options.backend;
    if (value.empty()) {
        error = "option " + name + " needs a value";
        return false;
    }
    if (name == "--input") b.inputFile = value;
    if (name == "--snapshot") b.snapshotPath = value;
    if (name == "--frames") b.framesDir = value;
    if (name == "--html") options.htmlPath = value;
    if (name == "--export") options.exports.push_back(value);
    if (name == "--export-scale" && !parseInt(value, 1, kMaxExportScale, options.exportScale)) {
        error = "--export-scale needs a whole number from 1 to " + std::to_string(kMaxExportScale) +
                ", not '" + value + "'";
        return false;
    }
    if (name == "--max-time" && !parsePositive(value, b.maxTimeSeconds)) {
        error = "--max-time needs a number of seconds greater than 0, not '" + value + "'";
        return false;
    }
    // The path is stored before its format is checked; on failure parseOptions returns the usage
    // status at once.
    if (name == "--record") {
        options.record.path = value;
        if (recordFormatOf(value) == RecordFormat::Unknown) {
            error = "--record needs a file ending in .gif, .mp4 or .webm, not '" + value + "'";
            return false;
        }
    }
    if (name == "--record-scale" && !parseInt(value, 1, kMaxRecordScale, options.record.scale)) {
        error = "--record-scale needs a whole number from 1 to " + std::to_string(kMaxRecordScale) +
                ", not '" + value + "'";
        return false;
    }
    if (name == "--scale" && !parseInt(value, 1, kMaxScale, b.scale)) {
        error = "--scale needs a whole number from 1 to " + std::to_string(kMaxScale) +
                ", not '" + value + "'";
        return false;
    }
    return true;
}

// The four mode flags go into the caller's locals because the mode is decided only after every
// argument has been read.
void applyFlag(const std::string& name, HostOptions& options, bool& help, bool& version,
               bool& check, bool& dump) {
    if (name == "--help" || name == "-h") help = true;
    if (name == "--version") version = true;
    if (name == "--check") check = true;
    if (name == "--dump") dump = true;
    if (name == "--headless") options.backend.headless = true;
    if (name == "--record-bar") options.recordBar = true;
    if (name == "--fullscreen") options.backend.fullscreen = true;
    if (name == "--watch") options.watch = true;
    if (name == "--warnings") options.warnings = true;
    if (name == "--werror") options.werror = true;
}

}  // namespace

// Resets options first, so nothing from an earlier call survives. Returns 0, or kUsageStatus with
// error set, stopping at the first bad argument.
int parseOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    options = HostOptions{};
    bool help = false, version = false, check = false, dump = false, scriptSeen = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is not an option and becomes the script name; after "--" every argument is,
        // so "-- -x.plx" runs "-x.plx".
        bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
        if (isOption && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!isOption) {
            // options.script still holds the first name here, so the message can quote both.
            if (scriptSeen) {
                error = "more than one script given ('" + options.script + "' and '" + arg + "')";
                return kUsageStatus;
            }
            options.script = arg;
            scriptSeen = true;
            continue;
        }
        // For "--scale=2", eq is 7, name is "--scale" and the value is "2"; without '=' eq is npos
        // and name is the whole argument.
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        const OptionRow* row = findOption(name);
        if (row == nullptr) {
            error = "unknown option '" + arg + "'";
            return kUsageStatus;
        }
        // A flag given with '=' ("--check=1") is an error, not silently accepted.
        if (row->kind == OptionKind::Flag) {
            if (eq != std::string::npos) {
                error = "option " + name + " takes no value";
                return kUsageStatus;
            }
            applyFlag(name, options, help, version, check, dump);
            continue;
        }
        std::string value;
        // The next argument is taken even if it starts with '-': "--input --headless" sets the
        // input file to "--headless" and leaves headless off.
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (!applyValue(name, value, options, error)) return kUsageStatus;
    }
    // Later assignments win: Html, then Dump or Check, then Version, then Help. So "--html a.html
    // --check" is Check and "--check --help" is Help.
    if (!options.htmlPath.empty()) options.mode = HostMode::Html;
    // This runs before the mode is chosen, so "--watch --check --help" is still a usage error
    // rather than help.
    if (options.watch && (check || dump || !options.record.path.empty())) {
        error = "--watch cannot be combined with --check, --dump or --record";
        return kUsageStatus;
    }
    if (dump) options.mode = HostMode::Dump;
    else if (check) options.mode = HostMode::Check;
    if (version) options.mode = HostMode::Version;
    if (help) options.mode = HostMode::Help;
    return 0;
}
