' A run-time error after something was drawn: the report must reach a user without a console.
CLS &H00FF00
SCREEN 0, 10
END
