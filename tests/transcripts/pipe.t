# PIPE: sequences joined by ";", "&&" and "||", pipelines whose later segments run in a
# copy of the interpreter, parenthesised subshells, the redirections "<", ">" and "2>",
# and the commands and host programs that read a segment's input.
platforms: linux windows

=== a single segment runs in the shell itself; a pipeline's segments run in copies
$ PIPE A = 1 ; SHOW SYMBOL A
  A = 1   Hex = 00000001  Octal = 00000000001
$ PIPE B = 2 | SHOW SYMBOL B
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
$ SHOW SYMBOL B
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
$ PIPE SHOW SYMBOL A | C = 3
$ SHOW SYMBOL C
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
$ WRITE SYS$OUTPUT $STATUS
%X00038140
exit: 0

=== && runs on success only, || on failure only
$ PIPE DIR NOSUCH.TXT && WRITE SYS$OUTPUT "found"
%DIRECT-W-NOFILES, no files found
$ WRITE SYS$OUTPUT $STATUS
%X00000000
$ PIPE DIR NOSUCH.TXT || WRITE SYS$OUTPUT "found"
%DIRECT-W-NOFILES, no files found
found
$ PIPE WRITE SYS$OUTPUT "a" && WRITE SYS$OUTPUT "b" || WRITE SYS$OUTPUT "c"
a
b
exit: 0

=== an error file appears only when something is written to it
file: X.TXT
| hello
$ PIPE TYPE X.TXT > Y.TXT 2> ERR.TXT
$ WRITE SYS$OUTPUT F$SEARCH("ERR.TXT") .EQS. ""
1
$ PIPE TYPE NOSUCH.TXT > Z.TXT 2> ERR.TXT
$ WRITE SYS$OUTPUT F$SEARCH("ERR.TXT") .EQS. ""
0
$ SEARCH ERR.TXT SEARCHFAIL,FNF
~ %TYPE-W-SEARCHFAIL, error searching for .*NOSUCH\.TXT;
-RMS-E-FNF, file not found
expect-file: Y.TXT
| hello
exit: 0

=== a subshell changes the default directory of its copy only; its redirections are its own
file: SUB/IN.TXT
| inside
$ PIPE (SET DEFAULT [.SUB] ; TYPE IN.TXT)
inside
$ WRITE SYS$OUTPUT F$SEARCH("IN.TXT") .EQS. ""
1
$ WRITE SYS$OUTPUT F$SEARCH("[.SUB]IN.TXT") .EQS. ""
0
$ PIPE (TYPE [.SUB]IN.TXT > COPY.TXT ; WRITE SYS$OUTPUT "to the terminal")
to the terminal
expect-file: COPY.TXT
| inside
exit: 0

=== "&" is refused, a ";" without a blank before it stays in the text, a redirection needs a file
$ PIPE SHOW SYMBOL X &
%DCL-W-NOTSUPP, PIPE in the background (&) is not available in korvane: use SPAWN/NOWAIT
$ WRITE SYS$OUTPUT $STATUS
%X00038090
$ PIPE A = "x;y"
$ SHOW SYMBOL A
  A = "x;y"
$ PIPE WRITE SYS$OUTPUT "a";WRITE SYS$OUTPUT "b"
%DCL-W-EXPSYN, invalid expression syntax - check operators and operands
 \"A";WRITE SYS$OUTPUT "B"\
$ PIPE DIR >
%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters
$ WRITE SYS$OUTPUT $STATUS
%X00038260
$ PIPE
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ PIPE A = 1 | | SHOW SYMBOL A
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
exit: 1

=== the readers of piped input: TYPE, SEARCH, SORT, READ SYS$PIPE and CREATE
file: X.TXT
| pear
| apple
| plum
$ PIPE TYPE X.TXT | SEARCH SYS$PIPE p
pear
apple
plum
$ PIPE TYPE X.TXT | SORT SYS$PIPE SYS$OUTPUT
apple
pear
plum
$ PIPE TYPE X.TXT | SEARCH SYS$PIPE p | TYPE SYS$PIPE
pear
apple
plum
$ PIPE TYPE X.TXT | (READ SYS$PIPE L ; WRITE SYS$OUTPUT "first: ", L)
first: pear
$ PIPE TYPE X.TXT | CREATE COPY.TXT
$ PIPE SORT SYS$PIPE S.TXT < X.TXT
expect-file: COPY.TXT
| pear
| apple
| plum
expect-file: S.TXT
| apple
| pear
| plum
exit: 0

=== a procedure started in a segment runs to its end inside it
file: P.COM
| $ WRITE SYS$OUTPUT "one"
| $ WRITE SYS$OUTPUT "two"
$ PIPE @P | SEARCH SYS$PIPE two
two
exit: 0

=== host programs read the segment's input
platforms: linux
file: X.TXT
| line one
| line two
$ CAT := $CAT
$ PIPE TYPE X.TXT | CAT
line one
line two
$ PIPE CAT < X.TXT | SEARCH SYS$PIPE two
line two
exit: 0

=== a program reads the segment's input, from a pipeline or a file
env: ARGV_ECHO_STDIN=1
file: X.TXT
| line one
| line two
$ ECHO := $ARGV_ECHO
$ PIPE TYPE X.TXT | ECHO A
[a]
line one
line two
$ PIPE ECHO B < X.TXT | SEARCH SYS$PIPE two
line two
exit: 0
