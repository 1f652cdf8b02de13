' A page that changes wholesale: a label cleared by CLS, a line cut by WINDOW, a triangle
' whose corner is dragged, put back with Replay and dragged again. The figure holds only the
' last state: the first label and the earlier triangles are gone.
'! input 3000 down 100 100
'! input 3200 move 200 150
'! input 3400 move 300 200
'! input 3600 up
'! input 4000 key r
'! input 4500 down 100 100
'! input 4700 move 150 300
'! input 4900 up
'! input 5500 key Esc
SPEED 10
POINT Z, 500, 400, 0, &H0000C0, 8
MARKPOINT Z, 24, 2
CLS
LINE g, 0, 50, 640, 450, &HFFFF, &H808080, 3
WINDOW 480, 360
IPOINT A, 100, 100, DEFAULT, &HC00000, 8
IPOINT B, 400, 120, DEFAULT, &H0000C0, 8
IPOINT C, 250, 330, DEFAULT, &H008000, 8
CALL drag
CALL triangle, FAST
END

INTERACTION drag
CLICKABLE A
CALL triangle
REPEAT

CONSTRUCTION triangle
a = LINE A, B, DEFAULT, &H000000, 2
b = LINE B, C, DEFAULT, &H000000, 2
c = LINE C, A, DEFAULT, &H000000, 2
M = MIDDLE A, B, DEFAULT, &HC000C0, 6
FILLTRIANGLE A, B, C, &HFFC000, 80
MARKPOINT A, 16, 5
MARKPOINT B, 16, 9
MARKPOINT C, 16, 2
MARKPOINT M, 16, 1
REPEAT
