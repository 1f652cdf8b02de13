' Replay during a WAIT of a CONSTRUCTION puts the objects back as the CONSTRUCTION found them
' and the page as it was when it started, and runs the CONSTRUCTION again: A moves 10 pixels
' towards B once, not twice; the red page is white again while the body runs anew.
'! input 6000 key r
'! input 8500 key Enter
'! point A 110 100
'! pixel 5500 400 300 FF0000
'! pixel 6500 400 300 FFFFFF
'! pixel 8000 400 300 FF0000
'! time 8500 8700
'! ended
SPEED 1000
POINT A, 100, 100
POINT B, 300, 100
CALL c
END
CONSTRUCTION c
A = ADVANCETO A, B, 10
CLS &HFF0000
WAITALWAYS
REPEAT
