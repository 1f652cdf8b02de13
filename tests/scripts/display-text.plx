' TEXTWINDOW x, y, w, h and TEXT: the text is wrapped into the box on the screen (not the
' page), in the text colour on the paper colour by default, or in given colours; the box of
' a later TEXT replaces it. TITLE names the window.
'! count 2300 420 10 619 109 000000 30
'! pixel 2300 618 108 FFFFFF
'! count end 420 10 619 109 FFFF00 30
'! pixel end 618 108 0000FF
'! pixel end 630 300 FFFFFF
'! ended
TITLE "Text in the box"
WINDOW 400, 460
CLS &HC0C0FF
TEXTWINDOW 420, 10, 200, 100
TEXT "The perpendicular bisector halves the segment at a right angle."
WAIT 500
TEXT "Yellow on blue", &HFFFF00, &H0000FF, 24
WAIT 500
END
