# The default directory: SET DEFAULT and SHOW DEFAULT over real directories.

=== SHOW DEFAULT shows the working directory in specification form
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]
exit: 0

=== SET DEFAULT to a sub-directory typed in another case; [-] goes back up
file: Src/Deep/a.txt
| a
$ SET DEFAULT [.SRC]
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Src\]
$ SET DEFAULT [.deep]
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Src\.Deep\]
$ SET DEFAULT [-.-]
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]
exit: 0

=== a directory that does not exist yet is accepted; commands that use it say it is missing
file: A.TXT
| a
file: PLAIN
| not a directory
$ SET DEFAULT [.NOPE]
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]
$ WRITE SYS$OUTPUT "[", F$PARSE("[]"), "]"
[]
$ TYPE A.TXT
~ %TYPE-W-SEARCHFAIL, error searching for ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]A\.TXT;
-RMS-E-DNF, directory not found
$ IF F$PARSE("[]") .EQS. "" THEN CREATE/DIRECTORY []
$ COPY [-]A.TXT []
$ TYPE A.TXT
a
$ SET DEFAULT [-.PLAIN]
%RMS-E-DNF, directory not found
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.NOPE\]
exit: 0

=== a logical name as the default, and one that names itself
file: Work/x.txt
| x
$ DEFINE WORK "{{TMP}}/Work"
$ SET DEFAULT WORK:
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Work\]
$ SET DEFAULT [-]
$ DEFINE SUB "[.WORK]"
$ SET DEFAULT SUB
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.Work\]
$ DEFINE LOOP LOOP
$ SET DEFAULT LOOP
%RMS-F-DEV, error in device name or inappropriate device type for operation
exit: 4

=== bad specifications and devices
$ SET DEFAULT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ SET DEFAULT [A
%DCL-W-PARMDEL, invalid parameter delimiter - check use of special characters
 \[A\
$ SET DEFAULT /tmp
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \TMP\
$ SET DEFAULT NOSUCH:[X]
%RMS-F-DEV, error in device name or inappropriate device type for operation
$ SET DEFAULT ROOT:[000000]
$ SHOW DEFAULT
  ROOT:[000000]
exit: 0
