POINT A, 1
POINT A, 1, 2
l = LINE A
FILL
END
' result: -1
' expect: 0xc 1
' expect: 0xc 3
' expect: 0xc 4
