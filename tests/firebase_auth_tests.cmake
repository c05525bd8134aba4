# The sign-in tests that drive the host's Firebase authentication plug-in link its library (the
# host side is built apart from the application module, so the glob above does not bring it).
include(${CMAKE_SOURCE_DIR}/host/plugins/firebase_auth.cmake)
foreach(_zelk_fa_test tst_firebase_auth tst_firebase_auth_store tst_auth_service)
  if(TARGET ${_zelk_fa_test})
    target_link_libraries(${_zelk_fa_test} PRIVATE firebase_auth_plugin)
  endif()
endforeach()
