A B E F POINT 1 2
hello world
END
' result: -1
' expect: 0xd 1
' expect: 0xd 2
