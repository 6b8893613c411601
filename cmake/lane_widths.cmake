# The lane widths that the program holds, each with its instruction set.  The
# solver (eigen/), the Hamiltonian (hamiltonian/) and the solving layer's
# batches (solve/) are compiled once per width, in translation units of their
# own with that width's flags and in a namespace of their own
# (eigen/lane_width.h); the program picks the widest that the processor
# supports when it starts (solve/lane_width_choice.h).  Nothing else of the
# program is compiled with these flags.
#
#    2 lanes: SSE2, every x86-64 processor (no flags beyond the build's own)
#    4 lanes: AVX2, one register
#    8 lanes: AVX2 in two registers, whose chains of dependent divisions and
#             square roots run side by side (chosen with AVX2)
#   16 lanes: AVX-512 (foundation, double and quadword, vector length, byte
#             and word instructions) in two registers (chosen with AVX-512)
#
# None of them lets the compiler fuse a product into a sum: contraction is off
# for every file (-ffp-contract=off), so the instruction set changes no
# result bit.
set(VANDROLIK_LANE_WIDTHS 2 4 8 16)
set(vandrolik_lane_flags_2 "")
set(vandrolik_lane_flags_4 -mavx2)
set(vandrolik_lane_flags_8 -mavx2)
set(vandrolik_lane_registers_8 2)
set(vandrolik_lane_flags_16 -mavx512f -mavx512dq -mavx512vl -mavx512bw)
set(vandrolik_lane_registers_16 2)

# Compiles the files of target for the lane width: its definitions and
# instruction set are the target's own (PRIVATE), so nothing that links it
# inherits them; every target with code of a width says so itself.
function(vandrolik_lane_width target width)
  set(registers 1)
  if(DEFINED vandrolik_lane_registers_${width})
    set(registers ${vandrolik_lane_registers_${width}})
  endif()
  target_compile_definitions(${target} PRIVATE VANDROLIK_LANE_WIDTH=${width}
                                               VANDROLIK_LANE_REGISTERS=${registers}
                                               VANDROLIK_LANES=lanes${width})
  target_compile_options(${target} PRIVATE ${vandrolik_lane_flags_${width}})
endfunction()

# The widths whose instructions the machine that configures the build can
# run: the tests of the other widths are built but not registered.
set(VANDROLIK_RUNNABLE_LANE_WIDTHS 2)
if(NOT CMAKE_CROSSCOMPILING)
  try_run(probe_run probe_compile ${PROJECT_BINARY_DIR}/lane-width-probe
          SOURCES ${PROJECT_SOURCE_DIR}/cmake/runnable_lane_width.cpp
                  ${PROJECT_SOURCE_DIR}/solve/lane_width_choice.cpp
          CMAKE_FLAGS -DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}
          RUN_OUTPUT_VARIABLE probe_output)
  if(probe_compile AND probe_run EQUAL 0)
    string(STRIP "${probe_output}" probe_output)
    string(REGEX REPLACE "^[0-9]+ " "" VANDROLIK_RUNNABLE_LANE_WIDTHS "${probe_output}")
  endif()
endif()
message(STATUS "Lane widths: ${VANDROLIK_LANE_WIDTHS} (this machine runs ${VANDROLIK_RUNNABLE_LANE_WIDTHS})")
