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

=== a missing directory gives DNF and leaves the default alone
$ SET DEFAULT [.NOPE]
%RMS-E-DNF, directory not found
$ SHOW DEFAULT
~   ROOT:\[tmp\.korvane-t-[a-z0-9_]+\]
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
