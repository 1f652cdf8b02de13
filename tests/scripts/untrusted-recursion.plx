' A CONSTRUCTION that calls itself without end: the calls nest 100 deep, then the CALL fails
' with a run-time error that travels up through every level to the console, naming the
' procedure of the failing CALL.
'! result 0x10082
'! console Runtime Error in Proc.1: CALLs nested too deeply (more than 100 levels, or out of memory)
'! ended
IPOINT A, 1, 1
CALL again, FAST
END
CONSTRUCTION again
CALL again
CALL again
REPEAT
