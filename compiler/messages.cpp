// messages.cpp - the texts of error codes, type names and opcode names.
//
// An error code packs the error number (bits 0-7), an argument A (bits 8-11) and a type B
// (bits 12-15); errorMessage builds the text from the message table and the type names.
#include <algorithm>
#include <iterator>

#include "compiler/internal.h"

namespace {

struct Message {
    int32_t index;
    const char* text;
};

// Sorted by index; the index is also the error number that uses the text, where there is one.
constexpr Message kMessages[] = {
    {1,  ", now used as "},
    {2,  "Syntax error in argument "},
    {3,  ": Expected "},
    {4,  "Main Program."},
    {5,  "Illegal error message generated."},
    {6,  "plxerror.txt"},
    {7,  " Errors in First Pass."},
    {8,  " Errors in Second Pass."},
    {9,  "Runtime Error in Proc."},
    {10, "Type Mismatch: First defined as "},
    {11, "Too many arguments"},
    {12, "Too few arguments"},
    {13, "Syntax error: no keyword in line"},
    {14, ": Keyword as argument name"},
    {15, ": Invalid argument name"},
    {20, "Nested procedures"},
    {21, "Internal Parser Error: 2nd Pass found other instruc./index than 1st Pass"},
    {22, "No match found for procedure name used in CALL"},
    {23, "Internal Parser Error: 2nd Pass found other no. of params to CONSTRUCTION"},
    {24, "Internal Parser Error: other"},
    {26, "Duplicated Procedure Name"},
    {27, "Wrong type of procedure after CONSTRUCT/ANIMATE/INTERACT."},
    {28, "Wrong number of parameters in CALL - expected "},
    {29, "Type Mismatch in CALL Parameter "},
    {30, "Too many parameters to CONSTRUCTION (>12), CLICKABLE (>14) or TRACE (>14)"},
    {31, "Illegal instruction in "},
    {32, "MENU without ENDMENU"},
    {33, "Too many MENUITEMs"},
    {34, "MENU expected"},
    {36, "No END found in main module."},
    {40, "Number out of range in argument "},
    {41, "MARKANGLE/MARKNUMBERANGLE: the first argument must be a point or a line"},
    {42, "Too many names (more than 32767) of type "},
    {43, "Script too large: too many procedures or statements for the program store"},
    {44, "MENU too far down the main program (jump slot beyond 32767)"},
};
static_assert(std::is_sorted(std::begin(kMessages), std::end(kMessages),
                             [](const Message& a, const Message& b) { return a.index < b.index; }));

constexpr const char* kTypeNames[] = {
    "None", "Point", "Line", "Circle", "Number", "Literal Number", "Label", "Procedure",
    "Literal String", "Keyword",
};
static_assert(std::size(kTypeNames) == kTypeKeyword + 1);

// How errorMessage composes the text of each error number.
enum class Form { Plain, Mismatch, Argument, Count, CallType, Block, TypeName };

struct ErrorText {
    int32_t number;
    Form form;
};

constexpr ErrorText kErrorTexts[] = {
    {kErrTypeMismatch, Form::Mismatch},
    {kErrTooManyArguments, Form::Plain},
    {kErrNoKeyword, Form::Plain},
    {kErrTooFewArguments, Form::Plain},
    {kErrKeywordAsArgument, Form::Argument},
    {kErrInvalidArgument, Form::Argument},
    {kErrKeywordPosition, Form::Argument},
    {kErrNestedProcedures, Form::Plain},
    {kErrPassMismatch, Form::Plain},
    {kErrNoProcedure, Form::Plain},
    {kErrParameterCountChanged, Form::Plain},
    {kErrInternal, Form::Plain},
    {kErrDuplicateProcedure, Form::Plain},
    {kErrWrongProcedureKind, Form::Plain},
    {kErrArgumentCount, Form::Count},
    {kErrArgumentType, Form::CallType},
    {kErrTooManyParameters, Form::Plain},
    {kErrIllegalInstruction, Form::Block},
    {kErrMenuWithoutEnd, Form::Plain},
    {kErrTooManyMenuItems, Form::Plain},
    {kErrMenuExpected, Form::Plain},
    {kErrNoEnd, Form::Plain},
    {kErrNumberRange, Form::Count},
    {kErrUndecidedMarkAngle, Form::Plain},
    {kErrTooManyNames, Form::TypeName},
    {kErrScriptTooLarge, Form::Plain},
    {kErrMenuTooFar, Form::Plain},
};

}  // namespace

const char* messageText(int32_t index) {
    for (const Message& m : kMessages)
        if (m.index == index) return m.text;
    return "";
}

const char* typeName(int32_t type) {
    if (type < 0 || type > kTypeKeyword) return "";
    return kTypeNames[type];
}

const char* opcodeName(int32_t opcode) { return plxc::layoutName(opcode); }

// Error 31 names the block the statement stands in.
static std::string blockName(int32_t kind) {
    switch (kind) {
        case kKindMain: return messageText(4);
        case kKindConstruction: return "CONSTRUCTION.";
        case kKindInteraction: return "INTERACTION.";
        case kKindAnimation: return "ANIMATION.";
        default: return "";
    }
}

std::string errorMessage(int32_t code) {
    int32_t number = errorNumber(code);
    int32_t a = errorA(code);
    int32_t b = errorB(code);
    for (const ErrorText& e : kErrorTexts) {
        if (e.number != number) continue;
        std::string text = messageText(number);
        switch (e.form) {
            case Form::Plain: return text;
            case Form::Mismatch: return text + typeName(a) + messageText(1) + typeName(b);
            case Form::Argument: {
                std::string s = messageText(2) + std::to_string(a);
                if (number != kErrKeywordPosition) s += messageText(number);
                return s;
            }
            case Form::Count: return text + std::to_string(a);
            case Form::CallType: return text + std::to_string(a) + messageText(3) + typeName(b);
            case Form::Block: return text + blockName(a);
            case Form::TypeName: return text + typeName(a);
        }
    }
    return messageText(5);
}
