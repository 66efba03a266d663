# Where commands send their output: /OUTPUT files, PIPE redirections, channels and the
# null device. An output file is written beside its target and takes its place when the
# command ends; a file the command reads is never its output.
platforms: linux windows

=== /OUTPUT writes the output of SEARCH, TYPE, DUMP and CHECKSUM to the file
file: IN.TXT
| apple
| pear
$ SEARCH IN.TXT apple /OUTPUT=HITS
$ TYPE/OUTPUT=COPY.TXT IN.TXT
$ DUMP/RECORDS/OUTPUT=DUMP.LIS IN.TXT
$ CHECKSUM/ALGORITHM=MD5/OUTPUT=SUM.TXT IN.TXT
$ SEARCH DUMP.LIS "Record number"
Record number 1 (00000001), 5 (0005) bytes, RFA(0001,0000,0000)
Record number 2 (00000002), 4 (0004) bytes, RFA(0001,0000,0000)
$ WRITE SYS$OUTPUT CHECKSUM$CHECKSUM
B0CBAD560575D2BB909F5DEF813FDC79
expect-file: HITS.LIS
| apple
expect-file: COPY.TXT
| apple
| pear
expect-file: SUM.TXT
| B0CBAD560575D2BB909F5DEF813FDC79
exit: 0

=== /OUTPUT to a channel opened with OPEN/WRITE adds to its file, in order
file: IN.TXT
| #define HAVE_A 1
| #define HAVE_B 1
$ OPEN/WRITE H CONFIG.H
$ WRITE H "/* generated */"
$ SEARCH IN.TXT HAVE_B /OUTPUT=H
$ TYPE IN.TXT /OUTPUT=H:
$ WRITE H "/* end */"
$ CLOSE H
expect-file: CONFIG.H
| /* generated */
| #define HAVE_B 1
| #define HAVE_A 1
| #define HAVE_B 1
| /* end */
exit: 0

=== the null device swallows output however it is named
file: IN.TXT
| data
$ TYPE IN.TXT /OUTPUT=NLA0:
$ SEARCH IN.TXT data /OUTPUT=_NL:
$ DIRECTORY/OUTPUT=_NLA0:
$ COPY IN.TXT _NLA0:
$ COPY IN.TXT NL:
$ DEFINE/USER_MODE SYS$OUTPUT _NLA0:
$ TYPE IN.TXT
$ PIPE TYPE IN.TXT > NL:
$ WRITE SYS$OUTPUT $STATUS
%X00000001
$ DIRECTORY/NOHEADING/NOTRAILING
~ .*\]IN\.TXT;1
exit: 0

=== a redirection or /OUTPUT that names one of the command's inputs is refused and the input stays
platforms: linux
file: IN.TXT
| b
| a
$ SET NOON
$ CREATE/SYMLINK=IN.TXT LINK.TXT
$ PIPE TYPE IN.TXT > IN.TXT
~ %TYPE-E-OPENIN, error opening .*IN\.TXT;1 as input
-RMS-E-FLK, file is both input and output of this command
$ WRITE SYS$OUTPUT $STATUS
%X107110A2
$ PIPE TYPE LINK.TXT > IN.TXT
~ %TYPE-E-OPENIN, error opening .*LINK\.TXT;1 as input
-RMS-E-FLK, file is both input and output of this command
$ PIPE SEARCH IN.TXT a > LINK.TXT
~ %SEARCH-E-OPENIN, error opening .*IN\.TXT;1 as input
-RMS-E-FLK, file is both input and output of this command
$ TYPE/OUTPUT=IN.TXT IN.TXT
~ %TYPE-E-OPENIN, error opening .*IN\.TXT;1 as input
-RMS-E-FLK, file is both input and output of this command
$ DIFFERENCES IN.TXT IN.TXT /OUTPUT=IN.TXT
~ %DCL-E-OPENOUT, error opening .*IN\.TXT; as output
-RMS-E-FLK, file is both input and output of this command
$ DIFFERENCES IN.TXT LINK.TXT /OUTPUT=LINK.TXT
~ %DCL-E-OPENOUT, error opening .*LINK\.TXT; as output
-RMS-E-FLK, file is both input and output of this command
$ PIPE SORT IN.TXT > IN.TXT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ TYPE IN.TXT
b
a
expect-file: IN.TXT
| b
| a
exit: 0

=== a redirected file takes its target's place when the command ends; a command that fails having written nothing leaves the old file
file: OLD.TXT
| old
$ SET NOON
$ PIPE DIRECTORY NOSUCH.X > OLD.TXT
%DIRECT-W-NOFILES, no files found
$ PIPE SORT NOSUCH.X SYS$OUTPUT > OLD.TXT
~ %SORT-F-OPENIN, error opening .*NOSUCH\.X; as input
-RMS-E-FNF, file not found
$ TYPE OLD.TXT
old
$ PIPE DIRECTORY NOSUCH.X > NEW.TXT
%DIRECT-W-NOFILES, no files found
$ PIPE WRITE SYS$OUTPUT "new" > OLD.TXT
$ PIPE TYPE OLD.TXT | SORT SYS$INPUT SYS$OUTPUT > OLD.TXT
$ DIRECTORY/NOHEADING/NOTRAILING
~ .*\]NEW\.TXT;1
~ .*\]OLD\.TXT;1
expect-file: OLD.TXT
| new
expect-file: NEW.TXT
exit: 0

=== SHOW SYSTEM/OUTPUT writes the display to the file
platforms: linux
$ SHOW SYSTEM/OUTPUT=PROCS
$ SEARCH PROCS.LIS "Uptime"
~ .* Uptime .*
exit: 0

=== a listing redirected to a file does not show that file while it is being written
file: IN.TXT
| data
$ PIPE DIRECTORY/NOHEADING/NOTRAILING > LIST.TXT
$ TYPE LIST.TXT
~ .*\]IN\.TXT;1
exit: 0
