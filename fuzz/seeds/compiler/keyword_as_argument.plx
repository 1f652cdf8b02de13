LINE l, 0, 0, 1, 1
P = CROSS l, CIRCLE
CALL p, FAST, SLOW
END
' result: -1
' expect: 0x40e 2
' expect: 0x40e 3
