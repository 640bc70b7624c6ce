# An import while members of the project are away (a folder not mounted
# yet, a branch switch half done): the units of those members, their lists
# and states, and the root wait for the files, as the open and refresh
# keep them. The project file saved after the import holds what it held
# before, but for the imported file's own lines; once the files are back,
# the root and the lists are the units' again.
#
# - hdl/top.vhd away at the open: the root stays top, not the first unit
#   the import finds.
# - hdl/ away and a netlist that also brings in top, which stands in for
#   the design: an HDL import takes the netlist's unit out of the design;
#   top's root, test-bench association, physical-synthesis constraints,
#   synthesis source order and flow states stay in the project.
#
# The constraint kinds, the pace of the checks and the stamps of the member
# files in the project file are settings of the user's options file, read
# when the shell starts: the session runs in a shell started with them.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options IMPORT_AWAY_SESSION [join {
    "ALL_IMPORT_CONSTRAINT_FILES = PDC SDC" "IMPORT_CONSTRAINT_FILES = PDC SDC"
    "PDC_DISP_NAME = Pin Constraint File" "PDC_EXTN = pdc"
    "SDC_DISP_NAME = Timing Constraint File" "SDC_EXTN = sdc"
    "SYNTHESIS_CONSTRAINTS_LIST = sdc" "PHYSYNTH_CONSTRAINTS_LIST = sdc pdc"
    "IDE_TIMER_INTERVAL = 20" "IDE_SAVE_FILE_STAMPS_IN_PRJ = 1" ""} \n]

# The project file without the member entries of `names` (file names
# relative to the project folder), from their VALUE line to their ENDFILE.
proc without {text names} {
    set out {}
    set skipping 0
    foreach line [split $text \n] {
        foreach name $names {
            if {[string match "VALUE \"<project>/$name,*" $line]} { set skipping 1 }
        }
        if {!$skipping} { lappend out $line }
        if {$skipping && $line eq "ENDFILE"} { set skipping 0 }
    }
    return [join $out \n]
}
# Saves and compares the project file with `before`, apart from the member
# entries of `imported`: the same, or the lines lost and new.
proc compare {before imported} {
    save_project
    set now [without [read_file alu/alu.prj] $imported]
    if {$now eq $before} {
        puts "  the project file: as before, but for [join $imported {, }]"
        return
    }
    puts "  the project file: another"
    show_changed_lines [split $before \n] [split $now \n]
}
proc root {} { puts "  [lsearch -inline [split [read_file alu/alu.prj] \n] {KEY ActiveRoot *}]" }

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid ""]
write_file src/tb_top.vhd "entity tb_top is end;\narchitecture sim of tb_top is begin end;\n"
write_file src/tb_mid.vhd "entity tb_mid is end;\narchitecture sim of tb_mid is begin end;\n"
write_file src/top.edn "(edif top (library work (cell top)) (design top (cellRef top (libraryRef work))))\n"
write_file src/pins.pdc "set_io a 1\n"
write_file src/timing.sdc "create_clock -period 10 clk\n"

puts "--- hdl/top.vhd away at the open; a test bench and a source are imported"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/mid.vhd}}
try {set_root top}
try {close_project}
set before [read_file alu/alu.prj]
file rename alu/hdl/top.vhd top.away
try {open_project alu/alu.prj}
try {import_files -stimulus src/tb_top.vhd}
compare $before stimulus/tb_top.vhd
try {import_files -hdl_source src/tb_mid.vhd}
puts [dump_all_modules -tree true]
compare $before {stimulus/tb_top.vhd hdl/tb_mid.vhd}
puts "back while the project is open: top is the root again"
file rename top.away alu/hdl/top.vhd
wait_for_checks
puts [dump_all_modules -tree true]
save_project
root
try {close_project}
file delete -force alu

puts "--- hdl/ away, and a netlist that brings in top; a source is imported"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {import_files -hdl_source {src/top.vhd src/mid.vhd}}
try {import_files -edif src/top.edn -pdc src/pins.pdc -sdc src/timing.sdc -stimulus src/tb_top.vhd}
try {set_root top}
try {associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc -file <project>/constraint/timing.sdc}
try {organize_sources -tool synthesis -module top -file <project>/hdl/mid.vhd -file <project>/hdl/top.vhd}
try {close_project}
file rename alu/hdl hdl.away
try {open_project alu/alu.prj}
puts [dump_all_modules -tree true]
save_project
set before [read_file alu/alu.prj]
try {import_files -hdl_source src/tb_mid.vhd}
puts [dump_all_modules -tree true]
compare $before hdl/tb_mid.vhd
puts "closed and opened again, still away"
try {close_project}
try {open_project alu/alu.prj}
compare $before hdl/tb_mid.vhd
puts "back while the project is open: top takes back its root, lists and states"
file rename alu/hdl/tb_mid.vhd hdl.away/tb_mid.vhd
file delete alu/hdl
file rename hdl.away alu/hdl
wait_for_checks
puts [dump_all_modules -tree true]
save_project
set back [read_file alu/alu.prj]
root
try {test_associate_stimulus -module top -file <project>/stimulus/tb_top.vhd}
try {test_organize_constraints -tool physynth -module top -file <project>/constraint/pins.pdc -file <project>/constraint/timing.sdc}
puts "the next open gives the same project"
try {close_project}
try {open_project alu/alu.prj}
save_project
puts "  the same file: [expr {[read_file alu/alu.prj] eq $back}]"
try {close_project}
