' MARKNUMBERLINE writes the length above a segment (side 0); when the line runs from the
' second point towards the first, the side flags get 256 added: the length is written
' negative, below the segment.
'! count end 80 70 220 97 000000 20
'! count end 80 103 220 130 000000 0 0
'! count end 80 170 220 197 000000 0 0
'! count end 80 203 220 230 000000 20
'! ended
SPEED 100
IPOINT A, 100, 100
IPOINT B, 200, 100
IPOINT C, 100, 200
IPOINT D, 200, 200
l = ILINE A, B
m = ILINE D, C
MARKNUMBERLINE l, A, B
MARKNUMBERLINE m, C, D
END
