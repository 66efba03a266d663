# CREATE, DELETE and PURGE over real directories.

platforms: linux windows

=== CREATE at the terminal takes the lines up to the end of input
$ CREATE NOTES.TXT
$ first line
$   second line, indented
expect-file: NOTES.TXT
| first line
|   second line, indented
exit: 0

=== CREATE in a procedure takes the lines up to the next dollar line
file: make.com
| $ CREATE/LOG New.Txt
| alpha
|
|   ! indented, with an exclamation mark
| $ TYPE NEW.TXT
| $ CREATE EMPTY.DAT
| $ DIRECTORY/SIZE/NOHEADING EMPTY.DAT
$ @MAKE
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]New\.Txt;1 created
alpha

  ! indented, with an exclamation mark
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]EMPTY\.DAT;1
                         0KB

Total of 1 file, 0KB
expect-file: New.Txt
| alpha
|
|   ! indented, with an exclamation mark
expect-file: EMPTY.DAT
exit: 0

=== CREATE of an existing file replaces its contents, whatever case it is typed in
file: Old File.txt
| the old contents
| more of them
file: make.com
| $ CREATE/LOG old^_FILE.TXT
| new
| $ TYPE OLD^_FILE.TXT
| $ DIRECTORY
$ @MAKE
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]Old\^_File\.txt;1 created
new

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

make.com;1          Old^_File.txt;1     

Total of 2 files.
expect-file: Old File.txt
| new
exit: 0

=== CREATE into a directory typed in another case, and names with dots and carets
file: Deep/Er/keep.txt
| k
file: make.com
| $ CREATE/LOG [.deep.ER]a^.b^^c.Txt
| dotted
| $ CREATE/LOG [.DEEP]README.
| no type
| $ DIRECTORY [.deep...]
$ @MAKE
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Deep\.Er\]a\^\.b\^\^c\.Txt;1 created
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Deep\]README\.;1 created

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Deep\]

Er.DIR;1            README.;1           

Total of 2 files.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Deep\.Er\]

a^.b^^c.Txt;1       keep.txt;1          

Total of 2 files.

Grand total of 2 directories, 4 files.
expect-file: Deep/Er/a.b^c.Txt
| dotted
expect-file: Deep/README
| no type
exit: 0

=== CREATE failures: no parameter, bad syntax, bad device, missing directory; the data lines are used up
file: make.com
| $ SET NOON
| $ CREATE
| $ CREATE [A
| $ CREATE NOSUCH:X.TXT
| $ CREATE [.NOPE]X.TXT
| lost line
| $ SHOW SYMBOL $STATUS
| $ DIRECTORY [.NOPE]
$ @MAKE
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
%CREATE-E-OPENOUT, error opening [A as output
-RMS-F-SYN, file specification syntax error
%CREATE-E-OPENOUT, error opening NOSUCH:X.TXT; as output
-RMS-F-DEV, error in device name or inappropriate device type for operation
~ %CREATE-E-OPENOUT, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]X\.TXT; as output
-RMS-E-DNF, directory not found
  $STATUS == "%X0001C04A"
~ %DIRECT-E-OPENIN, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]\*\.\*;\* as input
-RMS-E-DNF, directory not found
-SYSTEM-W-NOSUCHFILE, no such file
exit: 2

=== CREATE/FDL makes an empty file with the description's protection and names the rest once
platforms: linux
file: VAR.FDL
| TITLE "variable records"
| RECORD
|         FORMAT variable  ! host files are streams
|         SIZE 512
file: OLD.DAT
| old contents
file: MAKE.COM
| $ SET NOON
| $ CREATE/FDL=SYS$INPUT CONFIG.H
| FILE
|         ORGANIZATION sequential
|         PROTECTION (system:RWED, owner:RWED, group:RE, world:)
| RECORD
|         FORMAT stream_lf
|         CARRIAGE_CONTROL carriage_return
| $ CREATE/FDL=VAR OLD.DAT
| $ CREATE/FDL="RECORD; FORMAT STREAM_LF" S.TXT
| $ CREATE/FDL=NOPE X.Y
| $ CREATE/PROTECTION=(O:RWE,G,W) P.TXT
| $ CREATE/DIRECTORY/VERSION_LIMIT=1/PROTECTION=(O:RWE,G,W) [.SUB]
| $ DIRECTORY/SIZE/PROTECTION/NOHEADING/NOTRAILING CONFIG.H,OLD.DAT,S.TXT,P.TXT,SUB.DIR
$ @MAKE
%CREATE-I-FDLIGNORED, not supported on this host, ignored: RECORD FORMAT variable, RECORD SIZE 512
~ %CREATE-E-OPENIN, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.FDL; as input
-RMS-E-FNF, file not found
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]CONFIG\.H;1
                         0KB  (RWED,RWED,RE,)
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]OLD\.DAT;1
                         0KB  (RWD,RWD,R,R)
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]S\.TXT;1
                         0KB  (RWD,RWD,R,R)
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]P\.TXT;1
                         0KB  (RWED,RWED,,)
~ (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]SUB\.DIR;1
                      0.50KB  (RWED,RWED,,)
expect-file: CONFIG.H
expect-file: OLD.DAT
exit: 0

=== CREATE/SYMLINK makes a link to the target exactly as typed
platforms: linux
file: target.txt
| aimed at
$ CREATE/SYMLINK=target.txt LINK.TXT
$ TYPE LINK.TXT
aimed at
$ CREATE/SYMLINK=target.txt LINK.TXT
~ %CREATE-E-OPENOUT, error opening (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]LINK\.TXT; as output
-RMS-E-PRV, symlink target.txt {{TMP}}/LINK.TXT: File exists
$ SHOW SYMBOL $STATUS
  $STATUS == "%X1001C04A"
exit: 2

=== CREATE/DIRECTORY makes every missing level; again it says the directory exists
$ CREATE/DIRECTORY/LOG [.A.B.C]
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.A\.B\.C\] created
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ CREATE/DIRECTORY [.a.b.c]
%CREATE-I-EXISTS, [.a.b.c] already exists
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10911293"
$ CREATE/DIRECTORY/LOG [.A.B.D],[.X]
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.A\.B\.D\] created
~ %CREATE-I-CREATED, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.X\] created
$ DIRECTORY [...]

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

A.DIR;1             X.DIR;1             

Total of 2 files.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.A\]

B.DIR;1             

Total of 1 file.

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.A\.B\]

C.DIR;1             D.DIR;1             

Total of 2 files.

Grand total of 3 directories, 5 files.
exit: 0

=== CREATE/DIRECTORY failures go on with the next item
file: plain
| a file where a directory would go
$ SET NOON
$ CREATE/DIRECTORY [A,NOSUCH:[X],[.plain.sub],[.Ok]
%CREATE-E-DIRNOTCRE, [A directory file not created
-RMS-F-SYN, file specification syntax error
%CREATE-E-DIRNOTCRE, NOSUCH:[X] directory file not created
-RMS-F-DEV, error in device name or inappropriate device type for operation
~ %CREATE-E-DIRNOTCRE, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.plain\.sub\] directory file not created
~ -RMS-E-PRV, mkdir (/z)?\{\{TMP\}\}/plain: not a directory
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ DIRECTORY *.DIR

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

Ok.DIR;1            

Total of 1 file.
exit: 0

=== DELETE insists on a version and deletes nothing without one
file: a.txt
| a
file: b.txt
| b
$ SET NOON
$ DELETE A.TXT;,B.TXT
%DELETE-E-DELVER, explicit version number or wild card required
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10938242"
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             b.txt;1             

Total of 2 files.
$ DELETE A.TXT;
$ DELETE B.TXT;*
$ DIRECTORY
%DIRECT-W-NOFILES, no files found
exit: 1

=== DELETE of names with blanks, carets and dots, typed in another case; empty and read-only files
file: My File.TXT
| m
file: ca^ret
| c
file: x.y.z
| x
file: empty.dat
file: Read Only.txt
| r
mode: 0444
$ DELETE/LOG my^_file.txt;1,CA^^RET.;
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]My\^_File\.TXT;1 deleted \(8KB\)
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]ca\^\^ret\.;1 deleted \(8KB\)
%DELETE-I-TOTAL, 2 files deleted (16KB)
$ DELETE/LOG X^.Y.Z;,EMPTY.DAT;*
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]x\^\.y\.z;1 deleted \(8KB\)
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]empty\.dat;1 deleted \(8KB\)
%DELETE-I-TOTAL, 2 files deleted (16KB)
$ DELETE/LOG read^_only.TXT;
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]Read\^_Only\.txt;1 deleted \(8KB\)
$ DIRECTORY
%DIRECT-W-NOFILES, no files found
exit: 1

=== DELETE [.SUB]*.*;* empties a directory; SUB.DIR; goes only when it is empty
file: Sub/one.txt
| 1
file: Sub/two.txt
| 2
file: Sub/Inner/three.txt
| 3
$ SET NOON
$ DELETE SUB.DIR;
~ %DELETE-W-FILNOTDEL, error deleting (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]Sub\.DIR;1
-RMS-E-MKD, ACP could not mark file for deletion
-SYSTEM-F-DIRNOTEMPTY, directory file is not empty
$ SHOW SYMBOL $STATUS
  $STATUS == "%X109311F0"
$ DELETE/LOG [.SUB]*.TXT;*
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]one\.txt;1 deleted \(8KB\)
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]two\.txt;1 deleted \(8KB\)
%DELETE-I-TOTAL, 2 files deleted (16KB)
$ DELETE/LOG [.SUB.INNER]*.*;*,[.SUB]INNER.DIR;
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Sub\.Inner\]three\.txt;1 deleted \(8KB\)
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]Inner\.DIR;1 deleted \(8KB\)
%DELETE-I-TOTAL, 2 files deleted (16KB)
$ DELETE/LOG SUB.DIR;
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]Sub\.DIR;1 deleted \(8KB\)
$ DIRECTORY
%DIRECT-W-NOFILES, no files found
exit: 1

=== DELETE/LOG counts the allocations; in blocks when SET PROCESS/UNITS=BLOCKS says so
file: big.dat
|* 8999 x
file: small.dat
| s
file: third.dat
| t
$ SET PROCESS/UNITS=BLOCKS
$ DELETE/LOG BIG.DAT;
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]big\.dat;1 deleted \(32 blocks\)
$ SET PROCESS/UNITS=BYTES
$ DELETE/LOG *.DAT;*
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]small\.dat;1 deleted \(8KB\)
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]third\.dat;1 deleted \(8KB\)
%DELETE-I-TOTAL, 2 files deleted (16KB)
exit: 0

=== DELETE/CONFIRM: an empty answer keeps a file, YES deletes, Q stops before the rest
file: a.txt
| a
file: b.txt
| b
file: c.txt
| c
file: d.txt
| d
$ DELETE/CONFIRM/LOG *.TXT;*
$
$ yes
~ %DELETE-I-FILDEL, (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]b\.txt;1 deleted \(8KB\)
$ what
$ n
$ Q
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             c.txt;1             d.txt;1             

Total of 3 files.
exit: 0

=== DELETE search failures go on with the other specifications
file: a.txt
| a
$ SET NOON
$ DELETE NOPE.TXT;,[.NOPE]X.Y;*,NOSUCH:X.TXT;,[]A.TXT;
~ %DELETE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT;
-RMS-E-FNF, file not found
~ %DELETE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]X\.Y;\*
-RMS-E-DNF, directory not found
%DELETE-W-SEARCHFAIL, error searching for NOSUCH:X.TXT;
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10951238"
$ DELETE NOPE.TXT;
~ %DELETE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT;
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10951238"
$ DIRECTORY
%DIRECT-W-NOFILES, no files found
exit: 1

=== a version that does not exist names no file: only version 1 (or none, 0, a wildcard) is there
file: OUT.TMP
| kept
file: CLEAN.COM
| $ SET NOON
| $ WRITE SYS$OUTPUT "[", F$SEARCH("OUT.TMP;2"), "] [", F$SEARCH("OUT.TMP;-1"), "]"
| $ DELETE OUT.TMP;2
| $ DELETE OUT.TMP;-1
| $ TYPE OUT.TMP;2
| $ WRITE SYS$OUTPUT F$PARSE(F$SEARCH("OUT.TMP;1"),,,"NAME"), F$PARSE(F$SEARCH("OUT.TMP;0"),,,"TYPE")
| $ TYPE OUT.TMP;%
| $ DELETE OUT.TMP;1
| $ WRITE SYS$OUTPUT "[", F$SEARCH("OUT.TMP;*"), "]"
$ @CLEAN
[] []
~ %DELETE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TMP;2
-RMS-E-FNF, file not found
~ %DELETE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TMP;-1
-RMS-E-FNF, file not found
~ %TYPE-W-SEARCHFAIL, error searching for (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TMP;2
-RMS-E-FNF, file not found
OUT.TMP
kept
[]
exit: 0

=== DELETE parameter errors; DELETE/SYMBOL still deletes symbols
$ SET NOON
$ DELETE
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ DELETE A.TXT;,[B
%DELETE-E-PARSEFAIL, error parsing A.TXT;,[B
-RMS-F-SYN, file specification syntax error
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038260"
$ X = 1
$ DELETE/SYMBOL X
$ SHOW SYMBOL X
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
exit: 1

=== PURGE does nothing and succeeds: versions are not kept
file: a.txt
| a
file: b.txt
| b
$ PURGE/LOG/KEEP=0 [.NOWHERE]*.*,[A
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ PURGE
$ DIRECTORY

~ Directory (ROOT|Z):\[tmp\.korvane-t-[a-z0-9_]+\]

a.txt;1             b.txt;1             

Total of 2 files.
exit: 0

=== CREATE that cannot write its data reports it (a full disk)
platforms: linux
$ CREATE ROOT:[dev]full.
$ a line
%CREATE-E-WRITEERR, error writing ROOT:[dev]full.;1
-RMS-E-PRV, write /dev/full: No space left on device
exit: 2

=== DELETE of a specification without a name deletes nothing, also through a symbol that substitutes to nothing
platforms: linux
file: keep.tmp
| keep
file: run.com
| $ DELETE 'TMP_FILE';*
| $ DELETE 'NAME'.TMP;*
$ @RUN
~ %DELETE-E-NONAME, no file name in ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]\.;\*
-DELETE-I-NOTDEL, nothing deleted: give a name, or * for every name
$ DELETE 'NAME'.TMP;*
~ %DELETE-W-SEARCHFAIL, error searching for ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]\.TMP;\*
-RMS-E-FNF, file not found
$ DIRECTORY/NOHEADING/NOTRAILING
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]keep\.tmp;1
~ ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]run\.com;1
exit: 0
