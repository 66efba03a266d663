# Host programs: foreign commands, words tried as programs, RUN, MCR and SPAWN, exit
# codes turned into statuses. argv_echo (a test program the runner puts on the search
# path) prints each argument it received between brackets and exits with its first
# argument when that is a number.
platforms: linux windows

=== a procedure writes a file, reads it back and hands each line to a program
file: ROUND.COM
| $ OPEN/WRITE OUT ARGS.TXT
| $ WRITE OUT "3 ""a  b"" C^D """" ""say """"hi"""""" x!y"
| $ WRITE OUT "0 plain"
| $ CLOSE OUT
| $ ECHO := $ARGV_ECHO
| $ OPEN IN ARGS.TXT
| $ NEXT:
| $ READ/END_OF_FILE=DONE IN LINE
| $ SET NOON
| $ ECHO 'LINE'
| $ WRITE SYS$OUTPUT "status ", $STATUS, " severity ", $SEVERITY
| $ GOTO NEXT
| $ DONE:
| $ CLOSE IN
| $ WRITE SYS$OUTPUT "done"
$ @ROUND
[3]
[a  b]
[c^d]
[]
[say "hi"]
[x!y]
status %X1000001A severity 2
[0]
[plain]
status %X00000001 severity 1
done
expect-file: ARGS.TXT
| 3 "a  b" C^D "" "say ""hi""" x!y
| 0 plain
exit: 0

=== a foreign command folds unquoted letters unless the parse style is extended
$ E :== $argv_echo
$ E ABC "Def" -X/Y
[abc]
[Def]
[-x/y]
$ SET PROCESS/PARSE_STYLE=EXTENDED
$ E ABC "Def" -X/Y
[ABC]
[Def]
[-X/Y]
exit: 0

=== a word that is no verb runs the program of that name, found also in lower case
$ argv_echo One "Two Three"
[one]
[Two Three]
$ ARGV_ECHO 7
[7]
$ WRITE SYS$OUTPUT $STATUS
%X1000003A
$ NOSUCHPROGRAM A
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \NOSUCHPROGRAM\
exit: 1

=== the exit code of the last program is the session's
args: -c "argv_echo 2"
[2]
exit: 2

=== program output comes between the interpreter's own in order
$ WRITE SYS$OUTPUT "before"
before
$ argv_echo middle
[middle]
$ WRITE SYS$ERROR "after"
after
exit: 0

=== output redirected by CALL/OUTPUT reaches the file through a pipe
file: SUB.COM
| $ CALL/OUTPUT=OUT.LIS INNER
| $ WRITE SYS$OUTPUT "back"
| $ EXIT
| $ INNER: SUBROUTINE
| $ argv_echo inner
| $ ENDSUBROUTINE
$ @SUB
back
expect-file: OUT.LIS
| [inner]
exit: 0

=== RUN passes its parameters as parsed and tries the name with .exe
$ RUN argv_echo "A b" C
[A b]
[C]
$ RUN nosuch
%DCL-W-ACTIMAGE, error activating image nosuch
-CLI-E-IMAGEFNF, image file not found
$ RUN
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ RUN AUTHORIZE
exit: 0

=== MCR looks in SYS$SYSTEM, and MIME and AUTHORIZE answer themselves
$ MCR FOO
%DCL-W-ACTIMAGE, error activating image FOO
-CLI-E-IMAGEFNF, image file not found SYS$SYSTEM:FOO.EXE;
$ WRITE SYS$OUTPUT $STATUS
%X100388B2
$ MCR AUTHORIZE HELP
  SHOW [user-spec] [/BRIEF|/FULL]  shows accounts: a user name (* and % allowed) or a UIC [g,m]
  EXIT, QUIT or Ctrl-Z             leaves AUTHORIZE
  korvane's AUTHORIZE shows the host's accounts; it cannot change them.
$ MCR MIME
$ EXIT
$ M := $SYS$SYSTEM:MIME.EXE
$ M OPEN X
$ QUIT
$ WRITE SYS$OUTPUT $STATUS
%X00000001
$ X := $NOSUCH
$ X A
%DCL-W-ACTIMAGE, error activating image NOSUCH
-CLI-E-IMAGEFNF, image file not found
exit: 2

=== a foreign command stored in upper case finds the lower-case program where names keep case
platforms: linux
file: sub/x.txt
|
$ LS :== $ls
$ SHOW SYMBOL LS
  LS == "$LS"
$ LS -D SUB
sub
$ SET PROCESS/PARSE_STYLE=EXTENDED
$ LS SUB
~ .*ls: cannot access 'SUB': No such file or directory
$ WRITE SYS$OUTPUT $SEVERITY
2
exit: 0

=== MCR runs an image of the directory SYS$SYSTEM names
platforms: linux
file: bin/FOO.EXE
| #!/bin/sh
| echo "foo: $*"
| exit 4
mode: 0755
$ DEFINE SYS$SYSTEM "{{TMP}}/bin"
$ MCR foo A "B c"
foo: a B c
$ WRITE SYS$OUTPUT $STATUS
%X10000022
exit: 0

=== SPAWN runs one command in the host shell, in the default directory
platforms: linux
file: sub/x.txt
|
$ SPAWN/NOWAIT echo "$((6*7))" "a  b"
42 a  b
$ SET DEFAULT [.SUB]
$ SPAWN pwd; ls
{{TMP}}/sub
x.txt
$ SPAWN exit 3
$ WRITE SYS$OUTPUT $STATUS
%X1000001A
exit: 0

=== SPAWN runs one command in the command shell of ComSpec
platforms: windows
# cmd.exe ends its lines with CR LF and keeps the blank before the &.
$ SPAWN/NOWAIT echo hi & echo there
~ hi ?\r?
~ there\r?
$ SPAWN exit 3
$ WRITE SYS$OUTPUT $STATUS
%X1000001A
exit: 0

=== a batch file gets each argument as one parameter, never as a command
platforms: windows
file: SHOW.BAT
| @echo off
| echo [%1] [%2] [%3] [%4]
$ E := $[]SHOW.BAT
$ E "a  b" "x^y&z|w" "!bang" plain
~ \["a  b"\] \["x\^y&z\|w"\] \["!bang"\] \[plain\]\r?
$ WRITE SYS$OUTPUT $STATUS
%X00000001
exit: 0
