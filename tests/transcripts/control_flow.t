# Control flow in the shapes real build procedures use: loops inside IF blocks, GOSUB
# routines with their own GOTOs, error handlers reached by ON ... THEN GOTO, nested blocks.
platforms: linux windows

=== a loop inside a THEN branch keeps its block: the ELSE branch does not run
file: loop.com
| $ I = 0
| $ IF P1 .EQS. "LOOP"
| $ THEN
| $ LOOP:
| $   I = I + 1
| $   IF I .LT. 3 THEN GOTO LOOP
| $   WRITE SYS$OUTPUT "looped ''I' times"
| $ ELSE
| $   WRITE SYS$OUTPUT "else"
| $ ENDIF
| $ WRITE SYS$OUTPUT "done"
$ @LOOP loop
looped 3 times
done
$ @LOOP other
else
done
exit: 0

=== a reading loop whose body is an IF block with a GOTO in each branch
file: list.txt
| a
| long line
| bb
file: read.com
| $ OPEN/READ F LIST.TXT
| $ NEXT:
| $   READ /END_OF_FILE = DONE F LINE
| $   IF F$LENGTH(LINE) .GT. 2
| $   THEN
| $     WRITE SYS$OUTPUT "long: ", LINE
| $     GOTO NEXT
| $   ELSE
| $     WRITE SYS$OUTPUT "short: ", LINE
| $   ENDIF
| $   GOTO NEXT
| $ DONE:
| $ CLOSE F
| $ WRITE SYS$OUTPUT "end of list"
$ @READ
short: a
long: long line
short: bb
end of list
exit: 0

=== GOTO between nested blocks: the blocks around both stay open, those it leaves close
file: nest.com
| $ IF 1
| $ THEN
| $   N = 0
| $ AGAIN:
| $   N = N + 1
| $   IF N .LT. 3
| $   THEN
| $     IF 1
| $     THEN
| $       GOTO AGAIN
| $     ENDIF
| $   ELSE
| $     WRITE SYS$OUTPUT "inner else at ''N'"
| $   ENDIF
| $   WRITE SYS$OUTPUT "outer then"
| $ ELSE
| $   WRITE SYS$OUTPUT "outer else must not run"
| $ ENDIF
| $ IF 0
| $ THEN
| $   WRITE SYS$OUTPUT "skipped"
| $ ELSE
| $   GOTO OUT
| $ ENDIF
| $ OUT:
| $ ENDIF
| $ WRITE SYS$OUTPUT "the stray ENDIF after leaving a block is harmless"
$ @NEST
inner else at 3
outer then
the stray ENDIF after leaving a block is harmless
exit: 0

=== a GOSUB routine with its own GOTOs gives the caller its IF blocks back
file: gosub.com
| $ IF 1
| $ THEN
| $   GOSUB WORK
| $   WRITE SYS$OUTPUT "back in THEN"
| $ ELSE
| $   WRITE SYS$OUTPUT "ELSE must not run"
| $ ENDIF
| $ EXIT
| $ WORK:
| $   N = 0
| $ W_LOOP:
| $   N = N + 1
| $   IF N .LT. 2 THEN GOTO W_LOOP
| $   IF N .EQ. 2
| $   THEN
| $     GOTO W_DONE
| $   ENDIF
| $ W_DONE:
| $   WRITE SYS$OUTPUT "work ''N'"
| $   RETURN
$ @GOSUB
work 2
back in THEN
exit: 0

=== a block IF whose condition fails skips its whole block, and its ENDIF closes it
file: bad.com
| $ IF 1
| $ THEN
| $   IF NO_SUCH
| $   THEN
| $     WRITE SYS$OUTPUT "then"
| $   ELSE
| $     WRITE SYS$OUTPUT "else"
| $   ENDIF
| $   WRITE SYS$OUTPUT "still in the outer THEN"
| $ ELSE
| $   WRITE SYS$OUTPUT "outer else"
| $ ENDIF
$ @BAD
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
 \NO_SUCH\
still in the outer THEN
exit: 0

=== commands on THEN and ELSE lines run in their branch
file: branch.com
| $ IF P1
| $ THEN WRITE SYS$OUTPUT "then line"
| $   WRITE SYS$OUTPUT "then body"
| $ ELSE WRITE SYS$OUTPUT "else line"
| $   WRITE SYS$OUTPUT "else body"
| $ ENDIF
| $ IF P1 .EQ. 0
| $ THEN
| $ ELSE GOTO DONE
| $ ENDIF
| $ WRITE SYS$OUTPUT "P1 was 0"
| $ DONE:
$ @BRANCH 1
then line
then body
$ @BRANCH 0
else line
else body
P1 was 0
exit: 0

=== CALL finds subroutines of the enclosing blocks: a sibling, and the subroutine itself
file: call.com
| $ CALL FIRST
| $ CALL NOSUCH
| $ EXIT
| $ FIRST: SUBROUTINE
| $   CALL SECOND
| $   CALL COUNT 3
| $ ENDSUBROUTINE
| $ SECOND: SUBROUTINE
| $   WRITE SYS$OUTPUT "in SECOND"
| $ ENDSUBROUTINE
| $ COUNT: SUBROUTINE
| $   WRITE SYS$OUTPUT "count ''P1'"
| $   N = P1 - 1
| $   IF N .GT. 0 THEN CALL COUNT 'N'
| $ ENDSUBROUTINE
$ @CALL
in SECOND
count 3
count 2
count 1
%DCL-W-USCALL, CALL target NOSUCH either missing, misspelled, or inaccessible
exit: 1

=== ON ERROR THEN GOTO a handler whose label stands alone on its line
file: handler.com
| $ ON ERROR THEN GOTO ERR
| $ OPEN/READ F NOSUCH.TXT
| $ WRITE SYS$OUTPUT "not reached"
| $ ERR:
| $ ! the handler
| $ WRITE SYS$OUTPUT "handled"
$ @HANDLER
~ %DCL-E-OPENIN, error opening .*NOSUCH\.TXT; as input
-RMS-E-FNF, file not found
handled
exit: 0

=== ON ERROR THEN GOSUB: the handler runs once and returns after the failing line
file: handler.com
| $ ON ERROR THEN GOSUB HANDLER
| $ OPEN/READ F NOSUCH.TXT
| $ WRITE SYS$OUTPUT "after"
| $ EXIT
| $ HANDLER:
| $ ! note it
| $ WRITE SYS$OUTPUT "handler"
| $ RETURN
$ @HANDLER
~ %DCL-E-OPENIN, error opening .*NOSUCH\.TXT; as input
-RMS-E-FNF, file not found
handler
after
exit: 0

=== an ON command reacts once, not again after comment and label lines
file: warn.com
| $ ON WARNING THEN WRITE SYS$OUTPUT "reacted"
| $ FOO
| $ ! a comment
| $ LABEL:
| $ WRITE SYS$OUTPUT "end"
$ @WARN
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
reacted
end
exit: 0

=== GOSUB without end stops at its depth limit
file: deep.com
| $ R:
| $ GOSUB R
$ @DEEP
%DCL-F-STKOVF, command procedures nested too deeply
exit: 1

=== blanks around "=" in a qualifier give it the value
$ DEFINE /TRANSLATION_ATTRIBUTES = CONCEALED CATOP X
$ SHOW LOGICAL CATOP
   "CATOP" = "X" (LNM$PROCESS_TABLE)
exit: 0

=== CALL /OUTPUT = file with blanks around "=" writes the subroutine's output there
file: out.com
| $ CALL /OUTPUT = RESULT S "a b"
| $ EXIT
| $ S: SUBROUTINE
| $ WRITE SYS$OUTPUT P1
| $ ENDSUBROUTINE
$ @OUT
expect-file: RESULT.LIS
| a b
exit: 0
