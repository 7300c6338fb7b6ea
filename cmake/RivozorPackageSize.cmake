# Run by cpack after it made the package: its Installed-Size as Debian's tools count it. cpack sizes
# every file of the package by what it leads to, so the program folder's links to /etc/rivozor
# would count the files there on the machine that builds it, and usr/bin/rivozor the executable
# twice: the package's bytes would hang on the builder's /etc. Here every regular file and link
# counts its own size in KiB, rounded up, and every other object 1 KiB (dpkg-gencontrol's rule),
# and dpkg-deb makes the package again from cpack's, changed in that field alone, its files dated
# no later than SOURCE_DATE_EPOCH (cmake/RivozorPackageTime.cmake).

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.content)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb cannot unpack ${deb}")
  endif()

  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
  set(kib 1) # the package's root folder
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${tree}/${entry})
      file(READ_SYMLINK ${tree}/${entry} text)
      string(LENGTH "${text}" bytes)
    elseif(IS_DIRECTORY ${tree}/${entry})
      set(bytes 1)
    else()
      file(SIZE ${tree}/${entry} bytes)
    endif()
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endforeach()

  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Z${CPACK_DEBIAN_COMPRESSION_TYPE} --build ${tree} ${deb}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb cannot make ${deb} again")
  endif()
  file(REMOVE_RECURSE ${tree})
endforeach()
