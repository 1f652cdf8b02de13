' The lesson of the real-window test: a CONSTRUCTION draws twelve red squares with pauses
' (Stop, Resume, Replay and Exit are clicked on the bar meanwhile), then an INTERACTION lets
' the blue square Q be dragged; Exit leaves it, and Exit during the last WAIT ends the lesson.
TITLE "Real window lesson"
SPEED 800
CLS
CALL squares
IPOINT Q, 300, 300
CALL drag
WAITALWAYS
END

CONSTRUCTION squares
POINT P1, 40, 60, 4, &HFF0000, 16
POINT P2, 100, 60, 4, &HFF0000, 16
POINT P3, 160, 60, 4, &HFF0000, 16
POINT P4, 220, 60, 4, &HFF0000, 16
POINT P5, 280, 60, 4, &HFF0000, 16
POINT P6, 340, 60, 4, &HFF0000, 16
POINT P7, 400, 60, 4, &HFF0000, 16
POINT P8, 460, 60, 4, &HFF0000, 16
POINT P9, 520, 60, 4, &HFF0000, 16
POINT P10, 580, 60, 4, &HFF0000, 16
POINT P11, 40, 140, 4, &HFF0000, 16
POINT P12, 100, 140, 4, &HFF0000, 16
REPEAT

INTERACTION drag
CLICKABLE Q
Q2 = MIDDLE Q, Q, 4, &H0000FF, 16
REPEAT
