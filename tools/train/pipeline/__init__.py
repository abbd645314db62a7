"""The training pipeline of the computer player's data, as steps run in order by cli.main.

  common     paths of the repository, logging, progress lines, small file helpers, PipelineError
  executors  how a step's chunks of work are run: here (local) or as Slurm job arrays
  costs      what a unit of each step's work costs, and the step's work for a plan of sizes
  plan       --budget: the full run's sizes scaled to fit the hours given
  measure    measurements shared by steps: errors by ply, matches, the search's accuracy
  data, fit, cuts, book, report   the steps themselves
  table      the one table of steps: name, tools, work estimate, function
  cli        the command line (tools/train/run-pipeline)
"""
