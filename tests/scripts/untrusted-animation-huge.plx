' An ANIMATION with REPEAT 2000000000 and a TRACE of 14 points runs until the (virtual) time
' limit closes the window; its trail store grows with the frames instead of being made for two
' thousand million frames up front.
'! max-time 8
'! result 0
IPOINT P1, 10, 10
IPOINT P2, 10, 20
IPOINT P3, 10, 30
IPOINT P4, 10, 40
IPOINT P5, 10, 50
IPOINT P6, 10, 60
IPOINT P7, 10, 70
IPOINT P8, 10, 80
IPOINT P9, 10, 90
IPOINT P10, 10, 100
IPOINT P11, 10, 110
IPOINT P12, 10, 120
IPOINT P13, 10, 130
IPOINT P14, 10, 140
CALL forever
END
ANIMATION forever
TRACE P1, P2, P3, P4, P5, P6, P7, P8, P9, P10, P11, P12, P13, P14
STEP P1, 1, 0
STEP P14, 0.5, 0.5
REPEAT 2000000000
