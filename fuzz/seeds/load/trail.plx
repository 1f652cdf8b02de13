' TRACE P in an ANIMATION with REPEAT 5 leaves a trail of 4 dots (passes 1 to 4) besides the
' current figure: red dots at 120, 140, 160 and under the green M at 180; none at the start
' and none beyond. After Resume the page is as it was before the call.
'! input 3000 key Enter
'! count 2800 95 95 105 105 FF0000 0 0
'! count 2800 115 95 125 105 FF0000 5
'! count 2800 135 95 145 105 FF0000 5
'! count 2800 155 95 165 105 FF0000 5
'! count 2800 175 95 185 105 00FF00 5
'! count 2800 195 95 205 105 FF0000 0 0
'! count end 110 90 190 110 FF0000 0 0
'! point P 180 100
'! ended
IPOINT P, 100, 100, DEFAULT, &HFF0000
CALL anim
END
ANIMATION anim
TRACE P
STEP P, 20, 0
M = MIDDLE P, P, DEFAULT, &H00FF00
REPEAT 5
