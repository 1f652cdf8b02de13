' The logo splash of SCREEN 800, 600 stands centred at (292, 270) to (506, 329). WINDOW 500, 400
' then shows a smaller page: no strip of the logo may stay beside it, the screen there shows
' what it showed before the splash (the paper of the SCREEN page).
'! count end 500 270 506 329 FFFFFF 420 420
'! count end 292 270 499 329 00FF00 12480 12480
'! ended
SCREEN 800, 600
WINDOW 500, 400
CLS &H00FF00
END
