' A MENU of 126 items on a screen only 200 rows high: the menu is cut at the bottom, its
' lower items are reached with Down and chosen with Enter; the 126th item sets Z.
'! input 3000 key Down
'! input 3020 key Down
'! input 3040 key Down
'! input 3060 key Down
'! input 3080 key Down
'! input 3100 key Down
'! input 3120 key Down
'! input 3140 key Down
'! input 3160 key Down
'! input 3180 key Down
'! input 3200 key Down
'! input 3220 key Down
'! input 3240 key Down
'! input 3260 key Down
'! input 3280 key Down
'! input 3300 key Down
'! input 3320 key Down
'! input 3340 key Down
'! input 3360 key Down
'! input 3380 key Down
'! input 3400 key Down
'! input 3420 key Down
'! input 3440 key Down
'! input 3460 key Down
'! input 3480 key Down
'! input 3500 key Down
'! input 3520 key Down
'! input 3540 key Down
'! input 3560 key Down
'! input 3580 key Down
'! input 3600 key Down
'! input 3620 key Down
'! input 3640 key Down
'! input 3660 key Down
'! input 3680 key Down
'! input 3700 key Down
'! input 3720 key Down
'! input 3740 key Down
'! input 3760 key Down
'! input 3780 key Down
'! input 3800 key Down
'! input 3820 key Down
'! input 3840 key Down
'! input 3860 key Down
'! input 3880 key Down
'! input 3900 key Down
'! input 3920 key Down
'! input 3940 key Down
'! input 3960 key Down
'! input 3980 key Down
'! input 4000 key Down
'! input 4020 key Down
'! input 4040 key Down
'! input 4060 key Down
'! input 4080 key Down
'! input 4100 key Down
'! input 4120 key Down
'! input 4140 key Down
'! input 4160 key Down
'! input 4180 key Down
'! input 4200 key Down
'! input 4220 key Down
'! input 4240 key Down
'! input 4260 key Down
'! input 4280 key Down
'! input 4300 key Down
'! input 4320 key Down
'! input 4340 key Down
'! input 4360 key Down
'! input 4380 key Down
'! input 4400 key Down
'! input 4420 key Down
'! input 4440 key Down
'! input 4460 key Down
'! input 4480 key Down
'! input 4500 key Down
'! input 4520 key Down
'! input 4540 key Down
'! input 4560 key Down
'! input 4580 key Down
'! input 4600 key Down
'! input 4620 key Down
'! input 4640 key Down
'! input 4660 key Down
'! input 4680 key Down
'! input 4700 key Down
'! input 4720 key Down
'! input 4740 key Down
'! input 4760 key Down
'! input 4780 key Down
'! input 4800 key Down
'! input 4820 key Down
'! input 4840 key Down
'! input 4860 key Down
'! input 4880 key Down
'! input 4900 key Down
'! input 4920 key Down
'! input 4940 key Down
'! input 4960 key Down
'! input 4980 key Down
'! input 5000 key Down
'! input 5020 key Down
'! input 5040 key Down
'! input 5060 key Down
'! input 5080 key Down
'! input 5100 key Down
'! input 5120 key Down
'! input 5140 key Down
'! input 5160 key Down
'! input 5180 key Down
'! input 5200 key Down
'! input 5220 key Down
'! input 5240 key Down
'! input 5260 key Down
'! input 5280 key Down
'! input 5300 key Down
'! input 5320 key Down
'! input 5340 key Down
'! input 5360 key Down
'! input 5380 key Down
'! input 5400 key Down
'! input 5420 key Down
'! input 5440 key Down
'! input 5460 key Down
'! input 5480 key Down
'! input 6000 key Enter
'! point Z 126 126
'! ended
SCREEN 400, 200
MENU
MENUITEM "Item 1"
IPOINT Z, 1, 1
MENUITEM "Item 2"
IPOINT Z, 2, 2
MENUITEM "Item 3"
IPOINT Z, 3, 3
MENUITEM "Item 4"
IPOINT Z, 4, 4
MENUITEM "Item 5"
IPOINT Z, 5, 5
MENUITEM "Item 6"
IPOINT Z, 6, 6
MENUITEM "Item 7"
IPOINT Z, 7, 7
MENUITEM "Item 8"
IPOINT Z, 8, 8
MENUITEM "Item 9"
IPOINT Z, 9, 9
MENUITEM "Item 10"
IPOINT Z, 10, 10
MENUITEM "Item 11"
IPOINT Z, 11, 11
MENUITEM "Item 12"
IPOINT Z, 12, 12
MENUITEM "Item 13"
IPOINT Z, 13, 13
MENUITEM "Item 14"
IPOINT Z, 14, 14
MENUITEM "Item 15"
IPOINT Z, 15, 15
MENUITEM "Item 16"
IPOINT Z, 16, 16
MENUITEM "Item 17"
IPOINT Z, 17, 17
MENUITEM "Item 18"
IPOINT Z, 18, 18
MENUITEM "Item 19"
IPOINT Z, 19, 19
MENUITEM "Item 20"
IPOINT Z, 20, 20
MENUITEM "Item 21"
IPOINT Z, 21, 21
MENUITEM "Item 22"
IPOINT Z, 22, 22
MENUITEM "Item 23"
IPOINT Z, 23, 23
MENUITEM "Item 24"
IPOINT Z, 24, 24
MENUITEM "Item 25"
IPOINT Z, 25, 25
MENUITEM "Item 26"
IPOINT Z, 26, 26
MENUITEM "Item 27"
IPOINT Z, 27, 27
MENUITEM "Item 28"
IPOINT Z, 28, 28
MENUITEM "Item 29"
IPOINT Z, 29, 29
MENUITEM "Item 30"
IPOINT Z, 30, 30
MENUITEM "Item 31"
IPOINT Z, 31, 31
MENUITEM "Item 32"
IPOINT Z, 32, 32
MENUITEM "Item 33"
IPOINT Z, 33, 33
MENUITEM "Item 34"
IPOINT Z, 34, 34
MENUITEM "Item 35"
IPOINT Z, 35, 35
MENUITEM "Item 36"
IPOINT Z, 36, 36
MENUITEM "Item 37"
IPOINT Z, 37, 37
MENUITEM "Item 38"
IPOINT Z, 38, 38
MENUITEM "Item 39"
IPOINT Z, 39, 39
MENUITEM "Item 40"
IPOINT Z, 40, 40
MENUITEM "Item 41"
IPOINT Z, 41, 41
MENUITEM "Item 42"
IPOINT Z, 42, 42
MENUITEM "Item 43"
IPOINT Z, 43, 43
MENUITEM "Item 44"
IPOINT Z, 44, 44
MENUITEM "Item 45"
IPOINT Z, 45, 45
MENUITEM "Item 46"
IPOINT Z, 46, 46
MENUITEM "Item 47"
IPOINT Z, 47, 47
MENUITEM "Item 48"
IPOINT Z, 48, 48
MENUITEM "Item 49"
IPOINT Z, 49, 49
MENUITEM "Item 50"
IPOINT Z, 50, 50
MENUITEM "Item 51"
IPOINT Z, 51, 51
MENUITEM "Item 52"
IPOINT Z, 52, 52
MENUITEM "Item 53"
IPOINT Z, 53, 53
MENUITEM "Item 54"
IPOINT Z, 54, 54
MENUITEM "Item 55"
IPOINT Z, 55, 55
MENUITEM "Item 56"
IPOINT Z, 56, 56
MENUITEM "Item 57"
IPOINT Z, 57, 57
MENUITEM "Item 58"
IPOINT Z, 58, 58
MENUITEM "Item 59"
IPOINT Z, 59, 59
MENUITEM "Item 60"
IPOINT Z, 60, 60
MENUITEM "Item 61"
IPOINT Z, 61, 61
MENUITEM "Item 62"
IPOINT Z, 62, 62
MENUITEM "Item 63"
IPOINT Z, 63, 63
MENUITEM "Item 64"
IPOINT Z, 64, 64
MENUITEM "Item 65"
IPOINT Z, 65, 65
MENUITEM "Item 66"
IPOINT Z, 66, 66
MENUITEM "Item 67"
IPOINT Z, 67, 67
MENUITEM "Item 68"
IPOINT Z, 68, 68
MENUITEM "Item 69"
IPOINT Z, 69, 69
MENUITEM "Item 70"
IPOINT Z, 70, 70
MENUITEM "Item 71"
IPOINT Z, 71, 71
MENUITEM "Item 72"
IPOINT Z, 72, 72
MENUITEM "Item 73"
IPOINT Z, 73, 73
MENUITEM "Item 74"
IPOINT Z, 74, 74
MENUITEM "Item 75"
IPOINT Z, 75, 75
MENUITEM "Item 76"
IPOINT Z, 76, 76
MENUITEM "Item 77"
IPOINT Z, 77, 77
MENUITEM "Item 78"
IPOINT Z, 78, 78
MENUITEM "Item 79"
IPOINT Z, 79, 79
MENUITEM "Item 80"
IPOINT Z, 80, 80
MENUITEM "Item 81"
IPOINT Z, 81, 81
MENUITEM "Item 82"
IPOINT Z, 82, 82
MENUITEM "Item 83"
IPOINT Z, 83, 83
MENUITEM "Item 84"
IPOINT Z, 84, 84
MENUITEM "Item 85"
IPOINT Z, 85, 85
MENUITEM "Item 86"
IPOINT Z, 86, 86
MENUITEM "Item 87"
IPOINT Z, 87, 87
MENUITEM "Item 88"
IPOINT Z, 88, 88
MENUITEM "Item 89"
IPOINT Z, 89, 89
MENUITEM "Item 90"
IPOINT Z, 90, 90
MENUITEM "Item 91"
IPOINT Z, 91, 91
MENUITEM "Item 92"
IPOINT Z, 92, 92
MENUITEM "Item 93"
IPOINT Z, 93, 93
MENUITEM "Item 94"
IPOINT Z, 94, 94
MENUITEM "Item 95"
IPOINT Z, 95, 95
MENUITEM "Item 96"
IPOINT Z, 96, 96
MENUITEM "Item 97"
IPOINT Z, 97, 97
MENUITEM "Item 98"
IPOINT Z, 98, 98
MENUITEM "Item 99"
IPOINT Z, 99, 99
MENUITEM "Item 100"
IPOINT Z, 100, 100
MENUITEM "Item 101"
IPOINT Z, 101, 101
MENUITEM "Item 102"
IPOINT Z, 102, 102
MENUITEM "Item 103"
IPOINT Z, 103, 103
MENUITEM "Item 104"
IPOINT Z, 104, 104
MENUITEM "Item 105"
IPOINT Z, 105, 105
MENUITEM "Item 106"
IPOINT Z, 106, 106
MENUITEM "Item 107"
IPOINT Z, 107, 107
MENUITEM "Item 108"
IPOINT Z, 108, 108
MENUITEM "Item 109"
IPOINT Z, 109, 109
MENUITEM "Item 110"
IPOINT Z, 110, 110
MENUITEM "Item 111"
IPOINT Z, 111, 111
MENUITEM "Item 112"
IPOINT Z, 112, 112
MENUITEM "Item 113"
IPOINT Z, 113, 113
MENUITEM "Item 114"
IPOINT Z, 114, 114
MENUITEM "Item 115"
IPOINT Z, 115, 115
MENUITEM "Item 116"
IPOINT Z, 116, 116
MENUITEM "Item 117"
IPOINT Z, 117, 117
MENUITEM "Item 118"
IPOINT Z, 118, 118
MENUITEM "Item 119"
IPOINT Z, 119, 119
MENUITEM "Item 120"
IPOINT Z, 120, 120
MENUITEM "Item 121"
IPOINT Z, 121, 121
MENUITEM "Item 122"
IPOINT Z, 122, 122
MENUITEM "Item 123"
IPOINT Z, 123, 123
MENUITEM "Item 124"
IPOINT Z, 124, 124
MENUITEM "Item 125"
IPOINT Z, 125, 125
MENUITEM "Item 126"
IPOINT Z, 126, 126
ENDMENU
END
