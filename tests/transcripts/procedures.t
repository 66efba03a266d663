# Command procedures: @file, parameters, control flow, ON, EXIT and LOGIN.COM.
platforms: linux windows

=== @ runs a procedure with parameters; the type .COM is the default
file: hello.com
| $ SHOW SYMBOL P1
| $ SHOW SYMBOL P2
| $ SHOW SYMBOL P3
$ @HELLO world "Mixed Case"
  P1 = "WORLD"
  P2 = "Mixed Case"
  P3 = ""
exit: 0

=== a procedure named on the command line runs instead of the loop
file: run.com
| $ X = "ran " + P1
| $ SHOW SYMBOL X
args: run.com arg
  X = "ran arg"
exit: 0

=== a missing procedure gives OPENIN with FNF
$ @NOSUCH
~ %DCL-E-OPENIN, error opening [A-Z]+:\[.*\]NOSUCH\.COM; as input
-RMS-E-FNF, file not found
$ @
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ @A B C D E F G H I J K L M N O P Q R
%DCL-W-MAXPARM, too many parameters - reenter command with fewer parameters
exit: 1

=== block IF with a nested skipped IF
file: if.com
| $ IF P1 .EQS. "YES"
| $ THEN
| $   IF 1
| $   THEN
| $     R = "inner"
| $   ELSE
| $     R = "inner else"
| $   ENDIF
| $ ELSE
| $   R = "outer else"
| $ ENDIF
| $ SHOW SYMBOL R
$ @IF YES
  R = "inner"
$ @IF NO
  R = "outer else"
exit: 0

=== GOTO, GOSUB and labels on command lines
file: loop.com
| $ I = 0
| $ LOOP: I = I + 1
| $ IF I .LT. 5 THEN GOTO LOOP
| $ GOSUB SHOW_IT
| $ EXIT
| $ SHOW_IT:
| $ SHOW SYMBOL I
| $ RETURN
$ @LOOP
  I = 5   Hex = 00000005  Octal = 00000000005
exit: 0

=== EXIT n propagates through the default ON of the caller
file: outer.com
| $ @INNER
| $ SHOW SYMBOL P1
file: inner.com
| $ EXIT 4
$ @OUTER
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000004"
exit: 4

=== EXIT alone returns the last status with the message-shown bit
file: last.com
| $ FOO
| $ EXIT
$ @LAST
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10038090"
exit: 1

=== ON WARNING THEN CONTINUE and SET NOON keep going
file: on.com
| $ ON WARNING THEN CONTINUE
| $ EXIT_WITH_ERROR = 1 +
| $ @ERR
| $ SHOW SYMBOL P1
file: err.com
| $ EXIT 2
$ @ON ok
%DCL-W-EXPSYN, invalid expression syntax - check operators and operands
 \1 +\
  P1 = "OK"
exit: 2

=== CALL with parameters, and a subroutine's own labels
file: call.com
| $ CALL SUB1 a "b c"
| $ SHOW SYMBOL $STATUS
| $ EXIT
| $ SUB1: SUBROUTINE
| $   SHOW SYMBOL P1
| $   SHOW SYMBOL P2
| $ ENDSUBROUTINE
$ @CALL
  P1 = "A"
  P2 = "b c"
  $STATUS == "%X00030001"
exit: 0

=== recursion by @ ends with STKOVF
file: self.com
| $ @SELF
$ @SELF
%DCL-F-STKOVF, command procedures nested too deeply
exit: 1

=== SET VERIFY echoes the lines that run, without labels
file: verify.com
| $ SET VERIFY
| $ L: A = 1
| $ IF 0
| $ THEN
| $   B = 2
| $ ENDIF
| $ SET NOVERIFY
| $ C = 3
$ @VERIFY
\$ A = 1
\$ IF 0
\$ SET NOVERIFY
exit: 0

=== a procedure file with CR LF line ends, a #! line and no final newline
file: crlf.com
|= #!/usr/bin/env korvane\r
|= $ GOTO DONE\r
|= $ X = 1\r
|- $ DONE: SHOW SYMBOL P1
$ @CRLF z
  P1 = "Z"
exit: 0

=== LOGIN.COM does not run with -c
file: login.com
| $ SHOW SYMBOL P1
args: -c CONTINUE
exit: 0

=== LOGIN.COM runs first in a login session
# Wine sets the home directory from its own profile, not from the case's directory.
platforms: linux
file: LOGIN.COM
| $ WELCOME == "yes"
args: -l
$ SHOW SYMBOL WELCOME
  WELCOME == "yes"
exit: 0

=== CALL/OUTPUT sends the subroutine's output to a file, .LIS by default
file: out.com
| $ CALL/OUTPUT=RESULT S
| $ SHOW SYMBOL P1
| $ EXIT
| $ S: SUBROUTINE
| $ SHOW SYMBOL P1
| $ ENDSUBROUTINE
$ @OUT top
  P1 = "TOP"
expect-file: RESULT.LIS
|   P1 = ""
exit: 0

=== CALL/OUTPUT to a device that does not exist
file: bad.com
| $ CALL/OUTPUT=NOSUCH:[X]Y S
| $ S: SUBROUTINE
| $ ENDSUBROUTINE
$ @BAD
%DCL-E-OPENOUT, error opening NOSUCH:Y.; as output
-RMS-E-PRV, no such device: NOSUCH
exit: 2

=== a one-megabyte line and binary bytes in a procedure
file: big.com
| $ X = "start"
|* 1048576 A
|= $ Y = "\x00\xff\x80"
|= $ \x01\x02 GARBAGE
| $ SHOW SYMBOL X
$ @BIG
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \^01^02\
  X = "start"
exit: 1

=== an IF block left open at the end of a procedure
file: open.com
| $ IF 1
| $ THEN
| $   X = 1
$ @OPEN
$ SHOW TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} .*
exit: 0
