' A key pressed during the pause after a point ends that pause, and the pauses after the
' following points and fills are skipped until a construction clears the pending event.
' Without the key: 2 s splash + 6 pauses of 1 s = 8 s. With it: splash, half a pause, the line's
' pause and D's pause.
'! input 2500 key x
'! time 4400 4700
'! ended
SPEED 1000
POINT A, 100, 100
POINT B, 200, 100
POINT C, 150, 200
FILLTRIANGLE A, B, C, &HFFC0C0
l = LINE A, C
POINT D, 300, 300
END
