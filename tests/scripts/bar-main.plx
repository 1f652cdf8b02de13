' The main program ignores Stop (Enter) and Replay (r) outside its waits, and Exit (Esc) ends
' the run with result 0: D is never set, A is not restored.
'! input 2500 key Enter
'! input 3000 key r
'! input 4000 key Esc
'! result 0
'! point A 100 100
'! point C 300 300
'! point D 0 0
'! time 4000 4100
'! ended
SPEED 1000
POINT A, 100, 100
POINT B, 200, 200
l = LINE A, B
POINT C, 300, 300
WAIT 2000
POINT D, 400, 400
END
