# CHECKSUM: MD5 digests in CHECKSUM$CHECKSUM, checked against md5sum run on the same file,
# and the command's refusals.

platforms: linux windows

=== the digest of an empty file
file: EMPTY.DAT
|- 
$ CHECKSUM/ALGORITHM=MD5 EMPTY.DAT
$ SHOW SYMBOL CHECKSUM$CHECKSUM
  CHECKSUM$CHECKSUM == "D41D8CD98F00B204E9800998ECF8427E"
exit: 0

=== the digest of a fixture is the one md5sum gives, in upper case
platforms: linux
file: data.bin
|= line one\r
|= \x00\x01\x02\xfe\xff tail
|* 3000 0123456789abcdef
$ md5sum data.bin
6aac4cf5ad5fbfc82551ca37e6462976  data.bin
$ CHECKSUM/ALGORITHM=md5 DATA.BIN
$ WRITE SYS$OUTPUT CHECKSUM$CHECKSUM
6AAC4CF5AD5FBFC82551CA37E6462976
$ WRITE SYS$OUTPUT F$EDIT(CHECKSUM$CHECKSUM, "LOWERCASE")
6aac4cf5ad5fbfc82551ca37e6462976
exit: 0

=== a wildcard takes the first file found, skipping directories
file: A.DIR/x
| x
file: B.TXT
| hello
$ CHECKSUM/ALG=MD5 *.*
$ WRITE SYS$OUTPUT CHECKSUM$CHECKSUM
B1946AC92492D2347C6235B4D2611184
exit: 0

=== refusals: no algorithm, another algorithm, no file, nothing found
file: B.TXT
| hello
$ CHECKSUM B.TXT
%CKSM-E-ALGNOTSUP, algorithm XOR is not supported by korvane: use /ALGORITHM=MD5
$ CHECKSUM/ALGORITHM=sha1 B.TXT
%CKSM-E-ALGNOTSUP, algorithm SHA1 is not supported by korvane: use /ALGORITHM=MD5
$ WRITE SYS$OUTPUT $STATUS
%X00038240
$ CHECKSUM/ALGORITHM=MD5
%DCL-W-INSFPRM, missing command parameters - supply all required parameters
$ CHECKSUM/ALGORITHM=MD5 NOSUCH.TXT
%CKSM-E-NOFILES, no files found
-RMS-E-FNF, file not found
$ WRITE SYS$OUTPUT $STATUS
%X10018290
$ CHECKSUM/ALGORITHM=MD5 [.NODIR]B.TXT
%CKSM-E-NOFILES, no files found
-RMS-E-FNF, file not found
$ CHECKSUM/ALGORITHM=MD5 A]B
%CKSM-E-NOFILES, no files found
-RMS-E-FNF, file not found
$ SHOW SYMBOL CHECKSUM$CHECKSUM
%DCL-W-UNDSYM, undefined symbol - check validity and spelling
exit: 1
