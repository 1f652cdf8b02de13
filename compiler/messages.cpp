// messages.cpp - the texts of error codes and type names.
//
// An error code packs the error number (bits 0-7), an argument A (bits 8-11) and a type B
// (bits 12-15); errorMessage builds the text from the message table and the type names.
#include <algorithm>
#include <iterator>

#include "compiler/internal.h"

namespace {

// How errorMessage composes the text of an error number; Piece marks an index that is no error
// number (a piece of other texts, or one of the host's texts).
enum class Form { Piece, Plain, Mismatch, Argument, Count, CallType, Block, TypeName };

// One row of kMessages: the index it answers to, the Form that tells errorMessage how to build on
// it, and the text, which is the whole message or only its fixed part.
struct Message {
    int32_t index;
    Form form;
    const char* text;
};

// One row per index, sorted; from 10 on the index is the error number whose text it is.
constexpr Message kMessages[] = {
    {kMsgNowUsedAs,              Form::Piece,    ", now used as "},
    {kMsgSyntaxInArgument,       Form::Piece,    "Syntax error in argument "},
    {kMsgExpected,               Form::Piece,    ": Expected "},
    {kMsgMainProgram,            Form::Piece,    "Main Program."},
    {kMsgIllegalMessage,         Form::Piece,    "Illegal error message generated."},
    {kMsgReportName,             Form::Piece,    "plxerror.txt"},
    {kMsgFirstPassSummary,       Form::Piece,    " Errors in First Pass."},
    {kMsgSecondPassSummary,      Form::Piece,    " Errors in Second Pass."},
    {kMsgRuntimeError,           Form::Piece,    "Runtime Error in Proc."},
    {kErrTypeMismatch,           Form::Mismatch, "Type Mismatch: First defined as "},
    {kErrTooManyArguments,       Form::Plain,    "Too many arguments"},
    {kErrTooFewArguments,        Form::Plain,    "Too few arguments"},
    {kErrNoKeyword,              Form::Plain,    "Syntax error: no keyword in line"},
    {kErrKeywordAsArgument,      Form::Argument, ": Keyword as argument name"},
    {kErrInvalidArgument,        Form::Argument, ": Invalid argument name"},
    {kErrKeywordPosition,        Form::Argument, ""},
    {kErrNestedProcedures,       Form::Plain,    "Nested procedures"},
    {kErrPassMismatch,           Form::Plain,    "Internal Parser Error: 2nd Pass found other instruc./index than 1st Pass"},
    {kErrNoProcedure,            Form::Plain,    "No match found for procedure name used in CALL"},
    {kErrParameterCountChanged,  Form::Plain,    "Internal Parser Error: 2nd Pass found other no. of params to CONSTRUCTION"},
    {kErrInternal,               Form::Plain,    "Internal Parser Error: other"},
    {kErrDuplicateProcedure,     Form::Plain,    "Duplicated Procedure Name"},
    {kErrWrongProcedureKind,     Form::Plain,    "Wrong type of procedure after CONSTRUCT/ANIMATE/INTERACT."},
    {kErrArgumentCount,          Form::Count,    "Wrong number of parameters in CALL - expected "},
    {kErrArgumentType,           Form::CallType, "Type Mismatch in CALL Parameter "},
    {kErrTooManyParameters,      Form::Plain,    "Too many parameters to CONSTRUCTION (>12), CLICKABLE (>14) or TRACE (>14)"},
    {kErrIllegalInstruction,     Form::Block,    "Illegal instruction in "},
    {kErrMenuWithoutEnd,         Form::Plain,    "MENU without ENDMENU"},
    {kErrTooManyMenuItems,       Form::Plain,    "Too many MENUITEMs"},
    {kErrMenuExpected,           Form::Plain,    "MENU expected"},
    {kErrNoEnd,                  Form::Plain,    "No END found in main module."},
    {kErrNumberRange,            Form::Count,    "Number out of range in argument "},
    {kErrUndecidedMarkAngle,     Form::Plain,    "MARKANGLE/MARKNUMBERANGLE: the first argument must be a point or a line"},
    {kErrTooManyNames,           Form::TypeName, "Too many names (more than 32767) of type "},
    {kErrScriptTooLarge,         Form::Plain,    "Script too large: too many procedures or statements for the program store"},
    {kErrMenuTooFar,             Form::Plain,    "MENU too far down the main program (jump slot beyond 32767)"},
};
// Fails the build unless each row's index is strictly greater than the one before, so a duplicate
// index breaks compilation too; the two position checks below rely on this order.
static_assert(std::adjacent_find(std::begin(kMessages), std::end(kMessages),
                                 [](const Message& a, const Message& b) { return a.index >= b.index; }) ==
              std::end(kMessages));
// Ties the row of kMsgRuntimeError to its place in the array; with strict ascent, the host pieces
// fill the rows before it.
static_assert(kMessages[kMsgRuntimeError - 1].index == kMsgRuntimeError);  // 1 to 9 in place
// The row right after the pieces must be the first error number, so every row from here on is an
// error's text.
static_assert(kMessages[kMsgRuntimeError].index == kErrTypeMismatch);      // errors from 10 on

// Indexed by type code: typeName(1) gives "Point", typeName(2) gives "Line".
constexpr const char* kTypeNames[] = {
    "None", "Point", "Line", "Circle", "Number", "Literal Number", "Label", "Procedure",
    "Literal String", "Keyword",
};
// One name per code from 0 to kTypeKeyword, so typeName's range check covers exactly this array.
static_assert(std::size(kTypeNames) == kTypeKeyword + 1);

// A plain scan of every row that returns the first row with this index, or nullptr when no row has
// it.
const Message* findMessage(int32_t index) {
    for (const Message& m : kMessages)
        if (m.index == index) return &m;
    return nullptr;
}

}  // namespace

// Gives "" rather than null for an unknown index, so callers can append the result to a
// std::string directly.
const char* messageText(int32_t index) {
    const Message* m = findMessage(index);
    return m != nullptr ? m->text : "";
}

// A negative type, or one above kTypeKeyword, gives "". B and A carry four bits, so codes from 10
// to 15 print as empty names.
const char* typeName(int32_t type) {
    if (type < 0 || type > kTypeKeyword) return "";
    return kTypeNames[type];
}

// Error 31 names the block the statement stands in.
static std::string blockName(int32_t kind) {
    // An unknown kind gives "", so the Block form then ends at "Illegal instruction in ".
    switch (kind) {
        case kKindMain: return messageText(kMsgMainProgram);
        case kKindConstruction: return "CONSTRUCTION.";
        case kKindInteraction: return "INTERACTION.";
        case kKindAnimation: return "ANIMATION.";
        default: return "";
    }
}

// Splits the code into its number, A and B, then joins the row's text with them by its form. With
// a=1 and b=2, the Mismatch form gives "Type Mismatch: First defined as Point, now used as Line".
// With a=3, the Count form for the argument count gives "Wrong number of parameters in CALL -
// expected 3".
std::string errorMessage(int32_t code) {
    int32_t number = errorNumber(code);
    int32_t a = errorA(code);
    int32_t b = errorB(code);
    const Message* m = findMessage(number);
    if (m == nullptr) return messageText(kMsgIllegalMessage);
    std::string text = m->text;
    switch (m->form) {
        // Piece rows are fragments of other texts, not errors, so a code that names one is
        // reported as illegal.
        case Form::Piece: return messageText(kMsgIllegalMessage);
        case Form::Plain: return text;
        case Form::Mismatch: return text + typeName(a) + messageText(kMsgNowUsedAs) + typeName(b);
        // The argument number goes between the shared prefix and the row text.
        // kErrKeywordPosition's empty text so gives only "Syntax error in argument 2" for A=2.
        case Form::Argument: return messageText(kMsgSyntaxInArgument) + std::to_string(a) + text;
        case Form::Count: return text + std::to_string(a);
        case Form::CallType: return text + std::to_string(a) + messageText(kMsgExpected) + typeName(b);
        case Form::Block: return text + blockName(a);
        case Form::TypeName: return text + typeName(a);
    }
    // Reached only for a Form value outside the enumerators handled above.
    return messageText(kMsgIllegalMessage);
}
