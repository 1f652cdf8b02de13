' WINDOW with a negative size is a run-time error (the window has opened by then).
'! result 0x83
'! console Runtime Error in Proc.0: SCREEN or WINDOW size must be at least 1 x 1
'! ended
WINDOW -5, 100
END
