MARKANGLE x, 5, 6, "a"
MARKNUMBERANGLE y, 5
END
' result: -1
' expect: 0x29 1
' expect: 0x29 2
