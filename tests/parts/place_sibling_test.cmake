# The placing of our sibling parts: into an empty show directory, over the copy placed before,
# never over a user's own file of the same name in any case. Run with -DSCRIPT=place_sibling.cmake
# -DWORK=<scratch directory>.
set(show ${WORK}/show)
set(placed ${WORK}/placed)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${show})
file(WRITE ${WORK}/ours-1 "our first build")
file(WRITE ${WORK}/ours-2 "our second build")

function(place source)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DSHOW_DIR=${show}
                          -DNAME=nimbro.exe -DPLACED_DIR=${placed} -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "placing failed: ${result}")
  endif()
endfunction()

function(expect file text)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing")
  endif()
  file(READ ${file} have)
  if(NOT have STREQUAL text)
    message(FATAL_ERROR "${file} holds '${have}', not '${text}'")
  endif()
endfunction()

place(${WORK}/ours-1)
expect(${show}/nimbro.exe "our first build")
place(${WORK}/ours-2)
expect(${show}/nimbro.exe "our second build")

file(WRITE ${show}/nimbro.exe "the user's own")
place(${WORK}/ours-1)
expect(${show}/nimbro.exe "the user's own")

file(REMOVE ${show}/nimbro.exe)
file(WRITE ${show}/NIMBRO.EXE "the user's own, in capitals")
place(${WORK}/ours-1)
expect(${show}/NIMBRO.EXE "the user's own, in capitals")
file(GLOB names RELATIVE ${show} ${show}/*)
if(NOT names STREQUAL "NIMBRO.EXE")
  message(FATAL_ERROR "the show directory holds ${names}")
endif()
file(REMOVE_RECURSE ${WORK})
