' Exit while a CONSTRUCTION is halted by Stop resumes it at its own pace (as Resume does); it
' does not finish it at FAST. Timeline: splash to 2 s; C's pause to 3 s, cut by Enter at 2.5 s,
' which halts before D; Esc at 3.5 s resumes: D and E each keep their 1-second pause.
'! input 2500 key Enter
'! input 3500 key Esc
'! point E 200 100
'! time 5450 5600
'! ended
SPEED 1000
CALL c
END
CONSTRUCTION c
POINT C, 100, 100
POINT D, 150, 100
POINT E, 200, 100
REPEAT
