# SEARCH: lines of files holding one or all of some strings, with or without case, line
# numbers, the separators between files, Windows line ends, long lines, search failures
# and the command's own input. Without a console nothing is highlighted (the unit tests
# of search look at the bold marks).
platforms: linux windows

=== one file: only the matching lines, case-blind unless /EXACT
file: A.TXT
| an apple a day
| APPLE PIE
| pear
| Apple tree
$ SEARCH A.TXT apple
an apple a day
APPLE PIE
Apple tree
$ SEARCH/EXACT A.TXT Apple
Apple tree
$ SEARCH A.TXT "apple pie"
APPLE PIE
exit: 0

=== a comma list of strings: any of them, or all with /MATCH=AND; OR and XOR as the default
file: A.TXT
| apple
| pear
| apple and pear
| plum
$ SEARCH A.TXT apple,pear
apple
pear
apple and pear
$ SEARCH A.TXT apple pear
apple
pear
apple and pear
$ SEARCH/MATCH=AND A.TXT apple,pear
apple and pear
$ SEARCH/MATCH=and A.TXT apple,pear
apple and pear
$ SEARCH/MATCH=OR A.TXT apple,pear
apple
pear
apple and pear
$ SEARCH/MATCH=XOR A.TXT apple,pear
apple
pear
apple and pear
exit: 0

=== several files: thirty asterisks and the name before the first match of each file that matches
file: A.TXT
| apple one
| apple two
file: B.TXT
| no fruit here
file: C.TXT
| Apple three
$ SEARCH *.TXT apple

******************************
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1

apple one
apple two

******************************
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.TXT;1

Apple three
$ SEARCH A.TXT,C.TXT three

******************************
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.TXT;1

Apple three
exit: 0

=== /NUMBERS puts the line number in five places and a blank before each line
file: A.TXT
| one
| two
| three
| four
| five
| six
| seven match
| eight
| nine
| ten match
$ SEARCH/NUMBERS A.TXT match
    7 seven match
   10 ten match
exit: 0

=== Windows line ends are not printed; a last line without a line end counts
file: CRLF.TXT
|= first match\r
|= second\r
|- last match
$ SEARCH CRLF.TXT match
first match
last match
$ SEARCH/EXACT CRLF.TXT "match"
first match
last match
exit: 0

=== no matching line: NOMATCHES, informational
file: A.TXT
| apple
$ SEARCH A.TXT banana
%SEARCH-I-NOMATCHES, no strings matched
$ SHOW SYMBOL $STATUS
  $STATUS == "%X08D78053"
exit: 0

=== an empty string occurs in every line
file: A.TXT
| apple
|
| pear
$ SEARCH A.TXT ""
apple

pear
$ SEARCH/MATCH=AND A.TXT "",pear
pear
exit: 0

=== missing parameters, a bad file list, and a file that is not there
file: A.TXT
| apple
$ SEARCH A.TXT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ SEARCH "A[.TXT" apple
%SEARCH-E-OPENIN, error opening A[.TXT as input
-RMS-F-SYN, file specification syntax error
$ SEARCH NONE.TXT apple
~ %SEARCH-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NONE\.TXT;
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10951238"
$ SEARCH NONE.TXT,A.TXT apple
~ %SEARCH-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NONE\.TXT;
-RMS-E-FNF, file not found
apple
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
exit: 0

=== non-ASCII letters are compared through their upper-case forms
file: U.TXT
| Café au lait
| cafe noir
| ÉCOLE
$ SEARCH U.TXT "CAFÉ"
Café au lait
$ SEARCH U.TXT "école"
ÉCOLE
$ SEARCH/EXACT U.TXT "école"
%SEARCH-I-NOMATCHES, no strings matched
exit: 0

=== /FORMAT=NONULL leaves null bytes out of the lines shown, NOFF form feeds; others show them as read
file: N.TXT
|= a\x00b
|= \x0cpage two
| plain
file: FIND.COM
| $ SET NOON
| $ SEARCH/FORMAT=NONULL N.TXT A
| $ SEARCH/FORMAT=(NOFF,TEXT) N.TXT PAGE
| $ SEARCH/FORMAT=BOGUS N.TXT A
$ @FIND
ab
page two
plain
page two
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \BOGUS\
exit: 1

=== a line longer than 16 MiB ends the reading of its file with READERR, a warning
file: LONG.TXT
| apple before
|* 16777217 x
| apple after
file: SHORT.TXT
| apple three
file: FIND.COM
| $ SEARCH LONG.TXT,SHORT.TXT apple
| $ WRITE SYS$OUTPUT $STATUS
| $ SEARCH LONG.TXT pear
| $ WRITE SYS$OUTPUT $STATUS
$ @FIND

******************************
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]LONG\.TXT;1

apple before
~ %SEARCH-W-READERR, error reading (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]LONG\.TXT;1
-RMS-E-RTB, record longer than 16777216 bytes, too large for user's buffer

******************************
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]SHORT\.TXT;1

apple three
%X18D78040
~ %SEARCH-W-READERR, error reading (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]LONG\.TXT;1
-RMS-E-RTB, record longer than 16777216 bytes, too large for user's buffer
%X18D78040
$ PIPE TYPE LONG.TXT | SEARCH SYS$PIPE apple
apple before
%SEARCH-W-READERR, error reading SYS$INPUT
-RMS-E-RTB, record longer than 16777216 bytes, too large for user's buffer
exit: 1

=== a line of exactly 16 MiB is read, and the lines after it
file: LONG.TXT
| apple before
|* 16777216 x
| apple after
$ SEARCH LONG.TXT apple
apple before
apple after
$ PIPE TYPE LONG.TXT | SEARCH SYS$PIPE apple
apple before
apple after
exit: 0

=== SYS$INPUT in a procedure searches the data lines up to the next command
file: FIND.COM
| $ SEARCH SYS$INPUT apple
| red apple
| green pear
| Apple green
| $ SEARCH/NUMBERS sys$pipe: PEAR
| a pear
| a plum
| $ EXIT
$ @FIND
red apple
Apple green
    1 a pear
exit: 0
