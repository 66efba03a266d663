# Input no user should type: the session goes on and nothing crashes.

=== a one-megabyte line
$* 1048576 A
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
~  \\A{1048576}\\
$ CONTINUE
exit: 0

=== a NUL byte ends no word: the verb is SHOW followed by NUL, shown escaped
$= SHOW\x00 TIME
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \SHOW^00\
$ CONTINUE
exit: 0

=== invalid UTF-8 in a line, shown escaped
$= \xff\xfe/\x80
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \^FF^FE\
$ CONTINUE
exit: 0

=== a qualifier list of 200,000 open parentheses that never closes
$* 200000 DIR/X=(
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
~  \\/X=\((DIR/X=\()*\\
$ CONTINUE
exit: 0

=== a NUL in a file name is refused, and the file a shorter name reaches is left alone
file: a.txt
| precious
$= OPEN/WRITE X a.txt\x00.new
~ %DCL-E-OPENOUT, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\^\.txt\^00\.new; as output
-RMS-E-PRV, open {{TMP}}/a.txt^00.new: a file name cannot hold a NUL character
$= COPY A.TXT a.txt\x00.new
~ %COPY-E-OPENOUT, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\^\.txt\^00\.new;1 as output
-RMS-E-PRV, open {{TMP}}/a.txt^00.new: a file name cannot hold a NUL character
$ TYPE *.*
 
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\.txt;1
 
precious
$= CREATE a.txt\x00
$ lost
~ %CREATE-E-OPENOUT, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\.txt\^00; as output
-RMS-E-PRV, open {{TMP}}/a.txt^00: a file name cannot hold a NUL character
exit: 2

=== a NUL in a verb runs no program
$= ls\x00 -l
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \LS^00\
exit: 1

=== escape sequences in names reach the terminal escaped
$= TYPE a\x1b]0;title\x07.txt
%TYPE-W-OPENIN, error opening a^1B]0;title^07.txt as input
-RMS-F-SYN, file specification syntax error
$= CREATE/SYMLINK=nowhere red\x1b^[31m.txt
$= TYPE red\x1b^[31m.txt
~ %TYPE-E-OPENIN, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]red\^1B\^\[31m\.txt;1 as input
-RMS-E-FNF, file not found, open {{TMP}}/red^1B[31m.txt: No such file or directory
exit: 2
