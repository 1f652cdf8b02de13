// interpreter.cpp - the interpreter loop: invocations, passes, the control bar, CALL, REPEAT,
// MENU, WAIT and END.
//
// [SECTION] Run: checked access to the stores
// [SECTION] Starting an invocation
// [SECTION] Passes and the bar
// [SECTION] Calls
// [SECTION] Menus, jumps and waits
// [SECTION] Dispatch
// [SECTION] Entry points
//
// Every procedure invocation is one native call of runProcedure with its own Frame; nesting is
// bounded by kMaxCallDepth and by the memory its page and store copies take (kMaxHeldBytes), so
// a script that calls itself without end gets a run-time error instead of exhausting the
// machine. Once the window has been closed every invocation ends at its next instruction with
// result 0.
#include <algorithm>
#include <cstring>
#include <new>

#include "animation/input.h"
#include "animation/menu.h"
#include "drawing/raster.h"
#include "platform/display.h"
#include "runtime/machine.h"

namespace {

constexpr int32_t kPumpInstructions = 256;  // instructions between chances for the display
constexpr double kPumpSeconds = 0.02;
constexpr int32_t kMaxMenuItems = 126;

const int32_t kZeroRow[kFields] = {};
const std::string kNoName;

template <typename T>
T& checked(std::vector<T>& store, int32_t i, T& scratch) {
    if (i >= 0 && size_t(i) < store.size()) return store[size_t(i)];
    scratch = T{};
    return scratch;
}

}  // namespace

// ---- [SECTION] Run: checked access to the stores ------------------------------------------------

Point& Run::point(int32_t i) { return checked(context.points, i, scratchPoint_); }
Line& Run::line(int32_t i) { return checked(context.lines, i, scratchLine_); }
Circle& Run::circle(int32_t i) { return checked(context.circles, i, scratchCircle_); }
uint8_t& Run::flags(int32_t i) { return checked(context.visible, i, scratchFlag_); }

const std::string& Run::name(int32_t type, int32_t i) const {
    if (type < 0 || type >= kTypeRows) return kNoName;
    const std::vector<std::string>& row = context.symbols.rows[size_t(type)];
    if (i < 0 || size_t(i) >= row.size()) return kNoName;
    return row[size_t(i)];
}

const int32_t* Run::row(int32_t block, int32_t slot) const {
    if (!context.program.contains(block, slot)) return kZeroRow;
    return context.program.row(block, slot);
}

// ---- [SECTION] Starting an invocation ---------------------------------------------------------

namespace {

int64_t storeBytes(const RunContext& c) {
    return int64_t(c.points.size() * sizeof(Point) + c.lines.size() * sizeof(Line) +
                   c.circles.size() * sizeof(Circle));
}

// What one invocation holds: an entry image, a snapshot and a copy of the stores.
int64_t invocationBytes(const Run& run) {
    int64_t page = 0;
    if (run.page.image != nullptr) {
        page = int64_t(pageCopyBytes(imageWidth(run.page.image), imageHeight(run.page.image)));
    } else {
        page = int64_t(pageCopyBytes(kDefaultScreenWidth, kDefaultScreenHeight - kBarHeight));
    }
    return 2 * page + storeBytes(run.context);
}

// Keeps the run's account of held copies while an invocation lives.
struct HeldBytes {
    Run& run;
    int64_t bytes;
    HeldBytes(Run& r, int64_t b) : run(r), bytes(b) { run.heldBytes += bytes; }
    ~HeldBytes() { run.heldBytes -= bytes; }
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
};

// A CONSTRUCTION's formal parameters (its parameter row) and the arguments of the CALL that
// started it.
void locateParameters(Run& run, Frame& frame) {
    frame.paramCount = std::clamp(run.row(frame.block, 0)[kHeaderParamCount], 0, kMaxParameters);
    const int32_t* params = run.row(frame.block, 1);
    const int32_t* call = run.row(frame.callerRef >> 16, frame.callerRef & 0xFFFF);
    for (int j = 0; j < kMaxParameters; ++j) {
        frame.formalIndex[j] = argumentIndex(params, j);
        frame.formalType[j] = parameterType(params, j);
        frame.actual[j] = argumentIndex(call, j);
    }
}

// True when every byte of the store is zero: every object as the store was made (nothing
// defined yet).
template <typename T>
bool blank(const std::vector<T>& store) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(store.data());
    const size_t n = store.size() * sizeof(T);
    return n == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, n - 1) == 0);
}

// Stores still blank (most often: a program's first CALL comes before it defines anything) are
// remembered as such instead of copied, which saves a copy as big as the stores.
void copyStores(Run& run, Frame& frame) {
    frame.storesBlank = blank(run.context.points) && blank(run.context.lines) && blank(run.context.circles);
    if (frame.storesBlank) return;
    frame.pointCopy = run.context.points;
    frame.lineCopy = run.context.lines;
    frame.circleCopy = run.context.circles;
}

// Replay: the stores as the invocation found them, the page as it was when it started.
void replay(Run& run, Frame& frame) {
    if (frame.storesBlank) {
        std::fill(run.context.points.begin(), run.context.points.end(), Point{});
        std::fill(run.context.lines.begin(), run.context.lines.end(), Line{});
        std::fill(run.context.circles.begin(), run.context.circles.end(), Circle{});
    } else {
        std::copy(frame.pointCopy.begin(), frame.pointCopy.end(), run.context.points.begin());
        std::copy(frame.lineCopy.begin(), frame.lineCopy.end(), run.context.lines.begin());
        std::copy(frame.circleCopy.begin(), frame.circleCopy.end(), run.context.circles.begin());
    }
    frame.entryImage.restore(run.page.image);
    showPage(run.page);
}

}  // namespace

int32_t substitute(const Frame& frame, int32_t index, int32_t type) {
    if (frame.kind != kKindConstruction) return index;
    for (int j = 0; j < frame.paramCount; ++j) {
        if (frame.formalIndex[j] == index && frame.formalType[j] == type) return frame.actual[j];
    }
    return index;
}

// ---- [SECTION] Passes and the bar ---------------------------------------------------------------

void ensureWindow(Run& run, Frame& frame) {
    if (run.page.windowOpen()) return;
    if (!openScreen(run.page, kDefaultScreenWidth, kDefaultScreenHeight, settings.paperColour)) return;
    frame.entryImage.take(run.page.image);
    showPage(run.page);
    setWindowIcon();
    int w = 0, h = 0, bits = 0;
    displayInfo(w, h, bits);
    showLogo(w, h);
    drawControlBar(frame.stopped);
}

void showAfterDrawing(Run& run, const Frame& frame) {
    if (frame.pace != kFast) showPage(run.page);
}

void pauseIfQuiet(Frame& frame) {
    if (frame.pendingEvent == 0) frame.pendingEvent = waitMs(settings.stepPause);
}

int32_t haltUntilAction(Frame& frame) {
    frame.stopped = true;
    drawControlBar(true);
    int32_t action = kBarNone;
    while (!displayQuitRequested()) {
        InputEvent event = pollInput();
        action = takeBarAction(event);
        if (action != kBarNone) break;
        if (event.none()) displaySleep(10);
    }
    frame.stopped = false;
    frame.pendingEvent = 0;
    drawControlBar(false);
    return action;
}

namespace {

// Gives the display a chance to run (window events, the headless clock) during long stretches
// of instructions that neither wait nor read input, so that even a loop that only computes can
// be ended by closing the window or by the headless time limit.
void pumpDisplay(Run& run) {
    if (++run.sincePump < kPumpInstructions) return;
    run.sincePump = 0;
    double now = displayTimer();
    if (now == run.lastPump || now - run.lastSleep >= kPumpSeconds) {
        displayYield();
        run.lastSleep = displayTimer();
    }
    run.lastPump = displayTimer();
}

// The reaction to the control bar before every instruction, by procedure kind.
Flow reactToBar(Frame& frame) {
    if (frame.pendingEvent == 0) return Flow::next();
    int32_t action = takeBarAction(InputEvent::fromWord(frame.pendingEvent));
    if (action == kBarNone) return Flow::next();
    bool stoppable = frame.kind == kKindConstruction || frame.kind == kKindAnimation;
    if (action == kBarStopResume) {
        if (!stoppable || frame.stopped) return Flow::next();
        int32_t after = haltUntilAction(frame);
        if (after == kBarReplay) return Flow::replay();
        if (after == kBarNone) return Flow::finish(0);  // the window was closed
        return Flow::next();
    }
    if (action == kBarReplay) {
        if (!stoppable) return Flow::next();
        frame.pendingEvent = 0;
        return Flow::replay();
    }
    // Exit.
    if (frame.kind == kKindConstruction) {
        frame.pendingEvent = 0;
        frame.pace = kFast;
        return Flow::next();
    }
    return Flow::finish(0);
}

// Step 7 of every pass: the INTERACTION's mouse, the ANIMATION's moves, the bar.
Flow beginPass(Run& run, Frame& frame) {
    if (frame.kind == kKindInteraction) {
        Flow f = interactionBetweenPasses(run, frame);
        if (f.kind != Flow::Next) return f;
    } else if (frame.kind == kKindAnimation && frame.pass >= 1) {
        Flow f = animationBetweenPasses(run, frame);
        if (f.kind != Flow::Next) return f;
    }
    if (run.page.windowOpen()) drawControlBar(frame.stopped);
    return Flow::next();
}

Flow repeatInstruction(Run& run, Frame& frame, const int32_t* f) {
    if (frame.pace == kFast) showPage(run.page);
    if (frame.pass < INT32_MAX) ++frame.pass;
    if (frame.kind != kKindInteraction && frame.pass >= f[1]) return Flow::finish(0);
    return Flow::nextPass();
}

// ---- [SECTION] Calls ----------------------------------------------------------------------------

Flow callInstruction(Run& run, Frame& frame, int32_t slot, const int32_t* f) {
    int32_t opcode = opcodeOf(f[0]);
    int32_t callee = targetOf(f[0]);
    if (callee < 1 || callee >= run.context.program.blocks) return Flow::next();
    int32_t calleeKind = run.row(callee, 0)[kHeaderKind];
    if (calleeKind < kKindConstruction || calleeKind > kKindAnimation) return Flow::next();
    if (run.depth >= kMaxCallDepth || run.heldBytes + invocationBytes(run) > kMaxHeldBytes) {
        return Flow::finish(runtimeErrorCode(frame.block, kRunErrCallsTooDeep));
    }
    ensureWindow(run, frame);
    int32_t pace = frame.kind == kKindMain ? kPace : frame.pace;
    bool interactive = calleeKind == kKindInteraction || calleeKind == kKindAnimation;
    if (interactive) {
        pace = kFast;
        frame.snapshot.take(run.page.image);
    }
    if (opcode == kOpCallFast) pace = kFast;
    if (opcode == kOpCallPace) pace = kPace;
    if (opcode == kOpCallSlow) pace = kSlow;

    ++run.depth;
    int32_t result = runProcedure(run, (pace << 16) | callee, (frame.block << 16) | slot);
    --run.depth;

    if (interactive) {
        // A finished ANIMATION stays up until the user goes on; END or an error goes up at once.
        if (calleeKind == kKindAnimation && pace == kFast && frame.pace != kFast && result == 0) {
            int32_t action = haltUntilAction(frame);
            if (action == kBarReplay && result == 0) return Flow::replay();
        }
        frame.snapshot.restore(run.page.image);
        showPage(run.page);
    }
    if (result != 0) return Flow::finish(result);  // END, or a run-time error travelling up
    return Flow::next();
}

// ---- [SECTION] Menus, jumps and waits -------------------------------------------------------

bool closesMenu(int32_t opcode) { return opcode == kOpEndMenu || opcode == kOpRepeatMenu; }

Flow menuInstruction(Run& run, Frame& frame, int32_t slot, const int32_t* f) {
    std::vector<std::string> items;
    std::vector<int32_t> itemSlots;
    bool closed = false;
    for (int32_t s = slot + 1; s <= frame.endIndex && !closed; ++s) {
        const int32_t* r = run.row(frame.block, s);
        int32_t op = opcodeOf(r[0]);
        if (op == kOpMenu) {  // a nested menu belongs to itself: skip past its closing statement
            while (s < frame.endIndex && !closesMenu(opcodeOf(run.row(frame.block, s + 1)[0]))) ++s;
            ++s;
            if (s > frame.endIndex) break;
        } else if (op == kOpMenuItem) {
            if (int32_t(items.size()) == kMaxMenuItems) {
                return Flow::finish(runtimeErrorCode(frame.block, kRunErrTooManyMenuItems));
            }
            items.push_back(run.name(kTypeLiteralString, r[1]));
            itemSlots.push_back(s);
        } else if (closesMenu(op)) {
            closed = true;
        }
    }
    if (!closed) return Flow::finish(runtimeErrorCode(frame.block, kRunErrMenuWithoutEnd));
    if (int32_t(items.size()) != targetOf(f[0])) {
        return Flow::finish(runtimeErrorCode(frame.block, kRunErrMenuItemCount));
    }
    if (f[1] != -1) settings.menuSelTextColour = uint32_t(f[1]);
    if (f[2] != -1) settings.menuSelColour = uint32_t(f[2]);
    ensureWindow(run, frame);
    int32_t choice = showMenu(items);
    if (choice >= 0 && size_t(choice) < itemSlots.size()) return Flow::jumpAfter(itemSlots[size_t(choice)]);
    return Flow::jumpAfter(f[3]);
}

Flow waitInstruction(Run& run, Frame& frame, int32_t opcode) {
    if (opcode == kOpWait && frame.pace == kFast) return Flow::next();
    if (frame.pace == kFast) showPage(run.page);  // what was drawn since the last show
    for (;;) {
        int32_t action = haltUntilAction(frame);
        if (action == kBarStopResume) return Flow::next();
        if (action == kBarReplay) return Flow::replay();
        if (action == kBarNone) return Flow::finish(0);  // the window was closed
        if (frame.kind != kKindConstruction) return Flow::finish(0);
        frame.pace = kFast;  // Exit inside a CONSTRUCTION: finish it at FAST after the wait
    }
}

Flow timedWaitInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f) {
    if (opcode == kOpWaitCount && frame.pace == kFast) return Flow::next();
    if (frame.pace == kFast) showPage(run.page);
    int32_t millis = f[1] < 1 ? settings.stepPause : f[1];
    frame.pendingEvent = waitMs(millis);
    return Flow::next();
}

// ---- [SECTION] Dispatch --------------------------------------------------------------------------

// The one dispatch: a case for every opcode, no default, so -Wswitch names a forgotten one. A
// number that is no opcode (only a damaged store holds one) does nothing.
Flow execute(Run& run, Frame& frame, int32_t slot) {
    const int32_t* f = run.row(frame.block, slot);
    int32_t opcode = opcodeOf(f[0]);
    bool hidden = isIForm(f[0]);
    switch (static_cast<Opcode>(opcode)) {
    case kOpPoint: pointInstruction(run, frame, f, hidden); break;
    case kOpLine: lineByCoordinates(run, frame, f, hidden); break;
    case kOpLinePolar: linePolarByCoordinates(run, frame, f, hidden); break;
    case kOpCircle: circleByCoordinates(run, frame, f, hidden); break;
    case kOpCopyPoint:
    case kOpCopyLine:
    case kOpCopyCircle: copyInstruction(run, frame, opcode, f); break;
    case kOpCross: crossInstruction(run, frame, f, hidden); break;
    case kOpMiddle: middleInstruction(run, frame, f, hidden); break;
    case kOpMoveCircle: moveCircleInstruction(run, frame, f, hidden); break;
    case kOpRevert: revertInstruction(run, frame, f); break;
    case kOpLineThrough:
    case kOpMidline:
    case kOpBisector:
    case kOpLinePolarFrom: lineFromObjects(run, frame, opcode, f, hidden); break;
    case kOpTangent: tangentInstruction(run, frame, f, hidden); break;
    case kOpAdvanceTo:
    case kOpAdvanceOn: advanceInstruction(run, frame, opcode, f, hidden); break;
    case kOpCrossCircleLine:
    case kOpCrossLineCircle:
    case kOpCrossCircles:
    case kOpCircleEnd: pointPairInstruction(run, frame, opcode, f, hidden); break;
    case kOpCircleThrough:
    case kOpCircleTangent:
    case kOpArc:
    case kOpArcLines: circleFromObjects(run, frame, opcode, f, hidden); break;
    case kOpStartLine: startLineInstruction(run, frame, f, hidden); break;
    case kOpFillTriangle: fillTriangleInstruction(run, frame, f); break;
    case kOpFillCircle: fillCircleInstruction(run, frame, f); break;
    case kOpOrderLines: orderLinesInstruction(run, frame, f); break;
    case kOpMarkPoint: markPointInstruction(run, frame, f); break;
    case kOpMarkLine: markLineInstruction(run, frame, f); break;
    case kOpMarkNumberLine: markNumberLineInstruction(run, frame, f); break;
    case kOpMarkAngleLines:
    case kOpMarkAnglePoints:
    case kOpMarkNumberAngleLines:
    case kOpMarkNumberAnglePoints: markAngleInstruction(run, frame, opcode, f); break;
    case kOpCallFast:
    case kOpCallPace:
    case kOpCallSlow:
    case kOpCall: return callInstruction(run, frame, slot, f);
    case kOpRepeat: return repeatInstruction(run, frame, f);
    // Read before the first pass (prepareInteraction, prepareAnimation); nothing to do here.
    case kOpClickable:
    case kOpClickableAlongLine:
    case kOpClickableAlongCircle:
    case kOpTrace:
    case kOpStepPoint:
    case kOpStepCircle:
    case kOpStepPointAlongLine:
    case kOpStepCircleAlongLine:
    case kOpStepPointAlongCircle:
    case kOpStepCircleAlongCircle: break;
    // Procedure headers are no instruction of their block (see the endIndex slot).
    case kOpConstruction:
    case kOpInteraction:
    case kOpAnimation: break;
    case kOpCls: return clsStatement(run, frame, f);
    case kOpScreen: return screenStatement(run, frame, f);
    case kOpWindow: return windowStatement(run, frame, f);
    case kOpTextWindow: textWindowStatement(f); break;
    case kOpText: return textStatement(run, frame, f);
    case kOpTitle: titleStatement(run, f); break;
    case kOpSpeed: speedStatement(f); break;
    case kOpFrameSpeed: frameSpeedStatement(f); break;
    case kOpDefaults: defaultsStatement(f); break;
    case kOpToolDefaults: toolDefaultsStatement(f); break;
    case kOpMenu: return menuInstruction(run, frame, slot, f);
    case kOpMenuItem:
    case kOpExitMenu:
    case kOpEndMenu:
    case kOpRepeatMenu: return Flow::jumpAfter(targetOf(f[0]));
    case kOpWait:
    case kOpWaitAlways: return waitInstruction(run, frame, opcode);
    case kOpWaitCount:
    case kOpWaitAlwaysCount: return timedWaitInstruction(run, frame, opcode, f);
    case kOpEnd: return Flow::finish(kEndResult);
    }
    return Flow::next();
}

// Runs passes until the invocation ends; Replay starts them again from pass 0.
int32_t runPasses(Run& run, Frame& frame) {
    for (;;) {  // each round starts afresh (Replay)
        frame.pass = 0;
        if (frame.kind == kKindMain) frame.pace = kPace;
        Flow flow = Flow::next();
        while (flow.kind != Flow::Replay) {  // each round of this loop is one pass
            flow = beginPass(run, frame);
            if (flow.kind == Flow::Finish) return flow.value;
            if (flow.kind == Flow::Replay) break;
            int32_t slot = frame.firstSlot;
            for (;;) {
                if (slot > frame.endIndex || displayQuitRequested()) return 0;
                pumpDisplay(run);
                flow = reactToBar(frame);
                if (flow.kind == Flow::Next) flow = execute(run, frame, slot);
                if (flow.kind == Flow::Next) {
                    ++slot;
                } else if (flow.kind == Flow::JumpAfter) {
                    if (flow.value >= frame.endIndex) return 0;
                    slot = std::max(flow.value + 1, frame.firstSlot);
                } else if (flow.kind == Flow::Finish) {
                    return flow.value;
                } else {
                    break;  // NextPass or Replay
                }
            }
        }
        replay(run, frame);
    }
}

}  // namespace

namespace {

int32_t runInvocation(Run& run, int32_t procedureWord, int32_t callerRef) {
    Frame frame;
    frame.block = procedureWord & 0xFFFF;
    frame.pace = frame.startPace = (procedureWord >> 16) & 3;
    frame.callerRef = callerRef;
    const int32_t* header = run.row(frame.block, 0);
    frame.kind = frame.block == 0 ? int32_t(kKindMain) : header[kHeaderKind];
    // A block never runs past the store: its last row is the highest slot there is.
    frame.endIndex = std::clamp(header[kHeaderEndIndex], 0, std::max(run.context.program.slots - 1, 0));
    frame.firstSlot = frame.kind == kKindConstruction ? 2 : 1;
    HeldBytes held(run, invocationBytes(run));

    if (frame.block == 0) {
        run.page.screenDepth = 0;  // the first drawing opens the window
    } else {
        frame.entryImage.take(run.page.image);
    }
    if (frame.kind == kKindInteraction) prepareInteraction(run, frame);
    if (frame.kind == kKindAnimation) prepareAnimation(run, frame);
    if (frame.kind == kKindConstruction) locateParameters(run, frame);
    copyStores(run, frame);
    int32_t result = runPasses(run, frame);
    run.heldBytes -= frame.trailBytes;
    return result;
}

}  // namespace

int32_t runProcedure(Run& run, int32_t procedureWord, int32_t callerRef) {
    // Memory that runs out ends this procedure with a run-time error; its frame is released on
    // the way out, so the caller goes on with what it held before the call.
    int64_t held = run.heldBytes;
    try {
        return runInvocation(run, procedureWord, callerRef);
    } catch (const std::bad_alloc&) {
        run.heldBytes = held;
        return runtimeErrorCode(procedureWord & 0xFFFF, kRunErrOutOfMemory);
    }
}

// ---- [SECTION] Entry points ------------------------------------------------------------------

const char* runtimeErrorText(int32_t number) {
    switch (number & 0xFF) {
    case kRunErrMenuItemCount: return "Number of MENUITEMs differs from the MENU";
    case kRunErrCallsTooDeep: return "CALLs nested too deeply (more than 100 levels, or out of memory)";
    case kRunErrScreenSize: return "SCREEN or WINDOW size must be at least 1 x 1";
    case kRunErrTrailMemory: return "TRACE trails need more memory than a run may hold (256 MB)";
    case kRunErrOutOfMemory: return "Out of memory";
    default: return nullptr;
    }
}

int32_t runMainProgram(RunContext& context) {
    Run run(context);
    return runProcedure(run, 0, 0);
}

void showClosingLogo() {
    int w = 0, h = 0, bits = 0;
    displayInfo(w, h, bits);
    showLogo(w, h);
}
