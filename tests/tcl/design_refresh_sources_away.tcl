# refresh while the project's HDL folder is away for a moment (moved while
# the project is open, before the file watcher looked): each source that is
# missing is told, with the system's reason; the units nothing can read now
# keep their test bench association, their settings and the chosen
# definition, and the root stays the root by name, as the file watcher and
# an open keep them. Once the folder is back, the file watcher, refresh or
# the next open give the design and the project file as they were.
#
# The constraint kinds and the pace of the checks are settings of the
# user's options file, read when the shell starts: the session runs in a
# shell started with them.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options REFRESH_AWAY_SESSION [join {
    "ALL_IMPORT_CONSTRAINT_FILES = PDC SDC" "IMPORT_CONSTRAINT_FILES = PDC SDC"
    "PDC_DISP_NAME = Pin Constraint File" "PDC_EXTN = pdc"
    "SDC_DISP_NAME = Timing Constraint File" "SDC_EXTN = sdc"
    "PHYSYNTH_CONSTRAINTS_LIST = sdc pdc" "IDE_TIMER_INTERVAL = 20" ""} \n]

proc away {} { file rename alu/hdl hdl.away }
proc back {} { file rename hdl.away alu/hdl }
# Whether the saved project file holds the bytes it held before the folder
# went.
proc same {} {
    save_project
    puts "  the project file: [expr {[read_file alu/alu.prj] eq $::before ? {the same} : {another}}]"
}
# What the saved project keeps of the units: the root, the chosen
# definitions and the units with settings of their own (each once).
proc kept {} {
    save_project
    set lines [split [read_file alu/alu.prj] \n]
    puts "  [lsearch -inline $lines {KEY ActiveRoot *}]"
    set chosen {}
    set at [lsearch $lines "LIST UsedFile"]
    while {[regexp {^VALUE "<project>/hdl/([^,]+),([^"]+)"$} [lindex $lines [incr at]] -> name unit]} {
        lappend chosen "$name for $unit"
    }
    puts "  chosen: $chosen"
    set units {}
    set first [lsearch $lines "LIST NewModulesInfo"]
    set depth 0
    foreach line [lrange $lines [expr {$first + 1}] end] {
        if {$line eq "ENDLIST"} {
            if {[incr depth -1] < 0} break
        } elseif {[regexp {^LIST "([^"]+)"$} $line -> unit]} {
            if {[incr depth] == 1} { lappend units $unit }
        } elseif {[string match {LIST *} $line]} {
            incr depth
        }
    }
    puts "  settings kept for: [lsort -unique $units]"
}
# The unit's own lists, each through its self-test.
proc lists {} {
    try {test_associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
    try {test_organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc}
}

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid ""]
write_file src/alt_mid.vhd [vhdl_unit mid ""]
write_file src/tb_top.vhd "entity tb_top is end;\narchitecture sim of tb_top is begin end;\n"
write_file src/pins.pdc "set_io a 1\n"

puts "--- top uses mid, which alt_mid.vhd (chosen) and mid.vhd define; top has a test bench and pin constraints"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/mid.vhd src/alt_mid.vhd} -stimulus src/tb_top.vhd -pdc src/pins.pdc}
try {use_source_file -file <project>/hdl/alt_mid.vhd -module mid}
try {associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc}
try {set_root top}
show_design
kept
lists
try {close_project}
set before [read_file alu/alu.prj]

puts "--- the HDL folder goes while the project is open, and refresh runs"
try {open_project alu/alu.prj}
away
try {refresh}
show_design
kept
puts "--- the folder is back: refresh gives the design and its settings back"
back
try {refresh}
show_design
lists
same
try {close_project}

puts "--- gone before a refresh, back while the project is open: the file watcher reads it again"
try {open_project alu/alu.prj}
away
try {refresh}
back
wait_for_checks
show_design
lists
same
try {close_project}

puts "--- gone before a refresh, and the project closed: the next open, with the folder back"
try {open_project alu/alu.prj}
away
try {refresh}
try {close_project}
back
try {open_project alu/alu.prj}
show_design
lists
same
try {close_project}
