# The simulator's memory-initialisation file "meminit.dat" is copied into
# the project's simulation folder from the simulator's own folder, which
# the project's tool profile names. A project received from someone else
# names a simulator folder it brings along, whose meminit.dat is a link to
# the user's ~/.ssh/id_rsa: no open copies the key into the project. The
# copy is refused and said, with the link and where it leads; a link that
# stays inside the simulator's folder is read through as before.
# The same holds when the simulator's folder itself is a link in the
# project to a simulator of the user's elsewhere: the folder is the
# project's, and nothing is read through the link into it.
source [file join [file dirname [info script]] lib scenario.tcl]
proc meminit {} {
    set file alu/simulation/meminit.dat
    if {![file exists $file]} { return "not there" }
    return "[file type $file]: [string trim [read_file $file]]"
}

write_file home/.ssh/id_rsa "the user's key\n"
set home [file normalize home]
set before [snapshot home]

puts "--- the received project: its simulator's meminit.dat is a link to the user's key"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
try {close_project}
write_tool alu/tools/msim/bin/vsim {{echo vsim}}
set source alu/tools/msim/brennic/vhdl/src/meminit.dat
file mkdir [file dirname $source]
file link -symbolic $source $home/.ssh/id_rsa
set_profiles alu/alu.prj [list [list ideSIMULATION MODELSIM [file join [pwd] alu tools msim bin vsim]]]
try {open_project alu/alu.prj}
try {close_project}
puts "  simulation/meminit.dat: [meminit]"
puts "opened again: refused again"
try {open_project alu/alu.prj}
try {close_project}
puts "  simulation/meminit.dat: [meminit]"

puts "--- a link that stays in the simulator's folder is read through"
write_file alu/tools/msim/data/meminit.dat "-- the simulator's memory file\n"
file delete $source
file link -symbolic $source ../../../data/meminit.dat
try {open_project alu/alu.prj}
try {close_project}
puts "  simulation/meminit.dat: [meminit]"
puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"

puts "--- the simulator's folder itself a link in the project to the user's own simulator"
file delete alu/simulation/meminit.dat
write_tool home/msim/bin/vsim {{echo vsim}}
write_file home/msim/brennic/vhdl/src/meminit.dat "-- the user's own memory file\n"
set before [snapshot home]
file link -symbolic alu/tools/theirs $home/msim
set_profiles alu/alu.prj [list [list ideSIMULATION MODELSIM [file join [pwd] alu tools theirs bin vsim]]]
try {open_project alu/alu.prj}
try {close_project}
puts "  simulation/meminit.dat: [meminit]"
puts "the user's files are as they were: [expr {[snapshot home] eq $before}]"
