# cmake -DIN=FILE -DOUT=FILE.gz -P gzip_file.cmake: FILE compressed as
# Debian wants its manual pages and changelogs (gzip -9n: best compression,
# no name or time stamp, so the same file gives the same bytes).
execute_process(COMMAND gzip -9n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
if(failed)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip -9n ${IN} failed: ${failed}")
endif()
