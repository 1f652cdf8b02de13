' Tangents from a point to a circle
' ---------------------------------
' The tangents from P touch the circle where the circle on the diameter PM (Thales' circle)
' crosses it: there the radius stands at a right angle to the tangent.
TITLE "Tangents from a point"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
TEXT "A circle about M and a point P outside it."
POINT M, 140, 230, DEFAULT, &H000000, 8
MARKPOINT M, 16, 6
CIRCLE k, 140, 230, 110, &H000000, 2
POINT P, 390, 150, DEFAULT, &H0000C0, 8
MARKPOINT P, 16, 9
WAIT 1000
TEXT "Join P to the centre M and halve PM. The circle on PM crosses the given circle at the points of contact."
SLOW tangentsFromP
TEXT "The radius to a point of contact is perpendicular to the tangent."
r1 = ILINEPOLAR M, t1, 90
T1 = CROSS t1, r1, DEFAULT, &HC00000, 8
r2 = ILINEPOLAR M, t2, 90
T2 = CROSS t2, r2, DEFAULT, &HC00000, 8
MT1 = LINE M, T1, &HF0F0, &H808080
MT2 = LINE M, T2, &HF0F0, &H808080
MARKANGLE M, T1, P, "", 16, 16
MARKANGLE P, T2, M, "", 16, 16
MARKPOINT T1, 16, 5
MARKPOINT T2, 16, 6
WAIT
END

CONSTRUCTION tangentsFromP
t1, t2 = TANGENT P, k, DEFAULT, &HC00000, 2
REPEAT
