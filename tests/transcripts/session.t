# The session: options, command lines from standard input, exit codes.
platforms: linux windows

=== -c runs one command and exits with its status
args: -c "SH TIME"
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
exit: 0

=== an unknown verb has warning severity: exit code 1
args: -c FOO
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
exit: 1

=== -c without a command
args: -c
korvane: -c needs a command
exit: 2

=== unknown options, a lone "-" among them
args: -x
korvane: unknown option -x
exit: 2

=== a lone dash is an option too
args: -
korvane: unknown option -
exit: 2

=== --version stops at once, whatever follows
args: --version p1
~ korvane version: 0\.1\.0\.1725( \([0-9a-f]{7}\+?\))? built: \d{4}-\d\d-\d\d \d\d:\d\d
exit: 0

=== -version is the same
args: -version
~ korvane version: 0\.1\.0\.1725.*
exit: 0

=== --verbose-version lists the application and our library modules
args: --verbose-version -c FOO
Application:
~   korvane: +0\.1\.0\.1725.*, built \d{4}-\d\d-\d\d \d\d:\d\d
Dependencies:
~   duzevavad: +\(workspace\).*
~   quendrix: +\(workspace\).*
~   corrik: +\(workspace\).*
exit: 0

=== -i is accepted and ignored
args: -i -c CONTINUE
exit: 0

=== an empty -c command does nothing
args: -c ""
exit: 0

=== lines from a file: each is a command, no prompts, no logout line
$ SHOW TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
$ SE
%DCL-W-ABVERB, ambiguous command verb - supply more characters
 \SE\
$ CONTINUE
exit: 0

=== the last status decides the exit code
$ CONTINUE
$ FOO
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
exit: 1

=== an error status gives exit code 2; EXIT at the prompt shows a failure's message
$ EXIT 2
%NONAME-E-NOMSG, Message number 00000002
exit: 2

=== a severe status gives exit code 4
$ EXIT %X1000002C
%NONAME-F-NOMSG, Message number 1000002C
exit: 4

=== a line holding only Ctrl-Z is ignored
$= \x1a
$ FOO
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
$= \x1a
exit: 1

=== LOGOUT ends the session; later lines are not read
$ LOGOUT
~   [A-Z0-9_$-]+ +logged out at [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9][0-9]
$ FOO
exit: 0

=== EOJ is LOGOUT
$ EOJ
~   .* logged out at .*
exit: 0

=== continuation lines are joined without a blank
$ SHOW -
$ TI-
$ ME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
exit: 0

=== a continuation at the end of input uses what was collected
$ FOO -
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
exit: 1

=== CR LF line ends
$= SHOW TIME\r
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} .*
exit: 0
