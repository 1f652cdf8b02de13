' TOOLDEFAULTS sets the pencil's colour (its fourth value): a point drawn at SLOW shows the red
' pencil during its first pause, and only the point after the second.
'! count 2500 0 0 639 459 FF0000 20
'! count end 0 0 639 459 FF0000 0 0
'! ended
SPEED 1000
TOOLDEFAULTS 100, 160, 50, &HFF0000
CALL c, SLOW
END
CONSTRUCTION c
POINT A, 300, 300
REPEAT
