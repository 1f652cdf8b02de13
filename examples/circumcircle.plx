' The circumcircle of a triangle
' ------------------------------
' The perpendicular bisectors of the three sides meet in one point O, as far from A, B and C
' as from each other: the centre of the circle through the three corners.
TITLE "The circumcircle"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
TEXT "A triangle ABC."
POINT A, 70, 330, DEFAULT, &H000000, 8
POINT B, 330, 360, DEFAULT, &H000000, 8
POINT C, 230, 120, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
MARKPOINT C, 16, 5
c = LINE A, B, DEFAULT, &H000000, 2
a = LINE B, C, DEFAULT, &H000000, 2
b = LINE C, A, DEFAULT, &H000000, 2
WAIT 1000
TEXT "The perpendicular bisector of AB: every point of it is as far from A as from B."
SLOW bisectAB
TEXT "The perpendicular bisector of BC: every point of it is as far from B as from C."
mBC = MIDLINE B, C, DEFAULT, &H0000C0, 1
O = CROSS mAB, mBC, DEFAULT, &HC00000, 8
MARKPOINT O, 16, 10
TEXT "Their crossing O is as far from A as from B, and as far from B as from C ..."
WAIT 1500
mCA = MIDLINE C, A, DEFAULT, &H008000, 1
TEXT "... so also as far from C as from A: the third bisector passes through O too."
WAIT 1500
TEXT "The circle about O through A passes through B and C: the circumcircle."
k = CIRCLE O, A, &HC00000, 2
OA = LINE O, A, &HCCCC, &HC00000
OB = LINE O, B, &HCCCC, &HC00000
OC = LINE O, C, &HCCCC, &HC00000
WAIT
END

CONSTRUCTION bisectAB
mAB = MIDLINE A, B, DEFAULT, &H0000C0, 1
REPEAT
