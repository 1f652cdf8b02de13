' A CONSTRUCTION works on its caller's objects: two calls with different arguments change
' the two sets of objects in place, and the formal names themselves stay untouched.
'! point M1 150 100
'! point M2 300 250
'! point N1 110 100
'! point M 0 0
'! point P 0 0
'! line l1 100 100 100 0
'! ended
IPOINT A, 100, 100
IPOINT B, 200, 100
IPOINT C, 300, 200
IPOINT D, 300, 300
IPOINT M1, 0, 0
IPOINT M2, 0, 0
IPOINT N1, 0, 0
IPOINT N2, 0, 0
l1 = ILINE A, A
l2 = ILINE A, A
CALL mid, FAST, A, B, M1, l1, N1
CALL mid, FAST, C, D, M2, l2, N2
END
CONSTRUCTION mid P Q M l N
M = IMIDDLE P, Q
l = ILINE P, Q
N = IADVANCEON P, l, 10
REPEAT
