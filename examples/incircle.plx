' The incircle of a triangle
' --------------------------
' The bisectors of the angles of a triangle meet in one point I, as far from the three sides
' as from each other: the centre of the circle that touches all three sides.
TITLE "The incircle"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
TEXT "A triangle ABC."
POINT A, 50, 380, DEFAULT, &H000000, 8
POINT B, 400, 360, DEFAULT, &H000000, 8
POINT C, 170, 80, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
MARKPOINT C, 16, 5
c = LINE A, B, DEFAULT, &H000000, 2
a = LINE B, C, DEFAULT, &H000000, 2
b = LINE C, A, DEFAULT, &H000000, 2
WAIT 1000
' The two sides at A, each running away from A, ordered so that the angle between them is
' the triangle's angle.
IAB = ILINE A, B
IAC = ILINE A, C
ORDERLINES IAB, IAC
IBA = ILINE B, A
IBC = ILINE B, C
ORDERLINES IBA, IBC
TEXT "The bisector of the angle at A: the compass marks equal lengths on both arms, then two arcs about those marks cross on the bisector."
SLOW bisectA
TEXT "The bisector of the angle at B. Every point of a bisector is as far from one arm as from the other."
wB = BISECTOR IBA, IBC, DEFAULT, &H0000C0, 1
I = CROSS wA, wB, DEFAULT, &HC00000, 8
MARKPOINT I, 16, 9
MARKANGLE C, B, A, "b", 16, 40
MARKANGLE IAB, IAC, "a", 16, 0, 40
WAIT 1500
TEXT "I is as far from all three sides. The circle about I touching AB touches BC and CA as well."
k = CIRCLE I, c, &HC00000, 2
WAIT
END

CONSTRUCTION bisectA
wA = BISECTOR IAB, IAC, DEFAULT, &H0000C0, 1
REPEAT
