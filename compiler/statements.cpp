// statements.cpp - what every statement means to the two passes.
//
// [SECTION] Instruction layouts: for each opcode, where its target and operands come from.
// [SECTION] First-pass rules: declaring names, choosing the opcode.
// [SECTION] Second-pass rules: checking types and context, filling the instruction.
// [SECTION] Statement table: one row per statement keyword and keyword position.
// [SECTION] Line analysis (first pass) and line compilation (second pass).
//
// Tokens are counted from 0 including the keyword; "v" is the number of tokens before any
// comment. Operands beyond the last token are optional and stored as -1.
#include <algorithm>
#include <cstring>

#include "compiler/internal.h"

namespace plxc {

// ============================================================================================
// [SECTION] Instruction layouts
// ============================================================================================

struct Operand {
    int8_t token;  // source token, -1 for none
    Enc enc;
};
constexpr Operand none() { return {-1, Enc::None}; }
constexpr Operand idx(int8_t t) { return {t, Enc::Idx}; }
constexpr Operand str(int8_t t) { return {t, Enc::Str}; }
constexpr Operand fx(int8_t t) { return {t, Enc::Fx}; }
constexpr Operand ang(int8_t t) { return {t, Enc::Ang}; }
constexpr Operand iang(int8_t t) { return {t, Enc::Iang}; }
constexpr Operand in(int8_t t) { return {t, Enc::Int}; }
constexpr Operand col(int8_t t) { return {t, Enc::Col}; }

struct Layout {
    Operand target;
    std::array<Operand, 7> field;  // fields 1 to 7
    bool special = false;          // filled by its statement's own rule
    bool exists = true;            // false: no opcode has this number
};
constexpr Layout special(Operand target) { return {target, {}, true}; }

// The layout of every opcode, one case each: a forgotten opcode is a -Wswitch error, a second
// case for one opcode a compile error. Rows marked special are laid out by their statement's
// rule (call arguments, point lists, settings, menus, the three forms of MARKLINE).
constexpr Layout layoutOf(Opcode opcode) {
    switch (opcode) {
    //   opcode                            target  fields 1 to 7                                  statement
    case kOpPoint:                  return {idx(1), {fx(2), fx(3), in(4), col(5), in(6)}};  // POINT
    case kOpLine:                   return {idx(1), {fx(2), fx(3), fx(4), fx(5), in(6), col(7), in(8)}};  // LINE
    case kOpLinePolar:              return {idx(1), {fx(2), fx(3), ang(4), in(5), col(6), in(7)}};  // LINEPOLAR
    case kOpCircle:                 return {idx(1), {fx(2), fx(3), fx(4), col(5), in(6), iang(7), iang(8)}};  // CIRCLE
    case kOpCopyPoint:              return {idx(0), {idx(2)}};  // COPY
    case kOpCopyLine:               return {idx(0), {idx(2)}};  // COPY
    case kOpCopyCircle:             return {idx(0), {idx(2)}};  // COPY
    case kOpCross:                  return {idx(0), {idx(2), idx(3), in(4), col(5), in(6)}};  // CROSS
    case kOpMiddle:                 return {idx(0), {idx(2), idx(3), in(4), col(5), in(6)}};  // MIDDLE
    case kOpMoveCircle:             return {idx(1), {idx(2), col(3), in(4)}};  // MOVECIRCLE
    case kOpRevert:                 return {idx(1), {}};  // REVERT
    case kOpLineThrough:            return {idx(0), {idx(2), idx(3), in(4), col(5), in(6)}};  // LINE
    case kOpMidline:                return {idx(0), {idx(2), idx(3), in(4), col(5), in(6)}};  // MIDLINE
    case kOpBisector:               return {idx(0), {idx(2), idx(3), in(4), col(5), in(6)}};  // BISECTOR
    case kOpLinePolarFrom:          return {idx(0), {idx(2), idx(3), ang(4), in(5), col(6), in(7)}};  // LINEPOLAR
    case kOpTangent:                return {idx(0), {idx(1), idx(3), idx(4), in(5), col(6), in(7)}};  // TANGENT
    case kOpAdvanceTo:              return {idx(0), {idx(2), idx(3), fx(4), in(5), col(6), in(7)}};  // ADVANCETO
    case kOpAdvanceOn:              return {idx(0), {idx(2), idx(3), fx(4), in(5), col(6), in(7)}};  // ADVANCEON
    case kOpCrossCircleLine:        return {idx(0), {idx(1), idx(3), idx(4), in(5), col(6), in(7)}};  // CROSS
    case kOpCrossLineCircle:        return {idx(0), {idx(1), idx(3), idx(4), in(5), col(6), in(7)}};  // CROSS
    case kOpCrossCircles:           return {idx(0), {idx(1), idx(3), idx(4), in(5), col(6), in(7)}};  // CROSS
    case kOpCircleEnd:              return {idx(0), {idx(1), idx(3), in(4), col(5), in(6)}};  // CIRCLEND
    case kOpCircleThrough:          return {idx(0), {idx(2), idx(3), col(4), in(5), iang(6), iang(7)}};  // CIRCLE
    case kOpCircleTangent:          return {idx(0), {idx(2), idx(3), col(4), in(5), iang(6), iang(7)}};  // CIRCLE
    case kOpArc:                    return {idx(0), {idx(2), idx(3), iang(4), col(5), in(6)}};  // ARC
    case kOpStartLine:              return {idx(0), {idx(1), idx(3), ang(4), fx(5), in(6), col(7), in(8)}};  // STARTLINE
    case kOpFillTriangle:           return {idx(1), {idx(2), idx(3), col(4), in(5)}};  // FILLTRIANGLE
    case kOpFillCircle:             return {idx(1), {col(2), in(3)}};  // FILLCIRCLE
    case kOpArcLines:               return {idx(0), {idx(2), idx(3), fx(4), col(5), in(6)}};  // ARC
    case kOpOrderLines:             return {idx(1), {idx(2)}};  // ORDERLINES
    case kOpMarkPoint:              return {idx(1), {in(2), in(3)}};  // MARKPOINT
    case kOpMarkLine:               return special(idx(1));  // MARKLINE
    case kOpMarkAngleLines:         return {idx(1), {idx(2), str(3), in(4), in(5), in(6)}};  // MARKANGLE
    case kOpMarkAnglePoints:        return {idx(1), {idx(2), idx(3), str(4), in(5), in(6)}};  // MARKANGLE
    case kOpMarkNumberLine:         return special(idx(1));  // MARKNUMBERLINE
    case kOpMarkNumberAngleLines:   return {idx(1), {idx(2), str(3), in(4), in(5), in(6)}};  // MARKNUMBERANGLE
    case kOpMarkNumberAnglePoints:  return {idx(1), {idx(2), idx(3), str(4), in(5), in(6)}};  // MARKNUMBERANGLE
    case kOpCallFast:               return special(none());  // CALL FAST
    case kOpCallPace:               return special(none());  // CALL PACE
    case kOpCallSlow:               return special(none());  // CALL SLOW
    case kOpCall:                   return special(none());  // CALL
    case kOpRepeat:                 return {none(), {in(1)}};  // REPEAT
    case kOpClickable:              return special(none());  // CLICKABLE
    case kOpClickableAlongLine:     return {idx(1), {idx(3)}};  // CLICKABLE ALONG
    case kOpClickableAlongCircle:   return {idx(1), {idx(3)}};  // CLICKABLE ALONG
    case kOpTrace:                  return special(none());  // TRACE
    case kOpConstruction:           return special(none());  // CONSTRUCTION
    case kOpInteraction:            return special(none());  // INTERACTION
    case kOpAnimation:              return special(none());  // ANIMATION
    case kOpCls:                    return {none(), {col(1)}};  // CLS
    case kOpScreen:                 return {none(), {in(1), in(2), in(3), col(4)}};  // SCREEN
    case kOpWindow:                 return {none(), {in(1), in(2)}};  // WINDOW
    case kOpTextWindow:             return {none(), {in(1), in(2), in(3), in(4)}};  // TEXTWINDOW
    case kOpText:                   return {str(1), {col(2), col(3), in(4)}};  // TEXT
    case kOpTitle:                  return {str(1), {}};  // TITLE
    case kOpSpeed:                  return {none(), {in(1)}};  // SPEED
    case kOpFrameSpeed:             return {none(), {in(1)}};  // FRAMESPEED
    case kOpDefaults:               return special(none());  // DEFAULTS
    case kOpToolDefaults:           return special(none());  // TOOLDEFAULTS
    case kOpMenu:                   return special(none());  // MENU
    case kOpMenuItem:               return special(none());  // MENUITEM
    case kOpExitMenu:               return special(none());  // EXITMENU
    case kOpEndMenu:                return special(none());  // ENDMENU
    case kOpRepeatMenu:             return special(none());  // REPEATMENU
    case kOpStepPoint:              return {idx(1), {fx(2), fx(3)}};  // STEP
    case kOpStepCircle:             return {idx(1), {fx(2), fx(3), fx(4)}};  // STEP
    case kOpStepPointAlongLine:     return {idx(1), {idx(3), fx(4)}};  // STEP ALONG
    case kOpStepCircleAlongLine:    return {idx(1), {idx(3), fx(4), fx(5)}};  // STEP ALONG
    case kOpStepPointAlongCircle:   return {idx(1), {idx(3), fx(4)}};  // STEP ALONG
    case kOpStepCircleAlongCircle:  return {idx(1), {idx(3), fx(4), fx(5)}};  // STEP ALONG
    case kOpWait:                   return {none(), {}};  // WAIT
    case kOpWaitAlways:             return {none(), {}};  // WAITALWAYS
    case kOpWaitCount:              return {none(), {in(1)}};  // WAIT
    case kOpWaitAlwaysCount:        return {none(), {in(1)}};  // WAITALWAYS
    case kOpEnd:                    return {none(), {}};  // END
    }
    return {none(), {}, false, false};  // a number that is no opcode
}

// The layouts by opcode number. (Fields a row leaves out are Operand{0, None}: None, not the
// token number, marks them unused.)
constexpr std::array<Layout, 256> layoutTable() {
    std::array<Layout, 256> table{};
    for (int32_t op = 0; op < 256; ++op) table[static_cast<size_t>(op)] = layoutOf(static_cast<Opcode>(op));
    return table;
}
constexpr std::array<Layout, 256> kLayouts = layoutTable();

constexpr bool hasLayout(int32_t opcode) {
    return opcode >= 0 && opcode < 256 && kLayouts[static_cast<size_t>(opcode)].exists;
}

static const Layout* findLayout(int32_t opcode) {
    return hasLayout(opcode) ? &kLayouts[static_cast<size_t>(opcode)] : nullptr;
}

// Value of one operand; false (with *error set) when a number does not fit its field.
static bool operandValue(const Statement& s, Operand o, int32_t& value, int32_t& error) {
    if (o.enc == Enc::None || o.token < 0) { value = 0; return true; }
    if (o.token >= s.v) { value = -1; return true; }  // optional operand left out
    if (o.enc == Enc::Idx || o.enc == Enc::Str) {
        value = s.index(o.token);
        return true;
    }
    if (encodeNumber(o.enc, s.text[static_cast<size_t>(o.token)], value)) return true;
    error = makeErrorCode(kErrNumberRange, o.token + 1);
    return false;
}

// Fills the instruction buffer from the layout of `opcode`.
static int32_t fillLayout(Statement& s, int32_t opcode) {
    const Layout* layout = findLayout(opcode);
    if (layout == nullptr) return makeErrorCode(kErrPassMismatch);
    int32_t error = 0;
    int32_t target = 0;
    if (layout->target.enc != Enc::None) target = s.index(layout->target.token);
    s.out[0] = makeWord(opcode, target, s.t != 0);
    for (int f = 0; f < 7; ++f)
        if (!operandValue(s, layout->field[static_cast<size_t>(f)], s.out[static_cast<size_t>(f + 1)], error)) return error;
    return 0;
}

// ============================================================================================
// [SECTION] First-pass rules
// ============================================================================================

static int32_t mismatch(int32_t a, int32_t b) { return makeErrorCode(kErrTypeMismatch, a, b); }

// Gives the name of token k the type T at its first use, or checks that it has it. A literal
// string never names an object. Later tokens of the line with the same text follow at once.
static int32_t declare(Compilation& c, Statement& s, int k, int32_t type) {
    int32_t found = s.type(k);
    if (found == type) return 0;
    if (found != kTypeNone) return mismatch(found, type);
    int32_t count = c.counts[static_cast<size_t>(type)];
    if (count >= kMaxNamesPerType) return makeErrorCode(kErrTooManyNames, type);
    std::string_view name = s.text[static_cast<size_t>(k)];
    c.symbols.rows[static_cast<size_t>(type)].emplace_back(name);
    c.counts[static_cast<size_t>(type)] = count + 1;
    int32_t word = (count << 16) | type;
    c.names.insert(name, word);
    for (int j = 0; j < s.v; ++j)
        if (s.word[static_cast<size_t>(j)] == kTypeNone && s.text[static_cast<size_t>(j)] == name)
            s.word[static_cast<size_t>(j)] = word;
    return 0;
}

static int32_t declareAll(Compilation& c, Statement& s, std::initializer_list<int> tokens, int32_t type) {
    for (int k : tokens)
        if (int32_t e = declare(c, s, k, type)) return e;
    return 0;
}

// Token k must be a literal string; a new text joins row 8.
static int32_t requireString(Compilation& c, Statement& s, int k) {
    if (s.type(k) != kTypeLiteralString) return mismatch(kTypeLiteralString, s.type(k));
    if (s.word[static_cast<size_t>(k)] != kNewStringWord) return 0;
    int32_t count = c.counts[kTypeLiteralString];
    if (count >= kMaxNamesPerType) return makeErrorCode(kErrTooManyNames, kTypeLiteralString);
    std::string_view text = s.text[static_cast<size_t>(k)];
    c.symbols.rows[kTypeLiteralString].emplace_back(text);
    c.counts[kTypeLiteralString] = count + 1;
    c.strings.insert(text, count);
    s.word[static_cast<size_t>(k)] = (count << 16) | kTypeLiteralString;
    return 0;
}

// cir = CIRCLE A, x: x a line gives the tangent circle, a point (or not yet known) the circle
// through it.
static int32_t circleFrom1(Compilation&, Statement& s) {
    int32_t third = s.type(3);
    if (third == kTypeLine) s.q = s.t + kOpCircleTangent;
    else if (third == kTypePoint || third == kTypeNone) s.q = s.t + kOpCircleThrough;
    else return mismatch(third, kTypePoint);
    return 0;
}

// x = COPY y: the opcode follows the types; nothing is declared.
static int32_t copy1(Compilation&, Statement& s) {
    int32_t target = s.type(0);
    bool targetIsPoint = target == kTypePoint;
    if (target == kTypeLine) s.q = kOpCopyLine;
    else if (target == kTypeCircle) s.q = kOpCopyCircle;
    else if (target == kTypePoint || target == kTypeNone) s.q = kOpCopyPoint;
    else return mismatch(target, kTypePoint);
    int32_t source = s.type(2);
    int32_t wanted = s.q - 4;
    switch (source) {
        case kTypeNone: return 0;
        case kTypePoint: return s.q >= kOpCopyLine ? mismatch(kTypePoint, wanted) : 0;
        case kTypeLine: return (s.q == kOpCopyCircle || targetIsPoint) ? mismatch(kTypeLine, wanted) : 0;
        case kTypeCircle: return (s.q == kOpCopyLine || targetIsPoint) ? mismatch(kTypeCircle, wanted) : 0;
        default: return mismatch(source, wanted);
    }
}

// P, Q = CROSS x, y: at most one of x and y may be a line.
static int32_t crossTwo1(Compilation&, Statement& s) {
    s.q = s.t + kOpCrossCircles;
    int32_t third = s.type(3);
    if (third == kTypeLine) s.q = s.t + kOpCrossLineCircle;
    else if (third != kTypeCircle && third != kTypeNone) return mismatch(third, kTypeCircle);
    int32_t fourth = s.type(4);
    if (fourth == kTypeLine) {
        if (s.q == s.t + kOpCrossLineCircle) return mismatch(kTypeLine, kTypeCircle);
        s.q = s.t + kOpCrossLineCircle;
    } else if (fourth != kTypeCircle && fourth != kTypeNone) {
        return mismatch(fourth, kTypeCircle);
    }
    return 0;
}

// l = MIDLINE A, B (two points) or l = BISECTOR m, n (two lines).
static int32_t midline1(Compilation&, Statement& s) {
    s.q = s.t + kOpMidline;
    int32_t second = s.type(2);
    if (second == kTypeLine) s.q = s.t + kOpBisector;
    else if (second != kTypePoint && second != kTypeNone) return mismatch(second, kTypePoint);
    int32_t third = s.type(3);
    if (third != kTypePoint && third != kTypeLine && third != kTypeNone)
        return mismatch(third, s.q - s.t - 12);
    if ((second == kTypeLine && third == kTypePoint) || (second == kTypePoint && third == kTypeLine))
        return mismatch(third, second);
    return 0;
}

// cir = ARC A, B (about a point) or cir = ARC l, m, r (between two lines).
static int32_t arc1(Compilation&, Statement& s) {
    s.q = s.t + kOpArc;
    int32_t second = s.type(2);
    if (second == kTypeLine) s.q = s.t + kOpArcLines;
    else if (second != kTypePoint && second != kTypeNone) return mismatch(second, kTypePoint);
    return 0;
}

static int32_t needTokens(const Statement& s, int least) {
    return s.v < least ? makeErrorCode(kErrTooFewArguments) : 0;
}

// FILL: a triangle of three points or a disc, told by the types of its operands.
static int32_t fill1(Compilation& c, Statement& s) {
    int32_t first = s.type(1);
    bool triangle;
    if (first == kTypePoint) triangle = true;
    else if (first == kTypeCircle) triangle = false;
    else if (first == kTypeNone)
        triangle = s.type(2) == kTypePoint || s.type(3) == kTypePoint ||
                   (s.type(2) != kTypeNumber && s.type(2) != kTypeLiteralNumber);
    else return mismatch(first, kTypePoint);
    if (triangle) {
        s.q = kOpFillTriangle;
        if (int32_t e = needTokens(s, 4)) return e;
        return declareAll(c, s, {1, 2, 3}, kTypePoint);
    }
    s.q = kOpFillCircle;
    return declare(c, s, 1, kTypeCircle);
}

// MARKLINE l [, A, B | n1 [, n2 [, n3]]]: token 2 tells the form.
static int32_t markLine1(Compilation& c, Statement& s) {
    s.q = s.k;
    if (s.v <= 2) return 0;
    int32_t second = s.type(2);
    if (second == kTypeNone) {
        if (int32_t e = declare(c, s, 2, kTypePoint)) return e;
        second = kTypePoint;
    } else if (second != kTypePoint && second != kTypeLiteralNumber) {
        return mismatch(second, kTypePoint);
    }
    if (second == kTypePoint) {
        if (int32_t e = needTokens(s, 4)) return e;
        return declare(c, s, 3, kTypePoint);
    }
    if (s.v > 3 && s.type(3) != kTypeLiteralNumber) return mismatch(s.type(3), kTypeLiteralNumber);
    return 0;
}

// MARKANGLE and MARKNUMBERANGLE: three points or two lines, then the label; `labelRequired`
// for MARKANGLE, whose label must be given.
static int32_t markAngle(Compilation& c, Statement& s, bool labelRequired) {
    int32_t first = s.type(1);
    bool threePoints = first == kTypePoint ||
                       (first == kTypeNone && (s.type(2) == kTypePoint || s.type(3) == kTypePoint));
    bool twoLines = !threePoints &&
                    (first == kTypeLine || (first == kTypeNone && s.type(2) == kTypeLine));
    if (!threePoints && !twoLines) {
        if (first == kTypeNone) return makeErrorCode(kErrUndecidedMarkAngle);
        return mismatch(first, kTypePoint);
    }
    int label = threePoints ? 4 : 3;
    if (int32_t e = needTokens(s, labelRequired ? label + 1 : label)) return e;
    if (threePoints) {
        s.q = labelRequired ? kOpMarkAnglePoints : kOpMarkNumberAnglePoints;
        if (int32_t e = declareAll(c, s, {1, 2, 3}, kTypePoint)) return e;
    } else {
        s.q = labelRequired ? kOpMarkAngleLines : kOpMarkNumberAngleLines;
        if (int32_t e = declareAll(c, s, {1, 2}, kTypeLine)) return e;
    }
    if (labelRequired || s.v > label) return requireString(c, s, label);
    return 0;
}
static int32_t markAngle1(Compilation& c, Statement& s) { return markAngle(c, s, true); }
static int32_t markNumberAngle1(Compilation& c, Statement& s) { return markAngle(c, s, false); }

// CLICKABLE P1 .. and TRACE P1 ..: every operand is a point.
static int32_t pointList1(Compilation& c, Statement& s) {
    s.q = s.k;
    for (int k = 1; k < s.v; ++k)
        if (int32_t e = declare(c, s, k, kTypePoint)) return e;
    return 0;
}

// CLICKABLE P ALONG path: the path is a line or a circle.
static int32_t clickAlong1(Compilation&, Statement& s) {
    int32_t path = s.type(3);
    if (path == kTypeLine || path == kTypeNone) s.q = kOpClickableAlongLine;
    else if (path == kTypeCircle) s.q = kOpClickableAlongCircle;
    else return mismatch(kTypeLine, path);
    return 0;
}

// CONSTRUCTION, INTERACTION, ANIMATION name [parameters]: notes the name's index (field 3)
// and parameter count (field 2) in the main program's current slot for the driver.
static int32_t header1(Compilation& c, Statement& s) {
    if (c.block != 0)
        return makeErrorCode(kErrIllegalInstruction, c.program.at(c.block, 0, kHeaderKind));
    if (int32_t e = declare(c, s, 1, kTypeProcedure)) return e;
    bool construction = s.k == kOpConstruction;
    if (construction && s.v > kMaxParameters + 2) return makeErrorCode(kErrTooManyParameters);
    int32_t name = s.index(1);
    if (c.procedureByName.count(name) != 0) return makeErrorCode(kErrDuplicateProcedure);
    c.program.at(0, c.slot, kHeaderParamCount) = construction ? s.v - 2 : 0;
    c.program.at(0, c.slot, kHeaderNameIndex) = name;
    c.firstNoteSlot = std::min(c.firstNoteSlot, c.slot);
    s.q = s.k;
    return 0;
}

// TEXT, TITLE, MENUITEM: token 1 is the text.
static int32_t text1(Compilation& c, Statement& s) {
    s.q = s.k;
    return requireString(c, s, 1);
}

// STEP x, dx, dy [, dr]: a point takes two steps, a circle may also grow.
static int32_t step1(Compilation&, Statement& s) {
    int32_t object = s.type(1);
    if (object == kTypePoint) {
        s.q = kOpStepPoint;
        return s.v > 4 ? makeErrorCode(kErrTooManyArguments) : 0;
    }
    if (object == kTypeNone || object == kTypeCircle) {
        s.q = kOpStepCircle;
        return s.v > 5 ? makeErrorCode(kErrTooManyArguments) : 0;
    }
    return mismatch(kTypePoint, object);
}

// STEP x ALONG path: a point or circle moved along a line or circle.
static int32_t stepAlong1(Compilation&, Statement& s) {
    int32_t object = s.type(1);
    int32_t path = s.type(3);
    if (object != kTypePoint && object != kTypeNone && object != kTypeCircle) return mismatch(kTypeLine, object);
    if (path != kTypeLine && path != kTypeNone && path != kTypeCircle) return mismatch(kTypeLine, path);
    bool circle = object == kTypeCircle;
    bool alongCircle = path == kTypeCircle;
    s.q = alongCircle ? (circle ? kOpStepCircleAlongCircle : kOpStepPointAlongCircle)
                      : (circle ? kOpStepCircleAlongLine : kOpStepPointAlongLine);
    return 0;
}

// WAIT [k], WAITALWAYS [k]: the count, if given, is a number.
static int32_t wait1(Compilation&, Statement& s) {
    s.q = s.k;
    if (s.v < 2) return 0;
    if (s.type(1) != kTypeLiteralNumber) return mismatch(kTypeLiteralNumber, s.type(1));
    s.q = s.k + 2;
    return 0;
}

// ============================================================================================
// [SECTION] Second-pass rules
// ============================================================================================

// cir = CIRCLE A, x: decided again now that every name has its type.
static int32_t circleFrom2(Compilation&, Statement& s) {
    int32_t op = opcodeOf(s.q1);
    if (op == kOpCircleThrough) {
        int32_t third = s.type(3);
        if (third == kTypeLine) op = kOpCircleTangent;
        else if (third != kTypePoint) return mismatch(third, kTypePoint);
    }
    return fillLayout(s, op);
}

static int32_t copy2(Compilation&, Statement& s) {
    int32_t target = s.type(0);
    if (target != s.type(2) || target < kTypePoint || target > kTypeCircle)
        return mismatch(target, opcodeOf(s.q1) - 4);
    return fillLayout(s, kOpCopyPoint + target - kTypePoint);
}

static int32_t crossTwo2(Compilation&, Statement& s) {
    int32_t a = s.type(3);
    int32_t b = s.type(4);
    int32_t op = 0;
    if (a == kTypeCircle && b == kTypeCircle) op = kOpCrossCircles;
    else if (a == kTypeCircle && b == kTypeLine) op = kOpCrossCircleLine;
    else if (a == kTypeLine && b == kTypeCircle) op = kOpCrossLineCircle;
    else return mismatch(a, kTypeCircle);
    return fillLayout(s, op);
}

static int32_t midline2(Compilation&, Statement& s) {
    int32_t a = s.type(2);
    int32_t b = s.type(3);
    if (a == kTypePoint && b == kTypePoint) return fillLayout(s, kOpMidline);
    if (a == kTypeLine && b == kTypeLine) return fillLayout(s, kOpBisector);
    return mismatch(a, kTypePoint);
}

static int32_t arc2(Compilation&, Statement& s) {
    int32_t a = s.type(2);
    int32_t b = s.type(3);
    if (a == kTypePoint && b == kTypePoint) return fillLayout(s, kOpArc);
    if (a == kTypeLine && b == kTypeLine) {
        if (s.v < 5) return makeErrorCode(kErrTooFewArguments);  // the radius is required
        return fillLayout(s, kOpArcLines);
    }
    return mismatch(a, kTypePoint);
}

// Writes `operands` into consecutive fields from `field`.
static int32_t fillOperands(Statement& s, int field, std::initializer_list<Operand> operands) {
    int32_t error = 0;
    for (Operand o : operands)
        if (!operandValue(s, o, s.out[static_cast<size_t>(field++)], error)) return error;
    return 0;
}

// MARKLINE l | l, A, B [, k1 [, k2 [, k3]]] | l, n1 [, n2 [, n3]].
static int32_t markLine2(Compilation&, Statement& s) {
    s.out[0] = makeWord(s.k, s.index(1));
    int32_t second = s.type(2);
    if (second == kTypePoint) {
        if (s.type(3) != kTypePoint) return mismatch(s.type(3), kTypePoint);
        return fillOperands(s, 1, {idx(2), idx(3), in(4), in(5), in(6)});
    }
    if (second == kTypeLiteralNumber) {
        if (int32_t e = fillOperands(s, 1, {in(2), in(3), in(4)})) return e;
        s.out[1] |= kMarkLineNumbers;
        return 0;
    }
    if (second == kTypeNone) {
        s.out[1] = -1;
        return 0;
    }
    return mismatch(second, kTypePoint);
}

static int32_t findProcedure(const Compilation& c, const Statement& s) {
    if (s.type(1) != kTypeProcedure) return 0;
    auto it = c.procedureByName.find(s.index(1));
    return it == c.procedureByName.end() ? 0 : it->second;
}

// The kind a call verb demands: CONSTRUCT, INTERACT, ANIMATE; 0 for CALL and the speed words.
static int32_t verbKind(std::string_view verb) {
    static constexpr std::string_view kVerbs[] = {"CONSTRUCT", "INTERACT", "ANIMATE"};
    for (int32_t i = 0; i < 3; ++i) {
        std::string_view v = kVerbs[i];
        if (verb.size() != v.size()) continue;
        bool same = true;
        for (size_t j = 0; j < v.size() && same; ++j)
            same = (verb[j] >= 'a' && verb[j] <= 'z' ? verb[j] - 32 : verb[j]) == v[j];
        if (same) return i + 1;
    }
    return 0;
}

// Matches the arguments of a call of CONSTRUCTION p against its parameter row.
static int32_t callArguments(Compilation& c, Statement& s, int32_t p) {
    int start = s.type(2) == kTypeKeyword ? 3 : 2;  // after a speed word
    int32_t params = c.program.at(p, 0, kHeaderParamCount);
    if (s.v - start != params) return makeErrorCode(kErrArgumentCount, params);
    const int32_t* row = c.program.row(p, 1);
    for (int j = 0; j < kMaxParameters; ++j) {
        uint32_t half = 0xFFFF;
        if (j < params) {
            int32_t expected = parameterType(row, j);
            if (s.type(start + j) != expected) return makeErrorCode(kErrArgumentType, j, expected);
            half = static_cast<uint32_t>(s.index(start + j)) & 0xFFFF;
        }
        uint32_t& field = reinterpret_cast<uint32_t&>(s.out[static_cast<size_t>(2 + j / 2)]);
        field |= (j % 2 == 0) ? half : half << 16;
    }
    return 0;
}

// CALL p [, speed] [, arguments] and its verbs.
static int32_t call2(Compilation& c, Statement& s) {
    int32_t p = findProcedure(c, s);
    if (p == 0) return makeErrorCode(kErrNoProcedure);
    int32_t kind = c.program.at(p, 0, kHeaderKind);
    int32_t wanted = verbKind(s.text[0]);
    if (wanted != 0 && wanted != kind) return makeErrorCode(kErrWrongProcedureKind);
    if (s.kind == kKindConstruction &&
        (kind != kKindConstruction || c.program.at(c.block, 0, kHeaderParamCount) != 0))
        return makeErrorCode(kErrIllegalInstruction, kKindConstruction);
    s.out[0] = makeWord(s.k, p);
    if (kind == kKindConstruction) return callArguments(c, s, p);
    return 0;
}

// CLICKABLE and TRACE: up to 14 points packed two to a field.
static int32_t pointList2(Compilation&, Statement& s) {
    int32_t n = s.v - 1;
    if (n > kMaxListPoints) return makeErrorCode(kErrTooManyParameters);
    s.out[0] = makeWord(s.k, n);
    for (int k = 1; k <= n; ++k) {
        uint32_t half = static_cast<uint32_t>(s.index(k)) & 0xFFFF;
        uint32_t& field = reinterpret_cast<uint32_t&>(s.out[static_cast<size_t>(1 + (k - 1) / 2)]);
        field |= (k % 2 == 1) ? half : half << 16;
    }
    return 0;
}

static int32_t clickAlong2(Compilation&, Statement& s) {
    int32_t path = s.type(3);
    if (path == kTypeLine) return fillLayout(s, kOpClickableAlongLine);
    if (path == kTypeCircle) return fillLayout(s, kOpClickableAlongCircle);
    return mismatch(kTypeLine, path);
}

// CONSTRUCTION, INTERACTION, ANIMATION: enter the procedure's block; a CONSTRUCTION's header
// also fills its parameter row (ORed in, so compiling it twice changes nothing).
static int32_t header2(Compilation& c, Statement& s) {
    int32_t p = findProcedure(c, s);
    if (p == 0) return makeErrorCode(kErrNoProcedure);
    if (c.program.at(p, 0, kHeaderKind) != s.k - kOpConstruction + 1) return makeErrorCode(kErrNoProcedure);
    if (s.k == kOpConstruction) {
        if (c.program.at(p, 0, kHeaderParamCount) != s.v - 2) return makeErrorCode(kErrParameterCountChanged);
        for (int j = 0; j < kMaxParameters; ++j) {
            int token = j + 2;
            uint32_t type = static_cast<uint32_t>(s.type(token)) & 0xF;
            uint32_t half = token < s.v ? static_cast<uint32_t>(s.index(token)) & 0xFFFF : 0xFFFF;
            uint32_t& types = reinterpret_cast<uint32_t&>(c.program.at(p, 1, j < 8 ? 0 : 1));
            types |= type << (4 * (j % 8));
            uint32_t& field = reinterpret_cast<uint32_t&>(c.program.at(p, 1, 2 + j / 2));
            field |= (j % 2 == 0) ? half : half << 16;
        }
    }
    c.block = p;
    return 0;
}

// DEFAULTS v1 .. v10: where each value goes (field, half: 0 whole, 1 low, 2 high) and how.
struct SettingSlot {
    int8_t field;
    int8_t half;
    Enc enc;
};
constexpr SettingSlot kDefaultsSlots[] = {
    {2, 0, Enc::Col},   {5, 0, Enc::Col},   {3, 0, Enc::Col},   {1, 0, Enc::Col},
    {6, 1, Enc::Floor}, {4, 2, Enc::Floor}, {7, 2, Enc::Floor}, {4, 1, Enc::Floor},
    {6, 2, Enc::Floor}, {7, 1, Enc::Floor256},
};
static_assert(std::size(kDefaultsSlots) == 10);
constexpr SettingSlot kToolDefaultsSlots[] = {
    {1, 1, Enc::Floor}, {1, 2, Enc::Floor}, {2, 1, Enc::Floor}, {3, 0, Enc::Col},
    {4, 0, Enc::Col},   {5, 0, Enc::Col},   {6, 0, Enc::Col},   {7, 0, Enc::Col},
};
static_assert(std::size(kToolDefaultsSlots) == 8);

static int32_t fillSettings(Statement& s, const SettingSlot* slots, int count) {
    for (int i = 0; i < count && i + 1 < s.v; ++i) {
        int32_t value = 0;
        if (!encodeNumber(slots[i].enc, s.text[static_cast<size_t>(i + 1)], value))
            return makeErrorCode(kErrNumberRange, i + 2);
        uint32_t& field = reinterpret_cast<uint32_t&>(s.out[static_cast<size_t>(slots[i].field)]);
        uint32_t bits = static_cast<uint32_t>(value);
        if (slots[i].half == 0) field = bits;
        else if (slots[i].half == 1) field = (field & 0xFFFF0000u) | (bits & 0xFFFF);
        else field = (field & 0xFFFFu) | (bits << 16);
    }
    return 0;
}

static int32_t defaults2(Compilation&, Statement& s) {
    s.out[0] = makeWord(kOpDefaults, 0);
    for (int f = 1; f < kFields; ++f) s.out[static_cast<size_t>(f)] = -1;
    return fillSettings(s, kDefaultsSlots, 10);
}

static int32_t toolDefaults2(Compilation&, Statement& s) {
    s.out[0] = makeWord(kOpToolDefaults, s.v - 1);
    return fillSettings(s, kToolDefaultsSlots, 8);
}

// A MENU's scan walks the main program's slots after it up to endIndex: it collects MENUITEMs
// and EXITMENUs, jumps over a nested MENU to the next ENDMENU or REPEATMENU, and stops at the
// first ENDMENU or REPEATMENU of its own. menuWalk[k] is the first slot from k on at which such
// a walk finds an item, an exit or a closing statement (nested menus and other statements
// passed over), or -1 when it runs past endIndex. Menu opcodes never change during the second
// pass, so one sweep from the end serves every MENU and each scan costs only its own items.
void prepareMenuWalk(Compilation& c) {
    int32_t end = std::min(c.program.get(0, 0, kHeaderEndIndex), c.program.slots - 1);
    c.menuWalk.assign(static_cast<size_t>(std::max(end, 0)) + 2, -1);
    std::vector<int32_t> nextClose(c.menuWalk.size(), -1);
    for (int32_t k = end; k >= 1; --k) {
        int32_t op = opcodeOf(c.program.get(0, k, 0));
        size_t i = static_cast<size_t>(k);
        bool closes = op == kOpEndMenu || op == kOpRepeatMenu;
        nextClose[i] = closes ? k : nextClose[i + 1];
        if (closes || op == kOpMenuItem || op == kOpExitMenu) {
            c.menuWalk[i] = k;
        } else if (op == kOpMenu) {
            int32_t close = nextClose[i + 1];
            c.menuWalk[i] = close < 0 ? -1 : c.menuWalk[static_cast<size_t>(close) + 1];
        } else {
            c.menuWalk[i] = c.menuWalk[i + 1];
        }
    }
}

static int32_t menuWalkFrom(const Compilation& c, int32_t k) {
    if (k < 1 || static_cast<size_t>(k) >= c.menuWalk.size()) return -1;
    return c.menuWalk[static_cast<size_t>(k)];
}

// MENU: finds its closing ENDMENU or REPEATMENU and links its items, exits and closing
// statement to it.
static int32_t menu2(Compilation& c, Statement& s) {
    int32_t start = c.slot;
    std::vector<int32_t> items, exits;
    int32_t k = menuWalkFrom(c, start + 1);
    for (; k > 0; k = menuWalkFrom(c, k + 1)) {
        int32_t op = opcodeOf(c.program.at(0, k, 0));
        if (op != kOpMenuItem && op != kOpExitMenu) break;
        std::vector<int32_t>& list = op == kOpMenuItem ? items : exits;
        list.push_back(k);
        if (list.size() >= 127) return makeErrorCode(kErrTooManyMenuItems);
    }
    if (k <= 0) return makeErrorCode(kErrMenuWithoutEnd);
    int32_t close = k;
    bool repeats = opcodeOf(c.program.at(0, close, 0)) == kOpRepeatMenu;
    int32_t back = repeats ? start - 1 : close;
    std::vector<std::pair<int32_t, int32_t>> links;  // slot, instruction word
    for (int32_t item : items) links.emplace_back(item, makeWord(kOpMenuItem, back));
    for (int32_t exit : exits) links.emplace_back(exit, makeWord(kOpExitMenu, close));
    links.emplace_back(close, makeWord(repeats ? kOpRepeatMenu : kOpEndMenu, back));
    for (auto [slot, word] : links) {
        c.claimed[static_cast<size_t>(slot)] = 1;
        if (close <= 0x7FFF) c.program.at(0, slot, 0) = word;
    }
    if (close > 0x7FFF) return makeErrorCode(kErrMenuTooFar);
    s.out[0] = makeWord(kOpMenu, static_cast<int32_t>(items.size()));
    s.out[3] = close;
    return fillOperands(s, 1, {col(1), col(2)});
}

// MENUITEM, EXITMENU, ENDMENU, REPEATMENU: their MENU wrote their word; only the text of an
// item is added here.
static int32_t menuStatement2(Compilation& c, Statement& s) {
    if (!c.claimed[static_cast<size_t>(c.slot)]) return makeErrorCode(kErrMenuExpected);
    int32_t* fields = &c.program.at(0, c.slot, 0);
    for (int f = 1; f < kFields; ++f) fields[f] = 0;
    if (s.k == kOpMenuItem) fields[1] = s.index(1) & 0xFFFF;
    return 0;
}

static int32_t step2(Compilation&, Statement& s) {
    int32_t object = s.type(1);
    if (object == kTypePoint) return fillLayout(s, kOpStepPoint);
    if (object == kTypeCircle) return fillLayout(s, kOpStepCircle);
    return mismatch(object, kTypePoint);
}

static int32_t stepAlong2(Compilation&, Statement& s) {
    int32_t object = s.type(1);
    int32_t path = s.type(3);
    int32_t op = 0;
    if (object == kTypePoint && path == kTypeLine) op = kOpStepPointAlongLine;
    else if (object == kTypeCircle && path == kTypeLine) op = kOpStepCircleAlongLine;
    else if (object == kTypePoint && path == kTypeCircle) op = kOpStepPointAlongCircle;
    else if (object == kTypeCircle && path == kTypeCircle) op = kOpStepCircleAlongCircle;
    else return mismatch(object, kTypePoint);
    return fillLayout(s, op);
}

// ============================================================================================
// [SECTION] Statement table
// ============================================================================================

enum class Context : uint8_t { Any, Main, Procedure, Interaction, Animation, NotConstruction };

using Rule = int32_t (*)(Compilation&, Statement&);

struct Declaration {
    int8_t token;
    int8_t type;  // kTypeNone ends the list
};

// The opcodes the first pass may leave in a statement's slot: q, which it writes unless the
// statement's first rule picks another, and the set the second pass accepts, as bits over
// q .. q + 7 (bit i: q + i). A mask of 0 accepts anything.
struct FirstPassOpcodes {
    int32_t q;
    uint8_t mask;
};
// q and every opcode in `more`; each must lie within q + 1 .. q + 7 (else no constant).
template <typename... More>
constexpr FirstPassOpcodes accepts(Opcode q, More... more) {
    uint8_t mask = 1;
    for (int32_t op : {int32_t{q}, int32_t{more}...}) {
        int32_t bit = op - q;
        if (bit < 0 || bit > 7) throw "an accepted opcode lies beyond q + 7";
        mask = static_cast<uint8_t>(mask | (1 << bit));
    }
    return {q, mask};
}
// q, with the second pass not comparing (the statement's rules check the slot themselves).
constexpr FirstPassOpcodes unchecked(Opcode q) { return {q, 0}; }

struct StatementRule {
    int32_t keyword;     // statement keyword code (combinations included)
    int8_t m;            // position of the keyword in the line
    int8_t minTokens;
    int8_t maxTokens;
    std::array<Declaration, 4> declare;  // first pass, before `first`
    Context context;     // second pass: blocks the statement may stand in
    bool contextFirst;   // context checked before the first-pass opcode
    bool copies;         // the instruction buffer goes into the slot
    Rule first;          // nullptr: the declarations alone
    Rule second;         // nullptr: the layout of the first-pass opcode
    FirstPassOpcodes opcodes;
};

constexpr int8_t P = kTypePoint, L = kTypeLine, C = kTypeCircle, R = kTypeProcedure;
constexpr auto A = Context::Any;
constexpr auto Main = Context::Main;
constexpr auto Proc = Context::Procedure;
constexpr auto Inter = Context::Interaction;
constexpr auto Anim = Context::Animation;
constexpr auto NotCon = Context::NotConstruction;

// Sorted by keyword, then position.
constexpr StatementRule kStatements[] = {
    // keyword                   m  min max declarations                        ctx     ctx1st copies first             second          first-pass opcodes
    {kKeywordPoint,             0, 4, 20, {{{1, P}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpPoint)},
    {kKeywordLine,              0, 6, 20, {{{1, L}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpLine)},
    {kKeywordLine,              1, 4, 20, {{{0, L}, {2, P}, {3, P}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpLineThrough)},
    {kKeywordLinePolar,         0, 5, 20, {{{1, L}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpLinePolar)},
    {kKeywordLinePolar,         1, 5, 20, {{{0, L}, {2, P}, {3, L}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpLinePolarFrom)},
    {kKeywordCircle,            0, 5, 20, {{{1, C}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpCircle)},
    {kKeywordCircle,            1, 4, 20, {{{0, C}, {2, P}}},                 A,      false, true,  circleFrom1,      circleFrom2,    accepts(kOpCircleThrough, kOpCircleTangent)},
    {kKeywordCopy,              1, 3, 3,  {},                                 A,      false, true,  copy1,            copy2,          unchecked(kOpCopyPoint)},
    {kKeywordCross,             1, 4, 20, {{{0, P}, {2, L}, {3, L}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpCross)},
    {kKeywordCross,             2, 5, 20, {{{0, P}, {1, P}}},                 A,      false, true,  crossTwo1,        crossTwo2,      accepts(kOpCrossCircleLine, kOpCrossLineCircle, kOpCrossCircles)},
    {kKeywordMiddle,            1, 4, 20, {{{0, P}, {2, P}, {3, P}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpMiddle)},
    {kKeywordMoveCircle,        0, 3, 20, {{{1, C}, {2, P}}},                 A,      false, true,  nullptr,          nullptr,        accepts(kOpMoveCircle)},
    {kKeywordRevert,            0, 2, 2,  {{{1, L}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpRevert)},
    {kKeywordMidlineOrBisector, 1, 4, 20, {{{0, L}}},                         A,      false, true,  midline1,         midline2,       accepts(kOpMidline, kOpBisector)},
    {kKeywordTangent,           2, 5, 20, {{{0, L}, {1, L}, {3, P}, {4, C}}}, A,      false, true,  nullptr,          nullptr,        accepts(kOpTangent)},
    {kKeywordAdvanceTo,         1, 5, 20, {{{0, P}, {2, P}, {3, P}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpAdvanceTo)},
    {kKeywordAdvanceOn,         1, 5, 20, {{{0, P}, {2, P}, {3, L}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpAdvanceOn)},
    {kKeywordCircleEnd,         2, 4, 20, {{{0, P}, {1, P}, {3, C}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpCircleEnd)},
    {kKeywordArc,               1, 4, 20, {{{0, C}}},                         A,      false, true,  arc1,             arc2,           accepts(kOpArc, kOpArcLines)},
    {kKeywordStartLine,         2, 6, 20, {{{0, L}, {1, P}, {3, P}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpStartLine)},
    {kKeywordFillTriangle,      0, 4, 20, {{{1, P}, {2, P}, {3, P}}},         A,      false, true,  nullptr,          nullptr,        accepts(kOpFillTriangle)},
    {kKeywordFillCircle,        0, 2, 20, {{{1, C}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpFillCircle)},
    {kKeywordFill,              0, 1, 20, {},                                 A,      false, true,  fill1,            nullptr,        accepts(kOpFillTriangle, kOpFillCircle)},
    {kKeywordOrderLines,        0, 3, 3,  {{{1, L}, {2, L}}},                 A,      false, true,  nullptr,          nullptr,        accepts(kOpOrderLines)},
    {kKeywordMarkPoint,         0, 2, 20, {{{1, P}}},                         A,      false, true,  nullptr,          nullptr,        accepts(kOpMarkPoint)},
    {kKeywordMarkLine,          0, 2, 20, {{{1, L}}},                         A,      false, true,  markLine1,        markLine2,      accepts(kOpMarkLine)},
    {kKeywordMarkAngle,         0, 1, 20, {},                                 A,      false, true,  markAngle1,       nullptr,        accepts(kOpMarkAngleLines, kOpMarkAnglePoints)},
    {kKeywordMarkNumberLine,    0, 2, 20, {{{1, L}}},                         A,      false, true,  markLine1,        markLine2,      accepts(kOpMarkNumberLine)},
    {kKeywordMarkNumberAngle,   0, 1, 20, {},                                 A,      false, true,  markNumberAngle1, nullptr,        accepts(kOpMarkNumberAngleLines, kOpMarkNumberAnglePoints)},
    {kKeywordFast,              0, 2, 20, {{{1, R}}},                         A,      false, true,  nullptr,          call2,          unchecked(kOpCallFast)},
    {kKeywordPace,              0, 2, 20, {{{1, R}}},                         A,      false, true,  nullptr,          call2,          unchecked(kOpCallPace)},
    {kKeywordSlow,              0, 2, 20, {{{1, R}}},                         A,      false, true,  nullptr,          call2,          unchecked(kOpCallSlow)},
    {kKeywordCall,              0, 2, 20, {{{1, R}}},                         A,      false, true,  nullptr,          call2,          unchecked(kOpCall)},
    {kKeywordRepeat,            0, 1, 2,  {},                                 Proc,   true,  true,  nullptr,          nullptr,        accepts(kOpRepeat)},
    {kKeywordClickable,         0, 2, 20, {},                                 Inter,  false, true,  pointList1,       pointList2,     accepts(kOpClickable)},
    {kKeywordClickableAlong,    0, 4, 4,  {{{1, P}}},                         Inter,  false, true,  clickAlong1,      clickAlong2,    accepts(kOpClickableAlongLine, kOpClickableAlongCircle)},
    {kKeywordTrace,             0, 2, 20, {},                                 Anim,   false, true,  pointList1,       pointList2,     accepts(kOpTrace)},
    {kKeywordConstruction,      0, 2, 20, {},                                 Main,   true,  false, header1,          header2,        unchecked(kOpConstruction)},
    {kKeywordInteraction,       0, 2, 2,  {},                                 Main,   true,  false, header1,          header2,        unchecked(kOpInteraction)},
    {kKeywordAnimation,         0, 2, 2,  {},                                 Main,   true,  false, header1,          header2,        unchecked(kOpAnimation)},
    {kKeywordCls,               0, 1, 2,  {},                                 A,      false, true,  nullptr,          nullptr,        accepts(kOpCls)},
    {kKeywordScreen,            0, 3, 5,  {},                                 Main,   true,  true,  nullptr,          nullptr,        accepts(kOpScreen)},
    {kKeywordWindow,            0, 3, 3,  {},                                 Main,   true,  true,  nullptr,          nullptr,        accepts(kOpWindow)},
    {kKeywordTextWindow,        0, 5, 5,  {},                                 A,      false, true,  nullptr,          nullptr,        accepts(kOpTextWindow)},
    {kKeywordText,              0, 2, 5,  {},                                 A,      false, true,  text1,            nullptr,        accepts(kOpText)},
    {kKeywordTitle,             0, 2, 2,  {},                                 A,      false, true,  text1,            nullptr,        accepts(kOpTitle)},
    {kKeywordSpeed,             0, 2, 2,  {},                                 A,      false, true,  nullptr,          nullptr,        accepts(kOpSpeed)},
    {kKeywordFrameSpeed,        0, 2, 2,  {},                                 A,      false, true,  nullptr,          nullptr,        accepts(kOpFrameSpeed)},
    {kKeywordDefaults,          0, 1, 20, {},                                 NotCon, true,  true,  nullptr,          defaults2,      accepts(kOpDefaults)},
    {kKeywordToolDefaults,      0, 1, 20, {},                                 NotCon, true,  true,  nullptr,          toolDefaults2,  accepts(kOpToolDefaults)},
    {kKeywordMenu,              0, 1, 20, {},                                 Main,   false, true,  nullptr,          menu2,          accepts(kOpMenu)},
    {kKeywordMenuItem,          0, 2, 2,  {},                                 Main,   true,  false, text1,            menuStatement2, accepts(kOpMenuItem)},
    {kKeywordExitMenu,          0, 1, 1,  {},                                 Main,   true,  false, nullptr,          menuStatement2, accepts(kOpExitMenu)},
    {kKeywordEndMenu,           0, 1, 1,  {},                                 Main,   true,  false, nullptr,          menuStatement2, accepts(kOpEndMenu)},
    {kKeywordRepeatMenu,        0, 1, 1,  {},                                 Main,   true,  false, nullptr,          menuStatement2, accepts(kOpRepeatMenu)},
    {kKeywordStep,              0, 4, 20, {},                                 Anim,   true,  true,  step1,            step2,          accepts(kOpStepPoint, kOpStepCircle)},
    {kKeywordStepAlong,         0, 4, 6,  {},                                 Anim,   true,  true,  stepAlong1,       stepAlong2,     accepts(kOpStepPointAlongLine, kOpStepCircleAlongLine, kOpStepPointAlongCircle, kOpStepCircleAlongCircle)},
    {kKeywordWait,              0, 1, 2,  {},                                 A,      false, true,  wait1,            nullptr,        accepts(kOpWait, kOpWaitCount)},
    {kKeywordWaitAlways,        0, 1, 2,  {},                                 A,      false, true,  wait1,            nullptr,        accepts(kOpWaitAlways, kOpWaitAlwaysCount)},
    {kKeywordEnd,               0, 1, 20, {},                                 A,      false, true,  nullptr,          nullptr,        accepts(kOpEnd)},
};
static_assert(std::is_sorted(std::begin(kStatements), std::end(kStatements),
                             [](const StatementRule& a, const StatementRule& b) {
                                 return a.keyword < b.keyword || (a.keyword == b.keyword && a.m < b.m);
                             }));

// Every opcode a statement row may leave in a slot has a layout.
constexpr bool statementsHaveLayouts() {
    for (const StatementRule& rule : kStatements)
        for (int32_t bit = 0; bit < 8; ++bit)
            if ((bit == 0 || (rule.opcodes.mask >> bit & 1) != 0) && !hasLayout(rule.opcodes.q + bit)) return false;
    return true;
}
static_assert(statementsHaveLayouts());

// First row of each statement keyword, -1 for keywords that are no statement.
constexpr std::array<int16_t, 256> statementIndex() {
    std::array<int16_t, 256> index{};
    for (auto& i : index) i = -1;
    for (size_t i = std::size(kStatements); i-- > 0;)
        index[static_cast<size_t>(kStatements[i].keyword)] = static_cast<int16_t>(i);
    return index;
}
constexpr std::array<int16_t, 256> kStatementIndex = statementIndex();

// The row for keyword k at position m; nullptr when the statement does not allow m.
static const StatementRule* findStatement(int32_t k, int m) {
    if (k < 0 || k > 255 || kStatementIndex[static_cast<size_t>(k)] < 0) return nullptr;
    for (size_t i = static_cast<size_t>(kStatementIndex[static_cast<size_t>(k)]);
         i < std::size(kStatements) && kStatements[i].keyword == k; ++i)
        if (kStatements[i].m == m) return &kStatements[i];
    return nullptr;
}

static bool allowedIn(Context context, int32_t kind) {
    switch (context) {
        case Context::Any: return true;
        case Context::Main: return kind == kKindMain;
        case Context::Procedure: return kind != kKindMain;
        case Context::Interaction: return kind == kKindInteraction;
        case Context::Animation: return kind == kKindAnimation;
        case Context::NotConstruction: return kind != kKindConstruction;
    }
    return false;
}

static bool acceptsFirstPass(const StatementRule& rule, const Statement& s) {
    if (rule.opcodes.mask == 0) return true;
    int32_t offset = (s.q1 & (kOpcodeMask | kIFormFlag)) - s.t - rule.opcodes.q;
    return offset >= 0 && offset < 8 && (rule.opcodes.mask >> offset & 1) != 0;
}

// ============================================================================================
// [SECTION] Line analysis and line compilation
// ============================================================================================

// Keeps what the first pass recognised of a line without error (its s.v tokens, none for a
// line of no tokens), once the line is analysed.
static void keepRecognised(Compilation& c, std::string_view line, const Statement& s) {
    if (c.lineIndex >= c.recognisedLines.size() || line.size() >= Compilation::kLongLine) return;
    static_assert(kOpcodeMask < 0x4000 && kIFormFlag == 0x4000 && kTokenSlots < Compilation::kUnknown);
    Compilation::RecognisedLine& kept = c.recognisedLines[c.lineIndex];
    kept.first = static_cast<uint32_t>(c.recognisedTokens.size());
    kept.count = static_cast<uint8_t>(s.v);
    kept.m = static_cast<uint8_t>(s.m) & 3;
    kept.facts = s.lineFacts & 3;
    kept.keyword = static_cast<int16_t>(s.k | s.t);
    for (int i = 0; i < kept.count; ++i) {
        const char* at = s.text[static_cast<size_t>(i)].data();
        size_t size = s.text[static_cast<size_t>(i)].size();
        int32_t word = s.word[static_cast<size_t>(i)];
        if (s.rewritten >> i & 1) {
            at = s.written[static_cast<size_t>(i)].data;
            size = s.written[static_cast<size_t>(i)].size;
            if (word == kTypeLiteralNumber) word = Compilation::kDefaultWord;
        }
        c.recognisedTokens.push_back({static_cast<uint16_t>(at - line.data()), static_cast<uint16_t>(size), word});
    }
}

// A literal string's text: the token without the quotes at either end.
static std::string_view unquoted(std::string_view token) {
    while (!token.empty() && token.front() == '"') token.remove_prefix(1);
    while (!token.empty() && token.back() == '"') token.remove_suffix(1);
    return token;
}

// The second pass's recognition of a line the first pass kept: false when it kept none.
static bool recalled(const Compilation& c, std::string_view line, Statement& s, int32_t& r) {
    if (c.lineIndex >= c.recognisedLines.size()) return false;
    const Compilation::RecognisedLine& kept = c.recognisedLines[c.lineIndex];
    if (kept.count == Compilation::kUnknown) return false;
    static constexpr std::string_view kMinusOne = "-1";
    s.v = kept.count;
    if (kept.count == 0) {
        r = 255;
        return true;
    }
    const Compilation::RecognisedToken* token = &c.recognisedTokens[kept.first];
    for (int i = 0; i < kept.count; ++i, ++token) {
        std::string_view text(line.data() + token->offset, token->size);
        int32_t word = token->word;
        if (word == kTypeNone) {
            word = c.names.find(text, kTypeNone);
        } else if (word == Compilation::kDefaultWord) {
            text = kMinusOne;
            word = kTypeLiteralNumber;
        } else if (typeOfWord(word) == kTypeLiteralString) {
            text = unquoted(text);
            if (word == kNewStringWord) {
                int32_t index = c.strings.find(text, -1);
                if (index >= 0) word = (index << 16) | kTypeLiteralString;
            }
        }
        s.text[static_cast<size_t>(i)] = text;
        s.word[static_cast<size_t>(i)] = word;
    }
    s.m = kept.m;
    s.t = kept.keyword & kIFormFlag;
    s.k = kept.keyword & kOpcodeMask;
    r = 0;
    return true;
}

// Recognises a line and finds its statement row; shared by both passes.
static int32_t statementOf(Compilation& c, std::string_view line, Statement& s, int32_t keywordError,
                           const StatementRule*& rule) {
    int32_t recognised = 0;
    if (!c.secondPass || !recalled(c, line, s, recognised)) {
        recognised = recognise(c, line, s, keywordError);
        if (!c.secondPass && (recognised == 0 || recognised == 255)) s.toKeep = true;
    }
    if (int32_t r = recognised) return r;
    if (s.k == kKeywordAlong) return makeErrorCode(kErrKeywordPosition, 0);
    rule = findStatement(s.k, s.m);
    if (rule == nullptr) return makeErrorCode(kErrKeywordPosition, s.m + 1);
    return 0;
}

static int32_t analyseStatement(Compilation& c, std::string_view line, Statement& s,
                                const StatementRule*& rule) {
    if (int32_t r = statementOf(c, line, s, kErrKeywordAsArgument, rule)) return r;
    if (s.v < rule->minTokens) return makeErrorCode(kErrTooFewArguments);
    if (s.v > rule->maxTokens) return makeErrorCode(kErrTooManyArguments);
    for (const Declaration& d : rule->declare) {
        if (d.type == kTypeNone) break;
        if (int32_t e = declare(c, s, d.token, d.type)) return e;
    }
    s.q = s.t + rule->opcodes.q;
    if (rule->first != nullptr)
        if (int32_t e = rule->first(c, s)) return e;
    c.program.at(c.block, c.slot, 0) = s.q;
    return 0;
}

// The second pass's checks of a recognised statement in the current slot, and its instruction
// in s.out.
static int32_t buildStatement(Compilation& c, Statement& s, const StatementRule& rule) {
    if (rule.contextFirst && !allowedIn(rule.context, s.kind))
        return makeErrorCode(kErrIllegalInstruction, s.kind);
    if (!acceptsFirstPass(rule, s)) return makeErrorCode(kErrPassMismatch);
    if (!rule.contextFirst && !allowedIn(rule.context, s.kind))
        return makeErrorCode(kErrIllegalInstruction, s.kind);
    return rule.second ? rule.second(c, s) : fillLayout(s, opcodeOf(s.q1));
}

// The instruction of a statement built without error goes into its slot.
static void placeStatement(Compilation& c, const Statement& s, const StatementRule& rule) {
    if (rule.copies) std::memcpy(&c.program.at(c.block, c.slot, 0), s.out.data(), sizeof(int32_t) * kFields);
}

// Whether the second pass's rule of a statement reads no more than the line, the kind of its
// block and the opcode in its slot: not a header, REPEAT (they move between blocks), a call
// (the procedure may come later) or a menu statement (its MENU links it).
static bool settlesAtOnce(const StatementRule& rule) {
    return rule.second != header2 && rule.second != call2 && rule.second != menu2 &&
           rule.second != menuStatement2 && rule.keyword != kKeywordRepeat;
}

// Compiles an analysed line completely when the second pass would find the same: every
// name on it has its type and every text its index already, and the opcode the second pass
// writes is the first pass's own. Main-program slots are settled only before the first
// header, whose note may share a slot with a later statement. The result is kept for the
// second pass.
static void settle(Compilation& c, Statement& s, const StatementRule& rule) {
    if (!settlesAtOnce(rule) || (c.block == 0 && c.firstNoteSlot != INT32_MAX)) return;
    for (int i = 0; i < s.v; ++i) {
        int32_t word = s.word[static_cast<size_t>(i)];
        if (typeOfWord(word) == kTypeNone || word == kNewStringWord) return;
    }
    s.q1 = s.q;
    s.kind = c.block == 0 ? kKindMain : c.program.at(c.block, 0, kHeaderKind);
    int32_t r = buildStatement(c, s, rule);
    constexpr int32_t kOpcodeBits = kOpcodeMask | kIFormFlag;
    if (r == 0) {
        if (((s.out[0] ^ s.q1) & kOpcodeBits) != 0 && rule.copies) return;  // decided again later
        placeStatement(c, s, rule);
    }
    Compilation::RecognisedLine& kept = c.recognisedLines[c.lineIndex];
    kept.settled = r;
    c.anySettled = true;
}

int32_t analyseLine(Compilation& c, std::string_view line) {
    if (!c.program.contains(c.block, c.slot)) return 0;
    Statement s;
    const StatementRule* rule = nullptr;
    int32_t r = analyseStatement(c, line, s, rule);
    // Kept once analysed, with the words of the names it declared and the texts it added, so
    // that the second pass and the warnings know them without a look-up. (A name not known
    // yet stays kTypeNone.)
    if (s.toKeep) keepRecognised(c, line, s);
    if (r == 0 && c.settleEarly && c.lineIndex < c.recognisedLines.size()) settle(c, s, *rule);
    return r;
}

int32_t compileLine(Compilation& c, std::string_view line, int32_t& keyword) {
    keyword = 0;
    if (!c.program.contains(c.block, c.slot)) return 0;
    Statement s;
    s.q1 = c.program.at(c.block, c.slot, 0);
    s.kind = c.block == 0 ? kKindMain : c.program.at(c.block, 0, kHeaderKind);
    const StatementRule* rule = nullptr;
    if (int32_t r = statementOf(c, line, s, kErrInvalidArgument, rule)) return r;
    keyword = s.k;
    int32_t r = buildStatement(c, s, *rule);
    if (r == 0) placeStatement(c, s, *rule);
    return r;
}

}  // namespace plxc
