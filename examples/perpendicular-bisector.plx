' The perpendicular bisector of a segment
' ----------------------------------------
' Every point of the perpendicular bisector of AB is as far from A as from B. The compass
' draws four arcs of equal radius about A and about B; the ruler joins their crossings, and
' that line halves AB at a right angle.
TITLE "The perpendicular bisector"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1200
TEXT "A segment AB. Which points are as far from A as from B?"
POINT A, 70, 290, DEFAULT, &H000000, 8
POINT B, 370, 250, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 9
AB = LINE A, B, DEFAULT, &H000000, 2
WAIT 1500
TEXT "Open the compass to more than half of AB. Draw arcs about A and about B with the same opening."
SLOW bisect
M = CROSS AB, m, DEFAULT, &HC00000, 8
MARKPOINT M, 16, 5
TEXT "The line through the crossings of the arcs is the perpendicular bisector m. It meets AB at its midpoint M, at a right angle."
WAIT 1500
' Measure both halves.
AM = LINE A, M, DEFAULT, &H000000, 2
MB = LINE M, B, DEFAULT, &H000000, 2
MARKNUMBERLINE AM, A, M, 1, 16, 1
MARKNUMBERLINE MB, M, B, 1, 16, 1
WAIT 1500
' Any point of the bisector is as far from A as from B.
P = ADVANCEON M, m, 130, DEFAULT, &H0000C0, 8
MARKPOINT P, 16, 6
PA = LINE P, A, &HF0F0, &H0000C0
PB = LINE P, B, &HF0F0, &H0000C0
MARKNUMBERLINE PA, P, A, 1, 16
MARKNUMBERLINE PB, P, B, 1, 16, 1
TEXT "Every point P of m is as far from A as from B: PA = PB."
WAIT
END

CONSTRUCTION bisect
m = MIDLINE A, B, DEFAULT, &HC00000, 2
REPEAT
