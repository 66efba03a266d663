# The MIME utility, entered as the image MIME (MCR MIME or a foreign command naming
# SYS$SYSTEM:MIME.EXE) when the host has no program of that name: it lists the parts of
# a mail message and writes a chosen part, decoded, to a file of a name it makes safe.
platforms: linux windows

=== a multipart message with a quoted-printable and a base64 part is listed and extracted
file: MAIL.EML
| From: alice@example.com
| Subject: the report
| MIME-Version: 1.0
| Content-Type: multipart/mixed; boundary="=-sep-="
|
| This is a multi-part message in MIME format.
| --=-sep-=
| Content-Type: text/plain; charset=utf-8
| Content-Transfer-Encoding: quoted-printable
|
| Caf=C3=A9 at 10 =3D fine, this line is long and gets a soft=
|  break.
| --=-sep-=
| Content-Type: application/pdf; name="report.pdf"
| Content-Disposition: attachment; filename="report.pdf"
| Content-Transfer-Encoding: BASE64
|
| JVBERi0xLjQgZmFrZSByZXBv
| cnQKc2Vjb25kIGxpbmUK
| --=-sep-=--
| epilogue
file: GO.COM
| $ MCR MIME
| LIST
| OPEN MAIL.EML
| EXTRACT/ATTACHMENT=2 report.pdf
| EXTRACT NOTE.TXT
| EXTRACT/ATTACHMENT=1 my-file!.txt
| EXTRACT/ATTACHMENT=2 MY^_FILE.TXT
| EXTRACT/ATTACHMENT=9 X.TXT
| EXTRACT/ATTACHMENT=two X.TXT
| EXTRACT/FOO X.TXT
| EXTRACT/ATTACHMENT=1
| EXTRACT/ATTACHMENT=1 NOTES
| EX
| CLOSE
| LIST
| EXTRACT X.TXT
| QUIT
| $ WRITE SYS$OUTPUT "after: ", $STATUS
$ @GO
%MIME-W-NOMSGOPEN, no currently active message
Message Headers:
        Content-Type:  multipart/mixed
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
        Content-Transfer-Encoding:  quoted-printable
  Attachment: 2
        Content-Type:  application/pdf
        Content-Disposition:  attachment; filename="report.pdf"
        Content-Transfer-Encoding:  Base64
%MIME-I-SAVEFILE, saving file . . .
~ [A-Z]+:\[.*\]REPORT\.PDF
%MIME-I-SAVEFILE, saving file . . .
~ [A-Z]+:\[.*\]NOTE\.TXT
%MIME-I-FILENAMMOD, file name modified; File =
~ [A-Z]+:\[.*\]MY-FILE_\.TXT
%MIME-I-SAVEFILE, saving file . . .
~ [A-Z]+:\[.*\]MY-FILE_\.TXT
%MIME-I-FILENAMMOD, file name modified; File =
~ [A-Z]+:\[.*\]MY_FILE\.TXT
%MIME-I-SAVEFILE, saving file . . .
~ [A-Z]+:\[.*\]MY_FILE\.TXT
%MIME-E-EXTRACTFAIL, could not extract the attachment
%MIME-E-EXTRACTFAIL, could not extract the attachment
%MIME-E-EXTRACTFAIL, could not extract the attachment
%MIME-E-EXTRACTFAIL, could not extract the attachment
%MIME-I-FILENAMMOD, file name modified; File =
~ [A-Z]+:\[.*\]NOTES\.
%MIME-I-SAVEFILE, saving file . . .
~ [A-Z]+:\[.*\]NOTES\.
%MIME-W-IVVERB, unrecognized command
%MIME-W-NOMSGOPEN, no currently active message
%MIME-W-NOMSGOPEN, no currently active message
after: %X00000001
expect-file: REPORT.PDF
| %PDF-1.4 fake report
| second line
expect-file: NOTE.TXT
|- Café at 10 = fine, this line is long and gets a soft break.
expect-file: MY-FILE_.TXT
|- Café at 10 = fine, this line is long and gets a soft break.
expect-file: NOTES
|- Café at 10 = fine, this line is long and gets a soft break.
exit: 0

=== a plain message is one text/plain part; a file that is not there (or a directory) closes the message
file: PLAIN.TXT
| Subject: hello
|
| just text
file: GO.COM
| $ SYS := $SYS$SYSTEM:MIME.EXE
| $ SYS
| OPEN PLAIN.TXT
| OPEN MISSING.TXT
| LIST
| OPEN []
| OPEN PLAIN.TXT
| EXTRACT/ATTACHMENT=1 [.SUB]X.TXT
| EXTRACT/ATTACHMENT=1 NOSUCH:X.TXT
| EXIT
$ @GO
Message Headers:
        Content-Type:  
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
%RMS-E-FNF, file not found
%MIME-W-NOMSGOPEN, no currently active message
%MIME-W-NOMSGOPEN, no currently active message
%RMS-E-FNF, file not found
%MIME-W-NOMSGOPEN, no currently active message
Message Headers:
        Content-Type:  
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
%MIME-E-EXTRACTFAIL, could not extract the attachment
~ -RMS-E-PRV, .*SUB.*
%MIME-E-EXTRACTFAIL, could not extract the attachment
-RMS-E-DNF, directory not found
exit: 0

=== an existing file or link is replaced only with /REPLACE, a link stays a link, and bad base64 is refused; a device is not read
platforms: linux
file: PLAIN.TXT
| Subject: hello
|
| just text
file: BAD.TXT
| Subject: garbage
| Content-Transfer-Encoding: base64
|
| @@@ this is not base64 @@@
file: TARGET.TXT
| untouched
file: KEEP.TXT
| keep me
file: GO.COM
| $ MCR MIME
| OPEN ROOT:[dev]zero
| OPEN BAD.TXT
| EXTRACT KEEP.TXT
| EXTRACT/REPLACE KEEP.TXT
| EXTRACT NEW.TXT
| OPEN PLAIN.TXT
| EXTRACT OUT.TXT
| EXTRACT KEEP.TXT
| EXTRACT/REPLACE OUT.TXT
| EXIT
$ SPAWN ln -s TARGET.TXT OUT.TXT
$ @GO
%RMS-E-FNF, file not found
%MIME-W-NOMSGOPEN, no currently active message
Message Headers:
        Content-Type:  
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
        Content-Transfer-Encoding:  Base64
%MIME-E-EXTRACTFAIL, could not extract the attachment
-MIME-E-BADBASE64, the attachment is not valid base64 text
%MIME-E-EXTRACTFAIL, could not extract the attachment
-MIME-E-BADBASE64, the attachment is not valid base64 text
%MIME-E-EXTRACTFAIL, could not extract the attachment
-MIME-E-BADBASE64, the attachment is not valid base64 text
Message Headers:
        Content-Type:  
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
%MIME-E-EXTRACTFAIL, could not extract the attachment
-RMS-E-FEX, file already exists, not superseded (use EXTRACT/REPLACE)
%MIME-E-EXTRACTFAIL, could not extract the attachment
-RMS-E-FEX, file already exists, not superseded (use EXTRACT/REPLACE)
%MIME-I-SAVEFILE, saving file . . .
~ ROOT:\[.*\]OUT\.TXT
$ SPAWN readlink OUT.TXT
TARGET.TXT
$ DIRECTORY NEW.TXT
%DIRECT-W-NOFILES, no files found
expect-file: TARGET.TXT
| just text
expect-file: KEEP.TXT
| keep me
exit: 1

=== typed lines feed the utility, whose commands abbreviate (EX is ambiguous)
$ MCR MIME
$ L
%MIME-W-NOMSGOPEN, no currently active message
$ EX
%MIME-W-IVVERB, unrecognized command
$ QUI
$ SHOW SYMBOL $STATUS
  $STATUS == "%X00000001"
exit: 0

=== LIST shows the control characters of header fields, never sends them to the terminal
file: ODD.EML
| MIME-Version: 1.0
| Content-Type: multipart/mixed; boundary="b"
|
| --b
|= Content-Type: text/\x1b[2Jplain
|= Content-Disposition: attachment; filename="\x1b]0;owned\x07.txt"
|= Content-Transfer-Encoding: 7\x1b[31mbit
|
| hello
| --b--
file: GO.COM
| $ MCR MIME
| OPEN ODD.EML
| QUIT
$ @GO
Message Headers:
        Content-Type:  multipart/mixed
        Content-Transfer-Encoding:  7bit/8Bit ASCII
  Attachment: 1
        Content-Type:  text/plain
        Content-Disposition:  attachment; filename="^1B]0;owned^07.txt"
        Content-Transfer-Encoding:  7^1B[31mbit
exit: 0
