# rivozor_copy_resources(target): copies resources/ where the program built by target reads it.
# The program looks for its language files in <program folder>/../Lang, everything else
# (RivozorCfg, RivozorSkin, NVRTimeZones, DServer) in its own folder. One target per folder.
# The skin pictures are drawn by tools/skingen into the build tree, then copied likewise.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RIVOZOR_TZDATA_DIR /usr/share/zoneinfo CACHE PATH "Folder of tzdata's zone.tab and iso3166.tab")
set(RIVOZOR_SKIN_DIR ${CMAKE_BINARY_DIR}/generated/RivozorSkin)

# rivozor_skin_pictures(): the target that draws the skin pictures (made once).
function(rivozor_skin_pictures)
  if(TARGET rivozor_skin)
    return()
  endif()
  set(tool ${PROJECT_SOURCE_DIR}/tools/skingen/skingen.py)
  set(pictures ${PROJECT_SOURCE_DIR}/tools/skingen/pictures.txt)
  set(layout ${PROJECT_SOURCE_DIR}/resources/RivozorCfg/RivozorCfg.xml)
  set(stamp ${CMAKE_BINARY_DIR}/generated/RivozorSkin.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND Python3::Interpreter ${tool} --pictures ${pictures} --layout ${layout} --out ${RIVOZOR_SKIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${tool} ${PROJECT_SOURCE_DIR}/tools/skingen/glyphs.py ${pictures} ${layout}
    COMMENT "Drawing the skin pictures"
    VERBATIM)
  add_custom_target(rivozor_skin DEPENDS ${stamp})
endfunction()

function(rivozor_copy_resources target)
  get_target_property(program_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT program_dir)
    get_target_property(program_dir ${target} BINARY_DIR)
  endif()
  set(source_dir ${PROJECT_SOURCE_DIR}/resources)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  set(copies)
  foreach(file IN LISTS files)
    if(file MATCHES "^Lang/")
      cmake_path(APPEND program_dir .. ${file} OUTPUT_VARIABLE copy)
      cmake_path(NORMAL_PATH copy)
    else()
      set(copy ${program_dir}/${file})
    endif()
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${source_dir}/${file} ${copy}
      DEPENDS ${source_dir}/${file}
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  rivozor_skin_pictures()
  set(skin_copy ${CMAKE_CURRENT_BINARY_DIR}/${target}_skin.stamp)
  add_custom_command(OUTPUT ${skin_copy}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${RIVOZOR_SKIN_DIR} ${program_dir}/RivozorSkin
    COMMAND ${CMAKE_COMMAND} -E touch ${skin_copy}
    DEPENDS ${CMAKE_BINARY_DIR}/generated/RivozorSkin.stamp
    VERBATIM)
  list(APPEND copies ${skin_copy})
  # The time-zone tables are Debian's tzdata tables, copied as they are.
  foreach(table zone.tab iso3166.tab)
    set(copy ${program_dir}/NVRTimeZones/DefSrvSysVersion/${table})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${RIVOZOR_TZDATA_DIR}/${table} ${copy}
      DEPENDS ${RIVOZOR_TZDATA_DIR}/${table}
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_resources DEPENDS ${copies})
  add_dependencies(${target}_resources rivozor_skin)
  add_dependencies(${target} ${target}_resources)
endfunction()
