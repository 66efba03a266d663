// The texts HELP shows. Shown lines stay below 80 characters once indented; a topic's
// text is indented by two blanks, qualifier lines and examples by four.
#include "korvane/shell/system/help_texts.h"

namespace korvane::shell::help {
namespace {

// The topics in table order; HELP lists them sorted.
constexpr Topic kTopics[] = {
    {"@",
     "@file [p1 ... p16]  Runs a command procedure (default type .COM).\n"
     "P1 to P16 hold the parameters; EXIT returns with a status. Lines that do not\n"
     "begin with \"$\" are data for the command before them (CREATE, COPY SYS$INPUT,\n"
     "a host program's input); DECK ... EOD makes \"$\" lines data too.",
     "@BUILD\n"
     "@SYS$LOGIN:SETUP DEBUG \"two words\""},
    {"APPEND", "APPEND in[,in...] out  Adds files to the end of another file.",
     "APPEND TODAY.LOG ALL.LOG\n"
     "APPEND/NEW_VERSION/LOG *.TXT ALL.TXT"},
    {"ASSIGN",
     "ASSIGN equivalence name  Defines a logical name, like DEFINE name\n"
     "equivalence.",
     "ASSIGN [.SRC] SRC"},
    {"CALL",
     "CALL name [p1 ... p16]  Runs the SUBROUTINE of that name in this procedure.\n"
     "/OUTPUT=file sends its output to a file. ENDSUBROUTINE or EXIT returns.\n"
     "name: SUBROUTINE ... ENDSUBROUTINE defines one. CALL looks for it from the\n"
     "block it is in out to the procedure's top level, so a subroutine may call\n"
     "another one or itself.",
     "CALL COMPILE MAIN.C\n"
     "CALL /OUTPUT = BUILD.LOG COMPILE MAIN.C"},
    {"CHECKSUM",
     "CHECKSUM/ALGORITHM=MD5 file  Computes the MD5 digest of a file into the\n"
     "global symbol CHECKSUM$CHECKSUM (32 hexadecimal digits); prints nothing.\n"
     "MD5 is the only algorithm, and it must be named.",
     "CHECKSUM/ALGORITHM=MD5 KIT.ZIP\n"
     "SHOW SYMBOL CHECKSUM$CHECKSUM"},
    {"CLOSE",
     "CLOSE name  Closes a file opened by OPEN.\n"
     "/ERROR=label goes to the label in a procedure when closing fails,\n"
     "without a message.",
     "CLOSE IN\n"
     "CLOSE/ERROR=NOT_OPEN OUT"},
    {"CONTINUE", "CONTINUE  Does nothing; goes on.", "ON ERROR THEN CONTINUE"},
    {"COPY",
     "COPY in[,in...] out  Copies files; several input files to one named output\n"
     "file are joined into it, one after another. An existing output file is\n"
     "replaced. Copying to NL: only reads the inputs. In a list, a file without\n"
     "device and directory is taken from those of the one before it ([.A]X,Y).\n"
     "COPY SYS$INPUT file makes the file from the lines that follow.",
     "COPY LOGIN.COM [.SAVE]\n"
     "COPY A.TXT,B.TXT AB.TXT"},
    {"CREATE",
     "CREATE file  Makes a file from the lines that follow (or that you type).\n"
     "CREATE/DIRECTORY [.name]  Makes a directory. /SYMLINK=target makes a link.\n"
     "CREATE/FDL=file makes an empty file as far as the host can follow the\n"
     "description.",
     "CREATE/DIRECTORY [.WORK.LOGS]\n"
     "CREATE/SYMLINK=/usr/share/doc DOC"},
    {"DECK",
     "DECK  In a procedure, makes the lines that follow data for the command before\n"
     "it, those that begin with \"$\" too, up to an EOD line. /DOLLARS=string ends\n"
     "the data at a line that begins with the string instead. A deck that no\n"
     "command reads is skipped.",
     "DECK\n"
     "DECK/DOLLARS=\"*END*\""},
    {"DEASSIGN", "DEASSIGN name  Removes a logical name. /ALL removes all but the SYS$ names.",
     "DEASSIGN WORK"},
    {"DEFINE",
     "DEFINE name equivalence  Defines a logical name (a device or directory\n"
     "alias). DEFINE WORK C:\\TEMP then DIRECTORY WORK: lists C:\\TEMP.\n"
     "DEFINE L1 L2: (with the colon) makes L1: stand for the device L2:, so names\n"
     "chain. /USER_MODE names last for the next command only: DEFINE/USER\n"
     "SYS$OUTPUT file (or NL:) sends its output there, SYS$ERROR its messages\n"
     "(DEFINE and ASSIGN do not count).",
     "DEFINE WORK [.SRC.WORK]\n"
     "DEFINE/USER_MODE SYS$OUTPUT NL:"},
    {"DELETE",
     "DELETE file;*  Deletes files. /LOG reports each one; /CONFIRM asks first.\n"
     "DELETE/SYMBOL name  Deletes a symbol (/GLOBAL, /ALL).",
     "DELETE *.TMP;*\n"
     "DELETE/SYMBOL/GLOBAL COUNT"},
    {"DIRECTORY",
     "DIRECTORY [spec]  Lists files (all of them without a spec). [...] in the\n"
     "directory searches the directories below too.",
     "DIRECTORY/SIZE/DATE *.TXT\n"
     "DIRECTORY/TOTAL [...]"},
    {"DIFFERENCES",
     "DIFFERENCES file1 file2  Compares two text files line by line.\n"
     "/PARALLEL shows them side by side; /IGNORE=(case,spacing,...) ignores some\n"
     "differences. The status tells whether the files differ.",
     "DIFFERENCES OLD.TXT NEW.TXT\n"
     "DIFFERENCES/IGNORE=(CASE,TRAILING_SPACES)/PARALLEL A.C B.C"},
    {"DUMP",
     "DUMP file  Shows a file's bytes in hexadecimal and as text, in blocks of 512\n"
     "bytes, or line by line with /RECORDS. The bytes of each group of four read\n"
     "from right to left. Lines hold 32 bytes when the terminal is wider than 80.",
     "DUMP DATA.BIN\n"
     "DUMP/BLOCKS=(START=2,COUNT=1) DATA.BIN"},
    {"EDIT",
     "EDIT file  Edits a file with the host's editor named by $EDITOR, else\n"
     "$VISUAL, else vi (notepad on Windows).\n"
     "EDIT/QUENDRIX file or EDIT/VI file  Uses one of the editors built in.",
     "EDIT/VI NOTES.TXT"},
    {"EXIT", "EXIT [status]  Ends the command procedure, giving its status to the caller.",
     "EXIT\n"
     "EXIT 44"},
    {"GOSUB",
     "GOSUB label  Runs the lines after a label up to RETURN, then goes on here.\n"
     "Its IF blocks are put back at RETURN. At most 32 may wait for their RETURN.",
     "GOSUB CLEAN_UP"},
    {"GOTO",
     "GOTO label  Goes to a label in a procedure.\n"
     "The IF blocks around both the GOTO and the label stay open, so a loop may\n"
     "run inside a THEN or ELSE branch.",
     "GOTO LOOP"},
    {"HELP",
     "HELP [topic]  Shows the topics, or the text of one topic.\n"
     "HELP verb /qualifier (or HELP verb qualifier)  Shows that qualifier's line.\n"
     "HELP SET keyword, HELP SHOW keyword, HELP F$function  Shows one of them.\n"
     "Topics, qualifiers and keywords may be abbreviated. A qualifier's value\n"
     "may stand after blanks around its \"=\" (READ /END_OF_FILE = DONE).",
     "HELP DIR\n"
     "HELP TYPE /TAIL"},
    {"IF",
     "IF expression THEN command\n"
     "IF expression / THEN / ... / ELSE / ... / ENDIF  (in procedures and at the terminal)\n"
     "A command may stand on the THEN and ELSE lines too. A condition that cannot\n"
     "be evaluated is reported and the whole block is skipped.",
     "IF F$SEARCH(\"A.TXT\") .NES. \"\" THEN TYPE A.TXT\n"
     "IF COUNT .GT. 3 .AND. DONE THEN EXIT"},
    {"INQUIRE",
     "INQUIRE name [prompt]  Asks for a value and stores it in a symbol (/GLOBAL).\n"
     "The answer is upper-cased and its blanks compressed, unless it is in quotes.",
     "INQUIRE ANSWER \"Go on\"\n"
     "INQUIRE/GLOBAL/NOPUNCTUATION NAME \"Name? \""},
    {"LOGOUT", "LOGOUT  Ends the session. EOJ does the same.", "LOGOUT"},
    {"MCR",
     "MCR program [arguments]  Runs a program from SYS$SYSTEM.\n"
     "MCR AUTHORIZE starts the account viewer built in (its HELP lists its\n"
     "commands); MCR MIME the mail message utility (OPEN, LIST, EXTRACT, CLOSE,\n"
     "QUIT). EXTRACT replaces a file only with /REPLACE or when you say so.",
     "MCR AUTHORIZE SHOW *\n"
     "MCR MIME"},
    {"ON",
     "ON WARNING|ERROR|SEVERE_ERROR THEN command  What a procedure does after a\n"
     "failure. ON CONTROL_Y THEN command  What it does on Ctrl-C.\n"
     "SET NOON turns the reaction off.",
     "ON ERROR THEN GOTO FAILED\n"
     "ON CONTROL_Y THEN GOTO CLEAN_UP"},
    {"OPEN",
     "OPEN name file  Opens a file for READ and WRITE. /READ, /WRITE, /APPEND.\n"
     "/ERROR=label goes to the label in a procedure when opening fails,\n"
     "without a message. NL: (NLA0:) swallows lines; TT: (_TTA0:) is the\n"
     "terminal; SYS$OUTPUT written is the session's output. /OUTPUT=name of\n"
     "another command adds to a channel opened /WRITE. WRITE/UPDATE replaces the\n"
     "line just read (same length) of a file opened /READ/WRITE.",
     "OPEN/READ IN DATA.TXT\n"
     "OPEN/WRITE/ERROR=NO_OUT OUT REPORT.TXT"},
    {"READ",
     "READ name symbol  Reads the next line of an opened file into a symbol.\n"
     "/END_OF_FILE=label goes there at the end; /PROMPT asks at the terminal.\n"
     "/ERROR=label goes there on any other failure (and at the end without\n"
     "/END_OF_FILE). Lines longer than 1048576 bytes are refused (RTB), in\n"
     "procedures too.",
     "READ /END_OF_FILE = DONE IN LINE\n"
     "READ/PROMPT=\"Name: \" SYS$COMMAND NAME"},
    {"PIPE",
     "PIPE a | b  b reads a's output (SYS$INPUT). a ; b  both. a && b  b if a worked. a || b  b if not.\n"
     "(a ; b) runs apart: its symbols go. < file, > file, 2> file redirect.\n"
     "A > file takes its place when the command ends (a command that fails before\n"
     "writing keeps the old file); a command may not read its own > file (FLK).",
     "PIPE DIRECTORY | SEARCH SYS$INPUT .TXT\n"
     "PIPE COPY A.TXT B.TXT && DELETE A.TXT;*"},
    {"PURGE", "PURGE [spec]  Deletes old versions of files. /KEEP=n keeps n.", "PURGE/KEEP=2 *.LOG"},
    {"RECALL", "RECALL [/ALL] [n]  Shows the commands typed. The arrow keys and Ctrl-B recall them.",
     "RECALL\n"
     "RECALL 2"},
    {"RENAME", "RENAME from to  Renames or moves files. /LOG reports each one.",
     "RENAME DRAFT.TXT FINAL.TXT\n"
     "RENAME/LOG *.LOG [.OLD]"},
    {"RETURN", "RETURN [status]  Goes back to the line after the GOSUB.", "RETURN"},
    {"RUN",
     "RUN program [arguments]  Runs a host program; its exit code becomes the\n"
     "status. RUN AUTHORIZE starts the account viewer built in.",
     "RUN [.BIN]TOOL INPUT.TXT"},
    {"SEARCH",
     "SEARCH file[,file...] string[,string...]  Shows the lines that contain the\n"
     "strings, without regard to case. SYS$INPUT as the file reads the input, as\n"
     "in a PIPE.",
     "SEARCH *.C \"main(\"\n"
     "SEARCH/EXACT/NUMBERS/MATCH=AND LOG.TXT ERROR,DISK"},
    {"SET",
     "SET DEFAULT [dir], SET PROMPT=text, SET VERIFY, SET NOVERIFY, SET ON,\n"
     "SET NOON, SET PROCESS/UNITS=BLOCKS|BYTES, SET TERMINAL/WIDTH=n, SET FILE,\n"
     "SET PROTECTION. The keywords may be abbreviated as far as they stay unique\n"
     "(SET VER, SET NOVER); NO turns VERIFY, ON and CONTROL off. HELP SET keyword\n"
     "shows one.",
     "SET DEFAULT [.SRC]\n"
     "SET PROMPT=\"build> \""},
    {"SHOW",
     "SHOW DEFAULT, SHOW TIME, SHOW SYMBOL name (/ALL, /GLOBAL), SHOW LOGICAL [name], SHOW STATUS\n"
     "and the displays of the host: SHOW VERSION, PROCESS, SYSTEM, USERS, MEMORY,\n"
     "CPU, NETWORK, TERMINAL, DEVICES and QUOTA. HELP SHOW keyword shows one.",
     "SHOW SYMBOL/ALL\n"
     "SHOW LOGICAL SYS$*"},
    {"SORT",
     "SORT in out  Sorts the lines of a file in byte order.\n"
     "/KEY=(POSITION:n,SIZE:n,DESCENDING) chooses the key. An out of SYS$OUTPUT\n"
     "shows the lines.",
     "SORT NAMES.TXT SORTED.TXT\n"
     "SORT/KEY=(POSITION:1,SIZE:8,DESCENDING) IN.TXT SYS$OUTPUT"},
    {"SPAWN",
     "SPAWN [command]  Runs a command in the host's shell, or the shell itself.\n"
     "Qualifiers before the command are skipped.",
     "SPAWN\n"
     "SPAWN ls -l"},
    {"STOP", "STOP  Ends every command procedure and returns to the prompt.", "IF FAILED THEN STOP"},
    {"TYPE",
     "TYPE file[,file...]  Shows files. /PAGE stops at each screen; /HEAD=n and\n"
     "/TAIL=n show the first or last lines.",
     "TYPE/PAGE *.TXT\n"
     "TYPE/TAIL=20 BUILD.LOG"},
    {"QUENDRIX",
     "QUENDRIX [file]  The menu editor: Alt+F or Esc opens the menus, F1 shows\n"
     "help. EDIT/QUENDRIX file does the same. Saving replaces the file only once\n"
     "the new text is completely written; settings are kept in\n"
     "~/.config/quendrix/quendrix.ini.",
     "QUENDRIX NOTES.TXT"},
    {"VI",
     "VI [file]  The vi editor on this terminal: i inserts, Esc (or Ctrl-C) ends\n"
     "inserting, :w writes and :q quits; :!command runs a command of this\n"
     "interpreter. :w onto another file that exists needs :w!; :w >> file appends.\n"
     "Operators take text objects (ciw, daw, di( ...); * and # search for the word\n"
     "under the cursor; gu, gU and g~ change case; Ctrl-A and Ctrl-X count.\n"
     "A file is replaced only when its new text is completely written.",
     "VI NOTES.TXT"},
    {"WAIT",
     "WAIT hh:mm:ss  Waits.\n"
     "The time is [days-]hours[:minutes[:seconds]], seconds with a fraction if\n"
     "you like. Ctrl-C does not shorten it.",
     "WAIT 0:0:1.5\n"
     "WAIT 0:05"},
    {"WRITE",
     "WRITE name expression[,...]  Writes a line to a file opened by OPEN, or to\n"
     "SYS$OUTPUT. /ERROR=label goes to the label in a procedure when the write\n"
     "fails, without a message.",
     "WRITE SYS$OUTPUT \"Count: \", COUNT\n"
     "WRITE OUT F$TIME()"},
    {"SYMBOLS",
     "name = expression, name == expression (global), name := text, name :== text.\n"
     "'name' in a command is the symbol's value; the closing apostrophe may be left\n"
     "out where the name ends ('P1). Values that hold references are substituted\n"
     "again (at most 16 times: SYMLOOP). A symbol used as the verb is replaced by\n"
     "its whole value (CC :== CC/DEBUG makes CC X.C run CC/DEBUG X.C); one whose\n"
     "value is $program runs that host program (LS :== $ls). Any other word runs\n"
     "the host program of that name. name[offset,size] := text replaces characters\n"
     "of a string; name[position,size] = value sets bits.",
     "LS :== $ls\n"
     "TAB[0,8] = 9"},
    {"LEXICALS",
     "F$name(argument,...) in an expression calls a lexical function (the name may\n"
     "be abbreviated as far as it stays unique: F$ELEM, F$TRNL); HELP F$name\n"
     "(or HELP LEXICALS F$name) shows one. F$GETJPI(\"\",\"USERNAME\") and\n"
     "F$GETSYI(\"NODENAME\") answer items of the process and of the system, among\n"
     "them HW_NAME and VERSION; F$GETSYI gives ARCH_TYPE (4 on x86), HW_MODEL 4096,\n"
     "CPU 128, NODE_SWTYPE VMS and NODE_SWVERS V9.2. F$FAO: !AS !AD !SL !UL !ZL\n"
     "!XL !UB !UW !ZB !ZW !SB !SW !n*c !%S !%D !%T !/ !_ !!",
     "WRITE SYS$OUTPUT F$EXTRACT(0, 3, F$TIME())\n"
     "IF F$SEARCH(\"LOGIN.COM\") .EQS. \"\" THEN EXIT"},
    {"FILES",
     "DISK:[DIR.SUB]NAME.TYPE;VERSION names a file. ROOT:[000000] is the root of a\n"
     "Unix-like host; on Windows a drive letter is a device (C:[USERS]).\n"
     "SYS$LOGIN: is the home folder. Names keep their case and match without it;\n"
     "every file is version 1. SYS$DISK: is the default directory's own device,\n"
     "unless you define it. [.SUB] is below the default directory, [-] above it.",
     "DIRECTORY SYS$LOGIN:\n"
     "TYPE ROOT:[ETC]HOSTS."},
};
// Fails the build when the topic count drifts from 48, so adding or removing a row of kTopics
// means changing this number too. The rows are not alphabetical (DECK comes before DEASSIGN, READ
// before PIPE, QUENDRIX after TYPE), so a new topic may go anywhere in the table as long as the
// count is raised.
static_assert(std::size(kTopics) == 48);

// Each verb's qualifiers, in the order of its row of the verb table.
constexpr Entry kQualifiers[] = {
    {"APPEND", "LOG", "/LOG  Reports each file appended."},
    {"APPEND", "NEW_VERSION", "/NEW_VERSION  Creates the output file when it is missing."},
    {"APPEND", "CONFIRM", "/CONFIRM  Accepted; has no effect."},

    {"ASSIGN", "PROCESS", "/PROCESS  Accepted: there is one table of logical names."},
    {"ASSIGN", "JOB", "/JOB  Accepted: there is one table of logical names."},
    {"ASSIGN", "GROUP", "/GROUP  Accepted: there is one table of logical names."},
    {"ASSIGN", "SYSTEM", "/SYSTEM  Accepted: there is one table of logical names."},
    {"ASSIGN", "TABLE", "/TABLE=name  Accepted: there is one table of logical names."},
    {"ASSIGN", "USER_MODE", "/USER_MODE  The name lasts for the next command only, as with DEFINE."},
    {"ASSIGN", "SUPERVISOR_MODE", "/SUPERVISOR_MODE  Accepted; has no effect."},
    {"ASSIGN", "EXECUTIVE_MODE", "/EXECUTIVE_MODE  Accepted; has no effect."},
    {"ASSIGN", "TRANSLATION_ATTRIBUTES", "/TRANSLATION_ATTRIBUTES=(...)  Accepted; has no effect."},

    {"CALL", "OUTPUT", "/OUTPUT=file  Sends the subroutine's output to the file."},

    {"CHECKSUM", "ALGORITHM", "/ALGORITHM=MD5  The digest to compute; MD5 is the only one."},
    {"CHECKSUM", "OUTPUT", "/OUTPUT=file  Also writes the digest to the file, as a line."},
    {"CHECKSUM", "FILE", "/FILE  Accepted; has no effect."},
    {"CHECKSUM", "IMAGE", "/IMAGE  Accepted; has no effect."},
    {"CHECKSUM", "SHOW", "/SHOW  Accepted; has no effect (SHOW SYMBOL shows the digest)."},

    {"CLOSE", "DISPOSITION", "/DISPOSITION=value  Accepted; has no effect."},
    {"CLOSE", "ERROR", "/ERROR=label  In a procedure a failure goes to the label; $STATUS keeps it."},
    {"CLOSE", "LOG", "/NOLOG  Says nothing when the channel is not open."},

    {"COPY", "LOG", "/LOG  Reports each file copied."},
    {"COPY", "CONFIRM", "/CONFIRM  Accepted; has no effect."},
    {"COPY", "OVERLAY", "/OVERLAY  Accepted; has no effect."},
    {"COPY", "REPLACE", "/REPLACE  Accepted; an existing output file is always replaced."},
    {"COPY", "CONCATENATE", "/CONCATENATE  Accepted; inputs to one named file are always joined."},
    {"COPY", "PROTECTION", "/PROTECTION=(OWNER:RWED,...)  Gives the copy that protection."},

    {"CREATE", "DIRECTORY", "/DIRECTORY  Makes the directories named, with missing parents."},
    {"CREATE", "LOG", "/LOG  Reports each file or directory made."},
    {"CREATE", "SYMLINK", "/SYMLINK=target  Makes a symbolic link to the target, as typed."},
    {"CREATE", "OWNER_UIC", "/OWNER_UIC=uic  Accepted; has no effect."},
    {"CREATE", "PROTECTION", "/PROTECTION=(OWNER:RWED,...)  Gives what is made that protection."},
    {"CREATE", "FDL", "/FDL=file  An empty file with its protection; names what the host lacks."},
    {"CREATE", "VERSION_LIMIT", "/VERSION_LIMIT=n  Accepted with /DIRECTORY; files keep no versions."},

    {"DEASSIGN", "ALL", "/ALL  Removes every logical name except the SYS$ names."},
    {"DEASSIGN", "PROCESS", "/PROCESS  Accepted: there is one table of logical names."},
    {"DEASSIGN", "JOB", "/JOB  Accepted: there is one table of logical names."},
    {"DEASSIGN", "GROUP", "/GROUP  Accepted: there is one table of logical names."},
    {"DEASSIGN", "SYSTEM", "/SYSTEM  Accepted: there is one table of logical names."},
    {"DEASSIGN", "TABLE", "/TABLE=name  Accepted: there is one table of logical names."},
    {"DEASSIGN", "USER_MODE", "/USER_MODE  Removes only a name defined for the next command."},

    {"DEFINE", "PROCESS", "/PROCESS  Accepted: there is one table of logical names."},
    {"DEFINE", "JOB", "/JOB  Accepted: there is one table of logical names."},
    {"DEFINE", "GROUP", "/GROUP  Accepted: there is one table of logical names."},
    {"DEFINE", "SYSTEM", "/SYSTEM  Accepted: there is one table of logical names."},
    {"DEFINE", "TABLE", "/TABLE=name  Accepted: there is one table of logical names."},
    {"DEFINE", "USER_MODE", "/USER_MODE  The name lasts for the next command only."},
    {"DEFINE", "SUPERVISOR_MODE", "/SUPERVISOR_MODE  Accepted; has no effect."},
    {"DEFINE", "EXECUTIVE_MODE", "/EXECUTIVE_MODE  Accepted; has no effect."},
    {"DEFINE", "TRANSLATION_ATTRIBUTES",
     "/TRANSLATION_ATTRIBUTES=(CONCEALED)  Accepted; DEV:[A.B.] names a root."},
    {"DEFINE", "LOG", "/LOG  Reports the name defined (%DCL-I-DEFINED)."},

    {"DELETE", "LOG", "/LOG  Reports each file deleted and the space it gave back."},
    {"DELETE", "CONFIRM", "/CONFIRM  Asks for each file: Y deletes it, N keeps it, Q stops."},
    {"DELETE", "SYMBOL", "/SYMBOL  Deletes the symbol named instead of files."},
    {"DELETE", "GLOBAL", "/GLOBAL  With /SYMBOL: the global symbol."},
    {"DELETE", "LOCAL", "/LOCAL  With /SYMBOL: the symbol of this procedure level (the default)."},
    {"DELETE", "ALL", "/ALL  With /SYMBOL: every symbol of the table, no name needed."},
    {"DELETE", "KEY", "/KEY  Accepted; has no effect."},

    {"DIFFERENCES", "IGNORE",
     "/IGNORE=(BLANK_LINES,CASE,FORM_FEEDS,SPACING,TRAILING_SPACES)  Skips those."},
    {"DIFFERENCES", "MATCH", "/MATCH=n  The lines that must agree again to end a difference."},
    {"DIFFERENCES", "MERGED", "/MERGED=n  One merged listing, n agreeing lines after each change."},
    {"DIFFERENCES", "MAXIMUM_DIFFERENCES", "/MAXIMUM_DIFFERENCES=n  Stops after n differences (0: all)."},
    {"DIFFERENCES", "OUTPUT", "/OUTPUT[=file]  Writes the listing to a file (default type .DIF)."},
    {"DIFFERENCES", "NUMBER", "/NUMBER  Accepted; has no effect."},
    {"DIFFERENCES", "PARALLEL", "/PARALLEL  Shows the differing lines of both files side by side."},
    {"DIFFERENCES", "SLP", "/SLP  Refused: korvane gives the merged and the parallel listings."},
    {"DIFFERENCES", "SEPARATED", "/SEPARATED  Refused: korvane gives the merged and parallel listings."},
    {"DIFFERENCES", "CHANGE_BAR", "/CHANGE_BAR  Refused: korvane gives the merged and parallel listings."},
    {"DIFFERENCES", "MODE", "/MODE  Refused: korvane gives the merged and the parallel listings."},
    {"DIFFERENCES", "COMMENT_DELIMITER", "/COMMENT_DELIMITER  Refused: lines are compared whole."},
    {"DIFFERENCES", "WIDTH", "/WIDTH=n  Accepted; has no effect."},
    {"DIFFERENCES", "WINDOW", "/WINDOW=n  Accepted; has no effect."},
    {"DIFFERENCES", "EXACT", "/EXACT  Accepted; has no effect."},
    {"DIFFERENCES", "HIGHLIGHT", "/HIGHLIGHT  Accepted; has no effect."},
    {"DIFFERENCES", "PAGE", "/PAGE  Accepted; has no effect."},
    {"DIFFERENCES", "SEARCH", "/SEARCH  Accepted; has no effect."},
    {"DIFFERENCES", "WRAP", "/WRAP  Accepted; has no effect."},

    {"DIRECTORY", "SIZE", "/SIZE[=ALL]  Shows the size used; with ALL also the space allocated."},
    {"DIRECTORY", "DATE", "/DATE  Shows the date and time each file was last changed."},
    {"DIRECTORY", "FULL", "/FULL  Shows a block of details for each file."},
    {"DIRECTORY", "BRIEF", "/BRIEF  Accepted; has no effect (names only is the default)."},
    {"DIRECTORY", "COLUMNS", "/COLUMNS=n  The columns of a listing of names, 1 to 8 (default 4)."},
    {"DIRECTORY", "HEADING", "/NOHEADING  No heading; each file by its full name, one a line."},
    {"DIRECTORY", "TRAILING", "/NOTRAILING  No totals after each directory and at the end."},
    {"DIRECTORY", "TOTAL", "/TOTAL  Counts the files without listing them."},
    {"DIRECTORY", "OWNER", "/OWNER  Shows each file's owner."},
    {"DIRECTORY", "PROTECTION", "/PROTECTION  Shows each file's protection."},
    {"DIRECTORY", "OUTPUT", "/OUTPUT=file  Writes the listing to a file (default type .LIS)."},
    {"DIRECTORY", "WIDTH", "/WIDTH=(...)  Accepted; has no effect."},
    {"DIRECTORY", "VERSIONS", "/VERSIONS=n  Accepted; has no effect."},
    {"DIRECTORY", "GRAND_TOTAL", "/GRAND_TOTAL  Accepted; has no effect."},

    {"DUMP", "BLOCKS", "/BLOCKS=(START=n,COUNT=n,END=n)  Shows only those blocks (from 1)."},
    {"DUMP", "RECORDS", "/RECORDS  Shows the file line by line, each with its number and length."},
    {"DUMP", "HEXADECIMAL", "/HEXADECIMAL  Accepted; the dump is always hexadecimal."},
    {"DUMP", "OCTAL", "/OCTAL  Accepted; has no effect: the dump is always hexadecimal."},
    {"DUMP", "DECIMAL", "/DECIMAL  Accepted; has no effect: the dump is always hexadecimal."},
    {"DUMP", "BYTE", "/BYTE  Accepted; has no effect: bytes are shown in groups of four."},
    {"DUMP", "WORD", "/WORD  Accepted; has no effect: bytes are shown in groups of four."},
    {"DUMP", "LONGWORD", "/LONGWORD  Accepted; bytes are always shown in groups of four."},
    {"DUMP", "FILE_HEADER", "/FILE_HEADER  Accepted; has no effect."},
    {"DUMP", "HEADER", "/HEADER  Accepted; has no effect."},
    {"DUMP", "OUTPUT", "/OUTPUT=file  Writes the dump to a file (default type .LIS)."},
    {"DUMP", "NUMBER", "/NUMBER=n  Accepted; has no effect."},

    {"EDIT", "TPU", "/TPU  Accepted; has no effect."},
    {"EDIT", "EDT", "/EDT  Accepted; has no effect."},
    {"EDIT", "VI", "/VI  Uses the vi editor built in."},
    {"EDIT", "QUENDRIX", "/QUENDRIX  Uses the menu editor built in."},
    {"EDIT", "READ_ONLY", "/READ_ONLY  Accepted; has no effect."},
    {"EDIT", "CREATE", "/CREATE  Accepted; has no effect."},

    {"INQUIRE", "LOCAL", "/LOCAL  Stores the answer in a local symbol (the default)."},
    {"INQUIRE", "GLOBAL", "/GLOBAL  Stores the answer in a global symbol."},
    {"INQUIRE", "PUNCTUATION", "/NOPUNCTUATION  Leaves out the \": \" after the prompt."},

    {"OPEN", "READ", "/READ  Opens for reading (the default); the file must exist."},
    {"OPEN", "WRITE", "/WRITE  Opens for writing: makes the file or empties it (/READ keeps it)."},
    {"OPEN", "APPEND", "/APPEND  Writes at the end of the file, which must exist."},
    {"OPEN", "SHARE", "/SHARE  Accepted; has no effect."},
    {"OPEN", "ERROR", "/ERROR=label  In a procedure a failure goes to the label; $STATUS keeps it."},

    {"PURGE", "LOG", "/LOG  Reports each file deleted and the space it gave back."},
    {"PURGE", "KEEP", "/KEEP=n  Keeps the n newest versions of each file (default 1)."},
    {"PURGE", "CONFIRM", "/CONFIRM  Asks for each file: Y deletes it, N keeps it, Q stops."},

    {"READ", "END_OF_FILE", "/END_OF_FILE=label  At the end of the file goes to the label."},
    {"READ", "ERROR", "/ERROR=label  In a procedure a failure goes to the label; $STATUS keeps it."},
    {"READ", "PROMPT", "/PROMPT=text  The prompt when reading from the terminal (\"Data: \")."},
    {"READ", "TIME_OUT", "/TIME_OUT=n  Accepted; has no effect."},
    {"READ", "DELETE", "/DELETE  Accepted; has no effect."},
    {"READ", "KEY", "/KEY=value  Accepted; has no effect."},
    {"READ", "INDEX", "/INDEX=n  Accepted; has no effect."},
    {"READ", "NOLOCK", "/NOLOCK  Accepted; has no effect."},

    {"RECALL", "ALL", "/ALL  Lists the commands (up to 20, newest first) even with an n."},
    {"RECALL", "ERASE", "/ERASE  Accepted; has no effect."},

    {"RENAME", "LOG", "/LOG  Reports each file renamed."},
    {"RENAME", "CONFIRM", "/CONFIRM  Accepted; has no effect."},
    {"RENAME", "NEW_VERSION", "/NEW_VERSION  Accepted; has no effect."},

    {"RUN", "DEBUG", "/DEBUG  Accepted; has no effect."},
    {"RUN", "NODEBUG", "/NODEBUG  Accepted; has no effect."},

    {"SEARCH", "EXACT", "/EXACT  Matches the case of the strings too."},
    {"SEARCH", "MATCH", "/MATCH=AND  A line must hold every string (else any one of them)."},
    {"SEARCH", "NUMBERS", "/NUMBERS  Shows each line's number before it."},
    {"SEARCH", "WINDOW", "/WINDOW=n  Accepted; has no effect."},
    {"SEARCH", "HEADING", "/HEADING  Accepted; has no effect."},
    {"SEARCH", "OUTPUT", "/OUTPUT=file  Writes the lines found to a file (default type .LIS)."},
    {"SEARCH", "LOG", "/LOG  Accepted; has no effect."},
    {"SEARCH", "STATISTICS", "/STATISTICS  Accepted; has no effect."},
    {"SEARCH", "FORMAT", "/FORMAT=NONULL  Drops nulls, NOFF form feeds; TEXT, PASSALL, DUMP: as read."},

    {"SORT", "KEY", "/KEY=(POSITION:n,SIZE:n[,DESCENDING])  A key; later /KEYs break ties."},
    {"SORT", "DUPLICATES", "/NODUPLICATES  Keeps only the first of lines with equal keys."},
    {"SORT", "STABLE", "/STABLE  Accepted; lines with equal keys always keep their order."},
    {"SORT", "STATISTICS", "/STATISTICS  Accepted; has no effect."},
    {"SORT", "PROCESS", "/PROCESS=value  Accepted; has no effect."},

    {"TYPE", "PAGE", "/PAGE  Shows a screen at a time on a terminal; RETURN goes on."},
    {"TYPE", "OUTPUT", "/OUTPUT[=file]  Writes the text to a file (default type .LIS); no paging."},
    {"TYPE", "TAIL", "/TAIL[=n]  Shows only the last n lines (default 10); wins over /HEAD."},
    {"TYPE", "HEAD", "/HEAD[=n]  Shows only the first n lines (default 10)."},
    {"TYPE", "CONFIRM", "/CONFIRM  Accepted; has no effect."},
    {"TYPE", "HEADER", "/[NO]HEADER  Shows, or leaves out, the line that names each file."},

    {"WRITE", "SYMBOL", "/SYMBOL  Accepted; has no effect."},
    {"WRITE", "ERROR", "/ERROR=label  In a procedure a failure goes to the label; $STATUS keeps it."},
    {"WRITE", "UPDATE", "/UPDATE  Replaces the line just read from a /READ/WRITE file (same length)."},
    {"WRITE", "NOW", "/NOW  Accepted; has no effect."},
};

// The keywords of SET and SHOW and the lexical functions.
constexpr Entry kSubtopics[] = {
    {"SET", "DEFAULT",
     "SET DEFAULT dir  Makes dir the default directory: [.SUB] below it, [-]\n"
     "above it, SYS$LOGIN:, or a logical name. SHOW DEFAULT shows it. A directory\n"
     "that does not exist yet is accepted; commands that use it say it is missing."},
    {"SET", "PROMPT",
     "SET PROMPT=text  Sets the prompt. A text in quotes keeps its case and blanks;\n"
     "any other is upper-cased. SET PROMPT alone gives back \"$ \"."},
    {"SET", "VERIFY", "SET VERIFY  Shows each line of a procedure as it runs."},
    {"SET", "NOVERIFY", "SET NOVERIFY  Stops showing the lines (also SET NOVER)."},
    {"SET", "ON", "SET ON  Turns the ON reaction of this procedure level back on."},
    {"SET", "NOON", "SET NOON  Turns the ON reaction off: a failure goes on to the next line."},
    {"SET", "PROCESS",
     "SET PROCESS/UNITS=BLOCKS|BYTES  Sizes in blocks of 512 bytes, or in KB, MB...\n"
     "SET PROCESS/PARSE_STYLE=EXTENDED|TRADITIONAL  EXTENDED hands a host program\n"
     "its arguments as typed; TRADITIONAL lower-cases the ones not in quotes.\n"
     "/NAME, /PRIORITY, /PRIVILEGES, /CASE_LOOKUP and /TOKEN are accepted."},
    {"SET", "TERMINAL",
     "SET TERMINAL/WIDTH=n  The terminal's width, 1 to 511 (DUMP, TYPE/PAGE).\n"
     "SET TERMINAL/PAGE=n  The lines of a screen, 3 to 255, for TYPE/PAGE.\n"
     "/INQUIRE, /DEVICE_TYPE, /ECHO, /BROADCAST, /INSERT, /OVERSTRIKE and\n"
     "/LINE_EDITING are accepted and have no effect."},
    {"SET", "SYMBOL", "SET SYMBOL  Accepted; has no effect."},
    {"SET", "MESSAGE", "SET MESSAGE  Accepted; has no effect."},
    {"SET", "CONTROL", "SET CONTROL  Accepted; has no effect."},
    {"SET", "PROTECTION",
     "SET PROTECTION=(OWNER:RWED,GROUP:RE,WORLD:R) file[,...]  Changes the\n"
     "protection of files (SYSTEM has no bits of its own on the host).\n"
     "/DEFAULT is accepted and changes nothing; /LOG and /CONFIRM have no effect."},
    {"SET", "FILE",
     "SET FILE/PROTECTION=(...) file[,...]  Changes the protection of files.\n"
     "SET FILE/ATTRIBUTES=(REVDATE=time) file[,...]  Sets the date of the last\n"
     "change (MODDATE too); CREDATE and the other dates are accepted, and so are\n"
     "the record attributes (RFM:STM, RAT:CR, ORG, MRS, LRL, ...), which host\n"
     "files do not have. /OWNER_UIC=uic, /LOG and /CONFIRM have no effect."},
    {"SET", "KEY", "SET KEY  Accepted; has no effect."},
    {"SET", "OUTPUT_RATE", "SET OUTPUT_RATE  Accepted; has no effect."},

    {"SHOW", "DEFAULT", "SHOW DEFAULT  Shows the default directory."},
    {"SHOW", "SYMBOL",
     "SHOW SYMBOL name  Shows a symbol, local or global, and its value.\n"
     "/ALL shows every local and global symbol; /ALL/GLOBAL or /ALL/LOCAL one kind."},
    {"SHOW", "LOGICAL",
     "SHOW LOGICAL [name]  Shows a logical name, or those that match a wildcard\n"
     "(SHOW LOGICAL SYS$*), or all of them. A host environment variable counts."},
    {"SHOW", "TIME", "SHOW TIME  Shows the date and time."},
    {"SHOW", "STATUS", "SHOW STATUS  Shows the time, the process identifier and the user."},
    {"SHOW", "PROCESS",
     "SHOW PROCESS  Shows this process: user, identifier, terminal, default\n"
     "directory, processor time, memory, login time and the host system."},
    {"SHOW", "TRANSLATION", "SHOW TRANSLATION name  The same as SHOW LOGICAL."},
    {"SHOW", "SYSTEM",
     "SHOW SYSTEM  Lists the host's processes. /FULL adds each process's user;\n"
     "/NOPROCESS shows only the heading."},
    {"SHOW", "USERS",
     "SHOW USERS [name]  Lists the users logged in (those whose name begins with\n"
     "name). /FULL shows each session with its terminal."},
    {"SHOW", "VERSION", "SHOW VERSION  Shows the host's system and the node name."},
    {"SHOW", "DEVICES",
     "SHOW DEVICES [name]  Lists the disks with their free space (those whose name\n"
     "begins with name)."},
    {"SHOW", "TERMINAL", "SHOW TERMINAL  Shows the terminal's width, page size and type ($TERM)."},
    {"SHOW", "QUOTA",
     "SHOW QUOTA  Shows the space used and available on the disk of the home\n"
     "folder. /DISK=device names another disk."},
    {"SHOW", "MEMORY", "SHOW MEMORY  Shows the host's memory: total, free and in use."},
    {"SHOW", "NETWORK", "SHOW NETWORK  Shows the node name and its network addresses."},
    {"SHOW", "CPU", "SHOW CPU  Shows the processor and the processors this process may use."},

    {"LEXICALS", "F$CVSI",
     "F$CVSI(start, width, string)  The signed integer in width bits of the\n"
     "string from bit start (bit 0 is the lowest bit of the first byte).\n"
     "Example: F$CVSI(0, 8, \"A\") is 65."},
    {"LEXICALS", "F$CVTIME",
     "F$CVTIME([time] [, ABSOLUTE|COMPARISON] [, field])  A time converted:\n"
     "fields DATE, TIME, DATETIME, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND,\n"
     "HUNDREDTH, WEEKDAY, DAYOFYEAR. time may be NOW, TODAY, TOMORROW, YESTERDAY,\n"
     "dd-MMM-yyyy[:hh:mm:ss.cc] or yyyy-mm-dd[ hh:mm:ss.cc].\n"
     "Example: F$CVTIME(\"2026-01-05\",, \"WEEKDAY\") is Monday."},
    {"LEXICALS", "F$CVUI",
     "F$CVUI(start, width, string)  The unsigned integer in width bits of the\n"
     "string from bit start (bit 0 is the lowest bit of the first byte).\n"
     "Example: F$CVUI(0, 4, \"A\") is 1."},
    {"LEXICALS", "F$DEVICE",
     "F$DEVICE([name] [, class] [, type] [, stream])  The next disk whose name\n"
     "matches name (wildcards allowed), then \"\" at the end. Only DISK is a class.\n"
     "Example: D = F$DEVICE(\"*\", \"DISK\")"},
    {"LEXICALS", "F$DIRECTORY",
     "F$DIRECTORY()  The directory part of the default directory, [USERS.ME].\n"
     "Example: HERE = F$TRNLNM(\"SYS$DISK\") + F$DIRECTORY()"},
    {"LEXICALS", "F$EDIT",
     "F$EDIT(string, keywords)  The string edited by COLLAPSE, COMPRESS, LOWERCASE,\n"
     "UPCASE, TRIM or UNCOMMENT, given in a list and applied in order.\n"
     "Example: F$EDIT(\"  a   b \", \"COMPRESS,TRIM\") is \"a b\"."},
    {"LEXICALS", "F$ELEMENT",
     "F$ELEMENT(index, delimiter, string)  The element from 0 of the string cut at\n"
     "the delimiter; the delimiter itself past the last element.\n"
     "Example: F$ELEMENT(1, \",\", \"a,b,c\") is \"b\"."},
    {"LEXICALS", "F$ENVIRONMENT",
     "F$ENVIRONMENT(item)  About the session: DEFAULT, PROMPT, PROCEDURE, DEPTH,\n"
     "VERIFY_PROCEDURE, VERIFY_IMAGE, INTERACTIVE, ON_SEVERITY, ON_CONTROL_Y,\n"
     "MAX_DEPTH, CAPTIVE; others give \"\".\n"
     "Example: IF F$ENVIRONMENT(\"DEPTH\") .EQ. 0 THEN EXIT"},
    {"LEXICALS", "F$EXTRACT",
     "F$EXTRACT(start, length, string)  length bytes of the string from start\n"
     "(from 0), cut at its end; \"\" for a start outside it or a negative length.\n"
     "Example: F$EXTRACT(1, 100, \"abc\") is \"bc\"."},
    {"LEXICALS", "F$FAO",
     "F$FAO(control [, argument...])  The control string with its directives\n"
     "filled from the arguments: !AS text, !AD length and text, !SL !UL !ZL !XL\n"
     "numbers (!UB !UW !ZB !ZW !SB !SW the same), !n*c c n times, !%S an S unless\n"
     "the number was 1, !%D !%T a date and time, !/ a new line, !_ a tab, !! a !.\n"
     "A width may stand after the !: !5AS, !3ZL. !n(AS) repeats a directive n\n"
     "times (!2(5AS)); # takes a width or count from the arguments (!#AS).\n"
     "Example: F$FAO(\"!UL file!%S\", N)"},
    {"LEXICALS", "F$FILE",
     "F$FILE(file, item)  The same as F$FILE_ATTRIBUTES.\n"
     "Example: F$FILE(\"A.TXT\", \"RDT\")"},
    {"LEXICALS", "F$FILE_ATTRIBUTES",
     "F$FILE_ATTRIBUTES(file, item)  An attribute of a file, through a link: EOF\n"
     "(blocks), FFB, ALQ, CDT, RDT (dates), DIRECTORY, PRO, UIC, ORG, RFM, RAT,\n"
     "SYMLINK and others. A missing file is an error.\n"
     "Example: F$FILE_ATTRIBUTES(\"A.TXT\", \"EOF\")"},
    {"LEXICALS", "F$GETDVI",
     "F$GETDVI(device, item)  About a disk: EXISTS, AVL, MNT, FREEBLOCKS, MAXBLOCK,\n"
     "DEVNAM, FULLDEVNAM, DEVCLASS, CLUSTER and others; about the terminal (TT:,\n"
     "SYS$COMMAND): DEVCLASS 66, TT_PAGE, DEVBUFSIZ (width), TRM, TT_ANSICRT.\n"
     "Example: F$GETDVI(\"SYS$LOGIN\", \"FREEBLOCKS\")"},
    {"LEXICALS", "F$GETJPI",
     "F$GETJPI(process, item)  About this process (the first argument is ignored):\n"
     "PID, MASTER_PID, PRI, PRIB, UIC, MODE, CPUTIM, PRCNAM, ACCOUNT, USERNAME,\n"
     "NODENAME, TERMINAL, LOGINTIM; others give \"\".\n"
     "Example: F$GETJPI(\"\", \"USERNAME\")"},
    {"LEXICALS", "F$GETSYI",
     "F$GETSYI(item)  About the system: NODENAME, SCSNODE, VERSION, HW_NAME,\n"
     "MEMSIZE, PAGESIZE, BOOTTIME, ARCH_NAME, NODE_HWTYPE, AVAILCPU_CNT,\n"
     "ACTIVECPU_CNT, CLUSTER_MEMBER, and ARCH_TYPE (4 on x86), HW_MODEL 4096,\n"
     "CPU 128, NODE_SWTYPE VMS and NODE_SWVERS V9.2, so that procedures take\n"
     "their current-hardware branches.\n"
     "Example: F$GETSYI(\"NODENAME\")"},
    {"LEXICALS", "F$INTEGER",
     "F$INTEGER(value)  The value as an integer.\n"
     "Example: F$INTEGER(\"12\") + 1 is 13."},
    {"LEXICALS", "F$LENGTH",
     "F$LENGTH(string)  The length of the string in bytes.\n"
     "Example: F$LENGTH(\"abc\") is 3."},
    {"LEXICALS", "F$LOCATE",
     "F$LOCATE(substring, string)  Where the substring begins in the string\n"
     "(from 0); the string's length when it is not there.\n"
     "Example: F$LOCATE(\"b\", \"abc\") is 1."},
    {"LEXICALS", "F$MESSAGE",
     "F$MESSAGE(status)  The message text of a status.\n"
     "Example: F$MESSAGE($STATUS)"},
    {"LEXICALS", "F$MODE",
     "F$MODE()  INTERACTIVE at a terminal, otherwise OTHER.\n"
     "Example: IF F$MODE() .EQS. \"INTERACTIVE\" THEN SHOW TIME"},
    {"LEXICALS", "F$PARSE",
     "F$PARSE(file [, default] [, related] [, field] [, SYNTAX_ONLY])  The full\n"
     "file specification, missing parts taken from default and related; \"\" when\n"
     "the directory does not exist (unless SYNTAX_ONLY). field: NODE, DEVICE,\n"
     "DIRECTORY, NAME, TYPE or VERSION gives that part alone.\n"
     "Example: F$PARSE(\"LOGIN\", \"SYS$LOGIN:.COM\")"},
    {"LEXICALS", "F$PID",
     "F$PID(context)  The next process identifier of this user, \"\" at the end;\n"
     "context is a symbol that starts at 0 and keeps the place.\n"
     "Example: CTX = 0 then PID = F$PID(CTX) in a loop until PID .EQS. \"\""},
    {"LEXICALS", "F$READLINK",
     "F$READLINK(file)  The target of a symbolic link, or \"\" when it is none.\n"
     "Example: F$READLINK(\"DOC\")"},
    {"LEXICALS", "F$SEARCH",
     "F$SEARCH(file [, context])  The next file that matches the wildcards, then \"\"\n"
     "at the end, then from the start again; a context keeps searches apart.\n"
     "Example: NEXT = F$SEARCH(\"*.TXT\")"},
    {"LEXICALS", "F$STRING",
     "F$STRING(value)  The value as a string.\n"
     "Example: F$STRING(12) is \"12\"."},
    {"LEXICALS", "F$SYMLINK_ATTRIBUTES",
     "F$SYMLINK_ATTRIBUTES(file, item)  As F$FILE_ATTRIBUTES, of a link itself.\n"
     "Example: F$SYMLINK_ATTRIBUTES(\"DOC\", \"SYMLINK\")"},
    {"LEXICALS", "F$TIME",
     "F$TIME()  The date and time now, as 14-DEC-2026 09:03:07.25.\n"
     "Example: WRITE SYS$OUTPUT F$TIME()"},
    {"LEXICALS", "F$TRNLNM",
     "F$TRNLNM(name)  The translation of a logical name, \"\" when there is none.\n"
     "Example: F$TRNLNM(\"SYS$LOGIN\")"},
    {"LEXICALS", "F$TYPE",
     "F$TYPE(symbol)  INTEGER, STRING, or \"\" when there is no such symbol.\n"
     "Example: IF F$TYPE(COUNT) .EQS. \"\" THEN COUNT = 0"},
    {"LEXICALS", "F$USER",
     "F$USER()  The owner of the home folder, as [NAME].\n"
     "Example: WRITE SYS$OUTPUT F$USER()"},
    {"LEXICALS", "F$VERIFY",
     "F$VERIFY([setting])  1 or 0: whether procedure lines are shown; a setting\n"
     "turns it on (1) or off (0) afterwards.\n"
     "Example: OLD = F$VERIFY(0)"},
};

// Maps words that have no row of their own in kTopics to the topic whose text covers them. ELSE,
// ENDIF and THEN lead to IF, whose text shows the IF ... THEN ... ELSE ... ENDIF block. SUBROUTINE
// and ENDSUBROUTINE lead to CALL, which explains how a subroutine is defined. EOJ leads to LOGOUT
// and EOD to DECK. None of the seven alias words is itself a topic name. Each target (IF, CALL,
// LOGOUT, DECK) names an existing row of kTopics, so a renamed topic has to be renamed here as
// well.
constexpr Alias kAliases[] = {
    {"ELSE", "IF"},        {"ENDIF", "IF"},         {"THEN", "IF"},
    {"SUBROUTINE", "CALL"}, {"ENDSUBROUTINE", "CALL"}, {"EOJ", "LOGOUT"},
    {"EOD", "DECK"},
};

}  // namespace

// Returns a view of all 48 topic rows. The span is built from the array itself, and the array is a
// namespace-scope constexpr object with static storage duration. So the view stays valid for the
// whole run and can be kept by the caller without a copy of the table.
std::span<const Topic> Topics() { return kTopics; }
// Returns a view of the qualifier rows. Each row holds a verb, the qualifier's key and the line
// that is shown. Every verb used here has its own row in kTopics. Most keys are the bare positive
// name even when the text shows the negative form: CLOSE "LOG" shows /NOLOG, DIRECTORY "HEADING"
// shows /NOHEADING, INQUIRE "PUNCTUATION" shows /NOPUNCTUATION, SORT "DUPLICATES" shows
// /NODUPLICATES. RUN "NODEBUG" and READ "NOLOCK" are keys in their own right.
std::span<const Entry> Qualifiers() { return kQualifiers; }
// Returns a view of the SET, SHOW and lexical-function rows. The SET and SHOW rows carry the bare
// keyword as key (DEFAULT, PROCESS), while the LEXICALS rows carry the full function name with its
// F$ prefix (F$CVSI, F$TRNLNM). SET lists NOVERIFY and NOON as keys of their own beside VERIFY and
// ON, so each form has its own text.
std::span<const Entry> Subtopics() { return kSubtopics; }
// Returns a view of the seven alias rows, each holding an alias word and the topic name it stands
// for.
std::span<const Alias> Aliases() { return kAliases; }

}  // namespace korvane::shell::help
