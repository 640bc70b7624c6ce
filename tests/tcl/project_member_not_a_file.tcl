# A member that is no file when the project opens (a folder at its name, a
# symbolic link that loops) is said and not read, and stays a member away,
# as a missing member does: its units' lists and the root wait for it. A
# file at its name again, the watcher, a refresh or the next open read it,
# and its units come back with the root and their test bench.
#
# The pace of the checks is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with a short one.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options NOT_A_FILE_SESSION "IDE_TIMER_INTERVAL = 20\n"

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid ""]
write_file src/tb.vhd "entity tb is end;\narchitecture sim of tb is begin end;\n"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd}}
try {import_files -stimulus ../src/tb.vhd}
try {set_root top}
try {associate_stimulus -module top -file stimulus/tb.vhd}
try {close_project}

foreach {kind make} {
    "a folder" {file mkdir hdl/top.vhd}
    "a link that loops" {exec ln -s top.vhd hdl/top.vhd}
} {
    puts "--- top.vhd is $kind at the open"
    file rename hdl/top.vhd ../top.kept
    eval $make
    puts "open_project answers: [join [split [open_project alu.prj] \n] {, }]"
    puts [dump_all_modules -tree true]
    show_member_names
    show_stimulus_lists {top}
    show_root_line
    puts "a refresh keeps it away"
    try {refresh}
    show_root_line
    puts "--- a file again: the watcher reads it, top is the root with its test bench"
    file delete hdl/top.vhd
    file rename ../top.kept hdl/top.vhd
    wait_for_checks 300
    puts [dump_all_modules -tree true]
    show_stimulus_lists {top}
    show_root_line
    show_tool_lists {top}
    try {close_project}
}
puts "--- opened once more: as it was"
try {open_project alu.prj}
puts [dump_all_modules -tree true]
show_root_line
try {close_project}
