LINE l, 0, 0, 1, 1
LINE m, 0, 0, 1, 2
P, Q = CROSS l, m
END
' result: -1
' expect: 0x320a 3
