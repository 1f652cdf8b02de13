// tokens.cpp - cutting a script line into tokens, the keyword table, and the values of
// number and colour literals.
//
// A line is bytes; comparisons are bytewise and only "a".."z" are upper-cased. Nothing here
// can fail: every byte string gives tokens and every token a word. Reading a number never
// traps: overflow gives an infinity, which the encoders then reject as out of range.
#include <algorithm>
#include <bit>
#include <chrono>
#include <array>
#include <clocale>
#include <locale.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compiler/internal.h"

namespace plxc {

uint64_t processHashSeed() {
    static const uint64_t seed = [] {
        uint64_t here = 0;
        const uint64_t place = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&here));
        const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Both through a multiply-and-fold, so that each of their bits reaches every bit.
        const unsigned __int128 h = static_cast<unsigned __int128>(place ^ 0x9E3779B97F4A7C15ull) *
                                    (now | 1) * 0xFF51AFD7ED558CCDull;
        return static_cast<uint64_t>(h) ^ static_cast<uint64_t>(h >> 64);
    }();
    return seed;
}

// ---- Keywords ---------------------------------------------------------------------------------

struct Keyword {
    std::string_view text;
    int32_t code;
};

constexpr int32_t kIForm = kIFormFlag;

// Kept sorted bytewise, each text once (checked below), so a reader finds a keyword at once;
// several spellings may share one code.
constexpr Keyword kKeywords[] = {
    {"ADVANCEON",       kKeywordAdvanceOn},
    {"ADVANCETO",       kKeywordAdvanceTo},
    {"ALONG",           kKeywordAlong},
    {"ANIMATE",         kKeywordCall},
    {"ANIMATION",       kKeywordAnimation},
    {"ARC",             kKeywordArc},
    {"BISECTOR",        kKeywordMidlineOrBisector},
    {"CALL",            kKeywordCall},
    {"CIRCLE",          kKeywordCircle},
    {"CIRCLEEND",       kKeywordCircleEnd},
    {"CIRCLEND",        kKeywordCircleEnd},
    {"CLICKABLE",       kKeywordClickable},
    {"CLS",             kKeywordCls},
    {"CONSTRUCT",       kKeywordCall},
    {"CONSTRUCTION",    kKeywordConstruction},
    {"COPY",            kKeywordCopy},
    {"CROSS",           kKeywordCross},
    {"DEFAULT",         kKeywordDefault},
    {"DEFAULTS",        kKeywordDefaults},
    {"END",             kKeywordEnd},
    {"ENDCIRCLE",       kKeywordCircleEnd},
    {"ENDMENU",         kKeywordEndMenu},
    {"EXITMENU",        kKeywordExitMenu},
    {"FAST",            kKeywordFast},
    {"FILL",            kKeywordFill},
    {"FILLCIRCLE",      kKeywordFillCircle},
    {"FILLTRIANGLE",    kKeywordFillTriangle},
    {"FRAME",           kKeywordFrameSpeed},
    {"FRAMESPEED",      kKeywordFrameSpeed},
    {"IADVANCEON",      kIForm + kKeywordAdvanceOn},
    {"IADVANCETO",      kIForm + kKeywordAdvanceTo},
    {"IARC",            kIForm + kKeywordArc},
    {"IBISECTOR",       kIForm + kKeywordMidlineOrBisector},
    {"ICIRCLE",         kIForm + kKeywordCircle},
    {"ICIRCLEEND",      kIForm + kKeywordCircleEnd},
    {"ICIRCLEND",       kIForm + kKeywordCircleEnd},
    {"ICROSS",          kIForm + kKeywordCross},
    {"IENDCIRCLE",      kIForm + kKeywordCircleEnd},
    {"ILINE",           kIForm + kKeywordLine},
    {"ILINEPOLAR",      kIForm + kKeywordLinePolar},
    {"IMIDDLE",         kIForm + kKeywordMiddle},
    {"IMIDLINE",        kIForm + kKeywordMidlineOrBisector},
    {"IMOVECIRCLE",     kIForm + kKeywordMoveCircle},
    {"INTERACT",        kKeywordCall},
    {"INTERACTION",     kKeywordInteraction},
    {"IPOINT",          kIForm + kKeywordPoint},
    {"ISTARTLINE",      kIForm + kKeywordStartLine},
    {"ITANGENT",        kIForm + kKeywordTangent},
    {"LINE",            kKeywordLine},
    {"LINEPOLAR",       kKeywordLinePolar},
    {"MARKANGLE",       kKeywordMarkAngle},
    {"MARKLINE",        kKeywordMarkLine},
    {"MARKNANGLE",      kKeywordMarkNumberAngle},
    {"MARKNLINE",       kKeywordMarkNumberLine},
    {"MARKNUMBERANGLE", kKeywordMarkNumberAngle},
    {"MARKNUMBERLINE",  kKeywordMarkNumberLine},
    {"MARKPOINT",       kKeywordMarkPoint},
    {"MENU",            kKeywordMenu},
    {"MENUITEM",        kKeywordMenuItem},
    {"MIDDLE",          kKeywordMiddle},
    {"MIDLINE",         kKeywordMidlineOrBisector},
    {"MOVECIRCLE",      kKeywordMoveCircle},
    {"ORDERLINES",      kKeywordOrderLines},
    {"PACE",            kKeywordPace},
    {"POINT",           kKeywordPoint},
    {"REPEAT",          kKeywordRepeat},
    {"REPEATMENU",      kKeywordRepeatMenu},
    {"REVERT",          kKeywordRevert},
    {"SCREEN",          kKeywordScreen},
    {"SLOW",            kKeywordSlow},
    {"SPEED",           kKeywordSpeed},
    {"STARTLINE",       kKeywordStartLine},
    {"STEP",            kKeywordStep},
    {"TANGENT",         kKeywordTangent},
    {"TEXT",            kKeywordText},
    {"TEXTWINDOW",      kKeywordTextWindow},
    {"TITLE",           kKeywordTitle},
    {"TOOL",            kKeywordSlow},
    {"TOOLDEFAULTS",    kKeywordToolDefaults},
    {"TOOLS",           kKeywordSlow},
    {"TRACE",           kKeywordTrace},
    {"TWINDOW",         kKeywordTextWindow},
    {"WAIT",            kKeywordWait},
    {"WAITALWAYS",      kKeywordWaitAlways},
    {"WINDOW",          kKeywordWindow},
};
static_assert(std::size(kKeywords) == 85);
static_assert(std::adjacent_find(std::begin(kKeywords), std::end(kKeywords),
                                 [](const Keyword& a, const Keyword& b) { return a.text >= b.text; }) ==
              std::end(kKeywords));

// Every spelling of a keyword that opens or closes a block passes mayOpenOrCloseBlock.
static_assert(std::all_of(std::begin(kKeywords), std::end(kKeywords), [](const Keyword& k) {
    bool block = (k.code >= kKeywordConstruction && k.code <= kKeywordAnimation) ||
                 k.code == kKeywordRepeat || k.code == kKeywordEnd;
    return !block || mayOpenOrCloseBlock(k.text);
}));

constexpr size_t longestKeyword() {
    size_t n = 0;
    for (const Keyword& k : kKeywords) n = std::max(n, k.text.size());
    return n;
}
static_assert(longestKeyword() == kLongestKeyword);
static_assert(std::all_of(std::begin(kKeywords), std::end(kKeywords), [](const Keyword& k) {
    return k.text.size() >= kShortestKeyword && k.text[0] >= 'A' && k.text[0] <= 'Z' && k.text[1] >= 'A' && k.text[1] <= 'Z';
}));

static char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A text of 3 to 15 bytes as two words that hold every byte: bytes 0-3 and the last four for
// up to eight bytes, bytes 0-7 and the last eight for more; with its length, a key that tells
// any two such texts apart. Read as a little-endian machine reads the bytes.
struct KeywordKey {
    uint64_t low = 0, high = 0;
    size_t size = 0;
    constexpr bool operator==(const KeywordKey& o) const {
        return low == o.low && high == o.high && size == o.size;
    }
};
static_assert(kLongestKeyword <= 15);
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t bytesAt(std::string_view text, size_t from, size_t count) {
    uint64_t w = 0;
    for (size_t i = 0; i < count; ++i) w |= uint64_t(static_cast<unsigned char>(text[from + i])) << (8 * i);
    return w;
}

constexpr KeywordKey keywordKey(std::string_view text) {
    size_t n = text.size();
    KeywordKey key;
    if (n > 8) {
        key.low = bytesAt(text, 0, 8);
        key.high = bytesAt(text, n - 8, 8);
    } else if (n >= 4) {
        key.low = bytesAt(text, 0, 4) | bytesAt(text, n - 4, 4) << 32;
    } else {
        key.low = bytesAt(text, 0, n);
    }
    key.size = n;
    return key;
}

// Each lower-case ASCII letter of the word's bytes upper-cased, other bytes kept.
constexpr uint64_t upperWord(uint64_t w) {
    uint64_t seven = w & 0x7F7F7F7F7F7F7F7Full;
    uint64_t fromA = seven + 0x1F1F1F1F1F1F1F1Full;  // top bit set where the byte is 'a' or above
    uint64_t pastZ = seven + 0x0505050505050505ull;  // ... where it is above 'z'
    uint64_t lower = fromA & ~pastZ & ~w & 0x8080808080808080ull;
    return w ^ (lower >> 2);
}

constexpr size_t keywordBucket(const KeywordKey& key) {
    return static_cast<size_t>(((key.low ^ (key.high * 0x9E3779B97F4A7C15ull) ^ key.size) * 0xFF51AFD7ED558CCDull) >> 56);
}

// Open addressing over 256 buckets (85 keywords): the row of kKeywords in each bucket, or -1.
constexpr size_t kKeywordBuckets = 256;
constexpr std::array<int16_t, kKeywordBuckets> keywordTable() {
    std::array<int16_t, kKeywordBuckets> table{};
    for (auto& t : table) t = -1;
    for (size_t i = 0; i < std::size(kKeywords); ++i) {
        size_t b = keywordBucket(keywordKey(kKeywords[i].text));
        while (table[b] >= 0) b = (b + 1) % kKeywordBuckets;
        table[b] = static_cast<int16_t>(i);
    }
    return table;
}
constexpr std::array<int16_t, kKeywordBuckets> kKeywordTable = keywordTable();

constexpr std::array<KeywordKey, std::size(kKeywords)> keywordKeys() {
    std::array<KeywordKey, std::size(kKeywords)> keys{};
    for (size_t i = 0; i < std::size(kKeywords); ++i) keys[i] = keywordKey(kKeywords[i].text);
    return keys;
}
constexpr std::array<KeywordKey, std::size(kKeywords)> kKeywordKeys = keywordKeys();

// The keywords' first two bytes, upper-cased: bit (second - 'A') of kOpenings[first - 'A'].
// Most names (P1, c12, l, AB ...) are rejected by this alone, without hashing.
constexpr std::array<uint32_t, 26> keywordOpenings() {
    std::array<uint32_t, 26> openings{};
    for (const Keyword& k : kKeywords) openings[size_t(k.text[0] - 'A')] |= 1u << (k.text[1] - 'A');
    return openings;
}
constexpr std::array<uint32_t, 26> kOpenings = keywordOpenings();

int32_t keywordLookup(std::string_view token) {
    size_t n = token.size();
    const char* p = token.data();
    KeywordKey key;
    if (n > 8) {
        key.low = upperWord(load64(p));
        key.high = upperWord(load64(p + n - 8));
    } else if (n >= 4) {
        key.low = upperWord(uint64_t(load32(p)) | uint64_t(load32(p + n - 4)) << 32);
    } else {
        key.low = upperWord(bytesAt(token, 0, 3));
    }
    unsigned first = static_cast<unsigned>(key.low & 0xFF) - 'A';
    unsigned second = static_cast<unsigned>(key.low >> 8 & 0xFF) - 'A';
    if (first >= 26 || second >= 26 || !(kOpenings[first] >> second & 1)) return 0;
    key.size = n;
    for (size_t b = keywordBucket(key); kKeywordTable[b] >= 0; b = (b + 1) % kKeywordBuckets) {
        size_t row = static_cast<size_t>(kKeywordTable[b]);
        if (kKeywordKeys[row] == key) return kKeywords[row].code;
    }
    return 0;
}

// ---- Numbers ----------------------------------------------------------------------------------

double roundHalfEven(double v) {
    double f = std::floor(v);
    double d = v - f;
    if (d < 0.5) return f;
    if (d > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

static int digitValue(char c) {
    char u = upper(c);
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    return 99;
}

// Digits of `base` from the start of `text`, up to the first byte that is no such digit.
static double radixValue(std::string_view text, int base) {
    double value = 0;
    for (char c : text) {
        int d = digitValue(c);
        if (d >= base) break;
        value = value * base + d;
    }
    return value;
}

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number with optional sign, fraction and exponent, read as far as it goes.
static double decimalValue(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t start = i;
    size_t firstSignificant = std::string_view::npos;  // position of the first non-zero digit
    size_t point = std::string_view::npos;
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ++digits;
            if (s[i] != '0' && firstSignificant == std::string_view::npos) firstSignificant = i;
        } else if (s[i] == '.' && point == std::string_view::npos) {
            point = i;
        } else {
            break;
        }
    }
    if (digits == 0) return 0;
    size_t mantissaEnd = i;
    size_t end = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j)
                exponent = std::min(exponent * 10 + (s[j] - '0'), 1000000000LL);
            if (expNegative) exponent = -exponent;
            end = j;
        }
    }
    if (firstSignificant == std::string_view::npos) return negative ? -0.0 : 0.0;
    // Most numbers in a script are short, without exponent: their digits as a whole number
    // (below 10^15, so exact) divided by an exact power of ten is the correctly rounded value,
    // the one strtod gives, at a fraction of its cost.
    if (end == mantissaEnd && digits <= 15) {
        static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        long long whole = 0;
        for (size_t k = start; k < mantissaEnd; ++k)
            if (s[k] != '.') whole = whole * 10 + (s[k] - '0');
        size_t fraction = point == std::string_view::npos ? 0 : mantissaEnd - point - 1;
        double value = double(whole) / kPowers[fraction];
        return negative ? -value : value;
    }
    // The digits, point and exponent (without the sign) read with correct rounding, whatever
    // locale a program that calls us has set. An overflow gives an infinity and an underflow 0,
    // as the decimal magnitude says; subnormal results are kept.
    std::string span(s.substr(start, end - start));
    if (span[0] == '+') span.erase(0, 1);
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    double value = cLocale ? strtod_l(span.c_str(), nullptr, cLocale) : std::strtod(span.c_str(), nullptr);
    if (value == 0 || std::isinf(value)) {
        // Decimal magnitude: digits before the point from the first significant one.
        size_t intEnd = point == std::string_view::npos ? mantissaEnd : point;
        long long magnitude = firstSignificant < intEnd
                                  ? static_cast<long long>(intEnd - firstSignificant)
                                  : -static_cast<long long>(firstSignificant - point - 1);
        value = magnitude + exponent > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

double numberValue(std::string_view text) {
    size_t blanks = 0;
    while (blanks < text.size() && text[blanks] == ' ') ++blanks;
    text.remove_prefix(blanks);
    // Most numbers in a script: an optional sign, then up to 15 digits with at most one point
    // and nothing after them, read in one sweep (decimalValue gives the same value).
    {
        const char* p = text.data();
        size_t n = text.size(), i = 0;
        bool negative = false;
        if (n > 0 && (p[0] == '-' || p[0] == '+')) negative = p[i++] == '-';
        uint64_t whole = 0;
        size_t digits = 0, fraction = 0;
        bool point = false;
        for (; i < n; ++i) {
            unsigned d = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
            if (d < 10) {
                whole = whole * 10 + d;
                ++digits;
                fraction += point;
            } else if (p[i] == '.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        if (i == n && digits > 0 && digits <= 15) {
            static constexpr double kPowers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            double value = double(static_cast<long long>(whole)) / kPowers[fraction];
            return negative ? -value : value;
        }
    }
    if (text.size() >= 2 && text[0] == '&') {
        char b = upper(text[1]);
        if (b == 'H') return radixValue(text.substr(2), 16);
        if (b == 'O') return radixValue(text.substr(2), 8);
        if (b == 'B') return radixValue(text.substr(2), 2);
    }
    return decimalValue(text);
}

// (r, g, b): every "(" and ")" at both ends removed, parts cut like tokens.
static double colourTriple(std::string_view text) {
    while (!text.empty() && (text.front() == '(' || text.front() == ')')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '(' || text.back() == ')')) text.remove_suffix(1);
    const double scale[3] = {65536, 256, 1};
    double value = 0;
    size_t pos = 0;
    std::string_view part;
    for (int i = 0; i < 3 && nextToken(text, pos, part); ++i)
        value += roundHalfEven(numberValue(part)) * scale[i];
    return value;
}

double colourNumber(std::string_view text) {
    if (text.empty()) return 0;
    if (text.size() >= 2 && text[0] == '0' && upper(text[1]) == 'X')
        return radixValue(text.substr(2), 16);
    if (text[0] == '(') return colourTriple(text);
    if (upper(text.back()) == 'H' && isDigit(text[0]))
        return radixValue(text.substr(0, text.size() - 1), 16);
    return roundHalfEven(numberValue(text));
}

// ---- Encoders ---------------------------------------------------------------------------------

static bool fitsInt32(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }

bool encodeNumber(Enc enc, std::string_view text, int32_t& out) {
    double v = 0;
    switch (enc) {
        case Enc::Fx: v = roundHalfEven(numberValue(text) * 65536.0); break;
        case Enc::Ang: v = roundHalfEven(numberValue(text) * 256.0); break;
        case Enc::Iang: v = roundHalfEven(numberValue(text)) * 256.0; break;
        case Enc::Int: v = roundHalfEven(numberValue(text)); break;
        case Enc::Floor: v = std::floor(numberValue(text)); break;
        case Enc::Floor256: v = std::floor(numberValue(text) * 256.0); break;
        case Enc::Col: {
            // Colours may be written up to 0xFFFFFFFF; such a value wraps to its 32 bits.
            v = colourNumber(text);
            if (!(v >= -2147483648.0 && v <= 4294967295.0)) return false;
            out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
            return true;
        }
        case Enc::None:
        case Enc::Idx:
        case Enc::Str: out = 0; return true;
    }
    if (!fitsInt32(v)) return false;  // also NaN
    out = static_cast<int32_t>(v);
    return true;
}

// ---- Classifying and recognising --------------------------------------------------------------

// Token word of one token (see compiler.h); strips the quotes of a literal string in place.
[[gnu::always_inline]] static inline int32_t classifyToken(const Compilation& c, std::string_view& token) {
    unsigned char first = static_cast<unsigned char>(token[0]);
    if (first < 'A') {
        if (isDigit(token[0]) || first == '&' || first == '(' || first == '-') return kTypeLiteralNumber;
        if (first != '"') return kCommentWord;
        while (!token.empty() && token.front() == '"') token.remove_prefix(1);
        while (!token.empty() && token.back() == '"') token.remove_suffix(1);
        int32_t index = c.strings.find(token, -1);
        return index < 0 ? kNewStringWord : (index << 16) | kTypeLiteralString;
    }
    int32_t code = keywordCode(token);
    if (code > 0) return ((code & 0xFFFF) << 16) | kTypeKeyword;
    return c.names.find(token, kTypeNone);
}

// The keyword combinations that may follow the statement keyword at token 2.
static int32_t combinedKeyword(int32_t first, int32_t second) {
    if (second == kKeywordAlong && first == kKeywordClickable) return kKeywordClickableAlong;
    if (second == kKeywordAlong && first == kKeywordStep) return kKeywordStepAlong;
    if (first == kKeywordCall && second >= kKeywordFast && second <= kKeywordSlow) return second;
    return 0;
}

// The tokens of a plain line at once: for a line of 16 to 63 bytes that holds no quote and no
// "(" (whose tokens run to their closing byte), bit i of the result is set where byte i belongs
// to a token, that is, is no blank, comma or "=". Each token is then one run of set bits. With
// it, `flags` receives what the warnings want to know of the line (see LineFacts). False for
// any other line, which is cut byte by byte.
static bool plainTokenBits(std::string_view line, uint64_t& bits, uint8_t& flags) {
#if defined(__SSE2__)
    size_t n = line.size();
    if (n < 16 || n > 63) return false;
    const char* p = line.data();
    uint64_t separators = 0, commas = 0, special = 0, high = 0;
    // 16 bytes at a time, within the line: the last block overlaps the one before it.
    for (size_t at = 0;; at += 16) {
        if (at + 16 > n) at = n - 16;
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        __m128i comma = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
        __m128i sep = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), comma),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('=')));
        __m128i odd = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('(')));
        separators |= uint64_t(unsigned(_mm_movemask_epi8(sep))) << at;
        commas |= uint64_t(unsigned(_mm_movemask_epi8(comma))) << at;
        special |= unsigned(_mm_movemask_epi8(odd));
        high |= unsigned(_mm_movemask_epi8(v));
        if (at + 16 >= n) break;
    }
    if (special != 0) return false;
    bits = ~separators & ((uint64_t(1) << n) - 1);
    flags = 0;
    if (high == 0) flags |= kLineAscii;
    // Two commas with nothing but blanks and "=" between them: the comma after each comma is
    // the next bit of (commas | token bytes) above it.
    bool doubleComma = false;
    uint64_t marks = commas | bits;
    for (uint64_t rest = commas; rest != 0 && !doubleComma; rest &= rest - 1) {
        uint64_t above = marks & ~((rest & (0 - rest)) * 2 - 1);  // marks above this comma
        doubleComma = above != 0 && (commas & above & (0 - above)) != 0;
    }
    if (!doubleComma) flags |= kLineNoEmptyField;
    return true;
#else
    (void)line;
    (void)bits;
    (void)flags;
    return false;
#endif
}

int32_t recognise(const Compilation& c, std::string_view line, Statement& s,
                  int32_t secondKeywordError) {
    static constexpr std::string_view kMinusOne = "-1";
    int n = 0;
    int32_t keyword = 0;
    // One token: 0 to go on, 1 at a comment, else an error code.
    auto take = [&](std::string_view token) __attribute__((always_inline)) -> int32_t {
        if (n >= kMaxTokens) return makeErrorCode(kErrTooManyArguments);
        std::string_view written = token;
        int32_t word = classifyToken(c, token);
        if (word == kCommentWord) return 1;
        if (typeOfWord(word) == kTypeLiteralString) {
            s.written[static_cast<size_t>(n)] = {written.data(), written.size()};
            s.rewritten |= 1u << n;
        } else if (typeOfWord(word) == kTypeKeyword) {
            int32_t code = indexOfWord(word) & 0xFFFF;
            if (code == kKeywordDefault) {
                s.written[static_cast<size_t>(n)] = {written.data(), written.size()};
                s.rewritten |= 1u << n;
                token = kMinusOne;
                word = kTypeLiteralNumber;
            } else if (keyword == 0) {
                keyword = code;
                s.m = n;
            } else if (s.m == 0 && n == 2 && combinedKeyword(keyword, code) != 0) {
                keyword = combinedKeyword(keyword, code);
            } else {
                return makeErrorCode(secondKeywordError, n + 1);
            }
        }
        s.text[static_cast<size_t>(n)] = token;
        s.word[static_cast<size_t>(n)] = word;
        ++n;
        return 0;
    };
    uint64_t bits = 0;
    s.lineFacts = 0;
    if (plainTokenBits(line, bits, s.lineFacts)) {
        while (bits != 0) {
            unsigned start = static_cast<unsigned>(std::countr_zero(bits));
            unsigned size = static_cast<unsigned>(std::countr_one(bits >> start));
            bits &= ~uint64_t(0) << (start + size);  // start + size < 64
            int32_t r = take(std::string_view(line.data() + start, size));
            if (r == 1) break;
            if (r != 0) return r;
        }
    } else {
        size_t pos = 0;
        std::string_view token;
        while (nextToken(line, pos, token)) {
            int32_t r = take(token);
            if (r == 1) break;
            if (r != 0) return r;
        }
    }
    s.v = n;
    if (n == 0) return 255;
    if (keyword == 0 || s.m > 2) return makeErrorCode(kErrNoKeyword);
    s.t = keyword & kIFormFlag;
    s.k = keyword & kOpcodeMask;
    return 0;
}

}  // namespace plxc
