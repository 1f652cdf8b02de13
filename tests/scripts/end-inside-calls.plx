' END three calls deep ends the whole run with 255; nothing after it runs, at any level.
'! result 255
'! point A 10 10
'! point B 0 0
'! point C 0 0
'! ended
IPOINT A, 10, 10
CALL first
IPOINT B, 1, 1
END
CONSTRUCTION first
CALL second
IPOINT C, 2, 2
REPEAT
CONSTRUCTION second
CALL third
REPEAT
CONSTRUCTION third
END
REPEAT
