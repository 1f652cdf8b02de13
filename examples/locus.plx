' Where does the midpoint go?
' ---------------------------
' P runs once around the circle k; M is the midpoint of A and P. The animation leaves M's
' trail behind: a circle half as large as k, about the midpoint of A and k's centre.
TITLE "The path of a midpoint"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
POINT Z, 150, 230, DEFAULT, &H000000, 6
MARKPOINT Z, 16, 6
CIRCLE k, 150, 230, 120, &H000000, 2
POINT A, 400, 230, DEFAULT, &H0000C0, 8
MARKPOINT A, 16, 10
POINT P, 150, 110, DEFAULT, &HC00000, 8
MARKPOINT P, 16, 5
AP = LINE A, P, DEFAULT, &H808080
M = MIDDLE A, P, DEFAULT, &H008000, 8
MARKPOINT M, 16, 5
TEXT "P runs around the circle. Where does the midpoint M of AP go? (Press Enter or Resume when P has gone round.)"
WAIT 1500
CALL still, FAST
FRAMESPEED 40
CALL walk
AP = LINE A, P, DEFAULT, &H808080
MARKPOINT P, 16, 5
MARKPOINT M, 16, 5
TEXT "M runs on a circle half as large as k, about the midpoint N of A and Z."
N = MIDDLE A, Z, DEFAULT, &H008000, 6
MARKPOINT N, 16, 10
trail = CIRCLE N, M, &H008000, 2
WAIT
END

' The parts of the figure that stay where they are; the animation draws P, AP and M anew
' every frame.
CONSTRUCTION still
CLS
CIRCLE k, 150, 230, 120, &H000000, 2
MARKPOINT Z, 16, 6
MARKPOINT A, 16, 10
REPEAT

ANIMATION walk
TRACE M
STEP P ALONG k, 10.472
AP = LINE A, P, DEFAULT, &H808080
M = MIDDLE A, P, DEFAULT, &H008000, 8
MARKPOINT P, 16, 5
MARKPOINT M, 16, 5
REPEAT 73
