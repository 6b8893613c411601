# The global fit: its numerical pieces, its inputs and part files, its grid
# against the model computed directly, and synthetic data given back.
add_executable(magnetism_fit_tests
  fit_grid_test.cpp
  fit_inputs_test.cpp
  fit_numerics_test.cpp
  fit_recovery_test.cpp
)
target_link_libraries(magnetism_fit_tests PRIVATE magnetism magnetism_tool test_support
                                                  GTest::gtest_main)
gtest_discover_tests(magnetism_fit_tests)
