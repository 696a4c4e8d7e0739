# Replays each seed corpus through its fuzz target; fails when any replay fails.
foreach(target IN ITEMS CRITERIA BACKUP)
    execute_process(COMMAND ${${target}} ${${target}_CORPUS} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${${target}} on ${${target}_CORPUS}: ${result}")
    endif()
endforeach()
