LINE l, 0, 0, 1, 1
POINT A, 1, 2
CALL con, l, A
END
CONSTRUCTION con P Q
M = MIDDLE P, Q
REPEAT
' result: -2
' expect: 0x101d 3
