POINT A, 1, 2
LINE A, 0, 0, 1, 1
END
' result: -1
' expect: 0x210a 2
