# Read by cpack before it makes the package: the times of the package's files are
# SOURCE_DATE_EPOCH when the build sets it, else the date of the changelog's latest entry, as
# Debian's build tools take it, so that two packages of one tree are the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_RIVOZOR_CHANGELOG}" -STimestamp
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No date in the latest entry of ${CPACK_RIVOZOR_CHANGELOG}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
