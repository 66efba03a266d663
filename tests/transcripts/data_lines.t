# Commands that read SYS$INPUT inside a procedure take the data lines that follow them,
# up to the first line whose first character is "$": COPY, APPEND, TYPE, SEARCH, SORT
# and host programs.
platforms: linux windows

=== a configure procedure writes a header from data lines with COPY and APPEND
file: CONFIGURE.COM
| $ COPY SYS$INPUT CONFIG.H
| /* generated */
| #define HAVE_X 1
|         $(CC) $(CFLAGS)
| $ APPEND SYS$INPUT CONFIG.H
| #define HAVE_Y 1
| $ COPY/LOG SYS$INPUT OPTIONS.OPT
|
| $ COPY SYS$INPUT NL:
| thrown away
| $ TYPE CONFIG.H
$ @CONFIGURE
~ %COPY-S-COPIED, SYS\$INPUT copied to (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]OPTIONS\.OPT;1 \(0\.50KB\)
/* generated */
#define HAVE_X 1
        $(CC) $(CFLAGS)
#define HAVE_Y 1
expect-file: OPTIONS.OPT
|
exit: 0

=== TYPE, SORT and SEARCH of SYS$INPUT: a line with blanks before its "$" is data
file: SHOW.COM
| $ TYPE SYS$INPUT
|   $ not a command
| last
| $ SORT SYS$INPUT TT
| pear
|  $apple
| $ SEARCH SYS$INPUT $
| one
|   $ two
| $ EXIT
$ @SHOW
  $ not a command
last
 $apple
pear
  $ two
exit: 0

=== a host program run from a procedure reads the data lines that follow as its input
env: ARGV_ECHO_STDIN=1
file: ANSWER.COM
| $ ECHO := $ARGV_ECHO
| $ ECHO FIRST
| yes
|     $ still an answer
| $ ECHO SECOND
| $ ARGV_ECHO THIRD
| from a program found on the path
$ @ANSWER
[first]
yes
    $ still an answer
[second]
[third]
from a program found on the path
exit: 0

=== after DECK, lines that begin with "$" reach COPY SYS$INPUT and a program too
env: ARGV_ECHO_STDIN=1
file: DECKS.COM
| $ COPY SYS$INPUT: MAKEFILE.
| $ DECK
| $ not a command
| all: $(OBJS)
| $ EOD
| $ ECHO := $ARGV_ECHO
| $ ECHO A
| $ DECK/DOLLARS=END_OF_ANSWERS
| $ an answer
| END_OF_ANSWERS
| $ TYPE MAKEFILE.
$ @DECKS
[a]
\$ an answer
\$ not a command
all: $(OBJS)
exit: 0
