# Read by CTest. Makes a test of each case of a program, in each prefix. A case whose name has tags
# (@winxp, @win7, @win8, @chinese) runs once for each of them, and any other as Windows 7. The
# tag @wow64 keeps a case out of the 32-bit prefix.
function(add_test_cases suite program root)
  set(runner ${root}/tools/lib/run-test-program)
  set(listing ${program}.cases)
  if("${program}" IS_NEWER_THAN "${listing}")
    execute_process(COMMAND ${runner} x86 win7 ${program} --list-test-cases --no-intro
                    OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${listing} "${output}")
  endif()
  file(STRINGS ${listing} names REGEX "^[^[=]")

  set(index 0)
  foreach(name IN LISTS names)
    math(EXPR index "${index} + 1")
    string(REGEX MATCHALL " @[a-z0-9]+" tags "${name}")
    string(REGEX REPLACE " @[a-z0-9]+" "" title "${name}")
    set(flavours wow64 x86)
    if(name MATCHES " @wow64")
      set(flavours wow64)
      list(REMOVE_ITEM tags " @wow64")
    endif()
    if(NOT tags)
      set(tags " @win7")
    endif()
    foreach(flavour IN LISTS flavours)
      foreach(tag IN LISTS tags)
        string(REPLACE " @" "" variant "${tag}")
        string(REPLACE " @win7" "" test "${flavour}/${suite}/${title}${tag}")
        add_test("${test}" ${runner} ${flavour} ${variant} ${program}
                 --first=${index} --last=${index} --no-intro)
        set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK ${flavour}
                             FAIL_REGULAR_EXPRESSION "assertions: +0 ")
      endforeach()
    endforeach()
  endforeach()
endfunction()
