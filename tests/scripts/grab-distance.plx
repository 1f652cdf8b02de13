' Picking: a press less than 7 pixels from a clickable point (in x and in y) grabs it, and of
' two points close together the one declared first wins. A press exactly 7 pixels right of D
' grabs nothing; a press between A and B (5 pixels apart) takes A, declared first; a point
' CLICKABLE ALONG a line lands on the foot of the perpendicular from the cursor.
'! input 3000 down 307 300
'! input 3100 move 307 400
'! input 3200 up
'! input 3500 down 102 101
'! input 3600 move 202 301
'! input 3700 up
'! input 4000 down 300 100
'! input 4100 move 350 40
'! input 4200 up
'! input 5000 key Esc
'! point A 200 300
'! point B 105 100
'! point C 350 100
'! point D 300 300
'! ended
SPEED 100
IPOINT A, 100, 100
IPOINT B, 105, 100
IPOINT C, 300, 100
IPOINT D, 300, 300
LINE g, 0, 100, 600, 100
CALL pick
END
INTERACTION pick
CLICKABLE A, B, D
CLICKABLE C ALONG g
MA = MIDDLE A, A
MB = MIDDLE B, B
MC = MIDDLE C, C
MD = MIDDLE D, D
REPEAT
