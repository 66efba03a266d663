# SET FILE and SET PROTECTION on real files: modification dates shown by DIRECTORY/DATE
# and F$FILE_ATTRIBUTES, permission bits shown by DIRECTORY/PROTECTION.

=== SET FILE/ATTRIBUTES sets the modification date; other dates are accepted
file: A.TXT
| a
file: SUB/x.c
| x
$ SET FILE/ATTRIBUTES=(REVDATE=1-JAN-2020) A.TXT
$ DIRECTORY/DATE A.TXT

~ Directory .*

A.TXT;1               1-JAN-2020 00:00:00.00

Total of 1 file.
$ SET FILE/ATTRIBUTES=(MODDATE="5-DEC-2026 10:30:00.00",CREDATE=NOW) A.TXT,SUB.DIR
$ WRITE SYS$OUTPUT F$FILE("A.TXT", "RDT"), "|", F$FILE("SUB.DIR", "CDT")
 5-DEC-2026 10:30:00.00| 5-DEC-2026 10:30:00.00
$ SET FILE/ATTRIBUTES=(REV=2021-03-04 05:06:07) *.TXT
$ WRITE SYS$OUTPUT F$FILE("A.TXT", "RDT")
 4-MAR-2021 05:06:07.00
exit: 0

=== SET FILE refuses a date it cannot read, an unknown keyword and a missing file
file: A.TXT
| a
$ SET FILE/ATTRIBUTES=(REVDATE=1-JAN-2020) A.TXT
$ SET FILE/ATTRIBUTES=(REVDATE=SOMEDAY) A.TXT
%SET-E-INVTIME, invalid time SOMEDAY
-SYSTEM-F-IVTIME, invalid time
$ SET FILE/ATTRIBUTES=(SIZE=10) A.TXT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \SIZE\
$ SET FILE/ATTRIBUTES=(REVDATE=NOW) NOSUCH.TXT
~ %SET-W-SEARCHFAIL, error searching for .*\]NOSUCH\.TXT;
-RMS-E-FNF, file not found
$ SET FILE/SIZE A.TXT
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \SIZE\
$ WRITE SYS$OUTPUT F$FILE("A.TXT", "RDT")
 1-JAN-2020 00:00:00.00
exit: 0

=== SET PROTECTION replaces the bits of the classes given and keeps the others
file: A.TXT
| a
mode: 0644
file: B.TXT
| b
mode: 0600
$ SET PROTECTION=(O:R) A.TXT
$ SET PROTECTION=(G:RE,W) B.TXT
$ DIRECTORY/PROTECTION

~ Directory .*

A.TXT;1              (R,R,R,R)
B.TXT;1              (RWD,RWD,RE,)

Total of 2 files.
$ SET FILE/PROTECTION=(OWNER:RWED,WORLD:R) A.TXT,B.TXT
$ WRITE SYS$OUTPUT F$FILE("A.TXT", "PRO"), " / ", F$FILE("B.TXT", "PRO")
SYSTEM=RWED, OWNER=RWED, GROUP=R, WORLD=R / SYSTEM=RWED, OWNER=RWED, GROUP=RE, WORLD=R
$ SET PROTECTION=(SYSTEM:R,X:R) A.TXT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \X\
$ SET PROTECTION=(O:RZ) A.TXT
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \RZ\
$ SET PROTECTION=(O:R)
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ WRITE SYS$OUTPUT F$FILE("A.TXT", "PRO")
SYSTEM=RWED, OWNER=RWED, GROUP=R, WORLD=R
exit: 0

=== record attributes and the owner are accepted, and the rest of the line still applies
file: A.TXT
| a
mode: 0644
file: FIX.COM
| $ SET FILE/ATTRIBUTES=(RFM:STM,RAT:CR,MRS=0)/OWNER=[SYSTEM]/PROTECTION=(W:RW) A.TXT
| $ SET FILE/ATTRIBUTES=(RFM:STMLF,REVDATE=1-JAN-2020)/OWNER_UIC=[1,4] A.TXT
| $ WRITE SYS$OUTPUT F$FILE("A.TXT", "PRO"), " ", F$FILE("A.TXT", "RDT")
| $ SET FILE/PROTECTION=(W:R)/ATTRIBUTES=(RFM:STM,SIZE=1) A.TXT
| $ WRITE SYS$OUTPUT F$FILE("A.TXT", "PRO")
$ @FIX
SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=RWD  1-JAN-2020 00:00:00.00
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \SIZE\
SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=RWD
exit: 0

=== symbolic links are passed over: the files they lead to keep their protection and dates
platforms: linux
file: sys/precious.txt
| system file
mode: 0644
file: d/plain.txt
| plain
$ CREATE/SYMLINK="../sys/precious.txt" [.D]LINK.TXT
$ SET PROTECTION=(W:RWED) [.D]*.*
~ %SET-W-SYMLINK, ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.d\]LINK\.TXT;1 is a symbolic link, not changed
$ WRITE SYS$OUTPUT F$FILE_ATTRIBUTES("[.SYS]PRECIOUS.TXT", "PRO"), " / ", F$FILE_ATTRIBUTES("[.D]PLAIN.TXT", "PRO")
SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=R / SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=RWED
$ SET FILE/ATTRIBUTES=(REVDATE=1-JAN-2020) [.D]*.*
~ %SET-W-SYMLINK, ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.d\]LINK\.TXT;1 is a symbolic link, not changed
$ SET PROTECTION=(O:R) [.D]LINK.TXT
~ %SET-W-SYMLINK, ROOT:\[tmp\.korvane-t-[a-z0-9_]+\.d\]LINK\.TXT;1 is a symbolic link, not changed
$ WRITE SYS$OUTPUT F$FILE_ATTRIBUTES("[.SYS]PRECIOUS.TXT", "PRO")
SYSTEM=RWD, OWNER=RWD, GROUP=R, WORLD=R
$ WRITE SYS$OUTPUT "kept its date: ", F$EXTRACT(7, 4, F$FILE_ATTRIBUTES("[.SYS]PRECIOUS.TXT", "RDT")) .NES. "2020"
kept its date: 1
$ WRITE SYS$OUTPUT "plain file: ", F$EXTRACT(7, 4, F$FILE_ATTRIBUTES("[.D]PLAIN.TXT", "RDT"))
plain file: 2020
exit: 0
