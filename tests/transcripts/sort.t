# SORT: lines in byte order of the whole line or of /KEY ranges, stably, to the terminal
# or a file; key errors, missing files, the output that cannot be written, and the
# command's own input.
platforms: linux windows

=== no /KEY: plain byte order, upper case before lower case, digits before letters
file: IN.TXT
| pear
| Apple
| 10
| 9
| banana
| apple
| Zebra
$ SORT IN.TXT OUT.TXT
$ TYPE OUT.TXT
10
9
Apple
Zebra
apple
banana
pear
$ SORT IN.TXT SYS$OUTPUT:
10
9
Apple
Zebra
apple
banana
pear
exit: 0

=== a key of two bytes from the third: shorter lines first, in their input order
file: IN.TXT
| xxb2
| a
| yya1
| zz
| wwa1 second
| b
$ SORT/KEY=(POSITION:3,SIZE:2) IN.TXT TT
a
zz
b
yya1
wwa1 second
xxb2
exit: 0

=== a second key decides between lines equal in the first; DESCENDING reverses a key
file: IN.TXT
| A2
| B1
| A1
| Z3
| B2
$ SORT/KEY=(POS:1,SIZE:1,DESC) IN.TXT TT
Z3
B1
B2
A2
A1
$ SORT/KEY=(POS:1,SIZE:1)/KEY=(POS:2,SIZE:1,DESCENDING) IN.TXT TT
A2
A1
B2
B1
Z3
exit: 0

=== NUMBER and CHARACTER change nothing: keys compare as bytes
file: IN.TXT
| 9
| 10
| 100
$ SORT/KEY=(NUMBER) IN.TXT TT
10
100
9
$ SORT/KEY=(CHARACTER,ASCENDING) IN.TXT TT
10
100
9
exit: 0

=== /NODUPLICATES keeps the first line of each run equal in the keys
file: IN.TXT
| banana
| apple
| blueberry
| avocado
| apple
| cherry
$ SORT/NODUPLICATES/KEY=(SIZE:1) IN.TXT TT
apple
banana
cherry
$ SORT/NODUPLICATES IN.TXT TT
apple
avocado
banana
blueberry
cherry
exit: 0

=== bad keys: a size or position below 1, an unknown keyword
file: IN.TXT
| a
$ SORT/KEY=(SIZE:0) IN.TXT TT
%SORT-E-KEY_LEN, invalid key length, key number 1, length 0
$ SHOW SYMBOL $STATUS
  $STATUS == "%X101C80AA"
$ SORT/KEY=(POSITION:0) IN.TXT TT
%SORT-E-KEY_LEN, invalid key length, key number 1, length 0
$ SORT/KEY=(POS:1)/KEY=(POS:2,SIZE:-3) IN.TXT TT
%SORT-E-KEY_LEN, invalid key length, key number 2, length 0
$ SORT/KEY=(POS:x,SIZE:4) IN.TXT TT
%SORT-E-KEY_LEN, invalid key length, key number 1, length 4
$ SORT/KEY=(colour:3) IN.TXT TT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \COLOUR\
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038080"
exit: 1

=== missing parameters, a bad input specification, an input not found, an output that cannot be made
file: IN.TXT
| b
| a
$ SORT IN.TXT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ SORT "IN[.TXT" TT
%SORT-F-PARSEFAIL, error parsing IN[.TXT
-RMS-F-SYN, file specification syntax error
$ SORT NONE.TXT TT
~ %SORT-F-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NONE\.TXT; as input
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X101C109C"
$ SORT IN.TXT [.NODIR]OUT.TXT
%SORT-F-OPENOUT, error opening [.NODIR]OUT.TXT as output
~ -RMS-E-PRV, .*
exit: 4

=== an output file is written only after the whole sort succeeded
file: IN.TXT
| b
| a
file: OUT.TXT
| kept
$ SORT/KEY=(SIZE:0) IN.TXT OUT.TXT
%SORT-E-KEY_LEN, invalid key length, key number 1, length 0
$ TYPE OUT.TXT
kept
$ SORT IN.TXT IN.TXT
$ TYPE IN.TXT
a
b
exit: 0

=== a line longer than 16 MiB stops the sort with READERR before anything is written
file: IN.TXT
| b
|* 16777217 x
| a
file: SORTIT.COM
| $ SET NOON
| $ SORT IN.TXT IN.TXT
| $ WRITE SYS$OUTPUT $STATUS
| $ SORT SYS$INPUT TT
| b
| a
| $ PIPE TYPE IN.TXT | SORT SYS$PIPE TT
$ @SORTIT
~ %SORT-F-READERR, error reading (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]IN\.TXT;1
-RMS-E-RTB, record longer than 16777216 bytes, too large for user's buffer
%X101C109C
a
b
%SORT-F-READERR, error reading SYS$INPUT
-RMS-E-RTB, record longer than 16777216 bytes, too large for user's buffer
expect-file: IN.TXT
| b
|* 16777217 x
| a
exit: 4

=== Windows line ends are removed; a last line without a line end counts
file: IN.TXT
|= b\r
|= c\r
|- a
$ SORT IN.TXT OUT.TXT
expect-file: OUT.TXT
| a
| b
| c
exit: 0

=== SYS$INPUT in a procedure sorts the data lines up to the next command
file: SORTIT.COM
| $ SORT SYS$INPUT SYS$OUTPUT
| delta
| alpha
| charlie
| $ SORT/KEY=(POS:2,SIZE:1) sys$pipe: TT:
| xb
| ya
| $ EXIT
$ @SORTIT
alpha
charlie
delta
ya
xb
exit: 0
