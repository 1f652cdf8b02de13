' Thales' circle
' --------------
' Every triangle whose corner C lies on the circle with diameter AB has a right angle at C.
' The animation walks C along the upper half of the circle; the angle at C keeps its
' right-angle mark.
TITLE "Thales' circle"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
TEXT "A segment AB and its midpoint M."
POINT A, 60, 260, DEFAULT, &H000000, 8
POINT B, 380, 260, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
AB = LINE A, B, DEFAULT, &H000000, 2
M = MIDDLE A, B, DEFAULT, &H000000, 6
MARKPOINT M, 16, 10
WAIT 1000
TEXT "The circle about M through A and B: Thales' circle over AB."
SLOW circleOverAB
WAIT 1000
TEXT "Take any point C on the circle and join it to A and B."
r, C = STARTLINE M, 60, 160, &HCCCC, &H808080
MARKPOINT C, 16, 5
a = LINE C, A, DEFAULT, &H0000C0, 2
b = LINE C, B, DEFAULT, &H0000C0, 2
MARKNUMBERANGLE A, C, B, "g", 16, 44
WAIT 1500
TEXT "Let C walk along the upper half of the circle and watch the angle at C. (Press Enter or Resume when it stops.)"
CALL base, FAST
FRAMESPEED 40
CALL walkC
TEXT "C has moved far, and the angle at C is still a right angle: Thales' theorem."
a = LINE C, A, DEFAULT, &H0000C0, 2
b = LINE C, B, DEFAULT, &H0000C0, 2
MARKPOINT C, 16, 5
MARKANGLE A, C, B, "g", 16, 44
WAIT
END

CONSTRUCTION base
CLS
k = CIRCLE M, A, &HC00000, 2
AB = LINE A, B, DEFAULT, &H000000, 2
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
MARKPOINT M, 16, 10
REPEAT

CONSTRUCTION circleOverAB
k = CIRCLE M, A, &HC00000, 2
REPEAT

ANIMATION walkC
STEP C ALONG k, 6
MARKPOINT C, 16, 5
a = LINE C, A, DEFAULT, &H0000C0, 2
b = LINE C, B, DEFAULT, &H0000C0, 2
MARKANGLE A, C, B, "g", 16, 44
REPEAT 41
