# Seeded sessions of the commands that change a design: imports, links,
# library moves, roots, chosen definitions, deletes, a language switch,
# lists of the tools, and files renamed, removed, put back and edited on
# disk while the file watcher runs. After each step the design, every unit's
# lists for each tool and the project file as saved are what a close and an
# open of the project give, and what a refresh gives then. The sessions run
# in shells of their own; scripts/differential-sessions runs more seeds.
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib differential.tcl]
# Seeds from 1, how many, how many at once, steps in each.
set differential_default {1 4 2 25}
differential_main
