' For the projector test: a green page until Resume, then SCREEN 400, 300 with a blue page.
CLS &H00FF00
WAIT
SCREEN 400, 300
CLS &H0000FF
WAIT
END
