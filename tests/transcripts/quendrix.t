# QUENDRIX and EDIT: the messages and statuses of the commands that never reach the
# editor's screen (the transcripts' output is not a terminal), and EDIT with the host
# editor named by EDITOR or VISUAL (argv_echo, which prints its arguments).

=== QUENDRIX needs the terminal: redirected output gives NONANSICRT
$ QUENDRIX
%QUENDRIX-E-NONANSICRT, SYS$INPUT must be supported CRT
$ WRITE SYS$OUTPUT $STATUS
%X10000002
$ QUENDRIX NOTES.TXT
%QUENDRIX-E-NONANSICRT, SYS$INPUT must be supported CRT
$ EDIT/QUENDRIX *.TXT
%QUENDRIX-E-NONANSICRT, SYS$INPUT must be supported CRT
exit: 2

=== EDIT without a file
$ EDIT
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ WRITE SYS$OUTPUT $STATUS
%X00038048
$ EDIT/QUENDRIX ""
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
exit: 1

=== EDIT runs the host editor of EDITOR, split into arguments, with the file's host path
env: EDITOR=argv_echo -n "two words"
env: VISUAL=nosuchprogram
file: notes.txt
| text
$ EDIT NOTES.TXT
[-n]
[two words]
[{{TMP}}/notes.txt]
$ WRITE SYS$OUTPUT $STATUS
%X00000001
$ EDIT/NOQUENDRIX/READ_ONLY/CREATE new.txt
[-n]
[two words]
[{{TMP}}/new.txt]
exit: 0

=== without EDITOR, VISUAL names the host editor
env: VISUAL=argv_echo
$ EDIT [.SUB]A.TXT
[{{TMP}}/SUB/A.TXT]
exit: 0

=== a host editor that cannot be found, a bad specification, a bad device
env: EDITOR=nosuchprogram -x
$ EDIT A.TXT
%DCL-W-ACTIMAGE, error activating image nosuchprogram -x
-CLI-E-IMAGEFNF, image file not found
$ WRITE SYS$OUTPUT $STATUS
%X00018292
$ EDIT A[B
%EDIT-E-OPENIN, error opening A[B
-RMS-F-SYN, file specification syntax error
$ WRITE SYS$OUTPUT $STATUS
%X00038260
$ EDIT NOSUCHDEV:A.TXT
%EDIT-E-OPENIN, error opening NOSUCHDEV:A.TXT;
-RMS-F-DEV, error in device name or inappropriate device type for operation
$ WRITE SYS$OUTPUT $STATUS
%X0001C0F4
exit: 0
