POINT "A", 1, 2
l = LINE A, "B"
END
' result: -1
' expect: 0x180a 1
' expect: 0x180a 2
