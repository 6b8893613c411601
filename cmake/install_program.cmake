# Installs a program of the project into the binary folder.  The installed
# copy loses its .comment section: the compiler and the C library's start
# files leave their version strings there, which nothing reads at run time
# and which the package does not need to carry.
#
#   vandrolik_install_program(TARGET)
function(vandrolik_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
      COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()
