// internal.h - what the parts of the compiler share: tokens, the compilation record, the
// statement table and the operand encoders. Not for use outside compiler/.
//
// Written in the order a line travels: cut into tokens (tokens.cpp), classified against the
// keyword table and the names, recognised as a statement, then handled by the statement's
// first-pass and second-pass routines (statements.cpp), driven line by line (passes.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/compiler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plxc {

// ---- Tokens -----------------------------------------------------------------------------------

// A line holds at most 20 tokens before a comment; one more entry lets readers look one past.
constexpr int kMaxTokens = 20;
constexpr int kTokenSlots = kMaxTokens + 1;

// Bytes that end a plain token: blank, comma and "=".
constexpr std::array<bool, 256> separatorBytes() {
    std::array<bool, 256> table{};
    table[' '] = table[','] = table['='] = true;
    return table;
}
inline constexpr std::array<bool, 256> kSeparator = separatorBytes();

// Cuts the next token of `line` from `pos` (blank, comma and "=" separate; a quoted or
// parenthesised token runs to its closing byte; the byte after a token is skipped). Returns
// false when the line holds no further token.
inline bool nextToken(std::string_view line, size_t& pos, std::string_view& token) {
    const char* bytes = line.data();
    size_t size = line.size();
    size_t start = pos;
    while (start < size && kSeparator[static_cast<unsigned char>(bytes[start])]) ++start;
    if (start >= size) {
        pos = start;
        return false;
    }
    size_t end;
    char c = bytes[start];
    if (c == '"' || c == '(') {
        // Quoted text or colour triple: up to and including the closing byte, if any.
        size_t close = line.find(c == '"' ? '"' : ')', start + 1);
        end = close == std::string_view::npos ? size : close + 1;
    } else {
        end = start + 1;
        while (end < size && !kSeparator[static_cast<unsigned char>(bytes[end])]) ++end;
    }
    pos = end + 1;  // the byte after a token is skipped, whatever it is
    token = std::string_view(bytes + start, end - start);
    return true;
}

// Keyword code of a token: -1 if its first byte is below "A", else the code of the token
// upper-cased (I-forms carry 0x4000), or 0 for no keyword. Numbers, texts and short names are
// told here, the rest by keywordLookup.
int32_t keywordLookup(std::string_view token);
constexpr size_t kShortestKeyword = 3, kLongestKeyword = 15;
inline int32_t keywordCode(std::string_view token) {
    if (token.empty() || static_cast<unsigned char>(token[0]) < 'A') return -1;
    if (token.size() > kLongestKeyword || token.size() < kShortestKeyword) return 0;
    // Every keyword opens with two letters: most names (P12, c3 ...) are told here.
    if ((static_cast<unsigned>(static_cast<unsigned char>(token[1]) & 0xDF) - 'A') >= 26) return 0;
    return keywordLookup(token);
}

// Whether a token opening with this byte may be one of the keywords that open or close a
// block (see mayOpenOrCloseBlock).
constexpr bool mayBeginBlockKeyword(char c) {
    char first = static_cast<char>(c & ~0x20);  // upper-cased, for letters
    return first == 'E' || first == 'R' || first == 'A' || first == 'I' || first == 'C';
}

// Whether a token may be one of the keywords that open or close a block (CONSTRUCTION,
// INTERACTION, ANIMATION, REPEAT, END), told by its length and first letter alone; checked
// against the keyword table in tokens.cpp.
constexpr bool mayOpenOrCloseBlock(std::string_view token) {
    if (token.empty()) return false;
    char first = static_cast<char>(token[0] & ~0x20);  // upper-cased, for letters
    switch (token.size()) {
        case 3: return first == 'E';
        case 6: return first == 'R';
        case 9: return first == 'A';
        case 11: return first == 'I';
        case 12: return first == 'C';
        default: return false;
    }
}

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

inline uint32_t load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline uint64_t load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The product's high half folded onto its low half, so that every bit of both reaches the low
// bits (a table's slot). The low half alone carries a bit only upwards: names that differ only in
// their last bytes (the head's high bits) would all share a slot.
inline uint64_t multiplyFold(uint64_t a, uint64_t b) {
    const unsigned __int128 h = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(h) ^ static_cast<uint64_t>(h >> 64);
}

// A text's head: for up to eight bytes (most names) a word that, with the length, tells the
// text from every other of that length (one or two overlapping loads); for more, all its
// eight-byte words folded together from `seed`, the last overlapping the one before it. (Every
// byte counts: names that share their first and last eight bytes, such as a script's numbered
// names, would otherwise all fall on one slot and make each look-up walk all of them. Each
// fold is a multiply-and-fold of the head so far with the next word, so that a table's seed
// enters every bit: under a fold without it, longer names could be made to share one head, and
// so one slot, whatever the seed.)
inline uint64_t textHead(const char* p, size_t n, uint64_t seed = 0) {
    if (n > 8) {
        uint64_t h = seed;
        for (; n > 8; p += 8, n -= 8) h = multiplyFold(h ^ load64(p), 0xFF51AFD7ED558CCDull);
        return multiplyFold(h ^ load64(p + n - 8), 0x9E3779B97F4A7C15ull);
    }
    if (n >= 4) return uint64_t(load32(p)) << 32 | load32(p + n - 4);
    if (n > 0)
        return uint64_t(static_cast<unsigned char>(p[0])) << 16 |
               uint64_t(static_cast<unsigned char>(p[n >> 1])) << 8 | static_cast<unsigned char>(p[n - 1]);
    return 0;
}

// The hash of a text from its head and length. `seed` picks one hash of many: a table takes the
// process's own (see processHashSeed). It enters both rounds, so that texts that share a slot
// under one seed are spread under another.
inline uint64_t headHash(uint64_t head, size_t n, uint64_t seed) {
    return multiplyFold(multiplyFold(head ^ seed, 0xC4CEB9FE1A85EC53ull) ^ n, (seed ^ 0x9E3779B97F4A7C15ull) | 1);
}

// A number drawn once per process (from where the system placed the program's stack and from
// the clock) that every table mixes into its hash. Names can be chosen to share one slot under a
// fixed hash, so that each look-up walks all of them and a script of such names takes minutes
// to compile; under a hash that changes from run to run they cannot be chosen ahead.
uint64_t processHashSeed();

// Whether the n bytes at a and b are the same; short texts in overlapping loads.
inline bool sameBytes(const char* a, const char* b, size_t n) {
    if (n >= 4 && n <= 8) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    if (n < 4) return n == 0 || (a[0] == b[0] && a[n >> 1] == b[n >> 1] && a[n - 1] == b[n - 1]);
    if (n <= 16) return load64(a) == load64(b) && load64(a + n - 8) == load64(b + n - 8);
    return std::memcmp(a, b, n) == 0;
}

// Texts of the script to numbers, without a copy of any text: the keys are views into the
// script's lines, which outlive every table. The keys lie in a list in the order they were
// added, each with its head and length, which decide a key of up to eight bytes (most names)
// without reading the key where it lies in the script; the views themselves lie apart, for
// longer keys. The hash table over the list (open addressing, at most half full) holds 8 bytes
// a slot: the key's place in the list and bits of its hash that tell most other keys apart
// without reading the list. A script's tens of thousands of names then take a table small
// enough to stay in the cache, and names declared together lie together in the list.
class TextTable {
public:
    explicit TextTable(uint64_t seed = processHashSeed()) : seed_(seed) {}
    // The value of `key`, or `missing`.
    int32_t find(std::string_view key, int32_t missing) const {
        if (slots_.empty() || key.size() >= kNoSize) return missing;
        uint64_t head = textHead(key.data(), key.size(), seed_);
        uint64_t hash = headHash(head, key.size(), seed_);
        uint32_t tag = tagOf(hash);
        uint32_t size = static_cast<uint32_t>(key.size());
        Recent* recent = nullptr;
        if (size <= 8 && !recent_.empty()) {
            recent = &recent_[tag & (kRecent - 1)];
            if (recent->head == head && recent->size == size + 1) return recent->value;
        }
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.entry == 0) return missing;
            if (s.tag != tag) continue;
            const Entry& e = entries_[s.entry - 1];
            if (e.head == head && e.size == size &&
                (size <= 8 || sameBytes(keys_[s.entry - 1], key.data(), key.size()))) {
                if (recent != nullptr) *recent = Recent{head, size + 1, e.value};
                return e.value;
            }
        }
    }
    // Whether the table is big enough to lie beyond the processor's nearer caches.
    bool big() const { return slots_.size() >= kRecentFromSlots; }
    // Asks the processor to bring in the slot where a look-up of `key` starts, for a look-up to
    // come a little later (the table must not be empty).
    void prefetch(std::string_view key) const {
        uint64_t hash = headHash(textHead(key.data(), key.size(), seed_), key.size(), seed_);
        const Slot* slot = &slots_[hash & mask_];
        __builtin_prefetch(slot);
        // A prefetch alone counts as no effect: a caller doing nothing else would be dropped.
        asm volatile("" : : "r"(slot));
    }
    // Adds `key` (not yet present) with `value`. A key of 4 GiB or more is never found.
    void insert(std::string_view key, int32_t value) {
        if (key.size() >= kNoSize) return;
        if ((entries_.size() + 1) * 2 > slots_.size()) grow(entries_.size() + 1);
        uint64_t head = textHead(key.data(), key.size(), seed_);
        entries_.push_back(Entry{head, static_cast<uint32_t>(key.size()), value});
        keys_.push_back(key.data());
        place(headHash(head, key.size(), seed_), static_cast<uint32_t>(entries_.size()));
    }
    // Room for `count` keys in all, so that adding them never moves the list.
    void reserve(size_t count) {
        entries_.reserve(count);
        keys_.reserve(count);
    }
    size_t size() const { return entries_.size(); }

private:
    static constexpr size_t kNoSize = UINT32_MAX;
    struct Entry {
        uint64_t head;
        uint32_t size;  // the key's length
        int32_t value;
    };
    struct Slot {
        uint32_t tag = 0;    // the hash's high bits
        uint32_t entry = 0;  // the key's place in the list + 1; 0 for an empty slot
    };
    // The keys of up to eight bytes found last, by bits of their hash: a script uses most names
    // a few lines after it declares them, and a look-up of a key found here reads nothing of the
    // big table (which, for tens of thousands of names, lies beyond the processor's nearer
    // caches). Kept only once the table is that big.
    static constexpr size_t kRecent = 4096, kRecentFromSlots = 16384;
    struct Recent {
        uint64_t head = 0;
        uint32_t size = 0;  // the key's length + 1; 0 for none
        int32_t value = 0;
    };
    static uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
    void place(uint64_t hash, uint32_t entry) {
        size_t i = hash & mask_;
        while (slots_[i].entry != 0) i = (i + 1) & mask_;
        slots_[i] = Slot{tagOf(hash), entry};
    }
    // At least twice `count` slots (a power of two, 64 or more), the keys placed again from the
    // list (their heads and lengths: the keys themselves are not read).
    void grow(size_t count) {
        size_t size = slots_.empty() ? 64 : slots_.size() * 2;
        while (size < count * 2) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        if (size >= kRecentFromSlots && recent_.empty()) recent_.assign(kRecent, Recent{});
        for (size_t i = 0; i < entries_.size(); ++i)
            place(headHash(entries_[i].head, entries_[i].size, seed_), static_cast<uint32_t>(i + 1));
    }
    uint64_t seed_;
    std::vector<Slot> slots_;
    std::vector<Entry> entries_;     // in the order added
    std::vector<const char*> keys_;  // by entry: where the key lies
    mutable std::vector<Recent> recent_;
    size_t mask_ = 0;
};

// ---- The compilation --------------------------------------------------------------------------

class KeptTokenWarnings;

// One call of parseScript: the caller's tables, the look-up indexes that mirror the symbol
// table, the pass state and the errors found so far.
struct Compilation {
    Compilation(const std::vector<std::string_view>& l, ProgramStore& p, SymbolTable& s, std::vector<int32_t>& n)
        : lines(l), program(p), symbols(s), counts(n) {}
    const std::vector<std::string_view>& lines;
    ProgramStore& program;
    SymbolTable& symbols;
    std::vector<int32_t>& counts;

    TextTable names;     // name -> token word (index << 16 | type) of its one row
    TextTable strings;   // literal string -> index in row 8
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

    // What the first pass recognised of each line, so that the second pass need not cut and
    // classify it again. A token's words that may have changed since (a name not known yet,
    // a literal string not yet in the table) are looked up again. Lines of 64 KiB or more are
    // recognised again instead.
    // A token is kept as written (a literal string with its quotes, DEFAULT as the keyword, its
    // word then kDefaultWord), so that the warnings can read the same tokens.
    static constexpr uint16_t kLongLine = UINT16_MAX;
    static constexpr uint8_t kUnknown = UINT8_MAX;
    static constexpr int32_t kNotSettled = -1;
    static constexpr int32_t kDefaultWord = (kKeywordDefault << 16) | kTypeKeyword;
    struct RecognisedToken {
        uint16_t offset;  // in the line
        uint16_t size;
        int32_t word;
    };
    struct RecognisedLine {
        uint32_t first = 0;          // its first entry in recognisedTokens
        uint8_t count = kUnknown;    // tokens before any comment, or kUnknown
        uint8_t m : 2 = 0;           // position of the statement keyword
        uint8_t facts : 2 = 0;       // kLineAscii, kLineNoEmptyField, where known
        int16_t keyword = 0;         // statement keyword code with the I-form bit
        int32_t settled = kNotSettled;  // compiled completely by the first pass (see settle):
                                        // the second pass's result for it, 0 or an error code
    };
    std::vector<RecognisedLine> recognisedLines;
    std::vector<RecognisedToken> recognisedTokens;
    size_t lineIndex = 0;       // the line being analysed or compiled
    bool secondPass = false;

    // A statement whose second-pass compilation depends on nothing but its own line, once
    // every name on it has its type, is compiled completely by the first pass ("settled"):
    // its instruction goes into its slot at once and the second pass only takes its result.
    bool settleEarly = true;
    int32_t firstNoteSlot = INT32_MAX;  // main-program slot of the first header's note
    bool anySettled = false;
    bool diverged = false;  // second pass: its slots no longer follow the first pass's

    // The warnings, read a stretch of lines at a time during the first pass, or nullptr.
    KeptTokenWarnings* warnings = nullptr;
};

// ---- A recognised line ------------------------------------------------------------------------

// A token's text in a recognised line: a view that a new Statement leaves unset (only the
// tokens before `v` are ever read), so that preparing a line costs no clearing of it.
struct TokenText {
    const char* ptr;
    size_t len;
    TokenText& operator=(std::string_view t) {
        ptr = t.data();
        len = t.size();
        return *this;
    }
    operator std::string_view() const { return {ptr, len}; }
    const char* data() const { return ptr; }
    size_t size() const { return len; }
};

// What the cutting of a line tells the warnings about it, where it knows (LineFacts bits).
constexpr uint8_t kLineAscii = 1;         // no byte above 0x7F
constexpr uint8_t kLineNoEmptyField = 2;  // no two commas with only blanks and "=" between

struct Statement {
    std::array<TokenText, kTokenSlots> text;  // tokens 0 to v - 1
    std::array<int32_t, kTokenSlots> word;  // 0 beyond the last token (see Statement())
    struct Written {
        const char* data;
        size_t size;
    };
    std::array<Written, kTokenSlots> written;  // as written, where `text` differs (not cleared)
    uint32_t rewritten = 0;  // bit n: token n is DEFAULT or a literal string, written[n] set
    int v = 0;           // tokens before any comment
    uint8_t lineFacts = 0;  // kLineAscii, kLineNoEmptyField where recognise found them
    bool toKeep = false;    // first pass: recognised without error, kept once analysed
    int m = 0;           // position of the statement keyword
    int32_t k = 0;       // statement keyword code, I-form bit removed
    int32_t t = 0;       // kIFormFlag or 0
    int32_t q = 0;       // first pass: the opcode being built
    int32_t q1 = 0;      // second pass: the opcode the first pass left in the slot
    int32_t kind = 0;    // kind of the current block
    std::array<int32_t, kFields> out{};  // second pass: the instruction being built
    // Every word 0, in five 16-byte stores and one of 4 where the processor has SSE2 (a
    // compiler clears 84 bytes with a string instruction whose start costs more).
    Statement() {
        static_assert(sizeof(word) == 5 * 16 + 4);
#if defined(__SSE2__)
        auto* w = reinterpret_cast<char*>(word.data());
        for (int i = 0; i < 5; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 16 * i), _mm_setzero_si128());
        word[kTokenSlots - 1] = 0;
#else
        word.fill(0);
#endif
    }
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

// The warnings of the compiled lines (see scriptLineWarnings), read from the tokens the first
// pass kept where it kept them, a stretch of lines at a time as the first pass goes (so that it
// can then give up the tokens of the lines it settled). Reads lines of `c` and its name table.
class KeptTokenWarnings {
public:
    explicit KeptTokenWarnings(const Compilation& c);
    ~KeptTokenWarnings();
    KeptTokenWarnings(const KeptTokenWarnings&) = delete;
    KeptTokenWarnings& operator=(const KeptTokenWarnings&) = delete;
    // Reads the lines before `end` not read yet: the first pass is done with them.
    void linesBefore(size_t end);
    // The warnings of the whole script: call once the compilation is done.
    std::vector<ScriptWarning> finish();

private:
    struct Pass;
    std::unique_ptr<Pass> pass_;
};

// parseScriptLines with every statement left to the second pass, none settled by the first:
// what settling must not change, for comparisons.
int32_t parseScriptLinesUnsettled(const std::vector<std::string_view>& lines, ProgramStore& program,
                                  std::vector<int32_t>& errorCodes, std::vector<int32_t>& errorLines,
                                  SymbolTable& symbols, std::vector<int32_t>& counts,
                                  std::vector<ScriptWarning>* warnings);

// Encodes the number in `text` as `enc` (not Idx / Str). Returns false when it does not fit
// its 32-bit field.
bool encodeNumber(Enc enc, std::string_view text, int32_t& out);

}  // namespace plxc
