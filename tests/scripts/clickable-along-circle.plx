' A point CLICKABLE ALONG a circle follows the direction of the cursor around the circle and
' never leaves it, wherever the cursor goes: far outside, far above, close to the centre.
'! input 3000 down 400 200
'! input 3100 move 600 200
'! input 3200 move 300 20
'! input 3300 move 310 190
'! input 3400 up
'! input 4000 key Esc
'! point P 370.710678 129.289322
'! point D 370.710678 129.289322
'! ended
SPEED 100
CIRCLE k, 300, 200, 100
POINT P, 400, 200
CALL drag
END
INTERACTION drag
CLICKABLE P ALONG k
IPOINT Z, 300, 200
D = ADVANCETO Z, P, 100
REPEAT
