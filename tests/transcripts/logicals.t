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
%SHOW-S-NOTRAN, no translation for logical name TT
exit: 4

=== DEASSIGN/ALL keeps the SYS$ names
$ DEFINE X Y
$ DEASSIGN/ALL
$ SHOW LOGICAL *

(LNM$PROCESS_TABLE)

  "SYS$COMMAND" = "_TTA0:"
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
%SHOW-S-NOTRAN, no translation for logical name NOSUCH
exit: 4
