# A source renamed on disk while the project is open: once the watcher has
# looked, the old name is a member away and the file of the new name defines
# the units, as a refresh and the next open give it. The lists the tools
# receive name the new file, no unit is said to be defined twice, the root
# waits for its unit and finds it in the new file, and a test bench keeps
# its unit. A source deleted leaves the design until it is back; moved
# back, its units come back with what they held.
#
# The pace of the checks is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with a short one.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options RENAME_LISTS_SESSION "IDE_TIMER_INTERVAL = 20\n"

# What the watcher left, then whether a refresh gives the same design and
# lists.
proc watched_and_refreshed {units} {
    puts [dump_all_modules -tree true]
    show_tool_lists $units
    set watched [design_and_lists $units]
    try {refresh}
    puts "  refreshed: [expr {$watched eq [design_and_lists $units] ? {the same design and lists} : {another design or other lists}}]"
    if {$watched ne [design_and_lists $units]} {
        puts [dump_all_modules -tree true]
        show_tool_lists $units
    }
}

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/tb.vhd "entity tb is end;\narchitecture sim of tb is begin end;\n"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/leaf.vhd}}
try {import_files -stimulus ../src/tb.vhd}
try {set_root top}
try {associate_stimulus -module mid -file stimulus/tb.vhd}
show_tool_lists {top mid}

puts "--- mid.vhd renamed mid2.vhd while open"
file rename hdl/mid.vhd hdl/mid2.vhd
wait_for_checks 300
watched_and_refreshed {top mid}
show_stimulus_lists {mid}
try {test_associate_stimulus -module mid -file stimulus/tb.vhd}
lists_and_reopen {top mid}

puts "--- the root's file renamed: the root waits for top and finds it in the new file"
file rename hdl/top.vhd hdl/top_renamed.vhd
wait_for_checks 300
watched_and_refreshed {top}
save_project
puts "  root: [lsearch -inline [split [read_file alu.prj] \n] {KEY ActiveRoot *}]"

puts "--- leaf.vhd deleted: leaf leaves the design; put back, it comes back"
set text [read_file hdl/leaf.vhd]
file delete hdl/leaf.vhd
wait_for_checks 300
watched_and_refreshed {top}
write_file hdl/leaf.vhd $text
wait_for_checks 300
watched_and_refreshed {top}
lists_and_reopen {top}
try {close_project}
