' WINDOW with a negative size is a run-time error (the window has opened by then).
'! result 0x83
'! console-start Runtime Error in Proc.0: 
'! ended
WINDOW -5, 100
END
