' SCREEN with a width or height below 1 is a run-time error.
'! result 0x83
'! console-start Runtime Error in Proc.0: 
'! ended
SCREEN 0, 100
END
