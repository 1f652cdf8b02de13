// compiler.h - the two-pass script compiler and the compiled program it produces.
//
// parseScript turns the lines of a script into three tables that the run driver owns for the
// length of a run and the interpreter reads:
//   - the program store: 32-bit integers addressed (block, slot, field), flat in one vector;
//   - the symbol table: the names of every type by symbol index, row 8 the literal strings;
//   - the count table: how many entries each row of the symbol table holds.
// The compiler keeps no state between calls; every call reshapes and clears all three tables.
//
// Units in the store: lengths are 16.16 fixed point (value * 65536), angles 1/256 degree,
// colours 0x00RRGGBB. An optional operand that the script leaves out is stored as -1.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/halves.h"
#include "base/pages.h"

// ---- Type codes -------------------------------------------------------------------------------

// The kind of a token; rows 1, 2, 3, 7 and 8 of the symbol table hold names of their type.
enum TypeCode : int32_t {
    kTypeNone = 0,            // a name no statement has declared
    kTypePoint = 1,
    kTypeLine = 2,
    kTypeCircle = 3,
    kTypeNumber = 4,          // never declared, only tested for
    kTypeLiteralNumber = 5,   // numbers, colour literals, DEFAULT
    kTypeLabel = 6,           // never produced
    kTypeProcedure = 7,
    kTypeLiteralString = 8,   // quoted texts (stored without their quotes)
    kTypeKeyword = 9,
};
constexpr int kTypeRows = 9;  // rows 0 to 8 of the symbol table and entries of the count table

// "None", "Point", ... "Keyword": the display name of a type code; "" outside 0 to 9.
const char* typeName(int32_t type);

// ---- Program store ----------------------------------------------------------------------------
//
// Block 0 is the main program, block p (1 to procCount) the p-th procedure in header order.
// Slot 0 of a block is its header row; instructions follow in source order from slot 1 (main,
// INTERACTION, ANIMATION) or slot 2 (CONSTRUCTION: slot 1 is its parameter row) up to
// endIndex - 1. An instruction is 8 fields. Entries never written read 0.
//
//   header row   field 0     field 1    field 2      field 3     field 4
//   main (0)     0           endIndex   0            0           procCount
//   procedure p  kind 1..3   endIndex   paramCount   nameIndex   0
//
// The slot at a block's endIndex holds no instruction of the block (in the main program it may
// hold the header keyword code 57..59 with fields 2 and 3 noted for the last procedure header);
// the interpreter runs a block up to and including endIndex and ignores such a slot.
constexpr int kFields = 8;

// Header row fields.
constexpr int kHeaderKind = 0;
constexpr int kHeaderEndIndex = 1;
constexpr int kHeaderParamCount = 2;
constexpr int kHeaderNameIndex = 3;
constexpr int kHeaderProcCount = 4;  // main program only

// Procedure kinds (field kHeaderKind); the main program counts as kind 0.
enum ProcedureKind : int32_t {
    kKindMain = 0,
    kKindConstruction = 1,
    kKindInteraction = 2,
    kKindAnimation = 3,
};

// Entries that start as 0 without being written: a large table takes fresh pages from the
// system, zero already, and pays only for the pages it comes to use. Copies like a vector.
class ZeroedCells {
public:
    ZeroedCells() = default;
    explicit ZeroedCells(size_t count) : data_(allocate(count)), size_(count) {}
    ZeroedCells(const ZeroedCells& o) : data_(allocate(o.size_)), size_(o.size_) {
        if (size_ > 0) std::memcpy(data_.get(), o.data_.get(), size_ * sizeof(int32_t));
    }
    ZeroedCells(ZeroedCells&& o) noexcept : data_(std::move(o.data_)), size_(std::exchange(o.size_, 0)) {}
    ZeroedCells& operator=(const ZeroedCells& o) {
        if (this != &o) *this = ZeroedCells(o);
        return *this;
    }
    ZeroedCells& operator=(ZeroedCells&& o) noexcept {
        data_ = std::move(o.data_);
        size_ = std::exchange(o.size_, 0);
        return *this;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int32_t* data() { return data_.get(); }
    const int32_t* data() const { return data_.get(); }
    int32_t& operator[](size_t i) { return data_[i]; }
    const int32_t& operator[](size_t i) const { return data_[i]; }

private:
    struct Free {
        void operator()(int32_t* p) const { std::free(p); }
    };
    static int32_t* allocate(size_t count) {
        if (count == 0) return nullptr;
        void* p = std::calloc(count, sizeof(int32_t));
        if (p == nullptr) throw std::bad_alloc();
        preferHugePages(p, count * sizeof(int32_t));
        return static_cast<int32_t*>(p);
    }
    std::unique_ptr<int32_t[], Free> data_;
    size_t size_ = 0;
};

struct ProgramStore {
    int32_t blocks = 0;           // block axis: 0 to blocks - 1
    int32_t slots = 0;            // slot axis: 0 to slots - 1, the same for every block
    ZeroedCells cells;            // blocks * slots * kFields entries

    // Recreates the store with the given shape, every entry 0.
    void reshape(int32_t blockCount, int32_t slotCount) {
        blocks = blockCount;
        slots = slotCount;
        cells = ZeroedCells();  // the old table goes before the new one is taken
        cells = ZeroedCells(static_cast<size_t>(blockCount) * static_cast<size_t>(slotCount) * kFields);
    }
    bool contains(int32_t block, int32_t slot) const {
        return block >= 0 && block < blocks && slot >= 0 && slot < slots;
    }
    static size_t offset(size_t slotCount, int32_t block, int32_t slot, int32_t field) {
        return (static_cast<size_t>(block) * slotCount + static_cast<size_t>(slot)) * kFields +
               static_cast<size_t>(field);
    }
    // Unchecked access: (block, slot) must lie in the store.
    int32_t& at(int32_t block, int32_t slot, int32_t field) {
        return cells[offset(static_cast<size_t>(slots), block, slot, field)];
    }
    const int32_t* row(int32_t block, int32_t slot) const {
        return &cells[offset(static_cast<size_t>(slots), block, slot, 0)];
    }
    // Checked read: 0 outside the store.
    int32_t get(int32_t block, int32_t slot, int32_t field) const {
        if (!contains(block, slot) || field < 0 || field >= kFields) return 0;
        return cells[offset(static_cast<size_t>(slots), block, slot, field)];
    }
};

// ---- Instruction word -------------------------------------------------------------------------
//
//   31                          16 15 14 13    10 9                 0
//  +------------------------------+--+--+--------+-------------------+
//  | target (signed 16 bits)      |0 |I | 0 0 0 0| opcode            |
//  +------------------------------+--+--+--------+-------------------+
//
// I: the statement was written with the I prefix (IPOINT, ICROSS ...): build the object hidden.
// target: as a rule the symbol index of the object the statement defines or acts on.
constexpr int32_t kOpcodeMask = 0x3FF;
constexpr int32_t kIFormFlag = 0x4000;

constexpr int32_t opcodeOf(int32_t word) { return word & kOpcodeMask; }
constexpr bool isIForm(int32_t word) { return (word & kIFormFlag) != 0; }
constexpr int32_t targetOf(int32_t word) { return word >> 16; }  // arithmetic: signed
constexpr int32_t makeWord(int32_t opcode, int32_t target, bool iForm = false) {
    return static_cast<int32_t>((static_cast<uint32_t>(target) << 16) |
                                (static_cast<uint32_t>(opcode) & kOpcodeMask) |
                                (iForm ? static_cast<uint32_t>(kIFormFlag) : 0u));
}

// 16-bit halves (lowHalf, highHalf from base/halves.h): several operands pack two symbol
// indexes into one field. Readers take a half as signed, so the "no entry" mark 0xFFFF reads -1.

// ---- Opcodes ----------------------------------------------------------------------------------
//
// Operand notation: idx(N) symbol index of name N in the row of its type; str(s) index of the
// literal string s in row 8; fx(v) round(v * 65536); ang(v) round(v * 256); iang(v)
// round(v) * 256; int(v) round(v); col(v) colour literal 0xRRGGBB. Rounding is to nearest,
// halves to even. Optional operands [..] read -1 when absent. (I): also exists as an I-form.
// style / colour / width are int / col / int; for a point, style is the mark's shape and width
// its size.
enum Opcode : int32_t {
    //                         target  f1       f2       f3       f4      f5      f6      f7
    kOpPoint = 1,            // P       fx x     fx y     style    colour  width           (I)
    kOpLine = 2,             // l       fx x1    fx y1    fx x2    fx y2   style   colour  width (I)
    kOpLinePolar = 3,        // l       fx x     fx y     ang a    style   colour  width   (I)
    kOpCircle = 4,           // cir     fx x     fx y     fx r     colour  width   iang a1 iang a2 (I)
    kOpCopyPoint = 5,        // P = COPY Q:        P  idx Q
    kOpCopyLine = 6,         // l = COPY m:        l  idx m
    kOpCopyCircle = 7,       // cir = COPY cir2:   cir idx cir2
    kOpCross = 8,            // P = CROSS l, m:    P  idx l  idx m  style colour width   (I)
    kOpMiddle = 9,           // P = MIDDLE A, B:   P  idx A  idx B  style colour width   (I)
    kOpMoveCircle = 10,      // MOVECIRCLE cir, P: cir idx P colour width                (I)
    kOpRevert = 11,          // REVERT l:          l
    kOpLineThrough = 12,     // l = LINE A, B:     l  idx A  idx B  style colour width   (I)
    kOpMidline = 13,         // l = MIDLINE A, B:  l  idx A  idx B  style colour width   (I)
    kOpBisector = 14,        // l = BISECTOR m, n: l  idx m  idx n  style colour width   (I)
    kOpLinePolarFrom = 15,   // l = LINEPOLAR P, m, a: l idx P idx m ang a style colour width (I)
    kOpTangent = 16,         // l, m = TANGENT P, cir: l idx m idx P idx cir style colour width (I)
    kOpAdvanceTo = 17,       // P = ADVANCETO A, B, dist: P idx A idx B fx dist style colour width (I)
    kOpAdvanceOn = 18,       // P = ADVANCEON A, l, dist: P idx A idx l fx dist style colour width (I)
    kOpCrossCircleLine = 19, // P, Q = CROSS cir, l: P idx Q idx cir idx l style colour width (I)
    kOpCrossLineCircle = 20, // P, Q = CROSS l, cir: P idx Q idx l idx cir style colour width (I)
    kOpCrossCircles = 21,    // P, Q = CROSS cir, cir2: P idx Q idx cir idx cir2 style colour width (I)
    kOpCircleEnd = 22,       // P, Q = CIRCLEND cir: P idx Q idx cir style colour width   (I)
    kOpCircleThrough = 24,   // cir = CIRCLE A, B: cir idx A idx B colour width iang a1 iang a2 (I)
    kOpCircleTangent = 25,   // cir = CIRCLE A, l: cir idx A idx l colour width iang a1 iang a2 (I)
    kOpArc = 26,             // cir = ARC A, B [, a]: cir idx A idx B iang a colour width (I)
    kOpStartLine = 27,       // l, P = STARTLINE A, a, dist: l idx P idx A ang a fx dist style colour width (I)
    kOpFillTriangle = 28,    // FILLTRIANGLE A, B, D: A idx B idx D colour int k
    kOpFillCircle = 29,      // FILLCIRCLE cir:    cir colour int k
    kOpArcLines = 31,        // cir = ARC l, m, r: cir idx l idx m fx r colour width      (I)
    kOpOrderLines = 32,      // ORDERLINES l, m:   l  idx m
    kOpMarkPoint = 33,       // MARKPOINT P:       P  int k1 int k2
    kOpMarkLine = 34,        // MARKLINE l: l -1 | l, A, B: l idx A idx B k1 k2 k3 |
                             //   l, n1 [, n2 [, n3]]: l (int n1 | 0xFFFF0000) int n2 int n3
    kOpMarkAngleLines = 35,  // MARKANGLE l, m, s: l idx m str s int k1 int k2 int k3
    kOpMarkAnglePoints = 36, // MARKANGLE A, B, D, s: A idx B idx D str s int k2 int k3
    kOpMarkNumberLine = 38,  // MARKNUMBERLINE: the three forms of kOpMarkLine
    kOpMarkNumberAngleLines = 39,   // as 35, str s -1 when absent
    kOpMarkNumberAnglePoints = 40,  // as 36, str s -1 when absent
    kOpCallFast = 45,        // CALL p, FAST [args]: p = procedure number; f1 0; f2..f7 args
    kOpCallPace = 46,        // CALL p, PACE [args]
    kOpCallSlow = 47,        // CALL p, SLOW [args] (TOOL, TOOLS)
    kOpCall = 48,            // CALL p [args] (CONSTRUCT, INTERACT, ANIMATE)
    kOpRepeat = 49,          // REPEAT [k]:        0  int k
    kOpClickable = 52,       // CLICKABLE P1 ..P14: n  point list
    kOpClickableAlongLine = 53,    // CLICKABLE P ALONG l:   P idx l
    kOpClickableAlongCircle = 54,  // CLICKABLE P ALONG cir: P idx cir
    kOpTrace = 55,           // TRACE P1 .. P14:   n  point list
    kOpConstruction = 57,    // header keyword codes: no instruction (see endIndex slot above)
    kOpInteraction = 58,
    kOpAnimation = 59,
    kOpCls = 65,             // CLS [colour]:      0  colour
    kOpScreen = 66,          // SCREEN w, h [, k [, colour]]: 0 int w int h int k colour
    kOpWindow = 67,          // WINDOW w, h:       0  int w int h
    kOpTextWindow = 68,      // TEXTWINDOW x, y, w, h: 0 int x int y int w int h
    kOpText = 72,            // TEXT s [, colour1 [, colour2 [, k]]]: str s colour1 colour2 int k
    kOpTitle = 73,           // TITLE s:           str s
    kOpSpeed = 76,           // SPEED k:           0  int k
    kOpFrameSpeed = 77,      // FRAMESPEED k:      0  int k
    kOpDefaults = 80,        // DEFAULTS values:   0  see kDefaults* below
    kOpToolDefaults = 81,    // TOOLDEFAULTS values: number of values, see kToolDefaults* below
    kOpMenu = 88,            // MENU [c1 [, c2]]:  items  colour1 colour2 slot of closing statement
    kOpMenuItem = 89,        // MENUITEM s:        jump slot  str s
    kOpExitMenu = 90,        // EXITMENU:          jump slot
    kOpEndMenu = 91,         // ENDMENU:           its own slot
    kOpRepeatMenu = 92,      // REPEATMENU:        the slot before the MENU
    kOpStepPoint = 97,       // STEP P, dx, dy:    P  fx dx fx dy
    kOpStepCircle = 98,      // STEP cir, dx, dy [, dr]: cir fx dx fx dy fx dr
    kOpStepPointAlongLine = 102,    // STEP P ALONG l [, dist]: P idx l fx dist
    kOpStepCircleAlongLine = 103,   // STEP cir ALONG l [, dist [, dr]]: cir idx l fx dist fx dr
    kOpStepPointAlongCircle = 104,  // STEP P ALONG cir [, dist]: P idx cir fx dist
    kOpStepCircleAlongCircle = 105, // STEP cir ALONG cir2 [, dist [, dr]]: cir idx cir2 fx dist fx dr
    kOpWait = 128,           // WAIT
    kOpWaitAlways = 129,     // WAITALWAYS
    kOpWaitCount = 130,      // WAIT k:            0  int k
    kOpWaitAlwaysCount = 131,// WAITALWAYS k:      0  int k
    kOpEnd = 255,            // END
};

// Fixed-point and angle scales of the operands.
constexpr int32_t kFixedOne = 65536;   // fx: 16.16
constexpr int32_t kAngleUnit = 256;    // ang, iang: 1/256 degree

// Field 1 of MARKLINE / MARKNUMBERLINE: -1 plain form; high half 0xFFFF numbers form (low half
// int n1); high half 0 two-point form (idx A).
constexpr int32_t kMarkLineNumbers = static_cast<int32_t>(0xFFFF0000u);

// Parameter row (slot 1 of a CONSTRUCTION) and the argument list of a call (fields 2..7 of
// opcodes 45..48): parameter / argument j (0..11) has its 16-bit symbol index in field
// 2 + j / 2, low half for even j, high half for odd j; 0xFFFF (reads -1) marks no entry.
// In the parameter row the type code of parameter j is the nibble at bits 4j of field 0
// (j < 8) or bits 4(j - 8) of field 1 (j >= 8).
constexpr int kMaxParameters = 12;
inline int32_t argumentIndex(const int32_t* fields, int j) {
    int32_t f = fields[2 + j / 2];
    return (j % 2 == 0) ? lowHalf(f) : highHalf(f);
}
inline int32_t parameterType(const int32_t* fields, int j) {
    int32_t f = j < 8 ? fields[0] : fields[1];
    return (f >> (4 * (j % 8))) & 0xF;
}

// Point list of CLICKABLE and TRACE (opcodes 52, 55): target n (1..14); point k (1..n) has its
// symbol index in field 1 + (k - 1) / 2, low half for odd k, high half for even k.
constexpr int kMaxListPoints = 14;
inline int32_t pointListIndex(const int32_t* fields, int k) {
    int32_t f = fields[1 + (k - 1) / 2];
    return (k % 2 == 1) ? lowHalf(f) : highHalf(f);
}

// DEFAULTS (opcode 80): fields 1..7 start at -1, a half that no value replaces stays 0xFFFF.
//   f1 auxColour  f2 paperColour  f3 textColour  f4 styleDefaults (high line style, low shape)
//   f5 lineColour  f6 lineWidth (both halves)  f7 pointDefaults (high size, low arc span)
// TOOLDEFAULTS (opcode 81), fields not given 0:
//   f1 toolSizes (low pencil length, high set-square size)  f2 rulerWidth  f3 pencilColour
//   f4 compassColour  f5 squareColour  f6 protractorColour  f7 rulerColour

// ---- Symbol table and count table ------------------------------------------------------------

// Row t (1 Point, 2 Line, 3 Circle, 7 Procedure) holds the names of type t in declaration
// order: a name's position is its symbol index and, at run time, its object number. Row 8
// holds the literal strings without their quotes, in order of first use, each text once. Rows
// 0, 4, 5 and 6 stay empty. Each row holds exactly counts[t] entries.
struct SymbolTable {
    std::array<std::vector<std::string>, kTypeRows> rows;
};

// The count table: counts[t] (t = 0..8) is the number of entries of row t.

// ---- Error codes ------------------------------------------------------------------------------
//
//  bits 0-7 error number, bits 8-11 A, bits 12-15 B. A position of 16 or more (errors 14, 15
//  and 40, whose A is a token position + 1) keeps its low 4 bits in A and carries into B.
constexpr int32_t makeErrorCode(int32_t number, int32_t a = 0, int32_t b = 0) {
    return (number & 0xFF) + ((a & 0xFF) << 8) + ((b & 0xF) << 12);
}
constexpr int32_t errorNumber(int32_t code) { return code & 0xFF; }
constexpr int32_t errorA(int32_t code) { return (code >> 8) & 0xF; }
constexpr int32_t errorB(int32_t code) { return (code >> 12) & 0xF; }

enum ErrorNumber : int32_t {
    kErrTypeMismatch = 10,        // A type first given / required, B type now used / found
    kErrTooManyArguments = 11,
    kErrTooFewArguments = 12,
    kErrNoKeyword = 13,
    kErrKeywordAsArgument = 14,   // first pass; A token position + 1
    kErrInvalidArgument = 15,     // second pass; A token position + 1
    kErrKeywordPosition = 16,     // A keyword position + 1 (0: ALONG as statement keyword)
    kErrNestedProcedures = 20,
    kErrPassMismatch = 21,
    kErrNoProcedure = 22,
    kErrParameterCountChanged = 23,
    kErrInternal = 24,
    kErrDuplicateProcedure = 26,
    kErrWrongProcedureKind = 27,
    kErrArgumentCount = 28,       // A the parameter count
    kErrArgumentType = 29,        // A argument number from 0, B expected type
    kErrTooManyParameters = 30,
    kErrIllegalInstruction = 31,  // A kind of the enclosing block
    kErrMenuWithoutEnd = 32,
    kErrTooManyMenuItems = 33,
    kErrMenuExpected = 34,
    kErrNoEnd = 36,               // line number 0
    kErrNumberRange = 40,         // A token position + 1: a number that does not fit its field
    kErrUndecidedMarkAngle = 41,  // MARKANGLE / MARKNUMBERANGLE whose operands fix no form
    kErrTooManyNames = 42,        // A the type: more than 32767 names of one type
    kErrScriptTooLarge = 43,      // the program store would exceed its size limit
    kErrMenuTooFar = 44,          // a menu jump slot beyond 32767
};

// Limits that keep every script within bounds.
constexpr int32_t kMaxNamesPerType = 32767;      // indexes travel in signed 16-bit halves
constexpr int64_t kMaxStoreCells = int64_t{1} << 24;  // 64 MB of program store

// The message table holds, from index 10 on, the text of each error number, and below it the
// pieces those texts are made of and the texts the host reports with.
enum MessageIndex : int32_t {
    kMsgNowUsedAs = 1,          // ", now used as "
    kMsgSyntaxInArgument = 2,   // "Syntax error in argument "
    kMsgExpected = 3,           // ": Expected "
    kMsgMainProgram = 4,        // "Main Program."
    kMsgIllegalMessage = 5,     // "Illegal error message generated."
    kMsgReportName = 6,         // "plxerror.txt", the error report beside the script
    kMsgFirstPassSummary = 7,   // " Errors in First Pass."
    kMsgSecondPassSummary = 8,  // " Errors in Second Pass."
    kMsgRuntimeError = 9,       // "Runtime Error in Proc."
};

// The text of a message index (1..44); "" for an index without text.
const char* messageText(int32_t index);

// The text of an error code (PLXS_ERRORMSG). Never fails: an unknown number gives
// "Illegal error message generated.". Only bits 0-15 are read.
std::string errorMessage(int32_t code);

// ---- Compiling --------------------------------------------------------------------------------

// Compiles a script (PLXS_PARSESCRIPT). Reshapes and fills program, symbols and counts.
// Returns 0 (compiled), -1 (errors in the first pass) or -2 (errors in the second pass). On
// errors errorCodes and errorLines are replaced by exactly one entry per error, in the order
// found, with 1-based line numbers (0 for error 36 and 43 raised before any line); on success
// they are left as passed. The store is complete only when the result is 0.
int32_t parseScript(const std::vector<std::string>& lines, ProgramStore& program,
                    std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                    SymbolTable& symbols, std::vector<int32_t>& counts);
// The same over views of the lines (into a script read as one buffer, say). With `warnings`,
// also the lines' warnings (scriptLineWarnings), read from the tokens the compiler cut.
struct ScriptWarning;
int32_t parseScriptLines(const std::vector<std::string_view>& lines, ProgramStore& program,
                    std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                    SymbolTable& symbols, std::vector<int32_t>& counts,
                    std::vector<ScriptWarning>* warnings = nullptr);

// The listing of a compiled script (the --dump text):
//   store B S                       blocks and slots per block
//   b s f0 f1 f2 f3 f4 f5 f6 f7     every slot with a non-zero field, by block then slot;
//                                   fields as unsigned 32-bit lowercase hex without 0x
//   counts c0 c1 ... c8             decimal
//   name t i TEXT                   every symbol-table entry of rows 1 to 8, by index
// Every line ends with "\n".
std::string dumpProgram(const ProgramStore& program, const SymbolTable& symbols,
                        const std::vector<int32_t>& counts);

// ---- Warnings ---------------------------------------------------------------------------------

// A mistake that compiles, or whose error points elsewhere: a name nothing gives a value, a
// procedure without REPEAT or never called, a tab-indented statement, END after the
// procedures, a misspelt speed word or procedure name, an unquoted TEXT, empty fields, a
// non-breaking space. Warnings never change what the compiler does.
struct ScriptWarning {
    int32_t line;      // 1-based
    std::string text;  // one line, without the "warning: " prefix
};

// The warnings of a script, by line. Runs on any script, whether it compiles or not.
std::vector<ScriptWarning> scriptWarnings(const std::vector<std::string>& lines);
std::vector<ScriptWarning> scriptLineWarnings(const std::vector<std::string_view>& lines);
