# Lexical functions used in assignments and in apostrophe substitution.
platforms: linux windows

=== functions on strings
$ L = F$LENGTH("abc")
$ X = F$EXTRACT(1, 100, "abc")
$ P = F$LOCATE("x", "abc")
$ E = F$ELEMENT(1, ",", "a,b,c")
$ O = F$ELEMENT(5, ",", "a,b")
$ C = F$EDIT("  a   b  ", "COMPRESS,TRIM")
$ U = F$EDIT("Hello ! there", "uncomment,upcase")
$ I = F$INTEGER("%X1F")
$ S = F$STRING(12)
$ SHOW SYMBOL/ALL
  C = "a b"
  E = "b"
  I = 31   Hex = 0000001F  Octal = 00000000037
  L = 3   Hex = 00000003  Octal = 00000000003
  O = ","
  P = 3   Hex = 00000003  Octal = 00000000003
  S = "12"
  U = "HELLO"
  X = "bc"
exit: 0

=== bit fields and formatted output
$ A = F$CVUI(0, 4, "A")
$ B = F$CVSI(0, 7, "A")
$ F = F$FAO("!5AS|!3ZL|!XL|!2AS", "ab", 7, 255, "abcdef")
$ N = F$LENGTH(F$FAO("a!/b!_c"))
$ SHOW SYMBOL/ALL
  A = 1   Hex = 00000001  Octal = 00000000001
  B = -63   Hex = FFFFFFC1  Octal = 37777777701
  F = "ab   |007|000000FF|ab"
  N = 6   Hex = 00000006  Octal = 00000000006
exit: 0

=== symbols, types and apostrophe substitution
$ NUM = " 12"
$ WORD = "twelve"
$ T1 = F$TYPE(NUM)
$ T2 = F$TYPE(WORD)
$ T3 = F$TYPE(NOSUCH)
$ D = 'F$LENGTH(WORD)' * 2
$ Q = "<''F$EXTRACT(0, 3, WORD)'>"
$ SHOW SYMBOL/ALL
  D = 12   Hex = 0000000C  Octal = 00000000014
  NUM = " 12"
  Q = "<twe>"
  T1 = "INTEGER"
  T2 = "STRING"
  T3 = ""
  WORD = "twelve"
exit: 0

=== converting fixed times
$ A = F$CVTIME("1-JAN-2026:10:20:30.40", "ABSOLUTE", "HOUR")
$ W = F$CVTIME("2026-01-05", , "WEEKDAY")
$ C = F$CVTIME("5-jan-2026 09:03:07.25")
$ T = F$CVTIME("5-JAN-2026 09:03", "ABSOLUTE")
$ M = F$CVTIME("2026-03-04 05:06:07", "ABSOLUTE", "MONTH")
$ Y = F$CVTIME("31-DEC-2024", , "DAYOFYEAR")
$ SHOW SYMBOL/ALL
  A = "10"
  C = "2026-01-05 09:03:07.25"
  M = "MAR"
  T = "5-JAN-2026 09:03:00.00"
  W = "Monday"
  Y = "366"
exit: 0

=== the clock: now, today and the current time
$ N = F$TIME()
$ D = F$CVTIME("TODAY", , "TIME")
$ Y = F$CVTIME("YESTERDAY", "ABSOLUTE", "DATE")
$ SHOW SYMBOL/ALL
  D = "00:00:00.00"
~   N = "[ 1-3][0-9]-[A-Z]{3}-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9]{2}"
~   Y = "[1-3]?[0-9]-[A-Z]{3}-[0-9]{4}"
exit: 0

=== the interpreter's own state
$ V0 = F$VERIFY()
$ V1 = F$VERIFY(1)
$ V2 = F$VERIFY(0)
$ M = F$MODE()
$ G = F$ENVIRONMENT("DEPTH")
$ O = F$ENVIRONMENT("ON_SEVERITY")
$ R = F$ENVIRONMENT("PROMPT")
$ T = F$MESSAGE(%X38090)
$ SHOW SYMBOL/ALL
  G = 0   Hex = 00000000  Octal = 00000000000
  M = "OTHER"
  O = "ERROR"
  R = "$ "
  T = "%DCL-W-IVVERB, unrecognized command verb - check validity and spelling"
  V0 = 0   Hex = 00000000  Octal = 00000000000
  V1 = 0   Hex = 00000000  Octal = 00000000000
  V2 = 1   Hex = 00000001  Octal = 00000000001
exit: 0

=== logical names, the process and the system
env: KORVANE_LEXICAL=from the environment
$ DEFINE MYDISK ROOT:[DATA]
$ L = F$TRNLNM("MYDISK:")
$ H = F$TRNLNM("KORVANE_LEXICAL")
$ P = F$GETJPI("", "PID")
$ U = F$GETJPI("", "USERNAME") - F$GETJPI("", "PRCNAM")
$ C = F$GETJPI("", "CPUTIM") .GE. 0
$ I = F$GETJPI("", "LOGINTIM")
$ S = F$GETSYI("PAGESIZE") .GT. 0 .AND. F$GETSYI("MEMSIZE") .GT. 0 .AND. F$GETSYI("AVAILCPU_CNT") .GE. 1
$ A = F$GETSYI("ARCH_NAME")
$ B = F$GETSYI("BOOTTIME")
$ SHOW SYMBOL/ALL
~   A = "(x86_64|ARM64|x86|ARM)"
~   B = "[1-3]?[0-9]-[A-Z]{3}-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9]{2}"
  C = 1   Hex = 00000001  Octal = 00000000001
  H = "from the environment"
~   I = "[1-3]?[0-9]-[A-Z]{3}-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9]{2}"
  L = "ROOT:[DATA]"
~   P = "[0-9A-F]{8}"
  S = 1   Hex = 00000001  Octal = 00000000001
~   U = " *"
exit: 0

=== failures: an invalid time, a bad argument, an unknown function
$ A = F$CVTIME("LATER")
%SYSTEM-F-IVTIME, invalid time
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038260"
$ B = F$EXTRACT("one", 1, "abc")
%DCL-W-IVINTARG, argument is not an integer - check the arguments of F$EXTRACT
 \one\
$ B = F$ELEMENT(0, "", "a,b")
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
$ C = F$NOSUCH("*.*")
%DCL-W-UNDFUN, function F$NOSUCH is undefined or used incorrectly
$ D = "<''F$CVTIME("LATER")'>"
$ SHOW SYMBOL D
  D = "<>"
exit: 0

=== F$FAO's byte and word sizes, counted texts, repeats, plurals, dates and times
$ WRITE SYS$OUTPUT F$FAO("!UB !UW !SB !SW !3ZB !5ZW", 257, 65537, 255, 65535, 7, 513)
1 1 -1 -1 007 00513
$ WRITE SYS$OUTPUT F$FAO("[!AD] !10*= !UL file!%S, !UL file!%S", 3, "abcdef", 1, 2)
[abc] ========== 1 file, 2 files
$ WRITE SYS$OUTPUT F$FAO("!%D|!%T", "5-JAN-2026 09:03:07.25", "5-JAN-2026 09:03:07.25")
 5-JAN-2026 09:03:07.25|09:03:07.25
$ WRITE SYS$OUTPUT F$LENGTH(F$FAO("!%D", 0)), " ", F$LENGTH(F$FAO("!%T"))
23 11
exit: 0

=== F$GETSYI answers the items procedures choose their branches by
$ WRITE SYS$OUTPUT F$GETSYI("HW_MODEL"), " ", F$GETSYI("CPU"), " ", F$GETSYI("NODE_SWTYPE"), " ", F$GETSYI("NODE_SWVERS")
4096 128 VMS V9.2
$ IF F$GETSYI("ARCH_TYPE") .EQ. 4 .OR. F$GETSYI("ARCH_NAME") .NES. "x86_64" THEN WRITE SYS$OUTPUT "consistent"
consistent
exit: 0

=== F$CVTIME takes every four-digit year
$ WRITE SYS$OUTPUT F$CVTIME("1-JAN-9999", "ABSOLUTE")
1-JAN-9999 00:00:00.00
$ WRITE SYS$OUTPUT F$CVTIME("0001-01-01",, "WEEKDAY"), " ", F$CVTIME("31-DEC-9999",, "DAYOFYEAR")
Monday 365
exit: 0
