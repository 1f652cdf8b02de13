' CLS without a colour fills the page with the paper colour, which DEFAULTS sets (its first
' value); CLS with a colour uses that colour. The bar keeps its own colours.
'! pixel 2500 10 10 FFFF00
'! pixel 2500 639 459 FFFF00
'! pixel end 10 10 00FF00
'! pixel end 370 470 C0C0C0
'! ended
DEFAULTS &HFFFF00
CLS
WAIT 1000
CLS &H00FF00
WAIT 500
END
