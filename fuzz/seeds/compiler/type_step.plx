END
INTERACTION i
REPEAT
ANIMATION a
STEP i, 1, 1
STEP x ALONG i
REPEAT
' result: -1
' expect: 0x710a 5
' expect: 0x720a 6
