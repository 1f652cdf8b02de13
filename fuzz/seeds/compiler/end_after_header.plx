POINT A, 1, 2
CONSTRUCTION c
END
REPEAT
' result: -1
' expect: 0x24 0
