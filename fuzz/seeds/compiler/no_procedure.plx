CALL nowhere
END
' result: -2
' expect: 0x16 1
