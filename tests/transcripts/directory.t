# DIRECTORY over real directories: headings, brief columns, detail lines, full blocks,
# trailers and grand totals, and its messages.

platforms: linux windows

=== DIRECTORY alone: a heading, the names in four columns and the trailer
file: notes.txt
| some notes
file: Alpha.C
| int x;
file: zeta
|
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

Alpha.C;1           notes.txt;1         zeta.;1             

Total of 3 files.
exit: 0

=== names with blanks, dots, carets and mixed case are escaped and sorted without case
file: my file.txt
| a
file: archive.tar.gz
| b
file: ca^ret.Txt
| c
file: README
| d
file: .profile
| e
file: lib.old/x.c
| f
file: Zebra.DAT
| g
file: a name that is rather long.text
| h
file: b.b
| i
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

.profile;1          a^_name^_that^_is^_rather^_long.text;1  archive^.tar.gz;1  
b.b;1               ca^^ret.Txt;1       lib^.old.DIR;1      my^_file.txt;1     
README.;1           Zebra.DAT;1         

Total of 9 files.
exit: 0

=== a specification typed in another case finds the host's spelling
file: Src/Main.C
| int main;
file: Src/util.h
| int u;
$ DIRECTORY [.SRC]MAIN.c

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Src\]

Main.C;1            

Total of 1 file.
$ DIRECTORY [.src]*.H;*

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Src\]

util.h;1            

Total of 1 file.
exit: 0

=== /SIZE in bytes and in blocks, with the allocation under /SIZE=ALL
file: big.dat
|* 999 x
$ DIRECTORY/SIZE BIG.DAT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

big.dat;1                1KB

Total of 1 file, 1KB
$ DIRECTORY/SIZE=ALL BIG.DAT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

big.dat;1                1KB/8KB      

Total of 1 file, 1KB/8KB
$ SET PROCESS/UNITS=BLOCKS
$ DIRECTORY/SIZE=all BIG.DAT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

big.dat;1                  2/16       

Total of 1 file, 2/16
exit: 0

=== /SIZE of an empty file, a one-block file and a directory
file: empty.txt
file: one.txt
| x
file: Sub/inner.txt
| y
$ DIRECTORY/SIZE

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

empty.txt;1              0KB
one.txt;1             0.50KB
Sub.DIR;1             0.50KB

Total of 3 files, 1KB
$ SET PROCESS/UNITS=BLOCKS
$ DIRECTORY/SIZE=ALL

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

empty.txt;1                0/16       
one.txt;1                  1/16       
Sub.DIR;1                  1/16       

Total of 3 files, 2/48
exit: 0

=== /DATE puts the date of a long name on the next line
file: short.txt
| s
file: a-name-of-twenty-chars.txt
| l
$ DIRECTORY/DATE

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a-name-of-twenty-chars.txt;1
~                      [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ short\.txt;1          [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d

Total of 2 files.
exit: 0

=== /OWNER and /PROTECTION, alone and with the other fields; a read-only file
platforms: linux
file: one.txt
| x
file: ro.txt
| r
mode: 0444
file: run.sh
| :
mode: 0755
$ DIRECTORY/PROTECTION

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

one.txt;1            (RWD,RWD,R,R)
ro.txt;1             (R,R,R,R)
run.sh;1             (RWED,RWED,RE,RE)

Total of 3 files.
$ DIRECTORY/OWNER

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

~ one\.txt;1            \[[A-Z0-9_]+\]                         
~ ro\.txt;1             \[[A-Z0-9_]+\]                         
~ run\.sh;1             \[[A-Z0-9_]+\]                         

Total of 3 files.
$ DIRECTORY/SIZE/DATE/OWNER/PROTECTION

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

~ one\.txt;1             0\.50KB  [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d  \[[A-Z0-9_]+\]                           \(RWD,RWD,R,R\)
~ ro\.txt;1              0\.50KB  [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d  \[[A-Z0-9_]+\]                           \(R,R,R,R\)
~ run\.sh;1              0\.50KB  [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d  \[[A-Z0-9_]+\]                           \(RWED,RWED,RE,RE\)

Total of 3 files, 1KB
exit: 0

=== on Windows the protection follows the read-only attribute
platforms: windows
file: one.txt
| x
file: ro.txt
| r
mode: 0444
file: Sub/inner.txt
| i
$ DIRECTORY/PROTECTION

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

one.txt;1            (RWD,RWD,RWD,RWD)
ro.txt;1             (R,R,R,R)
Sub.DIR;1            (RWED,RWED,RWED,RWED)

Total of 3 files.
exit: 0

=== /FULL of a file, a read-only file and a directory, and the trailer with both sizes
platforms: linux
file: data.txt
| line
file: frozen.txt
| ice
mode: 0444
file: Logs/old.log
| old
$ DIRECTORY/FULL

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

data.txt;1                    File ID:  (0,0,0)             
~ Size:         0\.50KB/8KB      Owner:    \[[A-Z0-9_]+\]
~ Created:    [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Modified:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d \(1\)
Expires:    <None specified>
Backup:     <No backup recorded>
Effective:  <None specified>
Recording:  <None specified>
~ Accessed:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Attr Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Data Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
Linkcount:  1
File organization:  Sequential
Shelved state:      Online 
Caching attribute:  Writethrough
File attributes:    Allocation: 16, Extend: 0, Global buffer count: 0
                    No version limit
Record format:      Stream_LF, maximum 0 bytes, longest 0 bytes
Record attributes:  Carriage return carriage control
RMS attributes:     None
Journaling enabled: None
File protection:    System:RWD, Owner:RWD, Group:R, World:R
Access Cntrl List:  None
Client attributes:  None

frozen.txt;1                  File ID:  (0,0,0)             
~ Size:         0\.50KB/8KB      Owner:    \[[A-Z0-9_]+\]
~ Created:    [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Modified:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d \(1\)
Expires:    <None specified>
Backup:     <No backup recorded>
Effective:  <None specified>
Recording:  <None specified>
~ Accessed:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Attr Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Data Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
Linkcount:  1
File organization:  Sequential
Shelved state:      Online 
Caching attribute:  Writethrough
File attributes:    Allocation: 16, Extend: 0, Global buffer count: 0
                    No version limit
Record format:      Stream_LF, maximum 0 bytes, longest 0 bytes
Record attributes:  Carriage return carriage control
RMS attributes:     None
Journaling enabled: None
File protection:    System:R, Owner:R, Group:R, World:R
Access Cntrl List:  None
Client attributes:  None

Logs.DIR;1                    File ID:  (0,0,0)             
~ Size:         0\.50KB/8KB      Owner:    \[[A-Z0-9_]+\]
~ Created:    [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Modified:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d \(1\)
Expires:    <None specified>
Backup:     <No backup recorded>
Effective:  <None specified>
Recording:  <None specified>
~ Accessed:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Attr Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Data Mod:   [ \d]\d-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
Linkcount:  1
File organization:  Sequential
Shelved state:      Online 
Caching attribute:  Writethrough
File attributes:    Allocation: 16, Extend: 0, Global buffer count: 0
                    No version limit
Record format:      Variable length, maximum 512 bytes, longest 512 bytes
Record attributes:  Carriage return carriage control
RMS attributes:     None
Journaling enabled: None
File protection:    System:RWED, Owner:RWED, Group:RE, World:RE
Access Cntrl List:  None
Client attributes:  None


Total of 3 files, 1KB/24KB
exit: 0

=== /COLUMNS clamps its value and refuses one that is no number; one column pads the names to 19
file: a.txt
| a
file: b.txt
| b
file: c.txt
| c
$ DIRECTORY/COLUMNS=0

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1            
b.txt;1            
c.txt;1            

Total of 3 files.
$ DIRECTORY/COLUMNS=12

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1   b.txt;1   c.txt;1   

Total of 3 files.
$ DIRECTORY/COLUMNS=2

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1                                 b.txt;1                                
c.txt;1                                 

Total of 3 files.
$ DIRECTORY/COLUMNS=xyz
%DCL-W-IVVALUE, invalid value syntax - check use of special characters
 \xyz\
$ DIRECTORY/SIZE=FOO
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \FOO\
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038240"
$ DIRECTORY *.TXT;X
%DIRECT-E-OPENIN, error opening *.TXT;X as input
-RMS-F-SYN, file specification syntax error
exit: 1

=== /NOHEADING shows full specifications; /NOTRAILING drops the trailers
file: a.txt
| a
file: Sub/b.txt
| b
$ DIRECTORY/NOHEADING
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]a\.txt;1
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]Sub\.DIR;1

Total of 2 files.
$ DIRECTORY/NOTRAILING [...]

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             Sub.DIR;1           

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]

b.txt;1             
$ DIRECTORY/NOHEADING/SIZE A.TXT
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]a\.txt;1
                      0.50KB

Total of 1 file, 0.50KB
exit: 0

=== /TOTAL counts without listing; with no heading and no trailer it prints nothing
file: a.txt
| a
file: b.txt
| b
$ DIRECTORY/TOTAL

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]


Total of 2 files.
$ DIRECTORY/TOTAL/NOHEADING/NOTRAILING
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
exit: 0

=== [...] lists every directory of the tree and a grand total
file: top.txt
| t
file: One/a.txt
| a
file: One/Deeper/b.txt
| b
file: two/c.txt
| c
$ DIRECTORY [...]

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

One.DIR;1           top.txt;1           two.DIR;1           

Total of 3 files.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.One\]

a.txt;1             Deeper.DIR;1        

Total of 2 files.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.One\.Deeper\]

b.txt;1             

Total of 1 file.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.two\]

c.txt;1             

Total of 1 file.

Grand total of 4 directories, 7 files.
$ DIRECTORY/SIZE [...]*.TXT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

top.txt;1             0.50KB

Total of 1 file, 0.50KB

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.One\]

a.txt;1               0.50KB

Total of 1 file, 0.50KB

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.One\.Deeper\]

b.txt;1               0.50KB

Total of 1 file, 0.50KB

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.two\]

c.txt;1               0.50KB

Total of 1 file, 0.50KB

Grand total of 4 directories, 4 files, 2KB
exit: 0

=== two specifications of one directory are two groups; a comma list and blanks
file: a.txt
| a
file: b.dat
| b
$ DIRECTORY *.TXT,*.DAT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             

Total of 1 file.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

b.dat;1             

Total of 1 file.

Grand total of 2 directories, 2 files.
$ DIRECTORY A.TXT, B.DAT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             

Total of 1 file.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

b.dat;1             

Total of 1 file.

Grand total of 2 directories, 2 files.
exit: 0

=== a missing directory, a missing device and a bad specification
file: a.txt
| a
$ SET NOON
$ DIRECTORY [.NOPE]
~ %DIRECT-E-OPENIN, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]\*\.\*;\* as input
-RMS-E-DNF, directory not found
-SYSTEM-W-NOSUCHFILE, no such file
$ SHOW SYMBOL $STATUS
  $STATUS == "%X0001C04A"
$ DIRECTORY NOSUCH:[X]Y.Z;2
%DIRECT-E-OPENIN, error opening NOSUCH:Y.Z;2 as input
-RMS-E-DNF, directory not found
-SYSTEM-W-NOSUCHFILE, no such file
$ DIRECTORY [A
%DIRECT-E-OPENIN, error opening [A as input
-RMS-F-SYN, file specification syntax error
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038260"
$ DIRECTORY [.NOPE],[]A.TXT
~ %DIRECT-E-OPENIN, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]\*\.\*;\* as input
-RMS-E-DNF, directory not found
-SYSTEM-W-NOSUCHFILE, no such file

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             

Total of 1 file.
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
exit: 0

=== nothing found is a warning, left out after an error
file: a.txt
| a
$ DIRECTORY NOSUCH.FILE
%DIRECT-W-NOFILES, no files found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10018290"
$ DIRECTORY [.NOPE]
~ %DIRECT-E-OPENIN, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]\*\.\*;\* as input
-RMS-E-DNF, directory not found
-SYSTEM-W-NOSUCHFILE, no such file
$ DIRECTORY NOSUCH.FILE
$ SHOW SYMBOL $STATUS
  $STATUS == "%X0001C04A"
exit: 2

=== /OUTPUT writes the listing to a file, .LIS by default
file: a.txt
| a
$ DIRECTORY/OUTPUT=LISTING A.TXT
$ DIRECTORY/OUTPUT=NOSUCH:X A.TXT
%DCL-E-OPENOUT, error opening NOSUCH:X.; as output
-RMS-E-PRV, no such device: NOSUCH
$ DIRECTORY/OUTPUT=[A A.TXT
%DCL-E-OPENOUT, error opening [A as output
-RMS-F-SYN, file specification syntax error
$ DIRECTORY/NOOUTPUT A.TXT

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             

Total of 1 file.
$ TYPE LISTING.LIS

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             

Total of 1 file.
exit: 0

=== directories made by CREATE/DIRECTORY show as name.DIR even when empty
$ CREATE/DIRECTORY [.Empty]
$ CREATE/DIRECTORY [.lib^.old]
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

Empty.DIR;1         lib^.old.DIR;1      

Total of 2 files.
$ DIRECTORY [.EMPTY]
%DIRECT-W-NOFILES, no files found
exit: 1

=== an /OUTPUT file that cannot be written to the end is reported
platforms: linux
file: a.txt
| a
$ DIRECTORY/OUTPUT=ROOT:[dev]full. A.TXT
%DIRECT-E-WRITEERR, error writing ROOT:[dev]full.
-RMS-E-PRV, write /dev/full: No space left on device
$ SHOW SYMBOL $STATUS
  $STATUS == "%X1001C04A"
exit: 2

=== every name shown can be typed back and names that file alone
platforms: linux
file: per%cent.txt
| percent
file: perXcent.txt
| x
file: st*r.txt
| star
file: a!b.txt
| bang
file: q"x.txt
| quote
file: br[x].txt
| bracket
$ DIRECTORY/NOHEADING/NOTRAILING
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\^!b\.txt;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]br\^\[x\^\]\.txt;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]per\^%cent\.txt;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]perXcent\.txt;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]q\^"x\.txt;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]st\^\*r\.txt;1
$ TYPE per^%cent.txt;1,st^*r.txt;1,a^!b.txt;1,q^"x.txt;1,br^[x^].txt;1 ! a comment
percent
 
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]st\^\*r\.txt;1
 
star
 
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]a\^!b\.txt;1
 
bang
 
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]q\^"x\.txt;1
 
quote
 
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]br\^\[x\^\]\.txt;1
 
bracket
$ DELETE per^%cent.txt;1
$ DIRECTORY/NOHEADING/NOTRAILING per*.*
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]perXcent\.txt;1
exit: 0
