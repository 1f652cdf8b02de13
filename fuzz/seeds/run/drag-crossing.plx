' Dragging B in an INTERACTION moves the crossing X of the line AB with the fixed line m; the
' new figure is on the screen while the INTERACTION runs.
'! input 3000 down 300 300
'! input 3100 move 300 350
'! input 3200 move 300 400
'! input 3300 up
'! input 4000 key Esc
'! point B 300 400
'! point X 166.666667 200
'! pixel 3800 233 300 010101
'! pixel end 250 250 010101
'! ended
SPEED 100
POINT A, 100, 100
POINT B, 300, 300, DEFAULT, &HFF0000
l = LINE A, B
LINE m, 0, 200, 600, 200
X = CROSS l, m
CALL drag
END
INTERACTION drag
CLICKABLE B
l = LINE A, B
X = CROSS l, m
REPEAT
