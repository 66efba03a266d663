# File channels: OPEN binds a name to a file, READ and WRITE move lines, CLOSE ends the
# binding; the terminal names read and write the session's own streams.
platforms: linux windows

=== write a file, read it back to its end, append to it
file: COUNT.COM
| $ OPEN/WRITE OUT LIST.TXT
| $ I = 1
| $ FILL:
| $ WRITE OUT "line ", I, " of ", 3
| $ I = I + 1
| $ IF I .LE. 3 THEN GOTO FILL
| $ CLOSE OUT
| $ OPEN/APPEND OUT LIST.TXT
| $ WRITE OUT "appended"
| $ CLOSE OUT
| $ OPEN IN LIST.TXT
| $ N = 0
| $ LOOP:
| $ READ/END_OF_FILE=DONE IN LINE
| $ N = N + 1
| $ WRITE SYS$OUTPUT N, ": ", LINE
| $ GOTO LOOP
| $ DONE:
| $ CLOSE IN
| $ WRITE SYS$OUTPUT "read ", N, " lines"
$ @COUNT
1: line 1 of 3
2: line 2 of 3
3: line 3 of 3
4: appended
read 4 lines
expect-file: LIST.TXT
| line 1 of 3
| line 2 of 3
| line 3 of 3
| appended
exit: 0

=== lines keep no line ends, Windows ones included, and the last needs none
file: CRLF.TXT
|= one\r
|= \r
|- last
$ OPEN IN CRLF.TXT
$ READ IN A
$ READ IN B
$ READ IN C
$ WRITE SYS$OUTPUT "[", A, "][", B, "][", C, "]"
[one][][last]
$ READ IN C
%RMS-E-EOF, end of file detected
$ WRITE SYS$OUTPUT $STATUS, " ", C
%X0001827A last
exit: 0

=== /READ/WRITE keeps the file, /WRITE empties it
file: KEEP.TXT
| kept
$ OPEN/READ/WRITE F KEEP.TXT
$ READ F X
$ CLOSE F
$ WRITE SYS$OUTPUT X
kept
$ OPEN/WRITE F KEEP.TXT
$ CLOSE F
$ OPEN F KEEP.TXT
$ READ F X
%RMS-E-EOF, end of file detected
exit: 2

=== opening failures leave no channel behind
$ OPEN IN MISSING.TXT
~ %DCL-E-OPENIN, error opening .*MISSING\.TXT; as input
-RMS-E-FNF, file not found
$ WRITE SYS$OUTPUT $STATUS
%X00018292
$ OPEN/APPEND OUT MISSING.TXT
~ %DCL-E-OPENOUT, error opening .*MISSING\.TXT; as output
-RMS-E-FNF, file not found
$ OPEN IN A]B
%DCL-E-OPENIN, error opening A]B as input
-RMS-F-SYN, file specification syntax error
$ OPEN IN NODEV:X.TXT
%DCL-E-OPENIN, error opening NODEV:X.TXT; as input
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ OPEN IN
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ READ IN X
%DCL-W-UNDFIL, file has not been opened by DCL - check logical name
$ WRITE SYSTEM "x"
%DCL-W-UNDFIL, file has not been opened by DCL - check logical name
$ CLOSE IN
%DCL-W-UNDFIL, file has not been opened by DCL - check logical name
$ WRITE SYS$OUTPUT $STATUS
%X00038218
exit: 0

=== a channel opened for reading takes no writes, and one opened again is closed first
file: IN.TXT
| data
$ OPEN IN IN.TXT
$ WRITE IN "x"
%DCL-W-UNDFIL, file has not been opened by DCL - check logical name
$ OPEN/WRITE OUT A.TXT
$ WRITE OUT "to a"
$ OPEN/WRITE OUT B.TXT
$ OPEN X A.TXT
$ READ X LINE
$ WRITE SYS$OUTPUT LINE
to a
expect-file: IN.TXT
| data
exit: 0

=== the terminal names write the session's streams and read typed lines
$ WRITE SYS$OUTPUT "out ", 6*7
out 42
$ WRITE SYS$ERROR "err"
err
$ WRITE/SYMBOL TT: "tt"
tt
$ WRITE SYS$OUTPUT $STATUS
%X00010001
$ READ SYS$INPUT TYPED
$ this line is data
$ READ/PROMPT="Name: " SYS$COMMAND NAME
$ Kim
$ WRITE SYS$OUTPUT TYPED, "/", NAME
this line is data/Kim
exit: 0

=== an expression that fails writes nothing
$ OPEN/WRITE OUT E.TXT
$ WRITE OUT "a", NOSUCH
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
 \NOSUCH\
$ CLOSE OUT
expect-file: E.TXT
exit: 0

=== channels still open when the session ends are flushed and closed
$ OPEN/WRITE B B.TXT
$ OPEN/WRITE A A.TXT
$ WRITE A "first"
$ WRITE B "second"
$ LOGOUT
~   .* logged out at .*
expect-file: A.TXT
| first
expect-file: B.TXT
| second
exit: 0

=== a write that the file refuses is reported when the buffer goes out; at the end of the session it fails the session
platforms: linux
$ DEFINE DEV "/dev"
$ OPEN/WRITE F DEV:full
$ WRITE F "x"
$ CLOSE F
%DCL-E-WRITEERR, error writing ROOT:[dev]full.;1
-RMS-E-PRV, write /dev/full: No space left on device
$ WRITE SYS$OUTPUT $STATUS
%X1001C04A
$ OPEN/WRITE F DEV:full
$ WRITE F "at the end"
%DCL-E-WRITEERR, error writing ROOT:[dev]full.;1
-RMS-E-PRV, write /dev/full: No space left on device
exit: 2

=== /ERROR=label goes to the label without a message when OPEN, READ, WRITE or CLOSE fail
file: ERRORS.COM
| $ ON WARNING THEN GOTO ON_REACTION
| $ OPEN/ERROR=NO_FILE IN MISSING.TXT
| $ WRITE SYS$OUTPUT "not here"
| $ NO_FILE:
| $ WRITE SYS$OUTPUT "OPEN failed: ", $STATUS
| $ OPEN IN DATA.TXT
| $ READ/END_OF_FILE=AT_END/ERROR=READ_FAILED IN LINE
| $ READ/END_OF_FILE=AT_END/ERROR=READ_FAILED IN LINE
| $ AT_END:
| $ WRITE SYS$OUTPUT "end of file: ", LINE
| $ READ/ERROR=READ_FAILED IN LINE
| $ READ_FAILED:
| $ WRITE SYS$OUTPUT "READ failed at the end"
| $ WRITE/ERROR=WRITE_FAILED IN "read only"
| $ WRITE_FAILED:
| $ WRITE SYS$OUTPUT "WRITE failed"
| $ CLOSE IN
| $ CLOSE/ERROR=CLOSE_FAILED IN
| $ CLOSE_FAILED:
| $ WRITE SYS$OUTPUT "CLOSE failed"
| $ READ/ERROR=NOWHERE IN LINE
| $ WRITE SYS$OUTPUT "not reached"
| $ ON_REACTION: WRITE SYS$OUTPUT "ON reacted to ", $STATUS
file: DATA.TXT
| only line
$ @ERRORS
OPEN failed: %X00018292
end of file: only line
READ failed at the end
WRITE failed
CLOSE failed
%DCL-W-USGOTO, target of GOTO not found - check spelling and presence of label
 \NOWHERE\
ON reacted to %X00038180
exit: 0

=== /ERROR at the prompt has no label to go to: the message shows
$ OPEN/ERROR=THERE IN MISSING.TXT
~ %DCL-E-OPENIN, error opening .*MISSING.TXT;? as input
-RMS-E-FNF, file not found
exit: 2

=== READ and procedures refuse lines longer than a megabyte
file: LONG.TXT
|* 1048577 x
| short
file: LONG.COM
|- $ WRITE SYS$OUTPUT "never"
|* 1048577 !
$ OPEN IN LONG.TXT
$ READ IN LINE
%RMS-E-RTB, record longer than 1048576 bytes, too large for user's buffer
$ READ IN LINE
$ WRITE SYS$OUTPUT LINE
x
$ READ IN LINE
$ WRITE SYS$OUTPUT LINE
short
$ @LONG
~ %DCL-E-OPENIN, error opening .*LONG.COM as input
-RMS-E-RTB, record longer than 1048576 bytes, too large for user's buffer
exit: 2

=== a directory cannot be opened as a file
platforms: linux
$ CREATE/DIRECTORY [.SUB]
$ OPEN/READ D SUB.
~ %DCL-E-OPENIN, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]SUB\.; as input
-RMS-E-PRV, open {{TMP}}/SUB: Is a directory
exit: 2

=== WRITE/UPDATE replaces the record just read in place; other writes go after the last record
file: CONFIG.H
| #define A 1
| #define B 0
|- #define C 1
$ SET NOON
$ OPEN/READ/WRITE F CONFIG.H
$ WRITE/UPDATE F "#define B 1"
%RMS-E-CUR, no current record: WRITE/UPDATE replaces the record just read from a file opened /READ/WRITE
$ READ F L
$ READ F L
$ WRITE/UPDATE F "#define B 1"
$ WRITE SYS$OUTPUT $STATUS
%X00010001
$ WRITE/UPDATE F "#define B 10"
%RMS-E-RSZ, invalid record size: the record read holds 11 bytes, the new one 12; WRITE/UPDATE keeps the length
$ WRITE F "#define D 1"
$ READ F L
$ WRITE SYS$OUTPUT L
#define C 1
$ WRITE F/UPDATE "#define C 0"
$ CLOSE F
expect-file: CONFIG.H
| #define A 1
| #define B 1
| #define C 0
| #define D 1
exit: 0

=== a file read and appended to keeps its records whole
file: LOG.TXT
|- first
$ OPEN/READ/APPEND F LOG.TXT
$ READ F L
$ WRITE F "second"
$ CLOSE F
$ OPEN/APPEND F LOG.TXT
$ WRITE F "third"
$ CLOSE F
expect-file: LOG.TXT
| first
| second
| third
exit: 0

=== CLOSE/NOLOG of a channel that is not open says nothing and succeeds
$ CLOSE/NOLOG NOSUCH
$ WRITE SYS$OUTPUT $STATUS
%X00000001
$ CLOSE NOSUCH
%DCL-W-UNDFIL, file has not been opened by DCL - check logical name
exit: 1

=== the null device takes any lines and reads as empty
$ OPEN/WRITE N NLA0:
$ WRITE N "gone"
$ CLOSE N
$ OPEN/WRITE N _NL:
$ WRITE N "gone"
$ CLOSE N
$ OPEN N _NLA0:
$ READ N L
%RMS-E-EOF, end of file detected
$ CLOSE N
$ DIRECTORY
%DIRECT-W-NOFILES, no files found
exit: 1

=== a channel written on SYS$OUTPUT or SYS$ERROR writes the session's own streams, also inside a PIPE
file: IN.TXT
| apple
$ OPEN/WRITE O SYS$OUTPUT
$ WRITE O "to the output"
to the output
$ WRITE SYS$OUTPUT "in order"
in order
$ SEARCH IN.TXT apple /OUTPUT=O
apple
$ CLOSE O
$ PIPE (OPEN/WRITE O SYS$OUTPUT: ; WRITE O "through the pipe" ; CLOSE O) | SEARCH SYS$PIPE pipe
through the pipe
$ OPEN/WRITE E SYS$ERROR
$ WRITE E "to the errors"
$ CLOSE E
to the errors
exit: 0
