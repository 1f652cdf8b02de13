' REPEATMENU shows the menu again after each choice; EXITMENU leaves it. "step" twice moves P
' 20 pixels, "done" leaves the menu; Esc (cancel) would continue after REPEATMENU as well.
'! input 3000 key Enter
'! input 4000 key Enter
'! input 5000 key Down
'! input 5100 key Enter
'! point P 20 0
'! point X 7 7
'! ended
IPOINT Q, 300, 0
MENU
MENUITEM "step"
P = IADVANCETO P, Q, 10
MENUITEM "done"
EXITMENU
REPEATMENU
IPOINT X, 7, 7
END
