# Logical names: DEFINE, ASSIGN, DEASSIGN, SHOW LOGICAL and SHOW TRANSLATION.
platforms: linux windows

=== DEFINE stores a name; defining it again supersedes, also without /LOG
$ DEFINE WORK "/tmp/work"
$ SHOW LOGICAL WORK
   "WORK" = "/tmp/work" (LNM$PROCESS_TABLE)
$ DEFINE WORK "/tmp/other"
%DCL-I-SUPERSEDE, previous value of WORK has been superseded
$ SHOW TRANSLATION work:
   "WORK" = "/tmp/other" (LNM$PROCESS_TABLE)
exit: 0

=== DEFINE/LOG prints the DEFINED line on standard output; trailing colons go
$ DEFINE/LOG X: A:
%DCL-I-DEFINED, X defined
$ SHOW LOGICAL X
   "X" = "A" (LNM$PROCESS_TABLE)
exit: 0

=== ASSIGN takes the name last and joins the others with commas
$ ASSIGN A,B X
$ ASSIGN C D Y
$ SHOW LOGICAL X
   "X" = "A,B" (LNM$PROCESS_TABLE)
$ SHOW LOGICAL Y
   "Y" = "C,D" (LNM$PROCESS_TABLE)
exit: 0

=== missing parameters
$ DEFINE X
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ ASSIGN Y
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
exit: 1

=== DEASSIGN removes one name; an unknown one is NOLOGNAM
$ DEFINE X Y
$ DEASSIGN X:
$ DEASSIGN X
%SYSTEM-F-NOLOGNAM, no logical name match
$ DEASSIGN TT
$ SHOW LOGICAL TT
%SHOW-W-NOTRAN, no translation for logical name TT
exit: 1

=== DEASSIGN/ALL keeps the SYS$ names
$ DEFINE X Y
$ DEASSIGN/ALL
$ SHOW LOGICAL *

(LNM$PROCESS_TABLE)

  "SYS$COMMAND" = "_TTA0:"
~   "SYS\$DISK" = "[A-Z]+:"
  "SYS$ERROR" = "_TTA0:"
  "SYS$INPUT" = "_TTA0:"
~   "SYS\$LOGIN" = "[A-Z]+:\[.*\]"
~   "SYS\$LOGIN_DEVICE" = "[A-Z]+:"
~   "SYS\$NODE" = "[A-Z0-9_-]+::"
  "SYS$OUTPUT" = "_TTA0:"
~   "SYS\$SCRATCH" = "[A-Z]+:\[.*\]"
~   "SYS\$SYSDEVICE" = "(ROOT|C):"
  "SYS$TIMEZONE_DIFFERENTIAL" = "0"
exit: 0

=== SHOW LOGICAL with a wildcard lists in byte order under the table heading
$ DEFINE ZED 1
$ DEFINE "a""q" "x\y"
$ SHOW LOGICAL SYS$%%%%%

(LNM$PROCESS_TABLE)

  "SYS$ERROR" = "_TTA0:"
  "SYS$INPUT" = "_TTA0:"
~   "SYS\$LOGIN" = "[A-Z]+:\[.*\]"
$ SHOW LOGICAL

(LNM$PROCESS_TABLE)

  "A\"Q" = "x\\y"
  "SYS$COMMAND" = "_TTA0:"
~   "SYS\$DISK" = "[A-Z]+:"
  "SYS$ERROR" = "_TTA0:"
  "SYS$INPUT" = "_TTA0:"
~   "SYS\$LOGIN" = "[A-Z]+:\[.*\]"
~   "SYS\$LOGIN_DEVICE" = "[A-Z]+:"
~   "SYS\$NODE" = "[A-Z0-9_-]+::"
  "SYS$OUTPUT" = "_TTA0:"
~   "SYS\$SCRATCH" = "[A-Z]+:\[.*\]"
~   "SYS\$SYSDEVICE" = "(ROOT|C):"
  "SYS$TIMEZONE_DIFFERENTIAL" = "0"
  "TT" = "_TTA0:"
  "ZED" = "1"
exit: 0

=== the host environment is the fall-back; an unknown name has no translation
env: KORVANE_T=hello
$ SHOW LOGICAL korvane_t
   "KORVANE_T" = "hello" (the host's environment)
$ SHOW LOGICAL NOSUCH
%SHOW-W-NOTRAN, no translation for logical name NOSUCH
exit: 1

=== a name defined as another name with a colon is that device: chains resolve
file: A.TXT
| top
file: SUB/A.TXT
| sub
$ DEFINE L2 [.SUB]
$ DEFINE L1 L2:
$ SHOW LOGICAL L1
   "L1" = "L2" (LNM$PROCESS_TABLE)
$ TYPE L1:A.TXT
sub
$ DEFINE PLAIN L2
$ TYPE PLAIN:A.TXT
top
exit: 0

=== a chain of eleven names resolves; a twelfth nests too deep
file: SUB/A.TXT
| end of the chain
file: CHAIN.COM
| $ DEFINE N0 [.SUB]
| $ I = 1
| $ LOOP:
| $ DEFINE N'I' N'F$STRING(I - 1)':
| $ I = I + 1
| $ IF I .LE. 11 THEN GOTO LOOP
$ @CHAIN
$ TYPE N10:A.TXT
end of the chain
$ TYPE N11:A.TXT
%TYPE-W-SEARCHFAIL, error searching for N11:A.TXT;
-RMS-F-DEV, error in device name or inappropriate device type for operation
exit: 1

=== SYS$DISK is the default directory's device until it is defined
file: A.TXT
| here
file: SUB/B.TXT
| below
$ TYPE SYS$DISK:[]A.TXT
here
$ TYPE SYS$DISK:A.TXT
here
$ TYPE SYS$DISK:[.SUB]B.TXT
below
$ HERE = F$TRNLNM("SYS$DISK") + F$DIRECTORY()
$ SET DEFAULT [.SUB]
$ SET DEFAULT 'HERE'
$ TYPE A.TXT
here
$ WRITE SYS$OUTPUT F$TRNLNM("SYS$DISK:") .EQS. F$EXTRACT(0, F$LOCATE("[", HERE), HERE)
1
$ DEFINE SYS$DISK [.SUB]
$ TYPE SYS$DISK:B.TXT
below
$ WRITE SYS$OUTPUT F$TRNLNM("SYS$DISK")
[.SUB]
exit: 0

=== DEFINE/USER_MODE SYS$OUTPUT redirects the next command only
file: QUIET.COM
| $ DEFINE/USER_MODE SYS$OUTPUT NL:
| $ TYPE A.TXT
| $ TYPE A.TXT
| $ DEFINE/USER SYS$OUTPUT CAPTURE.TXT
| $ DEFINE/USER SYS$ERROR ERRORS.TXT
| $ X = 1
| $ WRITE SYS$OUTPUT "captured ", X
| $ WRITE SYS$OUTPUT "shown"
| $ DEFINE/USER SYS$ERROR NL:
| $ TYPE MISSING.TXT
| $ WRITE SYS$OUTPUT F$MESSAGE($STATUS)
| $ DEFINE/USER_MODE SYS$ERROR ERRORS.TXT
| $ OPEN X
| $ SHOW LOGICAL SYS$ERROR
file: A.TXT
| text
$ @QUIET
text
shown
%NONAME-W-NOMSG, Message number 10951238
   "SYS$ERROR" = "_TTA0:" (LNM$PROCESS_TABLE)
expect-file: CAPTURE.TXT
| captured 1
expect-file: ERRORS.TXT
| %DCL-W-INSFPRM, missing command parameters - supply all required parameters
exit: 0

=== a user-mode SYS$OUTPUT catches a host program's output, and the names are gone after it
platforms: linux
file: HOST.COM
| $ DEFINE/USER SYS$OUTPUT NL:
| $ DEFINE/USER SYS$ERROR NL:
| $ bash -c "echo silenced; echo silenced too >&2"
| $ DEFINE/USER SYS$OUTPUT OUT.LIS
| $ bash -c "echo kept"
| $ bash -c "echo shown"
| $ DEFINE/USER SYS$OUTPUT BOTH.LOG
| $ DEFINE/USER SYS$ERROR both.log
| $ bash -c "echo out; sleep 0.1; echo err >&2; sleep 0.1; echo out again"
| $ SHOW LOGICAL SYS$OUTPUT
$ @HOST
shown
   "SYS$OUTPUT" = "_TTA0:" (LNM$PROCESS_TABLE)
expect-file: OUT.LIS
| kept
expect-file: BOTH.LOG
| out
| err
| out again
exit: 0

=== a user-mode name hides a name of the same name until a command has run, and DEASSIGN/USER_MODE removes it
$ DEFINE WORK A:
$ DEFINE/USER_MODE WORK B:
$ DEFINE/USER_MODE TEMPORARY C
$ WRITE SYS$OUTPUT F$TRNLNM("WORK"), " ", F$TRNLNM("TEMPORARY")
B C
$ SHOW LOGICAL WORK
   "WORK" = "A" (LNM$PROCESS_TABLE)
$ DEFINE/USER_MODE WORK B:
$ DEASSIGN/USER_MODE WORK
$ WRITE SYS$OUTPUT F$TRNLNM("WORK")
A
$ DEFINE/USER_MODE TEMPORARY C
$ SHOW LOGICAL TEMP*

(LNM$PROCESS_TABLE)

  "TEMPORARY" = "C"
$ DEASSIGN/USER_MODE TEMPORARY
%SYSTEM-F-NOLOGNAM, no logical name match
exit: 4
