# COPY, RENAME and APPEND over real directories: target names, concatenation, the null
# device, search failures, and the refusals that keep an input from being destroyed.
platforms: linux windows

=== COPY keeps the input's type unless the output names one; a bare dot means no type
file: A.TXT
| alpha
$ COPY/LOG A.TXT B
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 \(0\.50KB\)
$ COPY A.TXT C.
$ COPY A.TXT D.LIS
$ TYPE B.TXT,C,D.LIS
alpha
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.;1
 
alpha
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]D\.LIS;1
 
alpha
expect-file: B.TXT
| alpha
expect-file: C
| alpha
exit: 0

=== COPY *.TXT *.BAK copies each file under its own name; [.SUB] in another case keeps names
file: A.TXT
| alpha
file: B.TXT
| beta
file: Sub/keep.me
| kept
$ COPY/LOG *.TXT *.BAK
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.BAK;1 \(0\.50KB\)
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.BAK;1 \(0\.50KB\)
$ COPY/LOG A.TXT [.sub]
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]A\.TXT;1 \(0\.50KB\)
$ COPY *.TXT [.SUB]
$ SET PROCESS/UNITS=BLOCKS
$ COPY/LOG *.BAK [.SUB]*.OLD
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.BAK;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]A\.OLD;1 \(1 block\)
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.BAK;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]B\.OLD;1 \(1 block\)
expect-file: A.BAK
| alpha
expect-file: B.BAK
| beta
expect-file: Sub/A.TXT
| alpha
expect-file: Sub/B.TXT
| beta
expect-file: Sub/B.OLD
| beta
exit: 0

=== several inputs to one named output concatenate, bytes unchanged and no type taken over
file: A.TXT
|- no line end
file: B.TXT
| beta
$ COPY *.TXT E.OUT
$ COPY/LOG A.TXT,B.TXT C.TXT
~ %COPY-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.TXT;1 \(0\.50KB\)
~ %COPY-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.TXT;1 \(0\.50KB\)
$ COPY A.TXT,B.TXT D
expect-file: C.TXT
| no line endbeta
expect-file: D
| no line endbeta
expect-file: E.OUT
| no line endbeta
exit: 0

=== COPY to NL: reads the files and writes nothing
file: A.TXT
| alpha
$ COPY A.TXT NL:
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ COPY A.TXT nl:
$ TYPE NL.*
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NL\.\*;
-RMS-E-FNF, file not found
exit: 1

=== an existing target is replaced whole, no partial file is left, a read-only input copies
file: A.TXT
| new text
file: B.TXT
| old text that is longer than the new one
file: RO.TXT
| read only
mode: 0444
$ COPY A.TXT B.TXT
$ COPY RO.TXT COPY.TXT
$ TYPE *.KORVANE-PART
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.KORVANE-PART;
-RMS-E-FNF, file not found
expect-file: B.TXT
| new text
expect-file: COPY.TXT
| read only
exit: 1

=== a replaced file keeps its permission bits, also those the process's mask leaves out of new files
platforms: linux
file: A.TXT
| new
file: B.TXT
| old
mode: 0666
file: C.TXT
| c
mode: 0664
$ COPY A.TXT B.TXT
$ SORT A.TXT C.TXT
$ DIRECTORY/PROTECTION

~ Directory .*

A.TXT;1              (RWD,RWD,R,R)
B.TXT;1              (RWD,RWD,RWD,RWD)
C.TXT;1              (RWD,RWD,RWD,R)

Total of 3 files.
exit: 0

=== a target typed in another case than an existing file writes that file
file: A.TXT
| alpha
file: Notes.Txt
| old
$ COPY/LOG A.TXT NOTES.TXT
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Notes\.Txt;1 \(0\.50KB\)
$ TYPE notes.txt
alpha
expect-file: Notes.Txt
| alpha
exit: 0

=== names with blanks, dots and carets, and empty files
file: My Notes.txt
| blank
file: archive.tar.gz
| dots
file: a^b.txt
| caret
file: EMPTY.DAT
file: one,two.txt
| comma
$ COPY/LOG my^_notes.txt your^_notes.txt
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]My\^_Notes\.txt;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]your\^_notes\.txt;1 \(0\.50KB\)
$ COPY/LOG archive^.tar.gz copy^.tar.gz
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]archive\^\.tar\.gz;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]copy\^\.tar\.gz;1 \(0\.50KB\)
$ COPY/LOG a^^b.txt c^^d.*
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]a\^\^b\.txt;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]c\^\^d\.txt;1 \(0\.50KB\)
$ COPY/LOG EMPTY.DAT NEW.DAT
~ %COPY-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]EMPTY\.DAT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NEW\.DAT;1 \(0KB\)
$ COPY/LOG one^,two.txt,a^^b.txt three^,four.txt
~ %COPY-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]one\^,two\.txt;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]three\^,four\.txt;1 \(0\.50KB\)
~ %COPY-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]a\^\^b\.txt;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]three\^,four\.txt;1 \(0\.50KB\)
expect-file: three,four.txt
| comma
| caret
expect-file: your notes.txt
| blank
expect-file: copy.tar.gz
| dots
expect-file: c^d.txt
| caret
expect-file: NEW.DAT
exit: 0

=== a copy onto its own input is refused and the input kept, also within a concatenation
file: A.TXT
| precious
file: B.TXT
| other
$ COPY A.TXT A.TXT
~ %COPY-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 as output
-RMS-E-FLK, file is both input and output of this command
$ SHOW SYMBOL $STATUS
  $STATUS == "%X107110A2"
$ COPY a.txt *.*
~ %COPY-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 as output
-RMS-E-FLK, file is both input and output of this command
$ COPY A.TXT []
~ %COPY-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 as output
-RMS-E-FLK, file is both input and output of this command
$ COPY B.TXT,A.TXT a.txt
~ %COPY-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]a\.txt; as output
-RMS-E-FLK, file is both input and output of this command
expect-file: A.TXT
| precious
expect-file: B.TXT
| other
exit: 2

=== a comma list carries device and directory over to the next specification
file: A/X.TXT
| x in A
file: A/Y.TXT
| y in A
file: Y.TXT
| y at the top
file: B/keep.me
| kept
file: BUILD.COM
| $ COPY [.A]X.TXT,Y.TXT [.B]
| $ APPEND [.A]X.TXT,Y.TXT [.B]KEEP.ME
| $ TYPE [.B]X.TXT,Y.TXT
| $ DELETE [.B]X.TXT;,Y.TXT;
| $ DIRECTORY/NOHEADING/NOTRAILING [.B]
$ @BUILD
x in A
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.B\]Y\.TXT;1
 
y in A
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.B\]keep\.me;1
expect-file: B/keep.me
| kept
| x in A
| y in A
expect-file: Y.TXT
| y at the top
exit: 0

=== COPY/PROTECTION gives the copy that protection, also a concatenation and SYS$INPUT
platforms: linux
file: A.TXT
| alpha
mode: 0644
file: PROT.COM
| $ SET NOON
| $ COPY/PROTECTION=(S:RWED,O:RWED,G:RE,W) A.TXT B.TXT
| $ COPY/PROTECTION=(O:R,G,W) SYS$INPUT C.TXT
| from the data lines
| $ COPY/PROT=(W:RW) A.TXT,B.TXT D.TXT
| $ COPY/PROTECTION=(X:R) A.TXT E.TXT
| $ DIRECTORY/PROTECTION/NOHEADING/NOTRAILING
$ @PROT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \X\
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
                     (RWD,RWD,R,R)
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
                     (RWED,RWED,RE,)
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]C\.TXT;1
                     (R,R,,)
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]D\.TXT;1
                     (RWD,RWD,R,RWD)
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]PROT\.COM;1
                     (RWD,RWD,R,R)
expect-file: C.TXT
| from the data lines
exit: 0

=== directories are not copied; missing inputs are reported and the others still copied
file: Data/inner.txt
| inner
file: A.TXT
| alpha
$ COPY *.DIR X.TXT
~ %COPY-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.DIR;
-RMS-E-FNF, file not found
$ COPY NOPE.TXT,A.TXT Z.TXT
~ %COPY-E-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT; as input
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ COPY *.NONE,[.NODIR]A.TXT Y.TXT
~ %COPY-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.NONE;
-RMS-E-FNF, file not found
~ %COPY-E-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.NODIR\]A\.TXT; as input
-RMS-E-FNF, file not found
$ COPY/LOG DATA.* OUT.TXT
~ %COPY-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]DATA\.\*;
-RMS-E-FNF, file not found
expect-file: Z.TXT
| alpha
exit: 1

=== missing parameters, syntax errors and bad output devices
file: A.TXT
| alpha
$ COPY A.TXT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ COPY A[.TXT B
%COPY-E-PARSEFAIL, error parsing B
-RMS-F-SYN, file specification syntax error
$ COPY A.TXT B[
%COPY-E-PARSEFAIL, error parsing B[
-RMS-F-SYN, file specification syntax error
$ COPY A.TXT NOSUCH:[X]B.TXT
%COPY-E-OPENOUT, error opening NOSUCH:B.TXT; as output
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ SHOW SYMBOL $STATUS
  $STATUS == "%X0001C0F4"
exit: 4

=== a target in a missing directory, and a write that fails midway (the disk is full)
platforms: linux
file: A.TXT
| alpha
$ COPY A.TXT [.NODIR]B.TXT
~ %COPY-E-OPENOUT, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.NODIR\]B\.TXT;1 as output
-RMS-E-DNF, directory not found
$ COPY A.TXT ROOT:[dev]full.
%COPY-E-WRITEERR, error writing ROOT:[dev]full.;1
-RMS-E-PRV, write /dev/full: No space left on device
$ COPY A.TXT,A.TXT ROOT:[dev]full.
%COPY-E-WRITEERR, error writing ROOT:[dev]full.;1
-RMS-E-PRV, write /dev/full: No space left on device
exit: 2

=== RENAME moves files and directories
file: A.TXT
| alpha
file: Old Dir/inside.txt
| inside
file: Sub/keep.me
| kept
$ RENAME/LOG A.TXT B.DAT
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.DAT;1
$ RENAME/LOG b.dat [.SUB]
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.DAT;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]B\.DAT;1
$ RENAME/LOG old^_dir.DIR New^_Dir
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Old\^_Dir\.DIR;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]New\^_Dir\.DIR;1
$ RENAME/LOG [.sub]b.dat [.SUB]Mixed.Case
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]B\.DAT;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]Mixed\.Case;1
$ TYPE [.NEW^_DIR]*.*,[.SUB]MIXED.CASE
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.New\^_Dir\]inside\.txt;1
 
inside
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]Mixed\.Case;1
 
alpha
expect-file: Sub/Mixed.Case
| alpha
exit: 0

=== RENAME to version 1 of another name, or of its own name, which it has already
file: X.TMP
| x
file: Y.TMP
| y
file: MOVE.COM
| $ RENAME X.TMP X.;1
| $ RENAME/LOG Y.TMP Y;1
| $ WRITE SYS$OUTPUT $STATUS
| $ DIRECTORY/NOHEADING/NOTRAILING
$ @MOVE
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Y\.TMP;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Y\.TMP;1
%X00000001
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]MOVE\.COM;1
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]X\.;1
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Y\.TMP;1
expect-file: X
| x
exit: 0

=== RENAME may change only the case of a name
# Linux only: Wine keeps the old spelling when a rename changes only the case.
platforms: linux
file: Sub/Mixed.Case
| alpha
$ RENAME/LOG [.sub]MIXED.CASE [.sub]mixed.case
~ %RENAME-I-RENAMED, ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]Mixed\.Case;1 renamed to ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\]mixed\.case;1
expect-file: Sub/mixed.case
| alpha
exit: 0

=== RENAME to another device (the memory file system) copies and removes, and back again
platforms: linux
file: A.TXT
| moved twice
$ PID = F$GETJPI("","PID")
$ RENAME/LOG A.TXT ROOT:[dev.shm]korvane-'PID'.TXT
~ %RENAME-I-RENAMED, ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 renamed to ROOT:\[dev\.shm\]korvane-[0-9A-F]{8}\.TXT;1
$ TYPE A.TXT
~ %TYPE-W-SEARCHFAIL, error searching for ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;
-RMS-E-FNF, file not found
$ RENAME/LOG ROOT:[dev.shm]korvane-'PID'.TXT []
~ %RENAME-I-RENAMED, ROOT:\[dev\.shm\]korvane-[0-9A-F]{8}\.TXT;1 renamed to ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]korvane-[0-9A-F]{8}\.TXT;1
$ RENAME korvane-'PID'.TXT A.TXT
$ TYPE ROOT:[dev.shm]korvane-'PID'.TXT
~ %TYPE-W-SEARCHFAIL, error searching for ROOT:\[dev\.shm\]korvane-[0-9A-F]{8}\.TXT;
-RMS-E-FNF, file not found
expect-file: A.TXT
| moved twice
exit: 1

=== RENAME *.TXT *.OLD, a read-only file, and inputs that find nothing
file: A.TXT
| alpha
file: B.TXT
| beta
mode: 0444
$ RENAME/LOG *.TXT *.OLD
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.OLD;1
~ %RENAME-I-RENAMED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 renamed to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.OLD;1
$ RENAME NOPE.TXT X.TXT
~ %RENAME-E-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT;
-RMS-E-FNF, file not found
$ RENAME A.OLD NOSUCH:X.TXT
%RENAME-E-OPENOUT, error opening NOSUCH:X.TXT; as output
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ RENAME A.OLD [.NODIR]X.TXT
~ %RENAME-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.NODIR\]X\.TXT;1 as output
~ -RMS-E-PRV, rename .*A\.OLD.*X\.TXT.*
expect-file: A.OLD
| alpha
expect-file: B.OLD
| beta
exit: 2

=== APPEND needs an existing output unless /NEW_VERSION creates it; logs blocks, then records
file: A.TXT
| alpha
file: B.TXT
|- no line end
$ APPEND A.TXT OUT.TXT
~ %APPEND-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT; as output
-RMS-E-FNF, file not found
$ APPEND/NEW_VERSION/LOG A.TXT,B.TXT OUT.TXT
~ %APPEND-I-CREATED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT;1 created
~ %APPEND-S-COPIED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 copied to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT;1 \(1 block\)
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT;1 \(1 record\)
$ APPEND/LOG B.TXT,A.TXT,OUT.* out.txt
~ %APPEND-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]out\.txt; as output
-RMS-E-FLK, file is both input and output of this command
$ APPEND/LOG/NEW_VERSION B.TXT,A.TXT out.txt
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT;1 \(1 record\)
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]OUT\.TXT;1 \(1 record\)
expect-file: OUT.TXT
| alpha
| no line end
| no line end
| alpha
exit: 0

=== APPEND onto one of its inputs is refused and the file kept
file: A.TXT
| alpha
file: B.TXT
| beta
$ APPEND A.TXT A.TXT
~ %APPEND-E-OPENOUT, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT; as output
-RMS-E-FLK, file is both input and output of this command
$ SHOW SYMBOL $STATUS
  $STATUS == "%X107110A2"
expect-file: A.TXT
| alpha
exit: 2

=== APPEND stops at an input that finds nothing, before anything is appended
file: A.TXT
| alpha
file: OUT.TXT
| out
$ APPEND A.TXT,NOPE.TXT OUT.TXT
~ %APPEND-E-OPENIN, error opening [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT; as input
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X1071109A"
$ APPEND A.TXT NOSUCH:OUT.TXT
%APPEND-E-OPENOUT, error opening NOSUCH:OUT.TXT; as output
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ APPEND
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ APPEND A.TXT [OUT
%APPEND-E-PARSEFAIL, error parsing [OUT
-RMS-F-SYN, file specification syntax error
$ APPEND A[.TXT OUT.TXT
%APPEND-E-PARSEFAIL, error parsing OUT.TXT
-RMS-F-SYN, file specification syntax error
expect-file: OUT.TXT
| out
exit: 1

=== APPEND of empty, read-only and oddly named files to an output typed in another case
file: EMPTY.TXT
file: RO.TXT
| read only
mode: 0444
file: My File.v1.txt
| blanks and dots
file: Log.Txt
| log
$ APPEND/LOG EMPTY.TXT,RO.TXT,my^_file^.v1.txt LOG.TXT
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]EMPTY\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Log\.Txt;1 \(0 records\)
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]RO\.TXT;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Log\.Txt;1 \(1 record\)
~ %APPEND-S-APPENDED, [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]My\^_File\^\.v1\.txt;1 appended to [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]Log\.Txt;1 \(1 record\)
expect-file: Log.Txt
| log
| read only
| blanks and dots
exit: 0

=== a link renamed onto the file it leads to is refused; a copy onto a link replaces the linked file
platforms: linux
file: A.TXT
| precious
file: B.TXT
| new
$ CREATE/SYMLINK=A.TXT SA.TXT
$ RENAME SA.TXT A.TXT
~ %RENAME-E-OPENOUT, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1 as output
-RMS-E-FLK, file is both input and output of this command
$ TYPE A.TXT
precious
$ COPY B.TXT SA.TXT
$ TYPE A.TXT
new
$ DELETE SA.TXT;
$ TYPE A.TXT
new
exit: 0
