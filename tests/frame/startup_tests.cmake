# Start-up, login, session settings, access log, connection dialog and the
# registered connections file.
find_package(Qt6 REQUIRED COMPONENTS Test)
planta_test(frame_startup_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/startup_command_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_bases_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_flow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_fault_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_access_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/instalacion_test.cpp
  LIBS planta_frame planta_test_support Qt6::Test)
