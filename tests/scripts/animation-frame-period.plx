' Frames of an ANIMATION at FAST keep their period: with FRAMESPEED 50 the frame of pass k is
' shown about 50 k ms after the first (at 2.016 s, after the splash), not 66 k ms as when every
' wait ran on to the next whole 20 ms slice. So at 3.03 s P (drawn as M) stands at x = 100 + 20 x 10.
'! input 4500 key Enter
'! count 3030 296 96 304 104 FF0000 10
'! count 3030 230 90 290 110 FF0000 0 0
'! point P 500 100
'! time 4500 4600
'! ended
SPEED 1
FRAMESPEED 50
IPOINT P, 100, 100
CALL glide
END
ANIMATION glide
STEP P, 10, 0
M = MIDDLE P, P, DEFAULT, &HFF0000
REPEAT 41
