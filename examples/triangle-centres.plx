' Centres of a triangle
' ---------------------
' The menu lets the class choose which centre to construct: where the perpendicular bisectors
' meet (circumcentre), where the angle bisectors meet (incentre), where the medians meet
' (centroid). "Clear" draws the bare triangle again; the menu returns after every choice.
TITLE "Centres of a triangle"
SPEED 700
CALL triangle, FAST
MENU &HFFFFFF, &H004080
MENUITEM "Circumcentre"
CALL circumcentre, PACE
MENUITEM "Incentre"
CALL incentre, PACE
MENUITEM "Centroid"
CALL centroid, PACE
MENUITEM "Clear"
CALL triangle, FAST
MENUITEM "End of the lesson"
EXITMENU
REPEATMENU
END

CONSTRUCTION triangle
CLS
POINT A, 200, 320, DEFAULT, &H000000, 8
POINT B, 560, 300, DEFAULT, &H000000, 8
POINT C, 260, 100, DEFAULT, &H000000, 8
MARKPOINT A, 16, 6
MARKPOINT B, 16, 10
MARKPOINT C, 16, 5
c = LINE A, B, DEFAULT, &H000000, 2
a = LINE B, C, DEFAULT, &H000000, 2
b = LINE C, A, DEFAULT, &H000000, 2
REPEAT

CONSTRUCTION circumcentre
mc = MIDLINE A, B, DEFAULT, &H0000C0
ma = MIDLINE B, C, DEFAULT, &H0000C0
mb = MIDLINE C, A, DEFAULT, &H0000C0
U = CROSS mc, ma, DEFAULT, &H0000C0, 8
MARKPOINT U, 16, 9
cu = CIRCLE U, A, &H0000C0, 1
REPEAT

CONSTRUCTION incentre
IAB = ILINE A, B
IAC = ILINE A, C
ORDERLINES IAB, IAC
IBA = ILINE B, A
IBC = ILINE B, C
ORDERLINES IBA, IBC
ICA = ILINE C, A
ICB = ILINE C, B
ORDERLINES ICA, ICB
wA = BISECTOR IAB, IAC, DEFAULT, &HC00000
wB = BISECTOR IBA, IBC, DEFAULT, &HC00000
wC = BISECTOR ICA, ICB, DEFAULT, &HC00000
I = CROSS wA, wB, DEFAULT, &HC00000, 8
MARKPOINT I, 16, 9
ci = CIRCLE I, c, &HC00000, 1
REPEAT

CONSTRUCTION centroid
Ma = MIDDLE B, C, DEFAULT, &H008000, 6
Mb = MIDDLE C, A, DEFAULT, &H008000, 6
Mc = MIDDLE A, B, DEFAULT, &H008000, 6
sa = LINE A, Ma, DEFAULT, &H008000
sb = LINE B, Mb, DEFAULT, &H008000
sc = LINE C, Mc, DEFAULT, &H008000
S = CROSS sa, sb, DEFAULT, &H008000, 8
MARKPOINT S, 16, 10
REPEAT
