# Typesets the user manual: lowdown turns Markdown into groff's ms macros, each picture becomes
# a PDF page placed with .PDFPIC (lowdown leaves a picture as its caption and file name), and
# groff's PDF device writes the file. Run as
#   cmake -DLOWDOWN=... -DGROFF=... -DIN=manual.md -DPICTURES=dir -DOUT=Manual.pdf -P manual_pdf.cmake
# where PICTURES, the working folder, holds each picture's PDF page under the picture's own
# relative path + ".pdf".
execute_process(COMMAND "${LOWDOWN}" -s -Tms "${IN}"
  OUTPUT_VARIABLE ms RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "lowdown could not read ${IN}: ${why}")
endif()

# "\fBCaption\fR (Image: \fIpath\fR)" on a line of its own: the picture, centred, its caption below.
string(REGEX REPLACE
  "\n\\\\fB([^\n]*)\\\\fR \\(Image: \\\\fI([^\n]*)\\\\fR\\)\n"
  "\n.PDFPIC -C ${PICTURES}/\\2.pdf\n.sp 0.3\n.ce 1\n\\\\fI\\1\\\\fR\n"
  ms "${ms}")
if(ms MATCHES "\\(Image: ")
  message(FATAL_ERROR "${IN}: a picture is not a paragraph of its own")
endif()

file(WRITE "${PICTURES}/manual.ms" "${ms}")
# -U: .PDFPIC reads the picture files; -t: tables; -Wbreak: narrow table cells may be ragged.
execute_process(COMMAND "${GROFF}" -U -t -ms -Tpdf -Kutf8 -Wbreak "${PICTURES}/manual.ms"
  OUTPUT_FILE "${OUT}.part" RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed OR NOT why STREQUAL "")
  file(REMOVE "${OUT}.part")
  message(FATAL_ERROR "groff could not typeset the manual: ${why}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
