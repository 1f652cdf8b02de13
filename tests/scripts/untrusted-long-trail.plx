' A long trail is kept whole: after 57,000 frames (far more than a thousand) the first dot at
' the start still shows beside the newest ones.
'! max-time 60
'! result 0
'! count 57000 95 95 105 105 FF0000 1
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
