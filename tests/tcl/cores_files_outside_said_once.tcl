# A core's description may name files only inside its own folder, or the
# project's: a file elsewhere (a folder of shared files beside the core),
# or one its folder reaches through a symbolic link that leads out (to the
# user's key), is left out of the project, neither copied into the
# simulation folder nor taken where it is. The shell says so once for each
# such file, not again at each open or refresh; the core's own files come in.
#
# Cores are a setting of the user's options file, read when the shell
# starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
source [file join [file dirname [info script]] lib core_text.tcl]
with_options CORES_SESSION "IDE_VEYRUN_ENABLED = 1\n"
make_fake_home
set before [home_files]

write_file lib/shared/common.mem "shared by the cores\n"
write_file lib/c1/c1.v "module c1; endmodule\n"
write_file lib/c1/sim/init.mem "core c1 init\n"
file link -symbolic lib/c1/sim/key.mem [file normalize home/.ssh/id_rsa]
write_file lib/c1/c1.cxf [simulation_core_text c1 {init.mem sim common.mem ../shared key.mem sim}]

try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
puts "--- imported: the core's own file is copied; the shared file and the link to the key are named and left out"
try {import_files -cxf lib/c1/c1.cxf}
show_members
puts "  simulation: [lsort [glob -nocomplain -tails -directory alu/simulation *.mem]]"

puts "--- a refresh, and the project closed and opened again: nothing said again"
try {refresh}
try {close_project}
try {open_project alu/alu.prj}
show_members
puts "  simulation: [lsort [glob -nocomplain -tails -directory alu/simulation *.mem]]"
try {close_project}
puts "  the home as it was: [expr {[home_files] eq $before}]"
