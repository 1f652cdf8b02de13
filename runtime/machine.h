// machine.h - the interpreter's state: one Run for the whole run, one Frame per procedure
// invocation, and the handlers that the dispatch in interpreter.cpp calls.
//
// Files: interpreter.cpp (invocations, passes, control bar, CALL, MENU, WAIT, END),
// instructions.cpp (points, lines, circles, fills, marks), interaction.cpp (INTERACTION and
// ANIMATION between passes), statements.cpp (display and settings statements), screen.cpp (the page, window and bar).
//
// Object indexes come from the program store; every store access goes through Run's checked
// accessors, so an index outside a store reads and writes a scratch record instead of memory
// that is not the store's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animation/stage.h"
#include "runtime/compiled.h"
#include "runtime/interpreter.h"
#include "runtime/page.h"

// Pace of a procedure; it is also the drawing mode handed to a construction (kAtOnce,
// kStepByStep, kInstruments), or kComputeOnly for an object that is not to be drawn.
enum Pace : int32_t {
    kFast = kAtOnce,
    kPace = kStepByStep,
    kSlow = kInstruments,
};

// What an instruction tells the pass loop to do next.
struct Flow {
    enum Kind { Next, JumpAfter, Finish, Replay, NextPass } kind = Next;
    int32_t value = 0;  // JumpAfter: the slot after which execution goes on; Finish: the result

    static Flow next() { return {Next, 0}; }
    static Flow jumpAfter(int32_t slot) { return {JumpAfter, slot}; }
    static Flow finish(int32_t result) { return {Finish, result}; }
    static Flow replay() { return {Replay, 0}; }
    static Flow nextPass() { return {NextPass, 0}; }
};

struct Run {
    explicit Run(RunContext& c) : context(c) {}

    RunContext& context;
    Page page;                   // the drawing target and the screen depth
    int32_t depth = 0;           // nesting level of the running invocation (main = 0)
    int64_t heldBytes = 0;       // bytes of page and store copies held by all invocations
    uint32_t sincePump = 0;      // instructions since the display last had a chance to run
    double lastPump = -1;        // timer value at that moment
    double lastSleep = -1;       // timer value after the display last slept for a pump

    // Checked store access: an index outside the store gives a zeroed scratch record.
    Point& point(int32_t i);
    Line& line(int32_t i);
    Circle& circle(int32_t i);
    uint8_t& flags(int32_t i);
    // Name of object i of a type (1 point, 2 line, 3 circle), or a literal string (8); "" when
    // there is none.
    const std::string& name(int32_t type, int32_t i) const;
    // One row of the program store (8 fields); a zero row outside the store.
    const int32_t* row(int32_t block, int32_t slot) const;

private:
    Point scratchPoint_{};
    Line scratchLine_{};
    Circle scratchCircle_{};
    uint8_t scratchFlag_ = 0;
};

// A clickable point of an INTERACTION.
struct Clickable {
    int32_t point = 0;
    int32_t pathIndex = 0;  // guiding line or circle
    int32_t pathKind = 0;   // 0 free, 2 line, 3 circle
};

// A STEP declaration of an ANIMATION.
struct StepEntry {
    int32_t object = 0;
    int32_t objectKind = 1;  // 1 point, 3 circle
    int32_t pathIndex = 0;
    int32_t pathKind = 0;    // 0 free, 2 line, 3 circle
    double first = 0;        // free: dx; along a path: the distance per frame
    double second = 0;       // free: dy
    double growth = 0;       // circles: change of the radius per frame
};

// The positions of an ANIMATION's traced points, one column of (traced points) entries per pass:
// entry column * traced + t. Kept in fixed chunks, so growing it never moves or copies what it
// holds, and every byte it takes is known.
class TraceStore {
public:
    static constexpr size_t kChunkEntries = 8192;
    static constexpr int64_t kChunkBytes = int64_t(kChunkEntries * sizeof(Point));

    size_t size() const { return size_; }
    Point& operator[](size_t i) { return chunks_[i / kChunkEntries][i % kChunkEntries]; }
    const Point& operator[](size_t i) const { return chunks_[i / kChunkEntries][i % kChunkEntries]; }
    // Chunks needed beyond those held to hold n entries.
    size_t chunksToGrow(size_t n) const;
    // Grows to n entries (new entries zero); the chunks must have been accounted for.
    void resize(size_t n);

private:
    std::vector<std::unique_ptr<Point[]>> chunks_;
    size_t size_ = 0;
};

// An image the frame owns.
struct OwnedImage {
    uint8_t* image = nullptr;
    OwnedImage() = default;
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;
    ~OwnedImage();
};

struct Frame {
    int32_t block = 0;
    int32_t kind = kKindMain;
    int32_t pace = kPace;
    int32_t startPace = kPace;   // the pace the invocation was started with
    int32_t firstSlot = 1;
    int32_t endIndex = 0;
    int32_t callerRef = 0;

    int32_t pendingEvent = 0;    // the event that ended the latest pause or wait
    bool stopped = false;
    int32_t pass = 0;
    double nextFrameAt = -1;     // ANIMATION at FAST: timer value at which the next frame is due

    std::vector<Point> pointCopy;  // the stores as the invocation found them, for Replay
    std::vector<Line> lineCopy;
    std::vector<Circle> circleCopy;
    bool storesBlank = false;      // they were all blank: no copies were made
    ImageCopy entryImage;
    ImageCopy snapshot;

    // CONSTRUCTION: formal parameters and the caller's arguments.
    int32_t paramCount = 0;
    int32_t formalIndex[kMaxParameters] = {};
    int32_t formalType[kMaxParameters] = {};
    int32_t actual[kMaxParameters] = {};

    // INTERACTION: clickable table and drag state.
    std::vector<Clickable> clickables;
    int32_t grabbed = -1;
    int32_t grabMouseX = 0, grabMouseY = 0;
    double grabPointX = 0, grabPointY = 0;

    // ANIMATION: step table, trace list and trace store (a column per pass, grown per pass). The
    // trail layer holds the dots of the columns drawn so far on the mask colour, in the page's
    // size and format; trailBytes (store and layer) is part of run.heldBytes.
    std::vector<StepEntry> steps;
    std::vector<int32_t> traced;
    TraceStore traceStore;
    OwnedImage trailLayer;
    size_t layerColumns = 0;     // columns drawn on the trail layer
    bool layerOpaque = false;    // the layer is the entry image with the dots (else dots on mask)
    bool pageHasTrail = false;   // this pass's page started from the layer
    int64_t trailBytes = 0;
    int32_t repeatCount = 1;
};

// ---- interpreter.cpp ------------------------------------------------------------------------

// Runs one procedure invocation (procedure word: block in bits 0-15, pace in bits 16-31).
int32_t runProcedure(Run& run, int32_t procedureWord, int32_t callerRef);

// Translates an object index of a CONSTRUCTION's body into the caller's object.
int32_t substitute(const Frame& frame, int32_t index, int32_t type);

// Opens the window with its page, splash and bar when none is open yet.
void ensureWindow(Run& run, Frame& frame);
// Shows the page after a drawing instruction unless the procedure runs at FAST. At FAST, in
// every kind of procedure, the page is shown at its REPEAT and before a WAITALWAYS instead:
// the window only shows a change at its next wait anyway, and an INTERACTION that rebuilds a
// large figure every drag pass would otherwise copy the page once per object.
void showAfterDrawing(Run& run, const Frame& frame);
// The pause after a step: waits stepPause unless an event is already pending.
void pauseIfQuiet(Frame& frame);
// Halts the procedure until a bar action comes; returns that action (0 when the window was
// closed meanwhile). The caller decides what Resume, Replay and Exit mean.
int32_t haltUntilAction(Frame& frame);

// ---- instructions.cpp -------------------------------------------------------------------------

// The object instructions: points, lines, circles, copies, fills and marks, each for the
// opcodes named beside it (the interpreter's dispatch calls them). `hidden`: the I-form.
void pointInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void lineByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden);
void linePolarByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden);
void circleByCoordinates(Run& run, Frame& frame, const int32_t* f, bool hidden);
void copyInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f);  // kOpCopy*
void crossInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void middleInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void moveCircleInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void revertInstruction(Run& run, Frame& frame, const int32_t* f);
// kOpLineThrough, kOpMidline, kOpBisector, kOpLinePolarFrom.
void lineFromObjects(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden);
void tangentInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void advanceInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden);
// kOpCrossCircleLine, kOpCrossLineCircle, kOpCrossCircles, kOpCircleEnd.
void pointPairInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden);
// kOpCircleThrough, kOpCircleTangent, kOpArc, kOpArcLines.
void circleFromObjects(Run& run, Frame& frame, int32_t opcode, const int32_t* f, bool hidden);
void startLineInstruction(Run& run, Frame& frame, const int32_t* f, bool hidden);
void fillTriangleInstruction(Run& run, Frame& frame, const int32_t* f);
void fillCircleInstruction(Run& run, Frame& frame, const int32_t* f);
void orderLinesInstruction(Run& run, Frame& frame, const int32_t* f);
void markPointInstruction(Run& run, Frame& frame, const int32_t* f);
void markLineInstruction(Run& run, Frame& frame, const int32_t* f);
void markNumberLineInstruction(Run& run, Frame& frame, const int32_t* f);
// The four angle marks, with or without the number.
void markAngleInstruction(Run& run, Frame& frame, int32_t opcode, const int32_t* f);

// The stage a construction of the running procedure plays on: the page at the view origin, the
// mode, and the frame's pending event.
Stage constructionStage(Run& run, Frame& frame, int32_t mode);

// Finishes a computed point: style fields, visibility, and drawing at the pace. A point's pen
// gives its shape (as the style), colour and size (as the width), -1 each for the default.
// `rulerFrom` names the start point of ADVANCETO / ADVANCEON (the ruler at SLOW), or -1.
void finishPoint(Run& run, Frame& frame, int32_t index, bool hidden, const Pen& pen,
                 int32_t rulerFrom = -1);

// Drawing mode for a circle that moves between ANIMATION passes: the pace when it is shown and
// defined, else compute only.
int32_t circleDrawingMode(Run& run, Frame& frame, int32_t index);
// Radians to 1/256 degree, rounded, saturated to 32 bits.
int32_t angleUnits(double radians);

// ---- interaction.cpp ----------------------------------------------------------------------------

void prepareInteraction(Run& run, Frame& frame);
void prepareAnimation(Run& run, Frame& frame);
// The start of a pass: Next to run the body, Finish or Replay as the user chose.
Flow interactionBetweenPasses(Run& run, Frame& frame);
Flow animationBetweenPasses(Run& run, Frame& frame);

// ---- statements.cpp ---------------------------------------------------------------------------

// The display and settings statements.
Flow clsStatement(Run& run, Frame& frame, const int32_t* f);
Flow screenStatement(Run& run, Frame& frame, const int32_t* f);
Flow windowStatement(Run& run, Frame& frame, const int32_t* f);
void textWindowStatement(const int32_t* f);
Flow textStatement(Run& run, Frame& frame, const int32_t* f);
void titleStatement(Run& run, const int32_t* f);
void speedStatement(const int32_t* f);
void frameSpeedStatement(const int32_t* f);
void defaultsStatement(const int32_t* f);
void toolDefaultsStatement(const int32_t* f);
