# The pages of a schematic (multi.1, multi.2, multi.3, with the editor's
# netlists beside them in wir/) make one unit with every page's instances,
# however the pages come in: one import of them all, one import a page, or
# a page the schematic editor drops into the project while it is open. No
# page is said to define the unit a second time, and a close and an open
# give the same design.
#
# The pace of the checks is a setting of the user's options file, read when
# the shell starts: the session runs in a shell started with a short one.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options SCHEMATIC_PAGES_SESSION "IDE_TIMER_INTERVAL = 20\n"

# The design, then whether a close and an open give the same.
proc design_and_reopen {} {
    set design [dump_all_modules -tree true]
    puts $design
    try {close_project}
    try {open_project alu.prj}
    puts "  opened again: [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}]"
}

foreach page {1 2 3 4} { write_file src/sch/multi.$page "schematic page $page\n" }
write_file src/wir/multi.1 "I 1 LEAFA 0 0\nI 2 LEAFB 0 0\n"
write_file src/wir/multi.2 "I 3 LEAFC 0 0\n"
write_file src/wir/multi.3 "AS 4 VHDL=Leaf_D\nI 4 leaf_d 0 0\n"
write_file src/wir/multi.4 "I 5 LEAFE 0 0\n"

puts "--- three pages in one import"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -schematic {../src/sch/multi.1 ../src/sch/multi.2 ../src/sch/multi.3}}
design_and_reopen
drop_project

puts "--- one import a page, the last page first"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
foreach page {3 1 2} { try {import_files -schematic ../src/sch/multi.$page} }
design_and_reopen

puts "--- a fourth page the editor drops into the project"
file copy ../src/wir/multi.4 viewdraw/wir/multi.4
file copy ../src/sch/multi.4 viewdraw/sch/multi.4
wait_for_checks 300
design_and_reopen
try {close_project}
