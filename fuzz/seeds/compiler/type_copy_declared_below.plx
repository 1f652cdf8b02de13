POINT A, 1, 2
B = COPY A
POINT B, 3, 4
END
' result: 0
