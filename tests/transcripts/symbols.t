# Symbols: assignment, lookup, substitution, DELETE/SYMBOL and SHOW SYMBOL.
platforms: linux windows

=== = makes a local symbol, == a global one; the local one is found first
$ A = 5
$ A = A + 1
$ A == "x"
$ SHOW SYMBOL A
  A = 6   Hex = 00000006  Octal = 00000000006
$ SHOW SYMBOL/ALL
  A = 6   Hex = 00000006  Octal = 00000000006
  A == "x"
exit: 0

=== := keeps quoted text and upper-cases the rest, blanks made one
$ X := abc  def "g  h"  i
$ SHOW SYM X
  X = "ABC DEF g  h I"
$ Y :== "a""b"""
$ SH SYM Y
  Y == "a""b"""
exit: 0

=== apostrophes substitute outside quotes, two of them inside quotes
$ NAME = "World"
$ Z = "Hello ''NAME'"
$ S = "X'NAME'Y"
$ SHOW SYMBOL/ALL
  NAME = "World"
  S = "X'NAME'Y"
  Z = "Hello World"
$ T = "TI"
$ SHOW 'T'ME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
exit: 0

=== an apostrophe around an expression evaluates it; a failed one gives nothing
$ N = 3
$ R = 'N*2' + 1
$ U = 1'NOPE'2
$ V = "<''F$NOSUCH()'>"
$ SHOW SYMBOL/ALL
  N = 3   Hex = 00000003  Octal = 00000000003
  R = 7   Hex = 00000007  Octal = 00000000007
  U = 12   Hex = 0000000C  Octal = 00000000014
  V = "<>"
exit: 0

=== outside quotes two apostrophes leave the first one
$ N = 3
$ K = ''N'
%DCL-W-EXPSYN, invalid expression syntax - check operators and operands
 \'3\
exit: 1

=== ampersands substitute after apostrophes outside quotes; an undefined name is removed
$ NAME = "Q"
$ Q = "A&B &NAME"
$ SHOW SYMBOL &NAME
  Q = "A&B &NAME"
$ SHOW SYMBOL &NOPE Q
  Q = "A&B &NAME"
$ P = "NA"
$ SHOW SYMBOL &'P'ME
  Q = "A&B &NAME"
exit: 0

=== abbreviation marks
$ SHO*W := SHOW
$ SHO TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
$ SHOW SYMBOL SHO
  SHO*W = "SHOW"
$ SH TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
exit: 0

=== integers show in decimal, hex and octal; $STATUS is a string
$ B = 255
$ SHOW SYMBOL B
  B = 255   Hex = 000000FF  Octal = 00000000377
$ M = -1
$ SHOW SYMBOL M
  M = -1   Hex = FFFFFFFF  Octal = 37777777777
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00030001"
$ SHOW SYMBOL $SEVERITY
  $SEVERITY == "1"
exit: 0

=== failed expressions
$ C = Q + 1
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
 \Q\
$ C = 1 +
%DCL-W-EXPSYN, invalid expression syntax - check operators and operands
 \1 +\
$ C = (1
%DCL-W-EXPSYN, invalid expression syntax - check operators and operands
 \(1\
$ C = F$NOSUCH(1)
%DCL-W-UNDFUN, function F$NOSUCH is undefined or used incorrectly
$ SHOW SYMBOL C
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
exit: 1

=== DELETE/SYMBOL and its failures
$ B = 1
$ DELETE/SYMBOL B
$ DELETE/SYMBOL B
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
$ G == 2
$ DELETE/SYMBOL/GLOBAL G
$ L = 3
$ DELETE/SYMBOL/ALL
$ SHOW SYMBOL/ALL
exit: 0

=== a symbol as a verb
$ X = "SHOW"
$ X TIME
~   [ 1-3][0-9]-[A-Z]{3}-20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]
$ I = 5
$ I TIME
%DCL-W-ABVERB, ambiguous command verb - supply more characters
 \I\
$ E = "  ! nothing"
$ E SHOW TIME
exit: 0

=== a target that starts with a digit is no assignment
$ 1X = 1
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \1X\
exit: 1

=== the status after an assignment
$ A = 1
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00030001"
exit: 0
