/*
 * A C99 caller of libplexida's geometry routines: the public header compiles as C, the records
 * have the layout the library expects, and records travel by address and come back by value.
 * Exit status 0 when every check holds; each failed check prints one line.
 */
#include <math.h>
#include <stddef.h>
#include <stdio.h>

#include "plexida.h"

/* Count of failed checks; main turns it into the exit status. */
static int failures = 0;

static void check(int ok, const char* what, int line)
{
    if (!ok) {
        printf("FAILED (line %d): %s\n", line, what);
        ++failures;
    }
}
/* #cond turns the condition into the text of the failure line, and __LINE__ says where the check
   sits. */
#define CHECK(cond) check((cond), #cond, __LINE__)
/* Tolerance for computed doubles; plain == is kept where the value is exact. */
#define NEAR(a, b) (fabs((a) - (b)) < 1e-9)

/* Every point gets colour 0x010101, width 1 and shape 0, so a check can tell which input a result
   took its attributes from. */
static Point point(double x, double y)
{
    Point p;
    p.x = x;
    p.y = y;
    p.colour = 0x010101;
    p.width = 1;
    p.shape = 0;
    return p;
}

/* Style -1 and width 3 are the values that the converted and crossing results are checked for
   below. */
static Line line(double x, double y, double dx, double dy, uint32_t colour)
{
    Line l;
    l.x = x;
    l.y = y;
    l.dx = dx;
    l.dy = dy;
    l.colour = colour;
    l.style = -1;
    l.width = 3;
    return l;
}

/* Start and end angles are both 0, as for a whole circle. */
static Circle circle(double x, double y, double r)
{
    Circle k;
    k.x = x;
    k.y = y;
    k.radius = r;
    k.startAngle = 0.0;
    k.endAngle = 0.0;
    k.colour = 0x00FF00;
    k.width = 2;
    return k;
}

static void layout(void)
{
    /* Point keeps its two doubles x and y in the first 16 bytes, with colour after them and shape
       at byte 22, the layout that C callers share with the library. */
    CHECK(sizeof(Point) == 24 && offsetof(Point, colour) == 16 && offsetof(Point, shape) == 22);
    CHECK(sizeof(Line) == 40 && offsetof(Line, colour) == 32 && offsetof(Line, width) == 38);
    CHECK(sizeof(Circle) == 48 && offsetof(Circle, colour) == 40 && offsetof(Circle, width) == 44);
    CHECK(sizeof(LineEquation) == 24 && offsetof(LineEquation, width) == 20 && offsetof(LineEquation, style) == 22);
}

static void lines(void)
{
    Point a = point(1, 2), b = point(4, 6);
    /* The result starts at a, with direction b - a = (3, 4) and a's colour. */
    Line l = PLX_MAKELINE(&a, &b);
    CHECK(l.x == 1 && l.y == 2 && l.dx == 3 && l.dy == 4 && l.colour == 0x010101);
    /* Distance of the 3-4-5 triangle. */
    CHECK(NEAR(PLX_DISTANCE(&a, &b), 5.0));

    Line down = line(0, 0, 0, 1, 0);
    /* With y growing down the screen, direction (0, 1) points down, which the library reports as
       3π/2. */
    CHECK(NEAR(PLX_ABSANGLE(&down), 4.71238898038469));

    Point p = point(110, 100), z = point(100, 100);
    double quarter = 3.14159265358979 / 2;
    /* Even the angle goes by address; rotating (110, 100) a quarter turn about (100, 100) gives
       (100, 90), which is upward on the screen. */
    Point r = PLX_ROTATEPOINT(&p, &z, &quarter);
    CHECK(NEAR(r.x, 100) && NEAR(r.y, 90));

    double h = 5;
    Point base0 = point(0, 0), base1 = point(10, 0), a2, b2;
    /* Preset shapes let the check below show that RECTOVER leaves a2.shape as it found it. */
    a2.shape = 7;
    b2.shape = 8;
    CHECK(PLX_RECTOVER(&base0, &base1, &h, &a2, &b2) == 0);
    /* The base (0,0)-(10,0) moved by h = 5 along +y. */
    CHECK(NEAR(a2.x, 0) && NEAR(a2.y, 5) && NEAR(b2.x, 10) && NEAR(b2.y, 5) && a2.shape == 7);

    Line sloped = line(2, 5, 1, 3, 0x11);
    LineEquation e = PLX_VECTORIALTOEQUAT(&sloped);
    /* Direction (1, 3) through (2, 5) gives slope 3 and intercept 5 - 3·2 = -1; width and style
       are copied from the line. */
    CHECK(e.slope == 3 && e.intercept == -1 && e.width == 3 && e.style == -1);
}

static void crossings(void)
{
    Line l1 = line(0, 0, 1, 0, 0xABCDEF), l2 = line(5, -5, 0, 1, 0);
    Point x = PLX_LINECROSS(&l1, &l2);
    /* The crossing takes l1's colour and width, with shape 0. */
    CHECK(NEAR(x.x, 5) && NEAR(x.y, 0) && x.colour == 0xABCDEF && x.width == 3 && x.shape == 0);

    Line parallel = line(0, 7, 2, 0, 0);
    Point far = PLX_LINECROSS(&l1, &parallel);
    /* Parallel lines give x = 1e280, y = 0 and colour 0xFF00FF, a value distinct from
       PLX_UNDEFINED. */
    CHECK(far.colour == 0xFF00FF && far.x == 1e280 && far.y == 0 && far.x != PLX_UNDEFINED);

    Circle k = circle(100, 100, 10);
    Line through = line(50, 100, 1, 0, 0xEE);
    Point p1, p2;
    /* The line y = 100 meets the circle of radius 10 about (100, 100) at x = 90 and 110; both
       points take the line's colour. */
    CHECK(PLX_LINECIRCLECROSS(&through, &k, &p1, &p2) == 2);
    CHECK(NEAR(p1.x, 90) && NEAR(p2.x, 110) && p1.colour == 0xEE);

    Circle k1 = circle(0, 0, 8), k2 = circle(10, 0, 8);
    CHECK(PLX_CIRCLECROSS(&k1, &k2, &p1, &p2) == 2);
    /* Radii of 8 with centres 10 apart: x = 5 and y = ±√(64 − 25) = ±√39, with the first circle's
       colour. */
    CHECK(NEAR(p1.x, 5) && NEAR(p1.y, sqrt(39.0)) && NEAR(p2.y, -sqrt(39.0)) && p1.colour == 0x00FF00);

    double qa = 1, qb = -3, qc = 2, r1 = 0, r2 = 0;
    /* x² − 3x + 2 = (x − 2)(x − 1), and the larger root comes first. */
    CHECK(PLX_SOLVEEQUATION2(&qa, &qb, &qc, &r1, &r2) == 2 && r1 == 2 && r2 == 1);

    Point u = point(PLX_UNDEFINED, 0), b = point(3, 3);
    /* With the first point undefined, SETFIRST returns -1 and the two points trade places. */
    CHECK(PLX_SETFIRST(&u, &b, &l1) == -1 && u.x == 3 && b.x == PLX_UNDEFINED);
    CHECK(PLX_ISBETWEEN(&b, &u, &b) == -65536);
}

/* Drawing from C with the header alone: a headless screen, text in a built-in font, the pauses,
 * NULL arguments refused, and a script run after a menu that waited out its time limit. */
static void drawing(void)
{
    int32_t width = 160, height = 120, family = 0, size = 16, x = 4, y = 4;
    double seconds = 5;
    uint32_t ink = 0xFFFFFF, back = 0xFF00FF;
    Font font = {0};
    const uint8_t* screen;
    int32_t i, lit = 0, count = 2, lineCount = 2, step = 0, tool = 0, frame = 0;
    const char* items[2] = {"one", "two"};
    const char* script[2] = {"POINT A, 10, 20", "END"};

    /* A headless 160×120 screen; the 5 seconds are the time limit that lets the menu below give
       up. */
    CHECK(PLXD_OPENHEADLESS(&width, &height, &seconds) == 0);
    CHECK(PLXD_BUILTINFONT(&family, &size, &font) == 0 && font.offsetCount == 256);
    CHECK(PLXD_PRINT(NULL, "Plexida", &font, &x, &y, &ink, &back) == 0);
    screen = PLXD_SCREEN();
    CHECK(screen != NULL);
    /* ORs width·height·2 bytes starting at byte 4, so any nonzero byte shows the text was drawn. */
    for (i = 4; screen != NULL && i < 4 + width * height * 2; ++i)
        lit |= screen[i];
    CHECK(lit != 0);
    /* A NULL font is refused with -3. */
    CHECK(PLXD_PRINT(NULL, "Plexida", NULL, &x, &y, &ink, &back) == -3);
    /* Freeing the font clears its glyphData. */
    CHECK(PLXD_FREEFONT(&font) == 0 && font.glyphData == NULL);

    /* x is 4 and is passed for all three pauses, which GETPAUSES must return. */
    CHECK(PLXD_SETPAUSES(&x, &x, &x) == 0 && PLXD_GETPAUSES(&step, &tool, &frame) == 0);
    CHECK(step == 4 && tool == 4 && frame == 4);

    CHECK(PLXS_MENU(items, &count) == -1); /* nobody chose in 5 seconds */
    /* NULL stands for each of the optional arguments. */
    CHECK(PLXS_RUNSCRIPT(script, NULL, &lineCount, NULL, NULL) == 255);
    /* After the display closes, PLXD_SCREEN returns NULL. */
    CHECK(PLXD_CLOSEDISPLAY() == 0 && PLXD_SCREEN() == NULL);
}

int main(void)
{
    layout();
    lines();
    crossings();
    drawing();
    if (failures == 0)
        printf("all C interface checks passed\n");
    return failures == 0 ? 0 : 1;
}
