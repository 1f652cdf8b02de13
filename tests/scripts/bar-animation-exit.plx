' Exit (Esc) ends an ANIMATION long before its hundred frames; the main program then halts
' until Resume (Enter).
'! input 2500 key Esc
'! input 3000 key Enter
'! time 3000 3100
'! ended
IPOINT P, 100, 100
CALL anim
END
ANIMATION anim
STEP P, 1, 0
M = MIDDLE P, P
REPEAT 100
