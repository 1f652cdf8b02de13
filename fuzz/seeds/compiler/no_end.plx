POINT A, 1, 2
' result: -1
' expect: 0x24 0
