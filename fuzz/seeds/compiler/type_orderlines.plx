LINE l, 0, 0, 1, 1
POINT P, 1, 2
ORDERLINES l, P
END
' result: -1
' expect: 0x210a 3
