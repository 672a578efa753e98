@rem loopset-cli on the PATH: this folder holds nothing else, so that the Qt and compiler
@rem libraries beside the program never stand in for another program's.
@"%~dp0..\loopset-cli.exe" %*
@exit /b %ERRORLEVEL%
