' SCREEN with a width or height below 1 is a run-time error.
'! result 0x83
'! console Runtime Error in Proc.0: SCREEN or WINDOW size must be at least 1 x 1
'! ended
SCREEN 0, 100
END
