# DIFFERENCES: merged and parallel listings, resynchronisation with /MATCH, /IGNORE,
# /MAXIMUM_DIFFERENCES, /OUTPUT, refused qualifiers and the file errors.
platforms: linux windows

=== two identical files: no section, both counts 0
file: A.TXT
| 1
| 2
| 3
| 4
| 5
| 6
| 7
| 8
| 9
| 10
file: B.TXT
| 1
| 2
| 3
| 4
| 5
| 6
| 7
| 8
| 9
| 10
$ DIFFERENCES A.TXT B.TXT
$ SHOW SYMBOL $STATUS
Number of difference sections found: 0
Number of difference records found: 0

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
  $STATUS == "%X006C8009"
exit: 0

=== one changed line: one section with the following line
file: A.TXT
| 1
| 2
| 3
| 4
| 5
| 6
| 7
| 8
| 9
| 10
file: B.TXT
| 1
| 2
| 3
| 4
| five
| 6
| 7
| 8
| 9
| 10
$ DIFFERENCES A.TXT B.TXT
$ SHOW SYMBOL $STATUS
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    5   5
    6   6
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    5   five
    6   6
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
  $STATUS == "%X006C8013"
exit: 0

=== an inserted line, merged and in parallel
file: A.TXT
| 1
| 2
| 3
| 4
| 5
| 6
| 7
| 8
| 9
| 10
file: B.TXT
| 1
| 2
| 3
| 4
| 5
| 6
| inserted
| 7
| 8
| 9
| 10
$ DIFFERENCES A.TXT B.TXT
$ DIFFERENCES/PARALLEL A.TXT B.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    7   7
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    7   inserted
    8   7
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
-------------------------------------------------------------------------------
~ File .{34}\|  File .{32}
------------------- 7 ------------------------------------- 7 -----------------
                                       |  inserted                             
-------------------------------------------------------------------------------

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /PARALLEL-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== /MATCH=1 ends a section at the first agreeing record; with 3 a single agreeing line does not
file: A.TXT
| a
| b
| c
| d
| e
| f
file: B.TXT
| a
| X
| c
| Y
| e
| f
$ DIFFERENCES A.TXT B.TXT
$ DIFFERENCES/MATCH=1 A.TXT B.TXT
$ DIFFERENCES/MATCH=1/MAXIMUM_DIFFERENCES=1 A.TXT B.TXT
$ DIFFERENCES/MERGED=5 A.TXT B.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    2   b
    3   c
    4   d
    5   e
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    2   X
    3   c
    4   Y
    5   e
************

Number of difference sections found: 1
Number of difference records found: 3

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    2   b
    3   c
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    2   X
    3   c
************
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    4   d
    5   e
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    4   Y
    5   e
************

Number of difference sections found: 2
Number of difference records found: 2

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    2   b
    3   c
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    2   X
    3   c
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    2   b
    3   c
    4   d
    5   e
    6   f
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    2   X
    3   c
    4   Y
    5   e
    6   f
************

Number of difference sections found: 1
Number of difference records found: 3

DIFFERENCES /MERGED=3-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== /IGNORE=(CASE,SPACING) compares keys but lists the lines as they are
file: A.TXT
| one
| A  b
| three
file: B.TXT
| one
| a b
| three
| four
$ DIFFERENCES/IGNORE=(CASE,SPACING) A.TXT B.TXT
$ DIFFERENCES/IGNORE=(case,spac) A.TXT B.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    4   four
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /IGNORE=(CASE,SPACING)/MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    4   four
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /IGNORE=(CASE,SPACING)/MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== /IGNORE=BLANK_LINES drops blank lines but keeps the numbers; TRAILING_SPACES and FORM_FEEDS
file: A.TXT
| one
|
| two
|= three  \t
|= \x0cfour
file: B.TXT
| one
| two
|
| three
| four
| five
$ DIFFERENCES/IGNORE=(BLANK_LINES,TRAILING_SPACES,FORM_FEEDS) A.TXT B.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    6   five
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /IGNORE=(BLANK_LINES,TRAILING_SPACES,FORM_FEEDS)/MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== files that share nothing are one section
file: A.TXT
| a
| b
| c
file: B.TXT
| x
| y
$ DIFFERENCES A.TXT B.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    1   a
    2   b
    3   c
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    1   x
    2   y
************

Number of difference sections found: 1
Number of difference records found: 3

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== the second file takes its missing parts from the first; without it the previous version is missing
file: A.TXT
| old
file: NEW/A.TXT
| new
$ DIFFERENCES A.TXT [.NEW]
$ DIFFERENCES A.TXT
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    1   old
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.NEW\]A\.TXT;1
    1   new
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.NEW\]A\.TXT;1
~ %DIFF\-F\-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;\-1 as input
-RMS-E-FNF, file not found
exit: 4

=== /OUTPUT writes the listing to a file, the first file's name with type .DIF by default
file: A.TXT
| a
file: B.TXT
| b
$ DIFFERENCES/OUTPUT A.TXT B.TXT
$ DIFFERENCES/OUTPUT=LIST A.TXT B.TXT
$ TYPE A.DIF
$ TYPE LIST.DIF
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    1   a
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    1   b
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
************
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
    1   a
******
~ File [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
    1   b
************

Number of difference sections found: 1
Number of difference records found: 1

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
exit: 0

=== refused and bad qualifiers, wildcards, missing and bad files
file: A.TXT
| a
$ DIFFERENCES
$ DIFFERENCES/SLP A.TXT A.TXT
$ DIFFERENCES/NOSLP/NOSEPARATED/WIDTH=100/WINDOW=3/NUMBER A.TXT A.TXT
$ DIFFERENCES/IGNORE=(COLOUR) A.TXT A.TXT
$ DIFFERENCES/MATCH=-1 A.TXT A.TXT
$ DIFFERENCES/MAXIMUM_DIFFERENCES=x A.TXT A.TXT
$ DIFFERENCES *.TXT A.TXT
$ DIFFERENCES A.TXT NONE.TXT
$ DIFFERENCES "A[.TXT" A.TXT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \SLP\
-DIFF-I-SUPPORTED, korvane gives the merged and the parallel listings
Number of difference sections found: 0
Number of difference records found: 0

DIFFERENCES /MERGED=1-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1\-
~     [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \COLOUR\
-DIFF-I-SUPPORTED, korvane ignores BLANK_LINES, CASE, FORM_FEEDS, SPACING and TRAILING_SPACES
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \-1\
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \x\
~ %DIFF\-F\-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.TXT; as input
-RMS-F-WLD, invalid wildcard operation
~ %DIFF\-F\-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NONE\.TXT; as input
-RMS-E-FNF, file not found
%DIFF-F-OPENIN, error opening A[.TXT as input
-RMS-F-SYN, file specification syntax error
exit: 4
