' Parallels and perpendiculars with the set square
' ------------------------------------------------
' A parallel to g through P: the set square lies on g, the ruler against it, and the square
' slides along the ruler until its edge reaches P. A perpendicular: the square's other edge.
TITLE "Parallels and perpendiculars"
WINDOW 440, 460
TEXTWINDOW 450, 10, 185, 440
SPEED 1000
TEXT "A line g and a point P not on it."
POINT G1, 40, 330, DEFAULT, &H000000, 1
POINT G2, 400, 290, DEFAULT, &H000000, 1
g = LINE G1, G2, DEFAULT, &H000000, 2
POINT P, 300, 130, DEFAULT, &H0000C0, 8
MARKPOINT P, 16, 5
MARKLINE g, G1, G2, 16
WAIT 1000
TEXT "The parallel p to g through P: lay the set square on g, the ruler against its short side, and slide."
SLOW parallelThroughP
TEXT "The perpendicular q to g through P: slide the set square along g until its upright edge passes through P."
SLOW perpendicularThroughP
F = CROSS g, q, DEFAULT, &HC00000, 8
MARKPOINT F, 16, 10
TEXT "q meets g and p at right angles. The distance from P to g is PF."
PF = LINE P, F, DEFAULT, &HC00000, 2
MARKNUMBERLINE PF, P, F, 1, 16, 1
WAIT
END

CONSTRUCTION parallelThroughP
p = LINEPOLAR P, g, 0, DEFAULT, &H008000, 2
REPEAT

CONSTRUCTION perpendicularThroughP
q = LINEPOLAR P, g, 90, DEFAULT, &HC00000, 2
REPEAT
