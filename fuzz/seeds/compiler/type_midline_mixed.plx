POINT A, 1, 2
LINE m, 0, 0, 1, 1
l = MIDLINE A, m
END
' result: -1
' expect: 0x120a 3
