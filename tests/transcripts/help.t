# HELP, RECALL, INQUIRE, WAIT and SET.
platforms: linux windows

=== HELP lists the 47 topics in columns
$ HELP

HELP

  korvane takes DCL commands on this computer's files. Topics:

  @               APPEND          ASSIGN          CALL            CHECKSUM       
  CLOSE           CONTINUE        COPY            CREATE          DEASSIGN       
  DEFINE          DELETE          DIFFERENCES     DIRECTORY       DUMP           
  EDIT            EXIT            FILES           GOSUB           GOTO           
  HELP            IF              INQUIRE         LEXICALS        LOGOUT         
  MCR             ON              OPEN            PIPE            PURGE          
  QUENDRIX        READ            RECALL          RENAME          RETURN         
  RUN             SEARCH          SET             SHOW            SORT           
  SPAWN           STOP            SYMBOLS         TYPE            VI             
  WAIT            WRITE           

exit: 0

=== HELP DIR shows the DIRECTORY text; HELP DI is ambiguous
$ HELP dir

DIRECTORY

  DIRECTORY [spec]  Lists files. /SIZE, /DATE, /FULL, /OWNER, /PROTECTION,
  /COLUMNS=n, /BRIEF, /TOTAL, /OUTPUT=file, /NOHEADING, /NOTRAILING. [...] searches below.

$ HELP DI
Sorry, no documentation on DI
$ HELP PIPE

PIPE

  PIPE a | b  b reads a's output (SYS$INPUT). a ; b  both. a && b  b if a worked. a || b  b if not.
  (a ; b) runs apart: its symbols go. < file, > file, 2> file redirect.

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
$ SET NOV
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \NOV\
exit: 1
