// HELP and its topics, and the column layout shared with directory listings.
#include <algorithm>

#include "korvane/shell/commands.h"

namespace korvane::shell {
namespace {

struct Topic {
  std::string_view key;
  std::string_view text;  // lines separated by newlines
};

// The topics in table order; HELP lists them sorted.
constexpr Topic kTopics[] = {
    {"@", "@file [p1 ... p8]  Runs a command procedure (default type .COM)."},
    {"APPEND", "APPEND in[,in...] out  Adds files to the end of another file.\n"
               "/LOG reports each file; /CONFIRM asks first; /NEW_VERSION creates out when it is missing."},
    {"ASSIGN", "ASSIGN equivalence name  Defines a logical name, like DEFINE name equivalence."},
    {"CALL", "CALL name [p1 ... p8]  Runs the SUBROUTINE of that name in this procedure.\n"
             "/OUTPUT=file sends its output to a file. ENDSUBROUTINE or EXIT returns."},
    {"CHECKSUM", "CHECKSUM file  Computes a checksum of a file into the symbol CHECKSUM$CHECKSUM.\n"
                 "/ALGORITHM=MD5 and the others; /SHOW shows the value."},
    {"CLOSE", "CLOSE name  Closes a file opened by OPEN. /DISPOSITION=DELETE deletes it.\n"
              "/ERROR=label goes to the label in a procedure when closing fails, without a message."},
    {"CONTINUE", "CONTINUE  Does nothing; goes on."},
    {"COPY", "COPY in[,in...] out  Copies files; several inputs with /CONCATENATE make one file.\n"
             "/LOG reports each copy; /CONFIRM asks first; /REPLACE overwrites."},
    {"CREATE", "CREATE file  Makes a file from the lines that follow (or that you type).\n"
               "CREATE/DIRECTORY [.name]  Makes a directory. /SYMLINK=target makes a link."},
    {"DEASSIGN", "DEASSIGN name  Removes a logical name. /ALL removes all but the SYS$ names."},
    {"DEFINE", "DEFINE name equivalence  Defines a logical name (a device or directory alias).\n"
               "DEFINE WORK C:\\TEMP then DIRECTORY WORK: lists C:\\TEMP. /LOG reports it.\n"
               "DEFINE L1 L2: (with the colon) makes L1: stand for the device L2:, so names chain.\n"
               "/USER_MODE names last for the next command only: DEFINE/USER SYS$OUTPUT file (or NL:)\n"
               "sends its output there, SYS$ERROR its messages (DEFINE and ASSIGN do not count)."},
    {"DELETE", "DELETE file;*  Deletes files. /LOG reports each one; /CONFIRM asks first.\n"
               "DELETE/SYMBOL name  Deletes a symbol (/GLOBAL, /ALL)."},
    {"DIRECTORY", "DIRECTORY [spec]  Lists files. /SIZE, /DATE, /FULL, /OWNER, /PROTECTION,\n"
                  "/COLUMNS=n, /BRIEF, /TOTAL, /OUTPUT=file, /NOHEADING, /NOTRAILING. [...] searches below."},
    {"DIFFERENCES", "DIFFERENCES file1 file2  Compares two text files line by line.\n"
                    "/PARALLEL shows them side by side; /IGNORE=(case,spacing,...) ignores some differences."},
    {"DUMP", "DUMP file  Shows a file's bytes in hexadecimal and as text. /DECIMAL, /OCTAL, /BYTE, /WORD."},
    {"EDIT", "EDIT file  Edits a file with the host's editor named by $EDITOR.\n"
             "EDIT/QUENDRIX file or EDIT/VI file  Uses one of the editors built in."},
    {"EXIT", "EXIT [status]  Ends the command procedure, giving its status to the caller."},
    {"GOSUB", "GOSUB label  Runs the lines after a label up to RETURN, then goes on here."},
    {"GOTO", "GOTO label  Goes to a label in a procedure."},
    {"HELP", "HELP [topic]  Shows the topics, or the text of one topic."},
    {"IF", "IF expression THEN command\nIF expression / THEN / ... / ELSE / ... / ENDIF  (in procedures and at the terminal)"},
    {"INQUIRE", "INQUIRE name [prompt]  Asks for a value and stores it in a symbol (/GLOBAL)."},
    {"LOGOUT", "LOGOUT  Ends the session. EOJ does the same."},
    {"MCR", "MCR program [arguments]  Runs a program from SYS$SYSTEM."},
    {"ON", "ON WARNING|ERROR|SEVERE_ERROR THEN command  What a procedure does after a failure.\n"
           "ON CONTROL_Y THEN command  What it does on Ctrl-C. SET NOON turns the reaction off."},
    {"OPEN", "OPEN name file  Opens a file for READ and WRITE. /READ, /WRITE, /APPEND.\n"
             "/ERROR=label goes to the label in a procedure when opening fails, without a message."},
    {"READ", "READ name symbol  Reads the next line of an opened file into a symbol.\n"
             "/END_OF_FILE=label goes there at the end; /PROMPT asks at the terminal.\n"
             "/ERROR=label goes there on any other failure (and at the end without /END_OF_FILE).\n"
             "Lines longer than 1048576 bytes are refused (RTB), in procedures too."},
    {"PIPE", "PIPE a | b  b reads a's output (SYS$INPUT). a ; b  both. a && b  b if a worked. a || b  b if not.\n"
             "(a ; b) runs apart: its symbols go. < file, > file, 2> file redirect."},
    {"PURGE", "PURGE [spec]  Deletes old versions of files. /KEEP=n keeps n."},
    {"RECALL", "RECALL [/ALL] [n]  Shows the commands typed. The arrow keys and Ctrl-B recall them."},
    {"RENAME", "RENAME from to  Renames or moves files. /LOG reports each one; /CONFIRM asks first."},
    {"RETURN", "RETURN [status]  Goes back to the line after the GOSUB."},
    {"RUN", "RUN program [arguments]  Runs a host program; its exit code becomes the status."},
    {"SEARCH", "SEARCH file[,file...] string[,string...]  Shows the lines that contain the strings.\n"
               "/EXACT matches case; /MATCH=AND|OR|NOR|NAND; /NUMBERS; /WINDOW=n shows lines around."},
    {"SET", "SET DEFAULT [dir], SET PROMPT=text, SET VERIFY, SET NOVERIFY, SET ON, SET NOON,\n"
            "SET PROCESS/UNITS=BLOCKS|BYTES, SET TERMINAL/WIDTH=n, SET FILE, SET PROTECTION"},
    {"SHOW", "SHOW DEFAULT, SHOW TIME, SHOW SYMBOL name (/ALL, /GLOBAL), SHOW LOGICAL [name], SHOW STATUS"},
    {"SORT", "SORT in out  Sorts the lines of a file. /KEY=(POSITION:n,SIZE:n,DESCENDING) chooses the key."},
    {"SPAWN", "SPAWN [command]  Runs a command in the host's shell, or the shell itself."},
    {"STOP", "STOP  Ends every command procedure and returns to the prompt."},
    {"TYPE", "TYPE file[,file...]  Shows files. /PAGE stops at each screen; /HEAD=n and /TAIL=n show\n"
             "the first or last lines; /OUTPUT=file writes them to a file."},
    {"QUENDRIX", "QUENDRIX [file]  The menu editor: Alt+F or Esc opens the menus, F1 shows help.\n"
                 "EDIT/QUENDRIX file does the same."},
    {"VI", "VI [file]  The vi editor: i inserts, Esc ends inserting, :w writes and :q quits.\n"
           "EDIT/VI file does the same."},
    {"WAIT", "WAIT hh:mm:ss  Waits."},
    {"WRITE", "WRITE name expression[,...]  Writes a line to a file opened by OPEN, or to SYS$OUTPUT.\n"
              "/ERROR=label goes to the label in a procedure when the write fails, without a message."},
    {"SYMBOLS", "name = expression, name == expression (global), name := text, name :== text.\n"
                "'name' in a command is the symbol's value. A symbol whose value is $program\n"
                "runs that host program (LS :== $ls). Any other word runs the host program of that name."},
    {"LEXICALS", "F$CVSI F$CVTIME F$CVUI F$DEVICE F$DIRECTORY F$EDIT F$ELEMENT F$ENVIRONMENT F$EXTRACT F$FAO\n"
                 "F$FILE_ATTRIBUTES F$GETDVI F$GETJPI F$GETSYI F$INTEGER F$LENGTH F$LOCATE F$MESSAGE F$MODE\n"
                 "F$PARSE F$PID F$SEARCH F$STRING F$TIME F$TRNLNM F$TYPE F$USER F$VERIFY. F$GETJPI(\"\",\"USERNAME\"),\n"
                 "F$GETSYI(\"NODENAME\"), HW_NAME, VERSION, ARCH_TYPE (4 on x86), HW_MODEL 4096, CPU 128, NODE_SWTYPE\n"
                 "VMS, NODE_SWVERS V9.2. F$FAO: !AS !AD !SL !UL !ZL !XL !UB !UW !ZB !ZW !SB !SW !n*c !%S !%D !%T !/ !_ !!"},
    {"FILES", "DISK:[DIR.SUB]NAME.TYPE;VERSION names a file. ROOT:[000000] is the root of a\n"
              "Unix-like host; on Windows a drive letter is a device (C:[USERS]). SYS$LOGIN: is the\n"
              "home folder. Names keep their case and match without it; every file is version 1.\n"
              "SYS$DISK: is the default directory's own device, unless you define it."},
};
static_assert(std::size(kTopics) == 47);

}  // namespace

std::vector<std::string> columns(const std::vector<std::string>& names, int count) {
  const size_t width = 80 / static_cast<size_t>(std::max(count, 1));
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty() && line.size() + name.size() >= 80) {
      lines.push_back(std::move(line));
      line.clear();
    }
    size_t start = line.size();
    line += name;
    size_t stop = (line.size() / width + 1) * width;
    if (stop < 80) {
      line.resize(stop, ' ');
    } else if (start == 80 - width) {
      line.resize(std::max<size_t>(line.size(), 79), ' ');
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void cmdHelp(Shell& sh, const cli::Line*, std::string_view rest) {
  std::string topic = cli::Upper(trim(rest));
  std::vector<std::string_view> keys;
  for (const Topic& t : kTopics) keys.push_back(t.key);
  if (topic.empty()) {
    std::vector<std::string> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    std::string out = "\nHELP\n\n  korvane takes DCL commands on this computer's files. Topics:\n\n";
    for (const std::string& line : columns(sorted, 5)) out += "  " + line + "\n";
    sh.write(out + "\n");
    sh.status = status::kNormal;
    return;
  }
  cli::MatchResult m = cli::Match(topic, keys);
  if (!m.found) {
    sh.write("Sorry, no documentation on " + topic + "\n");
    sh.status = status::kNormal;
    return;
  }
  for (const Topic& t : kTopics) {
    if (t.key != m.name) continue;
    std::string text;
    for (char c : t.text) text += c == '\n' ? std::string("\n  ") : std::string(1, c);
    sh.write("\n" + std::string(t.key) + "\n\n  " + text + "\n\n");
  }
  sh.status = status::kNormal;
}

}  // namespace korvane::shell
