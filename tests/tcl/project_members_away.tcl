# The project's constraint, stimulus and synthesis folders are away while
# the project is opened (a share not mounted yet, a branch switch half
# done). Each member whose file is missing, of whatever kind, is told once
# with the system's reason and stays a member as the project file stores
# it: the pin and timing constraints with the tools' lists that name them,
# the test bench with its association and the stimulus tool's states, the
# synthesis netlist with its state. The project saved meanwhile holds the
# same bytes, and once the folders are back the file watcher, refresh or
# the next open give the project as it was, byte for byte.
#
# A netlist that brings in the design's unit is kept the same way; its unit,
# which only the netlist's text names, waits for the netlist as the units
# of a design source away do, and the root with it by name.
#
# The constraint kinds, the pace of the checks and the stamps of the member
# files in the project file are settings of the user's options file, read
# when the shell starts: the session runs in a shell started with them.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options MEMBERS_AWAY_SESSION [join {
    "ALL_IMPORT_CONSTRAINT_FILES = PDC SDC" "IMPORT_CONSTRAINT_FILES = PDC SDC"
    "PDC_DISP_NAME = Pin Constraint File" "PDC_EXTN = pdc"
    "SDC_DISP_NAME = Timing Constraint File" "SDC_EXTN = sdc"
    "SYNTHESIS_CONSTRAINTS_LIST = sdc" "PHYSYNTH_CONSTRAINTS_LIST = sdc pdc"
    "PALLADOR_IMPORT_CONSTRAINT_FILES = pdc sdc"
    "IDE_TIMER_INTERVAL = 20" "IDE_SAVE_FILE_STAMPS_IN_PRJ = 1" ""} \n]

set folders {constraint stimulus synthesis}
proc away {} { foreach folder $::folders { file rename alu/$folder $folder.away } }
# The folders back where they were (the open made empty ones in their place).
proc back {} {
    foreach folder $::folders {
        file delete -force alu/$folder
        file rename $folder.away alu/$folder
    }
}
# Whether the saved project file holds the bytes it held before the folders
# went; the lines that differ when not.
proc same {} {
    set text [read_file alu/alu.prj]
    if {$text eq $::before} {
        puts "  the project file: the same"
        return
    }
    puts "  the project file: another"
    show_changed_lines [split $::before \n] [split $text \n]
}
proc saved {} {
    save_project
    same
}
# The member files, as the saved project file lists them.
proc members {} {
    set names {}
    foreach line [split [read_file alu/alu.prj] \n] {
        if {[regexp {^VALUE "<project>/([^,]+),([a-z_]+)"$} $line -> name type]} { lappend names "$name ($type)" }
    }
    puts "  members: [lsort -unique $names]"
}
# What the units and tools keep of the files: each a self-test that passes
# only with the list as it was.
proc lists {} {
    try {test_associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
    try {test_organize_constraints -tool synthesis -file <project>/constraint/timing.sdc}
    try {test_organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc -file <project>/constraint/timing.sdc}
    try {test_organize_constraints -tool pallador -file <project>/constraint/timing.sdc -file <project>/constraint/pins.pdc}
}

write_file src/top.vhd "entity top is end;\narchitecture rtl of top is\n  signal a, b : bit;\nbegin\n  u : entity work.pll port map (a, b);\nend;\n"
write_file src/pll.vhd "entity pll is port (a : in bit; b : out bit); end;\narchitecture rtl of pll is begin b <= a; end;\n"
write_file src/top.edn "(edif top (design top (cellRef top (libraryRef work))))\n"
write_file src/pins.pdc "set_io a 1\n"
write_file src/timing.sdc "create_clock -period 10 clk\n"
write_file src/tb_top.vhd "entity tb_top is end;\narchitecture sim of tb_top is begin end;\n"

puts "--- top with its netlist, pin and timing constraints in the tools' lists, and a test bench"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/pll.vhd}}
try {import_files -edif src/top.edn -pdc src/pins.pdc -sdc src/timing.sdc -stimulus src/tb_top.vhd}
try {set_root top}
try {associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {organize_constraints -tool synthesis -file <project>/constraint/timing.sdc}
try {organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc -file <project>/constraint/timing.sdc}
try {organize_constraints -tool pallador -pallador_view Impl1 -file <project>/constraint/timing.sdc -file <project>/constraint/pins.pdc}
save_project
members
lists
try {close_project}
set before [read_file alu/alu.prj]

puts "--- the three folders are away: each missing member is told once and kept, with the lists that name it"
away
try {open_project alu/alu.prj}
saved
lists
puts "closed, the project file is the same"
try {close_project}
same
puts "--- the folders are back: the next open gives the project as it was"
back
try {open_project alu/alu.prj}
saved
lists
try {close_project}

puts "--- away at the open, back while the project is open: the file watcher reads them again"
away
try {open_project alu/alu.prj}
back
wait_for_checks
saved
lists
try {close_project}

puts "--- away at the open, back before a refresh"
away
try {open_project alu/alu.prj}
back
try {refresh}
saved
lists
try {close_project}

puts "--- a netlist that brings in the design's unit, the root"
file delete -force alu
set folders synthesis
write_file src/net.edn "(edif net (library work (cell net)) (design net (cellRef net (libraryRef work))))\n"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -edif src/net.edn}
puts [dump_all_modules -tree true]
try {close_project}
set before [read_file alu/alu.prj]
puts "away at the open: the unit waits for its netlist, the root stays by name"
away
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
save_project
puts "  [lsearch -inline [split [read_file alu/alu.prj] \n] {KEY ActiveRoot *}]"
puts "back while the project is open: the unit, the root and their states are back"
back
wait_for_checks
puts [dump_all_modules -tree true]
saved
try {close_project}
puts "back before a refresh"
away
try {open_project alu/alu.prj}
back
try {refresh}
puts [dump_all_modules -tree true]
saved
try {close_project}
