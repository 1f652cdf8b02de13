' A CONSTRUCTION that calls itself without end: the calls nest 100 deep, then the CALL fails
' with a run-time error that travels up through every level to the console, naming the
' procedure of the failing CALL.
'! result 0x10082
'! console-start Runtime Error in Proc.1: 
'! ended
IPOINT A, 1, 1
CALL again, FAST
END
CONSTRUCTION again
CALL again
CALL again
REPEAT
