' Circles and arcs of pen widths 1 to 3, arcs through angle 0, angle marks with their labels
' and right-angle squares.
SPEED 10
CIRCLE k1, 120, 120, 80, &H000000, 1
CIRCLE k2, 120, 120, 60, &HC00000, 2
CIRCLE k3, 120, 120, 40, &H0000C0, 3
CIRCLE k4, 400, 120, 90, &H008000, 1, 30, 150
CIRCLE k5, 400, 120, 70, &H800080, 2, 300, 60
POINT V, 200, 360
POINT P, 400, 360
POINT Q, 200, 230
POINT R, 330, 260
l = LINE V, P
m = LINE V, Q
n = LINE V, R
MARKANGLE l, m, "a", 16, 0, 60
MARKNUMBERANGLE l, n, "b", 16, 0, 90
MARKANGLE P, V, R, "g", 24, 120
w = ARC V, P, 40, &H0000C0, 1
END
