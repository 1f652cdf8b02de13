CIRCLE c, 0, 0, 5
LINE l, 0, 0, 1, 1
P, Q = CROSS c, k
cir = CIRCLE A, B
d = ARC l, E
END
' result: -2
' expect: 0x330a 3
' expect: 0x100a 4
' expect: 0x120a 5
