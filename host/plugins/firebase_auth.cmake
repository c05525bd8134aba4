# The Firebase authentication plug-in of the host program: our own Identity Toolkit client
# (libcurl, driven from the Qt event loop) and the signed-in session kept in the operating
# system's secret store (QtKeychain), serialised with a FlatBuffers schema of ours.
# Included by the host's plug-in folder and by the tests; defines `firebase_auth_plugin`.
include_guard(GLOBAL)

find_package(CURL REQUIRED)
find_package(Qt6Keychain REQUIRED)
find_package(FlatBuffers CONFIG REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
find_package(nlohmann_json 3.11 REQUIRED)
# The program and the tests link the plug-in from other folders: its dependencies must be seen there.
foreach(_zelk_fa_dep CURL::libcurl Qt6Keychain::Qt6Keychain flatbuffers::flatbuffers flatbuffers::flatbuffers_shared)
  if(TARGET ${_zelk_fa_dep})
    get_target_property(_zelk_fa_real ${_zelk_fa_dep} ALIASED_TARGET)
    if(NOT _zelk_fa_real)
      set(_zelk_fa_real ${_zelk_fa_dep})
    endif()
    get_target_property(_zelk_fa_global ${_zelk_fa_real} IMPORTED_GLOBAL)
    if(NOT _zelk_fa_global)
      set_target_properties(${_zelk_fa_real} PROPERTIES IMPORTED_GLOBAL TRUE)
    endif()
  endif()
endforeach()

set(_zelk_fa_dir ${CMAKE_CURRENT_LIST_DIR})
set(_zelk_fa_gen ${CMAKE_BINARY_DIR}/generated/firebase_auth)
set(_zelk_fa_schema ${_zelk_fa_dir}/firebase_auth_session.fbs)
add_custom_command(
  OUTPUT ${_zelk_fa_gen}/firebase_auth_session_generated.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_zelk_fa_gen}
  COMMAND flatbuffers::flatc --cpp -o ${_zelk_fa_gen} ${_zelk_fa_schema}
  DEPENDS ${_zelk_fa_schema}
  COMMENT "flatc firebase_auth_session.fbs"
  VERBATIM)

add_library(firebase_auth_plugin STATIC
  ${_zelk_fa_dir}/firebase_auth_http.cpp
  ${_zelk_fa_dir}/firebase_auth_http.h
  ${_zelk_fa_dir}/firebase_auth_rest.cpp
  ${_zelk_fa_dir}/firebase_auth_rest.h
  ${_zelk_fa_dir}/firebase_auth_store.cpp
  ${_zelk_fa_dir}/firebase_auth_store.h
  ${_zelk_fa_dir}/firebase_auth_plugin.cpp
  ${_zelk_fa_dir}/firebase_auth_plugin.h
  ${_zelk_fa_gen}/firebase_auth_session_generated.h)
set_target_properties(firebase_auth_plugin PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
# The plug-in speaks to the application module only through the header-only channel layer
# (engine/binary_messenger.h, engine/channel_codec.h); it never links to the module.
target_include_directories(firebase_auth_plugin
  PUBLIC ${_zelk_fa_dir} ${CMAKE_SOURCE_DIR}/app
  PRIVATE ${_zelk_fa_gen})
if(TARGET flatbuffers::flatbuffers_shared)
  set(_zelk_fa_flatbuffers flatbuffers::flatbuffers_shared)
else()
  set(_zelk_fa_flatbuffers flatbuffers::flatbuffers)
endif()
target_link_libraries(firebase_auth_plugin
  PUBLIC Qt6::Core nlohmann_json::nlohmann_json
  PRIVATE Qt6::Widgets Qt6Keychain::Qt6Keychain ${_zelk_fa_flatbuffers})
# libcurl is loaded at the first request (firebase_auth_http.cpp): its headers only, no link, so
# that the program starts without loading it and the libraries it depends on.
target_include_directories(firebase_auth_plugin PRIVATE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
