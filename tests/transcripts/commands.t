# The command path: comments, labels, verbs, qualifiers and their messages.
platforms: linux windows

=== abbreviations: SH is SHOW; SE is ambiguous; FOO is unknown
$ SH TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
$ se
%DCL-W-ABVERB, ambiguous command verb - supply more characters
 \SE\
$ foo/bar
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
exit: 1

=== unknown and refused qualifiers
$ DIR/XYZ
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \XYZ\
$ COPY/NOCONFIRM A.TXT B.TXT
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \NOCONFIRM\
exit: 1

=== TYPE/HE is ambiguous between HEAD and HEADER
$ TYPE/HE X.TXT
%DCL-W-ABKEYW, ambiguous qualifier or keyword - supply more characters
 \HE\
exit: 1

=== malformed qualifiers and quotes
$ DIR /
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \/\
$ DIR/OUT=(A,B
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \/OUT=(A,B\
$ TYPE "open
%DCL-W-UNDQUOTE, unterminated quoted string - check quotation marks
exit: 1

=== a verb without qualifiers refuses every one
$ VI/READ X
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \READ\
exit: 1

=== comments: the first "!" outside quotes ends the line
$ ! a comment line
$ SHOW TIME ! what time is it
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} .*
$ "!" ! the first word is the quoted "!"
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \"!"\
exit: 1

=== labels are skipped; a label alone leaves the status alone
$ FOO
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
$ START:
$ $ AGAIN: ! only a label and a comment
exit: 1

=== a label before a command
$ LAB: SHOW TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} .*
exit: 0

=== SHOW keywords
$ SHOW T
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \T\
$ SHOW TI
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} .*
$ SHOW NONSENSE
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \NONSENSE\
$ SHOW STATUS
~ Status on [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]   Elapsed CPU :   0 00:00:00\.00
~ Pid         : [0-9A-F]{8}   Proc\. name  : .+
exit: 0

=== THEN, ELSE and ENDIF outside an IF do nothing
$ FOO
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \FOO\
$ THEN
$ ELSE
$ ENDIF
exit: 1
