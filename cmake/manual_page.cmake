# Makes the installed form of a manual page: the page with the version of the
# project in its footer, compressed with gzip -9n (no name, no time stamp), so
# that a package built twice holds the same bytes.  The source page names the
# project alone as the footer's source, ".TH NAME 1 DATE vandrolik ...", and
# gets "vandrolik VERSION" there.
#
#   cmake -DPAGE=doc/x.1 -DOUTPUT=build/doc/x.1.gz -DVERSION=1.0.0 -DGZIP=gzip -P manual_page.cmake
foreach(variable PAGE OUTPUT VERSION GZIP)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "manual_page.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ ${PAGE} page)
set(title_line "^(\\.TH [^ \n]+ [1-9] [0-9-]+ )vandrolik( [^\n]*\n)")
if(NOT page MATCHES "${title_line}")
  message(FATAL_ERROR "${PAGE}: the first line is not .TH NAME SECTION DATE vandrolik ...")
endif()
string(REGEX REPLACE "${title_line}" "\\1\"vandrolik ${VERSION}\"\\2" page "${page}")

string(REGEX REPLACE "\\.gz$" "" plain ${OUTPUT})
file(WRITE ${plain} "${page}")
execute_process(COMMAND ${GZIP} -9nf ${plain} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GZIP} -9nf ${plain} failed")
endif()
