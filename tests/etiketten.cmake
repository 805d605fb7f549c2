# Labels that gather suites of several executables: each issue's check runs
# as `ctest -L <label>`. One call per label; entries are
# <executable>.<Suite>.
tarq_suite_label(real-files
)
tarq_suite_label(player-round3
  mkdemo_tests.DemoNochmal
  scripts_tests.PlayBefehl
)
tarq_suite_label(proof
)
tarq_suite_label(finish
)
