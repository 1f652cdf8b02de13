' A menu inside a menu: the outer one offers "first" and "second", the inner one (reached
' through "first") "inner a" and "inner b". After the inner choice the outer menu's next
' MENUITEM jumps past the outer ENDMENU.
'! input 3000 key Enter
'! input 3500 key Down
'! input 3600 key Enter
'! point Z 1 1
'! point Y 20 20
'! point X 5 5
'! ended
MENU
MENUITEM "first"
IPOINT Z, 1, 1
MENU &HFFFF00, &H800000
MENUITEM "inner a"
IPOINT Y, 10, 10
MENUITEM "inner b"
IPOINT Y, 20, 20
ENDMENU
MENUITEM "second"
IPOINT Z, 2, 2
ENDMENU
IPOINT X, 5, 5
END
