END
CONSTRUCTION c12 a b c d e f g h i j k l
REPEAT
CONSTRUCTION c13 a b c d e f g h i j k l m
REPEAT
' result: -1
' expect: 0x1e 4
