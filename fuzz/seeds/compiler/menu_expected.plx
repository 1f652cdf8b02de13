MENUITEM "a"
EXITMENU
ENDMENU
MENU
REPEATMENU
END
' result: -2
' expect: 0x22 1
' expect: 0x22 2
' expect: 0x22 3
