POINT A, 1e400, 0
POINT B, 0, 32768
POINT C, -32768, 32767.99
CIRCLE c, 0, 0, 1, 0x100000000
CIRCLE d, 0, 0, 1, 0xFFFFFFFF
SPEED 3e9
MARKPOINT A, -nan
END
' result: -2
' expect: 0x328 1
' expect: 0x428 2
' expect: 0x628 4
' expect: 0x228 6
