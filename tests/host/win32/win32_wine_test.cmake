# The host's Win32 layer built into a Windows test program with mingw-w64 and run under Wine, in a
# prefix and on a virtual display of its own (scripts/check-windows --wine). Wine's first start in
# a new prefix takes most of its time.
add_test(NAME host_win32_wine COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-windows --wine)
set_tests_properties(host_win32_wine PROPERTIES TIMEOUT 600)
