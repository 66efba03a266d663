# DUMP: blocks of 512 bytes and records in hexadecimal longwords read from right to left,
# with the ASCII column and the offsets; /BLOCKS ranges, the terminal width, messages.

platforms: linux windows

=== a 5-byte file is one block of 32 lines; the bytes past its end read as zeros
file: HELLO.TXT
|- hello
$ DUMP HELLO.TXT





~ Dump of file .*\]HELLO\.TXT;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 1 / Allocated 16

Virtual block number 1 (00000001), 512 (0200) bytes

 00000000 00000000 0000006F 6C6C6568 hello........... 000000
 00000000 00000000 00000000 00000000 ................ 000010
 00000000 00000000 00000000 00000000 ................ 000020
 00000000 00000000 00000000 00000000 ................ 000030
 00000000 00000000 00000000 00000000 ................ 000040
 00000000 00000000 00000000 00000000 ................ 000050
 00000000 00000000 00000000 00000000 ................ 000060
 00000000 00000000 00000000 00000000 ................ 000070
 00000000 00000000 00000000 00000000 ................ 000080
 00000000 00000000 00000000 00000000 ................ 000090
 00000000 00000000 00000000 00000000 ................ 0000A0
 00000000 00000000 00000000 00000000 ................ 0000B0
 00000000 00000000 00000000 00000000 ................ 0000C0
 00000000 00000000 00000000 00000000 ................ 0000D0
 00000000 00000000 00000000 00000000 ................ 0000E0
 00000000 00000000 00000000 00000000 ................ 0000F0
 00000000 00000000 00000000 00000000 ................ 000100
 00000000 00000000 00000000 00000000 ................ 000110
 00000000 00000000 00000000 00000000 ................ 000120
 00000000 00000000 00000000 00000000 ................ 000130
 00000000 00000000 00000000 00000000 ................ 000140
 00000000 00000000 00000000 00000000 ................ 000150
 00000000 00000000 00000000 00000000 ................ 000160
 00000000 00000000 00000000 00000000 ................ 000170
 00000000 00000000 00000000 00000000 ................ 000180
 00000000 00000000 00000000 00000000 ................ 000190
 00000000 00000000 00000000 00000000 ................ 0001A0
 00000000 00000000 00000000 00000000 ................ 0001B0
 00000000 00000000 00000000 00000000 ................ 0001C0
 00000000 00000000 00000000 00000000 ................ 0001D0
 00000000 00000000 00000000 00000000 ................ 0001E0
 00000000 00000000 00000000 00000000 ................ 0001F0
exit: 0

=== /BLOCKS=(START=2,COUNT=1) of a 1500-byte file shows block 2 alone
file: K.BIN
|* 1499 k
$ DUMP/BLOCKS=(START=2,COUNT=1) K.BIN





~ Dump of file .*\]K\.BIN;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 3 / Allocated 16

Virtual block number 2 (00000002), 512 (0200) bytes

 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000000
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000010
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000020
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000030
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000040
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000050
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000060
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000070
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000080
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000090
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000A0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000B0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000C0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000D0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000E0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000F0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000100
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000110
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000120
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000130
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000140
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000150
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000160
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000170
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000180
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000190
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001A0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001B0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001C0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001D0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001E0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001F0
exit: 0

=== /BLOCKS with END, and START past the end shows nothing
file: K.BIN
|* 1499 k
$ DUMP/BLOCKS=(START=3,END=9) K.BIN





~ Dump of file .*\]K\.BIN;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 3 / Allocated 16

Virtual block number 3 (00000003), 512 (0200) bytes

 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000000
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000010
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000020
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000030
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000040
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000050
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000060
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000070
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000080
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000090
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000A0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000B0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000C0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000D0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000E0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0000F0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000100
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000110
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000120
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000130
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000140
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000150
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000160
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000170
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000180
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 000190
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001A0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001B0
 6B6B6B6B 6B6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkkkkkkk 0001C0
 00000000 0A6B6B6B 6B6B6B6B 6B6B6B6B kkkkkkkkkkk..... 0001D0
 00000000 00000000 00000000 00000000 ................ 0001E0
 00000000 00000000 00000000 00000000 ................ 0001F0
$ DUMP/BLOCKS=(START=4) K.BIN
$ WRITE SYS$OUTPUT $STATUS
%X00000001
exit: 0

=== /RECORDS shows each line as a record; a carriage return stays in its record
file: TWO.TXT
|= first line\r
| 
| second
$ DUMP/RECORDS TWO.TXT





~ Dump of file .*\]TWO\.TXT;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 1 / Allocated 16

Record number 1 (00000001), 11 (000B) bytes, RFA(0001,0000,0000)

            0D656E 696C2074 73726966 first line...... 000000

Record number 2 (00000002), 0 (0000) bytes, RFA(0001,0000,0000)

                                     ................ 000000

Record number 3 (00000003), 6 (0006) bytes, RFA(0001,0000,0000)

                       646E 6F636573 second.......... 000000
exit: 0

=== a terminal wider than 80 columns gets 32 bytes a line
file: TWO.TXT
| first line of forty characters, or so...
| second
$ SET TERMINAL/WIDTH=132
$ DUMP/RECORDS TWO.TXT





~ Dump of file .*\]TWO\.TXT;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 1 / Allocated 16

Record number 1 (00000001), 40 (0028) bytes, RFA(0001,0000,0000)

 202C7372 65746361 72616863 20797472 6F662066 6F20656E 696C2074 73726966 first line of forty characters,  000000
                                                       2E2E2E6F 7320726F or so........................... 000020

Record number 2 (00000002), 6 (0006) bytes, RFA(0001,0000,0000)

                                                           646E 6F636573 second.......................... 000000
$ DUMP/BLOCKS=(COUNT=1) TWO.TXT





~ Dump of file .*\]TWO\.TXT;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 1 / Allocated 16

Virtual block number 1 (00000001), 512 (0200) bytes

 202C7372 65746361 72616863 20797472 6F662066 6F20656E 696C2074 73726966 first line of forty characters,  000000
 00000000 00000000 00000000 00000000 0A646E6F 6365730A 2E2E2E6F 7320726F or so....second................. 000020
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000040
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000060
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000080
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0000A0
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0000C0
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0000E0
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000100
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000120
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000140
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000160
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 000180
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0001A0
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0001C0
 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 ................................ 0001E0
exit: 0

=== an empty file shows nothing; as records, only the heading
file: EMPTY.TXT
|- 
$ DUMP EMPTY.TXT
$ DUMP/RECORDS EMPTY.TXT





~ Dump of file .*\]EMPTY\.TXT;1 on [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
File ID (0,0,0)   End of file block 0 / Allocated 16
exit: 0

=== refusals: no parameter, a bad range, a bad specification, a missing file
file: K.BIN
| k
$ DUMP
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ DUMP/BLOCKS=(START:2) K.BIN
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \START:2\
$ DUMP/BLOCKS=(COUNT=0) K.BIN
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \COUNT=0\
$ DUMP/BLOCKS=(LENGTH=2) K.BIN
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \LENGTH=2\
$ DUMP/BLOCKS=(START=x) K.BIN
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \START=X\
$ WRITE SYS$OUTPUT $STATUS
%X00038240
$ DUMP A]B
%DUMP-E-OPENIN, error opening A]B as input
-RMS-F-SYN, file specification syntax error
$ WRITE SYS$OUTPUT $STATUS
%X00038260
$ DUMP NOSUCH.BIN
~ %DUMP-E-OPENIN, error opening .*\]NOSUCH\.BIN; as input
-RMS-E-FNF, file not found
$ WRITE SYS$OUTPUT $STATUS
%X10951238
$ DUMP [.NODIR]K.BIN
~ %DUMP-E-OPENIN, error opening .*\.NODIR\]K\.BIN; as input
-RMS-E-FNF, file not found
exit: 1

=== a file that tells no size (as those of /proc) is shown with what it holds; a device is refused
platforms: linux
$ PIPE DUMP/RECORDS ROOT:[proc]version. | SEARCH SYS$PIPE "End of file block","Linux version"
File ID (0,0,0)   End of file block 1 / Allocated 16
~  [0-9A-F]{8} [0-9A-F]{8} [0-9A-F]{8} 756E694C Linux version .* 000000
$ DUMP ROOT:[dev]null.
%DUMP-E-OPENIN, error opening ROOT:[dev]null.;1 as input
-RMS-F-DEV, error in device name or inappropriate device type for operation
exit: 4
