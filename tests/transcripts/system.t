# System displays, F$PID and AUTHORIZE on the real host. What depends on the machine is
# matched by patterns, or picked out of a listing with SEARCH and compared in DCL with
# what the host's own files say.
platforms: linux

=== SHOW SYSTEM lists the running interpreter as the current process
$ DEFINE/USER SYS$OUTPUT SYS.LIS
$ SHOW SYSTEM/FULL
$ P = F$PID("")
$ SEARCH SYS.LIS "''P' korvane"
$ SHOW SYSTEM/NOPROCESS
~ [0-9A-F]{8} korvane         CUR   0  0        0   0 \d\d:\d\d:\d\d\.\d\d         0 +\d+   
~ Linux \S+  on node \S+   \d{1,2}-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d   Uptime  \d+ \d\d:\d\d:\d\d
exit: 0

=== on Windows too, SHOW SYSTEM lists the running interpreter as the current process
platforms: windows
$ DEFINE/USER SYS$OUTPUT SYS.LIS
$ SHOW SYSTEM
$ P = F$GETJPI("", "PID")
$ SEARCH SYS.LIS "''P' korvane"
~ [0-9A-F]{8} korvane         CUR   0  0        0   0 \d\d:\d\d:\d\d\.\d\d         0 +\d+   
exit: 0

=== F$PID walks the user's processes and finds its own
file: PIDS.COM
| $ CTX = 0
| $ SEEN = 0
| $ OWN = F$GETJPI("", "PID")
| $ LOOP:
| $ P = F$PID(CTX)
| $ IF P .EQS. "" THEN GOTO DONE
| $ IF P .EQS. OWN THEN SEEN = SEEN + 1
| $ GOTO LOOP
| $ DONE:
| $ WRITE SYS$OUTPUT "own process seen ", SEEN, " time(s), context """, CTX, """"
$ @PIDS
own process seen 1 time(s), context ""
exit: 0

=== SHOW MEMORY agrees with /proc/meminfo
file: MEM.COM
| $ OPEN/READ M ROOT:[proc]meminfo
| $ READ M LINE
| $ CLOSE M
| $ KB = F$INTEGER(F$ELEMENT(1, " ", F$EDIT(LINE, "COMPRESS")))
| $ H = (KB * 100 + 524288) / 1048576
| $ FRAC = F$STRING(100 + H - H / 100 * 100)
| $ WANT = F$STRING(H / 100) + "." + F$EXTRACT(1, 2, FRAC)
| $ DEFINE/USER SYS$OUTPUT MEM.LIS
| $ SHOW MEMORY
| $ SET NOON
| $ DEFINE/USER SYS$OUTPUT NL:
| $ SEARCH MEM.LIS " ''WANT' "
| $ WRITE SYS$OUTPUT "total found: ", $STATUS
$ @MEM
total found: %X00000001
$ SHOW MEMORY
~               System Memory Resources on \d{1,2}-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d

Physical Memory Usage (bytes):     Total        Free      In Use
~   Main Memory             \(GB\) +\d+\.\d\d +\d+\.\d\d +\d+\.\d\d
exit: 0

=== the other displays in their layouts
$ SHOW PROCESS
$ SHOW USERS
$ SHOW CPU
$ SHOW TERMINAL

~ \d{1,2}-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d   User: \S+ +Process ID:   [0-9A-F]{8}
~                           Node: \S+ +Process name: "\S+"

~ Terminal:           \S+
~ User Identifier:    \[\S+\]
~ Default file spec:  ROOT:\[\S+\]
~ CPU time:           \d+ \d\d:\d\d:\d\d\.\d\d
~ Memory in use:      [\d.]+[KMG]B
~ Login time:         \d{1,2}-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~ Operating system:   Linux \S+
~       Linux User Processes at \d{1,2}-[A-Z]{3}-\d{4} \d\d:\d\d:\d\d\.\d\d
~     Total number of users = \d+,  number of processes = \d+

 Username  Node     Interactive  Subprocess   Batch
~  \S+ +\S+ +\d+

~ System:\t\S+, amd64

CPU ownership sets:
~    Active           \t0(,\d+)*
~ Terminal: \S+ +Device_Type: Unknown       Owner: \S+

   Width:  80     Page:   24

Terminal Characteristics:
   Interactive        Echo               Line Editing       Insert editing
exit: 0

=== AUTHORIZE lists the password database's accounts
file: UAF.COM
| $ SET NOON
| $ DEFINE/USER SYS$OUTPUT UAF.LIS
| $ MCR AUTHORIZE SHOW *
| $ WRITE SYS$OUTPUT "status ", $STATUS
| $ OPEN/READ P ROOT:[etc]passwd
| $ MISSING = 0
| $ COUNT = 0
| $ NEXT:
| $ READ/END_OF_FILE=DONE P LINE
| $ COUNT = COUNT + 1
| $ NAME = F$EDIT(F$ELEMENT(0, ":", LINE), "UPCASE")
| $ DEFINE/USER SYS$OUTPUT NL:
| $ SEARCH UAF.LIS "Username: ''NAME' "
| $ IF .NOT. $STATUS THEN MISSING = MISSING + 1
| $ GOTO NEXT
| $ DONE:
| $ CLOSE P
| $ DEFINE/USER SYS$OUTPUT NL:
| $ SEARCH UAF.LIS "Username: "
| $ LISTED = 0
| $ OPEN/READ U UAF.LIS
| $ LOOP:
| $ READ/END_OF_FILE=END U LINE
| $ IF F$EXTRACT(0, 10, LINE) .EQS. "Username: " THEN LISTED = LISTED + 1
| $ GOTO LOOP
| $ END:
| $ CLOSE U
| $ WRITE SYS$OUTPUT "accounts missing: ", MISSING, ", one listing per account: ", LISTED .EQ. COUNT
$ @UAF
status %X00000001
accounts missing: 0, one listing per account: 1
$ MCR AUTHORIZE SHOW/BRIEF ROOT
Owner Username UIC       Account  Privs Pri Default Directory
root  ROOT     [000,000] ROOT     All     4 ROOT:[root]
$ RUN SYS$SYSTEM:AUTHORIZE.EXE
$ SHOW [0,0]

Username: ROOT                        Owner:  root
Account:  ROOT                        UIC:    [0,0] ([ROOT,ROOT])
CLI:      BASH
Default:  ROOT:[root]
LGICMD:
Login Flags:
Authorized Privileges:
  ALL
$ MODIFY ROOT/FLAGS=DISUSER
%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot modify accounts - use the host's own tools (useradd, sysadminctl, net user)
$ RE
%DCL-W-IVVERB, unrecognized command verb - check validity and spelling
 \RE\
$ EXIT
$ WRITE SYS$OUTPUT $STATUS
%X10000002
$ MCR AUTHORIZE LIST
%UAF-E-NOCHANGE, korvane's AUTHORIZE cannot list accounts - use the host's own tools (useradd, sysadminctl, net user)
$ WRITE SYS$OUTPUT $STATUS
%X10000002
$ MCR AUTHORIZE SHOW [11]
%UAF-W-BADSPC, no user matches specification
exit: 0
