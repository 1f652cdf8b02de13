TEXT hello
TITLE 12
TEXT "fine", 0xFF0000
END
' result: -1
' expect: 0x080a 1
' expect: 0x580a 2
