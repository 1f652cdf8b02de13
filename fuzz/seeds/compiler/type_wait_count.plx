WAIT x
WAIT 10
END
' result: -1
' expect: 0x50a 1
