' A trail longer than the trail store keeps (1024 positions) goes on with its newest positions:
' the oldest dots are overwritten in turn, so the first dots disappear while the newest show.
'! max-time 60
'! result 0
'! count 57000 95 95 105 105 FF0000 0 0
'! count 57000 0 0 639 459 FF0000 100
FRAMESPEED 1
IPOINT P, 100, 100, DEFAULT, &HFF0000
CALL walk
END
ANIMATION walk
TRACE P
STEP P ALONG k, 0.25
CIRCLE k, 300, 200, 200
REPEAT 2000000000
