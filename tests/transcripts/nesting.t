# Commands nested inside one another without end (PIPE subshells, IF ... THEN, symbol
# verbs, procedures run by PIPE segments) stop at a limit with STKOVF: the session goes
# on, and what an open channel holds is still written when it is closed.

=== twenty thousand nested PIPE subshells are refused; the channel's line is kept
file: DEEP.COM
| $ S = "WRITE SYS$OUTPUT ""too deep"""
| $ I = 0
| $ LOOP: S = "(" + S + ")"
| $ I = I + 1
| $ IF I .LT. 20000 THEN GOTO LOOP
| $ SET NOON
| $ PIPE 'S'
| $ SHOW SYMBOL $STATUS
| $ PIPE ((WRITE SYS$OUTPUT "shallow") | SEARCH SYS$PIPE SHALLOW)
$ OPEN/WRITE F KEPT.TXT
$ WRITE F "kept"
$ @DEEP
%DCL-F-STKOVF, commands nested too deeply
  $STATUS == "%X00038150"
shallow
$ CLOSE F
$ TYPE KEPT.TXT
kept
exit: 0

=== twenty thousand IF ... THEN on one line are refused
file: IFS.COM
| $ S = "WRITE SYS$OUTPUT ""too deep"""
| $ I = 0
| $ LOOP: S = "IF 1 THEN " + S
| $ I = I + 1
| $ IF I .LT. 20000 THEN GOTO LOOP
| $ SET NOON
| $ 'S'
| $ IF 1 THEN IF 1 THEN WRITE SYS$OUTPUT "two are fine"
$ @IFS
%DCL-F-STKOVF, commands nested too deeply
two are fine
exit: 0

=== a symbol verb that runs itself through PIPE; a procedure that pipes into itself
# (both segments of the deepest pipeline are refused)
file: SELF.COM
| $ PIPE CONTINUE | @SELF
$ X == "PIPE X"
$ X
%DCL-F-STKOVF, commands nested too deeply
$ @SELF
%DCL-F-STKOVF, commands nested too deeply
%DCL-F-STKOVF, commands nested too deeply
$ WRITE SYS$OUTPUT "still here"
still here
exit: 0
