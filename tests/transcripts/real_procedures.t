# Command procedures written in the habits of third-party build and configure procedures:
# decks of data, commands built from symbols, apostrophes left open, fields of symbols,
# words spelt past their names, labels with blanks, sixteen parameters.
platforms: linux windows

=== DECK: every line up to EOD is data, "$" lines included; /DOLLARS sets another end
file: deck.com
| $ CREATE CONFIG.H
| $ DECK
| $ this line begins with a dollar
| #define X 1
| $ EOD
| $ TYPE CONFIG.H
| $ CREATE OTHER.TXT
| $ DECK /DOLLARS="*END*"
| $ EOD is data here
| *END*
| $ TYPE OTHER.TXT
| $ DECK
| $ WRITE SYS$OUTPUT "a deck nobody reads is skipped"
| $ EOD
| $ WRITE SYS$OUTPUT "done"
$ @DECK
\$ this line begins with a dollar
#define X 1
\$ EOD is data here
done
exit: 0

=== data lines: blanks before "$" are data, a data line ending in "-" continues nothing
file: make.com
| $ IF 1
| $ THEN
| $   CREATE DESCRIP.MMS
| 	$(CC) $(CFLAGS) -o foo
| foo.obj : foo.c -
| $ ENDIF
| $ TYPE DESCRIP.MMS
| $ I = 0
| $ LOOP:
| $ I = I + 1
| $ IF I .GT. 2 THEN GOTO DONE
| $ IF 0
| $ THEN
|     IF DEBUG THEN -
| $ ENDIF
| $ WRITE SYS$OUTPUT "pass ''I'"
| $ GOTO LOOP
| $ DONE:
$ @MAKE
	$(CC) $(CFLAGS) -o foo
foo.obj : foo.c -
pass 1
pass 2
exit: 0

=== a symbol used as a verb is replaced by its whole value, qualifiers after the word follow it
platforms: linux
file: build.com
| $ CC = "ARGV_ECHO /OPTIMIZE/DEFINE=(X=1)"
| $ CC/OBJECT=A.OBJ A.C
| $ ECHO := ARGV_ECHO
| $ ECHO/FLAG "Kept Case"
$ @BUILD
[/optimize/define=(x=1)/object=a.obj]
[a.c]
[/flag]
[Kept Case]
exit: 0

=== apostrophes left open end where the name ends; values with references are substituted again
file: open.com
| $ P2 = "SHOW SYMBOL ARG"
| $ ARG = 2
| $ 'P2
| $ A = P'ARG
| $ SHOW SYMBOL A
| $ V = 'F$LENGTH("abc")
| $ SHOW SYMBOL V
| $ X = "1"
| $ Y = "2"
| $ WRITE SYS$OUTPUT "/O=''X ''Y'"
| $ WRITE SYS$OUTPUT 'X''Y'
| $ W1 = "WRITE"
| $ W2 = "SYS$OUTPUT ""again"""
| $ CMD = "'W1' 'W2'"
| $ 'CMD'
| $ SELF = "'SELF'"
| $ 'SELF'
| $ SHOW SYMBOL $SEVERITY
$ @OPEN
  ARG = 2   Hex = 00000002  Octal = 00000000002
  A = "SHOW SYMBOL ARG"
  V = 3   Hex = 00000003  Octal = 00000000003
/O=1 2
12
again
%DCL-W-SYMLOOP, too many levels of symbol substitution
~  \\'SELF'\\
  $SEVERITY == "0"
exit: 1

=== a value put into a quoted string stays inside it, quotes included
file: quotes.com
| $ CC = "CC/DEFINE=(""USE_C89"",USE_FCNTL)"
| $ COMPILER = "''CC'"
| $ SHOW SYMBOL COMPILER
| $ WRITE SYS$OUTPUT "[''CC']"
$ @QUOTES
  COMPILER = "CC/DEFINE=(""USE_C89"",USE_FCNTL)"
[CC/DEFINE=("USE_C89",USE_FCNTL)]
exit: 0

=== a "!" put first by substitution makes the line a comment
file: quiet.com
| $ VO = "!"
| $ 'VO' WRITE SYS$OUTPUT "not shown"
| $ VO = ""
| $ 'VO' WRITE SYS$OUTPUT "shown"
$ @QUIET
shown
exit: 0

=== substring and bit-field assignment
$ X = "abcdef"
$ X[2,3] := "XYZW"
$ SHOW SYMBOL X
  X = "abXYZf"
$ NEW[3,2] := ab
$ WRITE SYS$OUTPUT "[''NEW']"
[   AB]
$ TAB[0,8] = 9
$ WRITE SYS$OUTPUT F$LENGTH(TAB), " ", F$CVUI(0,8,TAB)
1 9
$ N = 1
$ N[4,4] = 15
$ SHOW SYMBOL N
  N = 241   Hex = 000000F1  Octal = 00000000361
$ X[-1,2] := "Q"
%DCL-W-INVRANGE, field specification is out of bounds - check sign and size
$ B[0,33] = 1
%DCL-W-INVRANGE, field specification is out of bounds - check sign and size
exit: 1

=== words that run past a verb's or qualifier's whole name
$ WRITE_ SYS$OUTPUT "past the verb"
past the verb
$ A = 1
$ DELETE/SYMBOLS A
$ SHOW SYMBOL A
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
$ SHOWX TIME
~   \d+-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d
$ SE TIME
%DCL-W-ABVERB, ambiguous command verb - supply more characters
 \SE\
exit: 1

=== labels with blanks before the colon, ON ... THEN $ and sixteen parameters
file: sub.com
| $ ON WARNING THEN $
| $ NOSUCHVERB
| $ CALL COMPILEIT A B C D E F G H I J K L M N O P
| $ WRITE SYS$OUTPUT "back"
| $ EXIT
| $ COMPILEIT : SUBROUTINE
| $ WRITE SYS$OUTPUT P1, P9, P16
| $ EXIT
| $ ENDSUBROUTINE : COMPILEIT
$ @SUB
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \NOSUCHVERB\
AIP
back
exit: 0

=== an IF block typed at the prompt shows a continuation prompt; LOGOUT still ends the session
env: KORVANE_TEST_PROMPT=1
$ IF 1 .EQ. 2 THEN
$ WRITE SYS$OUTPUT "skipped"
$ LOGOUT
~ .*logged out at.*
exit: 0
