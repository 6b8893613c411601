# Installs a program of the project into the binary folder, or into FOLDER
# (relative to the prefix) for a program that only another one runs.  The installed
# copy loses its .comment section: the compiler and the C library's start
# files leave their version strings there, which nothing reads at run time
# and which the package does not need to carry.
#
#   vandrolik_install_program(TARGET [FOLDER])
function(vandrolik_install_program target)
  set(folder ${CMAKE_INSTALL_BINDIR})
  if(ARGC GREATER 1)
    set(folder ${ARGV1})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${folder})
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${target}>\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()
