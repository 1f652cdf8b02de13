' SCREEN larger than the display allows is cut to the largest window (4096 x 4096): the page
' fills it down to the bar.
'! pixel end 4095 4075 00FF00
'! pixel end 4095 4076 FFFFFF
'! pixel end 370 4090 C0C0C0
'! ended
SCREEN 100000, 2000000000, 16, &H00FF00
END
