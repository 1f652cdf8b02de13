' In an ANIMATION: Stop (Enter) halts it until Resume; Replay (r) restores P and starts the
' passes again, so P still ends after 9 steps of 10 pixels; after an ANIMATION called from the
' main program the main program halts until Resume, and the page returns to its state before
' the call.
'! input 2200 key Enter
'! input 3000 key Enter
'! input 3100 key r
'! input 4500 key Enter
'! point P 190 100
'! pixel 4000 190 100 FF0000
'! pixel end 190 100 FFFFFF
'! time 4500 4600
'! ended
IPOINT P, 100, 100, DEFAULT, &HFF0000
CALL anim
END
ANIMATION anim
STEP P, 10, 0
M = MIDDLE P, P, DEFAULT, &HFF0000
REPEAT 10
