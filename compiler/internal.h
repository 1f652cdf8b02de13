// internal.h - what the parts of the compiler share: tokens, the compilation record, the
// statement table and the operand encoders. Not for use outside compiler/.
//
// Written in the order a line travels: cut into tokens (tokens.cpp), classified against the
// keyword table and the names, recognised as a statement, then handled by the statement's
// first-pass and second-pass routines (statements.cpp), driven line by line (passes.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/compiler.h"

namespace plxc {

// ---- Tokens -----------------------------------------------------------------------------------

// A line holds at most 20 tokens before a comment; one more entry lets readers look one past.
constexpr int kMaxTokens = 20;
constexpr int kTokenSlots = kMaxTokens + 1;

// Cuts the next token of `line` from `pos` (blank, comma and "=" separate; a quoted or
// parenthesised token runs to its closing byte; the byte after a token is skipped). Returns
// false when the line holds no further token.
bool nextToken(std::string_view line, size_t& pos, std::string_view& token);

// Keyword code of a token: -1 if its first byte is below "A", else the code of the token
// upper-cased (I-forms carry 0x4000), or 0 for no keyword.
int32_t keywordCode(std::string_view token);

// Statement keyword codes: what kKeywords gives for a keyword, what the statement table is keyed
// by. Most equal the opcode the statement builds; several spellings share one code, and where
// one keyword heads statements of several opcodes the first pass picks the opcode (see
// kStatements). The combinations (CLICKABLE .. ALONG, STEP .. ALONG) are formed from two
// keywords of a line.
enum KeywordCode : int32_t {
    kKeywordPoint = kOpPoint,
    kKeywordLine = kOpLine,                     // LINE x1, .. and l = LINE A, B
    kKeywordLinePolar = kOpLinePolar,           // LINEPOLAR x, .. and l = LINEPOLAR P, m, a
    kKeywordCircle = kOpCircle,                 // CIRCLE x, .. and cir = CIRCLE A, B / A, l
    kKeywordCopy = kOpCopyPoint,                // the first pass picks point, line or circle
    kKeywordCross = kOpCross,                   // and the two-point crossings
    kKeywordMiddle = kOpMiddle,
    kKeywordMoveCircle = kOpMoveCircle,
    kKeywordRevert = kOpRevert,
    kKeywordMidlineOrBisector = kOpMidline,     // MIDLINE and BISECTOR: kOpMidline or kOpBisector
    kKeywordTangent = kOpTangent,
    kKeywordAdvanceTo = kOpAdvanceTo,
    kKeywordAdvanceOn = kOpAdvanceOn,
    kKeywordCircleEnd = kOpCircleEnd,           // CIRCLEND, CIRCLEEND, ENDCIRCLE
    kKeywordArc = kOpArc,                       // kOpArc or kOpArcLines
    kKeywordStartLine = kOpStartLine,
    kKeywordFillTriangle = kOpFillTriangle,
    kKeywordFillCircle = kOpFillCircle,
    kKeywordFill = 30,                          // FILL: kOpFillTriangle or kOpFillCircle
    kKeywordOrderLines = kOpOrderLines,
    kKeywordMarkPoint = kOpMarkPoint,
    kKeywordMarkLine = kOpMarkLine,
    kKeywordMarkAngle = kOpMarkAngleLines,      // one of the four angle marks
    kKeywordMarkNumberLine = kOpMarkNumberLine, // MARKNUMBERLINE, MARKNLINE
    kKeywordMarkNumberAngle = kOpMarkNumberAngleLines,  // MARKNUMBERANGLE, MARKNANGLE
    kKeywordFast = kOpCallFast,                 // FAST, PACE, SLOW: after CALL p
    kKeywordPace = kOpCallPace,
    kKeywordSlow = kOpCallSlow,                 // SLOW, TOOL, TOOLS
    kKeywordCall = kOpCall,                     // CALL, CONSTRUCT, INTERACT, ANIMATE
    kKeywordRepeat = kOpRepeat,
    kKeywordClickable = kOpClickable,
    kKeywordClickableAlong = kOpClickableAlongLine,  // CLICKABLE .. ALONG: line or circle
    kKeywordTrace = kOpTrace,
    kKeywordConstruction = kOpConstruction,
    kKeywordInteraction = kOpInteraction,
    kKeywordAnimation = kOpAnimation,
    kKeywordCls = kOpCls,
    kKeywordScreen = kOpScreen,
    kKeywordWindow = kOpWindow,
    kKeywordTextWindow = kOpTextWindow,         // TEXTWINDOW, TWINDOW
    kKeywordText = kOpText,
    kKeywordTitle = kOpTitle,
    kKeywordSpeed = kOpSpeed,
    kKeywordFrameSpeed = kOpFrameSpeed,         // FRAMESPEED, FRAME
    kKeywordDefaults = kOpDefaults,
    kKeywordToolDefaults = kOpToolDefaults,
    kKeywordMenu = kOpMenu,
    kKeywordMenuItem = kOpMenuItem,
    kKeywordExitMenu = kOpExitMenu,
    kKeywordEndMenu = kOpEndMenu,
    kKeywordRepeatMenu = kOpRepeatMenu,
    kKeywordStep = kOpStepPoint,                // kOpStepPoint or kOpStepCircle
    kKeywordStepAlong = 98,                     // STEP .. ALONG: one of the four kOpStep..Along
    kKeywordDefault = 100,                      // DEFAULT: an operand, no statement
    kKeywordAlong = 102,                        // ALONG: only after CLICKABLE or STEP
    kKeywordWait = kOpWait,                     // kOpWait or kOpWaitCount
    kKeywordWaitAlways = kOpWaitAlways,         // kOpWaitAlways or kOpWaitAlwaysCount
    kKeywordEnd = kOpEnd,
};
constexpr int32_t kCommentWord = -1;
constexpr int32_t kNewStringWord = static_cast<int32_t>(0xFFFF0008u);

constexpr int32_t typeOfWord(int32_t word) { return word & 0xFF; }
constexpr int32_t indexOfWord(int32_t word) { return word >> 16; }

// Numeric value of a token: &H, &O, &B numbers, else a decimal number read as far as it goes;
// 0 when there is none. Overflow gives an infinity, never a trap.
double numberValue(std::string_view text);
// Value of a colour literal before its range check (0x.., (r, g, b), ..h, or a number).
double colourNumber(std::string_view text);
// Round to nearest, halves to even.
double roundHalfEven(double v);

// ---- Names ------------------------------------------------------------------------------------

// FNV-1a: names and texts are short, and a simple byte loop hashes them faster than the
// library's hash.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        uint64_t h = 14695981039346656037ull;
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<size_t>(h);
    }
};
using TextIndex = std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>>;

// ---- The compilation --------------------------------------------------------------------------

// One call of parseScript: the caller's tables, the look-up indexes that mirror the symbol
// table, the pass state and the errors found so far.
struct Compilation {
    Compilation(const std::vector<std::string>& l, ProgramStore& p, SymbolTable& s, std::vector<int32_t>& n)
        : lines(l), program(p), symbols(s), counts(n) {}
    const std::vector<std::string>& lines;
    ProgramStore& program;
    SymbolTable& symbols;
    std::vector<int32_t>& counts;

    TextIndex names;     // name -> token word (index << 16 | type) of its one row
    TextIndex strings;   // literal string -> index in row 8
    std::unordered_map<int32_t, int32_t> procedureByName;  // nameIndex -> procedure number

    int32_t block = 0;
    int32_t slot = 1;
    int32_t resumeSlot = 0;
    int32_t procCount = 0;
    int32_t headerLines = 0;    // procedure header lines counted by the survey
    int32_t boundL = 0;         // the survey's slot bound L
    std::vector<uint8_t> claimed;  // second pass: menu statements claimed by a MENU, by main slot
    std::vector<int32_t> menuWalk; // second pass: see menuWalkFrom in statements.cpp

    std::vector<int32_t> errorCodes;
    std::vector<int32_t> errorLines;
};

// ---- A recognised line ------------------------------------------------------------------------

struct Statement {
    std::array<std::string_view, kTokenSlots> text{};
    std::array<int32_t, kTokenSlots> word{};  // 0 beyond the last token
    int v = 0;           // tokens before any comment
    int m = 0;           // position of the statement keyword
    int32_t k = 0;       // statement keyword code, I-form bit removed
    int32_t t = 0;       // kIFormFlag or 0
    int32_t q = 0;       // first pass: the opcode being built
    int32_t q1 = 0;      // second pass: the opcode the first pass left in the slot
    int32_t kind = 0;    // kind of the current block
    std::array<int32_t, kFields> out{};  // second pass: the instruction being built
    int32_t type(int token) const { return typeOfWord(word[static_cast<size_t>(token)]); }
    int32_t index(int token) const { return indexOfWord(word[static_cast<size_t>(token)]); }
};

// Cuts and classifies a line (first or second pass) and finds its statement keyword.
// Returns 0, 255 for a blank or comment line, or an error code; a keyword beyond the allowed
// combinations is `secondKeywordError` (14 or 15) with A = its position + 1.
int32_t recognise(const Compilation& c, std::string_view line, Statement& s,
                  int32_t secondKeywordError);

// ---- Statements -------------------------------------------------------------------------------

// The first-pass line analysis: returns 0 (opcode written), 255 or an error code.
int32_t analyseLine(Compilation& c, std::string_view line);
// The second-pass compilation of one line: returns 0, 255 or an error code; `keyword` receives
// the statement keyword (to tell header lines).
int32_t compileLine(Compilation& c, std::string_view line, int32_t& keyword);

// Operand encodings of the instruction layouts.
enum class Enc : uint8_t { None, Idx, Str, Fx, Ang, Iang, Int, Col, Floor, Floor256 };

// Prepares the MENU scans of the second pass over the main program's slots.
void prepareMenuWalk(Compilation& c);

// Encodes the number in `text` as `enc` (not Idx / Str). Returns false when it does not fit
// its 32-bit field.
bool encodeNumber(Enc enc, std::string_view text, int32_t& out);

}  // namespace plxc
