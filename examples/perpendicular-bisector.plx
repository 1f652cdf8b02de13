' The perpendicular bisector of a segment.
' Every point of the perpendicular bisector of AB is as far from A as from B.
' The compass draws four arcs of equal radius about A and about B; the ruler joins
' their crossings, and that line halves AB at a right angle.
TITLE "The perpendicular bisector"
TEXTWINDOW 460, 10, 175, 200
POINT A, 110, 300, DEFAULT, &H000000, 8
POINT B, 350, 200, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 9
s = LINE A, B, DEFAULT, &H000000, 2
SPEED 1000
WAIT 1500
' The construction, with the compass and the ruler.
SLOW bisect
M = CROSS s, m, DEFAULT, &HC00000, 8
MARKPOINT M, 16, 10
WAIT 1000
' Measure both halves.
MARKNUMBERLINE s, A, M, 1, 16, 1
MARKNUMBERLINE s, M, B, 1, 16, 1
' Any point of the bisector is as far from A as from B.
P = ADVANCEON M, m, -120, DEFAULT, &H0000C0, 8
MARKPOINT P, 16, 6
a = LINE P, A, &HF0F0, &H0000C0
b = LINE P, B, &HF0F0, &H0000C0
MARKNUMBERLINE a, P, A, 1, 16
MARKNUMBERLINE b, P, B, 1, 16, 1
WAIT 3000
END

CONSTRUCTION bisect
m = MIDLINE A, B, DEFAULT, &HC00000, 2
REPEAT
