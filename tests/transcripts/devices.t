# Devices and disk space: F$DEVICE lists the host's disks (drive letters on Windows, the
# mounted disks elsewhere, the root one always among them), F$GETDVI answers about one,
# SHOW DEVICES and SHOW QUOTA report their space. Figures depend on the machine, so they
# are matched by form and compared with each other.
platforms: linux windows

=== F$DEVICE lists the disks to an empty answer and starts again; other classes have none
file: COUNT.COM
| $ N = 0
| $ FIRST = F$DEVICE()
| $ D = FIRST
| $ LOOP:
| $ IF D .EQS. "" THEN GOTO DONE
| $ N = N + 1
| $ D = F$DEVICE()
| $ GOTO LOOP
| $ DONE:
| $ WRITE SYS$OUTPUT "some disks: ", N .GT. 0
| $ WRITE SYS$OUTPUT "again from the first: ", F$DEVICE() .EQS. FIRST
| $ WRITE SYS$OUTPUT "tapes: """, F$DEVICE(,"TAPE"), """"
| $ WRITE SYS$OUTPUT "named like a device: ", F$EXTRACT(F$LENGTH(FIRST) - 1, 1, FIRST) .EQS. ":"
$ @COUNT
some disks: 1
again from the first: 1
tapes: ""
named like a device: 1
exit: 0

=== F$GETDVI answers about a disk and refuses names that are none
file: ASK.COM
| $ D = F$DEVICE()
| $ WRITE SYS$OUTPUT F$GETDVI(D, "EXISTS"), " ", F$GETDVI(D, "DEVCLASS"), " ", F$GETDVI(D, "CLUSTER")
| $ WRITE SYS$OUTPUT F$GETDVI(D, "DEVNAM") .EQS. "_" + D
| $ WRITE SYS$OUTPUT F$GETDVI(D, "MAXBLOCK") .GT. 0, F$GETDVI(D, "FREEBLOCKS") .LE. F$GETDVI(D, "MAXBLOCK")
| $ WRITE SYS$OUTPUT F$GETDVI("SYS$LOGIN_DEVICE", "MNT"), " ", F$GETDVI("_SYS$LOGIN_DEVICE:", "FULLDEVNAM")
| $ WRITE SYS$OUTPUT """", F$GETDVI(D, "VOLNAM"), """ ", F$GETDVI(D, "REMOTE_DEVICE")
$ @ASK
TRUE 1 8
1
11
~ TRUE _[A-Z0-9$_]+:
"" FALSE
$ X = F$GETDVI("", "EXISTS")
%SYSTEM-F-IVLOGNAM, invalid logical name
$ X = F$GETDVI("NOSUCHDISK", "EXISTS")
%SYSTEM-W-NOSUCHDEV, no such device available
$ X = F$GETDVI("SYS$LOGIN_DEVICE", "COLOUR")
%DCL-W-IVKEYW, unrecognized keyword - check validity and spelling
 \COLOUR\
exit: 1

=== SHOW DEVICES tabulates the disks and SHOW QUOTA reports the home disk's space
file: SHOW.COM
| $ D = F$DEVICE()
| $ SHOW DEVICES 'D'/FULL
| $ SHOW DEVICES NOSUCHDISK
$ @SHOW

Device                  Device           Error   Volume          Free  Trans Mnt
 Name                   Status           Count    Label          Space Count Cnt
~ [A-Z0-9$_]+: +Mounted {14}0 {13} +[0-9.]+[KMGT]B {5}0   1

Device                  Device           Error   Volume          Free  Trans Mnt
 Name                   Status           Count    Label          Space Count Cnt
$ SET PROCESS/UNITS=BLOCKS
$ SHOW QUOTA
~   User \[.*\] has \d+ used, \d+ available,
~   of \d+ authorized and permitted overdraft of 0 on [A-Z0-9$_]+
$ WRITE SYS$OUTPUT $STATUS
%X00030001
$ SHOW QUOTA/USER=SOMEONE_ELSE
%SYSTEM-F-NOPRIV, insufficient privilege or object protection violation
$ SHOW QUOTA/DISK=NOSUCHDISK
%SYSTEM-W-NOSUCHDEV, no such device available
$ SHOW DEVICES/COLOUR
%DCL-W-IVQUAL, unrecognized qualifier - check validity, spelling, and placement
 \COLOUR\
exit: 1
