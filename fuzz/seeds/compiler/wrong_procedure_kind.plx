CONSTRUCT i
INTERACT i
CALL i
ANIMATE i
END
INTERACTION i
REPEAT
' result: -2
' expect: 0x1b 1
' expect: 0x1b 4
