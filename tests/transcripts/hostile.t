# Input no user should type: the session goes on and nothing crashes.

=== a one-megabyte line
$* 1048576 A
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
~  \\A{1048576}\\
$ CONTINUE
exit: 0

=== a NUL byte ends no word: the verb is SHOW followed by NUL
$= SHOW\x00 TIME
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
~  \\SHOW.\\
$ CONTINUE
exit: 0

=== invalid UTF-8 in a line
$= \xff\xfe/\x80
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
~  \\..\\
$ CONTINUE
exit: 0

=== a qualifier list of 200,000 open parentheses that never closes
$* 200000 DIR/X=(
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
~  \\/X=\((DIR/X=\()*\\
$ CONTINUE
exit: 0
