// Every routine of the C interface against NULL pointers: a table over every exported routine
// and every pointer argument. Each argument that the header does not allow to be NULL is set to
// NULL in turn (the others valid): the routine must return -3 or the undefined record (the
// stated number for the distances and angles) and touch nothing. Every routine that draws
// takes a NULL target (or the address of a NULL image) as the screen and draws there.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include/plexida.h"

namespace {

// Routines that return int32_t signal rejection with -3.
bool undefinedResult(int32_t r) { return r == -3; }
// Only the coordinates are checked here, unlike the stricter geometry test, which also wants every
// other field zero.
bool undefinedResult(const Point& p) { return p.x == PLX_UNDEFINED && p.y == PLX_UNDEFINED; }
bool undefinedResult(const Line& l) { return l.x == PLX_UNDEFINED && l.y == PLX_UNDEFINED; }
bool undefinedResult(const Circle& k) { return k.x == PLX_UNDEFINED && k.y == PLX_UNDEFINED; }
// An equation is judged by its intercept alone, because UNDEFINED in the slope marks a vertical
// line.
bool undefinedResult(const LineEquation& e) { return e.intercept == PLX_UNDEFINED; }

// Calls fn once per pointer argument, that argument NULL and the others as given; `allowed`
// lists the argument positions that may be NULL. `check` judges each result.
template <typename R, typename... A, typename... V, typename Check>
int nullEachPointerWith(const char* name, R (*fn)(A...), const std::tuple<V...>& given, std::vector<int> allowed,
                        Check check) {
    // Converts the given values to the exact parameter types. For example, a string literal
    // becomes const char* and a Font* becomes const Font*, so each copy can be passed straight to
    // fn.
    std::tuple<A...> args(given);
    int calls = 0;
    auto one = [&]<size_t I>(std::integral_constant<size_t, I>) {
        using T = std::tuple_element_t<I, std::tuple<A...>>;
        // Non-pointer parameters, such as plain doubles or an int32_t size, cannot be NULL and are
        // skipped without a call.
        if constexpr (std::is_pointer_v<T>) {
            // Allowed positions are skipped: NULL there is valid and would draw or run, which this
            // check does not expect.
            for (int a : allowed) {
                if (a == int(I)) return;
            }
            // Each call gets a fresh copy, so exactly one argument is NULL and the rest keep their
            // given values.
            auto copy = args;
            std::get<I>(copy) = nullptr;
            // std::apply unpacks the tuple into fn's arguments.
            R result = std::apply(fn, copy);
            EXPECT_TRUE(check(result)) << name << " with argument " << I << " NULL";
            // Counts only the calls actually made, so the caller's total reflects how many pointer
            // arguments were tried.
            ++calls;
        }
    };
    // The comma fold calls one for each index from 0 up, in order.
    [&]<size_t... I>(std::index_sequence<I...>) { (one(std::integral_constant<size_t, I>{}), ...); }(
        std::index_sequence_for<A...>{});
    return calls;
}

// Used when no expected value is given: the result is judged by the undefinedResult overload for
// R. With allowed left empty, every pointer is nulled.
template <typename R, typename... A, typename... V>
int nullEachPointer(const char* name, R (*fn)(A...), const std::tuple<V...>& args, std::vector<int> allowed = {}) {
    return nullEachPointerWith(name, fn, args, allowed, [](const R& r) { return undefinedResult(r); });
}

// Chosen when an expected double is passed as the fourth argument. A double does not convert to
// the first overload's vector of positions, so the two never compete.
template <typename... A, typename... V>
int nullEachPointer(const char* name, double (*fn)(A...), const std::tuple<V...>& args, double expected) {
    // No positions are allowed, and the result must equal expected exactly.
    return nullEachPointerWith(name, fn, args, {}, [expected](double r) { return r == expected; });
}

// Each test gets a fresh 640×480 headless display and a built-in font, and both are released in
// TearDown.
struct Fixture : testing::Test {
    Point a{100, 100, 0xFF0000, 8, 2}, b{300, 200, 0x00FF00, 8, 2}, c{150, 300, 0x0000FF, 8, 2};
    // These outputs start zeroed; the first test checks at its end that out1.x is still 0.
    Point out1{}, out2{};
    Line l1{100, 100, 1, 0, 0xFF0000, -1, 3}, l2{100, 100, 0, 1, 0x00FF00, -1, 3}, pen{0, 0, 1, 0, 0x0000FF, -1, 2};
    Line outLine{};
    Circle k{320, 240, 80, 0, 0, 0x0000FF, 2};
    LineEquation e{1, 2, 0, 1, -1};
    double d = 1.0, d2 = 2.0, d3 = -3.0, r1 = 0, r2 = 0, radius = 40;
    int32_t i0 = 0, i1 = 1, i2 = 2, i100 = 100, mode = 0, event = 0, count = 0, minus1 = -1, opacity = 128;
    int32_t x = 10, y = 20, w = 200, h = 100, angle = 256 * 30, length = 65536 * 50;
    uint32_t colour = 0xFF0000, back = 0xFF00FF, flags = 0;
    float duration = 0.01f;
    Font font{};
    const uint8_t* glyph = nullptr;
    // Its address serves as the second kind of target in ANullTargetIsTheScreen: a non-NULL
    // pointer to a NULL image.
    uint8_t* noImage = nullptr;
    std::vector<uint8_t> image;
    // Set to point at image, so in the first test drawings with a valid target land in the image
    // buffer, where they can be counted.
    uint8_t* imagePtr = nullptr;

    void SetUp() override {
        int32_t width = 640, height = 480;
        double seconds = 30;
        // The third argument is the headless time limit in seconds, here 30.
        ASSERT_EQ(PLXD_OPENHEADLESS(&width, &height, &seconds), 0);
        int32_t family = 0, size = 16;
        ASSERT_EQ(PLXD_BUILTINFONT(&family, &size, &font), 0);
        // Offsets are indexed by character code minus one, so 'A' − 1 = 64 selects the glyph for
        // A.
        glyph = font.glyphData + font.offsets['A' - 1];
        // A 4-byte header plus 64 × 32 pixels at 2 bytes each, 4100 bytes in all. It is zeroed so
        // any drawn pixel shows up as a nonzero byte.
        image.assign(4 + 64 * 32 * 2, 0);
        // The two 16-bit header words are copied in native byte order. The second, 32, matches the
        // image's row count.
        uint16_t header[2] = {uint16_t(64 << 3 | 2), 32};
        std::memcpy(image.data(), header, 4);
        imagePtr = image.data();
        int32_t zero = 0;
        // All three pauses are set to zero for the calls these tests make.
        PLXD_SETPAUSES(&zero, &zero, &zero);
    }
    void TearDown() override {
        // Runs after every test, so a display left open by a test, or reopened in one, is closed.
        PLXD_FREEFONT(&font);
        PLXD_CLOSEDISPLAY();
    }
};

TEST_F(Fixture, EveryPointerArgumentMayBeNullWithoutACrash) {
    // t is the address of imagePtr. The target position is always allowed, so it is never nulled
    // here, and every call made keeps its drawing inside image.
    uint8_t** t = &imagePtr;
    int n = 0;
    // Geometry.
    n += nullEachPointer("PLX_MAKELINE", PLX_MAKELINE, std::tuple{&a, &b});
    n += nullEachPointer("PLX_MAKELINEPOLAR", PLX_MAKELINEPOLAR, std::tuple{&a, &d});
    n += nullEachPointer("PLX_MAKERIGHTANGLE", PLX_MAKERIGHTANGLE, std::tuple{&a, &l1});
    n += nullEachPointer("PLX_MAKEANGLE", PLX_MAKEANGLE, std::tuple{&a, &l1, &d});
    n += nullEachPointer("PLX_ADVANCEONLINE", PLX_ADVANCEONLINE, std::tuple{&a, &l1, &d});
    n += nullEachPointer("PLX_ADVANCETOPOINT", PLX_ADVANCETOPOINT, std::tuple{&a, &b, &d});
    n += nullEachPointer("PLX_ROTATEPOINT", PLX_ROTATEPOINT, std::tuple{&a, &b, &d});
    // Routines returning double are compared with a stated number: 0.0 for the distances,
    // PLX_UNDEFINED for the angles.
    n += nullEachPointer("PLX_DISTANCE", PLX_DISTANCE, std::tuple{&a, &b}, 0.0);
    n += nullEachPointer("PLX_LINEDISTANCE", PLX_LINEDISTANCE, std::tuple{&a, &l1}, 0.0);
    n += nullEachPointer("PLX_LINEDISTANCEEQUAT", PLX_LINEDISTANCEEQUAT, std::tuple{&a, &e}, 0.0);
    n += nullEachPointer("PLX_ABSANGLE", PLX_ABSANGLE, std::tuple{&l1}, PLX_UNDEFINED);
    n += nullEachPointer("PLX_ANGLE", PLX_ANGLE, std::tuple{&l1, &l2}, PLX_UNDEFINED);
    n += nullEachPointer("PLX_MAKEARC", PLX_MAKEARC, std::tuple{&a, &b, &d});
    // The output points out1 and out2 are nulled in turn as well; neither may be NULL.
    n += nullEachPointer("PLX_RECTOVER", PLX_RECTOVER, std::tuple{&a, &b, &d, &out1, &out2});
    n += nullEachPointer("PLX_EQUATTOVECTORIAL", PLX_EQUATTOVECTORIAL, std::tuple{&e});
    n += nullEachPointer("PLX_VECTORIALTOEQUAT", PLX_VECTORIALTOEQUAT, std::tuple{&l1});
    n += nullEachPointer("PLX_LINECROSS", PLX_LINECROSS, std::tuple{&l1, &l2});
    n += nullEachPointer("PLX_LINECIRCLECROSS", PLX_LINECIRCLECROSS, std::tuple{&l1, &k, &out1, &out2});
    n += nullEachPointer("PLX_SOLVEEQUATION2", PLX_SOLVEEQUATION2, std::tuple{&d, &d2, &d3, &r1, &r2});
    n += nullEachPointer("PLX_CIRCLECROSS", PLX_CIRCLECROSS, std::tuple{&k, &k, &out1, &out2});
    n += nullEachPointer("PLX_SETFIRST", PLX_SETFIRST, std::tuple{&out1, &out2, &l1});
    n += nullEachPointer("PLX_SETFIRSTANGLE", PLX_SETFIRSTANGLE, std::tuple{&out1, &out2, &l1});
    // The same line is passed for both arguments, so each call nulls one and keeps the other.
    n += nullEachPointer("PLX_SETSMALLERANGLE", PLX_SETSMALLERANGLE, std::tuple{&outLine, &outLine});
    n += nullEachPointer("PLX_ISBETWEEN", PLX_ISBETWEEN, std::tuple{&a, &b, &c});
    n += nullEachPointer("PLX_LINEISBETWEEN", PLX_LINEISBETWEEN, std::tuple{&l1, &a, &b});

    // Fonts, text and settings. The target (argument 0) and the texts may be NULL.
    const char* text = "Ab";
    Font scratch{};
    // scratch receives fonts in these calls, so the real font in the fixture is never touched.
    n += nullEachPointer("PLXD_LOADFONT", PLXD_LOADFONT, std::tuple{"/nonexistent", &scratch});
    n += nullEachPointer("PLXD_BUILTINFONT", PLXD_BUILTINFONT, std::tuple{&i0, &i100, &scratch});
    n += nullEachPointer("PLXD_FREEFONT", PLXD_FREEFONT, std::tuple{&scratch});
    // The glyph argument is the address of the glyph pointer.
    n += nullEachPointer("PLXD_PUTBN", PLXD_PUTBN, std::tuple{t, &glyph, &x, &y, &colour, &back}, {0});
    const uint8_t* noGlyph = nullptr;
    // A valid address that holds a NULL glyph is also rejected with -3.
    EXPECT_EQ(PLXD_PUTBN(t, &noGlyph, &x, &y, &colour, &back), -3);
    // Positions 0 and 1, the target and the text, may be NULL; every other pointer is nulled.
    n += nullEachPointer("PLXD_PRINT", PLXD_PRINT, std::tuple{t, text, (const Font*)&font, &x, &y, &colour, &back}, {0, 1});
    n += nullEachPointer("PLXD_STRINGW", PLXD_STRINGW, std::tuple{text, (const Font*)&font}, {0});
    n += nullEachPointer("PLXD_LINEWRAP", PLXD_LINEWRAP,
                         std::tuple{t, text, (const Font*)&font, &x, &y, &w, &h, &colour, &back}, {0, 1});
    // -1 fills every slot: as BuiltInFontsAndPauses shows, -1 keeps a pause, so these calls leave
    // the pauses as they were.
    n += nullEachPointer("PLXD_SETPAUSES", PLXD_SETPAUSES, std::tuple{&minus1, &minus1, &minus1});
    n += nullEachPointer("PLXD_GETPAUSES", PLXD_GETPAUSES, std::tuple{&count, &count, &count});
    // With any argument NULL, the display opened in SetUp must be left in place.
    n += nullEachPointer("PLXD_OPENHEADLESS", PLXD_OPENHEADLESS, std::tuple{&i0, &i0, &d});

    // Strokes, marks, fills, instruments.
    n += nullEachPointer("PLXD_LINE", PLXD_LINE, std::tuple{t, &l1}, {0});
    n += nullEachPointer("PLXD_LINEP", PLXD_LINEP, std::tuple{t, &a, &b, &pen}, {0});
    n += nullEachPointer("PLXD_CIRCLE", PLXD_CIRCLE, std::tuple{t, &k}, {0});
    n += nullEachPointer("PLXD_POINT", PLXD_POINT, std::tuple{t, &a}, {0});
    n += nullEachPointer("PLXD_RECT", PLXD_RECT, std::tuple{t, &a, &b, &d, &pen}, {0});
    const Font* f = &font;
    // MARKPOINT may take a NULL text (position 2) as well as a NULL target.
    n += nullEachPointer("PLXD_MARKPOINT", PLXD_MARKPOINT, std::tuple{t, &a, text, f, &i0}, {0, 2});
    // For angle marks, the text is at position 3, so 0 and 3 are the allowed positions.
    n += nullEachPointer("PLXD_MARKANGLE", PLXD_MARKANGLE, std::tuple{t, &l1, &l2, text, f, &i0, &radius}, {0, 3});
    n += nullEachPointer("PLXD_MARKANGLEPT", PLXD_MARKANGLEPT, std::tuple{t, &a, &b, &c, text, f, &radius}, {0, 4});
    n += nullEachPointer("PLXD_MARKANDNUMBERANGLE", PLXD_MARKANDNUMBERANGLE,
                         std::tuple{t, &l1, &l2, text, f, &i0, &radius}, {0, 3});
    n += nullEachPointer("PLXD_MARKANDNUMBERANGLEPT", PLXD_MARKANDNUMBERANGLEPT,
                         std::tuple{t, &a, &b, &c, text, f, &radius}, {0, 4});
    n += nullEachPointer("PLXD_MARKRIGHTANGLE", PLXD_MARKRIGHTANGLE, std::tuple{t, &l1, &l2, &i0, &radius}, {0});
    n += nullEachPointer("PLXD_MARKRIGHTANGLEPT", PLXD_MARKRIGHTANGLEPT, std::tuple{t, &a, &b, &c, &i0, &radius}, {0});
    n += nullEachPointer("PLXD_MARKLINE", PLXD_MARKLINE, std::tuple{t, &a, &b, text, f, &i0}, {0, 3});
    n += nullEachPointer("PLXD_MARKANDNUMBERLINE", PLXD_MARKANDNUMBERLINE, std::tuple{t, &a, &b, text, f, &i0, &i1},
                         {0, 3});
    n += nullEachPointer("PLXD_FILLTRIANGLE", PLXD_FILLTRIANGLE, std::tuple{t, &a, &b, &c, &colour, &opacity}, {0});
    n += nullEachPointer("PLXD_FILLCIRCLE", PLXD_FILLCIRCLE, std::tuple{t, &k, &colour, &opacity}, {0});
    n += nullEachPointer("PLXD_FILLRECT", PLXD_FILLRECT, std::tuple{t, &a, &b, &d, &colour, &opacity}, {0});
    // The two plain doubles are not pointers, so only the target, point and colour positions
    // count; the target is allowed.
    n += nullEachPointer("PLXD_PENCILTOOL", PLXD_PENCILTOOL, std::tuple{t, &a, 1.0, 100.0, &colour}, {0});
    n += nullEachPointer("PLXD_RULERTOOL", PLXD_RULERTOOL, std::tuple{t, &a, &b, &i0, &radius, &colour, &i1}, {0});
    n += nullEachPointer("PLXD_COMPASSTOOL", PLXD_COMPASSTOOL, std::tuple{t, &a, &b, 100.0, &colour}, {0});
    n += nullEachPointer("PLXD_SQUARETOOL", PLXD_SQUARETOOL, std::tuple{t, &l1, &l2, &i0, &radius, &colour}, {0});
    n += nullEachPointer("PLXD_PROTRACTORTOOL", PLXD_PROTRACTORTOOL, std::tuple{t, &a, &l1, &i0, &radius, &colour}, {0});

    // Animation and menus.
    n += nullEachPointer("PLXA_PARTIALLINE", PLXA_PARTIALLINE, std::tuple{t, &a, &b, &pen, &count, &i1, &d, &flags}, {0});
    n += nullEachPointer("PLXA_ANIMATELINE", PLXA_ANIMATELINE, std::tuple{t, &i0, &i0, &a, &b, &pen, &duration, &d, &flags},
                         {0});
    n += nullEachPointer("PLXA_STARTLINE", PLXA_STARTLINE, std::tuple{t, &i0, &i0, &a, &b, &pen, &duration, &d, &flags},
                         {0});
    n += nullEachPointer("PLXA_PARTIALARC", PLXA_PARTIALARC, std::tuple{t, &k, &count, &i1, &d, &flags}, {0});
    n += nullEachPointer("PLXA_ANIMATEARC", PLXA_ANIMATEARC, std::tuple{t, &i0, &i0, &k, &duration, &d, &flags}, {0});
    n += nullEachPointer("PLXA_ANIMATERIGHTANGLE", PLXA_ANIMATERIGHTANGLE,
                         std::tuple{t, &i0, &i0, &l1, &a, &duration, 100.0, 30.0, &colour, &colour, &event}, {0});
    n += nullEachPointer("PLXA_ANIMATEDRAWRIGHTANGLE", PLXA_ANIMATEDRAWRIGHTANGLE,
                         std::tuple{t, &i0, &i0, &l1, &a, &duration, &pen, 100.0, 30.0, &colour, &colour, &flags, &event},
                         {0});
    n += nullEachPointer("PLXA_ANIMATEPARALLEL", PLXA_ANIMATEPARALLEL,
                         std::tuple{t, &i0, &i0, &l1, &a, &duration, 100.0, 30.0, &colour, &colour, &event}, {0});
    n += nullEachPointer("PLXA_ANIMATEDRAWPARALLEL", PLXA_ANIMATEDRAWPARALLEL,
                         std::tuple{t, &i0, &i0, &l1, &a, &duration, &pen, 100.0, 30.0, &colour, &colour, &flags, &event},
                         {0});
    n += nullEachPointer("PLXA_ANIMATEPROTRACTOR", PLXA_ANIMATEPROTRACTOR,
                         std::tuple{t, &i0, &i0, &l1, &a, &d, &duration, 100.0, &pen, &flags, &event}, {0});
    const char* items[] = {"one", "two"};
    // Both the item array and the count pointer must be non-NULL.
    n += nullEachPointer("PLXS_MENU", PLXS_MENU, std::tuple{(const char* const*)items, &i2});

    // Constructions.
    n += nullEachPointer("PLXS_MAKELINE", PLXS_MAKELINE, std::tuple{t, &i0, &i0, &a, &b, &minus1, &minus1, &minus1, &mode, &event},
                         {0});
    n += nullEachPointer("PLXS_MAKELINEPOLAR", PLXS_MAKELINEPOLAR,
                         std::tuple{t, &i0, &i0, &a, &l1, &angle, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKESTARTLINE", PLXS_MAKESTARTLINE,
                         std::tuple{t, &i0, &i0, &a, &out1, &angle, &length, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKECIRCLEP", PLXS_MAKECIRCLEP,
                         std::tuple{t, &i0, &i0, &a, &b, &minus1, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKECIRCLETANGENT", PLXS_MAKECIRCLETANGENT,
                         std::tuple{t, &i0, &i0, &b, &l1, &minus1, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKEARC", PLXS_MAKEARC, std::tuple{t, &i0, &i0, &a, &b, &minus1, &minus1, &angle, &mode, &event},
                         {0});
    n += nullEachPointer("PLXS_MAKEARCLINES", PLXS_MAKEARCLINES,
                         std::tuple{t, &i0, &i0, &l1, &l2, &length, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKEMIDLINE", PLXS_MAKEMIDLINE,
                         std::tuple{t, &i0, &i0, &a, &b, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKEBISECTOR", PLXS_MAKEBISECTOR,
                         std::tuple{t, &i0, &i0, &l1, &l2, &minus1, &minus1, &minus1, &mode, &event}, {0});
    n += nullEachPointer("PLXS_MAKETANGENT", PLXS_MAKETANGENT,
                         std::tuple{t, &i0, &i0, &a, &k, &outLine, &minus1, &minus1, &minus1, &mode, &event}, {0});

    // Compiling and running. PLXS_PARSESCRIPT's lengths, PLXS_RUNSCRIPT's lengths and lists, the
    // accessors' program and out-pointers may be NULL.
    const char* lines[] = {"END"};
    int32_t one = 1;
    PlxProgram* program = nullptr;
    // Only the lengths (position 1) may be NULL, so the lines, count and program pointers are each
    // nulled.
    n += nullEachPointer("PLXS_PARSESCRIPT", PLXS_PARSESCRIPT, std::tuple{(const char* const*)lines, (const int32_t*)nullptr,
                                                                          (const int32_t*)&one, &program},
                         {1});
    // The tuple already holds NULL at the allowed positions 1, 3 and 4, so only the lines and the
    // count are nulled, each with the lists still NULL.
    n += nullEachPointer("PLXS_RUNSCRIPT", PLXS_RUNSCRIPT,
                         std::tuple{(const char* const*)lines, (const int32_t*)nullptr, (const int32_t*)&one,
                                    (Int32List*)nullptr, (Int32List*)nullptr},
                         {1, 3, 4});
    // Only the path is nulled; both lists may be NULL.
    n += nullEachPointer("PLXS_RUNSCRIPTFILE", PLXS_RUNSCRIPTFILE,
                         std::tuple{"/nonexistent.plx", (Int32List*)nullptr, (Int32List*)nullptr}, {1, 2});
    char message[8];
    // The buffer size is passed by value, so only the code pointer and the message buffer are
    // nulled.
    n += nullEachPointer("PLXS_ERRORMSG", PLXS_ERRORMSG, std::tuple{(const int32_t*)&i1, (char*)message, int32_t(8)});
    EXPECT_GT(PLXS_ERRORMSG(&i1, nullptr, 0), 0) << "no text is needed for its length";
    // The program accessors with every argument NULL give NULL or 0.
    EXPECT_EQ(PLXS_PROGRAMSTORE(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(PLXS_PROGRAMCOUNTS(nullptr), nullptr);
    EXPECT_EQ(PLXS_PROGRAMSYMBOL(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(PLXS_PROGRAMERRORS(nullptr, nullptr, nullptr), 0);
    // Freeing a NULL program must be accepted without effect.
    PLXS_FREEPROGRAM(nullptr);

    // A lower bound on the calls actually made, so a table that silently skipped arguments would
    // fail.
    EXPECT_GE(n, 200) << "every pointer argument of every routine was tried";
    // None of the calls drew anything or changed an output.
    EXPECT_EQ(std::count_if(image.begin() + 4, image.end(), [](uint8_t v) { return v != 0; }), 0);
    EXPECT_EQ(out1.x, 0);
    EXPECT_EQ(event, 0);
}

// Every routine that draws takes a NULL target, or the address of a NULL image, as the screen.
TEST_F(Fixture, ANullTargetIsTheScreen) {
    const Font* f = &font;
    const char* text = "Ab";
    // red is passed as the colour to the constructions, so their strokes show as nonzero bytes.
    int32_t pace2 = 2, red = 0xFF0000;  // the default line colour is black on this black screen
    // Each case draws through the given target, so the same call can be run with both kinds of
    // target.
    const struct {
        const char* name;
        std::function<void(uint8_t**)> draw;
    } cases[] = {
        {"PLXD_PUTBN", [&](uint8_t** t) { PLXD_PUTBN(t, &glyph, &x, &y, &colour, &back); }},
        {"PLXD_PRINT", [&](uint8_t** t) { PLXD_PRINT(t, text, f, &x, &y, &colour, &back); }},
        {"PLXD_LINEWRAP", [&](uint8_t** t) { PLXD_LINEWRAP(t, text, f, &x, &y, &w, &h, &colour, &back); }},
        {"PLXD_LINE", [&](uint8_t** t) { PLXD_LINE(t, &l1); }},
        {"PLXD_LINEP", [&](uint8_t** t) { PLXD_LINEP(t, &a, &b, &pen); }},
        {"PLXD_CIRCLE", [&](uint8_t** t) { PLXD_CIRCLE(t, &k); }},
        {"PLXD_POINT", [&](uint8_t** t) { PLXD_POINT(t, &a); }},
        {"PLXD_RECT", [&](uint8_t** t) { PLXD_RECT(t, &a, &b, &radius, &pen); }},
        {"PLXD_MARKPOINT", [&](uint8_t** t) { PLXD_MARKPOINT(t, &a, text, f, &i0); }},
        {"PLXD_MARKANGLE", [&](uint8_t** t) { PLXD_MARKANGLE(t, &l1, &l2, text, f, &i0, &radius); }},
        {"PLXD_MARKANGLEPT", [&](uint8_t** t) { PLXD_MARKANGLEPT(t, &a, &b, &c, text, f, &radius); }},
        {"PLXD_MARKANDNUMBERANGLE", [&](uint8_t** t) { PLXD_MARKANDNUMBERANGLE(t, &l1, &l2, text, f, &i0, &radius); }},
        {"PLXD_MARKANDNUMBERANGLEPT", [&](uint8_t** t) { PLXD_MARKANDNUMBERANGLEPT(t, &a, &b, &c, text, f, &radius); }},
        {"PLXD_MARKRIGHTANGLE", [&](uint8_t** t) { PLXD_MARKRIGHTANGLE(t, &l1, &l2, &i0, &radius); }},
        {"PLXD_MARKRIGHTANGLEPT", [&](uint8_t** t) { PLXD_MARKRIGHTANGLEPT(t, &a, &b, &c, &i0, &radius); }},
        {"PLXD_MARKLINE", [&](uint8_t** t) { PLXD_MARKLINE(t, &a, &b, text, f, &i0); }},
        {"PLXD_MARKANDNUMBERLINE", [&](uint8_t** t) { PLXD_MARKANDNUMBERLINE(t, &a, &b, text, f, &i0, &i1); }},
        {"PLXD_FILLTRIANGLE", [&](uint8_t** t) { PLXD_FILLTRIANGLE(t, &a, &b, &c, &colour, &opacity); }},
        {"PLXD_FILLCIRCLE", [&](uint8_t** t) { PLXD_FILLCIRCLE(t, &k, &colour, &opacity); }},
        {"PLXD_FILLRECT", [&](uint8_t** t) { PLXD_FILLRECT(t, &a, &b, &radius, &colour, &opacity); }},
        {"PLXD_PENCILTOOL", [&](uint8_t** t) { PLXD_PENCILTOOL(t, &a, 1.0, 100.0, &colour); }},
        {"PLXD_RULERTOOL", [&](uint8_t** t) { PLXD_RULERTOOL(t, &a, &b, &i0, &radius, &colour, &i1); }},
        {"PLXD_COMPASSTOOL", [&](uint8_t** t) { PLXD_COMPASSTOOL(t, &a, &b, 100.0, &colour); }},
        {"PLXD_SQUARETOOL", [&](uint8_t** t) { PLXD_SQUARETOOL(t, &l1, &l2, &i0, &radius, &colour); }},
        {"PLXD_PROTRACTORTOOL", [&](uint8_t** t) { PLXD_PROTRACTORTOOL(t, &a, &l1, &i0, &radius, &colour); }},
        {"PLXA_PARTIALLINE", [&](uint8_t** t) { count = 1; PLXA_PARTIALLINE(t, &a, &b, &pen, &count, &i1, &d, &flags); }},
        {"PLXA_ANIMATELINE", [&](uint8_t** t) { PLXA_ANIMATELINE(t, &i0, &i0, &a, &b, &pen, &duration, &d, &flags); }},
        {"PLXA_STARTLINE", [&](uint8_t** t) { PLXA_STARTLINE(t, &i0, &i0, &a, &b, &pen, &duration, &d, &flags); }},
        {"PLXA_PARTIALARC", [&](uint8_t** t) { count = 1; PLXA_PARTIALARC(t, &k, &count, &i1, &d, &flags); }},
        {"PLXA_ANIMATEARC", [&](uint8_t** t) { PLXA_ANIMATEARC(t, &i0, &i0, &k, &duration, &d, &flags); }},
        {"PLXA_ANIMATERIGHTANGLE",
         [&](uint8_t** t) { PLXA_ANIMATERIGHTANGLE(t, &i0, &i0, &l1, &b, &duration, 100.0, 30.0, &colour, &colour, &event); }},
        {"PLXA_ANIMATEDRAWRIGHTANGLE",
         [&](uint8_t** t) {
             PLXA_ANIMATEDRAWRIGHTANGLE(t, &i0, &i0, &l1, &b, &duration, &pen, 100.0, 30.0, &colour, &colour, &flags, &event);
         }},
        {"PLXA_ANIMATEPARALLEL",
         [&](uint8_t** t) { PLXA_ANIMATEPARALLEL(t, &i0, &i0, &l1, &b, &duration, 100.0, 30.0, &colour, &colour, &event); }},
        {"PLXA_ANIMATEDRAWPARALLEL",
         [&](uint8_t** t) {
             PLXA_ANIMATEDRAWPARALLEL(t, &i0, &i0, &l1, &b, &duration, &pen, 100.0, 30.0, &colour, &colour, &flags, &event);
         }},
        {"PLXA_ANIMATEPROTRACTOR",
         [&](uint8_t** t) { PLXA_ANIMATEPROTRACTOR(t, &i0, &i0, &l1, &b, &d, &duration, 100.0, &pen, &flags, &event); }},
        {"PLXS_MAKELINE", [&](uint8_t** t) { PLXS_MAKELINE(t, &i0, &i0, &a, &b, &minus1, &red, &minus1, &mode, &event); }},
        {"PLXS_MAKEMIDLINE",
         [&](uint8_t** t) { PLXS_MAKEMIDLINE(t, &i0, &i0, &a, &b, &minus1, &minus1, &minus1, &pace2, &event); }},
        {"PLXS_MAKECIRCLEP",
         [&](uint8_t** t) { PLXS_MAKECIRCLEP(t, &i0, &i0, &a, &b, &red, &minus1, &minus1, &minus1, &mode, &event); }},
    };
    // Each case runs twice: once with a NULL target and once with the address of the NULL noImage.
    for (const auto& c : cases) {
        for (bool nullTarget : {true, false}) {
            // The screen is fetched anew for every run.
            uint8_t* screen = PLXD_SCREEN();
            ASSERT_NE(screen, nullptr);
            // 4 + 640 × 480 × 2 = 614404 bytes: the header plus 16-bit pixels of the display
            // opened in SetUp.
            size_t bytes = 4 + size_t(640) * 480 * 2;
            // Clears the pixels but keeps the header, so any nonzero byte afterwards came from
            // this call.
            std::memset(screen + 4, 0, bytes - 4);
            c.draw(nullTarget ? nullptr : &noImage);
            screen = PLXD_SCREEN();
            // One nonzero byte anywhere on the screen is enough to show the call drew there.
            EXPECT_TRUE(std::any_of(screen + 4, screen + bytes, [](uint8_t v) { return v != 0; }))
                << c.name << (nullTarget ? " with a NULL target" : " with the address of a NULL image");
        }
    }
}

// The headless time limit belongs to a run: a menu that waited it out, or a run that did, does
// not leave every later run acting as if the window were closed.
TEST_F(Fixture, EveryRunHasItsOwnTimeLimit) {
    int32_t width = 320, height = 200;
    double seconds = 5;
    // Replaces SetUp's display with a smaller one that has a 5-second limit; the later runs depend
    // on this limit.
    ASSERT_EQ(PLXD_OPENHEADLESS(&width, &height, &seconds), 0);
    const char* items[] = {"one", "two"};
    EXPECT_EQ(PLXS_MENU(items, &i2), -1) << "nobody chose: the limit ended the menu";
    // Each run shows the splash and the closing logo: 4 seconds of its 5.
    const char* script[] = {"POINT A, 10, 20", "END"};
    int32_t lines = 2;
    // Three runs take 3 × 4 = 12 seconds of splash and logo, more than the 5-second limit. All
    // three can reach END only if each run's limit starts fresh.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(PLXS_RUNSCRIPT(script, nullptr, &lines, nullptr, nullptr), 255) << "run " << run << " reached END";
    }
    const char* endless[] = {"POINT A, 10, 20", "WAITALWAYS", "END"};
    int32_t endlessLines = 3;
    EXPECT_EQ(PLXS_RUNSCRIPT(endless, nullptr, &endlessLines, nullptr, nullptr), 0) << "the limit ends a run that waits";
    EXPECT_EQ(PLXS_RUNSCRIPT(script, nullptr, &lines, nullptr, nullptr), 255) << "and the next run has its own";
    // After closing, the screen pointer is NULL; TearDown then closes the display a second time.
    EXPECT_EQ(PLXD_CLOSEDISPLAY(), 0);
    EXPECT_EQ(PLXD_SCREEN(), nullptr);
}

// Text in the built-in fonts without a font file, and the pauses, from the header alone.
TEST_F(Fixture, BuiltInFontsAndPauses) {
    // Family 1 gives the font named greek here, and family 0 gives sans.
    int32_t greek = 1, size = 24, sans = 0;
    Font g{}, s{};
    ASSERT_EQ(PLXD_BUILTINFONT(&greek, &size, &g), 0);
    ASSERT_EQ(PLXD_BUILTINFONT(&sans, &size, &s), 0);
    // The greek font has 256 offsets, one per character slot.
    EXPECT_EQ(g.offsetCount, 256);
    const uint8_t* first = s.glyphData + s.offsets['A' - 1];
    uint16_t header[2];
    // The second header word is the glyph's height, so it should match the requested size of 24.
    std::memcpy(header, first, 4);
    EXPECT_EQ(header[1], 24) << "glyphs of the asked height";
    EXPECT_GT(PLXD_STRINGW("abc", &s), 0);
    // Compares the 4-byte header and the first 3 data bytes of 'a' in the two fonts; they must
    // differ.
    EXPECT_NE(std::memcmp(g.glyphData + g.offsets['a' - 1], s.glyphData + s.offsets['a' - 1], 4 + 3), 0)
        << "alpha is not a";
    ASSERT_EQ(PLXD_BUILTINFONT(&sans, &size, &s), 0) << "a second fill releases the first";
    PLXD_FREEFONT(&g);
    PLXD_FREEFONT(&s);
    // Freeing sets glyphData back to NULL.
    EXPECT_EQ(s.glyphData, nullptr);

    int32_t step = 300, tool = 400, frame = 25, back1 = 0, back2 = 0, back3 = 0;
    ASSERT_EQ(PLXD_SETPAUSES(&step, &tool, &frame), 0);
    ASSERT_EQ(PLXD_GETPAUSES(&back1, &back2, &back3), 0);
    EXPECT_EQ(back1, 300);
    EXPECT_EQ(back2, 400);
    EXPECT_EQ(back3, 25);
    // -1 keeps the step and tool pauses. The packed check below shows that a frame pause of 0 also
    // leaves 25 in place.
    int32_t keep = -1, noFrame = 0;
    ASSERT_EQ(PLXD_SETPAUSES(&keep, &keep, &noFrame), 0);
    PLXD_GETPAUSES(&back1, &back2, &back3);
    // Packs the three pauses into one number so a single check covers all: 300 × 10000 + 400 × 10
    // + 25 = 3004025.
    EXPECT_EQ(back1 * 10000 + back2 * 10 + back3, 300 * 10000 + 400 * 10 + 25) << "kept";
    // After PLX_INIT the pauses read 2000, 2000 and 50, packed as 20020050.
    PLX_INIT();
    PLXD_GETPAUSES(&back1, &back2, &back3);
    EXPECT_EQ(back1 * 10000 + back2 * 10 + back3, 2000 * 10000 + 2000 * 10 + 50) << "the defaults";
}

}  // namespace
