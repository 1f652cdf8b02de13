' STEP cir, 0, 0, -5 on a circle of radius 12: 7, 2, then -3 becomes 3 and the step +5, so 8,
' 13. REPEAT 4 gives three steps, REPEAT 6 five.
'! input 3000 key Enter
'! input 5000 key Enter
'! circle k 300 200 3
'! circle n 300 200 13
'! ended
SPEED 100
CIRCLE k, 300, 200, 12
CALL shrinkK
CIRCLE n, 300, 200, 12
CALL shrinkN
END
ANIMATION shrinkK
STEP k, 0, 0, -5
REPEAT 4
ANIMATION shrinkN
STEP n, 0, 0, -5
REPEAT 6
