POINT A, 1, 2
B = COPY A
END
' result: -2
' expect: 0x100a 2
