# set_target_warnings(<target>): the project's warning set, as errors when PETALIA_WERROR is on.
function(set_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual)
  if(PETALIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 reports -Wrestrict falsely inside std::string at -O2 and above (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # -Wnull-dereference acts only at -O2 and above, where g++ 12 reports it falsely inside
  # nlohmann/json's iterators and Asio's scheduler; g++ 13 and clang keep it.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
    target_compile_options(${target} PRIVATE -Wnull-dereference)
  endif()
endfunction()

# petalia_sources(<var> <dir>...): every .cpp below the given folders (new files are picked up at build time).
function(petalia_sources out)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE part CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND found ${part})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# petalia_library(<name> <alias> <sources>...): a static library with the project's warnings,
# or an interface library while its folder has no sources yet.
function(petalia_library name alias)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    set_target_warnings(${name})
  else()
    add_library(${name} INTERFACE)
  endif()
  add_library(${alias} ALIAS ${name})
endfunction()

# petalia_link(<target> <libs>...): links <libs> publicly, or as interface while <target> has no sources.
function(petalia_link target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()
