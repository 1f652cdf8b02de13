MENU
MENUITEM "a"
END
' result: -2
' expect: 0x20 1
' expect: 0x22 2
