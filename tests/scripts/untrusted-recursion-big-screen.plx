' On the largest screen every level of a CONSTRUCTION that calls itself holds two copies of a
' 4096 x 4076 page (64 MiB): the calls stop with the run-time error once the copies of all
' levels would pass 256 MiB, after four levels (P moved once per level), long before the
' hundredth level would hold 6 GiB.
'! result 0x10082
'! console Runtime Error in Proc.1: CALLs nested too deeply (more than 100 levels, or out of memory)
'! point P 4 0
'! ended
SCREEN 4096, 4096
IPOINT P, 0, 0
IPOINT Q, 1000, 0
CALL deeper, FAST
END
CONSTRUCTION deeper
P = IADVANCETO P, Q, 1
CALL deeper
REPEAT
