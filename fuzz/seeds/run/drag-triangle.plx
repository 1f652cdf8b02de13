' Drag the corners of a triangle
' ------------------------------
' The pupil drags the corners: A and B freely, C along a circle. However the triangle changes,
' the three perpendicular bisectors meet in one point O, the centre of the circle through A,
' B and C.
TITLE "Drag the corners"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
CIRCLE k, 220, 230, 160, &HC0C0C0
IPOINT A, 100, 330, DEFAULT, &H0000C0, 8
IPOINT B, 350, 310, DEFAULT, &H0000C0, 8
IPOINT C, 220, 70, DEFAULT, &HC00000, 8
TEXT "Drag A and B with the mouse anywhere, and C along the grey circle. Watch O, where the perpendicular bisectors meet. Press Esc or Exit when you have seen enough."
CALL drag
TEXT "Wherever the corners go, the three bisectors meet in O, and the circle about O passes through A, B and C."
CALL triangle, FAST
WAIT
END

INTERACTION drag
CLICKABLE A, B
CLICKABLE C ALONG k
CALL triangle
REPEAT

CONSTRUCTION triangle
c = LINE A, B, DEFAULT, &H000000, 2
a = LINE B, C, DEFAULT, &H000000, 2
b = LINE C, A, DEFAULT, &H000000, 2
mc = MIDLINE A, B, DEFAULT, &H8080FF
ma = MIDLINE B, C, DEFAULT, &H8080FF
mb = MIDLINE C, A, DEFAULT, &H8080FF
O = CROSS mc, ma, DEFAULT, &HC00000, 8
u = CIRCLE O, A, &HC00000, 1
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
MARKPOINT C, 16, 5
MARKPOINT O, 16, 9
REPEAT
