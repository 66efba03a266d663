# The lexical functions on files: F$SEARCH streams and contexts, F$PARSE fields,
# F$FILE_ATTRIBUTES, F$SYMLINK_ATTRIBUTES and F$READLINK. Full names are shown without
# the case's directory (D), which differs from run to run.

=== a wildcard search returns one name per call, then the empty text once, then starts again
file: A.TXT
| a
file: B.TXT
| b
file: C.DAT
| c
$ D = F$ENVIRONMENT("DEFAULT")
$ WRITE SYS$OUTPUT "<", F$SEARCH("*.TXT") - D, ">"
<A.TXT;1>
$ WRITE SYS$OUTPUT "<", F$SEARCH("*.TXT") - D, ">"
<B.TXT;1>
$ WRITE SYS$OUTPUT "<", F$SEARCH("*.TXT") - D, ">"
<>
$ WRITE SYS$OUTPUT "<", F$SEARCH("*.TXT") - D, ">"
<A.TXT;1>
exit: 0

=== a context argument keeps a stream of its own beside the one without it
file: A.TXT
| a
file: B.TXT
| b
$ D = F$ENVIRONMENT("DEFAULT")
$ WRITE SYS$OUTPUT F$SEARCH("*.TXT") - D
A.TXT;1
$ WRITE SYS$OUTPUT F$SEARCH("*.TXT", 1) - D
A.TXT;1
$ WRITE SYS$OUTPUT F$SEARCH("*.TXT", 1) - D
B.TXT;1
$ WRITE SYS$OUTPUT F$SEARCH("*.TXT") - D
B.TXT;1
$ WRITE SYS$OUTPUT F$SEARCH("*.TXT", 2) - D
A.TXT;1
exit: 0

=== a name without wildcards is found on every call; a missing one is the empty text
file: A.TXT
| a
$ D = F$ENVIRONMENT("DEFAULT")
$ WRITE SYS$OUTPUT F$SEARCH("a.txt") - D
A.TXT;1
$ WRITE SYS$OUTPUT F$SEARCH("a.txt") - D
A.TXT;1
$ WRITE SYS$OUTPUT "<", F$SEARCH("NOSUCH.TXT"), "><", F$SEARCH("[.NODIR]*.*"), "><", F$SEARCH("A]B"), ">"
<><><>
exit: 0

=== a search loop in a procedure visits every file once, directories included, and sub-directories by wildcard
file: SRC/one.c
| 1
file: SRC/two.c
| 2
file: SRC/LIB/three.c
| 3
file: LIST.COM
| $ D = F$ENVIRONMENT("DEFAULT")
| $ N = 0
| $ LOOP:
| $   F = F$SEARCH("[.SRC...]*.*")
| $   IF F .EQS. "" THEN GOTO DONE
| $   N = N + 1
| $   WRITE SYS$OUTPUT F - D
| $   GOTO LOOP
| $ DONE:
| $ WRITE SYS$OUTPUT N, " found"
$ @LIST
~ .*\.SRC\]LIB\.DIR;1
~ .*\.SRC\]one\.c;1
~ .*\.SRC\]two\.c;1
~ .*\.SRC\.LIB\]three\.c;1
4 found
exit: 0

=== F$PARSE fields of names that exist and names that do not
file: SUB/Prog.C
| int x;
$ D = F$ENVIRONMENT("DEFAULT")
$ WRITE SYS$OUTPUT "<", F$PARSE("LOGIN",,,"TYPE"), ">"
<.>
$ WRITE SYS$OUTPUT F$PARSE("LOGIN", "SYS$LOGIN:.COM") - D
LOGIN.COM;
$ WRITE SYS$OUTPUT F$PARSE("[.SUB]prog.c;3") - D
~ .*\.SUB\]prog\.c;3
$ WRITE SYS$OUTPUT "<", F$PARSE("[.NODIR]X.Y"), ">"
<>
$ WRITE SYS$OUTPUT F$PARSE("[.NODIR]X.Y",,,,"SYNTAX_ONLY") - D
~ .*\.NODIR\]X\.Y;
$ WRITE SYS$OUTPUT F$PARSE("[.NODIR]X.Y",,,"NAME"), F$PARSE("[.NODIR]X.Y",,,"TYPE"), F$PARSE("X.Y;7",,,"VERSION")
X.Y;7
$ WRITE SYS$OUTPUT "<", F$PARSE("X",,,"NODE"), ">", F$PARSE("X",,,"DEV") .EQS. F$ELEMENT(0, "[", D)
<>1
$ WRITE SYS$OUTPUT F$PARSE("[.NODIR]X.Y",,,"DIRECTORY") - F$ELEMENT(0, "[", D)
~ \[.*\.NODIR\]
$ WRITE SYS$OUTPUT F$PARSE("my^_file", ".TXT") - D
my^_file.TXT;
$ WRITE SYS$OUTPUT F$PARSE("A%*", "[.SUB].C",,,"SYNTAX") - D
~ .*\.SUB\]A%\*\.C;
$ WRITE SYS$OUTPUT "<", F$PARSE("A]B"), ">"
<>
exit: 0

=== F$PARSE takes the default before the related specification, and never the file's own fields
file: SUB/x.c
| x
$ D = F$ENVIRONMENT("DEFAULT")
$ WRITE SYS$OUTPUT F$PARSE("Y", "[.SUB]", "[.OTHER]Z.H") - D
~ .*\.SUB\]Y\.H;
$ WRITE SYS$OUTPUT F$PARSE("[]Y", "[.SUB]", "Z.H") - D
Y.H;
exit: 0

=== F$FILE_ATTRIBUTES of a 1000-byte file and of a directory
file: K.BIN
|* 999 k
file: SUB/x.c
| x
$ WRITE SYS$OUTPUT F$FILE_ATTRIBUTES("K.BIN", "EOF"), " ", F$FILE("K.BIN", "FFB"), " ", F$FILE("k.bin", "ALQ")
2 488 16
$ WRITE SYS$OUTPUT F$FILE("K.BIN", "RFM"), " ", F$FILE("K.BIN", "RAT"), " ", F$FILE("K.BIN", "ORG"), " ", F$FILE("K.BIN", "DIRECTORY")
STMLF CR SEQ FALSE
$ WRITE SYS$OUTPUT F$FILE("SUB.DIR", "DIRECTORY"), " ", F$FILE("SUB.DIR", "EOF"), " ", F$FILE("SUB.DIR", "FFB"), " ", F$FILE("SUB.DIR", "RFM"), " <", F$FILE("SUB.DIR", "RAT"), ">"
TRUE 1 0 VAR <>
$ WRITE SYS$OUTPUT F$FILE("K.BIN", "FID"), F$FILE("K.BIN", "FILE_LENGTH_HINT"), F$FILE("K.BIN", "BDT"), F$FILE("K.BIN", "MRS")
(0,0,0)(-1,-1) 17-NOV-1858 00:00:00.000
$ WRITE SYS$OUTPUT F$FILE("K.BIN", "UIC") .EQS. F$USER(), " ", F$FILE("K.BIN", "SYMLINK")
1 FALSE
$ WRITE SYS$OUTPUT F$FILE("K.BIN", "PRO")
SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=R
$ WRITE SYS$OUTPUT F$CVTIME(F$FILE("K.BIN", "RDT"), , "YEAR") .GE. 2024
1
exit: 0

=== F$FILE_ATTRIBUTES errors: an unknown item, a missing file, a bad specification
file: K.BIN
| k
$ X = F$FILE("K.BIN", "SIZE")
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \SIZE\
$ WRITE SYS$OUTPUT $STATUS
%X00038080
$ X = F$FILE("NOSUCH.BIN", "EOF")
%SYSTEM-W-NOSUCHFILE, no such file
 \NOSUCH.BIN\
$ WRITE SYS$OUTPUT $STATUS
%X00000910
$ X = F$FILE("A]B", "EOF")
%RMS-F-SYN, file specification syntax error
$ WRITE SYS$OUTPUT $STATUS
%X00038260
exit: 0

=== links: F$FILE follows them, F$SYMLINK_ATTRIBUTES describes the link, F$READLINK reads it
file: SUB/target.txt
|* 599 t
$ CREATE/SYMLINK="SUB/target.txt" LINK.TXT
$ CREATE/SYMLINK="nowhere" DEAD.TXT
$ WRITE SYS$OUTPUT F$FILE("LINK.TXT", "EOF"), " ", F$FILE("LINK.TXT", "FFB"), " ", F$FILE("LINK.TXT", "SYMLINK"), " ", F$FILE("LINK.TXT", "RFM")
2 88 FALSE STMLF
$ WRITE SYS$OUTPUT F$SYMLINK_ATTRIBUTES("LINK.TXT", "EOF"), " ", F$SYMLINK_ATTRIBUTES("LINK.TXT", "FFB"), " ", F$SYMLINK_ATTRIBUTES("LINK.TXT", "SYMLINK"), " ", F$SYMLINK_ATTRIBUTES("LINK.TXT", "RFM"), " <", F$SYMLINK_ATTRIBUTES("LINK.TXT", "RAT"), ">"
1 14 TRUE UDF <>
$ WRITE SYS$OUTPUT F$READLINK("LINK.TXT"), " <", F$READLINK("SUB/target.txt"), "> <", F$READLINK("[.SUB]target.txt"), "> ", F$READLINK("dead.txt")
SUB/target.txt <> <> nowhere
$ WRITE SYS$OUTPUT F$SYMLINK_ATTRIBUTES("DEAD.TXT", "SYMLINK")
TRUE
$ X = F$FILE("DEAD.TXT", "EOF")
%SYSTEM-W-NOSUCHFILE, no such file
 \DEAD.TXT\
exit: 1
