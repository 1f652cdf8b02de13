POINT A, 1, 2
POINT B, 3, 4
CALL con, A, B, A
CALL con, A
CALL con, A, B
CALL con, FAST, A, B
END
CONSTRUCTION con P Q
M = MIDDLE P, Q
REPEAT
' result: -2
' expect: 0x21c 3
' expect: 0x21c 4
