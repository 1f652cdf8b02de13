A POINT B, 1, 2
P ALONG l
STEP P, 1, 2, ALONG
END
' result: -1
' expect: 0x210 1
' expect: 0x010 2
' expect: 0x50e 3
