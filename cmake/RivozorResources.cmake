# rivozor_copy_resources(target): copies resources/ where the program built by target reads it.
# The program looks for its language files in <program folder>/../Lang, everything else
# (RivozorCfg, RivozorSkin, NVRTimeZones, DServer) in its own folder. One target per folder.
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
  add_custom_target(${target}_resources DEPENDS ${copies})
  add_dependencies(${target} ${target}_resources)
endfunction()
