' WINDOW 400, 300 makes a 400 x 300 page that keeps the top-left part of the old picture; the
' screen beside it keeps what it showed. WINDOW 1000, 1000 is limited to 640 x 460; the new
' page keeps the old picture where it fits and shows paper beyond it.
'! pixel 3000 399 299 0000FF
'! pixel 3000 400 300 FF0000
'! pixel 3000 639 459 FF0000
'! pixel end 399 299 0000FF
'! pixel end 400 300 FFFFFF
'! pixel end 639 459 FFFFFF
'! pixel end 370 470 C0C0C0
'! ended
CLS &HFF0000
WINDOW 400, 300
CLS &H0000FF
WAIT 1000
WINDOW 1000, 1000
WAIT 500
END
