# The root of a project whose file is away stays the root by name, as the
# project file keeps it: a refresh, the file watcher's checks, a delete or
# a library move of another file make no other unit the root meanwhile, and
# none of them forgets it. A root whose file no longer defines it (the file
# edited while the shell watched it) is kept by name when no unit can stand
# in: the project file names it, and an open keeps it so and says so. Only a
# unit that a file defines can be made the root. After each step the saved
# project file is what an open of it saves.
#
# The pace of the file watcher is a setting of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options ROOT_WAITS_SESSION "IDE_TIMER_INTERVAL = 20\n"

# The root the saved project file names, and whether an open of it saves
# the same file.
proc root {} {
    save_project
    set saved [read_file alu.prj]
    puts "  root: [lsearch -inline [split $saved \n] {KEY ActiveRoot *}]"
    close_project
    open_project alu.prj
    save_project
    puts "  opened: [expr {$saved eq [read_file alu.prj] ? {the same project file} : {another project file}}]"
}

write_file src/top.vhd [vhdl_unit top mid]
write_file src/mid.vhd [vhdl_unit mid ""]
write_file src/other.vhd [vhdl_unit other ""]
write_file src/spare.vhd [vhdl_unit spare ""]
write_file src/extra.vhd [vhdl_unit extra ""]

puts "--- top the root; its file goes away and a refresh reads the others"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/other.vhd ../src/spare.vhd ../src/extra.vhd}}
try {set_root top}
file rename hdl/top.vhd top.away
try {refresh}
puts [dump_all_modules -tree true]
puts "--- the file watcher reads an edited file"
write_file hdl/mid.vhd "-- edited\n[vhdl_unit mid {}]"
wait_for_checks 300
root
puts "--- a file leaves the project, another moves to a library"
try {delete_files -file hdl/spare.vhd}
root
try {add_file_to_library -library lib1 -file hdl/extra.vhd}
root
puts "--- top's file is back: top is the root"
file rename top.away hdl/top.vhd
wait_for_checks 300
puts [dump_all_modules -tree true]
root

puts "--- a placeholder cannot be the root"
try {delete_files -file hdl/mid.vhd}
try {set_root mid}
root
puts "--- the root's file is edited to define another unit: a refresh chooses the root anew, as an open does"
write_file hdl/top.vhd [vhdl_unit other2 mid]
try {refresh}
root
try {close_project}
cd ..

puts "--- the only unit's file is edited and defines none: the root waits for it, also after an open"
write_file src/solo.vhd [vhdl_unit solo ""]
try {new_project -location solo -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd solo
try {import_files -hdl_source ../src/solo.vhd}
write_file hdl/solo.vhd "-- being written\n"
wait_for_checks 300
puts [dump_all_modules -tree true]
root
write_file hdl/solo.vhd "-- written\n[vhdl_unit solo {}]"
wait_for_checks 300
puts [dump_all_modules -tree true]
root
try {close_project}
