# Writes wersja.txt of the installation source: the version on the first line, then the program
# history. Run as: cmake -DOUT=file -DVERSION=x.y -DHISTORY=historia.txt -P wersja.cmake
file(READ "${HISTORY}" history)
string(REPLACE "\r\n" "\n" history "${history}")
string(REPLACE "\n" "\r\n" history "${history}")
file(WRITE "${OUT}" "${VERSION}\r\n${history}")
