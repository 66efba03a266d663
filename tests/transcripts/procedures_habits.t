# How third-party build and configure procedures write things: keywords, lexical function
# names and operators cut short, concealed root directories, the terminal asked about
# like a device, procedures started from the host's command line, and foreign commands
# named without their type.

=== SET and SHOW keywords cut as far as they stay unique, NO in front of the negatable ones
file: BUILD.COM
| $ SET VER
| $ X = 1
| $ SET NOVER
| $ SET NOON
| $ TYPE MISSING.TXT
| $ SET ON
| $ SHOW SYM X
| $ SET NOVERIFY
| $ SET NOCON
| $ SHOW TRANS SYS$NODE
$ @BUILD
\$ X = 1
\$ SET NOVER
~ %TYPE-W-SEARCHFAIL, error searching for ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]MISSING\.TXT;
-RMS-E-FNF, file not found
  X = 1   Hex = 00000001  Octal = 00000000001
~    "SYS\$NODE" = ".*::" \(LNM\$PROCESS_TABLE\)
$ SET NODEFAULT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \NODEFAULT\
$ SET NO
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \NO\
exit: 1

=== lexical function names cut as far as they stay unique, as a make tool writes them
file: MAKE.COM
| $ LIST = "main.c,util.c"
| $ I = 0
| $ LOOP:
| $ FILE = F$ELEM(I, ",", LIST)
| $ IF FILE .EQS. "," THEN GOTO DONE
| $ NAME = F$EXT(0, F$LOC(".", FILE), FILE)
| $ WRITE SYS$OUTPUT NAME, " ", F$LEN(FILE), " ", F$FILE_ATTR("MAKE.COM", "ORG")
| $ I = I + 1
| $ GOTO LOOP
| $ DONE:
| $ WRITE SYS$OUTPUT F$ENV("DEPTH"), " [", F$TRNL("NO_SUCH_NAME"), "]"
| $ X = F$E("a")
$ @MAKE
main 6 SEQ
util 6 SEQ
1 []
%DCL-W-UNDFUN, function F$E is undefined or used incorrectly
exit: 1

=== operators without their closing dot; F$EXTRACT outside the string is empty without a warning
file: CONF.COM
| $ ON WARNING THEN EXIT 44
| $ S = "HAVE_UNISTD_H"
| $ IF F$LOCATE("_", S) .GT 0 .and (F$LENGTH(S) .EQ 13) THEN WRITE SYS$OUTPUT "both"
| $ IF .not (S .EQS "X") THEN WRITE SYS$OUTPUT "not X"
| $ WRITE SYS$OUTPUT "[", F$EXTRACT(F$LOCATE("Z", S) - 20, 3, S), "][", F$EXTRACT(99, 1, S), "]"
| $ WRITE SYS$OUTPUT "[", F$EXTRACT(0, F$LOCATE("Q", "abc") - 4, S), "]"
| $ WRITE SYS$OUTPUT "went on"
$ @CONF
both
not X
[][]
[]
went on
exit: 0

=== a division by zero and an argument that is no number are errors with a message
file: DIV.COM
| $ SET NOON
| $ COUNT = 0
| $ AVERAGE = 100 / COUNT
| $ SHOW SYMBOL $STATUS
| $ N = F$EXTRACT("two", 1, "abc")
| $ WRITE SYS$OUTPUT "neither set: [", F$TYPE(AVERAGE), F$TYPE(N), "]"
$ @DIV
%DCL-W-DIVBY0, division by zero - check the divisor
 \100 / COUNT\
  $STATUS == "%X000381C0"
%DCL-W-IVINTARG, argument is not an integer - check the arguments of F$EXTRACT
 \two\
neither set: []
exit: 0

=== F$FAO repeats a directive; F$CVTIME keeps four digits of a year below 1000
$ WRITE SYS$OUTPUT F$FAO("!3(6AS)|!2(3ZL)|", "a", "bb", "ccc", 7, 42)
a     bb    ccc   |007042|
$ WRITE SYS$OUTPUT F$CVTIME("5-MAR-0999 10:00:00", "ABSOLUTE")
5-MAR-0999 10:00:00.00
exit: 0

=== F$SEARCH of an empty name finds nothing, so a configure loop stops
file: A.TXT
| a
file: FIND.COM
| $ N = 0
| $ LOOP:
| $ F = F$SEARCH("")
| $ IF F .EQS. "" THEN GOTO DONE
| $ N = N + 1
| $ IF N .LT. 3 THEN GOTO LOOP
| $ DONE:
| $ WRITE SYS$OUTPUT "found ", N
$ @FIND
found 0
exit: 0

=== the terminal answers F$GETDVI like a device
file: TERM.COM
| $ IF F$GETDVI("SYS$COMMAND", "DEVCLASS") .EQ. 66 THEN WRITE SYS$OUTPUT "a terminal"
| $ WRITE SYS$OUTPUT F$GETDVI("TT:", "TT_PAGE"), " ", F$GETDVI("TT", "DEVNAM"), " ", F$GETDVI("TT", "TRM")
$ @TERM
a terminal
24 _TTA0: TRUE
exit: 0

=== SYS$DISK is one logical name: SHOW LOGICAL, F$TRNLNM and F$GETDVI agree
$ SHOW LOGICAL SYS$DISK
   "SYS$DISK" = "ROOT:" (LNM$PROCESS_TABLE)
$ WRITE SYS$OUTPUT F$TRNLNM("SYS$DISK"), " ", F$GETDVI("SYS$DISK", "EXISTS"), " ", F$GETDVI("SYS$DISK", "DEVNAM")
~ ROOT: TRUE _[A-Z0-9$_]+:
$ SHOW LOGICAL SYS$D*

(LNM$PROCESS_TABLE)

  "SYS$DISK" = "ROOT:"
exit: 0

=== a concealed root names the directories below it, for F$PARSE, F$SEARCH and DIRECTORY
file: SRC/INCLUDE/CONFIG.H
| #define X 1
file: SETUP.COM
| $ PROC = F$ENVIRONMENT("PROCEDURE")
| $ TOP = F$PARSE(PROC,,,"DEVICE") + F$PARSE(PROC,,,"DIRECTORY") - "]" + ".SRC.]"
| $ DEFINE/TRANSLATION=CONCEALED SRC_ROOT 'TOP'
| $ WRITE SYS$OUTPUT F$PARSE("SRC_ROOT:[INCLUDE]CONFIG.H")
| $ WRITE SYS$OUTPUT F$SEARCH("SRC_ROOT:[INCLUDE]*.H")
| $ WRITE SYS$OUTPUT F$SEARCH("SRC_ROOT:[000000]*.DIR")
| $ DIRECTORY SRC_ROOT:[INCLUDE]
$ @SETUP
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.SRC\.INCLUDE\]CONFIG\.H;
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.SRC\.INCLUDE\]CONFIG\.H;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.SRC\]INCLUDE\.DIR;1

~ Directory ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.SRC\.INCLUDE\]

CONFIG.H;1          

Total of 1 file.
exit: 0

=== a procedure started from the host's command line knows where it lies; "@" is accepted there
args: SUB/P.COM one
file: SUB/P.COM
| $ WRITE SYS$OUTPUT F$ENVIRONMENT("PROCEDURE"), " ", P1
| $ HERE = F$PARSE(F$ENVIRONMENT("PROCEDURE"),,,"DIRECTORY")
| $ @'HERE'NEXT
file: SUB/NEXT.COM
| $ WRITE SYS$OUTPUT "next ran"
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.SUB\]P\.COM;1 one
next ran
exit: 0

=== korvane @file runs the procedure as the @ command finds it, with its parameters
args: @P two "three four"
file: P.COM
| $ WRITE SYS$OUTPUT F$ENVIRONMENT("PROCEDURE"), " ", P1, "|", P2
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]P\.COM;1 two\|three four
exit: 0

=== a foreign command named without its type runs the program with .EXE
file: PROG.EXE
| #!/bin/sh
| echo "prog ran with $*"
mode: 0755
file: RUNIT.COM
| $ PROG := $SYS$DISK:[]PROG
| $ PROG First
| $ NONE := $SYS$DISK:[]NONE
| $ NONE
$ @RUNIT
prog ran with first
%DCL-W-ACTIMAGE, error activating image SYS$DISK:[]NONE
-CLI-E-IMAGEFNF, image file not found
exit: 2
