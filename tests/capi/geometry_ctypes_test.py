#!/usr/bin/env python3
"""Python (ctypes) caller of libplexida's geometry routines.

Usage: geometry_ctypes_test.py path/to/libplexida.so

Mirrors the records field by field, passes every argument by address as the C interface says,
and checks the behaviours a caller relies on: which crossing comes first, the far point of
parallel lines, the angle orderings and the undefined value.
"""
import ctypes
import math
import sys
import unittest

UNDEFINED = 1e308
PI = 3.14159265358979
TWO_PI = 6.28318530717959
LIBRARY_PATH = None


class Point(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("colour", ctypes.c_uint32),
                ("width", ctypes.c_int16), ("shape", ctypes.c_int16)]


class Line(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("dx", ctypes.c_double),
                ("dy", ctypes.c_double), ("colour", ctypes.c_uint32), ("style", ctypes.c_int16),
                ("width", ctypes.c_int16)]


class Circle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("radius", ctypes.c_double),
                ("startAngle", ctypes.c_double), ("endAngle", ctypes.c_double),
                ("colour", ctypes.c_uint32), ("width", ctypes.c_int32)]


class LineEquation(ctypes.Structure):
    _fields_ = [("slope", ctypes.c_double), ("intercept", ctypes.c_double),
                ("colour", ctypes.c_uint32), ("width", ctypes.c_int16), ("style", ctypes.c_int16)]


class Font(ctypes.Structure):
    _fields_ = [("glyphData", ctypes.POINTER(ctypes.c_uint8)), ("glyphDataSize", ctypes.c_int32),
                ("offsets", ctypes.POINTER(ctypes.c_int32)), ("offsetCount", ctypes.c_int32)]


P = ctypes.POINTER
D = ctypes.c_double
I = ctypes.c_int32
U = ctypes.c_uint32
TARGET = P(P(ctypes.c_uint8))
SIGNATURES = {
    "PLX_MAKELINE": (Line, [P(Point), P(Point)]),
    "PLX_MAKELINEPOLAR": (Line, [P(Point), P(D)]),
    "PLX_MAKERIGHTANGLE": (Line, [P(Point), P(Line)]),
    "PLX_MAKEANGLE": (Line, [P(Point), P(Line), P(D)]),
    "PLX_ADVANCEONLINE": (Point, [P(Point), P(Line), P(D)]),
    "PLX_ADVANCETOPOINT": (Point, [P(Point), P(Point), P(D)]),
    "PLX_ROTATEPOINT": (Point, [P(Point), P(Point), P(D)]),
    "PLX_DISTANCE": (D, [P(Point), P(Point)]),
    "PLX_LINEDISTANCE": (D, [P(Point), P(Line)]),
    "PLX_LINEDISTANCEEQUAT": (D, [P(Point), P(LineEquation)]),
    "PLX_ABSANGLE": (D, [P(Line)]),
    "PLX_ANGLE": (D, [P(Line), P(Line)]),
    "PLX_MAKEARC": (Circle, [P(Point), P(Point), P(D)]),
    "PLX_RECTOVER": (ctypes.c_int32, [P(Point), P(Point), P(D), P(Point), P(Point)]),
    "PLX_EQUATTOVECTORIAL": (Line, [P(LineEquation)]),
    "PLX_VECTORIALTOEQUAT": (LineEquation, [P(Line)]),
    "PLX_LINECROSS": (Point, [P(Line), P(Line)]),
    "PLX_LINECIRCLECROSS": (ctypes.c_int32, [P(Line), P(Circle), P(Point), P(Point)]),
    "PLX_CIRCLECROSS": (ctypes.c_int32, [P(Circle), P(Circle), P(Point), P(Point)]),
    "PLX_SOLVEEQUATION2": (ctypes.c_int32, [P(D), P(D), P(D), P(D), P(D)]),
    "PLX_SETFIRST": (ctypes.c_int32, [P(Point), P(Point), P(Line)]),
    "PLX_SETFIRSTANGLE": (ctypes.c_int32, [P(Point), P(Point), P(Line)]),
    "PLX_SETSMALLERANGLE": (ctypes.c_int32, [P(Line), P(Line)]),
    "PLX_ISBETWEEN": (ctypes.c_int32, [P(Point), P(Point), P(Point)]),
    "PLX_LINEISBETWEEN": (ctypes.c_int32, [P(Line), P(Point), P(Point)]),
    # What a caller needs to draw without the program: a headless screen, fonts, pauses.
    "PLXD_OPENHEADLESS": (I, [P(I), P(I), P(D)]),
    "PLXD_CLOSEDISPLAY": (I, []),
    "PLXD_SCREEN": (P(ctypes.c_uint8), []),
    "PLXD_BUILTINFONT": (I, [P(I), P(I), P(Font)]),
    "PLXD_FREEFONT": (I, [P(Font)]),
    "PLXD_STRINGW": (I, [ctypes.c_char_p, P(Font)]),
    "PLXD_PRINT": (I, [TARGET, ctypes.c_char_p, P(Font), P(I), P(I), P(U), P(U)]),
    "PLXD_SETPAUSES": (I, [P(I), P(I), P(I)]),
    "PLXD_GETPAUSES": (I, [P(I), P(I), P(I)]),
    "PLXD_LINEP": (I, [TARGET, P(Point), P(Point), P(Line)]),
}


def load():
    lib = ctypes.CDLL(LIBRARY_PATH)
    for name, (result, arguments) in SIGNATURES.items():
        routine = getattr(lib, name)
        routine.restype = result
        routine.argtypes = arguments
    return lib


def pt(x, y, colour=0, shape=0):
    return Point(x, y, colour, 1, shape)


def ln(x, y, dx, dy, colour=0):
    return Line(x, y, dx, dy, colour, -1, 1)


def circ(x, y, r, colour=0):
    return Circle(x, y, r, 0.0, 0.0, colour, 1)


def ref(value):
    return ctypes.byref(value)


class GeometryThroughCtypes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = load()

    def test_records_have_the_interface_layout(self):
        self.assertEqual([ctypes.sizeof(t) for t in (Point, Line, Circle, LineEquation)],
                         [24, 40, 48, 24])
        self.assertEqual(Line.width.offset, 38)
        self.assertEqual(Circle.width.offset, 44)
        self.assertEqual(LineEquation.style.offset, 22)

    def test_only_the_interface_is_exported(self):
        # Internal helpers stay hidden; every routine of the family is there.
        for name in SIGNATURES:
            self.assertTrue(hasattr(self.lib, name), name)
        for hidden in ("arcEnds", "_Z7arcEndsRK6CircleR5PointS3_"):
            with self.assertRaises(AttributeError):
                getattr(self.lib, hidden)

    def test_circle_crossings_first_on_the_right_of_the_centre_line(self):
        root39 = math.sqrt(39.0)
        cases = [
            ((0, 0, 8), (10, 0, 8), 2, (5, root39), (5, -root39)),
            ((0, 0, 8), (-10, 0, 8), 2, (-5, -root39), (-5, root39)),
            ((0, 0, 8), (0, 10, 8), 2, (-root39, 5), (root39, 5)),
            ((0, 0, 5), (10, 0, 5), 1, (5, 0), (5, 0)),
            ((0, 0, 5), (0, 0, 5), 0, None, None),
            ((0, 0, 5), (20, 0, 5), 0, None, None),
        ]
        for first, second, count, want1, want2 in cases:
            with self.subTest(first=first, second=second):
                k1, k2 = circ(*first, colour=0x123456), circ(*second)
                p1, p2 = pt(1, 1, shape=4), pt(2, 2, shape=4)
                self.assertEqual(self.lib.PLX_CIRCLECROSS(ref(k1), ref(k2), ref(p1), ref(p2)), count)
                if count == 0:
                    self.assertEqual((p1.x, p2.x, p1.width, p2.width), (UNDEFINED, UNDEFINED, 0, 0))
                    continue
                self.assertAlmostEqual(p1.x, want1[0], places=9)
                self.assertAlmostEqual(p1.y, want1[1], places=9)
                self.assertAlmostEqual(p2.x, want2[0], places=9)
                self.assertAlmostEqual(p2.y, want2[1], places=9)
                self.assertEqual(p1.colour, 0x123456)

    def test_line_circle_crossings_in_the_lines_sense(self):
        k = circ(100, 100, 10)
        for direction, first_x in ((1, 90), (-1, 110)):
            line = ln(50, 100, direction, 0, colour=0xEE)
            p1, p2 = Point(), Point()
            self.assertEqual(self.lib.PLX_LINECIRCLECROSS(ref(line), ref(k), ref(p1), ref(p2)), 2)
            self.assertAlmostEqual(p1.x, first_x, places=9)
            self.assertAlmostEqual(p2.x, 200 - first_x, places=9)
            self.assertEqual(p1.colour, 0xEE)
        tangent = ln(0, 110, 1, 0)
        p1, p2 = Point(), Point()
        self.assertEqual(self.lib.PLX_LINECIRCLECROSS(ref(tangent), ref(k), ref(p1), ref(p2)), 1)
        self.assertEqual((p1.x, p1.y), (p2.x, p2.y))

    def test_parallel_lines_cross_in_the_far_point(self):
        for second in (ln(5, 0, 2, 4), ln(0, 0, 1, 2), ln(3, 6, -1, -2)):
            first = ln(0, 0, 1, 2, colour=0x0A0B0C)
            far = self.lib.PLX_LINECROSS(ref(first), ref(second))
            self.assertEqual(far.colour, 0xFF00FF)
            self.assertEqual((far.x, far.y), (1e280, 2e280))
            self.assertEqual((far.width, far.shape), (0, 0))
            self.assertNotEqual(far.x, UNDEFINED)
        meeting = self.lib.PLX_LINECROSS(ref(ln(0, 0, 1, 0, colour=7)), ref(ln(5, -5, 0, 1)))
        self.assertAlmostEqual(meeting.x, 5, places=12)
        self.assertEqual(meeting.colour, 7)

    def test_set_first_angle_turns_from_the_lines_direction(self):
        cases = [((1, 0), False), ((-1, 0), True), ((0, -1), False), ((0, 1), True)]
        for direction, swapped in cases:
            with self.subTest(direction=direction):
                a, b = pt(0, -10, colour=1), pt(10, 10, colour=2)
                line = ln(0, 0, *direction)
                self.assertEqual(self.lib.PLX_SETFIRSTANGLE(ref(a), ref(b), ref(line)), 0)
                self.assertEqual((a.colour, b.colour), (2, 1) if swapped else (1, 2))
        a, b = pt(UNDEFINED, 0), pt(4, 4, colour=9)
        self.assertEqual(self.lib.PLX_SETFIRSTANGLE(ref(a), ref(b), ref(ln(0, 0, 1, 0))), -1)
        self.assertEqual((a.x, a.colour, b.x), (4, 9, UNDEFINED))
        a, b = pt(UNDEFINED, 0), pt(UNDEFINED, 1)
        self.assertEqual(self.lib.PLX_SETFIRSTANGLE(ref(a), ref(b), ref(ln(0, 0, 1, 0))), -2)

    def test_angle_depends_on_the_order_of_the_lines(self):
        east, south, up, west = ln(0, 0, 1, 0), ln(0, 0, 0, 1), ln(0, 0, 0, -1), ln(0, 0, -1, 0)
        self.assertAlmostEqual(self.lib.PLX_ANGLE(ref(east), ref(south)), 3 * PI / 2, places=12)
        self.assertAlmostEqual(self.lib.PLX_ANGLE(ref(south), ref(east)), PI / 2, places=12)
        self.assertAlmostEqual(self.lib.PLX_ANGLE(ref(east), ref(up)), PI / 2, places=12)
        self.assertAlmostEqual(self.lib.PLX_ANGLE(ref(east), ref(west)), PI, places=12)
        self.assertEqual(self.lib.PLX_ANGLE(ref(east), ref(east)), 0.0)
        self.assertEqual(self.lib.PLX_ANGLE(ref(Line(UNDEFINED, 0, 1, 0, 0, 0, 0)), ref(east)), UNDEFINED)
        self.assertAlmostEqual(self.lib.PLX_ABSANGLE(ref(south)), 4.71238898038469, places=13)
        l1, l2 = ln(0, 0, 1, 0, colour=1), ln(0, 0, 0, 1, colour=2)
        self.assertEqual(self.lib.PLX_SETSMALLERANGLE(ref(l1), ref(l2)), 0)
        self.assertEqual((l1.colour, l2.colour), (2, 1))
        self.assertAlmostEqual(self.lib.PLX_ANGLE(ref(l1), ref(l2)), PI / 2, places=12)

    def test_numbers_pass_by_address(self):
        qa, qb, qc, r1, r2 = D(1), D(-3), D(2), D(-7), D(-7)
        self.assertEqual(self.lib.PLX_SOLVEEQUATION2(ref(qa), ref(qb), ref(qc), ref(r1), ref(r2)), 2)
        self.assertEqual((r1.value, r2.value), (2.0, 1.0))
        qa = D(0)
        self.assertEqual(self.lib.PLX_SOLVEEQUATION2(ref(qa), ref(qb), ref(qc), ref(r1), ref(r2)), 0)
        z, p, span = pt(100, 100), pt(150, 100), D(PI / 2)
        arc = self.lib.PLX_MAKEARC(ref(z), ref(p), ref(span))
        self.assertAlmostEqual(arc.radius, 50, places=12)
        self.assertAlmostEqual(arc.startAngle, TWO_PI - PI / 4, places=12)
        self.assertAlmostEqual(arc.endAngle, PI / 4, places=12)
        same = self.lib.PLX_ADVANCETOPOINT(ref(p), ref(p), ref(D(3)))
        self.assertEqual(same.x, UNDEFINED)


class Drawing(unittest.TestCase):
    """Text in a built-in font and a segment on the headless screen, the screen read back."""

    @classmethod
    def setUpClass(cls):
        cls.lib = load()

    def setUp(self):
        self.assertEqual(self.lib.PLXD_OPENHEADLESS(ref(I(200)), ref(I(100)), ref(D(10))), 0)

    def tearDown(self):
        self.assertEqual(self.lib.PLXD_CLOSEDISPLAY(), 0)
        self.assertFalse(self.lib.PLXD_SCREEN())

    def screen_pixels(self):
        screen = self.lib.PLXD_SCREEN()
        return [screen[4 + i] for i in range(200 * 100 * 2)]

    def test_text_in_a_built_in_font_on_the_screen(self):
        font = Font()
        self.assertEqual(self.lib.PLXD_BUILTINFONT(ref(I(0)), ref(I(16)), ref(font)), 0)
        self.assertEqual(font.offsetCount, 256)
        width = self.lib.PLXD_STRINGW(b"Hello", ref(font))
        self.assertGreater(width, 10)
        self.assertEqual(self.lib.PLXD_PRINT(None, b"Hello", ref(font), ref(I(5)), ref(I(5)),
                                             ref(U(0xFFFFFF)), ref(U(0xFF00FF))), 0)
        self.assertTrue(any(self.screen_pixels()))
        self.assertEqual(self.lib.PLXD_FREEFONT(ref(font)), 0)
        self.assertEqual(font.offsetCount, 0)
        self.assertEqual(self.lib.PLXD_STRINGW(b"Hello", None), -3)

    def test_null_arguments_are_refused(self):
        a, b, pen = pt(10, 10), pt(100, 50), ln(0, 0, 1, 0, 0xFFFFFF)
        self.assertEqual(self.lib.PLXD_LINEP(None, ref(a), ref(b), None), -3)
        self.assertFalse(any(self.screen_pixels()))
        self.assertEqual(self.lib.PLXD_LINEP(None, ref(a), ref(b), ref(pen)), 0)
        self.assertTrue(any(self.screen_pixels()))
        self.assertEqual(self.lib.PLX_SOLVEEQUATION2(ref(D(1)), None, ref(D(1)), None, None), -3)
        self.assertEqual(self.lib.PLX_MAKELINE(None, ref(a)).x, UNDEFINED)

    def test_pauses(self):
        self.assertEqual(self.lib.PLXD_SETPAUSES(ref(I(100)), ref(I(-1)), ref(I(20))), 0)
        step, tool, frame = I(), I(), I()
        self.assertEqual(self.lib.PLXD_GETPAUSES(ref(step), ref(tool), ref(frame)), 0)
        self.assertEqual((step.value, frame.value), (100, 20))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: geometry_ctypes_test.py path/to/libplexida.so")
    LIBRARY_PATH = sys.argv.pop(1)
    unittest.main(verbosity=2)
