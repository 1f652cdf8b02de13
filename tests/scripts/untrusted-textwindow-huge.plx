' A text box larger than the screen is cut at the screen's edges; the bar is drawn again over
' it.
'! count end 0 0 300 40 000000 30
'! pixel end 639 459 FFFFFF
'! pixel end 370 470 C0C0C0
'! ended
TEXTWINDOW 0, 0, 5000, 5000
TEXT "A text box larger than the screen"
WAIT 100
END
