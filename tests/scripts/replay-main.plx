' Replay during a WAIT of the main program restores the stores as they were when it started
' (A back at 0, 0) and the page as it was when the window opened, and starts it again.
'! input 4000 key r
'! input 6000 key Enter
'! point A 50 0
'! pixel 3500 200 300 FF0000
'! pixel 4500 200 300 FFFFFF
'! pixel end 200 300 FF0000
'! time 6000 6200
'! ended
SPEED 1000
IPOINT B, 300, 0
A = ADVANCETO A, B, 50
CLS &HFF0000
WAITALWAYS
END
