' At FAST the page is shown at the REPEAT and before a WAITALWAYS, in every kind of procedure:
' a fill in an ANIMATION (which runs at FAST) is on the screen during the WAITALWAYS that
' follows it.
'! input 6000 key Enter
'! pixel 3500 320 230 FF0000
'! ended
SPEED 1
CIRCLE k, 320, 230, 50
CALL flash
END
ANIMATION flash
FILLCIRCLE k, &HFF0000
WAITALWAYS 3000
REPEAT
