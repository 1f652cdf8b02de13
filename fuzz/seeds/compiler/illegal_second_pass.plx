POINT P, 1, 2
STEP P, 1, 1
REPEAT
END
ANIMATION a
CLICKABLE P
SCREEN 640, 480
DEFAULTS
REPEAT
CONSTRUCTION c
DEFAULTS
MENU
CALL a
REPEAT
' result: -2
' expect: 0x1f 2
' expect: 0x1f 3
' expect: 0x31f 6
' expect: 0x31f 7
' expect: 0x11f 11
' expect: 0x11f 12
' expect: 0x11f 13
