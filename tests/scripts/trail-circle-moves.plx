' The trail of trail.plx while a circle moves too (the circle is drawn between the page's
' restore and the dots, so the dots go over it): the same four dots, and the circle grown from
' radius 50 to 70 by the last pass (its outlines between are gone).
'! input 3000 key Enter
'! count 2800 95 95 105 105 FF0000 0 0
'! count 2800 115 95 125 105 FF0000 5
'! count 2800 135 95 145 105 FF0000 5
'! count 2800 155 95 165 105 FF0000 5
'! count 2800 175 95 185 105 00FF00 5
'! count 2800 195 95 205 105 FF0000 0 0
'! count end 110 90 190 110 FF0000 0 0
'! point P 180 100
'! count 2800 290 128 310 132 0000FF 1
'! count 2800 290 134 310 142 0000FF 0 0
'! ended
SPEED 1
IPOINT P, 100, 100, DEFAULT, &HFF0000
CIRCLE k, 300, 200, 50, &H0000FF
CALL anim
END
ANIMATION anim
TRACE P
STEP P, 20, 0
STEP k, 0, 0, 5
M = MIDDLE P, P, DEFAULT, &H00FF00
REPEAT 5
