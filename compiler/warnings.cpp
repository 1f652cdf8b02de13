// warnings.cpp - the mistakes that compile (or fail with a message that points elsewhere) and
// that an author almost never means: the warnings of `plexida --check` and `--warnings`.
//
// [SECTION] Bytes: non-breaking spaces and byte-order marks that make words run together.
// [SECTION] Lines: tab-indented statements, empty fields, unquoted texts, speed words.
// [SECTION] Script: names read that nothing gives a value, procedures, the place of END.
//
// The pass reads the lines on its own, with the compiler's tokenizer and keyword table, or
// takes the tokens a compilation of the same lines kept; it never changes what the compiler
// does: it may run on a script that does not compile. Each warning names a 1-based line. The
// work is bounded for any input: at most kMaxWarnings are kept, and a name is compared with
// others for a spelling hint only while it is short.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string_view>

#include "base/text_bytes.h"
#include "compiler/internal.h"

namespace plxc {
namespace {

constexpr size_t kMaxWarnings = 500;
constexpr size_t kMaxHintLength = 40;    // longer names get no spelling hint
constexpr size_t kMaxHintSearches = 50;  // names looked up for a hint, at most

// ============================================================================================
// [SECTION] Helpers
// ============================================================================================

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return s;
}

// Optimal string alignment distance (insertions, deletions, changes and swaps of neighbours),
// or limit + 1 once it is certain to exceed `limit`.
size_t editDistance(std::string_view a, std::string_view b, size_t limit) {
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
    std::vector<size_t> prev2(b.size() + 1), prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        prev2.swap(prev);
        prev.swap(cur);
    }
    return prev[b.size()];
}

// The candidate closest to `word`: the same text in another case first, then one edit away for
// words of three or four bytes, two for longer ones. "" when none is close (single letters and
// pairs only match in another case: every one-letter name is one edit from every other).
std::string closest(std::string_view word, const std::vector<std::string>& candidates) {
    if (word.size() > kMaxHintLength) return "";
    std::string wordUpper = upper(word);
    size_t limit = word.size() >= 5 ? 2 : (word.size() >= 3 ? 1 : 0);
    std::string best;
    size_t bestDistance = limit + 1;
    for (const std::string& c : candidates) {
        size_t gap = c.size() > word.size() ? c.size() - word.size() : word.size() - c.size();
        if (c == word || gap > limit) continue;
        std::string cUpper = upper(c);
        size_t d = cUpper == wordUpper ? 0 : editDistance(wordUpper, cUpper, limit);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// Where the first non-breaking space starts: UTF-8 C2 A0, or a Latin-1 A0 byte that does not
// continue a UTF-8 character (as in "à", C3 A0). npos for none.
size_t nonBreakingSpace(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) != 0xA0) continue;
        if (i > 0 && static_cast<unsigned char>(text[i - 1]) == 0xC2) return i - 1;
        if (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80) return i;
    }
    return std::string_view::npos;
}

// A non-breaking space or a byte-order mark inside the text.
bool hasOddSpace(std::string_view text) {
    if (isAscii(text)) return false;
    return nonBreakingSpace(text) != std::string_view::npos ||
           text.find("\xEF\xBB\xBF") != std::string_view::npos;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

using KeptToken = Compilation::RecognisedToken;

// The code of a token the compiler kept, as cutLine gives it: keyword code (I-form bit kept),
// 0 for a name, -1 for a number or text.
inline int32_t keptCode(int32_t word) {
    int32_t type = typeOfWord(word);
    return type == kTypeKeyword ? indexOfWord(word) & 0xFFFF
           : type == kTypeLiteralNumber || type == kTypeLiteralString ? -1 : 0;
}

// The word of a token the compiler kept, as it is.
inline int32_t keptWord(int32_t word) { return word; }

// One line cut into tokens up to any comment, with the statement keyword found as the
// compiler finds it (the first keyword other than DEFAULT, at position 0 to 2). The tokens
// are its own (cutLine) or, without a copy, those the compiler kept of the line (keptLine).
struct LineTokens {
    const KeptToken* kept = nullptr;  // the compiler's tokens of the line, or nullptr
    const char* line = nullptr;       // where their offsets count from
    // At most kMaxTokens tokens, without allocation.
    struct Texts {
        explicit Texts(const LineTokens* o) : owner(o) {}
        const LineTokens* owner;
        std::array<std::string_view, kMaxTokens> items;
        size_t count = 0;
        size_t size() const { return count; }
        std::string_view operator[](size_t k) const {
            if (owner->kept == nullptr) return items[k];
            return {owner->line + owner->kept[k].offset, owner->kept[k].size};
        }
    };
    // One number per token: its own (cutLine), or made from the word the compiler kept.
    template <int32_t (*kFromKept)(int32_t)>
    struct Column {
        explicit Column(const LineTokens* o) : owner(o) {}
        const LineTokens* owner;
        std::array<int32_t, kMaxTokens> items{};
        int32_t operator[](size_t k) const {
            return owner->kept == nullptr ? items[k] : kFromKept(owner->kept[k].word);
        }
    };
    Texts text{this};
    Column<keptCode> code{this};  // keyword code (I-form bit kept), 0 for a name, -1 number/text
    Column<keptWord> word{this};  // a name's word as the compiler recognised it, else kTypeNone
    int m = -1;                 // position of the statement keyword, -1 for none
    int32_t keyword = 0;        // its code without the I-form bit

    LineTokens() = default;
    LineTokens(const LineTokens&) = delete;  // the parts point at their owner
    LineTokens& operator=(const LineTokens&) = delete;
};

bool startsNumberOrText(std::string_view token) {
    char c = token[0];
    return (c >= '0' && c <= '9') || c == '&' || c == '(' || c == '-' || c == '"';
}

// Fills `t` (its vectors reused from line to line).
void cutLine(std::string_view line, LineTokens& t) {
    t.kept = nullptr;
    t.text.count = 0;
    t.m = -1;
    t.keyword = 0;
    size_t pos = 0;
    std::string_view token;
    while (t.text.size() < static_cast<size_t>(kMaxTokens) && nextToken(line, pos, token)) {
        int32_t code = keywordCode(token);
        if (code < 0 && !startsNumberOrText(token)) break;  // a comment from here on
        t.text.items[t.text.count] = token;
        t.code.items[t.text.count] = code;
        t.word.items[t.text.count] = kTypeNone;
        ++t.text.count;
        int32_t plain = code & kOpcodeMask;
        if (code > 0 && plain != kKeywordDefault && t.m < 0) {
            t.m = static_cast<int>(t.text.size()) - 1;
            t.keyword = plain;
        }
    }
    if (t.m > 2) {
        t.m = -1;
        t.keyword = 0;
    }
}

// Points `t` at the tokens the compiler kept of the line: the same tokens cutLine finds
// (a kept line has no more than kMaxTokens, all before any comment, and its statement keyword
// at position 0 to 2).
void keptLine(std::string_view line, const Compilation::RecognisedLine& kept,
              const KeptToken* tokens, LineTokens& t) {
    t.kept = tokens;
    t.line = line.data();
    t.text.count = kept.count;
    t.m = kept.count == 0 ? -1 : kept.m;
    t.keyword = t.m < 0 ? 0 : t.code[static_cast<size_t>(t.m)] & kOpcodeMask;
}

bool isName(const LineTokens& t, size_t k) { return t.code[k] == 0; }
bool isCallKeyword(int32_t k) { return k >= kOpCallFast && k <= kOpCall; }
bool isHeaderKeyword(int32_t k) { return k >= kOpConstruction && k <= kOpAnimation; }

// ============================================================================================
// [SECTION] The pass
// ============================================================================================

struct NameUse {
    int32_t firstRead = 0;       // line of the first read, 0 for none
    int32_t firstDefined = 0;    // line of the first statement that gives it a value
    bool definedInProcedure = false;
};

struct Procedure {
    std::string name;
    int32_t line = 0;
    bool closed = false;
};

class WarningPass {
public:
    // `kept`: a compilation of the same lines, whose kept tokens are read instead of cutting
    // the lines again; nullptr for none.
    WarningPass(const std::vector<std::string_view>& lines, const Compilation* kept)
        : lines_(lines), kept_(kept), namesFinal_(kept == nullptr) {}

    std::vector<ScriptWarning> run() {
        lines(lines_.size());
        return finish();
    }

    // Reads the lines before `end` not read yet. Until finish, a name the compilation has not
    // declared so far is noted aside and looked up again at the end, when its name table is
    // complete.
    void lines(size_t end) {
        if (kept_ != nullptr) {
            // Room for the names declared so far, by their words.
            for (size_t type = 0; type < byWord_.size() && type < kept_->counts.size(); ++type) {
                auto count = static_cast<size_t>(std::max(kept_->counts[type], 0));
                if (byWord_[type].size() < count) byWord_[type].resize(count);
            }
        }
        for (size_t j = next_; j < end && j < lines_.size(); ++j) {
            line_ = static_cast<int32_t>(std::min<size_t>(j + 1, INT32_MAX));
            LineTokens& t = tokens_;
            uint8_t facts = 0;
            if (kept_ != nullptr && j < kept_->recognisedLines.size() &&
                kept_->recognisedLines[j].count != Compilation::kUnknown) {
                const Compilation::RecognisedLine& kept = kept_->recognisedLines[j];
                facts = kept.facts;
                if (facts & kLineAscii) lineAscii_ = true;
                else checkBytes(lines_[j]);
                // A line whose first token is no comment starts with no tab (a tab is no
                // separator: it would open the first token and make it a comment).
                if (kept.count > 0) finishTabRun();
                else checkTab(lines_[j]);
                keptLine(lines_[j], kept, kept_->recognisedTokens.data() + kept.first, t);
            } else {
                checkBytes(lines_[j]);
                checkTab(lines_[j]);
                cutLine(lines_[j], t);
            }
            if (t.m < 0) continue;
            if (!(facts & kLineNoEmptyField)) checkEmptyFields(t);
            checkLine(t);
        }
        next_ = std::max(next_, std::min(end, lines_.size()));
    }

    // The warnings of the whole script, once every line is read.
    std::vector<ScriptWarning> finish() {
        lines(lines_.size());
        namesFinal_ = true;
        for (const Noted& n : noted_) note(n.name, kept_->names.find(n.name, kTypeNone), n.line, n.read, n.inProcedure);
        noted_.clear();
        finishTabRun();
        finishScript();
        std::stable_sort(warnings_.begin(), warnings_.end(),
                         [](const ScriptWarning& a, const ScriptWarning& b) { return a.line < b.line; });
        if (dropped_ > 0)
            warnings_.push_back({warnings_.empty() ? 0 : warnings_.back().line,
                                 std::to_string(dropped_) + " further warnings not shown"});
        return std::move(warnings_);
    }

private:
    void warn(int32_t line, std::string text) {
        if (warnings_.size() >= kMaxWarnings) {
            ++dropped_;
            return;
        }
        warnings_.push_back({line, std::move(text)});
    }

    // ---- Bytes -------------------------------------------------------------------------------

    // Editors on other systems put in a non-breaking space (U+00A0) or a byte-order mark where
    // a blank was meant; neither separates words, so the words around run into one token.
    void checkBytes(std::string_view line) {
        lineAscii_ = isAscii(line);
        if (lineAscii_) return;
        size_t nbsp = nonBreakingSpace(line);
        if (nbsp != std::string_view::npos)
            warn(line_, "non-breaking space at column " + std::to_string(nbsp + 1) +
                            ": it does not separate words; replace it by an ordinary blank");
        size_t bom = line.find("\xEF\xBB\xBF");
        if (bom != std::string_view::npos)
            warn(line_, "byte-order mark (bytes EF BB BF) at column " + std::to_string(bom + 1) +
                            ": it is read as part of a word; delete it");
    }

    // ---- Tab-indented statements ---------------------------------------------------------------

    // A line that starts with a tab is a comment. One that holds a statement after the tab was
    // almost surely meant to run: consecutive ones make one warning (an indented body).
    void checkTab(std::string_view line) {
        size_t first = line.find_first_not_of(' ');
        bool tabStatement = false;
        if (first != std::string_view::npos && line[first] == '\t') {
            size_t word = line.find_first_not_of(" \t", first);
            if (word != std::string_view::npos) {
                size_t pos = word;
                std::string_view token;
                tabStatement = nextToken(line, pos, token) && keywordCode(token) > 0;
                if (tabStatement && tabRunStart_ == 0) tabRunWord_ = upper(token);
            }
        }
        bool blank = first == std::string_view::npos;
        if (tabStatement) {
            if (tabRunStart_ == 0) tabRunStart_ = line_;
            tabRunEnd_ = line_;
        } else if (!blank) {
            finishTabRun();
        }
    }

    void finishTabRun() {
        if (tabRunStart_ == 0) return;
        std::string where = tabRunStart_ == tabRunEnd_
                                ? "this line starts with a tab, so its " + tabRunWord_ +
                                      " statement is a comment and does nothing"
                                : "lines " + std::to_string(tabRunStart_) + " to " +
                                      std::to_string(tabRunEnd_) +
                                      " start with a tab, so their statements are comments and do nothing";
        warn(tabRunStart_, where + "; indent with blanks instead (a comment starts with ')");
        tabRunStart_ = tabRunEnd_ = 0;
    }

    // ---- Empty fields ------------------------------------------------------------------------------

    // Commas with nothing between them give no token: the values after them move forward into
    // the places the author meant to leave alone (DEFAULTS , , &HFF0000 sets the first value).
    void checkEmptyFields(const LineTokens& t) {
        for (size_t k = 0; k + 1 < t.text.size(); ++k) {
            const char* from = t.text[k].data() + t.text[k].size();
            const char* to = t.text[k + 1].data();
            if (to - from < 2) continue;  // no room for two commas (or the tokens overlap)
            int commas = 0;
            for (const char* p = from; p < to; ++p) commas += *p == ',';
            if (commas < 2) continue;
            warn(line_, "empty field after " + quoted(t.text[k]) +
                            ": it counts for nothing, so " + quoted(t.text[k + 1]) +
                            " takes the place before it; write DEFAULT to leave a value at its default");
            return;
        }
    }

    // ---- Statements ------------------------------------------------------------------------------

    void checkLine(const LineTokens& t) {
        int32_t k = t.keyword;
        if (t.m == 0 && isHeaderKeyword(k)) return header(t);
        if (t.m == 0 && k == kOpRepeat && open_ >= 0) {
            procedures_[static_cast<size_t>(open_)].closed = true;
            open_ = -1;
            return;
        }
        if (t.m == 0 && k == kOpEnd) {
            (procedures_.empty() ? endBeforeProcedures_ : endAfterProcedures_) = line_;
            return;
        }
        if (t.m == 0 && isCallKeyword(k)) return call(t);
        if (t.m == 0 && (k == kOpText || k == kOpTitle || k == kOpMenuItem)) return text(t);
        if (t.m == 0 && (k == kOpWait || k == kOpWaitAlways)) return wait(t);
        objectNames(t);
    }

    void header(const LineTokens& t) {
        if (open_ >= 0) {
            const Procedure& p = procedures_[static_cast<size_t>(open_)];
            warn(p.line, "procedure " + quoted(p.name) + " has no closing REPEAT: write REPEAT before line " +
                             std::to_string(line_));
        }
        open_ = -1;
        if (t.text.size() < 2 || !isName(t, 1)) return;
        procedures_.push_back({std::string(t.text[1]), line_, false});
        open_ = static_cast<int>(procedures_.size()) - 1;
        for (size_t j = 2; j < t.text.size(); ++j)
            if (isName(t, j)) defined(t, j);
    }

    // CALL name [, speed] [, arguments]: the arguments may receive values from the procedure.
    void call(const LineTokens& t) {
        if (t.text.size() < 2 || !isName(t, 1)) return;
        calls_.push_back({std::string(t.text[1]), line_});
        size_t first = 2;
        if (t.text.size() > 2 && isName(t, 2)) {
            std::string speed = closest(t.text[2], {"FAST", "PACE", "SLOW", "TOOL", "TOOLS"});
            if (!speed.empty()) {
                warn(line_, quoted(t.text[2]) + " is no speed word (did you mean " + speed +
                                "?); the speed words are FAST, PACE and SLOW");
                first = 3;
            }
        }
        for (size_t j = first; j < t.text.size(); ++j)
            if (isName(t, j)) defined(t, j);
    }

    // TEXT, TITLE and MENUITEM take their text in double quotes.
    void text(const LineTokens& t) {
        if (t.text.size() < 2 || t.text[1][0] == '"') return;
        std::string keyword = upper(t.text[0]);
        warn(line_, keyword + " needs its text in double quotes: " + keyword + " \"" +
                        std::string(t.text[1]) + (t.text.size() > 2 ? " ..." : "") + "\"");
    }

    // WAIT and WAITALWAYS take a number of seconds, if anything.
    void wait(const LineTokens& t) {
        if (t.text.size() < 2 || !isName(t, 1)) return;
        std::string operand = upper(t.text[1]);
        if (t.keyword == kOpWait && editDistance(operand, "ALWAYS", 1) <= 1) {
            warn(line_, "WAIT " + std::string(t.text[1]) + " is read as a name: write WAITALWAYS");
            return;
        }
        warn(line_, upper(t.text[0]) + " takes a number of seconds, not " + quoted(t.text[1]) +
                        " (write the number itself, or nothing to wait for a key or click)");
    }

    // Names before the keyword, and the name after POINT, LINE, LINEPOLAR and CIRCLE given by
    // numbers, receive a value; every other name is read.
    void objectNames(const LineTokens& t) {
        int32_t k = t.keyword;
        bool givesFirst = t.m == 0 && (k == kOpPoint || k == kOpLine || k == kOpLinePolar || k == kOpCircle);
        for (size_t j = 0; j < t.text.size(); ++j) {
            if (!isName(t, j)) continue;
            bool gives = static_cast<int>(j) < t.m || (givesFirst && j == 1);
            if (gives) defined(t, j);
            else read(t, j);
        }
    }

    // The record of a name, one for each text: with a compilation at hand, a name it declared
    // is found by its word without hashing its text again, its record beside those of the
    // names declared with it.
    [[gnu::always_inline]] NameUse& use(std::string_view name, int32_t word) {
        int32_t type = typeOfWord(word);
        if (type != kTypeNone && static_cast<size_t>(type) < byWord_.size()) {
            std::vector<NameUse>& row = byWord_[static_cast<size_t>(type)];
            auto index = static_cast<size_t>(indexOfWord(word));
            if (index >= row.size()) row.resize(index + 1);
            return row[index];
        }
        int32_t index = nameIndex_.find(name, -1);
        if (index >= 0) return names_[static_cast<size_t>(index)].second;
        nameIndex_.insert(name, static_cast<int32_t>(names_.size()));
        return names_.emplace_back(name, NameUse{}).second;
    }

    // A read (or a value given) of a name on `line`, within a procedure or not. The first line
    // of each counts, whatever order the notes come in.
    [[gnu::always_inline]] void note(std::string_view name, int32_t word, int32_t line, bool read, bool inProcedure) {
        NameUse& use = this->use(name, word);
        int32_t& first = read ? use.firstRead : use.firstDefined;
        if (first == 0 || line < first) first = line;
        if (!read && inProcedure) use.definedInProcedure = true;
    }

    // The name at token k: by the word the compiler recognised it with, or else by its word
    // in the compilation's name table (noted aside while that table may still grow).
    [[gnu::always_inline]] void note(const LineTokens& t, size_t k, bool read) {
        std::string_view name = t.text[k];
        int32_t word = kTypeNone;
        if (kept_ != nullptr) {
            word = t.word[k];
            if (typeOfWord(word) == kTypeNone) {
                word = kept_->names.find(name, kTypeNone);
                if (typeOfWord(word) == kTypeNone && !namesFinal_) {
                    noted_.push_back({name, line_, read, !procedures_.empty()});
                    return;
                }
            }
        }
        note(name, word, line_, read, !procedures_.empty());
    }

    void defined(const LineTokens& t, size_t k) { note(t, k, false); }

    void read(const LineTokens& t, size_t k) {
        if (!lineAscii_ && hasOddSpace(t.text[k])) return;  // warned about as bytes already
        note(t, k, true);
    }

    // ---- The whole script --------------------------------------------------------------------

    void finishScript() {
        if (open_ >= 0) {
            const Procedure& p = procedures_[static_cast<size_t>(open_)];
            warn(p.line, "procedure " + quoted(p.name) + " has no closing REPEAT: end it with REPEAT");
        }
        if (endBeforeProcedures_ == 0 && endAfterProcedures_ != 0)
            warn(endAfterProcedures_, "END stands after the procedures; it must close the main program: "
                                      "move it above line " + std::to_string(procedures_.front().line) +
                                      ", where the first procedure starts");
        procedureWarnings();
        nameWarnings();
    }

    void procedureWarnings() {
        std::set<std::string> called;
        std::vector<std::string> known;
        for (const auto& c : calls_) called.insert(c.first);
        for (const Procedure& p : procedures_) {
            known.push_back(p.name);
            if (called.count(p.name) == 0)
                warn(p.line, "procedure " + quoted(p.name) + " is never called");
        }
        std::set<std::string> knownSet(known.begin(), known.end());
        size_t searches = 0;
        for (const auto& [name, line] : calls_) {
            if (knownSet.count(name) != 0) continue;
            std::string text = "no procedure is named " + quoted(name);
            if (searches++ < kMaxHintSearches) {
                std::string hint = closest(name, known);
                if (!hint.empty()) text += " (did you mean " + quoted(hint) + "?)";
            }
            warn(line, text);
        }
    }

    // Calls f(name, record) for every name read or given a value: those the compilation did
    // not declare, then those it did (their texts as its symbol table holds them).
    template <typename F>
    void forEachName(F f) const {
        for (const auto& [name, use] : names_) f(name, use);
        if (kept_ == nullptr) return;
        for (size_t type = 0; type < byWord_.size(); ++type) {
            const std::vector<NameUse>& row = byWord_[type];
            const std::vector<std::string>& declared = kept_->symbols.rows[type];
            for (size_t index = 0; index < row.size() && index < declared.size(); ++index)
                if (row[index].firstRead != 0 || row[index].firstDefined != 0) f(declared[index], row[index]);
        }
    }

    void nameWarnings() {
        // The names warned about, in the order of the names, so that hints and warnings on one
        // line come out in one order.
        int32_t firstProcedure = procedures_.empty() ? INT32_MAX : procedures_.front().line;
        std::vector<std::pair<std::string_view, const NameUse*>> warned;
        bool anyUndefined = false;
        forEachName([&](std::string_view name, const NameUse& use) {
            if (use.firstRead == 0) return;
            bool undefined = use.firstDefined == 0;
            bool early = !undefined && use.firstDefined > use.firstRead &&
                         use.firstRead < firstProcedure && !use.definedInProcedure;
            if (undefined || early) warned.emplace_back(name, &use);
            anyUndefined = anyUndefined || undefined;
        });
        std::sort(warned.begin(), warned.end());
        std::vector<std::string> givenNames;  // hints for the undefined, in order of the names
        if (anyUndefined) {
            forEachName([&](std::string_view name, const NameUse& use) {
                if (use.firstDefined != 0) givenNames.emplace_back(name);
            });
            std::sort(givenNames.begin(), givenNames.end());
        }
        size_t searches = 0;
        for (const auto& [name, use] : warned) {
            if (use->firstDefined == 0) {
                std::string text = quoted(name) + " is used here, but no statement gives it a value";
                if (searches++ < kMaxHintSearches) {
                    std::string hint = closest(name, givenNames);
                    if (!hint.empty()) text += " (did you mean " + quoted(hint) + "?)";
                }
                warn(use->firstRead, text);
            } else {
                warn(use->firstRead, quoted(name) + " is used here before line " +
                                         std::to_string(use->firstDefined) + " gives it a value");
            }
        }
    }

    const std::vector<std::string_view>& lines_;
    const Compilation* kept_;
    size_t next_ = 0;          // the first line not read yet
    bool namesFinal_ = false;  // the compilation's name table is complete (or there is none)
    struct Noted {
        std::string_view name;
        int32_t line;
        bool read;
        bool inProcedure;
    };
    std::vector<Noted> noted_;  // names not declared when read, looked up again at the end
    int32_t line_ = 0;
    bool lineAscii_ = false;  // the current line holds no byte above 0x7F
    std::vector<ScriptWarning> warnings_;
    size_t dropped_ = 0;

    int32_t tabRunStart_ = 0, tabRunEnd_ = 0;
    std::string tabRunWord_;

    std::vector<Procedure> procedures_;
    int open_ = -1;  // the procedure whose REPEAT is still to come, -1 for none
    std::vector<std::pair<std::string, int32_t>> calls_;  // procedure name, line
    int32_t endBeforeProcedures_ = 0, endAfterProcedures_ = 0;

    // The names the compilation did not declare, keyed by views into lines_ (which outlives the
    // pass), in the order of first use.
    std::vector<std::pair<std::string_view, NameUse>> names_;
    TextTable nameIndex_;  // name -> its place in names_
    // The names the compilation declared, by type and index (their texts in its symbol table).
    std::array<std::vector<NameUse>, kTypeRows> byWord_;
    LineTokens tokens_;  // the current line's
};

}  // namespace

struct KeptTokenWarnings::Pass {
    explicit Pass(const Compilation& c) : pass(c.lines, &c) {}
    WarningPass pass;
};

KeptTokenWarnings::KeptTokenWarnings(const Compilation& c) : pass_(std::make_unique<Pass>(c)) {}
KeptTokenWarnings::~KeptTokenWarnings() = default;
void KeptTokenWarnings::linesBefore(size_t end) { pass_->pass.lines(end); }
std::vector<ScriptWarning> KeptTokenWarnings::finish() { return pass_->pass.finish(); }

}  // namespace plxc

std::vector<ScriptWarning> scriptWarnings(const std::vector<std::string>& lines) {
    return scriptLineWarnings(std::vector<std::string_view>(lines.begin(), lines.end()));
}

std::vector<ScriptWarning> scriptLineWarnings(const std::vector<std::string_view>& lines) {
    return plxc::WarningPass(lines, nullptr).run();
}
