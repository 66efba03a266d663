# TYPE: whole files, their first or last lines, headers, search failures, and the
# command's own input. Without a console the pager never starts (tests/pty/pager_pty.sh
# runs it on a real terminal).
platforms: linux windows

=== one file prints as it is, without a header
file: A.TXT
| alpha
| beta
$ TYPE A.TXT
alpha
beta
exit: 0

=== a wildcard or a list puts a header before every file; a single file has none
file: A.TXT
| alpha
file: B.TXT
| beta
$ TYPE *.TXT
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
 
alpha
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
 
beta
$ TYPE A.TXT,B.TXT
alpha
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]B\.TXT;1
 
beta
$ TYPE a.txt
alpha
exit: 0

=== /HEADER and /NOHEADER force the header on or off
file: A.TXT
| alpha
file: B.TXT
| beta
$ TYPE/HEADER A.TXT
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]A\.TXT;1
 
alpha
$ TYPE/NOHEADER A.TXT,B.TXT
alpha
beta
exit: 0

=== /HEAD and /TAIL: counts, the default of 10, /TAIL winning over /HEAD
file: FIVE.TXT
| 1
| 2
| 3
| 4
| 5
file: TWELVE.TXT
| l1
| l2
| l3
| l4
| l5
| l6
| l7
| l8
| l9
| l10
| l11
| l12
$ TYPE/HEAD=2 FIVE.TXT
1
2
$ TYPE/HEAD TWELVE.TXT
l1
l2
l3
l4
l5
l6
l7
l8
l9
l10
$ TYPE/TAIL=1 FIVE.TXT
5
$ TYPE/TAIL TWELVE.TXT
l3
l4
l5
l6
l7
l8
l9
l10
l11
l12
$ TYPE/TAIL=2/HEAD=1 FIVE.TXT
4
5
$ TYPE/HEAD=99 FIVE.TXT
1
2
3
4
5
$ TYPE/TAIL=99 FIVE.TXT
1
2
3
4
5
$ TYPE/NOTAIL/HEAD=1 FIVE.TXT
1
exit: 0

=== a count that is not a number is refused and nothing shown; one too large for any file shows everything
file: TWELVE.TXT
| l1
| l2
| l3
| l4
| l5
| l6
| l7
| l8
| l9
| l10
| l11
| l12
$ TYPE/HEAD=abc TWELVE.TXT
%DCL-W-IVVALUE, invalid value syntax - check use of special characters
 \abc\
$ TYPE/TAIL=X TWELVE.TXT
%DCL-W-IVVALUE, invalid value syntax - check use of special characters
 \X\
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038240"
$ TYPE/HEAD TWELVE.TXT
l1
l2
l3
l4
l5
l6
l7
l8
l9
l10
$ TYPE/TAIL=99999999999999999999999 TWELVE.TXT
l1
l2
l3
l4
l5
l6
l7
l8
l9
l10
l11
l12
exit: 0

=== a last line without a line feed gets a line end, also from /HEAD and /TAIL
file: PART.TXT
|- one
file: TWO.TXT
| first
|- second
$ TYPE PART.TXT
one
$ TYPE/HEAD=5 TWO.TXT
first
second
$ TYPE/TAIL=1 TWO.TXT
second
exit: 0

=== /TAIL counts an empty last line; an empty file shows nothing, its tail one empty line
file: GAP.TXT
| text
|
file: EMPTY.TXT
$ TYPE/TAIL=1 GAP.TXT

$ TYPE EMPTY.TXT
$ TYPE/HEAD=3 EMPTY.TXT
$ TYPE/TAIL=3 EMPTY.TXT

$ TYPE/TAIL=2 GAP.TXT
text

exit: 0

=== a zero count shows nothing of /HEAD and one empty line of /TAIL; negative counts are refused
file: FIVE.TXT
| 1
| 2
| 3
| 4
| 5
$ TYPE/HEAD=0 FIVE.TXT
$ TYPE/TAIL=0 FIVE.TXT

$ TYPE/HEAD=-2 FIVE.TXT
%DCL-W-IVVALUE, invalid value syntax - check use of special characters
 \-2\
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038240"
$ TYPE/TAIL=-0 FIVE.TXT

$ TYPE/HEAD=-1/TAIL=+2 FIVE.TXT
4
5
$ TYPE/TAIL=-3 FIVE.TXT
%DCL-W-IVVALUE, invalid value syntax - check use of special characters
 \-3\
exit: 1

=== bytes are unchanged: carriage returns, tabs and UTF-8 pass through
file: CRLF.TXT
|= one\r
|= two\tthree \xc3\xa9\r
$ TYPE CRLF.TXT
~ one\r
~ two\tthree é\r
exit: 0

=== names with blanks, dots, carets and mixed case, in a directory typed in another case
file: Sub Dir/My Notes.txt
| blank
file: Sub Dir/archive.tar.gz
| dots
file: Sub Dir/a^b.Txt
| caret
file: Sub Dir/MiXeD.CaSe
| mixed
file: Sub Dir/one,two.txt
| comma
$ TYPE [.sub^_dir]my^_notes.TXT
blank
$ TYPE [.SUB^_DIR]ARCHIVE^.TAR.GZ
dots
$ TYPE [.Sub^_Dir]A^^B.TXT
caret
$ TYPE [.sub^_dir]mixed.case
mixed
$ TYPE [.sub^_dir]one^,two.txt,[.sub^_dir]mixed.case
comma
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]MiXeD\.CaSe;1
 
mixed
$ TYPE [.SUB^_DIR]*.*
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]archive\^\.tar\.gz;1
 
dots
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]a\^\^b\.Txt;1
 
caret
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]MiXeD\.CaSe;1
 
mixed
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]My\^_Notes\.txt;1
 
blank
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.Sub\^_Dir\]one\^,two\.txt;1
 
comma
exit: 0

=== directories that match are skipped; only directories is a search failure
file: Data/inner.txt
| inner
file: DATA.TXT
| data
$ TYPE DATA.*
 
~ [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]DATA\.TXT;1
 
data
$ TYPE *.DIR
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.DIR;
-RMS-E-FNF, file not found
$ SHOW SYMBOL $STATUS
  $STATUS == "%X10951238"
exit: 1

=== search failures go on with the next specification; the status is the last file's
file: A.TXT
| alpha
$ TYPE NOPE.TXT,A.TXT
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]NOPE\.TXT;
-RMS-E-FNF, file not found
alpha
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ TYPE [.NODIR]X.TXT;
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\.NODIR\]X\.TXT;
-RMS-E-DNF, directory not found
$ TYPE NOSUCH:X.TXT;3
%TYPE-W-SEARCHFAIL, error searching for NOSUCH:X.TXT;3
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ TYPE *.NONE
~ %TYPE-W-SEARCHFAIL, error searching for [A-Z]+:\[tmp\.korvane-t-[a-z0-9_]+\]\*\.NONE;
-RMS-E-FNF, file not found
exit: 1

=== missing parameters and bad specifications
$ TYPE
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ TYPE A[.TXT
%TYPE-W-OPENIN, error opening A[.TXT as input
-RMS-F-SYN, file specification syntax error
$ TYPE A.TXT,[B
%TYPE-W-OPENIN, error opening A.TXT,[B as input
-RMS-F-SYN, file specification syntax error
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00038260"
exit: 1

=== a read-only file types like any other
file: RO.TXT
| read only
mode: 0444
$ TYPE RO.TXT
read only
exit: 0

=== /PAGE without a terminal writes straight to the output, and /OUTPUT to its file
file: A.TXT
| alpha
$ TYPE/PAGE A.TXT
alpha
$ TYPE/PAGE/OUTPUT=X.LIS A.TXT
expect-file: X.LIS
| alpha
exit: 0

=== TYPE SYS$INPUT copies the typed lines to the end of the input
$ TYPE SYS$INPUT:
$ line one
line one
$ $ not a command here
\$ not a command here
exit: 0

=== TYPE SYS$INPUT in a procedure copies the data lines up to the next command
file: SHOW.COM
| $ TYPE sys$input
| first data line
|    indented line
| $ TYPE SYS$PIPE
| piped
| $ EXIT
$ @SHOW
first data line
   indented line
piped
exit: 0

=== a pipe that nobody writes is empty: TYPE and COPY do not wait for a writer
platforms: linux
$ mkfifo fifo
$ TYPE fifo.
$ COPY fifo. out.txt
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
$ TYPE out.txt
exit: 0

=== a link that leads in a circle is told as such
platforms: linux
$ CREATE/SYMLINK=loop.txt loop.txt
$ TYPE loop.txt
~ %TYPE-E-OPENIN, error opening ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]loop\.txt;1 as input
-RMS-E-ACC, file access failed, open {{TMP}}/loop.txt: Too many levels of symbolic links
exit: 2
