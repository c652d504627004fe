# Helpers that keep every library, test program and benchmark built the same way.
#
# A library's sources are every .cpp under its folder (minus folders that another library owns), so adding
# a file needs no edit here; re-run the configure step after adding one.

set(TAPBLAST_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(TAPBLAST_WERROR)
    list(APPEND TAPBLAST_WARNINGS -Werror)
endif()
# GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string code (GCC bug 105329) wherever a short
# literal is assigned to or prepended to a string; the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND TAPBLAST_WARNINGS -Wno-restrict)
endif()

# Flags for code we write (not for third-party code or generated sources).
function(tapblast_compile_options target)
    target_compile_options(${target} PRIVATE ${TAPBLAST_WARNINGS})
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# tapblast_library(NAME DIR <src dir> [EXCLUDE <sub dirs>...] [DEPS <targets>...])
# Creates a static library from DIR's sources, or an interface library while DIR has none yet.
function(tapblast_library name)
    cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${ARG_DIR}/${ex}/")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        tapblast_compile_options(${name})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        target_compile_features(${name} INTERFACE cxx_std_20)
    endif()
endfunction()

set(TAPBLAST_TSAN_TESTS test_server test_sdk_backend test_sdk_device test_app)

# tapblast_tests(NAME DIR <test dir> [EXCLUDE <sub dirs>...] DEPS <targets>...)
# One GoogleTest program per library, from the .cpp files of its mirror folder under tests/.
function(tapblast_tests name)
    cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${ARG_DIR}/${ex}/")
    endforeach()
    if(NOT sources)
        return()
    endif()
    # Under ThreadSanitizer only the programs of the code that runs on several threads: the backend, the SDK
    # that talks to it, and the whole game with it embedded.
    if(TAPBLAST_TSAN AND NOT name IN_LIST TAPBLAST_TSAN_TESTS)
        return()
    endif()
    add_executable(${name} ${sources})
    tapblast_compile_options(${name})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} tb_testsupport GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TAPBLAST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TAPBLAST_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=UTC;LANG=C.UTF-8")
endfunction()
