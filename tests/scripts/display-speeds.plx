' SPEED sets the pause after a step; FRAMESPEED the frame period of an ANIMATION at FAST:
' splash 2 s, three points with 300 ms pauses, ten frames of about 100 ms; then the main
' program halts after the ANIMATION until Enter.
'! input 4500 key Enter
'! time 4500 4600
'! count 4400 0 0 639 459 FF0000 1
'! ended
SPEED 300
FRAMESPEED 100
POINT A, 100, 100
POINT B, 200, 100
POINT C, 300, 100
CALL anim
END
ANIMATION anim
STEP A, 10, 0
M = MIDDLE A, A, DEFAULT, &HFF0000
REPEAT 11
