' SCREEN 800, 600 with a colour: an 800 x 600 window whose page is 800 x 580 in that colour;
' the bar lies in rows 580 to 599 and right of x = 383 it is filled with the paper colour.
'! pixel end 0 0 0000FF
'! pixel end 799 579 0000FF
'! pixel end 350 590 C0C0C0
'! pixel end 500 590 FFFFFF
'! pixel end 799 599 FFFFFF
'! time 2000 2200
'! ended
SCREEN 800, 600, 16, &H0000FF
END
