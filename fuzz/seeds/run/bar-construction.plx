' In a CONSTRUCTION: Replay (r) before an instruction restores the objects and starts it
' again; Stop (Enter) halts it until Resume (Enter); Exit (Esc) finishes it at FAST.
' Timeline: splash to 2 s; A's pause; r at 2.5 s replays (A's pause again); Enter at 3 s ends
' it and halts before C; Enter at 4 s resumes; Esc at 4.5 s cuts C's pause and D, E follow at
' once.
'! input 2500 key r
'! input 3000 key Enter
'! input 4000 key Enter
'! input 4500 key Esc
'! point A 10 0
'! point E 200 100
'! time 4500 4600
'! ended
SPEED 1000
IPOINT B, 300, 0
CALL c
END
CONSTRUCTION c
A = ADVANCETO A, B, 10
POINT C, 100, 100
POINT D, 150, 100
POINT E, 200, 100
REPEAT
