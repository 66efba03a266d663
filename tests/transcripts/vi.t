# VI needs a terminal: with input or output that is not one it refuses plainly.

=== input that is not a terminal
file: NOTES.TXT
| keep me
$ VI NOTES.TXT
%VI-E-NONANSICRT, SYS$INPUT must be supported CRT
$ WRITE SYS$OUTPUT $STATUS
%X10000002
$ VI
%VI-E-NONANSICRT, SYS$INPUT must be supported CRT
expect-file: NOTES.TXT
| keep me
exit: 2

=== a command given with -c
args: -c "VI NOTES.TXT"
%VI-E-NONANSICRT, SYS$INPUT must be supported CRT
exit: 2
