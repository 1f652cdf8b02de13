' In an INTERACTION: Enter does nothing, r restores every object to its place when the
' INTERACTION started, Esc ends it. A is dragged to (200, 150), put back by r, then dragged
' from its old place to (250, 250); the second drag finds A only if r restored it.
'! input 3000 down 100 100
'! input 3100 move 150 120
'! input 3200 move 200 150
'! input 3300 up
'! input 3500 key Enter
'! input 4000 key r
'! input 4500 down 101 99
'! input 4600 move 251 249
'! input 4700 up
'! input 5000 key Esc
'! point A 250 250
'! time 5000 5100
'! ended
POINT A, 100, 100
CALL drag
END
INTERACTION drag
CLICKABLE A
M = MIDDLE A, A
REPEAT
