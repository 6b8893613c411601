# The global fit of measured curves: its grid, refinement, reports and parts.
target_sources(magnetism PRIVATE
  fit_bounded_least_squares.cpp
  fit_chi_square_quantile.cpp
  fit_data.cpp
  fit_full_model.cpp
  fit_grid.cpp
  fit_grid_minima.cpp
  fit_levenberg_marquardt.cpp
  fit_problem.cpp
  fit_refinement.cpp
  fit_number_text.cpp
  fit_outcome.cpp
  fit_part_file.cpp
  fit_report.cpp
  fit_tables.cpp
  fit_zero_field_model.cpp
)
