# HELP, RECALL, INQUIRE, WAIT and SET.
platforms: linux windows

=== HELP lists the 48 topics in columns
$ HELP

HELP

  korvane takes DCL commands on this computer's files. Topics:

  @               APPEND          ASSIGN          CALL            CHECKSUM       
  CLOSE           CONTINUE        COPY            CREATE          DEASSIGN       
  DECK            DEFINE          DELETE          DIFFERENCES     DIRECTORY      
  DUMP            EDIT            EXIT            FILES           GOSUB          
  GOTO            HELP            IF              INQUIRE         LEXICALS       
  LOGOUT          MCR             ON              OPEN            PIPE           
  PURGE           QUENDRIX        READ            RECALL          RENAME         
  RETURN          RUN             SEARCH          SET             SHOW           
  SORT            SPAWN           STOP            SYMBOLS         TYPE           
  VI              WAIT            WRITE           

exit: 0

=== HELP DIR shows the DIRECTORY text; HELP DI is ambiguous
$ HELP dir

DIRECTORY

  DIRECTORY [spec]  Lists files (all of them without a spec). [...] in the
  directory searches the directories below too.

  Qualifiers:
    /SIZE[=ALL]  Shows the size used; with ALL also the space allocated.
    /DATE  Shows the date and time each file was last changed.
    /FULL  Shows a block of details for each file.
    /BRIEF  Accepted; has no effect (names only is the default).
    /COLUMNS=n  The columns of a listing of names, 1 to 8 (default 4).
    /NOHEADING  No heading; each file by its full name, one a line.
    /NOTRAILING  No totals after each directory and at the end.
    /TOTAL  Counts the files without listing them.
    /OWNER  Shows each file's owner.
    /PROTECTION  Shows each file's protection.
    /OUTPUT=file  Writes the listing to a file (default type .LIS).
    /WIDTH=(...)  Accepted; has no effect.
    /VERSIONS=n  Accepted; has no effect.
    /GRAND_TOTAL  Accepted; has no effect.

  Examples:
    DIRECTORY/SIZE/DATE *.TXT
    DIRECTORY/TOTAL [...]

$ HELP DI
Sorry, no documentation on DI
$ HELP PIPE

PIPE

  PIPE a | b  b reads a's output (SYS$INPUT). a ; b  both. a && b  b if a worked. a || b  b if not.
  (a ; b) runs apart: its symbols go. < file, > file, 2> file redirect.
  A > file takes its place when the command ends (a command that fails before
  writing keeps the old file); a command may not read its own > file (FLK).

  Examples:
    PIPE DIRECTORY | SEARCH SYS$INPUT .TXT
    PIPE COPY A.TXT B.TXT && DELETE A.TXT;*

exit: 0

=== HELP verb qualifier, keyword subtopics, lexical functions and the unknown ones
$ HELP TYPE /PAGE

TYPE

  /PAGE  Shows a screen at a time on a terminal; RETURN goes on.

$ HELP type tail

TYPE

  /TAIL[=n]  Shows only the last n lines (default 10); wins over /HEAD.

$ HELP DIRECTORY/NOHEAD

DIRECTORY

  /NOHEADING  No heading; each file by its full name, one a line.

$ HELP TYPE /NOSUCH
Sorry, no documentation on TYPE /NOSUCH
$ HELP SHOW SYSTEM

SHOW SYSTEM

  SHOW SYSTEM  Lists the host's processes. /FULL adds each process's user;
  /NOPROCESS shows only the heading.

$ HELP SET NOSUCH
Sorry, no documentation on SET NOSUCH
$ HELP F$LENGTH

LEXICALS F$LENGTH

  F$LENGTH(string)  The length of the string in bytes.
  Example: F$LENGTH("abc") is 3.

$ HELP LEXICALS F$ELEMENT

LEXICALS F$ELEMENT

  F$ELEMENT(index, delimiter, string)  The element from 0 of the string cut at
  the delimiter; the delimiter itself past the last element.
  Example: F$ELEMENT(1, ",", "a,b,c") is "b".

$ HELP F$NOSUCH
Sorry, no documentation on F$NOSUCH
$ HELP EOJ

LOGOUT

  LOGOUT  Ends the session. EOJ does the same.

  Example:
    LOGOUT

exit: 0

=== RECALL without a console history does nothing
$ RECALL
$ RECALL/ALL
exit: 0

=== INQUIRE reads the answer from the next line and applies the literal rule
$ INQUIRE ANSWER "Your name"
$   john   smith
$ SHOW SYMBOL ANSWER
  ANSWER = "JOHN SMITH"
$ INQUIRE/GLOBAL Q
$ "Mixed Case"
$ SHOW SYMBOL Q
  Q == "Mixed Case"
$ INQUIRE
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
exit: 1

=== WAIT waits; four fields are not a time
$ WAIT 0:0:0.2
$ WAIT 1:2:3:4
%DCL-W-IVATIME, invalid absolute time - use DD-MMM-YYYY:HH:MM:SS.CC format
 \1:2:3:4\
exit: 1

=== SET PROMPT, TERMINAL and PROCESS
$ SET PROMPT="dcl> "
$ SET PROMPT=abc
$ SET PROMPT
$ SET TERMINAL/WIDTH=600
$ SET PROCESS/PARSE_STYLE=EXT
$ SET PROCESS/PARSE_STYLE=FOO
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \FOO\
$ SET FOO
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \FOO\
$ SET NODEF
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \NODEF\
exit: 1

=== HELP describes the extensions: user-mode names, chains, SYS$DISK, /ERROR, F$FAO and F$GETSYI
$ HELP DEFINE

DEFINE

  DEFINE name equivalence  Defines a logical name (a device or directory
  alias). DEFINE WORK C:\TEMP then DIRECTORY WORK: lists C:\TEMP.
  DEFINE L1 L2: (with the colon) makes L1: stand for the device L2:, so names
  chain. /USER_MODE names last for the next command only: DEFINE/USER
  SYS$OUTPUT file (or NL:) sends its output there, SYS$ERROR its messages
  (DEFINE and ASSIGN do not count).

  Qualifiers:
    /PROCESS  Accepted: there is one table of logical names.
    /JOB  Accepted: there is one table of logical names.
    /GROUP  Accepted: there is one table of logical names.
    /SYSTEM  Accepted: there is one table of logical names.
    /TABLE=name  Accepted: there is one table of logical names.
    /USER_MODE  The name lasts for the next command only.
    /SUPERVISOR_MODE  Accepted; has no effect.
    /EXECUTIVE_MODE  Accepted; has no effect.
    /TRANSLATION_ATTRIBUTES=(CONCEALED)  Accepted; DEV:[A.B.] names a root.
    /LOG  Reports the name defined (%DCL-I-DEFINED).

  Examples:
    DEFINE WORK [.SRC.WORK]
    DEFINE/USER_MODE SYS$OUTPUT NL:

$ HELP FILES

FILES

  DISK:[DIR.SUB]NAME.TYPE;VERSION names a file. ROOT:[000000] is the root of a
  Unix-like host; on Windows a drive letter is a device (C:[USERS]).
  SYS$LOGIN: is the home folder. Names keep their case and match without it;
  every file is version 1. SYS$DISK: is the default directory's own device,
  unless you define it. [.SUB] is below the default directory, [-] above it.

  Examples:
    DIRECTORY SYS$LOGIN:
    TYPE ROOT:[ETC]HOSTS.

$ HELP READ

READ

  READ name symbol  Reads the next line of an opened file into a symbol.
  /END_OF_FILE=label goes there at the end; /PROMPT asks at the terminal.
  /ERROR=label goes there on any other failure (and at the end without
  /END_OF_FILE). Lines longer than 1048576 bytes are refused (RTB), in
  procedures too.

  Qualifiers:
    /END_OF_FILE=label  At the end of the file goes to the label.
    /ERROR=label  In a procedure a failure goes to the label; $STATUS keeps it.
    /PROMPT=text  The prompt when reading from the terminal ("Data: ").
    /TIME_OUT=n  Accepted; has no effect.
    /DELETE  Accepted; has no effect.
    /KEY=value  Accepted; has no effect.
    /INDEX=n  Accepted; has no effect.
    /NOLOCK  Accepted; has no effect.

  Examples:
    READ /END_OF_FILE = DONE IN LINE
    READ/PROMPT="Name: " SYS$COMMAND NAME

$ HELP LEXICALS

LEXICALS

  F$name(argument,...) in an expression calls a lexical function (the name may
  be abbreviated as far as it stays unique: F$ELEM, F$TRNL); HELP F$name
  (or HELP LEXICALS F$name) shows one. F$GETJPI("","USERNAME") and
  F$GETSYI("NODENAME") answer items of the process and of the system, among
  them HW_NAME and VERSION; F$GETSYI gives ARCH_TYPE (4 on x86), HW_MODEL 4096,
  CPU 128, NODE_SWTYPE VMS and NODE_SWVERS V9.2. F$FAO: !AS !AD !SL !UL !ZL
  !XL !UB !UW !ZB !ZW !SB !SW !n*c !%S !%D !%T !/ !_ !!

  Subtopics:
    F$CVSI                  F$CVTIME                F$CVUI
    F$DEVICE                F$DIRECTORY             F$EDIT
    F$ELEMENT               F$ENVIRONMENT           F$EXTRACT
    F$FAO                   F$FILE                  F$FILE_ATTRIBUTES
    F$GETDVI                F$GETJPI                F$GETSYI
    F$INTEGER               F$LENGTH                F$LOCATE
    F$MESSAGE               F$MODE                  F$PARSE
    F$PID                   F$READLINK              F$SEARCH
    F$STRING                F$SYMLINK_ATTRIBUTES    F$TIME
    F$TRNLNM                F$TYPE                  F$USER
    F$VERIFY

  Examples:
    WRITE SYS$OUTPUT F$EXTRACT(0, 3, F$TIME())
    IF F$SEARCH("LOGIN.COM") .EQS. "" THEN EXIT

exit: 0
