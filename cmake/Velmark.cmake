# What every target of the project has in common.

set(VELMARK_BIN_DIR ${PROJECT_BINARY_DIR}/bin)

find_program(VELMARK_CCACHE ccache)
if(VELMARK_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND UNIX)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${VELMARK_CCACHE})
endif()

function(velmark_configure target)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    if(NOT MSVC)
        # A local that hides another local is an error in every build. Clang has no such flag: its -Wshadow also
        # takes in globals and members.
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                                                 $<$<CXX_COMPILER_ID:GNU>:-Werror=shadow=local>
                                                 $<$<BOOL:${VELMARK_WERROR}>:-Werror>)
    endif()
endfunction()

# Lists the C++ files below FOLDER, less those whose path (from the current folder) matches EXCLUDE.
function(velmark_sources result folder)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "EXCLUDE" "")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp ${folder}/*.h)
    if(ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Makes a static library of the current folder.
function(velmark_library target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "EXCLUDE" "PUBLIC;PRIVATE")
    velmark_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} EXCLUDE "${ARG_EXCLUDE}")
    add_library(${target} STATIC ${sources})
    velmark_configure(${target})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
